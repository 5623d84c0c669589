#!/usr/bin/env bash
# Checks that a Linux build of merivane needs the C library alone: the only
# NEEDED entry of its dynamic section is libc.so.6.  The C++ runtime, the
# compiler's support library and the maths library would each cost more at
# start-up than the whole conversion of a typical list.
#
#   .ci/check_needed.sh PROGRAM
set -euo pipefail
program=$1
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
echo "$program needs: ${needed//$'\n'/ }"
if [ "$needed" != libc.so.6 ]; then
  echo "$program must need libc.so.6 alone"
  exit 1
fi
