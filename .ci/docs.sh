#!/usr/bin/env bash
# Every command that the README and doc/ show, run as it stands: each ```sh
# block of README.md, doc/platforms.md and doc/design.md, in that order, in a
# fresh clone of this commit, each block in a shell of its own that stops at
# the first failing command.  CI runs as root, where `sudo` is left out; an
# `apt-get install` of packages goes through `need`, which installs only
# what is missing and asks nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh
need git

work=$(mktemp -d "${TMPDIR:-/tmp}/merivane-docs.XXXXXX")
trap 'rm -rf "$work"' EXIT
git clone -q "$PWD" "$work/merivane"
cd "$work/merivane"

sudo() {
  if [ "${1:-}" = apt-get ] && [ "${2:-}" = install ]; then
    shift 2
    if [[ " $* " == *.deb\ * ]]; then
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" </dev/null
    else
      need "$@"
    fi
  elif [ "${1:-}" = apt-get ] && [ "${2:-}" = remove ]; then
    shift 2
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "$@" </dev/null
  else
    "$@"
  fi
}
export -f sudo need

for doc in README.md doc/platforms.md doc/design.md; do
  count=$(.ci/doc_blocks.sh "$doc")
  ((count > 0)) || { echo "$doc shows no command"; exit 1; }
  for ((n = 1; n <= count; n++)); do
    block=$(.ci/doc_blocks.sh "$doc" "$n")
    step "$doc, block $n of $count"
    mapfile -t lines <<<"$block"
    printf '  $ %s\n' "${lines[@]}"
    bash -euo pipefail -c "$block" </dev/null
  done
done
step ""
