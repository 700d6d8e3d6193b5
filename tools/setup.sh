#!/usr/bin/env bash
# Sets up a Debian 12 machine for Zelmora and builds it.
#   tools/setup.sh run       install what is missing, build, start the program
#   tools/setup.sh test      install what is missing, build, run the whole test suite
#   tools/setup.sh sanitize  the same tests in an AddressSanitizer + UBSan build (build-asan/)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-test}

packages=(g++ cmake make qt6-base-dev qt6-svg-dev libsqlite3-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-wine xvfb xauth libgl-dev)
# The install and Debian package tests: the desktop's validators, dpkg-shlibdeps.
packages+=(desktop-file-utils appstream dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
build() {  # build DIR [cmake options]
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j"$jobs"
}

case "$mode" in
  run)
    build build
    exec build/bin/zelmora "${@:2}"
    ;;
  test)
    build build
    QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
    ;;
  sanitize)
    build build-asan -DZELMORA_SANITIZE=ON -DZELMORA_BENCHMARKS=OFF
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900
    ;;
  *)
    echo "usage: tools/setup.sh run|test|sanitize" >&2
    exit 2
    ;;
esac
