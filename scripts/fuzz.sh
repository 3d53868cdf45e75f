#!/usr/bin/env bash
# Builds the four libFuzzer targets with clang into build-fuzz/ and runs each
# for a bounded time from its seed corpus (default 30 s each, two minutes in
# all; set RAINLAP_FUZZ_SECONDS to change it). The seeds are in fuzz/corpus/,
# but the replay reader's, which the game's own encoder writes
# (fuzz/ReplaySeeds.cpp). New inputs go to build-fuzz/corpus/, and an input
# that crashes is kept in build-fuzz/crashes/ and fails the run. The text target
# needs a display: without one, scripts/with-display.sh gives it Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${RAINLAP_FUZZ_SECONDS:-30}
source scripts/sanitizers/common.sh
source scripts/compiler-cache.sh
bash scripts/install-deps.sh
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is needed for libFuzzer (Debian package clang)" >&2
  exit 1
fi
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAINLAP_FUZZ=ON "${CACHE_LAUNCHER[@]}" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
build_in_turn build-fuzz -j"$(nproc)" --target fuzz_shader_source fuzz_text_print \
  fuzz_replay_file replay_seeds fuzz_player_files

export_sanitizer_options
cd build-fuzz
mkdir -p crashes
run() {
  local target=$1 max_len=$2 seeds=$3
  shift 3
  mkdir -p "corpus/$target"
  echo "== $target: ${seconds} s"
  bash "$root/scripts/with-display.sh" "./fuzz/fuzz_$target" "corpus/$target" "$seeds" \
    -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="crashes/$target-" -print_final_stats=1 "$@"
}
run shader_source 8192 "$root/fuzz/corpus/shader_source" -dict="$root/fuzz/shader_source.dict"
run text_print 2048 "$root/fuzz/corpus/text_print"
./fuzz/replay_seeds seeds/replay_file
run replay_file 65536 seeds/replay_file
run player_files 4096 "$root/fuzz/corpus/player_files"
