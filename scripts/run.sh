#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Quillona and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
# Only the program: the tests and the benchmarks wait for scripts/test.sh.
cmake --build build -j2 --target quillona
exec build/src/ui/quillona "$@"
