#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the screen-reader check on its own X server and in its own D-Bus
# session; the session starts the accessibility bus and its registry on
# demand, as a desktop session does. Xvfb picks a free display number itself
# (-displayfd), so runs beside other X servers cannot collide.
# Usage: run_atspi_check.sh PROGRAM
set -eu
here=$(dirname "$0")
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null; then
        echo "accessibility: $tool fehlt (scripts/setup.sh test installiert es)" >&2
        exit 1
    fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "accessibility: python3-pyatspi fehlt (scripts/setup.sh test installiert es)" >&2
    exit 1
fi
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
while [ ! -s "$work/display" ]; do
    if ! kill -0 $xvfb 2>/dev/null; then
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
# Only the program and the check see the display: the accessibility bus
# itself needs none and so outlives the X server quietly.
unset DISPLAY WAYLAND_DISPLAY
dbus-run-session -- env DISPLAY=":$(cat "$work/display")" /usr/bin/python3 "$here/atspi_check.py" "$1"
