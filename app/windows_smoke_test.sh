#!/usr/bin/env bash
# Smoke tests of the Windows build, merivane.exe, under wine.
#
#   app/windows_smoke_test.sh WINE MERIVANE_EXE EXAMPLES_DIR VERSION
#
# Runs in a fresh wine prefix of its own, one run at a time.  If wine cannot
# start, that is a failure, never a skip.
set -u

wine=$1
exe=$2
examples=$3
version=$4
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
check "same file" 3 "cant create .\\in.txt same file as infile exiting" in.txt '.\in.txt'
check "same file in other case" 3 "cant create IN.TXT same file as infile exiting" in.txt IN.TXT
if cmp -s "$work/in.txt" "$examples/example.txt"; then
  pass "infile intact"
else
  fail "infile changed"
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
  "merivane: заметки.txt:3: line ignored: a code in lower-case hex"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
