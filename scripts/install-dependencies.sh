#!/bin/sh
# Installs the Debian packages that building and testing Veilcast v2 need,
# skipping those already present. Uses sudo when not run as root.
set -eu

packages="
build-essential
cmake
pkg-config
juce-modules-source
juce-tools
libasound2-dev
libfreetype-dev
libx11-dev
libxext-dev
libxinerama-dev
libxrandr-dev
libxcursor-dev
libgtest-dev
libgmock-dev
libbenchmark-dev
clang
libclang-rt-14-dev
xvfb
xauth
fonts-inter
ccache
"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    run_as_root=""
else
    run_as_root="sudo"
fi

echo "Installing:$missing"
$run_as_root apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $run_as_root apt-get install -y --no-install-recommends $missing
