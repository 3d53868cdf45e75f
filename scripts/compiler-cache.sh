# Sourced by the build scripts. With ccache installed, compiled objects are kept
# between builds and between clones: paths under the project are hashed relative
# to it, so a fresh clone anywhere (CI's included) reuses what another compiled.
# CACHE_LAUNCHER holds the configure options (empty without ccache).
# generator_for DIR sets GENERATOR to the configure options for a build folder:
# Ninja where it is installed, for a folder not yet configured with another
# generator (CMake refuses to switch one). Ninja starts a target's compiles
# before the libraries it links are done, where make waits for them.
CACHE_LAUNCHER=()
if command -v ccache >/dev/null; then
  CCACHE_BASEDIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  export CCACHE_BASEDIR
  export CCACHE_NOHASHDIR=true
  # The tests' precompiled header: without these ccache compiles anything that
  # uses one uncached.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  CACHE_LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

generator_for() {
  GENERATOR=()
  if command -v ninja >/dev/null && ! grep -qs '^CMAKE_GENERATOR:INTERNAL=Unix Makefiles' "$1/CMakeCache.txt"; then
    GENERATOR=(-G Ninja)
  fi
}
