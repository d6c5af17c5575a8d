#!/usr/bin/env bash
# Builds a Release build with the benchmarks in build/bench and prints one
# section per measured area. A new area is one more *_section function plus its
# build target and its entry in the sections list at the bottom.
# Usage: bench/run.sh  (BENCH_REPETITIONS=N for more repetitions on a busy machine)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build/bench
repetitions="${BENCH_REPETITIONS:-5}"

configure() {
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKLINGENMASS_GUI=OFF \
        -DBUILD_TESTING=OFF -DKLINGENMASS_BENCH=ON >/dev/null
}

build() {
    cmake --build "$build_dir" --target "$@"
}

section_header() {
    printf '\n== %s\n' "$1"
}

# Pairs each Ours/Std benchmark by operation and input and prints the fastest
# repetition of each side by side (CPU time).
core_table() {
    awk -F, '
        $1 ~ /_min"$/ {
            gsub(/"/, "", $1)
            sub(/_min$/, "", $1)
            split($1, part, "/")
            side = part[1] ~ /Ours$/ ? "ours" : "std"
            operation = part[1]
            sub(/(Ours|Std)$/, "", operation)
            key = operation "/" part[2]
            if (!(key in seen)) { seen[key] = 1; order[++count] = key }
            time[key, side] = $4
        }
        END {
            printf "%-28s %10s %10s %7s\n", "benchmark", "ours ns", "std ns", "ratio"
            for (i = 1; i <= count; ++i) {
                key = order[i]
                printf "%-28s %10.2f %10.2f %6.2fx\n", key, time[key, "ours"], time[key, "std"],
                    time[key, "ours"] / time[key, "std"]
            }
        }'
}

core_section() {
    build core_bench
    section_header "Core: ParseValueText / FormatValueText vs std::from_chars / std::to_chars (CPU, fastest of $repetitions)"
    "$build_dir/bench/core_bench" --benchmark_repetitions="$repetitions" \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null | core_table
}

sections=(core_section)

configure
for section in "${sections[@]}"; do
    "$section"
done
