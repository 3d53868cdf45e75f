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
