#!/usr/bin/env bash
# Times an everyday run, `tolva demo` on the shipped example, against `cp` of
# the same file, side by side, for each tolva binary given (for instance the
# build's, linked with the shared C++ run-time, and the packaged one, with
# the run-time linked in and stripped). Such a run is mostly the start of
# the process. Prints each command's median and fastest run, each also as a
# ratio to cp's (on a busy machine the fastest runs are the steadier figure).
#
# usage: bench/startup.sh TOLVA... [-- HYPERFINE-OPTIONS]
# Needs: hyperfine (apt-get install hyperfine), python3.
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

work=$(mktemp -d "${TMPDIR:-/tmp}/tolva-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$here/../examples/demo.mnu" "$work/"
cd "$work"

commands=("cp demo.mnu copy.mnu")
for binary in "${binaries[@]}"; do commands+=("$binary demo"); done
hyperfine -N --warmup 50 --runs 1000 --export-json times.json "$@" "${commands[@]}" >/dev/null
python3 - times.json <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
cp = results[0]
for r in results:
    print("%-50s median %6.3f ms (%.2f x cp)   fastest %6.3f ms (%.2f x cp)" % (
        r["command"], r["median"] * 1e3, r["median"] / cp["median"], r["min"] * 1e3, r["min"] / cp["min"]))
PY
