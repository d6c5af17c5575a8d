// SPDX-License-Identifier: GPL-3.0-or-later
// One tab at a time keeps the log. The browser's storage is one for all the
// page's tabs, and two tabs writing their steps into it would overwrite each
// other's; so only the tab that holds the log's lock (Web Locks) reads,
// writes or ends it. It holds it until it closes or ends, or until another
// tab takes the log over at the user's word. A context without the API
// (an old browser) has the log to itself, as before.
import { $ } from "./dom.js";

const LOCK = "klingenmass.log";
// Milliseconds; enough for a page to let go of the lock as it unloads.
const RELOAD_WAIT = 1500;
// Left by "Hier weiterführen" for the page that starts next in this tab.
const TAKE_OVER = "klingenmass.takeOver";

function takeOverAsked() {
    try {
        const asked = sessionStorage.getItem(TAKE_OVER) !== null;
        sessionStorage.removeItem(TAKE_OVER);
        return asked;
    } catch {
        return false;
    }
}

export class LogOwnership {
    constructor() {
        this.release = () => {};
        $("take-over").addEventListener("click", () => {
            try {
                sessionStorage.setItem(TAKE_OVER, "");
            } catch {
                // Without session storage the page starts as any other; it asks once more.
            }
            location.reload();
        });
    }

    // Resolves with whether this tab holds the log now: it takes it over
    // where the user asked for it here, else takes it only where no other
    // tab holds it. The page this one replaces in its tab (a reload) may not
    // have let go of it yet, so the lock is waited for a little before the
    // log counts as another tab's. `onLost` runs when another tab takes it
    // over later.
    claim(onLost) {
        if (!("locks" in navigator))
            return Promise.resolve(true);
        const options = takeOverAsked() ? { steal: true } : { signal: AbortSignal.timeout(RELOAD_WAIT) };
        return new Promise((resolve) => {
            navigator.locks.request(LOCK, options, () => {
                resolve(true);
                return new Promise((release) => { this.release = release; });
            }).catch((failure) => {
                if (failure?.name === "AbortError")
                    onLost();
                else
                    resolve(failure?.name !== "TimeoutError");
            });
        });
    }
}

// Where the log is kept in another tab, this one says so and offers to go on here.
export function showElsewhere() {
    $("elsewhere").hidden = false;
    $("take-over").focus();
}
