// SPDX-License-Identifier: GPL-3.0-or-later
// One key each for "Berechne" and "Neuer Vergleich" that works from every
// control, the same keys as on the desktop. Neither types into a box, and
// the browsers keep neither for themselves.
import { $ } from "./dom.js";
import { messageOpen } from "./message.js";

const SHORTCUTS = [
    { button: "Button1", shift: false, keys: "Control+Enter", shown: "Strg+Eingabe" },
    { button: "Button2", shift: true, keys: "Control+Shift+Enter", shown: "Strg+Umschalt+Eingabe" },
];

// The buttons name their keys in their tooltips and to assistive technology.
export function offerShortcuts() {
    const mainWindow = $("window");
    for (const { button, keys, shown } of SHORTCUTS) {
        $(button).setAttribute("aria-keyshortcuts", keys);
        $(button).title = `${$(`${button}-help`).textContent} (${shown})`;
    }
    // Heard after the control's own keys, so a list chooses its entry first.
    // The key never reaches the control: Enter on another button does not
    // press that button too, and an open message keeps it from the window.
    document.addEventListener("keydown", (event) => {
        if (event.key !== "Enter" || !event.ctrlKey || event.altKey || event.metaKey)
            return;
        event.preventDefault();
        const { button } = SHORTCUTS.find(({ shift }) => shift === event.shiftKey);
        if (!messageOpen() && mainWindow.isConnected)
            $(button).click();
    });
}
