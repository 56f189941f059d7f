#!/usr/bin/env bash
# Redraws the application's icons (app/icons/*.png) from make_icons.cpp.
# Needs g++, pkg-config and qt6-base-dev (./setup.sh installs them).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046
g++ -std=c++20 -O1 -fPIC -Wall -Wextra "$here/make_icons.cpp" -o "$work/make_icons" \
  $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/make_icons" "$here"
ls -l "$here"/*.png
