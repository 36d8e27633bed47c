#!/bin/sh
# Builds everything and runs the tests in three builds: an optimised build with GCC that runs
# every test; a clang build under AddressSanitizer and UndefinedBehaviorSanitizer that runs every
# test and the fuzz targets; and a clang build under ThreadSanitizer that runs the tests labelled
# "threads" (those that drive the plug-in from several threads) and fails on any reported race.
# Editor tests need a display; they run under a private Xvfb server.
#
# A suite fails when its configure, its build or any of its tests fails, or when it finds no test
# to run; every suite runs all the same, so that one run shows every broken suite.
set -eu

source_dir=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$source_dir/scripts/install-dependencies.sh"

# The tests never see the real user's home folder.
test_home=$(mktemp -d)
unprivileged_folder=""
trap 'rm -rf "$test_home" $unprivileged_folder' EXIT

# ThreadSanitizer ends a process that reported a race with an error status, which fails its test;
# a lock-order report shows the stacks of both locks.
TSAN_OPTIONS="second_deadlock_stack=1"
export TSAN_OPTIONS

# Cases that need a file its owner cannot write or read. Root can write and read any file, so for
# root they skip themselves; when the tests run as root they run again as this unprivileged user.
unprivileged_user=nobody
unprivileged_binary=tests/presets/preset_tests
unprivileged_cases="PreferenceManagerTest.AReadOnlyFileStaysAsItIsAndTheValueStaysInMemory PresetManagerTest.SteppingPassesAFileThatCannotBeRead"

# Why the cases cannot run as an unprivileged user here; empty when they can.
unprivileged_user_missing() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "the tests do not run as root"
    elif ! command -v setpriv >/dev/null 2>&1; then
        echo "setpriv is missing"
    elif ! id "$unprivileged_user" >/dev/null 2>&1; then
        echo "there is no user $unprivileged_user"
    elif ! setpriv --reuid="$unprivileged_user" --regid="$(id -g "$unprivileged_user")" --clear-groups true 2>/dev/null; then
        echo "setpriv cannot change to the user $unprivileged_user"
    fi
}

# run_unprivileged_cases <build folder>: the test program is copied into a folder of its own that
# the user can read, since the build tree may lie where the user cannot reach it.
run_unprivileged_cases() {
    missing=$(unprivileged_user_missing)
    if [ -n "$missing" ]; then
        if [ "$(id -u)" -eq 0 ]; then
            echo "Not run as an unprivileged user ($missing), so these cases skipped: $unprivileged_cases"
        fi
        return 0
    fi

    unprivileged_folder=$(mktemp -d) &&
        cp "$1/$unprivileged_binary" "$unprivileged_folder/" &&
        mkdir "$unprivileged_folder/home" &&
        chmod 755 "$unprivileged_folder" &&
        chown "$unprivileged_user" "$unprivileged_folder/home" || return 1

    filter=$(echo "$unprivileged_cases" | tr ' ' ':')
    echo "Running as $unprivileged_user: $unprivileged_cases"
    output="$unprivileged_folder/output"
    program="$unprivileged_folder/$(basename "$unprivileged_binary")"
    if ! (cd "$unprivileged_folder/home" &&
          setpriv --reuid="$unprivileged_user" --regid="$(id -g "$unprivileged_user")" --clear-groups \
              env HOME="$unprivileged_folder/home" TMPDIR="$unprivileged_folder/home" \
              "$program" --gtest_filter="$filter") >"$output" 2>&1; then
        cat "$output"
        return 1
    fi
    cat "$output"

    # A case that skipped itself or was not found did not run.
    for case in $unprivileged_cases; do
        if ! grep -q "^\[       OK \] $case " "$output"; then
            echo "$case did not run as $unprivileged_user"
            return 1
        fi
    done
    rm -rf "$unprivileged_folder"
    unprivileged_folder=""
}

# run_suite <name> <build folder> <ctest selection, or ""> <cmake options...>
run_suite() {
    name=$1
    build_dir=$2
    selection=$3
    shift 3

    if ! cmake -S "$source_dir" -B "$build_dir" "$@"; then
        echo "$name: the configure step failed"
        return 1
    fi
    if ! cmake --build "$build_dir" --parallel "$jobs"; then
        echo "$name: the build failed"
        return 1
    fi
    # shellcheck disable=SC2086
    if ! HOME="$test_home" xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
        ctest --test-dir "$build_dir" --output-on-failure --no-tests=error --parallel "$jobs" --timeout 600 $selection; then
        echo "$name: tests failed"
        return 1
    fi
    if ! run_unprivileged_cases "$build_dir"; then
        echo "$name: the cases run as $unprivileged_user failed"
        return 1
    fi
}

failed=""
run_suite release "$source_dir/build/tests-release" "" -DCMAKE_BUILD_TYPE=Release || failed="$failed release"
run_suite sanitizers "$source_dir/build/tests-sanitizers" "" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVEILCAST_SANITIZERS=ON -DVEILCAST_FUZZERS=ON -DVEILCAST_BUILD_BENCHMARKS=OFF || failed="$failed sanitizers"
run_suite threads "$source_dir/build/tests-threads" "-L threads" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVEILCAST_THREAD_SANITIZER=ON -DVEILCAST_BUILD_BENCHMARKS=OFF || failed="$failed threads"

if [ -n "$failed" ]; then
    echo "Failed suites:$failed"
    exit 1
fi
echo "All suites passed"
