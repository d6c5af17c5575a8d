#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders docs/klingenmass.png, docs/klingenmass-scale2.png,
# docs/klingenmass-log.png (the log after 20 comparisons) on Xvfb with the
# real X11 platform, docs/klingenmass-openbox.png (the screen under openbox
# after 30 quick comparisons), docs/klingenmass-close-question.png (the
# question before closing, under openbox), docs/klingenmass-dark.png (the
# window under Debian's dark Adwaita palette, under openbox) and
# docs/klingenmass-values.png (the tooltip of a logged name with the values
# used, under openbox). Needs a build with tests
# (scripts/test.sh makes one).
set -euo pipefail
cd "$(dirname "$0")/.."
tool=build/release/tests/ui/Klingenmass.screenshot
cmake --build build/release --target screenshot_tool >/dev/null
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1600x1600x24" "$tool" docs/klingenmass.png
QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 1600x1600x24" "$tool" docs/klingenmass-scale2.png
xvfb-run -a -s "-screen 0 1600x1600x24" "$tool" docs/klingenmass-log.png 20
# What the screen shows under a window manager after 30 quick comparisons.
tests/desktop/with_openbox.sh "$tool" docs/klingenmass-openbox.png 30 schnell
# The question before closing, with the frames openbox draws around it.
tests/desktop/with_openbox.sh "$tool" docs/klingenmass-close-question.png 3 frage
# Under a dark desktop palette; the window is active, as on a user's desktop.
QT_STYLE_OVERRIDE=Adwaita-Dark tests/desktop/with_openbox.sh "$tool" docs/klingenmass-dark.png
# Typed values over two chosen weapons, and the tooltip that tells them.
tests/desktop/with_openbox.sh "$tool" docs/klingenmass-values.png 1 werte
echo "docs/klingenmass.png docs/klingenmass-scale2.png docs/klingenmass-log.png docs/klingenmass-openbox.png" \
    "docs/klingenmass-close-question.png docs/klingenmass-dark.png docs/klingenmass-values.png"
