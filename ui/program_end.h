// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ends of the program that are not the window's own. SIGTERM (what a
// shutdown or a logout sends last) and SIGHUP (a terminal that goes away)
// end it at once, with exit code 0, asking nothing; the log's journal is
// complete then, as every change is in it before its handler returns. A
// lost connection to the X server ends it too (Qt's own doing); the console
// then shows no English line.

namespace klingenmass::platform {

// Call once the application object exists, before the window is made.
void EndOnTerminationSignals();
// A termination signal came: the event loops are ending, and nothing more
// is to be asked or thrown away.
bool EndingOnSignal();

// Keeps Qt's report of a lost display connection off the console.
void HideLostDisplayReport();

} // namespace klingenmass::platform
