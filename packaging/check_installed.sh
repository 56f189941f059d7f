#!/usr/bin/env bash
# Checks an installed Dalk under PREFIX (a `cmake --install` prefix, or usr/
# of an unpacked package):
#   - it holds exactly the files of installed_files.txt, the icons at their
#     sizes and readable manual pages;
#   - the desktop entry names the installed program (Exec and TryExec) and icon;
#   - dalk and dalk-batch print "Dalk VERSION" for --version, dalk without a
#     display;
#   - dalk-batch computes the semivariogram of the installed sample data;
#   - with --launch: dalk started from the desktop entry's Exec line as a
#     desktop does (no terminal, the home folder as working folder), on a
#     virtual X display (Xvfb, xwininfo), shows its main window, and with a
#     point file for %f also that file's data settings dialog.
#
#   packaging/check_installed.sh [--launch] PREFIX VERSION
set -euo pipefail

launch=false
if [ "${1:-}" = "--launch" ]; then
  launch=true
  shift
fi
if [ $# -ne 2 ]; then
  sed -n '2,/^#   packaging/p' "$0"
  exit 2
fi
prefix=$(cd "$1" && pwd)
version=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files.
grep -v '^#' "$here/installed_files.txt" | LC_ALL=C sort >"$work/expected"
(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) >"$work/actual"
if ! diff -u "$work/expected" "$work/actual" >"$work/files.diff"; then
  cat "$work/files.diff" >&2
  fail "the files under $prefix differ from installed_files.txt (- missing, + extra)"
fi
for icon in "$prefix"/share/icons/hicolor/*/apps/dalk.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  # The PNG header: width and height as 32-bit big-endian numbers at byte 16.
  read -r w3 w2 w1 w0 h3 h2 h1 h0 < <(od -An -tu1 -j16 -N8 "$icon")
  shown="$(((w3 << 24) | (w2 << 16) | (w1 << 8) | w0))x$(((h3 << 24) | (h2 << 16) | (h1 << 8) | h0))"
  [ "$shown" = "$size" ] || fail "$icon is $shown pixels"
done
for page in "$prefix"/share/man/man1/*.1.gz; do
  gzip -t "$page" || fail "$page is not a gzip file"
  zcat "$page" | grep -q '^\.TH ' || fail "$page has no .TH line"
done

# The desktop entry's program and icon are the installed ones.
entry=$prefix/share/applications/dalk.desktop
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$prefix/bin/$program" ] || fail "Exec=$program is no program in $prefix/bin"
# A desktop hides the entry unless TryExec names a program on the PATH, so
# it must be the program alone, without Exec's field codes.
tryexec=$(sed -n 's/^TryExec=//p' "$entry")
[ "$tryexec" = "$program" ] || fail "TryExec=$tryexec is not the program $program"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "Icon=$icon is not installed"

# The versions.
out=$("$prefix/bin/dalk-batch" --version)
[ "$out" = "Dalk $version" ] || fail "dalk-batch --version printed '$out'"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/dalk" --version 2>&1)
[ "$out" = "Dalk $version" ] || fail "dalk --version printed '$out'"

# The sample data, in a folder of the user's: the result of the README.
cp "$prefix/share/doc/dalk/samples/soil_samples.txt" "$work/"
out=$(cd "$work" && "$prefix/bin/dalk-batch" --planar soil_samples.txt)
[ "$out" = "Output:soil_samples.svg" ] || fail "dalk-batch on the sample data printed '$out'"
cut -f 1,2,7- "$work/soil_samples.svg" >"$work/relative"
grep -qxF "$(printf 'Dis\tDensity\tREL_Zn\tREL_Pb\tREL_pH\t')" "$work/relative" ||
  fail "the sample's result has another header: $(head -1 "$work/soil_samples.svg")"
grep -qxF "$(printf '    64\t1279\t0.24267946\t0.51989063\t0.37506746\t')" "$work/relative" ||
  fail "the sample's result differs from the README's at 64 m"
[ "$(wc -l <"$work/soil_samples.svg")" -eq 12 ] || fail "the sample's result has no 11 lag classes"

if $launch; then
  if ! command -v Xvfb >/dev/null || ! command -v xwininfo >/dev/null; then
    fail "--launch needs Xvfb and xwininfo (xvfb, x11-utils; ./setup.sh package installs them)"
  fi
  # A display of its own: Xvfb picks a free number and writes it to fd 3.
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  display=:$(cat "$work/display")

  # Starts dalk as a desktop starts the entry's Exec line, with $1 for its
  # %f (empty: none): found on the PATH, the home folder as working folder,
  # no terminal, no toolkit settings. Waits until it shows the windows named
  # in $2, ..., with the instance and class names that tie them to the
  # entry dalk.desktop, then ends it.
  home=$work/home
  mkdir "$home"
  launch() {
    local file=$1
    shift
    local command=() words word
    read -ra words <<<"$(sed -n 's/^Exec=//p' "$entry")"
    for word in "${words[@]}"; do
      if [ "$word" = "%f" ]; then
        [ -z "$file" ] || command+=("$file")
      else
        command+=("$word")
      fi
    done
    (
      cd "$home"
      exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY HOME="$home" DISPLAY="$display" \
        PATH="$prefix/bin:$PATH" setsid "${command[@]}" </dev/null >"$work/dalk.log" 2>&1
    ) &
    local dalk=$!
    pids+=("$dalk")
    local missing=("$@") title
    for _ in $(seq 300); do
      xwininfo -display "$display" -root -tree >"$work/windows" 2>/dev/null || true
      missing=()
      for title in "$@"; do
        grep -qF "\"$title\": (\"dalk\" \"dalk\")" "$work/windows" || missing+=("$title")
      done
      [ ${#missing[@]} -eq 0 ] && break
      kill -0 "$dalk" 2>/dev/null || break
      sleep 0.1
    done
    [ ${#missing[@]} -eq 0 ] ||
      fail "${command[*]} showed no window '${missing[*]}'; its output: $(cat "$work/dalk.log")"
    kill -0 "$dalk" 2>/dev/null || fail "${command[*]} ended after showing its windows"
    kill "$dalk"
    wait "$dalk" 2>/dev/null || true
    echo "${command[*]}, started in $home, showed: $*"
  }
  # From the application menu: the main window.
  launch "" DM_Dalk
  # Open With on a point file: the main window, and the data settings
  # dialog of the loaded file.
  cp "$work/soil_samples.txt" "$home/"
  launch "$home/soil_samples.txt" DM_Dalk i
fi

echo "OK: the installation under $prefix"
