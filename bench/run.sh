#!/usr/bin/env bash
# Times merivane against a plain copy (cat) and against unix2dos, side by
# side on the same inputs, and reports medians, ratios and peak memory.  A
# read-and-write loop through a 64 KiB buffer (dd) is timed too, as the
# floor of any program that reads into a buffer and writes from one: cat
# copies inside the kernel, which such a program cannot.
#
#   bench/run.sh [RUNS] [MEGABYTES]
#   bench/run.sh --quick
#
# RUNS is how many times each command runs on each input (default 7), and
# MEGABYTES the size of the realistic code lists (default 200); the inputs
# of long lines are 100 MB.  --quick runs each command once on inputs of
# 1 MB and 100 lists, in seconds: it shows that the bench builds, runs and
# prints its tables, and its figures mean nothing.  Inputs are
# made afresh, the same bytes every time, in a temporary folder: under
# $MERIVANE_BENCH_DIR if it is set, else on tmpfs (/dev/shm) where there is
# one, else under $TMPDIR.  With MERIVANE_BENCH_BASELINE set to another
# merivane binary, the small inputs are timed against it too, side by side;
# with MERIVANE_BENCH_EXPORT_BASELINE set to another merivane-export, the
# start-up bench times it beside this one, as old-export.
# MERIVANE_BENCH_CPU=N runs every timed command on processor N (taskset),
# which steadies the figures on a shared machine.
#
# Then the start-up bench: MERIVANE_BENCH_LISTS (default 2000) generated
# code lists of the sizes real ones have (about 400 bytes in the middle, up
# to about 12 KB; the same every time), each converted by its own process,
# one process at a time, in alternating rounds of merivane, unix2dos -n, cp
# and an empty C program that the bench builds, the floor of any
# dynamically linked program; with a baseline, that too.  It prints each
# program's time over the floor.
set -euo pipefail

runs=${1:-7}
megabytes=${2:-200}
long_megabytes=100
lists=${MERIVANE_BENCH_LISTS:-2000}
if [ "$runs" = --quick ]; then
  runs=1 megabytes=1 long_megabytes=1
  lists=${MERIVANE_BENCH_LISTS:-100}
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MERIVANE_BENCH_BUILD:-$root/build-bench}
baseline=${MERIVANE_BENCH_BASELINE:-}
export_baseline=${MERIVANE_BENCH_EXPORT_BASELINE:-}

missing=()
command -v unix2dos >/dev/null || missing+=(dos2unix)
# GNU time, the program, not the shell's keyword.
time_program=$(type -P time || true)
[ -n "$time_program" ] || missing+=(time)
command -v cmake >/dev/null || missing+=(cmake)
command -v cc >/dev/null || missing+=(gcc)
if ((${#missing[@]})); then
  echo "bench: missing: ${missing[*]} (Debian: apt-get install ${missing[*]})" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DMERIVANE_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target merivane merivane-export merivane_make_input merivane_start_up >/dev/null
merivane=$build/merivane

base=${MERIVANE_BENCH_DIR:-/dev/shm}
[ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/merivane-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

make_input() { "$build/merivane_make_input" "$1" "$2" "$work/$3"; }
make_input crlf "$megabytes" crlf.txt
make_input lf "$megabytes" lf.txt
make_input long "$long_megabytes" long.txt
make_input oneline "$long_megabytes" oneline.txt
make_input quoted "$long_megabytes" quoted.txt
make_input crlf 1 small.txt
cp "$root/examples/example.txt" "$work/example.txt"

# Wall time of one run in seconds; the output file is removed first, so no
# command pays for truncating another's output.
pin=()
if [ -n "${MERIVANE_BENCH_CPU:-}" ]; then
  command -v taskset >/dev/null || { echo "bench: MERIVANE_BENCH_CPU needs taskset (util-linux)" >&2; exit 1; }
  pin=(taskset -c "$MERIVANE_BENCH_CPU")
fi

seconds() {
  rm -f "$work/out"
  local start=$EPOCHREALTIME
  "${pin[@]}" "$@" >/dev/null 2>&1
  local end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }
peak_kib() {
  rm -f "$work/out"
  "$time_program" -f %M "$@" 2>&1 >/dev/null | tail -n 1
}


printf '%-12s %9s %9s %9s %10s %14s %10s %9s\n' input merivane cat unix2dos \
  merivane/cat unix2dos/merivane peak-KiB copy/cat
for input in crlf lf long oneline quoted small example; do
  in=$work/$input.txt
  : >"$work/m"; : >"$work/c"; : >"$work/u"; : >"$work/d"
  n=$runs
  # Small inputs take milliseconds: more runs steady their medians.
  [ "$input" = small ] || [ "$input" = example ] && n=$((runs * 10))
  for ((i = 0; i < n; i++)); do
    seconds "$merivane" "$in" "$work/out" >>"$work/m"
    # The plain copy is a command of its own, so that it is pinned too.  Its
    # $1 and $2 are the inner shell's arguments, not this script's.
    # shellcheck disable=SC2016
    seconds sh -c 'cat "$1" >"$2"' copy "$in" "$work/out" >>"$work/c"
    seconds unix2dos -q -n "$in" "$work/out" >>"$work/u"
    seconds dd if="$in" of="$work/out" bs=64K status=none >>"$work/d"
  done
  m=$(median <"$work/m"); c=$(median <"$work/c"); u=$(median <"$work/u")
  d=$(median <"$work/d")
  printf '%-12s %9.4f %9.4f %9.4f %10.2f %14.1f %10s %9.2f\n' "$input" "$m" "$c" \
    "$u" "$(ratio "$m" "$c")" "$(ratio "$u" "$m")" \
    "$(peak_kib "$merivane" "$in" "$work/out")" "$(ratio "$d" "$c")"
done
echo "(medians in seconds; inputs in $base)"

if [ -n "$baseline" ]; then
  printf '\n%-12s %9s %9s %14s\n' input merivane baseline merivane/baseline
  for input in small example crlf lf; do
    in=$work/$input.txt
    : >"$work/m"; : >"$work/b"
    n=$((runs * 10))
    [ "$input" = crlf ] || [ "$input" = lf ] && n=$runs
    for ((i = 0; i < n; i++)); do
      seconds "$merivane" "$in" "$work/out" >>"$work/m"
      seconds "$baseline" "$in" "$work/out" >>"$work/b"
    done
    m=$(median <"$work/m"); b=$(median <"$work/b")
    printf '%-12s %9.4f %9.4f %14.2f\n' "$input" "$m" "$b" "$(ratio "$m" "$b")"
  done
fi

# ---- start-up: one process per list over a folder of real-size lists
mkdir "$work/lists"
"$build/merivane_make_input" lists "$lists" "$work/lists"
# The floor, linked as the release build of merivane is: PIE, relro, now.
printf 'int main(void) { return 0; }\n' >"$work/empty.c"
cc -O2 -fPIE -pie -Wl,-z,relro,-z,now -o "$work/empty" "$work/empty.c"
# merivane-export writes each list's files into a folder of its own, as a
# user exports one list: against merivane, which writes one file.
programs=("empty=$work/empty" "merivane=$merivane"
  "unix2dos=$(command -v unix2dos),-q,-n" "cp=$(command -v cp)"
  "export=$build/merivane-export,--to=retroarch,-o,{dir},{in}")
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
[ -n "$baseline" ] && programs+=("baseline=$(absolute "$baseline")")
[ -n "$export_baseline" ] &&
  programs+=("old-export=$(absolute "$export_baseline"),--to=retroarch,-o,{dir},{in}")
echo
"${pin[@]}" "$build/merivane_start_up" "$runs" "$work/lists" "$work/out" "${programs[@]}"
