#!/usr/bin/env bash
# The DOS build in DOSBox: builds MERIVANE.COM and a native merivane, runs
# both on one table of inputs, and checks that the DOS program writes the
# same output bytes, prints the same console text (with CR LF line ends)
# and ends with the same exit status as the native one; what it shows on the
# screen, its standard error, is the native one's notes, or why a file
# failed in DOS's words.  It checks too that the program fits the memory
# its readme promises.
#
# The inputs are written as 8.3 files into a folder that DOSBox mounts as
# C:; a full disk is a 360 KB floppy image mounted as A:.  A batch file runs
# every case, keeps the console text, the screen and the ERRORLEVEL of
# each, and DOSBox exits by itself.
#
#   .ci/dos.sh                 (run from anywhere; root installs what is missing)
#   .ci/dos.sh MERIVANE.COM    the table run on that program, which is not built
set -euo pipefail
given_com=${1:+$(realpath "$1")}
cd "$(dirname "$0")/.."
source_dir=$PWD

source .ci/install.sh
need --with-recommends cmake make g++ clang binutils g++-multilib dosbox dosfstools
# mkfs.fat is in /usr/sbin, which a user's PATH may leave out.
mkfs_fat=$(dpkg -L dosfstools | grep -m 1 '/mkfs\.fat$')

work=$(mktemp -d "${TMPDIR:-/tmp}/merivane-dos.XXXXXX")
keep_work=false
trap '$keep_work || rm -rf "$work"' EXIT
# DOSBox writes its settings into the home folder: this one.
mkdir "$work/home"

if [ -n "$given_com" ]; then
  com=$given_com
else
  step "DOS build, and the example in DOSBox, by doc/platforms.md"
  warnings_as_errors build-dos
  run_doc_block doc/platforms.md dos
  # The example's folder of the docs, afresh.
  rm -rf dosrun
  HOME=$work/home run_doc_block doc/platforms.md dosbox
  rm -rf dosrun
  step ""
  com=build-dos/MERIVANE.COM
fi
size=$(stat -c %s "$com")
echo "MERIVANE.COM: $size bytes"
# What of its 64 KiB segment the program needs, from the linker's map: the
# image, the zeroed data after it, the stack after that.  The readme tells
# users how much free memory that is; it must not tell them too little.
map=${com%.COM}.COM.map
if [[ -f $map ]]; then
  symbol() { printf '%d' "$(awk -v name="$1" '$2 == name { print $1; exit }' "$map")"; }
  stack_floor=$(symbol __stack_floor)
  echo "MERIVANE.COM in memory: image to $(symbol __image_end), zeroed data to $(symbol __bss_end), stack floor $stack_floor of 65534 bytes"
  promised=$(sed -n 's/.*needs about \([0-9][0-9]*\) KB of free.*/\1/p' dos/README.TXT.in)
  needed=$(((stack_floor + 1023) / 1024))
  ((stack_floor <= 65534)) || { echo "MERIVANE.COM does not fit its segment"; exit 1; }
  ((needed <= promised)) || { echo "MERIVANE.COM needs $needed KB; dos/README.TXT.in says about $promised KB"; exit 1; }
fi

native=$(native_program)
echo "== the native program, to compare with: $native"

dosc=$work/c     # C: in DOSBox
ref=$work/native # the same files, for the native run
mkdir -p "$dosc" "$ref"

# ---- the inputs, all with 8.3 names
in=$work/inputs
mkdir -p "$in/sub"
cp examples/example.txt "$in/example.txt"
printf '"Game"\r\n"Cheat"\n80012345 0063\r\r\n\r8001 1\r\n# c\r\n\r\r"Cx"\r\n.end\r\n"G2"\n"c2"\r\nA0000000 0001\n.endx\r\n\r' >"$in/crlf.txt"
printf '"G"\r\n"c"\r\n80000000 0001\r\n"d"\r\n8\x1a"H"\r\n80000002 0002\r\n' >"$in/ctrlz.txt"
printf '\x1a"G"\r\n80000000 0001\r\n' >"$in/ctrlz0.txt"
printf '"G\x00\xff"\r\n"\x80c\xe9"\r\n8\x00\x01 \xfe\r\n#\x00\xa0\r\n\x00X\r\n\xc8 high\r\n.end\x00\r\n' >"$in/nulhigh.txt"
{
  # Lines about the piece length, and lines far longer than the buffers.
  printf '"Long"\r\n"q%s"rest\r\n' "$(head -c 200 /dev/zero | tr '\0' q)"
  for n in 77 78 79 80 81 158 159 160; do printf '8%s\r\n' "$(head -c "$n" /dev/zero | tr '\0' 1)"; done
  printf '#%s\r\n' "$(head -c 5000 /dev/zero | tr '\0' c)"
  printf '"%s\r\n' "$(head -c 9000 /dev/zero | tr '\0' d)"
  printf 'A%s\n' "$(head -c 70000 /dev/zero | tr '\0' 2)"
  printf '.end%s\r\n' "$(head -c 300 /dev/zero | tr '\0' e)"
  printf 'F%s' "$(head -c 100 /dev/zero | tr '\0' f)"
} >"$in/long.txt"
printf '\xef\xbb\xbf"Game"\r\n"c"\r\n80000000 0001\r\n.end\r\n' >"$in/bom.txt"
printf '\xef\xbb\xbf80000000 0001\r\n' >"$in/bomcode.txt"
printf '"G"\r\n\xef\xbb\xbf"c"\r\n' >"$in/bommid.txt"
: >"$in/empty.txt"
# Notes on standard error, past the ten of each kind: DOS shows them on the
# screen, and the console text of handle 1 must stay as it was.
{
  printf '"G"\r\n'
  for n in $(seq 1 14); do printf '"c%s"\r\nd00%s 0001\r\n' "$n" "$n"; done
  printf '.END\r\n'
} >"$in/tennotes.txt"
# The list with a note of every kind, whose notes the tests of the core
# compare with testdata/notes.stderr, as the screen must show them.
cp testdata/notes.txt "$in/notes.txt"
printf '\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR' >"$in/png.txt"
# A realistic list of about 450 KB: more than the floppy holds.
awk 'BEGIN {
  srand(7);
  for (g = 0; g < 500; ++g) {
    printf "\"Game %d (PAL)\"\r\n", g;
    for (c = 0; c < 8; ++c) {
      printf "\"Cheat %d of game %d\"\r\n", c, g;
      for (k = 0; k < 6; ++k) printf "%08X %04X\r\n", int(rand() * 2147483647), int(rand() * 65535);
    }
    printf ".end\r\n";
  }
}' >"$in/big.txt"
cp "$in/example.txt" "$in/same.txt"
cp "$in/example.txt" "$in/sub/same2.txt"
printf 'an older and longer cheat file than the new one\r\n%.0s' {1..40} >"$in/old.cht"
# Standard output's file, and others like it: an older log to append to,
# and a file of the size standard output's holds when the output is opened,
# the banner's.
printf 'an older log' >"$in/append.log"
"$native" 2>/dev/null | head -n 2 | perl -pe 's/\n/\r\n/' >"$in/sub/samesize.log" || true

# ---- the table: id (an 8.3 name, for its logs), what it is, DOS arguments,
# native arguments, output to compare.
# The native arguments name the same files in POSIX spelling; where they
# differ, the DOS spelling stands in the native console text.
ids=()
declare -A dos_args native_args output note
row() {
  ((${#1} <= 8)) || { echo "case id $1 does not fit a DOS name"; exit 1; }
  ids+=("$1")
  note[$1]=$2
  dos_args[$1]=$3
  native_args[$1]=$4
  output[$1]=$5
}
row ex "the example" "example.txt ex.cht" "example.txt ex.cht" ex.cht
row crlf "CR and LF mixes" "crlf.txt crlf.cht" "crlf.txt crlf.cht" crlf.cht
row ctrlz "Ctrl-Z ends the input" "ctrlz.txt ctrlz.cht" "ctrlz.txt ctrlz.cht" ctrlz.cht
row ctrlz0 "Ctrl-Z first" "ctrlz0.txt ctrlz0.cht" "ctrlz0.txt ctrlz0.cht" ctrlz0.cht
row nulhigh "NUL and high bytes" "nulhigh.txt nulhigh.cht" "nulhigh.txt nulhigh.cht" nulhigh.cht
row long "long lines" "long.txt long.cht" "long.txt long.cht" long.cht
row bom "byte-order mark" "bom.txt bom.cht" "bom.txt bom.cht" bom.cht
row bomcode "byte-order mark, code" "bomcode.txt bomcode.cht" "bomcode.txt bomcode.cht" bomcode.cht
row bommid "byte-order mark inside" "bommid.txt bommid.cht" "bommid.txt bommid.cht" bommid.cht
row empty "empty input" "empty.txt empty.cht" "empty.txt empty.cht" empty.cht
row notes "notes on standard error" "tennotes.txt notes.cht" "tennotes.txt notes.cht" notes.cht
row fixture "a note of every kind" "notes.txt fixture.cht" "notes.txt fixture.cht" fixture.cht
row png "a picture" "png.txt png.cht" "png.txt png.cht" png.cht
row big "450 KB list" "big.txt big.cht" "big.txt big.cht" big.cht
row over "existing output" "crlf.txt old.cht" "crlf.txt old.cht" old.cht
row missing "missing input" "nofile.txt miss.cht" "nofile.txt miss.cht" miss.cht
row dash "input named -n" "-n dash.cht" "-n dash.cht" dash.cht
row dirin "input a directory" "sub dirin.cht" "sub dirin.cht" dirin.cht
row spaces "arguments apart by blanks" $'  example.txt \t  sp.cht  ' "example.txt sp.cht" sp.cht
row args0 "no arguments" "" "" ""
row args1 "one argument" "example.txt" "example.txt" ""
row args3 "three arguments" "example.txt a3.cht b3.cht" "example.txt a3.cht b3.cht" a3.cht
row nodir "output in no folder" 'example.txt nodir\nd.cht' "example.txt nodir/nd.cht" ""
row dirout "output a directory" "example.txt sub" "example.txt sub" ""
row same "output is input" "same.txt same.txt" "same.txt same.txt" same.txt
row samecase "output is input, in capitals" "same.txt SAME.TXT" "same.txt same.txt" same.txt
row samepath "output is input, by path" 'sub\same2.txt c:\sub\..\SUB\.\same2.txt' \
  "sub/same2.txt sub/../sub/./same2.txt" sub/same2.txt
row sameslsh "output is input, with slashes" 'sub\same2.txt c:/sub/SAME2.TXT' \
  "sub/same2.txt sub/same2.txt" sub/same2.txt
row same83 "output is input, past 8.3" "same.txt same.txtxx" "same.txt same.txt" same.txt
row full "full disk" "big.txt a:full.cht" "big.txt a:full.cht" ""
# Standard output goes to ID.log.
row stdout "output is standard output" "example.txt stdout.log" "example.txt stdout.log" ""
row stdcaps "standard output, by path" 'example.txt C:\SUB\..\STDCAPS.LOG' \
  "example.txt sub/../stdcaps.log" ""
row append "standard output, appended" "example.txt append.log" "example.txt append.log" ""
row stdsub "standard output's name, elsewhere" 'example.txt sub\stdsub.log' \
  "example.txt sub/stdsub.log" sub/stdsub.log
row samesize "standard output's size, elsewhere" 'example.txt sub\samesize.log' \
  "example.txt sub/samesize.log" sub/samesize.log
# How ID.log is opened: > unless said here.
declare -A redirect=([append]='>>')
# Why a file failed, on the screen before the message: DOS's words, in
# place of the system's words that end the native run's note.  DOSBox takes
# no read-only attribute, from ATTRIB or a disk image, and creates the
# file.
declare -A reason=(
  [missing]='File not found'
  [dash]='File not found'
  [dirin]='Access denied'
  [nodir]='Path not found'
  [dirout]='File not found'
  [full]='Disk full'
)
# What the screen shows where a file of testdata/ says it.
declare -A screen_file=([fixture]=testdata/notes.stderr)

cp -r "$in/." "$dosc/"
cp -r "$in/." "$ref/"
cp "$com" "$dosc/MERIVANE.COM"
# The readme's examples, typed at their prompt, C:\CHEATS>, each with the
# files it names.
mkdir "$dosc/cheats"
cp "$com" "$dosc/cheats/MERIVANE.COM"
cp examples/example.txt "$dosc/cheats/EXAMPLE.TXT"
cp examples/example.txt "$dosc/cheats/CODES.TXT"
mapfile -t readme_commands < <(sed -n 's/^    C:\\CHEATS>\(MERIVANE .*\)$/\1/p' dos/README.TXT.in)

# SCREEN.COM writes the text screen, 80 by 25 characters and their colours
# as video memory holds them, to SCREEN.SCR: what a program showed there,
# its standard error among it.
cat >"$work/screen.s" <<'ASM'
  .code16
  .globl _start
_start:
  movw $name, %dx
  xorw %cx, %cx
  movb $0x3c, %ah
  int $0x21
  jc 1f
  movw %ax, %bx
  pushw %ds
  movw $0xb800, %ax
  movw %ax, %ds
  xorw %dx, %dx
  movw $4000, %cx
  movb $0x40, %ah
  int $0x21
  popw %ds
  movb $0x3e, %ah
  int $0x21
  movw $0x4c00, %ax
  int $0x21
1:
  movw $0x4c01, %ax
  int $0x21
name:
  .asciz "SCREEN.SCR"
ASM
as --32 -o "$work/screen.o" "$work/screen.s"
ld -m elf_i386 -Ttext 0x100 --oformat binary -o "$dosc/SCREEN.COM" "$work/screen.o"

# ---- native runs
cd "$ref"
for id in "${ids[@]}"; do
  status=0
  read -ra args <<<"${native_args[$id]}"
  if [[ $id == full ]]; then
    # The native full disk: a file-size limit of 64 KB.
    (ulimit -f 64 && trap '' XFSZ && exec "$native" "${args[@]}") >"$id.log" 2>"$id.err" || status=$?
  elif [[ ${redirect[$id]:-} == '>>' ]]; then
    "$native" "${args[@]}" >>"$id.log" 2>"$id.err" || status=$?
  else
    "$native" "${args[@]}" >"$id.log" 2>"$id.err" || status=$?
  fi
  echo "$status" >"$id.st"
done
cd "$source_dir"

# ---- the DOS runs, one batch file
{
  printf '@echo off\r\n'
  for id in "${ids[@]}"; do
    # The screen holds what the case shows there alone.
    printf 'cls\r\n'
    printf 'merivane %s %s %s.log\r\n' "${dos_args[$id]}" "${redirect[$id]:->}" "$id"
    # A redirection is opened even when its IF is false: append, and the
    # last level written is the status.
    for level in 0 1 2 3 4 5 6 7 8 9; do
      printf 'if errorlevel %d echo %d >> %s.st\r\n' "$level" "$level" "$id"
    done
    printf 'screen\r\nren screen.scr %s.scr\r\n' "$id"
  done
  printf 'copy a:full.cht c:\\fullpart.cht > nul\r\n'
  printf 'cd cheats\r\n@echo on\r\n'
  for k in "${!readme_commands[@]}"; do
    printf '@cls\r\n%s\r\n@..\\screen\r\n@ren screen.scr readme%d.scr\r\n' "${readme_commands[$k]}" "$k"
  done
  printf '@echo off\r\ncd ..\r\n'
  printf 'echo done > done.txt\r\n'
} >"$dosc/run.bat"

"$mkfs_fat" -C "$work/floppy.img" 360 >/dev/null
cat >"$work/dosbox.conf" <<CONF
[sdl]
fullscreen=false
output=surface
[dosbox]
memsize=16
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[midi]
mpu401=none
mididevice=none
[sblaster]
sbtype=none
oplmode=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
disney=false
[joystick]
joysticktype=none
[serial]
serial1=disabled
serial2=disabled
[autoexec]
mount c "$dosc"
imgmount a "$work/floppy.img" -t floppy
c:
call run.bat
exit
CONF

echo "== DOSBox"
start=$(date +%s%N)
HOME=$work/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 dosbox -conf "$work/dosbox.conf" \
  >"$work/dosbox.out" 2>&1 || {
  keep_work=true
  tail -n 20 "$work/dosbox.out"
  echo "DOSBox failed or did not exit; see $work"
  exit 1
}
echo "DOSBox ran the table in $((($(date +%s%N) - start) / 1000000)) ms"

# DOSBox names the files it creates in capitals.
dosfile() { find "$dosc" -ipath "$dosc/$1" -print -quit; }
# The characters of a screen that SCREEN.COM wrote, without their colours.
screen_text() { perl -0777 -ne 'print join "", map { substr $_, 0, 1 } unpack "(a2)*", $_' "$1"; }
# The screen that shows the lines on standard input, from the top of a
# cleared one: each takes as many rows of 80 as it needs, the cursor the row
# after the last, and the rows scroll up once they fill the screen.
screen_of() {
  perl -e 'my @rows;
    while (my $line = <STDIN>) {
      $line =~ s/\r?\n$//;
      do { push @rows, sprintf "%-80s", substr $line, 0, 80, "" } while length $line;
    }
    shift @rows while @rows > 24;
    push @rows, " " x 80 while @rows < 25;
    print @rows;'
}
[[ -n $(dosfile done.txt) ]] || {
  keep_work=true
  cat "$work/dosbox.out"
  echo "the batch file did not finish; see $work"
  exit 1
}

# ---- compare
failures=0
for id in "${ids[@]}"; do
  problems=()
  read -ra dargs <<<"${dos_args[$id]}"
  read -ra nargs <<<"${native_args[$id]}"
  expected=$(perl -0777 -pe 's/\n/\r\n/g' "$ref/$id.log")
  # The last argument first: it is the one named where both are the same.
  for ((i = ${#nargs[@]} - 1; i >= 0; --i)); do
    [[ ${nargs[$i]} == "${dargs[$i]}" ]] || expected=${expected//"${nargs[$i]}"/"${dargs[$i]}"}
  done
  got=$(cat "$(dosfile "$id.log")" 2>/dev/null || true)
  [[ $got == "$expected" ]] || problems+=("console: $(printf %q "$got") for $(printf %q "$expected")")
  expected=$(cat "${screen_file[$id]:-$ref/$id.err}")
  for ((i = ${#nargs[@]} - 1; i >= 0; --i)); do
    [[ ${nargs[$i]} == "${dargs[$i]}" ]] || expected=${expected//"${nargs[$i]}"/"${dargs[$i]}"}
  done
  [[ -z ${reason[$id]:-} ]] || expected="${expected%: *}: ${reason[$id]}"
  screen=$(dosfile "$id.scr")
  if [[ -z $screen ]]; then
    problems+=("no screen")
  else
    got=$(screen_text "$screen")
    want=$(printf '%s' "$expected" | screen_of)
    [[ $got == "$want" ]] || problems+=("screen: $(printf %q "$(fold -w 80 <<<"$got" | sed 's/ *$//; /^$/d')") for $(printf %q "$expected")")
  fi
  status_native=$(cat "$ref/$id.st")
  status_dos=$(tr -d ' \r' <"$(dosfile "$id.st")" 2>/dev/null | tail -n 1 || true)
  [[ $status_dos == "$status_native" ]] || problems+=("status $status_dos for $status_native")
  out=${output[$id]}
  if [[ $id == full ]]; then
    # What the floppy took is the start of the whole output.
    part=$(dosfile fullpart.cht)
    if [[ -z $part || ! -s $part ]]; then
      problems+=("no partial output on the full disk")
    elif ! cmp -s -n "$(stat -c %s "$part")" "$part" "$ref/big.cht"; then
      problems+=("the partial output is not the start of the output")
    fi
  elif [[ -n $out ]]; then
    d=$(dosfile "$out")
    if [[ -e $ref/$out && -z $d ]]; then
      problems+=("no $out")
    elif [[ ! -e $ref/$out && -n $d ]]; then
      problems+=("$out was created")
    elif [[ -n $d ]] && ! cmp -s "$d" "$ref/$out"; then
      problems+=("$out differs")
    fi
  fi
  if ((${#problems[@]})); then
    failures=$((failures + 1))
    printf 'FAIL %-9s %s\n' "$id" "${note[$id]}"
    printf '       %s\n' "${problems[@]}"
  else
    printf 'ok   %-9s %-32s status %s\n' "$id" "${note[$id]}" "$status_dos"
  fi
done
# The readme's examples: the lines from each command to the second empty
# line, under the empty line DOS puts before its prompt.
for k in "${!readme_commands[@]}"; do
  sample=$(awk -v k="$k" '/^    C:\\CHEATS>MERIVANE / { on = n++ == k; blank = 0 }
    on && $0 == "" && ++blank == 2 { exit } on { print substr($0, 5) }' \
    dos/README.TXT.in | sed "s/@MERIVANE_VERSION@/$(project_version)/")
  rows=$(($(wc -l <<<"$sample") + 1))
  want=$(printf '\n%s\n' "$sample" | screen_of)
  got=$(screen_text "$(dosfile "cheats/readme$k.scr")" 2>/dev/null || true)
  what="the readme's example $((k + 1)) on screen"
  if [[ -n $got && ${got:0:rows*80} == "${want:0:rows*80}" ]]; then
    printf 'ok   %-9s %s\n' "readme$k" "$what"
  else
    failures=$((failures + 1))
    printf 'FAIL %-9s %s\n       %s\n' "readme$k" "$what" \
      "$(printf %q "$(fold -w 80 <<<"${got:0:rows*80}" | sed 's/ *$//')") for $(printf %q "$sample")"
  fi
done
# The notes the readme shows are notes that the runs above printed, in
# their words, whatever the numbers in them.
words_of() { sed -n 's/^ *merivane: [^: ]*\(:[0-9]*\)\{0,1\}: //p' | sed 's/[0-9][0-9]*/N/g'; }
cat "$ref"/*.err | words_of | sort -u >"$work/printed_notes"
shown_notes=0
while IFS= read -r words; do
  shown_notes=$((shown_notes + 1))
  if grep -qxF "$words" "$work/printed_notes"; then
    printf 'ok   %-9s %s\n' "note" "the readme's note: $words"
  else
    failures=$((failures + 1))
    printf 'FAIL %-9s %s\n' "note" "the readme's note '$words' is none that merivane printed"
  fi
done < <(grep '^    merivane: CODES\.TXT' dos/README.TXT.in | words_of)
((shown_notes > 0)) || { failures=$((failures + 1)); echo "FAIL the readme shows no note"; }
echo "$((${#ids[@]} + ${#readme_commands[@]} + shown_notes)) cases, $failures failed; MERIVANE.COM is $size bytes"
if ((failures)); then
  keep_work=true
  echo "inputs, logs and outputs kept in $work"
fi
((failures == 0))
