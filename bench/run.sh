#!/usr/bin/env bash
# Builds a Release build with the benchmarks in build/bench and prints one
# section per measured area. A new area is one more *_section function plus its
# build target and its entry in the sections list at the bottom.
# Usage: bench/run.sh  (BENCH_REPETITIONS=N for more repetitions on a busy machine)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh bench

build_dir=build/bench
repetitions="${BENCH_REPETITIONS:-5}"
handler_repetitions=50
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

# Runs the probe $repetitions times in one mode and keeps the smallest value
# of every key it reports, as "key=value" lines.
plain_runs() {
    for ((run = 0; run < repetitions; ++run)); do
        "$probe" "$@"
    done | awk -F= '!($1 in best) || $2 < best[$1] { best[$1] = $2 } END { for (key in best) print key "=" best[key] }'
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
    awk '/^desc: Trigger: Client Request:/ { mark = $5 } /^totals:/ && mark != "" { print mark "=" $2; mark = "" }' \
        "$out".*[0-9]
}

# The value of one key among "key=value" lines.
value_of() {
    awk -F= -v key="$2" '$1 == key { print $2 }' <<<"$1"
}

# Reads "what|ours|floor|target ratio" lines (floor and target may be "-")
# and prints them as the section's table.
ratio_table() {
    awk -F'|' '
        BEGIN { printf "%-36s %12s %12s %8s %8s %5s\n", "what", "ours", "floor", "ratio", "target", "met?" }
        {
            ratio = $3 == "-" ? "-" : sprintf("%.2fx", $2 / $3)
            target = $4 == "-" ? "-" : sprintf("<=%.2fx", $4)
            met = $4 == "-" ? "-" : ($2 / $3 <= $4 ? "yes" : "NO")
            printf "%-36s %12s %12s %8s %8s %5s\n", $1, $2, $3, ratio, target, met
        }'
}

millions() {
    awk -v n="$1" 'BEGIN { printf "%.2f", n / 1e6 }'
}

# Start-up of the real program (notice, then main window) against a bare Qt
# window of the same size started by the same executable.
startup_section() {
    build startup_probe
    section_header "Start-up: program vs bare QWidget 642x694 (offscreen; wall: fastest of $repetitions from the top of main; memory: smallest VmHWM)"
    local ours floor ours_ir floor_ir
    ours="$(plain_runs window)"
    floor="$(plain_runs bare)"
    ours_ir="$(callgrind_run window -- window)"
    floor_ir="$(callgrind_run bare -- bare)"
    local to_notice to_window bare_ir
    to_notice="$(value_of "$ours_ir" notice_painted_ms)"
    to_window="$(($(value_of "$ours_ir" notice_painted_ms) + $(value_of "$ours_ir" window_painted_ms)))"
    bare_ir="$(value_of "$floor_ir" window_painted_ms)"
    local bare_ms
    bare_ms="$(value_of "$floor" window_painted_ms)"
    {
        echo "instructions to notice painted (M)|$(millions "$to_notice")|$(millions "$bare_ir")|-"
        echo "instructions to window painted (M)|$(millions "$to_window")|$(millions "$bare_ir")|2.0"
        echo "wall to notice painted (ms)|$(value_of "$ours" notice_painted_ms)|$bare_ms|-"
        echo "wall to window painted (ms)|$(value_of "$ours" window_painted_ms)|$bare_ms|-"
        echo "peak memory VmHWM (KiB)|$(value_of "$ours" peak_kib | cut -d. -f1)|$(value_of "$floor" peak_kib | cut -d. -f1)|1.25"
    } | ratio_table
}

# One "Berechne" and one weapon choice in list C1, each with the repaint it
# causes, against the 1 ms a click may take before it feels slow.
handlers_section() {
    build startup_probe
    section_header "Handlers: per operation, $handler_repetitions each (instructions: callgrind; wall: fastest of $repetitions plain runs)"
    local wall counted
    wall="$(plain_runs handlers "$handler_repetitions")"
    counted="$(callgrind_run handlers --instr-atstart=no --collect-atstart=no -- handlers "$handler_repetitions")"
    local operation label
    for operation in compute_us weapon_choice_us; do
        label="$([[ $operation == compute_us ]] && echo '"Berechne"' || echo 'weapon choice')"
        echo "$label, instructions/op|$(($(value_of "$counted" "$operation") / handler_repetitions))|-|-"
        echo "$label, wall (us/op)|$(value_of "$wall" "$operation")|1000|1.0"
    done | ratio_table
}

sections=(core_section startup_section handlers_section)

configure
for section in "${sections[@]}"; do
    "$section"
done
