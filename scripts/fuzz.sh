#!/usr/bin/env bash
# Builds the five libFuzzer targets with clang into build-checked/ (the tree the
# sanitizer tests use, see scripts/sanitizers/common.sh) and runs each
# for a bounded time from its seed corpus (default 30 s each, a minute and a
# half in all, two at a time; set RAINLAP_FUZZ_SECONDS to change it). The seeds
# are in fuzz/corpus/, but the replay reader's, which the game's own encoder
# writes (fuzz/ReplaySeeds.cpp), and the course reader's, which also start from
# the built-in courses (courses/). New inputs go to build-checked/corpus/, and an input
# that crashes is kept in build-checked/crashes/ and fails the run; each target's
# log is in build-checked/logs/. The text target
# needs a display: without one, scripts/with-display.sh gives it Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${RAINLAP_FUZZ_SECONDS:-30}
source scripts/sanitizers/common.sh
source scripts/compiler-cache.sh
bash scripts/install-deps.sh
configure_checked_build
build_in_turn build-checked -j"$(nproc)" --target fuzz_shader_source fuzz_text_print \
  fuzz_replay_file replay_seeds fuzz_player_files fuzz_course_file

export_sanitizer_options
cd build-checked
mkdir -p crashes logs
run() {
  local target=$1 max_len=$2 seeds=$3
  shift 3
  mkdir -p "corpus/$target"
  bash "$root/scripts/with-display.sh" "./fuzz/fuzz_$target" "corpus/$target" "$seeds" \
    -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="crashes/$target-" -print_final_stats=1 "$@" >"logs/$target.log" 2>&1
}
# Each fuzzer keeps one core busy: two at a time fill the machine, and the
# five take little more than half as long as one after the other. Each one's log follows it.
pair() {
  local failed=0 pids=() names=()
  while [ $# -gt 0 ]; do
    local name=$1
    shift
    local args=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    run "$name" "${args[@]}" &
    pids+=($!)
    names+=("$name")
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed=1
    echo "== ${names[$i]}: ${seconds} s"
    tail -n 20 "logs/${names[$i]}.log"
  done
  return $failed
}
./fuzz/replay_seeds seeds/replay_file
status=0
pair shader_source 8192 "$root/fuzz/corpus/shader_source" -dict="$root/fuzz/shader_source.dict" -- \
  text_print 2048 "$root/fuzz/corpus/text_print" || status=1
pair replay_file 65536 seeds/replay_file -- player_files 4096 "$root/fuzz/corpus/player_files" || status=1
# A fifth has the machine to itself; the built-in courses are seeds beside its own.
pair course_file 16384 "$root/fuzz/corpus/course_file" "$root/courses" || status=1
exit $status
