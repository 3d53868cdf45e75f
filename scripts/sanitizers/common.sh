# Sourced by scripts/test-sanitize.sh and scripts/fuzz.sh.

# Several builds may share a small machine: take turns when the lock tool is there
# (unless the caller holds the lock already and says so in RAINLAP_BUILD_LOCK_HELD).
build_in_turn() {
  if [ -z "${RAINLAP_BUILD_LOCK_HELD:-}" ] && command -v flock >/dev/null; then
    flock /tmp/rainlap-build.lock cmake --build "$@"
  else
    cmake --build "$@"
  fi
}

# Any sanitizer report ends the process with an error. Leaks are suppressed for
# third-party libraries only, those that keep memory until the process ends.
export_sanitizer_options() {
  local supp
  supp="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp"
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
  # Mesa's shader cache writes from a thread of its own, which may still be
  # ending when LeakSanitizer stops the process at exit to scan it; this
  # toolchain's scan then reads a stale thread-local block and crashes (a GL
  # test that passed failed with "Tracer caught signal 11", about one run in
  # two under load, never with the cache off). Compiling without the cache
  # costs the sanitizer run a few seconds.
  export MESA_SHADER_CACHE_DISABLE=true
}

# One clang build in build-checked/ serves both scripts: every unit and GL test
# with AddressSanitizer and UBSan, and the fuzz targets, whose libraries carry
# the fuzzer's coverage as well (the tests link them with the sanitizers'
# runtime, which answers the coverage calls with nothing). The libraries they
# share are compiled once. -O1 -g1: the optimisation the sanitizers are made
# for, and line tables enough for their stack traces. The content is the main
# build's when it has made it (as CI's test step has): the generator is not part
# of what this build checks. Needs compiler-cache.sh sourced first.
configure_checked_build() {
  if ! command -v clang++ >/dev/null; then
    echo "$(basename "$0"): clang++ is needed (Debian package clang)" >&2
    exit 1
  fi
  local content=()
  if [ -f build/resources/.content-stamp ]; then
    content=(-DRAINLAP_CONTENT_FROM="$(pwd)/build/resources")
  fi
  generator_for build-checked
  cmake -S . -B build-checked "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${CACHE_LAUNCHER[@]}" "${content[@]}" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DRAINLAP_SANITIZE=ON -DRAINLAP_FUZZ=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="-fno-sanitize-recover=all" -DCMAKE_C_FLAGS="-fno-sanitize-recover=all" >/dev/null
}
