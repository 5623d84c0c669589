#!/usr/bin/env bash
# Smoke tests of the Windows build, merivane.exe and merivane-export.exe,
# under wine.
#
#   app/windows_smoke_test.sh WINE MERIVANE_EXE EXAMPLES_DIR VERSION EXPORT_EXE
#
# Runs in a fresh wine prefix of its own, one run at a time.  If wine cannot
# start, that is a failure, never a skip.
set -u

wine=$1
exe=$2
examples=$3
version=$4
export_exe=$5
export WINEDEBUG=-all
work=$(mktemp -d)
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$work"' EXIT
export WINEPREFIX=$work/prefix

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


# check NAME STATUS MESSAGE ARGS...: runs the program in the work folder on
# ARGS and compares its exit status, and what it printed: the banner, then
# MESSAGE, each line ended with CR LF.  What it printed on standard error
# is left in $work/stderr.
check() {
  local name=$1 status=$2 message=$3
  shift 3
  local out rc
  (cd "$work" && "$wine" "$exe" "$@" >"$work/stdout" 2>"$work/stderr")
  rc=$?
  out=$(od -An -tx1 "$work/stdout" | tr -d ' \n')
  local want
  want=$(printf '\r\nmerivane v%s\r\n%s\r\n' "$version" "$message" | od -An -tx1 | tr -d ' \n')
  if [ "$rc" != "$status" ]; then
    fail "$name: status $rc, not $status"
  elif [ "$out" != "$want" ]; then
    fail "$name: printed $out, not $want"
  else
    pass "$name"
  fi
}

# check_reason NAME START: what the last run printed on standard error is
# one line, START and the system's words for the failure.
check_reason() {
  local line
  line=$(cat "$work/stderr")
  if [[ "$line" == "$2"?*$'\r' && "$line" != *$'\n'* ]]; then
    pass "$1"
  else
    fail "$1: printed '$line' on standard error"
  fi
}

# check_notes NAME NOTE...: what the last run printed on standard error is
# the NOTEs, each line ended with CR LF, or nothing for no NOTE.
check_notes() {
  local name=$1
  shift
  local want=
  (($#)) && want=$(printf '%s\r\n' "$@" | od -An -tx1 | tr -d ' \n')
  local got
  got=$(od -An -tx1 "$work/stderr" | tr -d ' \n')
  if [ "$got" != "$want" ]; then
    fail "$name: printed $got on standard error, not $want"
  else
    pass "$name"
  fi
}

cp "$examples/example.txt" "$work/in.txt"
check "example" 0 "completed sucessfully... bye!" in.txt out.cht
check_notes "no notes on the example"
if cmp -s "$work/out.cht" "$examples/example.cht"; then
  pass "example output is byte-identical to the Linux build's"
else
  fail "example output differs from the Linux build's"
fi

cp "$examples/example.txt" "$work/other.cht"
check "existing other file overwritten" 0 "completed sucessfully... bye!" in.txt other.cht
if cmp -s "$work/other.cht" "$examples/example.cht"; then
  pass "other file rewritten"
else
  fail "other file not rewritten"
fi

check "usage" 1 $' usage : merivane infile outfile\r\n' 
check "cant open" 2 "cant open missing.txt exiting" missing.txt out2.cht
if [ -e "$work/out2.cht" ]; then
  fail "outfile created after cant open"
else
  pass "no outfile after cant open"
fi
mkdir "$work/adir"
check "directory as infile" 2 "cant open adir exiting" adir out2.cht
check "cant create" 3 "cant create nodir\\out.cht exiting" in.txt 'nodir\out.cht'
check_reason "why it cannot create" "merivane: nodir\\out.cht: "
check "same file" 3 "cant create .\\in.txt same file as infile exiting" in.txt '.\in.txt'
check "same file in other case" 3 "cant create IN.TXT same file as infile exiting" in.txt IN.TXT
if cmp -s "$work/in.txt" "$examples/example.txt"; then
  pass "infile intact"
else
  fail "infile changed"
fi

# The file of standard output, which cmd's > holds open sharing no writes.
cp "$exe" "$work/merivane.exe"
(cd "$work" && "$wine" cmd /c merivane.exe in.txt both.cht '>' both.cht)
rc=$?
want=$(printf '\r\nmerivane v%s\r\ncant create both.cht same file as standard output exiting\r\n' "$version" | od -An -tx1 | tr -d ' \n')
got=$(od -An -tx1 "$work/both.cht" | tr -d ' \n')
if [ "$rc" = 3 ] && [ "$got" = "$want" ]; then
  pass "standard output's file, by cmd's >"
else
  fail "standard output's file, by cmd's >: status $rc, printed $got, not $want"
fi

cp "$examples/example.txt" "$work/коды.txt"
check "Cyrillic and Japanese names" 0 "completed sucessfully... bye!" коды.txt ポケモン.cht
if cmp -s "$work/ポケモン.cht" "$examples/example.cht"; then
  pass "output under a Japanese name"
else
  fail "no output under a Japanese name"
fi
# On a pipe the name comes back in UTF-8.
check "missing Cyrillic name" 2 "cant open нет.txt exiting" нет.txt out3.cht

printf '"G"\r\n"c"\r\nd0012345 0001\r\n"d"\r\n1\r\n' >"$work/заметки.txt"
check "notes" 0 "completed sucessfully... bye!" заметки.txt notes.cht
check_notes "notes on standard error" \
  "merivane: заметки.txt:2: cheat with no code line" \
  "merivane: заметки.txt:3: line ignored: a code in lower-case hex; the cheat is written without this condition and now runs always"

# check_export NAME STATUS STDOUT STDERR ARGS...: runs merivane-export in
# the work folder on ARGS and compares its exit status and what it printed
# on each stream, each line ended with CR LF.
check_export() {
  local name=$1 status=$2 stdout=$3 stderr=$4
  shift 4
  local rc
  (cd "$work" && "$wine" "$export_exe" "$@" >"$work/stdout" 2>"$work/stderr")
  rc=$?
  local out err want_out want_err
  out=$(od -An -tx1 "$work/stdout" | tr -d ' \n')
  err=$(od -An -tx1 "$work/stderr" | tr -d ' \n')
  want_out=$(printf '%s\n' "$stdout" | sed 's/$/\r/' | od -An -tx1 | tr -d ' \n')
  want_err=$(printf '%s\n' "$stderr" | sed 's/$/\r/' | od -An -tx1 | tr -d ' \n')
  [ -n "$stdout" ] || want_out=
  [ -n "$stderr" ] || want_err=
  if [ "$rc" != "$status" ]; then
    fail "$name: status $rc, not $status"
  elif [ "$out" != "$want_out" ]; then
    fail "$name: printed $out, not $want_out"
  elif [ "$err" != "$want_err" ]; then
    fail "$name: noted $err, not $want_err"
  else
    pass "$name"
  fi
}

# same_file NAME FILE TEXT: FILE holds TEXT, byte for byte.
same_file() {
  if [ -f "$2" ] && [ "$(od -An -tx1 "$2")" = "$(printf '%s' "$3" | od -An -tx1)" ]; then
    pass "$1"
  else
    fail "$1"
  fi
}

check_export "export --version" 0 "merivane-export (merivane) $version" "" --version
# The formats, as the program lists them from its table: a name, a tab and
# a title a line.
mapfile -t formats < <(cd "$work" && "$wine" "$export_exe" --list-formats </dev/null |
  tr -d '\r' | cut -f1)
if [ "${#formats[@]}" -gt 0 ]; then
  pass "the formats listed: ${formats[*]}"
else
  fail "no format listed"
fi
choices=$(printf '%s, ' "${formats[@]}")
check_export "export usage error" 1 "" "merivane-export: no such format 'foo'; the formats are ${choices%, }
Try 'merivane-export --help' for more information." --to=foo in.txt

# games FOLDER: the lines that writing the example into FOLDER prints.
games() {
  printf '%s\\%s\n' "$1" "Harbour Racer 2 (PAL).cht" "$1" "Starfall Knights.cht" \
    "$1" "Tiny Tanks Deluxe.cht"
}
check_export "example to RetroArch" 0 "$(games ra)" "" \
  --to=retroarch -o ra in.txt
same_file "RetroArch file of the example" "$work/ra/Tiny Tanks Deluxe.cht" \
  '# made by merivane from in.txt [retroarch 32460445]
cheats = 2

cheat0_desc = "Infinite Shells"
cheat0_code = "300F2A11 0009"
cheat0_enable = false

cheat1_desc = "Stop Timer"
cheat1_code = "800E77B0 0000"
cheat1_enable = false
'
check_export "example to DuckStation" 0 "$(games ds)" "" \
  --to=duckstation -o ds in.txt
same_file "DuckStation file of the example" "$work/ds/Tiny Tanks Deluxe.cht" \
  '# made by merivane from in.txt [duckstation b35c21a9]

[Infinite Shells]
Type = Gameshark
Activation = EndFrame
300F2A11 0009

[Stop Timer]
Type = Gameshark
Activation = EndFrame
800E77B0 0000
'
# Every format, its name in upper case as well, writes the example.
for format in "${formats[@]}"; do
  rm -rf "$work/all"
  if (cd "$work" && "$wine" "$export_exe" --to="${format^^}" -o all in.txt >/dev/null 2>&1) &&
    [ -n "$(ls -A "$work/all")" ]; then
    pass "example in $format"
  else
    fail "example in $format"
  fi
done
check_export "example to PSEMU" 0 "pe\\in.cht" "" --to=psemu -o pe in.txt
if cmp -s "$work/pe/in.cht" "$examples/example.cht"; then
  pass "PSEMU file of the example is merivane's"
else
  fail "PSEMU file of the example is not merivane's"
fi
for game in "Harbour Racer 2 (PAL).cht" "Starfall Knights.cht"; do
  if [ -s "$work/ra/$game" ] && [ -s "$work/ds/$game" ]; then
    pass "both files of $game"
  else
    fail "both files of $game"
  fi
done

# Titles in UTF-8 and in Windows-1252 become UTF-8 file names on disk, and
# the names come back in UTF-8 on a pipe; so does a list's name.
printf '"ポケモン"\n"c"\n80012345 0063\n.end\n"Caf\351"\n"c"\n80012345 0063\n.end\n' \
  >"$work/ゲーム.txt"
check_export "non-ASCII titles" 0 "ja\\ポケモン.cht
ja\\Café.cht" "" --to=retroarch -o ja ゲーム.txt
if [ -f "$work/ja/ポケモン.cht" ] && [ -f "$work/ja/Café.cht" ]; then
  pass "UTF-8 file names on disk"
else
  fail "UTF-8 file names on disk: $(find "$work/ja" -type f | tr '\n' ' ')"
fi
(cd "$work" && "$wine" "$export_exe" --to=duckstation -o more нет.txt ゲーム.txt \
  >"$work/stdout" 2>"$work/stderr")
rc=$?
if [ "$rc" = 2 ] && [ -s "$work/more/ポケモン.cht" ] && [ -s "$work/more/Café.cht" ]; then
  pass "missing list, the others exported"
else
  fail "missing list, the others exported: status $rc"
fi
head -n 1 "$work/stderr" >"$work/first"
mv "$work/first" "$work/stderr"
check_reason "why a list cannot be opened" \
  "merivane-export: нет.txt: cannot open the list: "

# A file of the user's is kept; --force replaces it.
printf 'mine\r\n' >"$work/ra/Tiny Tanks Deluxe.cht"
check_export "a file of the user's kept" 0 "ra\\Harbour Racer 2 (PAL).cht
ra\\Starfall Knights.cht" "merivane-export: ra\\Tiny Tanks Deluxe.cht: kept: merivane-export did not make it (--force replaces it)
merivane-export: 2 files written; 1 file kept; 0 cheats left out; 0 lines ignored" \
  --to=retroarch -o ra in.txt
same_file "the user's file unchanged" "$work/ra/Tiny Tanks Deluxe.cht" $'mine\r\n'
check_export "--force replaces it" 0 "$(games ra)" "" --to=retroarch -f -o ra in.txt
if [ -z "$(find "$work/ra" -name '.*')" ]; then
  pass "no temporary left"
else
  fail "temporaries left: $(find "$work/ra" -name '.*' | tr '\n' ' ')"
fi

# A folder that is a file, and one whose files cannot be made: told once,
# with the system's reason.
printf 'x' >"$work/plain"
(cd "$work" && "$wine" "$export_exe" --to=retroarch -o 'plain\sub' in.txt \
  >"$work/stdout" 2>"$work/stderr")
rc=$?
if [ "$rc" = 3 ]; then
  pass "a folder under a file: status 3"
else
  fail "a folder under a file: status $rc"
fi
head -n 1 "$work/stderr" >"$work/first"
mv "$work/first" "$work/stderr"
check_reason "why the folder cannot be made" \
  "merivane-export: plain\\sub: cannot create the folder: "

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
