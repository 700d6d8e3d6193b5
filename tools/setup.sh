#!/usr/bin/env bash
# Sets up a Debian 12 machine for Zelmora and builds it.
#   tools/setup.sh run       install what is missing, build, start the program
#   tools/setup.sh build     install what is missing, build (no tests run)
#   tools/setup.sh test      install what is missing, build, run the whole test suite
#   tools/setup.sh sanitize  the same tests in an AddressSanitizer + UBSan build (build-asan/)
#   tools/setup.sh fuzz [S]  each libFuzzer target in fuzz/ for S seconds (60) on its corpus
#                            (clang build in build-fuzz/); `test` runs it too
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-test}

packages=(g++ cmake make qt6-base-dev qt6-svg-dev libsqlite3-dev libssl-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-wine xvfb xauth libgl-dev clang libclang-rt-14-dev python3)
# The install and Debian package tests: the desktop's validators, dpkg-shlibdeps.
packages+=(desktop-file-utils appstream dpkg-dev)
# The real X server check: a window manager, X input, the accessibility bus and its Python.
packages+=(openbox xdotool dbus-x11 at-spi2-core python3-pyatspi)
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

# Each fuzz target for $1 seconds, from the corpus in fuzz/corpus/<target> (read, never written:
# new inputs go to a scratch folder). Fails on a crash, a leak or a broken oracle.
fuzz() {
  local seconds=${1:-60}
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELMORA_FUZZ=ON \
    -DZELMORA_TESTS=OFF -DZELMORA_BENCHMARKS=OFF
  cmake --build build-fuzz -j"$jobs" --target fuzz_prop_codec fuzz_store_open fuzz_csv_read
  for target in prop_codec store_open csv_read; do
    local scratch
    scratch=$(mktemp -d)
    echo "fuzz_$target: ${seconds}s"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      build-fuzz/bin/fuzz_$target -max_total_time="$seconds" -max_len=65536 -timeout=20 \
      -print_final_stats=1 -artifact_prefix="$scratch/" "$scratch" "fuzz/corpus/$target" 2>&1 |
      grep -E "^(stat::|INFO: Running|#[0-9]+ +DONE|==|SUMMARY|artifact)" || true
    test "${PIPESTATUS[0]}" -eq 0 || { echo "fuzz_$target failed; input in $scratch" >&2; return 1; }
    rm -rf "$scratch"
  done
}

case "$mode" in
  run)
    build build
    exec build/bin/zelmora "${@:2}"
    ;;
  build)
    build build
    ;;
  test)
    build build
    fuzz 60  # first, so that the test summary closes the output
    QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
    ;;
  fuzz)
    fuzz "${2:-60}"
    ;;
  sanitize)
    build build-asan -DZELMORA_SANITIZE=ON -DZELMORA_BENCHMARKS=OFF
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900
    ;;
  *)
    echo "usage: tools/setup.sh run|build|test|sanitize|fuzz [seconds]" >&2
    exit 2
    ;;
esac
