#!/usr/bin/env bash
# Release checks: the program builds without GoogleTest, the tests refuse to
# build without it, the Debian package is the same bytes when built twice
# from two folders at two times, it holds its files and a plain install to a
# prefix holds the same less lintian's overrides, the packaged program needs
# the C library alone and the package depends on libc6 alone, lintian shows
# no tag that the package does not override and hardening-check finds the
# packaged program hardened.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

need cmake g++ make git gzip binutils dpkg-dev lintian devscripts file
work=$(mktemp -d "${TMPDIR:-/tmp}/merivane-packaging.XXXXXX")
trap 'rm -rf "$work"' EXIT

step "the README's first command without GoogleTest"
# As on a machine without GoogleTest: the program builds and converts the
# example, and asking for the tests fails at once.
cmake -S . -B "$work/plain" --no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null
cmake --build "$work/plain" -j8 >/dev/null
"$work/plain/merivane" examples/example.txt "$work/example.cht" >/dev/null
cmp "$work/example.cht" examples/example.cht
if cmake -S . -B "$work/no-gtest" -DBUILD_TESTING=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  >"$work/no-gtest.log" 2>&1; then
  echo "-DBUILD_TESTING=ON configured without GoogleTest"; exit 1
fi
grep -q GTest "$work/no-gtest.log" || { cat "$work/no-gtest.log"; exit 1; }

step "the Debian package built twice"
# From two clones of this commit in folders of different depth, a few
# seconds apart: once with cpack itself under umask 022, once through the
# deb target under umask 002.  SOURCE_DATE_EPOCH comes from the commit.
build_deb() { # FOLDER UMASK PACKAGE-COMMAND
  git clone -q "$PWD" "$1/merivane"
  (umask "$2" && cd "$1/merivane" && env -u SOURCE_DATE_EPOCH bash -c \
    "cmake -S . -B build >/dev/null && cmake --build build -j8 >/dev/null && $3 >/dev/null 2>&1")
}
mkdir -p "$work/a" "$work/second/build/b"
build_deb "$work/a" 022 "cd build && cpack -G DEB"
sleep 2
build_deb "$work/second/build/b" 002 "cmake --build build --target deb"
deb_a=$(echo "$work"/a/merivane/build/merivane_*.deb)
deb_b=$(echo "$work"/second/build/b/merivane/build/merivane_*.deb)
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
# A plain install to a prefix puts the same in place, less lintian's
# overrides, which belong to the package alone.
cmake --install "$work/a/merivane/build" --prefix "$work/prefix" >/dev/null
installed=$(cd "$work/prefix" && find . -type f | LC_ALL=C sort)
echo "installed to a prefix: ${installed//$'\n'/ }"
expected=$(sed -n 's|^-.* \./usr/|./|p' <<<"$contents" | grep -vx ./share/lintian/overrides/merivane |
  LC_ALL=C sort)
[[ $installed == "$expected" ]] ||
  { echo "a plain install puts other files in place than the package less its overrides"; exit 1; }
dpkg-deb -x "$deb_a" "$work/root"
program=$work/root/usr/bin/merivane
file "$program" | grep -q ', stripped' || { echo "the program is not stripped"; exit 1; }
if readelf -S "$program" | grep -qE '\.comment|\.note( |$)'; then
  echo "the program keeps .comment or .note"; exit 1
fi
if grep -aqF -e "$work" -e "$PWD" "$program"; then
  echo "the program holds a build folder"; exit 1
fi
# It needs the C library alone, and the package depends on it alone.
bash .ci/check_needed.sh "$program"
bash .ci/check_needed.sh "$work/root/usr/bin/merivane-export"
depends=$(dpkg-deb -f "$deb_a" Depends)
echo "Depends: $depends"
if ! [[ $depends =~ ^libc6(\ \([^\)]*\))?$ ]]; then
  echo "the package must depend on libc6 alone"; exit 1
fi
maintainer=$(dpkg-deb -f "$deb_a" Maintainer)
echo "Maintainer: $maintainer"
[[ $maintainer == "merivane maintainers <maintainers@merivane.example>" ]] ||
  { echo "the package names another maintainer by default"; exit 1; }

step "lintian"
lint_deb "$deb_a"

step "hardening-check"
hardening-check --verbose "$program" || true
# Two checks cannot pass on Debian 12 and are made another way: glibc's
# start files carry no x86 CET note, so no program linked with them shows
# control-flow protection, and merivane has no call that fortification can
# check (see packaging/lintian-overrides).  Every other check must pass.
hardening-check --quiet --nofortify --nocfprotection "$program"
# -fcf-protection did reach the compiler: merivane's own functions begin
# with endbr64.
objdump -d --no-show-raw-insn --disassemble=main "$work/a/merivane/build/merivane" |
  grep -A1 '<main>:' | grep -q endbr64 || { echo "main does not begin with endbr64"; exit 1; }
# And -DMERIVANE_HARDENING=OFF turns the hardening off.
cmake -S . -B "$work/soft" -DMERIVANE_HARDENING=OFF >/dev/null
cmake --build "$work/soft" -j8 --target merivane >/dev/null
if hardening-check --quiet --nofortify --nocfprotection --nopie "$work/soft/merivane" >/dev/null; then
  echo "-DMERIVANE_HARDENING=OFF still hardens"; exit 1
fi
step ""
