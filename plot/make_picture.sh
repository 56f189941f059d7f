#!/usr/bin/env bash
# Renders the README's plot pictures (docs/plot.png, docs/plot-model.png,
# docs/model-parameters.png): dalk-batch analyses the sample point file, then
# a plot window on Qt's offscreen platform saves its drawing through its
# "Save Picture..." context menu entry, and shows the best fitted models
# (chosen from its "Fit Model" submenu) and their parameters. Then the
# directions and map window shows the anisotropic sample
# (docs/directions-map.png), and the kriging map window the soil sample's
# zinc kriged with its best fit (docs/kriging-map.png).
#   plot/make_picture.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target dalk-batch plot_test
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/dalk-batch" --planar --output "$work/soil_samples.svg" samples/soil_samples.txt
mkdir -p docs
DALK_PICTURE_RESULT="$work/soil_samples.svg" DALK_PICTURE_DIR="$PWD/docs" \
  QT_QPA_PLATFORM=offscreen "$build/plot/plot_test" \
  --gtest_also_run_disabled_tests --gtest_filter='PlotPicture.*'
DALK_PICTURE_POINTS="$PWD/samples/valley_samples.txt" DALK_PICTURE_DIR="$PWD/docs" \
  QT_QPA_PLATFORM=offscreen "$build/plot/plot_test" \
  --gtest_also_run_disabled_tests --gtest_filter='DirectionsPicture.*'
DALK_PICTURE_POINTS="$PWD/samples/soil_samples.txt" DALK_PICTURE_DIR="$PWD/docs" \
  QT_QPA_PLATFORM=offscreen "$build/plot/plot_test" \
  --gtest_also_run_disabled_tests --gtest_filter='KrigingPicture.*'
ls -l docs/plot.png docs/plot-model.png docs/model-parameters.png docs/directions-map.png \
  docs/kriging-map.png
