#!/usr/bin/env bash
# The commands a Markdown file shows: its ```sh blocks, each named by a
# comment on the line before its fence, which no Markdown viewer shows:
#
#   <!-- ci: NAME -->
#   ```sh
#
#   .ci/doc_blocks.sh FILE NAME       the block named NAME, as it stands
#   .ci/doc_blocks.sh --list FILE...  every ```sh block, a line each:
#                                     FILE:LINE NAME, or FILE:LINE - when
#                                     it has no name
#
# CI runs each block once, from here, by its name, so that what the README
# and doc/ say is what is run; a block that is not ```sh (```text, ```bat)
# is an example, not a command.  A name stands before a ```sh fence and
# nowhere else, and once in a file.
set -euo pipefail

# blocks FILE...: every block, a line FILE:LINE NAME, then its lines, each
# after a tab; fails on a name that does not stand before a ```sh fence.
blocks() {
  awk '
    # A name kept for a fence that has not come is an error.
    function dangling() {
      if (name != "" && bad == "") bad = file ":" named_at ": the name " name " stands before no ```sh fence"
      return bad != ""
    }
    FNR == 1 { if (dangling()) exit 1; file = FILENAME; inside = 0 }
    inside && /^```/ { inside = 0; next }
    inside { print "\t" $0; next }
    /^<!-- ci: [a-z0-9-]+ -->$/ { if (dangling()) exit 1; name = $3; named_at = FNR; next }
    /^```sh$/ {
      print FILENAME ":" FNR " " (name == "" ? "-" : name)
      name = ""; inside = 1; next
    }
    dangling() { exit 1 }
    /^<!-- ci:/ { bad = FILENAME ":" FNR ": not a name: " $0; exit 1 }
    END { if (dangling()) { print bad > "/dev/stderr"; exit 1 } }
  ' "$@"
}

if [ "${1:-}" = --list ]; then
  shift
  listing=$(blocks "$@")
  grep -v $'^\t' <<<"$listing" || true
  exit 0
fi
(($# == 2)) || { echo "usage: $0 FILE NAME | --list FILE..." >&2; exit 2; }
listing=$(blocks "$1")
awk -v name="$2" -v file="$1" '
  /^\t/ { if (inside) print substr($0, 2); next }
  { inside = $2 == name; found += inside }
  END { if (found != 1) { print file " has " found + 0 " blocks named " name > "/dev/stderr"; exit 1 } }
' <<<"$listing"
