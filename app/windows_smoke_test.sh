#!/usr/bin/env bash
# Smoke tests of the Windows build, merivane.exe and merivane-export.exe,
# under wine, and of what the Windows readme shows them print.
#
#   app/windows_smoke_test.sh WINE MERIVANE_EXE SOURCE_DIR VERSION EXPORT_EXE NATIVE_DIR
#
# Every message, note and file is compared with what the native programs
# in NATIVE_DIR (merivane and merivane-export, whose words the end-to-end
# tests check) print and write for the same run, with the paths spelt as
# Windows spells them and each line ended with CR LF; the notes on the
# list with a note of every kind with SOURCE_DIR/testdata/notes.stderr.
# Runs in a fresh wine prefix of its own, one run at a time.  If wine
# cannot start, that is a failure, never a skip.
set -u

wine=$1
exe=$(realpath "$2")
source_dir=$(realpath "$3")
version=$4
export_exe=$(realpath "$5")
native_dir=$(realpath "$6")
examples=$source_dir/examples
testdata=$source_dir/testdata
native=$native_dir/merivane
native_export=$native_dir/merivane-export
export WINEDEBUG=-all
work=$(mktemp -d)
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$work"' EXIT
export WINEPREFIX=$work/prefix
# The Windows runs' folder, and the native runs' beside it, with the same
# files in each.
win=$work/win
nat=$work/native
mkdir "$win" "$nat"

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok: $1"; }
fail() { failed=$((failed + 1)); echo "FAILED: $1"; }

if ! wineboot --init >"$work/wineboot.log" 2>&1 ||
  ! "$wine" cmd /c exit 0 >>"$work/wineboot.log" 2>&1; then
  echo "wine cannot start on this machine:"
  cat "$work/wineboot.log"
  echo "0 passed, 1 failed"
  exit 1
fi

# in_both FILE NAME: copies FILE into both folders as NAME.
in_both() {
  cp "$1" "$win/$2" && cp "$1" "$nat/$2"
}

# hex FILE: FILE's bytes in hex, on one line.
hex() { od -An -tx1 "$1" | tr -d ' \n'; }

# windows_text FILE OUT NATIVE_ARG... -- WINDOWS_ARG...: OUT is FILE, what
# a native run printed, as the Windows run prints it: each native argument
# that Windows spells otherwise in the other's spelling, the last first,
# and each line ended with CR LF.
windows_text() {
  local file=$1 out=$2 text i
  shift 2
  local -a n=() w=()
  while [ "$1" != -- ]; do n+=("$1"); shift; done
  shift
  w=("$@")
  text=$(cat "$file"; echo .)
  for ((i = ${#n[@]} - 1; i >= 0; --i)); do
    [[ ${n[i]} == "${w[i]}" ]] || text=${text//"${n[i]}"/"${w[i]}"}
  done
  printf '%s' "${text%.}" | sed 's/$/\r/' >"$out"
}

# native_args ARG...: the arguments of the native run that the next check
# compares with, where Windows spells them otherwise; by default the
# Windows run's own.
next_native=()
native_args() { next_native=("$@"); }

# check NAME STATUS ARGS...: runs merivane.exe in the Windows folder on
# ARGS, and merivane in the native one, and compares their exit statuses
# with STATUS, and what each printed on standard output.  What merivane.exe
# printed on standard error is left in $work/stderr, what the native one
# did, as Windows would print it, in $work/want_stderr.
check() {
  local name=$1 status=$2
  shift 2
  local -a args=("$@") nargs=("$@")
  ((${#next_native[@]})) && nargs=("${next_native[@]}")
  next_native=()
  local rc nrc
  (cd "$win" && "$wine" "$exe" "${args[@]}" >"$work/stdout" 2>"$work/stderr")
  rc=$?
  (cd "$nat" && "$native" "${nargs[@]}" >"$work/native_stdout" 2>"$work/native_stderr")
  nrc=$?
  # The message after the banner, for the readme's table.
  printf '%s\t%s\n' "$nrc" "$(sed -n 3p "$work/native_stdout")" >>"$work/messages"
  windows_text "$work/native_stdout" "$work/want_stdout" "${nargs[@]}" -- "${args[@]}"
  windows_text "$work/native_stderr" "$work/want_stderr" "${nargs[@]}" -- "${args[@]}"
  if [ "$rc" != "$status" ] || [ "$nrc" != "$status" ]; then
    fail "$name: status $rc, and natively $nrc, not $status"
  elif [ "$(hex "$work/stdout")" != "$(hex "$work/want_stdout")" ]; then
    fail "$name: printed $(hex "$work/stdout"), not $(hex "$work/want_stdout")"
  else
    pass "$name"
  fi
}

# check_reason NAME: what the last run printed on standard error is one
# line: the native run's, up to the system's words for the failure, and
# the system's words.
check_reason() {
  local line want
  line=$(cat "$work/stderr")
  want=$(head -n 1 "$work/want_stderr")
  want=${want%: *}
  if [[ -n $want && "$line" == "$want: "?*$'\r' && "$line" != *$'\n'* ]]; then
    pass "$1"
  else
    fail "$1: printed '$line' on standard error, not '$want: ' and a reason"
  fi
}

# check_notes NAME [FILE]: what the last run printed on standard error is
# what the native run printed, or FILE, each line ended with CR LF.
check_notes() {
  local want=$work/want_stderr
  if [ -n "${2:-}" ]; then
    want=$work/want_file
    sed 's/$/\r/' "$2" >"$want"
  fi
  if [ "$(hex "$work/stderr")" != "$(hex "$want")" ]; then
    fail "$1: printed $(hex "$work/stderr") on standard error, not $(hex "$want")"
  else
    pass "$1"
  fi
}

in_both "$examples/example.txt" in.txt
check "example" 0 in.txt out.cht
check_notes "no notes on the example"
if cmp -s "$win/out.cht" "$examples/example.cht"; then
  pass "example output is byte-identical to the Linux build's"
else
  fail "example output differs from the Linux build's"
fi

in_both "$examples/example.txt" other.cht
check "existing other file overwritten" 0 in.txt other.cht
if cmp -s "$win/other.cht" "$examples/example.cht"; then
  pass "other file rewritten"
else
  fail "other file not rewritten"
fi

check "usage" 1
check "cant open" 2 missing.txt out2.cht
check_reason "why it cannot open"
if [ -e "$win/out2.cht" ]; then
  fail "outfile created after cant open"
else
  pass "no outfile after cant open"
fi
mkdir "$win/adir" "$nat/adir"
check "directory as infile" 2 adir out2.cht
native_args in.txt nodir/out.cht
check "cant create" 3 in.txt 'nodir\out.cht'
check_reason "why it cannot create"
native_args in.txt ./in.txt
check "same file" 3 in.txt '.\in.txt'
check_notes "no reason for the same file"
native_args in.txt in.txt
check "same file in other case" 3 in.txt IN.TXT
if cmp -s "$win/in.txt" "$examples/example.txt"; then
  pass "infile intact"
else
  fail "infile changed"
fi

# The file of standard output, which cmd's > holds open sharing no writes.
cp "$exe" "$win/merivane.exe"
(cd "$win" && "$wine" cmd /c merivane.exe in.txt both.cht '>' both.cht)
rc=$?
# shellcheck disable=SC2094 # the output named as the file > writes to, on purpose
(cd "$nat" && "$native" in.txt both.cht >both.cht)
nrc=$?
windows_text "$nat/both.cht" "$work/want_stdout" --
if [ "$rc" = 3 ] && [ "$nrc" = 3 ] && [ "$(hex "$win/both.cht")" = "$(hex "$work/want_stdout")" ]; then
  pass "standard output's file, by cmd's >"
else
  fail "standard output's file, by cmd's >: status $rc, printed $(hex "$win/both.cht"), not $(hex "$work/want_stdout")"
fi

in_both "$examples/example.txt" коды.txt
check "Cyrillic and Japanese names" 0 коды.txt ポケモン.cht
if cmp -s "$win/ポケモン.cht" "$examples/example.cht"; then
  pass "output under a Japanese name"
else
  fail "no output under a Japanese name"
fi
# On a pipe the name comes back in UTF-8.
check "missing Cyrillic name" 2 нет.txt out3.cht

printf '"G"\r\n"c"\r\nd0012345 0001\r\n"d"\r\n1\r\n' >"$work/notes"
in_both "$work/notes" заметки.txt
check "notes" 0 заметки.txt notes.cht
check_notes "notes on standard error, under a Cyrillic name"
# The list with a note of every kind, as the tests of the core have it.
in_both "$testdata/notes.txt" notes.txt
check "the list with a note of every kind" 0 notes.txt notes.cht
check_notes "its notes, as testdata/notes.stderr has them" "$testdata/notes.stderr"
if cmp -s "$win/notes.cht" "$nat/notes.cht"; then
  pass "its cheat file, as the Linux build's"
else
  fail "its cheat file differs from the Linux build's"
fi

# check_export NAME STATUS ARGS...: runs merivane-export.exe in the
# Windows folder on ARGS, and merivane-export in the native one, and
# compares their exit statuses with STATUS, and what each printed on each
# stream, with the native run's / in the paths it prints as \.  Leaves
# what the Windows run printed on standard error in $work/stderr, and the
# native one's first line, as Windows would print it, in
# $work/want_stderr.
check_export() {
  local name=$1 status=$2
  shift 2
  local -a args=("$@") nargs=("$@")
  ((${#next_native[@]})) && nargs=("${next_native[@]}")
  next_native=()
  local rc nrc
  (cd "$win" && "$wine" "$export_exe" "${args[@]}" >"$work/stdout" 2>"$work/stderr" </dev/null)
  rc=$?
  (cd "$nat" && "$native_export" "${nargs[@]}" >"$work/native_stdout" 2>"$work/native_stderr" </dev/null)
  nrc=$?
  local stream
  for stream in stdout stderr; do
    windows_text "$work/native_$stream" "$work/want_$stream" "${nargs[@]}" -- "${args[@]}"
    sed -i 's|/|\\|g' "$work/want_$stream"
  done
  if [ "$rc" != "$status" ] || [ "$nrc" != "$status" ]; then
    fail "$name: status $rc, and natively $nrc, not $status"
  elif [ "$(hex "$work/stdout")" != "$(hex "$work/want_stdout")" ]; then
    fail "$name: printed $(hex "$work/stdout"), not $(hex "$work/want_stdout")"
  elif [ "$(hex "$work/stderr")" != "$(hex "$work/want_stderr")" ]; then
    fail "$name: noted $(hex "$work/stderr"), not $(hex "$work/want_stderr")"
  else
    pass "$name"
  fi
  head -n 1 "$work/stderr" >"$work/first"
  mv "$work/first" "$work/stderr"
}

# same_files NAME FOLDER: FOLDER holds the same files in both runs' folders,
# byte for byte.
same_files() {
  if [ -d "$win/$2" ] && diff -r "$win/$2" "$nat/$2" >"$work/diff" 2>&1; then
    pass "$1"
  else
    fail "$1: $(cat "$work/diff")"
  fi
}

check_export "export --version" 0 --version
# The formats, as the program lists them from its table: a name, a tab and
# a title a line.
mapfile -t formats < <(cd "$win" && "$wine" "$export_exe" --list-formats </dev/null |
  tr -d '\r' | cut -f1)
if [ "${#formats[@]}" -gt 0 ]; then
  pass "the formats listed: ${formats[*]}"
else
  fail "no format listed"
fi
check_export "export usage error" 1 --to=foo in.txt

check_export "example to RetroArch" 0 --to=retroarch -o ra in.txt
same_files "RetroArch files of the example" ra
check_export "example to DuckStation" 0 --to=duckstation -o ds in.txt
same_files "DuckStation files of the example" ds
# Every format, its name in upper case as well, writes the example.
for format in "${formats[@]}"; do
  check_export "example in $format" 0 --to="${format^^}" -o "all-$format" in.txt
  same_files "files of the example in $format" "all-$format"
done
check_export "example to PSEMU" 0 --to=psemu -o pe in.txt
if cmp -s "$win/pe/in.cht" "$examples/example.cht"; then
  pass "PSEMU file of the example is merivane's"
else
  fail "PSEMU file of the example is not merivane's"
fi

# Titles in UTF-8 and in Windows-1252 become UTF-8 file names on disk, and
# the names come back in UTF-8 on a pipe; so does a list's name.
printf '"ポケモン"\n"c"\n80012345 0063\n.end\n"Caf\351"\n"c"\n80012345 0063\n.end\n' \
  >"$work/titles"
in_both "$work/titles" ゲーム.txt
check_export "non-ASCII titles" 0 --to=retroarch -o ja ゲーム.txt
if [ -f "$win/ja/ポケモン.cht" ] && [ -f "$win/ja/Café.cht" ]; then
  pass "UTF-8 file names on disk"
else
  fail "UTF-8 file names on disk: $(find "$win/ja" -type f | tr '\n' ' ')"
fi
same_files "files of non-ASCII titles" ja
(cd "$win" && "$wine" "$export_exe" --to=duckstation -o more нет.txt ゲーム.txt \
  >"$work/stdout" 2>"$work/stderr")
rc=$?
if [ "$rc" = 2 ] && [ -s "$win/more/ポケモン.cht" ] && [ -s "$win/more/Café.cht" ]; then
  pass "missing list, the others exported"
else
  fail "missing list, the others exported: status $rc"
fi
(cd "$nat" && "$native_export" --to=duckstation -o more нет.txt ゲーム.txt \
  >"$work/native_stdout" 2>"$work/native_stderr")
head -n 1 "$work/stderr" >"$work/first"
mv "$work/first" "$work/stderr"
head -n 1 "$work/native_stderr" >"$work/want_stderr"
check_reason "why a list cannot be opened"

# A file of the user's is kept; --force replaces it.
printf 'mine\r\n' >"$work/mine"
in_both "$work/mine" "ra/Tiny Tanks Deluxe.cht"
check_export "a file of the user's kept" 0 --to=retroarch -o ra in.txt
if [ "$(hex "$win/ra/Tiny Tanks Deluxe.cht")" = "$(printf 'mine\r\n' | od -An -tx1 | tr -d ' \n')" ]; then
  pass "the user's file unchanged"
else
  fail "the user's file changed"
fi
check_export "--force replaces it" 0 --to=retroarch -f -o ra in.txt
same_files "the files replaced" ra
if [ -z "$(find "$win/ra" -name '.*')" ]; then
  pass "no temporary left"
else
  fail "temporaries left: $(find "$win/ra" -name '.*' | tr '\n' ' ')"
fi

# A folder that is a file, and one whose files cannot be made: told once,
# with the system's reason.
printf x >"$work/plain"
in_both "$work/plain" plain
(cd "$win" && "$wine" "$export_exe" --to=retroarch -o 'plain\sub' in.txt \
  >"$work/stdout" 2>"$work/stderr")
rc=$?
if [ "$rc" = 3 ]; then
  pass "a folder under a file: status 3"
else
  fail "a folder under a file: status $rc"
fi
(cd "$nat" && "$native_export" --to=retroarch -o plain/sub in.txt \
  >"$work/native_stdout" 2>"$work/native_stderr")
head -n 1 "$work/stderr" >"$work/first"
mv "$work/first" "$work/stderr"
head -n 1 "$work/native_stderr" | sed 's|plain/sub|plain\\sub|' >"$work/want_stderr"
check_reason "why the folder cannot be made"

# ---- The readme of the Windows zip (packaging/README-windows.txt.in):
# what it shows the programs print is what they print.
readme=$work/README.txt
sed "s/@MERIVANE_VERSION@/$version/g" "$source_dir/packaging/README-windows.txt.in" >"$readme"
mkdir "$work/zip"
cp "$examples/example.txt" "$work/zip/"
# The conversion of the example, typed as the readme shows it, prints an
# empty line, then the lines it shows.
convert=$(sed -n 's/^ *\(merivane\.exe example\.txt .*\)$/\1/p' "$readme" | head -n 1)
awk '/It prints an empty line, then/ { on = 1; next }
  on && /^ *$/ && seen { exit } on && !/^ *$/ { seen = 1; sub(/^ +/, ""); print }' "$readme" >"$work/shown"
{ printf '\r\n'; sed 's/$/\r/' "$work/shown"; } >"$work/want_stdout"
# shellcheck disable=SC2086 # the readme's command, split into its words
(cd "$work/zip" && "$wine" ${convert/merivane.exe/$exe} >"$work/stdout" 2>"$work/stderr")
rc=$?
if [ -n "$convert" ] && [ -s "$work/shown" ] && [ "$rc" = 0 ] &&
  [ "$(hex "$work/stdout")" = "$(hex "$work/want_stdout")" ] && [ ! -s "$work/stderr" ]; then
  pass "the readme's conversion of the example prints what it shows"
else
  fail "the readme's conversion '$convert': status $rc, printed $(hex "$work/stdout"), not $(hex "$work/want_stdout")"
fi
# Each export command it shows writes, and names, the file it names in
# the folder of the first, in its own folder.
first=
while IFS= read -r command; do
  format=${command#*--to=}
  format=${format%% *}
  [ -n "$first" ] || first=$format
  named=$(grep -o "$first\\\\[^:]*\\.cht" "$readme" | head -n 1)
  named=${named/#$first/$format}
  # shellcheck disable=SC2086 # the readme's command, split into its words
  (cd "$work/zip" && "$wine" ${command/merivane-export.exe/$export_exe} >"$work/stdout" 2>"$work/stderr")
  rc=$?
  if [ "$rc" = 0 ] && [ -n "$named" ] && grep -qxF "$named"$'\r' "$work/stdout" &&
    [ -f "$work/zip/${named//\\//}" ]; then
    pass "the readme's '$command' writes and names $named"
  else
    fail "the readme's '$command': status $rc, printed $(tr -d '\r' <"$work/stdout" | tr '\n' ' '), not $named"
  fi
done < <(sed -n 's/^ *\(merivane-export\.exe --to=[a-z]* .*\)$/\1/p' "$readme")
# The notes it shows are notes of the list with a note of every kind, in
# their words.
mapfile -t shown_notes < <(sed -n 's/^ *merivane: codes\.txt:[0-9]*: //p' "$readme")
for words in "${shown_notes[@]}"; do
  if sed 's/^merivane: notes\.txt:[0-9]*: //' "$testdata/notes.stderr" | grep -qxF "$words"; then
    pass "the readme's note: $words"
  else
    fail "the readme's note '$words' is none that merivane prints"
  fi
done
((${#shown_notes[@]})) || fail "the readme shows no note"
# Each message of its table, with its status, is one that a run above
# printed, or that one of the native program's that Windows cannot bring
# about prints: a read that fails, a full disk.
if [ -e /proc/self/mem ]; then
  printf '%s\t%s\n' "$(cd "$nat" && "$native" /proc/self/mem out.cht 2>/dev/null >"$work/native_stdout"; echo $?)" \
    "$(sed -n 3p "$work/native_stdout")" >>"$work/messages"
fi
if [ -e /dev/full ]; then
  printf '%s\t%s\n' "$(cd "$nat" && "$native" in.txt /dev/full 2>/dev/null >"$work/native_stdout"; echo $?)" \
    "$(sed -n 3p "$work/native_stdout")" >>"$work/messages"
fi
rows=0
while IFS= read -r row; do
  rows=$((rows + 1))
  [[ $row =~ ^\ *([0-9]+)\ \ (.*)$ ]] || continue
  status=${BASH_REMATCH[1]}
  message=${BASH_REMATCH[2]}
  # The table's INFILE and OUTFILE stand for any path.
  pattern=$(printf '%s' "$message" | sed 's/[][\.*^$]/\\&/g; s/INFILE\|OUTFILE/.\\+/g')
  if grep -q "^$status	$pattern\$" "$work/messages"; then
    pass "the readme's message, status $status: $message"
  else
    fail "the readme's message '$message', status $status, is none that merivane prints"
  fi
done < <(sed -n '/^MESSAGES AND EXIT STATUS/,/^merivane-export\.exe uses/p' "$readme" | grep '^ *[0-9][0-9]*  ')
((rows >= 7)) || fail "the readme's table holds $rows messages"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
