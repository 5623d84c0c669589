#!/usr/bin/env bash
# Times merivane against a plain copy (cat) and against unix2dos, side by
# side on the same inputs, and reports medians, ratios and peak memory.
#
#   bench/run.sh [RUNS] [MEGABYTES]
#
# RUNS is how many times each command runs on each input (default 7), and
# MEGABYTES the size of the realistic code lists (default 200).  Inputs are
# made afresh, the same bytes every time, in a temporary folder: under
# $MERIVANE_BENCH_DIR if it is set, else on tmpfs (/dev/shm) where there is
# one, else under $TMPDIR.
set -euo pipefail

runs=${1:-7}
megabytes=${2:-200}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MERIVANE_BENCH_BUILD:-$root/build-bench}

missing=()
command -v cmake >/dev/null || missing+=("cmake (package cmake)")
command -v unix2dos >/dev/null || missing+=("unix2dos (package dos2unix)")
[ -x /usr/bin/time ] || missing+=("/usr/bin/time (package time)")
if ((${#missing[@]})); then
  printf 'bench: missing: %s\n' "${missing[@]}" >&2
  echo "bench: on Debian: apt-get install cmake dos2unix time" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DMERIVANE_BENCH=ON >/dev/null
cmake --build "$build" -j --target merivane merivane_make_input >/dev/null
merivane=$build/merivane

base=${MERIVANE_BENCH_DIR:-/dev/shm}
[ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/merivane-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

make_input() { "$build/merivane_make_input" "$1" "$2" "$work/$3"; }
make_input crlf "$megabytes" crlf.txt
make_input lf "$megabytes" lf.txt
make_input long 100 long.txt
make_input oneline 100 oneline.txt
make_input crlf 1 small.txt

# Wall time of one run in seconds; the output file is removed first, so no
# command pays for truncating another's output.
seconds() {
  rm -f "$work/out"
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  local end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
peak_kib() {
  rm -f "$work/out"
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
}

copy() { cat "$1" >"$2"; }

printf '%-12s %9s %9s %9s %10s %14s %10s\n' input merivane cat unix2dos \
  merivane/cat unix2dos/merivane peak-KiB
for input in crlf lf long oneline small; do
  in=$work/$input.txt
  : >"$work/m"; : >"$work/c"; : >"$work/u"
  for ((i = 0; i < runs; i++)); do
    seconds "$merivane" "$in" "$work/out" >>"$work/m"
    seconds copy "$in" "$work/out" >>"$work/c"
    seconds unix2dos -q -n "$in" "$work/out" >>"$work/u"
  done
  m=$(median <"$work/m"); c=$(median <"$work/c"); u=$(median <"$work/u")
  printf '%-12s %9.3f %9.3f %9.3f %10.2f %14.1f %10s\n' "$input" "$m" "$c" "$u" \
    "$(awk -v a="$m" -v b="$c" 'BEGIN { print a / b }')" \
    "$(awk -v a="$u" -v b="$m" 'BEGIN { print a / b }')" \
    "$(peak_kib "$merivane" "$in" "$work/out")"
done
echo "(medians of $runs runs in seconds; inputs in $base)"
