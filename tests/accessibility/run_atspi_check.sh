#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the screen-reader check on its own X server and in its own D-Bus
# session; the session starts the accessibility bus and its registry on
# demand, as a desktop session does.
# Usage: run_atspi_check.sh PROGRAM
set -eu
here=$(dirname "$0")
# shellcheck source=SCRIPTDIR/../desktop/xvfb.sh
. "$here/../desktop/xvfb.sh"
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
trap xvfb_stop EXIT
xvfb_start 1280x1024x24
# Only the program and the check see the display: the accessibility bus
# itself needs none and so outlives the X server quietly.
unset DISPLAY WAYLAND_DISPLAY
# The accessibility bus keeps its socket under the runtime folder: one of its
# own, so that a second run beside this one cannot take it over.
mkdir -m 700 "$xvfb_work/runtime"
# The journal of the log it makes goes with the run.
XDG_STATE_HOME="$xvfb_work/state" XDG_RUNTIME_DIR="$xvfb_work/runtime" dbus-run-session -- env DISPLAY="$xvfb_display" /usr/bin/python3 "$here/atspi_check.py" "$1"
