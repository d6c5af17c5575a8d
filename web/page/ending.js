// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving the page and ending Klingenmass.
import { $ } from "./dom.js";
import { showElsewhere } from "./log_owner.js";
import { messageOpen, showDialog } from "./message.js";

const QUIT_QUESTION = "Klingenmass beenden?\nDie gespeicherten Vergleiche werden verworfen.";

// Returns what the window does when another tab takes the log over.
export function offerEnding(log, view, journal, ownership) {
    const mainWindow = $("window");
    let ended = false;
    // The window goes, and the log in memory with it.
    const closeWindow = () => {
        ended = true;
        view.close();
        log.delete();
        mainWindow.remove();
    };
    // Leaving the page with written rows asks first; they are kept all
    // the same, so the question is only the browser's own.
    window.addEventListener("beforeunload", (event) => {
        if (!ended && log.lastWrittenRow() > 0)
            event.preventDefault();
    });

    // A page cannot close its browser tab; ending, after a question, drops
    // the log, kept copy included, and leaves a way to start afresh.
    $("BitBtn1").addEventListener("click", async () => {
        const answer = await showDialog({
            text: QUIT_QUESTION,
            buttons: [{ label: "Beenden", value: "end" }, { label: "Abbrechen", value: "cancel", safe: true }],
        });
        // Handed over to another tab meanwhile, the log is that tab's to end.
        if (answer !== "end" || !mainWindow.isConnected)
            return;
        journal.clear();
        closeWindow();
        ownership.release();
        $("ended").hidden = false;
        $("restart").focus();
    });
    $("restart").addEventListener("click", () => location.reload());
    // Only Alt+S, as on the desktop, asks to quit: a plain S typed with
    // the focus on a button must never be one keystroke from losing the log.
    document.addEventListener("keydown", (event) => {
        if (!event.altKey || event.ctrlKey || event.metaKey || event.code !== "KeyS")
            return;
        event.preventDefault();
        if (!messageOpen() && mainWindow.isConnected)
            $("BitBtn1").click();
    });

    // The kept log is left as it is, for the tab that has it now.
    return {
        handOver() {
            if (!mainWindow.isConnected)
                return;
            journal.stop();
            closeWindow();
            showElsewhere();
        },
    };
}
