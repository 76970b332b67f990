#!/bin/sh
# Installs what is missing, builds, and runs every test; then runs every test
# again in a second build under AddressSanitizer and UndefinedBehaviorSanitizer,
# where any report fails the test that caused it.
set -eu
cd "$(dirname "$0")/.."
# A test that hangs fails by name after this long instead of stalling the run.
timeout=900
scripts/setup.sh
scripts/build.sh
(cd build && ctest --output-on-failure --timeout "$timeout" -j"$(nproc)")

scripts/build.sh --sanitize
# A report ends the process with a failure status; leaks count as reports.
ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS UBSAN_OPTIONS
(cd build-sanitize && ctest --output-on-failure --timeout "$timeout" -j"$(nproc)")
