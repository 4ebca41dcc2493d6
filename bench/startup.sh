#!/usr/bin/env bash
# Times an everyday run, `tolva demo` on the shipped example, against its two
# yardsticks: the durable floor (bench/durable_floor.c: read the description,
# write the same bytes to a temporary file, fsync it, rename it over the
# program, fsync the folder; the least a program can do that keeps the old
# program safe) and `cp` of the same file. Two cases: the example alone in a
# folder, and the example in a folder of 20,000 other files. For each tolva
# binary given (for instance build/tolva and the packaged /usr/bin/tolva).
#
# The machine may be busy, so the commands are timed in rounds, each round
# one hyperfine call over all of them with their order turned by one from
# the round before; each figure is a ratio to a yardstick in the same round,
# and the median over the rounds is printed.
#
# usage: bench/startup.sh TOLVA... [-- HYPERFINE-OPTIONS]
# Environment: TOLVA_BENCH_ROUNDS (default 9), TOLVA_BENCH_RUNS (runs of each
# command per round, default 100), CC (default cc).
# Needs: hyperfine (apt-get install hyperfine), python3, a C compiler that
# links static programs (gcc with libc6-dev).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
binaries=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  binaries+=("$(cd "$(dirname "$1")" && pwd)/$(basename "$1")")
  shift
done
[ "${1:-}" = "--" ] && shift
[ ${#binaries[@]} -gt 0 ] || { echo "usage: $0 TOLVA... [-- HYPERFINE-OPTIONS]" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "needs hyperfine (apt-get install hyperfine)" >&2; exit 2; }
for binary in "${binaries[@]}"; do
  [ -x "$binary" ] || { echo "no tolva binary at $binary" >&2; exit 2; }
done
rounds=${TOLVA_BENCH_ROUNDS:-9}
runs=${TOLVA_BENCH_RUNS:-100}

work=$(mktemp -d "${TMPDIR:-/tmp}/tolva-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
"${CC:-cc}" -O2 -static -o "$work/durable_floor" "$here/durable_floor.c"

mkdir "$work/alone" "$work/crowded"
cp "$here/../examples/demo.mnu" "$work/alone/"
cp "$here/../examples/demo.mnu" "$work/crowded/"
(cd "$work/crowded" && for i in $(seq -w 1 20000); do : > "file$i.txt"; done)

# timeCase FOLDER LABEL [HYPERFINE-OPTIONS]: times the commands in one of the
# folders above and prints one line per command.
timeCase() {
  local folder=$1 label=$2
  shift 2
  cd "$work/$folder"
  local commands=("$work/durable_floor demo" "cp demo.mnu copy.mnu")
  for binary in "${binaries[@]}"; do commands+=("$binary demo"); done
  local round
  for ((round = 0; round < rounds; round++)); do
    local turned=() i
    for ((i = 0; i < ${#commands[@]}; i++)); do
      turned+=("${commands[$(( (i + round) % ${#commands[@]} ))]}")
    done
    hyperfine -N --warmup 10 --runs "$runs" --export-json "$work/$folder-$round.json" "$@" "${turned[@]}" &>/dev/null
  done
  python3 - "$label" "$work/$folder" "$rounds" "${commands[@]}" <<'PY'
import json, statistics, sys
label, prefix, rounds, commands = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
medians = {c: [] for c in commands}
for r in range(rounds):
    for result in json.load(open("%s-%d.json" % (prefix, r)))["results"]:
        medians[result["command"]].append(result["median"])
floor, cp = medians[commands[0]], medians[commands[1]]
print("%s (median of %d rounds; each ratio to the yardstick of the same round)" % (label, rounds))
for c in commands:
    times = medians[c]
    to_floor = statistics.median(t / f for t, f in zip(times, floor))
    to_cp = statistics.median(t / k for t, k in zip(times, cp))
    print("  %-58s %7.3f ms   %5.2f x the floor   %5.2f x cp" % (
        c.replace(prefix.rsplit("/", 1)[0] + "/", ""), statistics.median(times) * 1e3, to_floor, to_cp))
PY
}

timeCase alone "the example alone in its folder" "$@"
timeCase crowded "the example among 20,000 files" "$@"
