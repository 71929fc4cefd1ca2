#!/usr/bin/env bash
# Brings a Debian 12 machine to where it can build and test Pravel: installs
# what is missing (quietly, only when missing), then configures and builds the
# 32-bit product, the 64-bit build, the native build of the archive code
# (AddressSanitizer, UBSan), its threads under ThreadSanitizer (tsan) and its
# fuzz targets (clang's libFuzzer).
#   scripts/setup.sh            install and build everything
#   scripts/setup.sh i686       install, then build only the named builds
#   scripts/setup.sh bench      the native build for benchmarks (optimized, no
#                               sanitizers) and what the benchmark needs
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  cmake ninja-build g++ zlib1g-dev googletest python3
  gcc-mingw-w64-i686 g++-mingw-w64-i686 gcc-mingw-w64-x86-64 g++-mingw-w64-x86-64
  mingw-w64-tools libz-mingw-w64-dev libwine-dev
  wine wine32:i386 wine64
  xvfb xauth x11-utils imagemagick
  unzip zip libarchive-tools p7zip-full
  wixl msitools osslsigncode openssl
)
# Only the benchmark's chart needs these.
bench_packages=(gnuplot-nox)
# The fuzz build's compiler, with libFuzzer and the sanitizers' runtimes, and
# libarchive, through which a target reads the archives back.
fuzz_packages=(clang-14 libclang-rt-14-dev libarchive-dev)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }

builds=("$@")
((${#builds[@]})) || builds=(i686 x86_64 native tsan fuzz)
for b in "${builds[@]}"; do
  if [ "$b" = bench ]; then packages+=("${bench_packages[@]}"); fi
  if [ "$b" = fuzz ]; then packages+=("${fuzz_packages[@]}"); fi
done

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
if ((${#missing[@]})); then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

jobs=$(nproc)
for b in "${builds[@]}"; do
  dir="$root/build/$b"
  case "$b" in
    i686|x86_64) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$b-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release) ;;
    native) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRAVEL_SANITIZE=ON) ;;
    tsan) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRAVEL_THREAD_SANITIZER=ON) ;;
    bench) args=(-DCMAKE_BUILD_TYPE=Release -DPRAVEL_SANITIZE=OFF) ;;
    fuzz) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
                -DPRAVEL_FUZZ=ON) ;;
    *) echo "setup: unknown build '$b' (i686, x86_64, native, tsan, fuzz or bench)" >&2; exit 2 ;;
  esac
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
  fi
  echo "setup: building $b"
  if ! cmake --build "$dir" -j "$jobs" >"$dir/build.log" 2>&1; then
    grep -v -E '^\[[0-9]+/[0-9]+\] ' "$dir/build.log" | tail -n 60 >&2
    echo "setup: the $b build failed; the whole log is $dir/build.log" >&2
    exit 1
  fi
done
