#!/usr/bin/env bash
# Times tolva's counting pass against `wc -l` on a 1 GiB description of short
# lines; times a whole run on a description whose title line alone is 1 GiB
# against `cp` of that file and against writing the title twice and syncing
# it (tolva writes the title and a rule as wide, 2 GiB, and syncs them); and
# measures tolva's peak memory on both files. Each pair is timed side by
# side, in turns, the order swapped every round so that neither side pays for
# what the other left behind (the pages of a 2 GiB write still going to the
# disk); every figure is the median over the rounds of a ratio within one.
#
# usage: bench/compare.sh [path/to/tolva] [runs]
# Needs: bash, GNU coreutils (wc, head, yes, sort, stat, cp, cat, sync),
# /usr/bin/time (the "time" package) and about 5 GiB free in the temporary
# directory (TMPDIR, else /tmp).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tolva=${1:-$here/../build/tolva}
runs=${2:-5}
tolva=$(cd "$(dirname "$tolva")" && pwd)/$(basename "$tolva")

[ -x "$tolva" ] || { echo "no tolva binary at $tolva (build it first, or give its path)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (GNU time; apt-get install time)" >&2; exit 2; }
for tool in wc head yes sort stat cp cat sync; do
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

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# timed NAME COMMAND...: runs it under /usr/bin/time, appending "elapsed user
# system" (seconds) to NAME.times; its output goes to NAME.out.
timed() {
  local name=$1
  shift
  # time also notes a failed command's status in the file: the times are the lines marked.
  /usr/bin/time -f 'times %e %U %S' -a -o "$name.all" "$@" < /dev/null > "$name.out" 2>&1 || true
  grep '^times ' "$name.all" | cut -d' ' -f2- > "$name.times"
}
column() { awk -v c="$2" '{ print $c }' "$1.times" | median; }
ratios() { paste -d' ' "$1.times" "$2.times" | awk '{ printf "%.4f\n", $1 / $4 }' | median; }

size=$(stat -c %s short.mnu)
cat short.mnu > /dev/null  # into the page cache, for both
printf 'short-line file: %d bytes, %d lines\n' "$size" "$(wc -l < short.mnu)"
for ((i = 1; i <= runs; i++)); do
  if ((i % 2)); then
    timed tolva "$tolva" short; timed wc wc -l short.mnu
  else
    timed wc wc -l short.mnu; timed tolva "$tolva" short
  fi
  grep -q 'Menu has too many entries.' tolva.out || { echo "tolva did not reject the file as expected:" >&2; cat tolva.out >&2; exit 1; }
done
printf 'median ratio tolva / wc -l: %s (target: at most 1.0)\n' "$(ratios tolva wc)"
printf 'median tolva: %s s, %s MB/s; wc -l: %s s\n' "$(column tolva 1)" \
  "$(awk -v s="$size" -v t="$(column tolva 1)" 'BEGIN { printf "%.0f", s / 1e6 / t }')" "$(column wc 1)"
printf 'where the time goes (median seconds): reading the file in the kernel, tolva %s and wc -l %s;\n' \
  "$(column tolva 3)" "$(column wc 3)"
printf '  scanning what was read, tolva %s and wc -l %s. wc -l looks for one byte value, a line feed;\n' \
  "$(column tolva 2)" "$(column wc 2)"
printf '  tolva for four (carriage return, line feed, NUL and Ctrl-Z, each of which the line rules treat\n'
printf '  apart) and measures every third line, 64 bytes at a time: its scan is the gap to wc -l.\n'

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

# A whole run on the title file against cp of it, and against writing the
# title twice with the copy synced (the bytes tolva writes), in turns.
for ((i = 1; i <= runs; i++)); do
  if ((i % 2)); then
    timed title "$tolva" title; rm -f title.btm; timed cp cp title.mnu copy.mnu; rm -f copy.mnu
    timed twice bash -c 'cat title.mnu title.mnu > copy.mnu && sync copy.mnu'; rm -f copy.mnu
  else
    timed twice bash -c 'cat title.mnu title.mnu > copy.mnu && sync copy.mnu'; rm -f copy.mnu
    timed cp cp title.mnu copy.mnu; rm -f copy.mnu; timed title "$tolva" title; rm -f title.btm
  fi
  if grep -q 'module TOLVA' title.out; then echo "tolva failed on the title file:" >&2; cat title.out >&2; exit 1; fi
done
printf 'median ratio tolva / cp on the 1 GiB title: %s (cp leaves the copy to be written out later)\n' "$(ratios title cp)"
printf 'median ratio tolva / cat t t > x && sync x: %s (tolva writes 2 GiB: the title and the rule under it)\n' \
  "$(ratios title twice)"
printf 'median tolva %s s (user %s, system %s); cat twice and sync %s s\n' "$(column title 1)" \
  "$(column title 2)" "$(column title 3)" "$(column twice 1)"
