#!/bin/sh
# Builds the Veilcast v2 VST3 plug-in and installs it for the current user:
# the bundle into ~/.vst3, the factory presets and an empty user folder into the plug-in's preset
# folder.
set -eu

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build/release"

"$source_dir/scripts/install-dependencies.sh"

cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVEILCAST_BUILD_TESTS=OFF -DVEILCAST_BUILD_BENCHMARKS=OFF
cmake --build "$build_dir" --target Veilcast2Vst3 veilcast_install_presets --parallel "$(nproc)"

bundle="$build_dir/plugin/Veilcast2_artefacts/Release/VST3/Veilcast v2.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Veilcast v2.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Veilcast v2.vst3"

# The plug-in's own preset code writes the factory presets, over any earlier ones, and makes the
# empty folder for the user's presets (one that exists keeps its presets).
"$build_dir/presets/factory/veilcast_install_presets"
