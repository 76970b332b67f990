#!/bin/sh
# Configures and builds everything into build/ (the program lands in build/kestrel/).
# With --sanitize: into build-sanitize/, under AddressSanitizer and
# UndefinedBehaviorSanitizer. With --tidy: into build-tidy/, running clang-tidy
# (the checks in .clang-tidy) on the program's sources as they compile.
set -eu
cd "$(dirname "$0")/.."
dir=build
flags=""
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  flags="-DKESTREL_SANITIZE=ON"
elif [ "${1:-}" = "--tidy" ]; then
  dir=build-tidy
  flags="-DKESTREL_CLANG_TIDY=ON"
fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo $flags >/dev/null
cmake --build "$dir" -j"$(nproc)"
