#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on its own X server with a real window manager (openbox), as
# on a user's desktop: focus hand-over, frames and what really reaches the
# screen are the window manager's, not the offscreen platform's. The screen
# size comes from KLINGENMASS_SCREEN (default 1280x800).
# Usage: with_openbox.sh COMMAND [ARGUMENT...]
set -eu
# shellcheck source=SCRIPTDIR/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "with_openbox: $tool fehlt (scripts/setup.sh test installiert es)" >&2
        exit 1
    fi
done
wm=
# Under set -e a failing command ends a trap early: an openbox that died
# already must not keep the X server running.
trap '[ -z "$wm" ] || { kill "$wm"; wait "$wm"; } 2>/dev/null || true; xvfb_stop' EXIT
xvfb_start "${KLINGENMASS_SCREEN:-1280x800}x24"
DISPLAY=$xvfb_display
export DISPLAY QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
openbox --sm-disable >"$xvfb_work/openbox.log" 2>&1 &
wm=$!
# The window manager is ready once it has announced itself on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 $wm 2>/dev/null; then
        echo "with_openbox: openbox startete nicht" >&2
        cat "$xvfb_work/openbox.log" >&2
        exit 1
    fi
    sleep 0.1
done
"$@"
