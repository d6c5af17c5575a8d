// SPDX-License-Identifier: GPL-3.0-or-later
import { showMessage } from "./message.js";

const TOO_LONG = "Dieser Text ist zu lang für ein Wertfeld: Es fasst höchstens 32.767 Zeichen. " +
    "Der bisherige Wert bleibt stehen.";
// The most a box holds, as on the desktop; a longer text is refused whole.
const LONGEST_TEXT = 32767;

// Refuses, whole, an edit that would make a box's text longer than the
// desktop's boxes hold, and says so; the text before the edit stays.
export function holdAtMost(box) {
    let before = box.value;
    box.addEventListener("beforeinput", () => { before = box.value; });
    box.addEventListener("input", (event) => {
        if (box.value.length <= LONGEST_TEXT)
            return;
        event.stopImmediatePropagation();
        box.value = before;
        showMessage(TOO_LONG);
    }, { capture: true });
}
