// SPDX-License-Identifier: GPL-3.0-or-later
// The kept log without a browser: what one page writes, the next page load
// reads back, step by step, up to the first step that does not read back whole.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { Journal } from "../../../web/page/journal.js";

// The browser's storage as a page sees it; `full` makes every write fail
// as a full storage does.
class Storage {
    constructor() {
        this.items = new Map();
        this.full = false;
    }
    getItem(key) { return this.items.has(key) ? this.items.get(key) : null; }
    setItem(key, value) {
        if (this.full)
            throw new Error("QuotaExceededError");
        this.items.set(key, String(value));
    }
    removeItem(key) { this.items.delete(key); }
    // The keys in the order they were first written.
    keys() { return [...this.items.keys()]; }
}

// A page load on the storage: the journal, the failures it reported, and the steps it read back.
function load(storage) {
    const failures = [];
    const journal = new Journal(() => storage, () => failures.push("failed"));
    return { journal, failures, steps: journal.steps() };
}

const texts = (row) => ["12", "10", "9", "11", "Spieler", `Waffe ${row}`, "NPC", "Dolch"];

describe("Klingenmass im Browser: die gemerkte Liste", () => {
    test("comparisons and presses of Neuer Vergleich come back in order, presses in a row as one step", () => {
        const storage = new Storage();
        const { journal } = load(storage);
        journal.compute(texts(1));
        journal.newComparison();
        journal.newComparison();
        journal.newComparison();
        journal.compute(texts(4));
        journal.newComparison();
        assert.deepEqual(load(storage).steps, [["c", ...texts(1)], ["n", 3], ["c", ...texts(4)], ["n", 1]]);
        assert.equal(storage.keys().length, 4, "ein Schlüssel je Schritt");
    });

    test("a reloaded page goes on where the last one stopped", () => {
        const storage = new Storage();
        load(storage).journal.compute(texts(1));
        const second = load(storage);
        second.journal.newComparison();
        second.journal.compute(texts(2));
        assert.deepEqual(load(storage).steps, [["c", ...texts(1)], ["n", 1], ["c", ...texts(2)]]);
    });

    // What a step's key may hold that is no step: each ends the log before it.
    const broken = [
        ["text that is no JSON", "{"],
        ["no list", '{"c": 1}'],
        ["no presses", '["n", 0]'],
        ["a broken number of presses", '["n", 1.5]'],
        ["a comparison with seven texts", JSON.stringify(["c", ...texts(2).slice(1)])],
        ["a comparison with a number among its texts", JSON.stringify(["c", ...texts(2).slice(1), 7])],
        ["an unknown kind of step", '["x", 1]'],
    ];
    for (const [name, held] of broken) {
        test(`the log ends before ${name}, and what lay beyond never joins it again`, () => {
            const storage = new Storage();
            const { journal } = load(storage);
            journal.compute(texts(1));
            journal.compute(texts(2));
            journal.compute(texts(3));
            storage.setItem(storage.keys()[1], held);
            const reloaded = load(storage);
            assert.deepEqual(reloaded.steps, [["c", ...texts(1)]]);
            reloaded.journal.compute(texts(4));
            assert.deepEqual(load(storage).steps, [["c", ...texts(1)], ["c", ...texts(4)]]);
        });
    }

    test("clearing drops the log's keys and no others", () => {
        const storage = new Storage();
        storage.setItem("another page's key", "kept");
        const { journal } = load(storage);
        journal.compute(texts(1));
        journal.newComparison();
        journal.clear();
        assert.deepEqual(storage.keys(), ["another page's key"]);
        assert.deepEqual(load(storage).steps, []);
    });

    test("a full storage is reported once, and the page goes on without it", () => {
        const storage = new Storage();
        const { journal, failures } = load(storage);
        journal.compute(texts(1));
        storage.full = true;
        journal.newComparison();
        journal.compute(texts(2));
        journal.clear();
        assert.deepEqual(failures, ["failed"]);
        storage.full = false;
        assert.deepEqual(load(storage).steps, [["c", ...texts(1)]]);
    });

    test("without storage the log is reported as not kept, once, and nothing fails", () => {
        const failures = [];
        const journal = new Journal(() => { throw new Error("SecurityError"); }, () => failures.push("failed"));
        assert.deepEqual(journal.steps(), []);
        journal.compute(texts(1));
        journal.newComparison();
        journal.clear();
        assert.deepEqual(failures, ["failed"]);
    });
});
