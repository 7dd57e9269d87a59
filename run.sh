#!/usr/bin/env bash
# Builds a release Quorvel and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps
scripts/build build/release Release
scripts/install-desktop-entry build/release/src/app/quorvel
exec build/release/src/app/quorvel "$@"
