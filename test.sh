#!/usr/bin/env bash
# Builds and runs every test through CTest. With --sanitize the build uses
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

build_dir=build/debug
extra=()
if [[ "${1:-}" == "--sanitize" ]]; then
  build_dir=build/sanitize
  extra=(-DQUORVEL_SANITIZE=ON)
fi

scripts/deps
scripts/build "$build_dir" Debug "${extra[@]}"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
