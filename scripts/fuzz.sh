#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and fuzzes ParseValueText for RUNS
# inputs (default 2000000). The fuzzer grows its corpus in a copy under
# build/fuzz, so the seeds in the repository stay as committed; a finding is
# written to build/fuzz/artifacts/ and makes the script fail.
# Usage: scripts/fuzz.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test

runs="${1:-2000000}"
build_dir=build/fuzz
work_corpus="$build_dir/corpus/parse_value_text"

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DKLINGENMASS_GUI=OFF -DBUILD_TESTING=OFF -DKLINGENMASS_FUZZ=ON >/dev/null
cmake --build "$build_dir" --target fuzz_parse_value_text

mkdir -p "$work_corpus" "$build_dir/artifacts"
cp -f fuzz/corpus/parse_value_text/* "$work_corpus/"

# 256 bytes leave room for long runs of blanks and leading zeros while keeping
# the fuzzer on texts a value box can plausibly hold.
"$build_dir/fuzz/fuzz_parse_value_text" -runs="$runs" -max_len=256 -print_final_stats=1 \
    -dict=fuzz/parse_value_text.dict -artifact_prefix="$build_dir/artifacts/" "$work_corpus"
