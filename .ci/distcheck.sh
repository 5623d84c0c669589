#!/usr/bin/env bash
# The release, made twice and checked from the outside, the way each file's
# user meets it:
#
#   .ci/distcheck.sh          the README's release command, .ci/release.sh,
#                             in two clones of this commit, in folders of
#                             different depth, under different umasks; the
#                             same bytes in both dist/; the page the same as
#                             build-web/web/index.html, which .ci/web.sh
#                             built and tested; then the checks below on
#                             one of them
#   .ci/distcheck.sh DIST     the checks below, on the files in DIST
#
# The checks: sha256sum -c passes; the tarball holds its commit's files
# (git get-tar-commit-id), each the same bytes, so that the tests CI ran on
# that commit are its tests; unpacked in a fresh folder with no git, it
# builds and converts the example by the README's first command; lintian
# passes the .deb; each zip holds its files, their text in CR LF, and its
# program, run from it (merivane.exe under wine by
# app/windows_smoke_test.sh, MERIVANE.COM in DOSBox by .ci/dos.sh),
# converts the example to the same bytes; the page, opened from file:// in
# headless Chromium, converts the example (web/test/page_test.mjs).
set -euo pipefail
given_dist=${1:+$(realpath "$1")}
cd "$(dirname "$0")/.."
source_dir=$PWD
source .ci/install.sh

need cmake g++ make git libgtest-dev unzip perl lintian binutils-mingw-w64-x86-64 wine wine64
version=$(project_version)
name=merivane-$version
expected_files=(SHA256SUMS "$name-dos.zip" "$name-win64.zip" "$name.html" "$name.tar.gz"
  "merivane_${version}_amd64.deb")

work=$(mktemp -d "${TMPDIR:-/tmp}/merivane-distcheck.XXXXXX")
trap 'rm -rf "$work"' EXIT

if [ -n "$given_dist" ]; then
  dist=$given_dist
else
  step "the release made twice"
  release() { # FOLDER UMASK
    (umask "$2" && unset SOURCE_DATE_EPOCH && git clone -q "$source_dir" "$1/merivane" &&
      cd "$1/merivane" && run_doc_block README.md release >"$1/release.log" 2>&1) ||
      { cat "$1/release.log"; exit 1; }
  }
  mkdir -p "$work/a" "$work/second/clone/b"
  release "$work/a" 022
  release "$work/second/clone/b" 002
  dist=$work/a/merivane/dist
  other=$work/second/clone/b/merivane/dist
  diff <(cd "$dist" && ls) <(cd "$other" && ls) || { echo "the two releases differ in files"; exit 1; }
  for file in "$dist"/*; do
    cmp "$file" "$other/${file##*/}" || { echo "the two releases differ"; exit 1; }
  done
  echo "the same bytes in both:"
  (cd "$dist" && LC_ALL=C ls -l -- *)

  step "the page is build-web/web/index.html"
  [ -f build-web/web/index.html ] ||
    { echo "no build-web/web/index.html: .ci/web.sh builds and tests it"; exit 1; }
  cmp "$dist/$name.html" build-web/web/index.html
fi

step "SHA256SUMS"
diff <(cd "$dist" && LC_ALL=C ls) <(printf '%s\n' "${expected_files[@]}" | LC_ALL=C sort) ||
  { echo "dist/ does not hold the files of a release"; exit 1; }
# dist/ holds the expected files, checked above.
diff <(cut -c67- "$dist/SHA256SUMS") \
  <(printf '%s\n' "${expected_files[@]}" | grep -vx SHA256SUMS | LC_ALL=C sort) ||
  { echo "SHA256SUMS does not list every other file"; exit 1; }
(cd "$dist" && sha256sum -c SHA256SUMS)

# crlf_text FILE...: every line ends in CR LF, the last one too, and no CR
# stands elsewhere.
crlf_text() {
  local file
  for file in "$@"; do
    perl -0777 -ne 'exit(/(?<!\r)\n|\r(?!\n)|[^\n]\z/ ? 1 : 0)' "$file" ||
      { echo "${file##*/} is not CR LF text"; return 1; }
  done
}
# unpack ZIP FOLDER N FILE...: the zip of dist/ holds FILEs under FOLDER/,
# in this order, and nothing else; unpacked into $work/ZIP-without-.zip,
# the files after the first N, which are programs, are CR LF text.
unpack() {
  local zip=$1 top=$2 programs=$3 folder=$work/${1%.zip}
  shift 3
  diff <(unzip -Z1 "$dist/$zip") <(printf "$top/%s\n" "$@") ||
    { echo "$zip holds other files than $top/ with its own"; return 1; }
  unzip -q "$dist/$zip" -d "$folder"
  local texts=("${@:programs+1}")
  crlf_text "${texts[@]/#/$folder/$top/}"
}

# readme_command README PATTERN: the command of README's example that
# PATTERN (an extended regular expression) picks, as the user types it,
# without the prompt before it and the CR after it.
readme_command() {
  local command
  command=$(grep -m 1 -E "$2" "$1" | sed -E 's/\r$//; s/^ *([A-Z]:\\[^>]*>)?//') ||
    { echo "${1##*/} shows no command like $2"; return 1; }
  [ -n "$command" ] || { echo "${1##*/} shows no command like $2"; return 1; }
  printf '%s\n' "$command"
}

step "the tarball: its commit's files, and the README's first command with no git"
tar -tzf "$dist/$name.tar.gz" | grep -v "^$name/" && { echo "the tarball has files outside $name/"; exit 1; }
# git get-tar-commit-id reads the first header alone.
commit=$(git get-tar-commit-id < <(gzip -dc "$dist/$name.tar.gz" 2>/dev/null)) ||
  { echo "the tarball names no commit"; exit 1; }
git cat-file -e "$commit^{commit}" 2>/dev/null || { echo "the tarball's commit $commit is not here"; exit 1; }
if [ -z "$given_dist" ] && [ "$commit" != "$(git rev-parse HEAD)" ]; then
  echo "the tarball is of $commit, not of HEAD"; exit 1
fi
mkdir "$work/source"
tar -xzf "$dist/$name.tar.gz" -C "$work/source"
unpacked=$work/source/$name
if [ -e "$unpacked/.git" ] || git -C "$unpacked" rev-parse --git-dir >/dev/null 2>&1; then
  echo "the unpacked tarball is inside a git repository"; exit 1
fi
# Every file of the commit, with its bytes, and no other.
(cd "$unpacked" && find . ! -type d -printf '%P\n') | LC_ALL=C sort >"$work/paths"
(cd "$unpacked" && git hash-object --no-filters --stdin-paths) <"$work/paths" >"$work/hashes"
paste "$work/paths" "$work/hashes" >"$work/tarball"
git -c core.quotePath=false ls-tree -r --format='%(path)%x09%(objectname)' "$commit" | LC_ALL=C sort >"$work/commit"
diff "$work/commit" "$work/tarball" || { echo "the tarball holds other files than its commit"; exit 1; }
echo "$(wc -l <"$work/paths") files, those of $commit"
(cd "$unpacked" && run_doc_block README.md build) >"$work/command.log" 2>&1 ||
  { tail -n 40 "$work/command.log"; exit 1; }
tail -n 3 "$work/command.log"
cmp "$unpacked/example.cht" "$unpacked/examples/example.cht"

step "lintian on the Debian package"
lint_deb --pedantic -I --show-overrides "$dist/merivane_${version}_amd64.deb"

step "the Windows zip, its programs and its README's example under wine"
unpack "$name-win64.zip" "$name-win64" 3 "${windows_zip_files[@]}"
windows=$work/$name-win64/$name-win64
cmp "$windows/$name.html" "$dist/$name.html"
for program in "${windows_zip_files[@]:0:2}"; do
  x86_64-w64-mingw32-nm "$windows/$program" 2>&1 | grep -q 'no symbols' ||
    { echo "$program is not stripped"; exit 1; }
done
grep -q "^merivane $version for Windows" "$windows/README.txt" || { echo "README.txt has not the version"; exit 1; }
wine=$(command -v wine)
bash app/windows_smoke_test.sh "$wine" "$windows/merivane.exe" "$unpacked" "$version" \
  "$windows/merivane-export.exe" "$unpacked/build"
# The README's commands, typed as it shows them, in the unzipped folder.
export WINEPREFIX=$work/wine-prefix WINEDEBUG=-all
convert=$(readme_command "$windows/README.txt" '^ +merivane\.exe example')
(cd "$windows" && "$wine" cmd /c "$convert") </dev/null
cmp "$windows/example.cht" "$unpacked/examples/example.cht"
# Every format the program lists: by the README's command where it shows
# one, else by the same command typed for that format.
mapfile -t formats < <("$unpacked/build/merivane-export" --list-formats | cut -f1)
[ "${#formats[@]}" -gt 0 ] || { echo "merivane-export lists no format"; exit 1; }
for format in "${formats[@]}"; do
  export_command=$(readme_command "$windows/README.txt" "^ +merivane-export\\.exe --to=$format ") ||
    export_command="merivane-export.exe --to=$format -o $format example.txt"
  (cd "$windows" && "$wine" cmd /c "$export_command") </dev/null >/dev/null
  "$unpacked/build/merivane-export" --to="$format" -o "$work/native-$format" \
    "$unpacked/examples/example.txt" >/dev/null
  diff -r "$work/native-$format" "$windows/$format" ||
    { echo "the README's $format export differs from the native one"; exit 1; }
done
wineserver -k >/dev/null 2>&1 || true

step "the DOS zip, its program and its README's example in DOSBox"
unpack "$name-dos.zip" MERIVANE 1 "${dos_zip_files[@]}"
dos=$work/$name-dos/MERIVANE
# README.TXT is for an 80-column DOS screen: ASCII, no line over 79.
LC_ALL=C grep -n -e $'[^\r -~]' -e $'^[^\r]\\{80\\}' "$dos/README.TXT" &&
  { echo "README.TXT is not plain ASCII of at most 79 columns"; exit 1; }
grep -q "^MERIVANE $version FOR DOS" "$dos/README.TXT" || { echo "README.TXT has not the version"; exit 1; }
bash .ci/dos.sh "$dos/MERIVANE.COM"
# The README's example, typed as it shows it, in the unzipped folder as C:.
convert=$(readme_command "$dos/README.TXT" '^ +C:\\CHEATS>MERIVANE EXAMPLE')
mkdir "$work/dosbox-home"
HOME=$work/dosbox-home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 \
  dosbox -c "mount c \"$dos\"" -c "c:" -c "$convert" -c "exit" >"$work/dosbox.log" 2>&1 </dev/null ||
  { cat "$work/dosbox.log"; exit 1; }
cmp "$dos/EXAMPLE.CHT" "$unpacked/examples/example.cht"

step "the page from file:// in headless Chromium"
[ -d web/test/node_modules/puppeteer-core ] ||
  (cd web/test && npm ci --no-audit --no-fund --loglevel=error)
cp "$dist/$name.html" "$work/"
node web/test/page_test.mjs '--only=^upload examples/example\.txt|^no request leaves' \
  "$work/$name.html" "$unpacked/build/merivane" "$work"
step ""
echo "distcheck passed: $version"
