#!/usr/bin/env bash
# A release in one command: every platform's file, built from the commit
# checked out, in dist/:
#
#   merivane-VERSION.tar.gz       the source (git archive, prefix merivane-VERSION/)
#   merivane_VERSION_amd64.deb    the Debian package
#   merivane-VERSION-win64.zip    merivane-VERSION-win64/: merivane.exe and
#                                 merivane-export.exe, stripped; the page,
#                                 merivane-VERSION.html; README.txt,
#                                 example.txt, LICENSE.txt
#   merivane-VERSION-dos.zip      MERIVANE/: MERIVANE.COM, README.TXT,
#                                 EXAMPLE.TXT, LICENSE.TXT
#   merivane-VERSION.html         the browser page
#   SHA256SUMS                    for sha256sum -c
#
#   .ci/release.sh        (run from anywhere in a clone; root installs what is missing)
#
# VERSION is project(... VERSION ...) in CMakeLists.txt.  Everything but
# the tarball is built from the tarball itself, unpacked in build-release/,
# so the files in dist/ are what that source makes, with no git, and changes
# that are not committed are left out.  The same commit gives the same bytes
# in any folder at any time: the times are SOURCE_DATE_EPOCH, or when it is
# not set, that of the last commit; the zip members are stored in a fixed
# order with fixed modes and no extra fields, and the text files in the
# zips are CR LF, as Windows and DOS open them.  There is no arm64 .deb: the
# README's Packaging section says why.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

need cmake g++ make git gzip zip dpkg-dev file binutils clang g++-multilib \
  g++-mingw-w64-x86-64-posix emscripten

version=$(project_version)
jobs=$(nproc)
name=merivane-$version
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
# zip stores local times; cpack, tar and the compilers take the epoch as it is.
export TZ=UTC LC_ALL=C
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "note: the release is built from HEAD, $(git rev-parse --short HEAD); changes not committed are left out"
fi

dist=$PWD/dist
work=$PWD/build-release
rm -rf "$dist" "$work"
mkdir -p "$dist" "$work"

step "source tarball $name.tar.gz"
# No eol conversion of the user's git configuration reaches the tarball.
git -c core.autocrlf=false archive --format=tar --prefix="$name/" HEAD |
  gzip -9n >"$dist/$name.tar.gz"
tar -xzf "$dist/$name.tar.gz" -C "$work"
cd "$work/$name"

# configure FOLDER CMAKE-ARGUMENTS...: a release build of its own, its log
# beside it, shown only when configuring fails.
configure() {
  local folder=$1
  shift
  "$@" -S . -B "$folder" -DCMAKE_BUILD_TYPE=Release >"$work/$folder.log" 2>&1 ||
    { cat "$work/$folder.log"; exit 1; }
}

step "Debian package"
configure build cmake
cmake --build build -j"$jobs" --target deb >>"$work/build.log"
cp build/merivane_"$version"_amd64.deb "$dist/"

step "Windows"
configure build-windows cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
cmake --build build-windows -j"$jobs" --target merivane merivane-export >>"$work/build-windows.log"

step "DOS"
configure build-dos cmake -DCMAKE_TOOLCHAIN_FILE=cmake/dos-i386.cmake
cmake --build build-dos -j"$jobs" >>"$work/build-dos.log"

step "browser page"
configure build-web emcmake cmake
cmake --build build-web -j"$jobs" >>"$work/build-web.log"
cp build-web/web/index.html "$dist/$name.html"

step "zips"
# crlf FROM TO: the text file FROM with CR LF line ends.
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }
# zip_of ZIP FOLDER NAMES...: the files NAMES of FOLDER, in that order.
zip_of() {
  local zip=$1 folder=$2
  shift 2
  (cd "$folder" && chmod 0644 -- "$@" && touch -d "@$SOURCE_DATE_EPOCH" -- "$@" &&
    zip -X -9 -q "$zip" -- "$@")
}
# Each zip unpacks into a folder of its own.
windows_folder=$name-win64
windows=$work/win64/$windows_folder
mkdir -p "$windows"
for program in merivane merivane-export; do
  x86_64-w64-mingw32-strip -o "$windows/$program.exe" "build-windows/$program.exe"
done
# The page, which README.txt offers to those who would rather not use a
# command prompt.
cp "$dist/$name.html" "$windows/"
sed "s/@MERIVANE_VERSION@/$version/g" packaging/README-windows.txt.in >"$work/README-windows.in"
crlf "$work/README-windows.in" "$windows/README.txt"
crlf examples/example.txt "$windows/example.txt"
crlf LICENSE "$windows/LICENSE.txt"
zip_of "$dist/$name-win64.zip" "$work/win64" "${windows_zip_files[@]/#/$windows_folder/}"

dos_folder=MERIVANE
dos=$work/dos/$dos_folder
mkdir -p "$dos"
cp build-dos/MERIVANE.COM "$dos/"
sed "s/@MERIVANE_VERSION@/$version/g" dos/README.TXT.in >"$work/README.in"
crlf "$work/README.in" "$dos/README.TXT"
crlf examples/example.txt "$dos/EXAMPLE.TXT"
crlf LICENSE "$dos/LICENSE.TXT"
zip_of "$dist/$name-dos.zip" "$work/dos" "${dos_zip_files[@]/#/$dos_folder/}"

step "checksums"
cd "$dist"
files=(*)
sha256sum -- "${files[@]}" >SHA256SUMS
step ""
ls -l "$dist"
