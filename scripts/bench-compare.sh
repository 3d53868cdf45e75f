#!/usr/bin/env bash
# Compares two versions of the game with the benchmark, so that a regression
# in start-up or frame cost is found in minutes, not rounds later:
#
#   bash scripts/bench-compare.sh A B [runs] [-- benchmark arguments]
#
# A and B are commits (anything git names) or build folders that hold a
# rainlap-bench. Commits are built into folders of their own under
# build-compare/ (kept for the next comparison). The two benchmarks then run
# alternately, `runs` times each (default 3), from their own build folders,
# so that the machine's drift falls on both alike; the medians of the key
# figures, each with its lowest and highest run, are printed side by side.
# The benchmark's arguments default to "100 300" (the drive CI measures);
# `-- --quality full 100 300` measures full. Nothing else should run
# meanwhile: the figures are wall and CPU times.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ $# -lt 2 ]; then
  sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
a=$1
b=$2
shift 2
runs=3
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  runs=$1
  shift
fi
[ "${1:-}" = "--" ] && shift
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(100 300)

# A build folder with a benchmark for `what`: the folder itself, or a build of the commit.
bench_folder() {
  local what=$1
  if [ -x "$what/rainlap-bench" ]; then
    (cd "$what" && pwd)
    return
  fi
  local commit
  commit=$(git rev-parse --verify --quiet "$what^{commit}") || {
    echo "bench-compare: $what is neither a build folder with rainlap-bench nor a commit" >&2
    exit 2
  }
  local tree="$root/build-compare/${commit:0:12}"
  if [ ! -x "$tree/build/rainlap-bench" ]; then
    rm -rf "$tree"
    mkdir -p "$root/build-compare"
    git worktree add --detach --force "$tree" "$commit" >&2
    (cd "$tree" && source scripts/compiler-cache.sh &&
      cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${CACHE_LAUNCHER[@]}" >/dev/null &&
      cmake --build build -j"$(nproc)" --target rainlap-bench rainlap_shaders rainlap_content >&2)
  fi
  echo "$tree/build"
}

folder_a=$(bench_folder "$a")
folder_b=$(bench_folder "$b")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for run in $(seq 1 "$runs"); do
  for side in a b; do
    folder=folder_$side
    echo "run $run of $runs: $side (${!folder})" >&2
    (cd "${!folder}" && SDL_AUDIODRIVER=dummy bash "$root/scripts/with-display.sh" ./rainlap-bench "${args[@]}") |
      grep '^frame_ms ' >>"$out/$side"
  done
done

python3 - "$out/a" "$out/b" "$a" "$b" <<'EOF'
import statistics
import sys

KEYS = ["startup_ms", "day_p50_layers", "day_p99_layers", "night_p50_layers", "night_p99_layers",
        "cpu_day_p50_layers", "cpu_night_p50_layers", "scale_p50", "allocs_per_frame", "layer_ms"]


def figures(path):
    runs = []
    with open(path) as f:
        for line in f:
            runs.append(dict(word.split("=", 1) for word in line.split()[1:] if "=" in word))
    return runs


a, b = figures(sys.argv[1]), figures(sys.argv[2])
# The range beside each median: a goal may have to hold in every run, not in the middle one.
print("median (lowest-highest) of %d runs each  %22s %22s" % (min(len(a), len(b)), sys.argv[3][:22], sys.argv[4][:22]))
for key in KEYS:
    values = [[float(run[key]) for run in side if key in run] for side in (a, b)]
    if all(values):
        shown = ["%.2f (%.2f-%.2f)" % (statistics.median(v), min(v), max(v)) for v in values]
        print("%-26s %29s %22s" % (key, shown[0], shown[1]))
EOF
