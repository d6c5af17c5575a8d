#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser edition's size and start-up in headless Chromium, in five
# rounds, against a floor page that does the same kind of work without the
# program: one inline script that shows a modal notice and, once answered, a
# table of 99 rows. Then the script time and the click-to-next-frame time of
# one comparison at rows 10, 1,000 and 10,000. Every target is printed with
# its ratio and "erreicht" or "verfehlt".
# Usage: bench/web.sh  (WEB_BENCH_RUNS=N page loads per page and round, default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh >/dev/null
if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
    (cd web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
node bench/web.mjs build/web/klingenmass.html "${WEB_BENCH_RUNS:-15}"
