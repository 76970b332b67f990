#!/bin/sh
# Formats every tracked C++ file with the layout in .clang-format.
# With --check: changes nothing, and fails if any file would change.
# CLANG_FORMAT names another binary (the layout is set for clang-format 14).
set -eu
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
case "${1:-}" in
  "") mode="-i" ;;
  --check) mode="--dry-run --Werror" ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
if ! command -v "$clang_format" >/dev/null; then
  echo "$0: $clang_format not found (apt-get install clang-format)" >&2
  exit 2
fi
if ! git ls-files -z -- 'src/*.cpp' 'src/*.hpp' 'tests/*.cpp' 'tests/*.hpp' \
                      'bench/*.cpp' 'bench/*.hpp' 'tools/*.cpp' 'tools/*.hpp' |
     xargs -0 -r "$clang_format" $mode; then
  [ "$mode" = "-i" ] || echo "$0: the files above are not formatted; run $0" >&2
  exit 1
fi
