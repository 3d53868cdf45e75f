# Sourced by the build scripts. With ccache installed, compiled objects are kept
# between builds and between clones: paths under the project are hashed relative
# to it, so a fresh clone anywhere (CI's included) reuses what another compiled.
# CACHE_LAUNCHER holds the configure options (empty without ccache).
CACHE_LAUNCHER=()
if command -v ccache >/dev/null; then
  CCACHE_BASEDIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  export CCACHE_BASEDIR
  export CCACHE_NOHASHDIR=true
  CACHE_LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
