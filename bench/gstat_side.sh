# Sourced by the scripts that set Dalk beside R's gstat: build_targets
# builds the given targets in $build (configured without windows where it is
# new); need_gstat installs r-cran-gstat with apt-get when it is missing.

build_targets() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDALK_WITH_UI=OFF
  fi
  cmake --build "$build" --target "$@"
}

need_gstat() {
  if ! Rscript -e 'suppressMessages({ library(sp); library(gstat) })' >/dev/null 2>&1; then
    echo "Installing r-cran-gstat"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends r-cran-gstat
  fi
}
