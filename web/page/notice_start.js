// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up notice, written into the page from the core when the page was
// put together, opens as soon as the page has read it: the core and the
// window are made ready behind it while the user reads it.
"use strict";

document.getElementById("message").showModal();
