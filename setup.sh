#!/usr/bin/env bash
# Installs what Dalk needs on Debian 12 (when missing), configures and builds.
#
#   ./setup.sh run [args]   build, then start Dalk
#   ./setup.sh test         build, then run every test
#   ./setup.sh build        build only (build/)
#   ./setup.sh sanitize     build with AddressSanitizer + UBSan (build-asan/), run the tests
#   ./setup.sh tsan         build with ThreadSanitizer (build-tsan/), run the kernel and window tests
#   ./setup.sh bench        build, then run the benchmarks
#   ./setup.sh fuzz [secs]  build the fuzz targets with clang (build-fuzz/), run each for secs
#   ./setup.sh tidy         clang-tidy over the project's sources (.clang-tidy), findings as errors
#   ./setup.sh package      build, then the Debian package build/dalk_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")"
# DALK_WERROR=ON makes every compiler warning an error (CI sets it).

PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
          libeigen3-dev fonts-dejavu-core fonts-liberation2)
PACKAGES+=(desktop-file-utils)  # desktop-file-validate, for the desktop entry's test
PACKAGES+=(libgdal-dev)  # GIS point layers in, GeoTIFF out
PACKAGES+=(qt6-base-private-dev)  # window tests: the offscreen platform's screens
PACKAGES+=(libpoppler-qt6-dev)  # window tests: saved PDF documents read back
PACKAGES+=(qt6-image-formats-plugins)  # TIFF pictures
FUZZ_PACKAGES=(clang-14 libfuzzer-14-dev libclang-rt-14-dev)
TIDY_PACKAGES=(clang-tidy)
# CPack's Debian generator needs dpkg-shlibdeps and file; packaging/check_package.sh
# also lintian, Xvfb and xwininfo.
PACKAGE_PACKAGES=(dpkg-dev file lintian xvfb x11-utils)

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$(jobs)"
}

run_tests() {  # run_tests DIR
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j "$(jobs)"
}

cmd=${1:-build}
[ $# -gt 0 ] && shift
case "$cmd" in
  build)
    install_packages "${PACKAGES[@]}"
    build build -DCMAKE_BUILD_TYPE=Release -DDALK_WERROR="${DALK_WERROR:-OFF}" ;;
  run)
    install_packages "${PACKAGES[@]}"
    build build -DCMAKE_BUILD_TYPE=Release -DDALK_WERROR="${DALK_WERROR:-OFF}"
    exec build/app/dalk "$@" ;;
  test)
    install_packages "${PACKAGES[@]}"
    build build -DCMAKE_BUILD_TYPE=Release -DDALK_WERROR="${DALK_WERROR:-OFF}"
    run_tests build ;;
  sanitize)
    install_packages "${PACKAGES[@]}"
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DDALK_SANITIZE=ON -DDALK_WITH_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_tests build-asan ;;
  tsan)
    # The threads of a run: the kernel's block scheduler with its cancel and
    # its hand-overs to the owners of classes (the semivariogram, the
    # directions and the map, on up to 33 threads and every vector unit),
    # the thread count of a CPU set, kriging's ordered pipeline (with
    # cross-validation's threads), the anisotropy estimate's point workers,
    # and the windows' workers with their progress dialog. Qt itself is not
    # built with ThreadSanitizer: cmake/tsan.supp leaves out reports with a
    # frame inside it. (The run's write-failure tests stay out: the
    # sanitizer's stream interceptors change the errno they check.)
    install_packages "${PACKAGES[@]}"
    build build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDALK_TSAN=ON -DDALK_WITH_BENCH=OFF
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/cmake/tsan.supp" \
      QT_QPA_PLATFORM=offscreen \
      ctest --test-dir build-tsan --output-on-failure -j "$(jobs)" --timeout 300 \
        -R '^(SemivariogramKernel|DirectionalSemivariogramTest.MatchesReference|SemivariogramMapTest|MapVectorLoops|OrderedPipeline|GridKrigingTest|CrossValidationTest.ProgressCancelAndThreads|PointWorkers|VecchiaLikelihood|RunControl|RunThreads|Progress|DalkDlg|PlotWindow|DirectionsWindow|KrigingWindow|DalkProgram)' ;;
  bench)
    install_packages "${PACKAGES[@]}"
    build build -DCMAKE_BUILD_TYPE=Release -DDALK_WERROR="${DALK_WERROR:-OFF}"
    for b in build/bench/*_bench; do "$b" "$@"; done ;;
  fuzz)
    install_packages "${PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    secs=${1:-60}
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++-14 -DDALK_WITH_FUZZ=ON -DDALK_SANITIZE=ON \
      -DDALK_WITH_UI=OFF -DDALK_WITH_BENCH=OFF
    cmake --build build-fuzz --target fuzzers -j "$(jobs)"
    # Each target grows its own corpus in build-fuzz/corpus-<name>, seeded from
    # fuzz/corpus/<name>; a finding stops the script with the input saved in
    # build-fuzz/.
    for f in build-fuzz/fuzz/*_fuzzer; do
      name=$(basename "$f" _fuzzer)
      work=build-fuzz/corpus-$name
      mkdir -p "$work"
      "$f" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -artifact_prefix=build-fuzz/ \
        "$work" "fuzz/corpus/$name"
    done ;;
  tidy)
    # The checks of .clang-tidy over every source of the project, on the
    # compile commands of the Release build; a finding fails the run.
    install_packages "${PACKAGES[@]}" "${TIDY_PACKAGES[@]}"
    build build -DCMAKE_BUILD_TYPE=Release -DDALK_WERROR="${DALK_WERROR:-OFF}"
    run-clang-tidy -p build -j "$(jobs)" -quiet \
      "^$PWD/(analysis|core|platform|plot|app|tools|bench|fuzz)/" ;;
  package)
    install_packages "${PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    build build -DCMAKE_BUILD_TYPE=Release -DDALK_WERROR="${DALK_WERROR:-OFF}"
    (cd build && cpack -G DEB) ;;
  *)
    sed -n '2,12p' "$0"; exit 2 ;;
esac
