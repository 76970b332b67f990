#!/bin/sh
# Configures and builds everything into build/ (the program lands in build/kestrel/).
# With --sanitize: into build-sanitize/, under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
dir=build
flags=""
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  flags="-DKESTREL_SANITIZE=ON"
fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo $flags >/dev/null
cmake --build "$dir" -j"$(nproc)"
