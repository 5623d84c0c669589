#!/usr/bin/env bash
# The commands and the samples that the docs show.
#
# Commands: a Markdown file's ```sh blocks, each named by a comment on the
# line before its fence, which no Markdown viewer shows:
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
#
# Samples: a block of a Markdown file (```text) or of a man page (.nf or
# .EX) whose first line begins with "$ " shows commands and what they
# print: each "$ COMMAND" line, then its output, up to the next "$ " line
# or the end of the block.  A file that a sample reads stands in a block
# of its own, named on the line before it, in Markdown and in roff:
#
#   <!-- ci: file NAME -->            .\" ci: file NAME
#   ```text                           .EX
#
#   .ci/doc_blocks.sh --samples BINDIR FILE...
#
# runs the samples of each FILE in order, in a folder of its own that
# holds a copy of examples/ and the FILE's named files (a name alone, with
# no folder), with BINDIR first on PATH, standard error joined to standard
# output, nothing on standard input and a minute at most for each, and fails on any line that differs from what the block
# shows (a CR at a line's end is not shown).  A block that shows a
# program's output with no command before it fails too, unless it is a
# form with placeholders in italics (\fIlist\fP) in a man page.  A man page is
# read as configured into the build folder, its version filled in; its
# escapes \- \e \(dq \& \fB \fI \fR \fP are read as the text they show.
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
    /^<!-- ci: file [A-Za-z0-9_][A-Za-z0-9._-]* -->$/ { next }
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

# samples FILE: its samples and named files, each a line "sample FILE:LINE"
# or "file FILE:LINE NAME", then its lines, each after a tab; a line
# "error FILE:LINE WHAT" for a block that shows output with no command.
samples() {
  awk '
    function flush(   i, kind) {
      placeholder = placeholder_seen; placeholder_seen = 0
      if (n == 0 && fname == "") { request = ""; return }
      if (fname != "") kind = "file " place " " fname
      else if (line[1] ~ /^\$ /) kind = "sample " place
      else {
        for (i = 1; i <= n && !placeholder; i++)
          if (line[i] ~ /^(merivane v[0-9]|merivane(-export)?: |completed sucessfully|cant )/) {
            print "error " place " shows the output of a program with no \"$ \" command before it"
            break
          }
        n = 0; request = ""; return
      }
      if (request != "") print "error " request
      print kind
      for (i = 1; i <= n; i++) print "\t" line[i]
      n = 0; fname = ""; request = ""
    }
    # roff: the text that a line of a .nf or .EX block shows.
    function text(s) {
      gsub(/\\-/, "-", s); gsub(/\\\(dq/, "\"", s); gsub(/\\&/, "", s)
      gsub(/\\f[BIRP]/, "", s); gsub(/\\e/, "\001", s)
      if (s ~ /\\/) print "error " FILENAME ":" FNR " an escape the samples do not read: " s
      gsub(/\001/, "\\", s)
      return s
    }
    BEGIN { roff = ARGV[1] !~ /\.md$/ }
    !roff && inside && /^```/ { inside = 0; flush(); next }
    !roff && inside { line[++n] = $0; next }
    # A file name is a name alone, so that no file goes outside the folder.
    !roff && /^<!-- ci: file [A-Za-z0-9_][A-Za-z0-9._-]* -->$/ { named = $4; next }
    !roff && /^```text$/ { inside = 1; place = FILENAME ":" FNR; fname = named; named = ""; next }
    roff && inside && /^\.(fi|EE)$/ { inside = 0; flush(); next }
    roff && inside && /^\./ { if (request == "") request = FILENAME ":" FNR " a request inside a sample: " $0; next }
    # A block with a placeholder in italics shows a form, not a sample.
    roff && inside { if ($0 ~ /\\fI/) placeholder_seen = 1; line[++n] = text($0); next }
    roff && /^\.\\" ci: file [A-Za-z0-9_][A-Za-z0-9._-]*$/ { named = $4; next }
    roff && /^\.(nf|EX)$/ { inside = 1; place = FILENAME ":" FNR; fname = named; named = ""; next }
    named != "" { print "error " FILENAME ":" FNR " the file " named " is named before no block"; named = "" }
  ' "$1"
}

# check_samples BINDIR FILE: runs FILE's samples; prints each command with
# ok or FAIL and the difference; fails if one differs.
check_samples() {
  local bindir=$1 doc=$2 listing folder failures=0 kind place name
  local -a block=()
  listing=$(samples "$doc")
  if grep -q '^error ' <<<"$listing"; then
    grep '^error ' <<<"$listing" | sed 's/^error /FAIL /'
    return 1
  fi
  folder=$(mktemp -d "${TMPDIR:-/tmp}/merivane-samples.XXXXXX")
  cp -R "$source_dir/examples" "$folder/"
  # run_block: the block of $kind at $place, in $block.
  run_block() {
    if [ "$kind" = file ]; then
      printf '%s\n' "${block[@]}" >"$folder/$name"
      return 0
    fi
    local i=0 command shown printed expected
    while ((i < ${#block[@]})); do
      command=${block[i]#\$ }
      shown=()
      for ((i++; i < ${#block[@]}; i++)); do
        [[ ${block[i]} == '$ '* ]] && break
        shown+=("${block[i]}")
      done
      printed=$(cd "$folder" && PATH=$bindir:$PATH timeout 60 bash -c "$command" 2>&1 </dev/null | sed 's/\r$//'; echo .)
      expected=.
      ((${#shown[@]} == 0)) || expected=$(printf '%s\n' "${shown[@]}"; echo .)
      if [ "$printed" = "$expected" ]; then
        echo "ok   $place \$ $command"
      else
        echo "FAIL $place \$ $command:"
        diff -u --label "what the doc shows" --label "what it prints" \
          <(printf '%s' "${expected%.}") <(printf '%s' "${printed%.}") | sed 's/^/  /' || true
        failures=$((failures + 1))
      fi
    done
  }
  kind=
  while IFS= read -r record; do
    if [[ $record == $'\t'* ]]; then
      block+=("${record:1}")
      continue
    fi
    [ -z "$kind" ] || run_block
    read -r kind place name <<<"$record"
    block=()
  done <<<"$listing"
  [ -z "$kind" ] || run_block
  rm -rf "$folder"
  ((failures == 0))
}

if [ "${1:-}" = --list ]; then
  shift
  listing=$(blocks "$@")
  grep -v $'^\t' <<<"$listing" || true
  exit 0
fi
if [ "${1:-}" = --samples ]; then
  (($# >= 3)) || { echo "usage: $0 --samples BINDIR FILE..." >&2; exit 2; }
  bindir=$(realpath "$2")
  source_dir=$(cd "$(dirname "$0")/.." && pwd)
  shift 2
  status=0
  for doc in "$@"; do
    check_samples "$bindir" "$doc" || status=1
  done
  exit "$status"
fi
(($# == 2)) || { echo "usage: $0 FILE NAME | --list FILE... | --samples BINDIR FILE..." >&2; exit 2; }
listing=$(blocks "$1")
awk -v name="$2" -v file="$1" '
  /^\t/ { if (inside) print substr($0, 2); next }
  { inside = $2 == name; found += inside }
  END { if (found != 1) { print file " has " found + 0 " blocks named " name > "/dev/stderr"; exit 1 } }
' <<<"$listing"
