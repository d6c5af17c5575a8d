// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The small layer between the window and Qt, one concern to a file: the
// application object and its identity, the start-up guard, the message
// windows and the error box, the boundary that keeps an exception from
// leaving an event handler, and the typefaces.

#include "application.h"
#include "fonts.h"
#include "handler_boundary.h"
#include "message_boxes.h"
#include "program_end.h"
#include "startup_guard.h"
