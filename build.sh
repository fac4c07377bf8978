#!/usr/bin/env bash
# One entry point for players and developers on Debian 12:
#   ./build.sh run    install what is missing, build in release mode, start the demo game
#   ./build.sh test   install what is missing, build, run every test (plain and sanitizer
#                     builds, the Windows build's tests under Wine, then a short run of
#                     every fuzz target)
#   ./build.sh fuzz NAME [SECONDS]   fuzz one target (fuzz/NAME_fuzz.cpp) for longer (default 600 s)
#   ./build.sh mutate [SECONDS]      the mutation campaign on game/ under the sanitizer build (default 3600 s)
#   ./build.sh assets install what the generators need and remake the demo's made files
#   ./build.sh windows   cross-build the Windows programs into build/windows/bin (the
#                     libraries they use are built once from Debian's sources, see
#                     tools/windows/deps.sh)
#   ./build.sh package   the release and Windows builds, then the players' bundles of the demo in dist/:
#                     orvane-VERSION-linux-x86_64.tar.gz and orvane-VERSION-windows-x86_64.zip
#                     (VERSION is project()'s in CMakeLists.txt; see docs/shipping.md)
# Both are idempotent: a second run installs nothing and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  libfreetype-dev libfontconfig-dev fonts-wqy-microhei libstb-dev libphysfs-dev
  libgtk-3-dev libassimp-dev libimgui-dev
  glslang-dev glslang-tools spirv-tools libspirv-cross-c-shared-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth patchelf
)
BENCH_PACKAGES=(lua5.4 liblua5.4-dev libmuparser-dev)
# The Windows cross build: the compiler, dpkg-source and meson for the libraries' sources,
# and Wine to run what it builds (its tests also need xvfb and xauth, from PACKAGES).
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  dpkg-dev meson ninja-build cmake pkg-config ccache python3 wine
)
# libFuzzer comes with clang's runtime; the fuzz tree is optional and built apart.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# The generators of tools/make_assets.sh: Python, the OGG and MP3 encoders of the music,
# and the font tools with the fonts the shipped font files are cut from.
ASSET_PACKAGES=(python3 vorbis-tools lame python3-fonttools fonts-wqy-microhei fonts-dejavu-core)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
}

# ccache shares objects between checkouts of the tree (git worktrees) and build folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

configure() {  # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
}

JOBS=$(nproc)

# The Windows tree (build/windows): the libraries' prefix (built once, see
# tools/windows/deps.sh), then the given targets; extra cmake arguments after "--".
windows_tree() {  # targets... [-- cmake args...]
  local targets=() args=() prefix
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do targets+=("$1"); shift; done
  [ $# -gt 0 ] && shift && args=("$@")
  prefix=$(ORVANE_DEPS_JOBS="$JOBS" tools/windows/deps.sh build/windows | tail -n 1)
  configure build/windows -C tools/windows/engine.cmake -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/windows/mingw-w64.cmake" \
    -DORVANE_DEPS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "${args[@]}"
  cmake --build build/windows -j"$JOBS" ${targets[@]+--target "${targets[@]}"}
}

# The fuzz targets: a clang tree of its own, so a missing clang never breaks the others.
fuzz_tree() {
  if ! install_missing "${FUZZ_PACKAGES[@]}" || ! command -v clang++ >/dev/null; then
    echo "clang is not available: the fuzz targets are skipped" >&2
    return 1
  fi
  configure build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DORVANE_FUZZ=ON -DORVANE_TESTS=OFF -DORVANE_SETTINGS_TOOL=OFF
  cmake --build build/fuzz -j"$JOBS" --target fuzzers
}

case "${1:-}" in
  run)
    shift
    install_missing "${PACKAGES[@]}"
    configure build/release -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF
    # Every program the README runs from build/release/bin.
    cmake --build build/release -j"$JOBS" --target orvane orvane-settings orvane-monitor orvane-mesh
    exec ./build/release/bin/orvane --root game "$@"
    ;;
  test)
    install_missing "${PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
    export ORVANE_NO_DIALOGS=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    # The Windows build (on a fresh machine mostly its libraries: fetching and configuring
    # them leaves a core idle) runs beside the Linux build and tests, at the lowest
    # priority; its tests under Wine wait for both.
    mkdir -p build
    setsid nice -n 19 bash -c "set -euo pipefail; $(declare -f configure windows_tree); JOBS=$JOBS
      windows_tree -- -DORVANE_LINUX_BIN=$PWD/build/test/bin" >build/windows-build.log 2>&1 &
    windows_job=$!
    trap 'kill -- -"$windows_job" 2>/dev/null || true' EXIT  # a failing step stops it too
    configure build/test -DCMAKE_BUILD_TYPE=Debug -DORVANE_BENCH=ON
    cmake --build build/test -j"$JOBS"
    # A test that fails and then passes on its one rerun still prints its failure above
    # the summary, so an intermittent fault is seen without stopping the run.
    (cd build/test && ctest --output-on-failure -j"$JOBS" --timeout 300 --repeat until-pass:2)
    wait "$windows_job" || { tail -n 60 build/windows-build.log; echo "the Windows build failed (build/windows-build.log)" >&2; exit 1; }
    # The Wine tests mostly wait on Wine and one drawing thread: the sanitizer build runs
    # beside them, and its tests after them.
    setsid tools/windows/wine_tests.sh build/windows -j"$JOBS" >build/windows-tests.log 2>&1 &
    wine_job=$!
    trap 'kill -- -"$wine_job" 2>/dev/null || true' EXIT
    configure build/asan -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON
    cmake --build build/asan -j"$JOBS"
    if wait "$wine_job"; then
      tail -n 25 build/windows-tests.log
    else
      cat build/windows-tests.log
      echo "the Windows tests under Wine failed (build/windows-tests.log)" >&2
      exit 1
    fi
    # The leak checker's guesses at dynamic TLS blocks misread Debian 12's glibc and crash
    # its tracer at exit; without them a pointer held only in such a block would be
    # reported, never hidden.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    (cd build/asan && ctest --output-on-failure -j"$JOBS" --timeout 600 --repeat until-pass:2)
    # Three minutes of the mutation campaign on the demo's own files, fixed seed.
    python3 tools/mutate/mutate.py --orvane build/asan/bin/orvane --seconds 180 --seed 1
    if fuzz_tree; then
      (cd build/fuzz && ctest --output-on-failure --timeout 600)
    fi
    ;;
  fuzz)
    name=${2:?usage: $0 fuzz NAME [SECONDS]}
    seconds=${3:-600}
    fuzz_tree
    dict=(); [ -f "fuzz/$name.dict" ] && dict=(-dict="$PWD/fuzz/$name.dict")
    mkdir -p "build/fuzz/fuzz/found/$name" build/fuzz/fuzz/crashes
    # New inputs collect in build/fuzz/fuzz/found/NAME; a crash is written to
    # build/fuzz/fuzz/crashes/ (copy it into fuzz/corpus/NAME/ once fixed).
    exec "build/fuzz/bin/${name}_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$PWD/build/fuzz/fuzz/crashes/$name-" "${dict[@]}" \
      "$PWD/build/fuzz/fuzz/found/$name" "$PWD/fuzz/corpus/$name"
    ;;
  mutate)
    seconds=${2:-3600}
    install_missing "${PACKAGES[@]}"
    configure build/asan -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON
    cmake --build build/asan -j"$JOBS" --target orvane
    export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    exec python3 tools/mutate/mutate.py --orvane build/asan/bin/orvane --seconds "$seconds" --seed 1
    ;;
  assets)
    install_missing "${PACKAGES[@]}" "${ASSET_PACKAGES[@]}"
    exec tools/make_assets.sh
    ;;
  windows)
    install_missing "${WINDOWS_PACKAGES[@]}"
    windows_tree orvane orvane-monitor orvane-settings
    echo "Windows programs: build/windows/bin/"
    ;;
  package)
    install_missing "${PACKAGES[@]}"
    version=$(sed -n 's/^project(Orvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    configure build/release -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF
    cmake --build build/release -j"$JOBS" --target orvane orvane-settings orvane-monitor orvane-mesh
    "$0" windows
    # Each system's programs laid out as an installation; the Linux one packs both bundles,
    # taking the Windows programs from its ship/ folder.
    tools/package/stage_linux.sh build/release/bin build/package/linux
    tools/package/stage_windows.sh build/windows/bin build/package/linux/ship/windows-x86_64 build/windows/deps-src
    tools/package/check_linux_bundle.sh build/package/linux
    rm -rf build/package/out
    build/package/linux/orvane --package-game game build/package/out
    # The engine's own bundles also carry the other system's programs in ship/, so either
    # one packs a game for both systems.
    python3 tools/package/add_ship.py build/package/out/Orvane-linux-x86_64.tar.gz Orvane windows-x86_64 \
      build/package/linux/ship/windows-x86_64
    python3 tools/package/add_ship.py build/package/out/Orvane-windows-x86_64.zip Orvane linux-x86_64 build/package/linux
    mkdir -p dist
    for system in linux-x86_64.tar.gz windows-x86_64.zip; do
      mv "build/package/out/Orvane-$system" "dist/orvane-$version-$system"
      echo "dist/orvane-$version-$system"
    done
    ;;
  *)
    echo "usage: $0 run [game options] | test | fuzz NAME [SECONDS] | mutate [SECONDS] | assets | windows | package" >&2
    exit 2
    ;;
esac
