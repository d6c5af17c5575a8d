#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --parallel "$(nproc)"
ctest --test-dir build/release --output-on-failure --parallel "$(nproc)" -LE openbox
# The desktop tests each start their own X server with openbox, one at a time.
# On a busy machine openbox now and then gives a new window no frame within
# the test's bound, so a failed run is repeated twice before it counts.
ctest --test-dir build/release --output-on-failure -L openbox --repeat until-pass:3
# The browser edition: the core's tests on WebAssembly, the page in headless Chromium.
scripts/web.sh test
