#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the browser edition, build/web/klingenmass.html: the comparison core
# compiled to WebAssembly with Debian's Emscripten, inlined with the page's
# script (its modules bundled by esbuild), styles, typeface and icon into one file.
#   scripts/web.sh              build the page
#   scripts/web.sh test         build, then run the core's tests on WebAssembly
#                               under Node, the page modules' own tests and the
#                               page's scenarios in headless Chromium, a part of
#                               them in headless Firefox ESR
#   scripts/web.sh screenshots  build, then render docs/web-desktop.png and docs/web-phone.png
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-build}
case "$mode" in
build | test | screenshots) ;;
*)
    echo "Aufruf: $0 [build|test|screenshots]" >&2
    exit 2
    ;;
esac

scripts/setup.sh web
# Debian's Emscripten looks for its JavaScript helpers (acorn) there.
export NODE_PATH=/usr/share/nodejs

targets=(klingenmass_core_module)
[ "$mode" = test ] && targets+=(core_tests)
# A build folder set up from web/ alone, as the page was built before it joined
# the root build, cannot be configured from the root: it starts afresh.
if [ -f build/wasm/CMakeCache.txt ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" build/wasm/CMakeCache.txt; then
    rm -rf build/wasm
fi
# emcmake announces its cmake line on stderr; only real complaints go through.
emcmake cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null 2> >(grep -v "^configure: " >&2)
if ! build_output=$(cmake --build build/wasm --target "${targets[@]}" 2>&1); then
    echo "$build_output" >&2
    exit 1
fi

# esbuild bundles the page's script; the browser scripts need puppeteer-core
# (no browser of its own: they drive /usr/bin/chromium and /usr/bin/firefox-esr).
if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
    (cd web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi

fonts=/usr/share/fonts/truetype/klaudia-berenika
mkdir -p build/web
/usr/bin/python3 web/tools/prepare_font.py "$fonts/Berenika.ttf" Regular build/web/zier-regular.woff2
/usr/bin/python3 web/tools/prepare_font.py "$fonts/Berenika-Bold.ttf" Bold build/web/zier-bold.woff2
# The installed app's icons, beside the page; the page itself carries the SVG.
for size in 192 512; do
    rsvg-convert -w "$size" -h "$size" data/icons/scalable/de.klingenmass.Klingenmass.svg -o "build/web/klingenmass-$size.png"
done
node web/tools/assemble.mjs build/web/klingenmass.html build/wasm/web/klingenmass_core_module.js \
    build/wasm/web/klingenmass_core_module.wasm \
    build/web/zier-regular.woff2 build/web/zier-bold.woff2 \
    data/icons/scalable/de.klingenmass.Klingenmass.svg /usr/share/doc/fonts-klaudia-berenika/copyright
echo "build/web/klingenmass.html"

[ "$mode" = build ] && exit 0

if [ "$mode" = screenshots ]; then
    node tests/web/screenshots.mjs build/web/klingenmass.html docs
    exit 0
fi

echo "== Core tests on WebAssembly (Node)"
node build/wasm/tests/core_tests.js --gtest_brief=1
echo "== Page modules (Node)"
node --test tests/web/unit/*.test.mjs
echo "== Page scenarios in headless Chromium and Firefox ESR"
KLINGENMASS_PAGE=build/web/klingenmass.html node --test --test-concurrency=1 tests/web/*.test.mjs
