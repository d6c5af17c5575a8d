#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on its own X server with a real window manager (openbox), as
# on a user's desktop: focus hand-over, frames and what really reaches the
# screen are the window manager's, not the offscreen platform's.
# Xvfb picks a free display number itself (-displayfd), so runs beside other
# X servers cannot collide. The screen size comes from KLINGENMASS_SCREEN
# (default 1280x800).
# Usage: with_openbox.sh COMMAND [ARGUMENT...]
set -eu
for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "with_openbox: $tool fehlt (scripts/setup.sh test installiert es)" >&2
        exit 1
    fi
done
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${KLINGENMASS_SCREEN:-1280x800}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wm=
trap '[ -n "$wm" ] && kill $wm 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
while [ ! -s "$work/display" ]; do
    if ! kill -0 $xvfb 2>/dev/null; then
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# The window manager is ready once it has announced itself on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 $wm 2>/dev/null; then
        echo "with_openbox: openbox startete nicht" >&2
        cat "$work/openbox.log" >&2
        exit 1
    fi
    sleep 0.1
done
"$@"
