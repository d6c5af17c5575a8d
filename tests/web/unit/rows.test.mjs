// SPDX-License-Identifier: GPL-3.0-or-later
// The log's row window without a browser: where each row sits, which rows
// are drawn for the rows in sight, and where the log scrolls to show a row.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { RowHeights, rowsToDraw, scrollToShow } from "../../../web/page/rows.js";

// The desktop's grid: rows of 24 px, the first 23 px, the fifth 22 px.
const heights = new RowHeights(24, 23, 22);
const heightOf = (row) => ({ 1: 23, 5: 22 })[row] ?? 24;
// Each row's top, added up row by row.
const tops = [undefined, 0];
for (let row = 1; row <= 120; ++row)
    tops.push(tops[row] + heightOf(row));

// Ten rows are drawn beyond those in sight on either side, as far as the log goes.
const SPARE = 10;

describe("Klingenmass im Browser: das Fenster der Zeilen", () => {
    test("each row starts where the rows above it end, and every height inside it finds it", () => {
        for (let row = 1; row <= 120; ++row) {
            assert.equal(heights.top(row), tops[row], `Zeile ${row}`);
            for (const offset of [tops[row], tops[row] + 0.5, tops[row + 1] - 0.5])
                assert.equal(heights.at(offset), row, `Höhe ${offset}`);
        }
        assert.equal(heights.at(0), 1);
    });

    const cases = [
        { name: "a fresh log", drawn: [1, 0], seen: [1, 10], count: 99, expected: [1, 10 + SPARE] },
        { name: "one row on", drawn: [1, 20], seen: [2, 11], count: 99, expected: [1, 20] },
        { name: "the last row drawn still two beyond those in sight", drawn: [1, 20], seen: [9, 18], count: 99,
            expected: [1, 20] },
        { name: "the last row drawn closer than two", drawn: [1, 20], seen: [10, 19], count: 99,
            expected: [1, 19 + SPARE] },
        { name: "the first row drawn further behind than twice the spare rows", drawn: [1, 29], seen: [22, 31],
            count: 99, expected: [22 - SPARE, 31 + SPARE] },
        { name: "a jump far down the log", drawn: [1, 20], seen: [500, 509], count: 10000,
            expected: [500 - SPARE, 509 + SPARE] },
        { name: "back up to the top", drawn: [490, 519], seen: [1, 10], count: 10000, expected: [1, 10 + SPARE] },
        { name: "the end of the log", drawn: [1, 12], seen: [6, 15], count: 15, expected: [1, 15] },
        { name: "a longer log while the rows drawn stay", drawn: [1, 15], seen: [6, 15], count: 16, expected: [1, 16] },
    ];
    for (const { name, drawn, seen, count, expected } of cases) {
        test(`the rows drawn: ${name}`, () => {
            const { first, last } = rowsToDraw({ first: drawn[0], last: drawn[1] }, seen[0], seen[1], count);
            assert.deepEqual([first, last], expected);
        });
    }

    test("a log scrolled on a row at a time keeps every row in sight drawn, and draws anew in batches", () => {
        let drawn = { first: 1, last: 0 };
        let changes = 0;
        const steps = 1000;
        for (let seenFirst = 1; seenFirst <= steps; ++seenFirst) {
            const next = rowsToDraw(drawn, seenFirst, seenFirst + 9, 5000);
            assert.ok(next.first <= seenFirst && seenFirst + 9 <= next.last, `Zeilen ab ${seenFirst}`);
            if (next.first !== drawn.first || next.last !== drawn.last)
                ++changes;
            drawn = next;
        }
        assert.ok(changes <= steps / 5, `${changes} Mal neu gezeichnet`);
    });

    const scrolls = [
        { name: "a row in sight stays where it is", scrollTop: 100, row: [120, 144], expected: 100 },
        { name: "a row above comes in at the top", scrollTop: 100, row: [47, 71], expected: 47 },
        { name: "a row below comes in at the bottom", scrollTop: 100, row: [300, 324], expected: 324 - 200 },
        { name: "a row cut at the bottom comes in whole", scrollTop: 100, row: [290, 314], expected: 314 - 200 },
    ];
    for (const { name, scrollTop, row, expected } of scrolls) {
        test(`scrolling with 200 px in sight: ${name}`, () => {
            assert.equal(scrollToShow(scrollTop, 200, row[0], row[1]), expected);
        });
    }
});
