#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Line and branch coverage of core/ and ui/ from the whole test suite.
# Prints the summary and writes an HTML report to build/coverage/html.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh coverage
build=build/coverage
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="--coverage -O0" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
find "$build" -name "*.gcda" -delete
ctest --test-dir "$build" --parallel "$(nproc)" --output-on-failure >/dev/null
lcov --quiet --capture --rc lcov_branch_coverage=1 --directory "$build" --output-file "$build/all.info" \
    2>"$build/capture.log"
lcov --quiet --rc lcov_branch_coverage=1 --extract "$build/all.info" "$PWD/core/*" "$PWD/ui/*" \
    --output-file "$build/project.info"
genhtml --quiet --branch-coverage --output-directory "$build/html" "$build/project.info" >/dev/null
for part in core ui; do
    echo "== $part/"
    lcov --rc lcov_branch_coverage=1 --extract "$build/project.info" "$PWD/$part/*" --output-file "$build/$part.info" \
        2>/dev/null | grep -E '^\s+(lines|branches)'
done
echo "HTML report: $build/html/index.html"
