#!/usr/bin/env bash
# Renders the README's pictures of the main window and the data settings
# dialog (docs/*.png) with the real dialogs on Qt's offscreen platform.
#   app/make_pictures.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target app_test
mkdir -p docs
DALK_PICTURES_DIR="$PWD/docs" DALK_PICTURES_INPUT="$PWD/samples/soil_samples.txt" \
  QT_QPA_PLATFORM=offscreen "$build/app/app_test" \
  --gtest_also_run_disabled_tests --gtest_filter='Pictures.*'
ls -l docs/main-window.png docs/data-settings.png
