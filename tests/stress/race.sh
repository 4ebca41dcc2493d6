#!/usr/bin/env bash
# Runs the tests of concurrent runs on one batch program for ROUNDS rounds
# each (default 500): eight runs of the built tolva at once with a reader
# polling the program, the same with runs killed at random moments, and eight
# processes replacing one file through each kind of temporary file.
#   tests/stress/race.sh [ROUNDS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-500}
build=${2:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j 4 --target tolva_tests >/dev/null
TOLVA_RACE_ROUNDS=$rounds "$build/tests/tolva_tests" \
  --gtest_filter='ConcurrentRuns.*:BothKinds/ReplacementFileTest.Concurrent*'
