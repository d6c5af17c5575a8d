// SPDX-License-Identifier: GPL-3.0-or-later
import { numeral } from "./numeral.js";

// What the user did to the log, kept in the browser's storage as it
// happens: replayed through the core on the next load, it brings back
// every row and the armed next row as they were. One key per step, each
// written whole in one go, keeps each write small however long the log
// has grown; the steps run up to the first key that is missing.
const JOURNAL = "klingenmass.log.";
const stepKey = (index) => JOURNAL + numeral(index);

const wellFormed = (step) => Array.isArray(step) &&
    ((step[0] === "n" && step.length === 2 && Number.isSafeInteger(step[1]) && step[1] > 0) ||
     (step[0] === "c" && step.length === 9 && step.slice(1).every((text) => typeof text === "string")));

// `openStorage` hands out the storage (window.localStorage in the page) or
// throws where the browser keeps none; `onFailure` is told once when the
// storage is missing or fails.
export class Journal {
    constructor(openStorage, onFailure) {
        this.onFailure = onFailure;
        this.count = 0;
        this.last = null;
        try {
            this.storage = openStorage();
        } catch {
            this.fail();
        }
    }

    // The steps kept so far, up to the first one that does not read back whole.
    steps() {
        const steps = [];
        for (let index = 0; this.storage; ++index) {
            let step = null;
            try {
                step = JSON.parse(this.storage.getItem(stepKey(index)));
            } catch {
                step = null;
            }
            if (!wellFormed(step))
                break;
            steps.push(step);
        }
        this.count = steps.length;
        this.dropFrom(this.count + 1);
        this.last = steps.at(-1) ?? null;
        return steps;
    }

    // Presses of "Neuer Vergleich" in a row are one step with their number.
    newComparison() {
        if (this.last && this.last[0] === "n") {
            this.last[1] += 1;
            this.write(this.count - 1, this.last);
        } else {
            this.append(["n", 1]);
        }
    }

    compute(texts) { this.append(["c", ...texts]); }

    append(step) {
        if (this.write(this.count, step))
            this.count += 1;
        this.last = step;
    }

    write(index, step) { return this.put(stepKey(index), JSON.stringify(step)); }

    put(key, text) {
        if (!this.storage)
            return false;
        try {
            this.storage.setItem(key, text);
            return true;
        } catch {
            this.fail();
            return false;
        }
    }

    clear() {
        if (!this.storage)
            return;
        try {
            for (let index = 0; index < this.count; ++index)
                this.storage.removeItem(stepKey(index));
        } catch {
            this.fail();
        }
        this.count = 0;
        this.last = null;
    }

    // Keys beyond a step that does not read back are no part of the log;
    // left there, they would join it once the steps before them are written.
    dropFrom(first) {
        try {
            for (let index = first; this.storage && this.storage.getItem(stepKey(index)) !== null; ++index)
                this.storage.removeItem(stepKey(index));
        } catch {
            this.fail();
        }
    }

    // Another tab keeps the log from now on: nothing is read or written here any more.
    stop() {
        this.storage = null;
    }

    // Storage that is missing or full is given up on the first failure.
    fail() {
        this.storage = null;
        this.onFailure();
    }
}
