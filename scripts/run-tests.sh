#!/bin/sh
# Builds everything and runs every test, twice: an optimised build with GCC, and a build with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer (which also runs the fuzz targets).
# Editor tests need a display; they run under a private Xvfb server.
set -eu

source_dir=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$source_dir/scripts/install-dependencies.sh"

# The tests never see the real user's home folder.
test_home=$(mktemp -d)
trap 'rm -rf "$test_home"' EXIT

run_suite() {
    build_dir=$1
    shift
    cmake -S "$source_dir" -B "$build_dir" "$@"
    cmake --build "$build_dir" --parallel "$jobs"
    HOME="$test_home" xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
        ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --timeout 600
}

status=0
run_suite "$source_dir/build/tests-release" -DCMAKE_BUILD_TYPE=Release || status=1
run_suite "$source_dir/build/tests-sanitizers" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVEILCAST_SANITIZERS=ON -DVEILCAST_FUZZERS=ON -DVEILCAST_BUILD_BENCHMARKS=OFF || status=1
exit $status
