#!/usr/bin/env bash
# The commands a Markdown file shows: its ```sh blocks.
#
#   .ci/doc_blocks.sh FILE       how many there are
#   .ci/doc_blocks.sh FILE N     the Nth of them, from 1, as it stands
#
# CI runs them from here, so that what the README and doc/ say is what is
# run; a block that is not ```sh (```text, ```bat) is an example, not a
# command.
set -euo pipefail
file=$1
if (($# == 1)); then
  grep -c '^```sh$' "$file" || true
  exit 0
fi
awk -v want="$2" '
  /^```sh$/ { n++; inside = n == want; next }
  /^```/ { inside = 0; next }
  inside { print }
' "$file"
