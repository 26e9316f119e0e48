#!/usr/bin/env bash
# Builds quibble and compares the two example files.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DBUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target quibble >/dev/null
./build/quibble examples/old.txt examples/new.txt
