#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a Release build with the benchmarks in build/bench and prints one
# section per measured area, each against a floor measured in the same run.
# A new area is one more *_section function plus its build target and its
# entry in the sections list at the bottom.
# Usage: bench/run.sh  (BENCH_REPETITIONS=N for more repetitions on a busy
# machine, BENCH_SECTIONS="startup_section ..." for some sections only;
# WEB_BENCH_RUNS=N page loads per page in web_section)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh bench

build_dir=build/bench
repetitions="${BENCH_REPETITIONS:-7}"
probe="$build_dir/bench/Klingenmass.startup_probe"
callgrind_dir="$build_dir/callgrind"

# The window sections draw on Qt's offscreen platform; its runtime folder
# must belong to us alone, or Qt complains about its permissions.
runtime_dir="$(mktemp -d)"
trap 'rm -rf "$runtime_dir"' EXIT
export XDG_RUNTIME_DIR="$runtime_dir" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

configure() {
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKLINGENMASS_GUI=ON \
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

# Runs the probe once under callgrind: callgrind_run NAME [VALGRIND OPTION...] -- MODE...
# Prints "mark=instructions" for every mark, counted since the previous mark.
# The profiles stay in $callgrind_dir for callgrind_annotate --inclusive=yes.
callgrind_run() {
    local out="$callgrind_dir/$1.out"
    shift
    local options=()
    while [[ $1 != -- ]]; do
        options+=("$1")
        shift
    done
    shift
    mkdir -p "$callgrind_dir"
    rm -f "$out" "$out".*
    valgrind --tool=callgrind "${options[@]}" --callgrind-out-file="$out" "$probe" "$@" >/dev/null 2>"$out.log"
    local dump
    for dump in $(ls "$out".*[0-9] | sort -t. -k3 -n); do
        awk '/^desc: Trigger: Client Request:/ { mark = $5 } /^totals:/ && mark != "" { print mark "=" $2; mark = "" }' "$dump"
    done
}

# The value of one key among "key=value" lines.
value_of() {
    awk -F= -v key="$2" '$1 == key { print $2 }' <<<"$1"
}

# The median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Reads "what|ours|floor|target ratio" lines (floor and target may be "-")
# and prints them as the section's table.
ratio_table() {
    awk -F'|' '
        BEGIN { printf "%-54s %12s %12s %8s %8s %8s\n", "what", "ours", "floor", "ratio", "target", "met?" }
        {
            ratio = $3 == "-" ? "-" : sprintf("%.2fx", $2 / $3)
            target = $4 == "-" ? "-" : sprintf("<=%.2fx", $4)
            met = $4 == "-" ? "-" : ($2 / $3 <= $4 + 0.005 ? "erreicht" : "verfehlt")
            printf "%-54s %12s %12s %8s %8s %8s\n", $1, $2, $3, ratio, target, met
        }'
}

millions() {
    awk -v n="$1" 'BEGIN { printf "%.2f", n / 1e6 }'
}

start_modes=(bare text notice peer fair_peer window)

# Whole-process wall time of one probe run, in milliseconds: loading the
# shared libraries, start-up, first paint and exit.
wall_ms() {
    local start=$EPOCHREALTIME
    "$probe" "$1" >"$runs_dir/$1.$2.out"
    local end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f\n", (b - a) * 1000 }'
}

# Instructions from process start to a mark: the sum of every dump up to it.
instructions_to() {
    awk -F= -v mark="$2" '{ sum += $2 } $1 == mark { print sum; exit }' <<<"$1"
}

# Start-up of the program against its floors, started by the same
# executable the same way: a bare window, the window with one label of text,
# a message window answered before that window, the naive peer (the
# program's notice, then the same widgets written the obvious way) and the
# fair peer (the naive one in the program's typefaces).
startup_section() {
    build startup_probe
    section_header "Start-up to the main window's first paint (offscreen; wall: whole process, median of $repetitions paired runs; instructions: callgrind from process start; memory: median VmHWM)"
    runs_dir="$(mktemp -d)"
    local run mode
    declare -A wall
    for ((run = 0; run < repetitions; ++run)); do
        for mode in "${start_modes[@]}"; do
            wall[$mode]+="$(wall_ms "$mode" "$run") "
        done
    done
    declare -A counted memory
    for mode in "${start_modes[@]}"; do
        counted[$mode]="$(callgrind_run "$mode" -- "$mode")"
        memory[$mode]="$(cat "$runs_dir/$mode".*.out | awk -F= '$1 == "peak_kib" { print $2 }' | median)"
    done
    local pair_ratio
    pair_ratio="$(paste <(tr ' ' '\n' <<<"${wall[window]}") <(tr ' ' '\n' <<<"${wall[notice]}") |
        awk 'NF == 2 { print $1 / $2 }' | median)"
    {
        for mode in "${start_modes[@]}"; do
            echo "$mode: instructions to first paint (M)|$(millions "$(instructions_to "${counted[$mode]}" window_painted)")|$(millions "$(instructions_to "${counted[notice]}" window_painted)")|-"
        done
        echo "window vs naive peer: instructions to first paint (M)|$(millions "$(instructions_to "${counted[window]}" window_painted)")|$(millions "$(instructions_to "${counted[peer]}" window_painted)")|1.0"
        echo "window vs fair peer: instructions to first paint (M)|$(millions "$(instructions_to "${counted[window]}" window_painted)")|$(millions "$(instructions_to "${counted[fair_peer]}" window_painted)")|0.85"
        echo "window: instructions to the notice's paint (M)|$(millions "$(instructions_to "${counted[window]}" notice_painted)")|$(millions "$(instructions_to "${counted[notice]}" notice_painted)")|1.15"
        for mode in "${start_modes[@]}"; do
            echo "$mode: peak memory VmHWM (KiB)|${memory[$mode]%.*}|${memory[notice]%.*}|$([[ $mode == window ]] && echo 1.12 || echo -)"
        done
        for mode in "${start_modes[@]}"; do
            echo "$mode: whole-process wall (ms, median)|$(tr ' ' '\n' <<<"${wall[$mode]}" | grep . | median)|$(tr ' ' '\n' <<<"${wall[notice]}" | grep . | median)|-"
        done
    } | ratio_table
    echo "window / notice floor, median of the paired wall-time ratios: $(printf '%.2f' "$pair_ratio")x"
    rm -rf "$runs_dir"
}

handler_rows=(10 1000 10000 100000)
handler_runs="${BENCH_HANDLER_RUNS:-3}"

# The median over the runs of one "key=value" figure: figure_median KEY RUN...
figure_median() {
    local key="$1"
    shift
    printf '%s\n' "$@" | awk -F= -v key="$key" '$1 == key { print $2 }' | median
}

# One "Berechne" and one "Neuer Vergleich" with the repaint they cause, at
# rows 10, 1,000, 10,000 and 100,000 of a log whose earlier rows all hold
# comparisons, against the naive peer's cost at row 10; and what one more row
# of log costs in memory.
handlers_section() {
    build startup_probe
    section_header "Berechne + Neuer Vergleich with repaint (instructions: callgrind, per op; wall: median of $handler_runs runs; floor: the naive peer at row 10)"
    local runs=() peer_runs=() run
    for ((run = 0; run < handler_runs; ++run)); do
        runs+=("$("$probe" handlers "${handler_rows[@]}")")
        peer_runs+=("$("$probe" peer_handlers 10)")
    done
    local counted peer_counted
    counted="$(callgrind_run handlers --instr-atstart=no --collect-atstart=no -- handlers "${handler_rows[@]}")"
    peer_counted="$(callgrind_run peer_handlers --instr-atstart=no --collect-atstart=no -- peer_handlers 10)"
    local peer_instructions=$(($(value_of "$peer_counted" row10) / 10))
    local row
    {
        local own_row10=$(($(value_of "$counted" row10) / 10))
        for row in "${handler_rows[@]}"; do
            echo "row $row, instructions/op vs peer at row 10|$(($(value_of "$counted" "row$row") / 10))|$peer_instructions|1.0"
        done
        for row in "${handler_rows[@]:1}"; do
            echo "row $row, instructions/op vs own row 10|$(($(value_of "$counted" "row$row") / 10))|$own_row10|1.1"
        done
        for row in "${handler_rows[@]}"; do
            echo "row $row, wall (us/op) vs peer at row 10|$(figure_median "row${row}_us" "${runs[@]}")|$(figure_median row10_us "${peer_runs[@]}")|-"
            echo "row $row, wall (us/op) vs 1 ms|$(figure_median "row${row}_us" "${runs[@]}")|1000|1.0"
        done
        local first="${handler_rows[1]}" last="${handler_rows[-1]}"
        local bytes
        bytes="$(printf '%s\n' "${runs[@]}" | awk -F= -v a="row${first}_heap" -v b="row${last}_heap" -v rows=$((last - first)) '
            $1 == a { low = $2 } $1 == b { print ($2 - low) / rows }' | median)"
        echo "log memory, bytes per row (rows $first-$last)|${bytes%.*}|150|1.0"
    } | ratio_table
}

# The browser edition against its floor page, from bench/web.sh, which builds
# the page and installs what it needs itself.
web_section() {
    section_header "The page in headless Chromium (bench/web.sh)"
    bench/web.sh
}

read -r -a sections <<<"${BENCH_SECTIONS:-core_section startup_section handlers_section web_section}"

configure
for section in "${sections[@]}"; do
    "$section"
done
