#!/usr/bin/env bash
# The commands of the README and doc/: every ```sh block of README.md,
# doc/platforms.md and doc/design.md has a name (.ci/doc_blocks.sh), and
# CI runs each named block once, in the step that needs it: one call
# `run_doc_block FILE NAME` in .ci/, no more, no fewer.  This prints each
# block with the script that runs it, fails on a block with no name or
# with no call or two, and on a call that names no block; then it runs the
# blocks that no other step runs: the bench's quick run.  The samples of
# the docs, their output held against the programs', are ctest's
# doc_samples (.ci/doc_blocks.sh --samples), which the README's test
# command runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

step "every command of the docs named and run once"
docs=(README.md doc/platforms.md doc/design.md)
blocks=$(.ci/doc_blocks.sh --list "${docs[@]}")
# The calls, as lines SCRIPT DOC NAME; the DOC of a clone or of the
# unpacked tarball ("$unpacked/README.md") is the same file.
calls=$(grep -oE 'run_doc_block +"?[^ "]*\.md"? +[a-z0-9-]+' .ci/* |
  sed -E 's|^([^:]*):run_doc_block +"?([^ "]*)"? +|\1 \2 |; s| [^ ]*(README\.md\|doc/[a-z]+\.md) | \1 |')
failures=0
while read -r place name; do
  doc=${place%:*}
  runners=$(awk -v doc="$doc" -v name="$name" '$2 == doc && $3 == name { print $1 }' <<<"$calls")
  count=$(grep -c . <<<"$runners" || true)
  if [[ $name == - ]]; then
    echo "FAIL $place has no name: <!-- ci: NAME --> on the line before its fence"
  elif ((count != 1)); then
    echo "FAIL $place $name is run by $count calls: ${runners//$'\n'/ }"
  else
    printf 'ok   %-20s %-11s %s\n' "$place" "$name" "$runners"
    continue
  fi
  failures=$((failures + 1))
done <<<"$blocks"
while read -r script doc name; do
  grep -q "^$doc:[0-9]* $name\$" <<<"$blocks" ||
    { echo "FAIL $script runs $doc $name, which is no block"; failures=$((failures + 1)); }
done <<<"$calls"
((failures == 0)) || exit 1

step "the bench, its quick run"
run_doc_block doc/design.md bench
step ""
