#!/usr/bin/env bash
# Builds and runs every test through CTest, built with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer: one build proves both the behaviour and the memory safety.
# --plain builds without the sanitizers, for a quicker local run.
set -euo pipefail
cd "$(dirname "$0")"

build_dir=build/sanitize
extra=(-DQUORVEL_SANITIZE=ON)
if [[ "${1:-}" == "--plain" ]]; then
  build_dir=build/debug
  extra=()
fi

scripts/deps
scripts/build "$build_dir" Debug "${extra[@]}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/leak_suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
