// SPDX-License-Identifier: GPL-3.0-or-later
import { showMessage } from "./message.js";

// Refuses, whole, an edit that would make a box's text longer than
// `longest`, what the desktop's boxes hold, and says so with `tooLong`; the
// text before the edit stays.
export function holdAtMost(box, longest, tooLong) {
    let before = box.value;
    box.addEventListener("beforeinput", () => { before = box.value; });
    box.addEventListener("input", (event) => {
        if (box.value.length <= longest)
            return;
        event.stopImmediatePropagation();
        box.value = before;
        showMessage(tooLong);
    }, { capture: true });
}
