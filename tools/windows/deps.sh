#!/usr/bin/env bash
# Builds the third-party libraries of the Windows build from Debian's own source packages,
# with the MinGW-w64 cross compiler, into a prefix that later runs reuse.
#
#   tools/windows/deps.sh BUILD_DIR     prints the prefix's path on its last line
#
# The sources come through a private apt configuration inside BUILD_DIR/apt (its own source
# list, state, cache and lists; the machine's keyring): the machine's apt setup is never
# touched. Each library is taken at the source version of the Linux package the Linux build
# uses, so both systems run the same library code.
#
# The prefix lives in the user's cache folder, not in the build folder: deleting build/ or
# making a fresh clone (or git worktree) of the repository on the same machine reuses it.
# Its name is a hash of the compiler's version and every library's version, so a new
# version builds a new prefix instead of mixing old and new objects. Each finished library
# leaves a stamp named by a hash of its own recipe, the toolchain file and the recipes of
# the libraries before it: a changed recipe rebuilds that library and the ones after it,
# an interrupted build resumes where it stopped, and a warm machine builds nothing. A lock
# keeps two checkouts from building the same prefix at once. Compiles go through ccache
# when it is there.
set -euo pipefail

build_dir=$(realpath -m "${1:?usage: $0 BUILD_DIR}")
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/mingw-w64.cmake
host=x86_64-w64-mingw32
jobs=${ORVANE_DEPS_JOBS:-2}
heavy() { nice -n 19 "$@"; }   # the machine is shared: builds run at the lowest priority

# Linux package the build uses -> Debian source package built for Windows.
declare -A SOURCE_OF=(
  [libsdl2-dev]=libsdl2
  [libsdl2-mixer-dev]=libsdl2-mixer
  [libfreetype-dev]=freetype
  [libepoxy-dev]=libepoxy
  [glslang-dev]=glslang
  [libspirv-cross-c-shared-dev]=spirv-cross
  [googletest]=googletest
  [libstb-dev]=libstb
  [libimgui-dev]=imgui
  [libphysfs-dev]=libphysfs
)
# Small ones first: a recipe that fails, fails early. SDL2_mixer needs SDL2.
# Dear ImGui and PhysicsFS came later: they are last so the stamps of the others stay as
# they were.
ORDER=(libstb libepoxy freetype googletest spirv-cross libsdl2 libsdl2-mixer glslang imgui libphysfs)
# Libraries whose recipe replaces all of its own files, so the prefix need not be renamed
# for a new version of them (nor for their coming): their stamp carries the version.
SELF_CONTAINED=(imgui libphysfs)
# Libraries the programs can do without. When Debian's mirror lacks their sources (seen:
# libphysfs 3.0.2-6 answers 404), the others are built and the programs go without them
# (the Windows game then reads no zip archives); the stamp keeps this until the recipe
# or the version changes.
OPTIONAL=(libphysfs)

# --- Sources through a private apt configuration ---
apt_dir=$build_dir/apt
src_root=$build_dir/deps-src
APT=(apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/parts"
     -o Dir::State="$apt_dir/state" -o Dir::State::Lists="$apt_dir/state/lists"
     -o Dir::Cache="$apt_dir/cache" -o Dir::State::status=/var/lib/dpkg/status
     -o Debug::NoLocking=1 -o APT::Sandbox::User=root)

# The machine's Debian sources (deb822 form) as deb-src entries, and fresh lists.
apt_setup() {
  mkdir -p "$apt_dir/parts" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$src_root"
  sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt_dir/parts/debian-src.sources"
  "${APT[@]}" update >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }
  APT_READY=1
}
APT_READY=

# The source version behind a binary package: the installed one, else apt's candidate
# (from the machine's lists, else from the private ones).
candidate_source_version() {  # apt-cache command..., package
  "$@" 2>/dev/null | awk -F': ' '/^Source:/ && $2 ~ /\(/ {sub(/.*\(/, "", $2); sub(/\).*/, "", $2); src=$2}
                                 /^Version:/ && !ver {ver=$2} END {print (src ? src : ver)}'
}
source_version() {  # binary package -> $v
  v=$(dpkg-query -W -f='${db:Status-Abbrev} ${source:Version}' "$1" 2>/dev/null | awk '/^ii/ {print $2}')
  [ -n "$v" ] || v=$(candidate_source_version apt-cache show --no-all-versions "$1")
  if [ -z "$v" ]; then
    [ -n "$APT_READY" ] || apt_setup
    v=$(candidate_source_version apt-cache "${APT[@]:1}" show --no-all-versions "$1")
  fi
  [ -n "$v" ] || { echo "deps: no version of $1 is known to apt" >&2; exit 1; }
}

declare -A VERSION=()
for bin in "${!SOURCE_OF[@]}"; do
  source_version "$bin"
  VERSION[${SOURCE_OF[$bin]}]=$v
done

# Unpacks source package $1 (at its pinned version) and prints its folder.
fetch() {
  local name=$1 ver=${VERSION[$1]}
  local dir=$src_root/$name-$ver
  if [ ! -f "$dir/.unpacked" ]; then
    local dl=$src_root/download/$name-$ver
    rm -rf "$dl" "$dir"
    mkdir -p "$dl"
    if (cd "$dl" && "${APT[@]}" source --download-only "$name=$ver" >"$dl/fetch.log" 2>&1); then
      # apt has checked every file against the signed Sources index.
      dpkg-source --no-check -x "$dl"/*.dsc "$dir" >"$dl/unpack.log" 2>&1 ||
        { cat "$dl/unpack.log" >&2; exit 1; }
    else
      # A mirror that lacks the Debian packaging part (seen: libepoxy 1.5.10-1's
      # debian.tar.xz answers 404) still has the upstream tarball: build that as is.
      (cd "$dl" && rm -f ./*.orig.* ./*.debian.* ./*.diff.* &&
        "${APT[@]}" source --download-only --tar-only "$name=$ver" >>"$dl/fetch.log" 2>&1) ||
        { cat "$dl/fetch.log" >&2; exit 1; }
      echo "deps: $name $ver: Debian's packaging part is not on the mirror; building the upstream tarball as is" >&2
      mkdir -p "$dir"
      tar -xf "$dl"/*.orig.tar.* -C "$dir" --strip-components=1
    fi
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

cmake_dep() {  # name, source-subdir ("" for the top), cmake args...
  local name=$1 sub=$2; shift 2
  local src bld=$build_dir/deps-build/$name
  src=$(fetch "$name")
  rm -rf "$bld"
  mkdir -p "$build_dir/deps-build"
  heavy cmake -S "$src${sub:+/$sub}" -B "$bld" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${LAUNCHER[@]}" \
    -DORVANE_DEPS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$bld.configure.log" 2>&1 || { tail -40 "$bld.configure.log" >&2; exit 1; }
  heavy cmake --build "$bld" -j"$jobs" >"$bld.build.log" 2>&1 || { tail -40 "$bld.build.log" >&2; exit 1; }
  cmake --install "$bld" >"$bld.install.log" 2>&1 || { tail -40 "$bld.install.log" >&2; exit 1; }
}

build_libsdl2() {
  cmake_dep libsdl2 "" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
}

build_libsdl2-mixer() {
  # Only the built-in decoders: WAV, OGG (stb_vorbis) and MP3 (dr_mp3); no outside codec.
  cmake_dep libsdl2-mixer "" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_CMD=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

build_freetype() {
  # FreeType's own zlib copy; no PNG, bzip2, brotli or HarfBuzz (the engine draws outlines).
  cmake_dep freetype "" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_libepoxy() {
  local src bld=$build_dir/deps-build/libepoxy cross=$build_dir/deps-build/meson-cross.txt
  src=$(fetch libepoxy)
  mkdir -p "$build_dir/deps-build"
  cat >"$cross" <<EOF
[binaries]
c = [$CCACHE'$host-gcc-posix']
cpp = [$CCACHE'$host-g++-posix']
ar = '$host-ar'
strip = '$host-strip'
windres = '$host-windres'
pkg-config = 'false'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
  rm -rf "$bld"
  heavy meson setup "$bld" "$src" --cross-file "$cross" --prefix "$prefix" --libdir lib --buildtype release \
    -Ddefault_library=static -Dtests=false -Degl=no -Dglx=no -Dx11=false -Ddocs=false \
    >"$bld.configure.log" 2>&1 || { tail -40 "$bld.configure.log" >&2; exit 1; }
  heavy ninja -C "$bld" -j"$jobs" >"$bld.build.log" 2>&1 || { tail -40 "$bld.build.log" >&2; exit 1; }
  ninja -C "$bld" install >"$bld.install.log" 2>&1 || { tail -40 "$bld.install.log" >&2; exit 1; }
}

build_glslang() {
  # The binaries' folder also builds glslang-default-resource-limits, which the engine uses.
  cmake_dep glslang "" -DENABLE_OPT=OFF -DENABLE_GLSLANG_BINARIES=ON -DENABLE_HLSL=ON \
    -DENABLE_CTEST=OFF -DBUILD_TESTING=OFF -DENABLE_SPVREMAPPER=OFF -DSKIP_GLSLANG_INSTALL=OFF \
    -DENABLE_PCH=OFF -DPython3_EXECUTABLE=/usr/bin/python3
}

build_spirv-cross() {
  cmake_dep spirv-cross "" -DSPIRV_CROSS_SHARED=OFF -DSPIRV_CROSS_STATIC=ON -DSPIRV_CROSS_CLI=OFF \
    -DSPIRV_CROSS_ENABLE_TESTS=OFF -DSPIRV_CROSS_ENABLE_C_API=ON
}

build_googletest() {
  cmake_dep googletest "" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF
}

build_libstb() {
  # stb's headers plus one object with the implementations the engine uses.
  local src out=$build_dir/deps-build/libstb
  src=$(fetch libstb)
  mkdir -p "$out" "$prefix/include/stb" "$prefix/lib/pkgconfig"
  cp "$src"/stb_*.h "$prefix/include/stb/"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include "stb_image.h"\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n' >"$out/stb.c"
  heavy "$host-gcc-posix" -O2 -I"$src" -c "$out/stb.c" -o "$out/stb.o"
  rm -f "$prefix/lib/libstb.a"
  "$host-ar" rcs "$prefix/lib/libstb.a" "$out/stb.o"
  cat >"$prefix/lib/pkgconfig/stb.pc" <<EOF
prefix=$prefix
Name: stb
Description: stb single-file libraries (image load and write)
Version: 0.0
Libs: -L\${prefix}/lib -lstb
Cflags: -I\${prefix}/include/stb
EOF
}

build_imgui() {
  # The core of Dear ImGui (no backend: the engine draws it through its own device) into
  # a static library, with the include folder and pkg-config name of Debian's libimgui-dev.
  local src out=$build_dir/deps-build/imgui f objs=()
  src=$(fetch imgui)
  rm -rf "$out" "$prefix/include/imgui" "$prefix/lib/libimgui.a" "$prefix/lib/pkgconfig/imgui.pc"
  mkdir -p "$out" "$prefix/include/imgui" "$prefix/lib/pkgconfig"
  for f in imgui imgui_draw imgui_tables imgui_widgets; do
    heavy ${CCACHE:+ccache} "$host-g++-posix" -O2 -I"$src" -c "$src/$f.cpp" -o "$out/$f.o"
    objs+=("$out/$f.o")
  done
  "$host-ar" rcs "$prefix/lib/libimgui.a" "${objs[@]}"
  cp "$src"/imconfig.h "$src"/imgui.h "$src"/imgui_internal.h "$src"/imstb_*.h "$prefix/include/imgui/"
  cat >"$prefix/lib/pkgconfig/imgui.pc" <<EOF
prefix=$prefix
Name: imgui
Description: Dear ImGui core
Version: ${VERSION[imgui]%%+*}
Libs: -L\${prefix}/lib -limgui
Cflags: -I\${prefix}/include/imgui
EOF
}

build_libphysfs() {
  # The zip reader only (game archives), static; PhysicsFS installs no pkg-config file on
  # Windows, so the recipe writes the one the engine asks for.
  rm -rf "$prefix/include/physfs.h" "$prefix/lib/libphysfs.a" "$prefix/lib/pkgconfig/physfs.pc"
  (fetch libphysfs >/dev/null) || return 1
  cmake_dep libphysfs "" -DPHYSFS_BUILD_SHARED=OFF -DPHYSFS_BUILD_STATIC=ON -DPHYSFS_BUILD_TEST=OFF \
    -DPHYSFS_BUILD_DOCS=OFF -DPHYSFS_ARCHIVE_ZIP=ON -DPHYSFS_ARCHIVE_7Z=OFF -DPHYSFS_ARCHIVE_GRP=OFF \
    -DPHYSFS_ARCHIVE_WAD=OFF -DPHYSFS_ARCHIVE_HOG=OFF -DPHYSFS_ARCHIVE_MVL=OFF -DPHYSFS_ARCHIVE_QPAK=OFF \
    -DPHYSFS_ARCHIVE_SLB=OFF -DPHYSFS_ARCHIVE_ISO9660=OFF -DPHYSFS_ARCHIVE_VDF=OFF
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/physfs.pc" <<EOF
prefix=$prefix
Name: physfs
Description: PhysicsFS (zip archives)
Version: ${VERSION[libphysfs]%%-*}
Libs: -L\${prefix}/lib -lphysfs
Cflags: -I\${prefix}/include
EOF
}

LAUNCHER=()
CCACHE=
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  CCACHE="'ccache', "
fi

keyed() { local s; for s in "${SELF_CONTAINED[@]}"; do [ "$s" != "$1" ] || return 1; done; }
key=$( { "$host-g++-posix" --version | head -1
         for s in "${ORDER[@]}"; do keyed "$s" || continue; echo "$s ${VERSION[$s]}"; done; } |
       sha256sum | cut -c1-16)
prefix=${XDG_CACHE_HOME:-$HOME/.cache}/orvane/windows-deps/$key
mkdir -p "$prefix/.stamps"
exec 9>"$prefix/.lock"
flock 9

# Stamp names: library, version and a hash of the recipes (without comments) so far.
declare -A STAMP=()
chain=$( { cat "$toolchain"; declare -f cmake_dep; } | sha256sum | cut -c1-16)
for s in "${ORDER[@]}"; do
  chain=$(printf '%s\n%s %s\n%s' "$chain" "$s" "${VERSION[$s]}" "$(declare -f "build_$s")" | sha256sum | cut -c1-16)
  STAMP[$s]=$prefix/.stamps/$s-$chain
done
all_done() { for s in "${ORDER[@]}"; do [ -f "${STAMP[$s]}" ] || return 1; done; }
if all_done; then
  echo "$prefix"
  exit 0
fi

start=$(date +%s)
[ -n "$APT_READY" ] || apt_setup
for s in "${ORDER[@]}"; do
  [ -f "${STAMP[$s]}" ] && continue
  t0=$(date +%s)
  echo "deps: building $s ${VERSION[$s]} for Windows" >&2
  if [[ " ${OPTIONAL[*]} " == *" $s "* ]]; then
    "build_$s" || echo "deps: $s ${VERSION[$s]} could not be fetched: the programs are built without it" >&2
  else
    "build_$s"
  fi
  echo "deps: $s took $(( $(date +%s) - t0 )) s" >&2
  touch "${STAMP[$s]}"
done
echo "deps: all libraries built in $(( $(date +%s) - start )) s into $prefix" >&2
echo "$prefix"
