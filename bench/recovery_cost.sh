#!/usr/bin/env bash
# Measures tolva-preview --to-description on the largest program we know how
# to make: the one tolva writes from a description whose title line alone is
# TITLE_MIB MiB (1024 by default: a 2 GiB program, the title and a rule as
# wide). Prints the peak memory of the recovery beside tolva's own on the
# description, and the time of each beside `cp` of the program as a
# yardstick; then checks that the description came back byte for byte.
#
# usage: bench/recovery_cost.sh [path/to/build] [TITLE_MIB]
# Needs: bash, GNU coreutils (head, tr, stat, cp, cmp), /usr/bin/time (the
# "time" package, for -v) and about 4.5 times TITLE_MIB MiB free in the
# temporary directory (TMPDIR, else /tmp).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
build=$(cd "$build" && pwd)
mib=${2:-1024}
tolva=$build/tolva
preview=$build/tolva-preview
for binary in "$tolva" "$preview"; do
  [ -x "$binary" ] || { echo "no $binary (build first, or give the build folder)" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (GNU time; apt-get install time)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tolva-recovery-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

{ printf 'white\r\nblack\r\nyellow\r\nblue\r\nwhite\r\nblue\r\n2\r\n'
  head -c $((mib * 1024 * 1024)) /dev/zero | tr '\0' 'T'
  printf '\r\nQuit\r\nquit\r\nq\r\n'; } > title.mnu

now() { date +%s%N; }
ms() { echo $(( ($2 - $1) / 1000000 )); }
# Runs a command under /usr/bin/time -v; prints "milliseconds peak-KiB".
measure() {
  local t0 t1
  t0=$(now)
  /usr/bin/time -v "$@" < /dev/null > run.out 2> time.out || { echo "failed: $*" >&2; cat run.out time.out >&2; exit 1; }
  t1=$(now)
  echo "$(ms "$t0" "$t1") $(awk -F': *' '/Maximum resident set size/ { print $2 }' time.out)"
}
mibOf() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

read -r tolvaMs tolvaPeak < <(measure "$tolva" title)
size=$(stat -c %s title.btm)
cat title.btm > /dev/null  # into the page cache, for both
t0=$(now); cp title.btm copy.btm; t1=$(now); rm -f copy.btm
cpMs=$(ms "$t0" "$t1")
read -r backMs backPeak < <(measure "$preview" --to-description back.mnu title.btm)
cmp -s back.mnu title.mnu || { echo "the description did not come back byte for byte" >&2; exit 1; }

printf 'program: %d bytes, from a title of %d MiB\n' "$size" "$mib"
printf '%-40s %10s %12s\n' run "ms" "peak MiB"
printf '%-40s %10s %12s\n' "tolva title (writes the program)" "$tolvaMs" "$(mibOf "$tolvaPeak")"
printf '%-40s %10s %12s\n' "cp title.btm (yardstick)" "$cpMs" "-"
printf '%-40s %10s %12s\n' "tolva-preview --to-description" "$backMs" "$(mibOf "$backPeak")"
printf 'peak memory of the recovery: %s MiB (target: under 16 MiB), %s times tolva'"'"'s\n' \
  "$(mibOf "$backPeak")" "$(awk -v a="$backPeak" -v b="$tolvaPeak" 'BEGIN { printf "%.2f", a / b }')"
printf 'time of the recovery against cp of the program: %s\n' \
  "$(awk -v a="$backMs" -v b="$cpMs" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 1) }')"
