#!/usr/bin/env bash
# Release checks: the program builds without GoogleTest, the tests refuse to
# build without it; the Debian package is the same bytes when built twice
# from two folders with files of different times, once by the README's
# Packaging command, which lints it and installs and removes it, in a root
# of its own (dpkg --root), never on this machine; it holds its files, and
# the README's install to ~/.local, with HOME a folder of its own, puts the
# same in place less lintian's overrides; the packaged program needs the C
# library alone, the package depends on libc6 alone and names the default
# maintainer; lintian shows no tag that the package does not override and
# hardening-check finds the packaged program hardened.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

need cmake g++ make git gzip binutils dpkg-dev lintian devscripts file
work=$(mktemp -d "${TMPDIR:-/tmp}/merivane-packaging.XXXXXX")
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)
# The package takes its times from the commit.
unset SOURCE_DATE_EPOCH

step "the program without GoogleTest"
# As on a machine without GoogleTest: the program builds and converts the
# example, and asking for the tests fails at once.
cmake -S . -B "$work/plain" --no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null
cmake --build "$work/plain" -j"$jobs" >/dev/null
"$work/plain/merivane" examples/example.txt "$work/example.cht" >/dev/null
cmp "$work/example.cht" examples/example.cht
if cmake -S . -B "$work/no-gtest" -DBUILD_TESTING=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  >"$work/no-gtest.log" 2>&1; then
  echo "-DBUILD_TESTING=ON configured without GoogleTest"; exit 1
fi
grep -q GTest "$work/no-gtest.log" || { cat "$work/no-gtest.log"; exit 1; }

step "the Debian package built twice"
# From two clones of this commit in folders of different depth.  In the
# first, cpack itself under umask 022, after every file of the clone, the
# build's too, is dated a day back; in the second, the README's command,
# the deb target, under umask 002.  So the same bytes show that the
# package takes no time from its files or from the clock.
a=$work/a/merivane
b=$work/second/build/b/merivane
git clone -q "$PWD" "$a"
git clone -q "$PWD" "$b"
(umask 022 && cd "$a" && cmake -S . -B build >/dev/null && cmake --build build -j"$jobs" >/dev/null &&
  find . -path ./.git -prune -o -exec touch -h -d "@$(($(date +%s) - 86400))" {} + &&
  cd build && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }

# The README's block installs the package and removes it with apt-get; here
# dpkg does it in a root of its own whose database holds this machine's
# libc6, the package's one dependency.  The installed program converts the
# example, and the removal leaves no file behind.  Its lintian is lint_deb.
export root=$work/root work
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/available"
dpkg-query -s libc6 >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/info/$(dpkg-query -W -f='${binary:Package}' libc6).list"
sudo() {
  if [ "${1:-}" = apt-get ] && [ "${2:-}" = install ]; then
    shift 2
    dpkg --root="$root" -i "$@"
    "$root/usr/bin/merivane" examples/example.txt "$work/installed.cht" >/dev/null
    cmp "$work/installed.cht" examples/example.cht
    echo "installed in $root: $(dpkg --root="$root" -L merivane | grep -c .) paths; the example converts"
  elif [ "${1:-}" = apt-get ] && [ "${2:-}" = remove ]; then
    shift 2
    dpkg --root="$root" -r "$@"
    left=$(find "$root" -path "$root/var/lib/dpkg" -prune -o ! -type d -print)
    [ -z "$left" ] || { echo "the removal leaves: $left"; return 1; }
    echo "removed from $root: no file left"
  else
    echo "CI runs no \`sudo $*\` on this machine" >&2
    return 1
  fi
}
lintian() { lint_deb "$@"; }
export -f lintian lint_deb
(umask 002 && cd "$b" && run_doc_block README.md deb)

deb_a=$(echo "$a"/build/merivane_*.deb)
deb_b=$(echo "$b"/build/merivane_*.deb)
if ! cmp "$deb_a" "$deb_b"; then
  diff <(dpkg-deb -c "$deb_a") <(dpkg-deb -c "$deb_b") || true
  echo "the two packages differ"; exit 1
fi
echo "same bytes: $(sha256sum <"$deb_a" | cut -d' ' -f1) $(basename "$deb_a")"

step "the package's contents"
contents=$(dpkg-deb -c "$deb_a")
echo "$contents"
for path in ./usr/bin/merivane ./usr/share/man/man1/merivane.1.gz \
  ./usr/bin/merivane-export ./usr/share/man/man1/merivane-export.1.gz \
  ./usr/share/doc/merivane/copyright ./usr/share/doc/merivane/changelog.gz \
  ./usr/share/doc/merivane/README.md ./usr/share/doc/merivane/design.md \
  ./usr/share/doc/merivane/platforms.md ./usr/share/lintian/overrides/merivane; do
  grep -q " $path\$" <<<"$contents" || { echo "package lacks $path"; exit 1; }
done
# The README's install to ~/.local, in a home of its own, puts the same in
# place, less lintian's overrides, which belong to the package alone.
mkdir "$work/home"
(cd "$b" && HOME=$work/home run_doc_block README.md install >/dev/null)
installed=$(cd "$work/home/.local" && find . -type f | LC_ALL=C sort)
echo "installed to ~/.local: ${installed//$'\n'/ }"
expected=$(sed -n 's|^-.* \./usr/|./|p' <<<"$contents" | grep -vx ./share/lintian/overrides/merivane |
  LC_ALL=C sort)
[[ $installed == "$expected" ]] ||
  { echo "a plain install puts other files in place than the package less its overrides"; exit 1; }
dpkg-deb -x "$deb_a" "$work/unpacked"
# Both programs are stripped, hold no build folder, and need the C library
# alone, which the package depends on alone.
for program in "$work"/unpacked/usr/bin/merivane "$work"/unpacked/usr/bin/merivane-export; do
  file "$program" | grep -q ', stripped' || { echo "${program##*/} is not stripped"; exit 1; }
  if readelf -S "$program" | grep -qE '\.comment|\.note( |$)'; then
    echo "${program##*/} keeps .comment or .note"; exit 1
  fi
  if grep -aqF -e "$work" -e "$PWD" "$program"; then
    echo "${program##*/} holds a build folder"; exit 1
  fi
  bash .ci/check_needed.sh "$program"
done
depends=$(dpkg-deb -f "$deb_a" Depends)
echo "Depends: $depends"
if ! [[ $depends =~ ^libc6(\ \([^\)]*\))?$ ]]; then
  echo "the package must depend on libc6 alone"; exit 1
fi
# By default it names the maintainer of cmake/package.cmake.
maintainer=$(dpkg-deb -f "$deb_a" Maintainer)
echo "Maintainer: $maintainer"
default=$(sed -n 's/^MERIVANE_MAINTAINER:STRING=//p' "$a/build/CMakeCache.txt")
[[ -n $default && $maintainer == "$default" ]] ||
  { echo "the package names another maintainer than the default, $default"; exit 1; }

step "hardening-check"
# Two checks cannot pass on Debian 12 and are made another way: glibc's
# start files carry no x86 CET note, so no program linked with them shows
# control-flow protection, and merivane has no call that fortification can
# check (see packaging/lintian-overrides).  Every other check must pass.
for program in "$work"/unpacked/usr/bin/merivane "$work"/unpacked/usr/bin/merivane-export; do
  hardening-check --verbose "$program" || true
  hardening-check --quiet --nofortify --nocfprotection "$program"
done
# -fcf-protection did reach the compiler: merivane's own functions begin
# with endbr64.
objdump -d --no-show-raw-insn --disassemble=main "$a/build/merivane" |
  grep -A1 '<main>:' | grep -q endbr64 || { echo "main does not begin with endbr64"; exit 1; }
# And -DMERIVANE_HARDENING=OFF turns the hardening off.
cmake -S . -B "$work/soft" -DMERIVANE_HARDENING=OFF >/dev/null
cmake --build "$work/soft" -j"$jobs" --target merivane >/dev/null
if hardening-check --quiet --nofortify --nocfprotection --nopie "$work/soft/merivane" >/dev/null; then
  echo "-DMERIVANE_HARDENING=OFF still hardens"; exit 1
fi
step ""
