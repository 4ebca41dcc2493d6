#!/usr/bin/env bash
# Times tolva's counting pass against `wc -l` on a 1 GiB description of short
# lines; times a whole run on a description whose title line alone is 1 GiB
# against `cp` of that file (and against `cp` with the copy synced to disk,
# as tolva syncs its program before putting it in place); and measures
# tolva's peak memory on both files.
#
# usage: bench/compare.sh [path/to/tolva] [runs]
# Needs: bash, GNU coreutils (wc, head, yes, sort, stat, cp, sync),
# /usr/bin/time (the "time" package, for -v) and about 5 GiB free in the
# temporary directory (TMPDIR, else /tmp): the title's program holds the
# title and a rule as wide, 2 GiB.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tolva=${1:-$here/../build/tolva}
runs=${2:-5}
tolva=$(cd "$(dirname "$tolva")" && pwd)/$(basename "$tolva")

[ -x "$tolva" ] || { echo "no tolva binary at $tolva (build it first, or give its path)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (GNU time; apt-get install time)" >&2; exit 2; }
for tool in wc head yes sort stat cp sync; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tolva-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

gib=$((1024 * 1024 * 1024))
header=$'white\r\nblack\r\nyellow\r\nblue\r\nwhite\r\nblue\r\n2\r\nMenu'
# One entry: three short lines, 35 bytes with their line ends (yes adds the
# last line feed).
entry=$'Edit the diary\r\nedit diary.txt\r\ne\r'
entries=$(( (gib - 50) / 35 ))

# The short-line file: the 50 bytes of the header and whole entries up to
# 1 GiB. It has far more than 19 entries, so tolva reads every line and then
# rejects it.
{ printf '%s\r\n' "$header"; { yes "$entry" || true; } | head -n $((3 * entries)); } > short.mnu

# The huge title: seven short header lines, a 1 GiB title, one entry.
{ printf 'white\r\nblack\r\nyellow\r\nblue\r\nwhite\r\nblue\r\n2\r\n'
  head -c "$gib" /dev/zero | tr '\0' 'T'
  printf '\r\nQuit\r\nquit\r\nq\r\n'; } > title.mnu

now() { date +%s%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

size=$(stat -c %s short.mnu)
cat short.mnu > /dev/null  # into the page cache, for both
printf 'short-line file: %d bytes, %d lines\n' "$size" "$(wc -l < short.mnu)"

ratios=() tolvaTimes=() wcTimes=()
for ((i = 1; i <= runs; i++)); do
  t0=$(now)
  status=0
  "$tolva" short < /dev/null > tolva.out 2>&1 || status=$?
  t1=$(now)
  wc -l short.mnu > /dev/null
  t2=$(now)
  grep -q 'Menu has too many entries.' tolva.out || { echo "tolva did not reject the file as expected (status $status):" >&2; cat tolva.out >&2; exit 1; }
  tolvaTimes+=("$(( (t1 - t0) / 1000000 ))")
  wcTimes+=("$(( (t2 - t1) / 1000000 ))")
  ratios+=("$(awk -v a=$((t1 - t0)) -v b=$((t2 - t1)) 'BEGIN { printf "%.3f", a / b }')")
  printf 'run %d: tolva %d ms, wc -l %d ms, ratio %s\n' "$i" "${tolvaTimes[-1]}" "${wcTimes[-1]}" "${ratios[-1]}"
done
medianTolva=$(printf '%s\n' "${tolvaTimes[@]}" | median)
printf 'median ratio tolva / wc -l: %s (target: at most 2)\n' "$(printf '%s\n' "${ratios[@]}" | median)"
printf 'median tolva: %s ms, %s MB/s\n' "$medianTolva" "$(awk -v s="$size" -v ms="$medianTolva" 'BEGIN { printf "%.0f", s / 1e6 / (ms / 1000) }')"

peak() {  # peak resident set size of tolva on $1, in KiB
  /usr/bin/time -v "$tolva" "$1" < /dev/null > /dev/null 2> time.out || true
  awk -F': *' '/Maximum resident set size/ { print $2 }' time.out
}
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

shortPeak=$(peak short)
printf 'peak memory, short-line file: %s MiB (target: under 16 MiB)\n' "$(mib "$shortPeak")"
rm -f short.mnu

cat title.mnu > /dev/null
titlePeak=$(peak title)
printf 'peak memory, 1 GiB title: %s MiB (target: under 16 MiB)\n' "$(mib "$titlePeak")"
rm -f title.btm

# A whole run on the title file against cp of it, then against cp and a sync
# of the copy, side by side in each round.
ms() { echo $(( ($2 - $1) / 1000000 )); }
ratio() { awk -v a=$(($2 - $1)) -v b=$(($4 - $3)) 'BEGIN { printf "%.3f", a / b }'; }
cpRatios=() syncRatios=() runTimes=()
for ((i = 1; i <= runs; i++)); do
  t0=$(now)
  "$tolva" title < /dev/null > tolva.out 2>&1 || { echo "tolva failed on the title file:" >&2; cat tolva.out >&2; exit 1; }
  t1=$(now)
  cp title.mnu copy.mnu
  t2=$(now)
  rm -f copy.mnu
  t3=$(now)
  cp title.mnu copy.mnu && sync copy.mnu
  t4=$(now)
  rm -f copy.mnu title.btm
  runTimes+=("$(ms "$t0" "$t1")")
  cpRatios+=("$(ratio "$t0" "$t1" "$t1" "$t2")")
  syncRatios+=("$(ratio "$t0" "$t1" "$t3" "$t4")")
  printf 'run %d: tolva %d ms, cp %d ms, cp and sync %d ms, ratios %s and %s\n' "$i" "${runTimes[-1]}" \
    "$(ms "$t1" "$t2")" "$(ms "$t3" "$t4")" "${cpRatios[-1]}" "${syncRatios[-1]}"
done
printf 'median ratio tolva / cp on the 1 GiB title: %s (target: at most 1.5)\n' \
  "$(printf '%s\n' "${cpRatios[@]}" | median)"
printf 'median ratio tolva / cp and sync: %s (tolva writes 2 GiB: the title and the rule under it)\n' \
  "$(printf '%s\n' "${syncRatios[@]}" | median)"
