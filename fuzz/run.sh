#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each of them, side by side, for SECONDS seconds from the seeds in
# fuzz/seeds/<target>, with the dictionary fuzz/<target>.dict where there is one. What the fuzzer adds to the corpus, its logs and any
# crashing input stay in the build directory, outside the sources.
#
#   fuzz/run.sh [-j JOBS] SECONDS [TARGET...]      (targets: typed_name pipeline)
#
# -j JOBS is how many compiles the build runs at once (default: one per
# processor, nproc). TOLVA_FUZZ_BUILD names the build directory (default
# build-fuzz).
set -euo pipefail

usage() {
  echo "usage: fuzz/run.sh [-j JOBS] SECONDS [TARGET...]" >&2
  exit 2
}
jobs=$(nproc)
if [ $# -ge 1 ] && [[ $1 =~ ^-j ]]; then
  if [ "$1" = -j ]; then
    [ $# -ge 2 ] || usage
    jobs=$2
    shift 2
  else
    jobs=${1#-j}
    shift
  fi
  [[ $jobs =~ ^[1-9][0-9]*$ ]] || usage
fi
if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  usage
fi
seconds=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TOLVA_FUZZ_BUILD:-$root/build-fuzz}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/seeds/*/; do
    name=$(basename "$dir")
    [ -f "$root/fuzz/${name}_fuzzer.cc" ] && targets+=("$name")
  done
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTOLVA_BUILD_FUZZERS=ON -DTOLVA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

pids=()
for target in "${targets[@]}"; do
  work="$build/fuzz-work/$target"
  mkdir -p "$work/corpus" "$work/artifacts"
  dictionary=()
  [ -f "$root/fuzz/$target.dict" ] && dictionary=(-dict="$root/fuzz/$target.dict")
  echo "== fuzz_$target for ${seconds}s (corpus $work/corpus)"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 "${dictionary[@]}" \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "$root/fuzz/seeds/$target" >"$work/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  work="$build/fuzz-work/$target"
  if wait "${pids[$i]}"; then
    echo "== fuzz_$target: no finding"
  else
    echo "== fuzz_$target FOUND A FAULT; log $work/log, input in $work/artifacts/"
    tail -n 60 "$work/log"
    failed=1
  fi
  grep -E '^#[0-9]+.*DONE|^stat::' "$work/log" || true
done
exit $failed
