#!/bin/sh
# Builds everything and runs the tests in three builds: an optimised build with GCC that runs
# every test; a clang build under AddressSanitizer and UndefinedBehaviorSanitizer that runs every
# test and the fuzz targets; and a clang build under ThreadSanitizer that runs the tests labelled
# "threads" (those that drive the plug-in from several threads) and fails on any reported race.
# Editor tests need a display; they run under a private Xvfb server.
set -eu

source_dir=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$source_dir/scripts/install-dependencies.sh"

# The tests never see the real user's home folder.
test_home=$(mktemp -d)
trap 'rm -rf "$test_home"' EXIT

# ThreadSanitizer ends a process that reported a race with an error status, which fails its test;
# a lock-order report shows the stacks of both locks.
TSAN_OPTIONS="second_deadlock_stack=1"
export TSAN_OPTIONS

# run_suite <build folder> <ctest selection, or ""> <cmake options...>
run_suite() {
    build_dir=$1
    selection=$2
    shift 2
    cmake -S "$source_dir" -B "$build_dir" "$@"
    cmake --build "$build_dir" --parallel "$jobs"
    # shellcheck disable=SC2086
    HOME="$test_home" xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
        ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --timeout 600 $selection
}

status=0
run_suite "$source_dir/build/tests-release" "" -DCMAKE_BUILD_TYPE=Release || status=1
run_suite "$source_dir/build/tests-sanitizers" "" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVEILCAST_SANITIZERS=ON -DVEILCAST_FUZZERS=ON -DVEILCAST_BUILD_BENCHMARKS=OFF || status=1
run_suite "$source_dir/build/tests-threads" "-L threads" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVEILCAST_THREAD_SANITIZER=ON -DVEILCAST_BUILD_BENCHMARKS=OFF || status=1
exit $status
