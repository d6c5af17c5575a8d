#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs each in turn for RUNS inputs
# (default 2000000), or SECONDS seconds when given, whichever ends first. Each
# fuzzer grows its corpus in a copy under build/fuzz, so the seeds in the
# repository stay as committed. Each run's output goes to build/fuzz/logs/;
# the script prints the final figures, or the end of the log and the input
# written to build/fuzz/artifacts/ when a fuzzer finds something, and fails.
# Usage: scripts/fuzz.sh [RUNS] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test

runs="${1:-2000000}"
seconds="${2:-0}"
build_dir=build/fuzz

# Target and the longest input it is given. A value box takes texts of up to
# 4096 bytes here; its long-text build repeats one character of a short input
# up to past the box's 32767 characters.
targets=(
    "value_box 4096"
    "value_box_long 256"
    "format_value_text 256"
    "compute_modifiers 256"
    "comparison_log 128"
    "journal_reader 4096"
)

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    -DKLINGENMASS_GUI=OFF -DBUILD_TESTING=OFF -DKLINGENMASS_FUZZ=ON >/dev/null
cmake --build "$build_dir" --target $(printf 'fuzz_%s ' "${targets[@]%% *}")

mkdir -p "$build_dir/artifacts" "$build_dir/logs"
for entry in "${targets[@]}"; do
    read -r target max_len <<<"$entry"
    work_corpus="$build_dir/corpus/$target"
    mkdir -p "$work_corpus"
    cp -f "fuzz/corpus/$target"/* "$work_corpus/"
    dict=()
    [ -f "fuzz/${target%_long}.dict" ] && dict=(-dict="fuzz/${target%_long}.dict")
    log="$build_dir/logs/$target.log"
    echo "== fuzz_$target"
    if ! "$build_dir/fuzz/fuzz_$target" -runs="$runs" -max_total_time="$seconds" -max_len="$max_len" \
        -print_final_stats=1 "${dict[@]}" -artifact_prefix="$build_dir/artifacts/$target-" "$work_corpus" \
        >"$log" 2>&1; then
        tail -n 40 "$log"
        exit 1
    fi
    grep -E '^(Done|stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb))' "$log"
done
