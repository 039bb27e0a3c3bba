#!/usr/bin/env bash
# Installs what is missing, builds Quillona and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j2
if [ -x build/src/ui/quillona ]; then
  exec build/src/ui/quillona "$@"
fi
# Until the windows exist, the command-line companion stands in for the program.
build/src/cli/quillona-cli "$@" || true
