#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --parallel "$(nproc)"
ctest --test-dir build/release --output-on-failure --parallel "$(nproc)"
# The browser edition: the core's tests on WebAssembly, the page in headless Chromium.
scripts/web.sh test
