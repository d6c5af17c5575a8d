// SPDX-License-Identifier: GPL-3.0-or-later
// The page at every size it meets: a long log, phones, tablets, assistive
// technology, print. What is checked is what reaches the screen.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { launchBrowser, moreViewports, servePage, viewports } from "./browser.mjs";
import { openPage, rowCount, rowInView, rowTexts, scrollToRow } from "./user.mjs";

const NO_CHOICE = "Wählen sie eine Waffe";

let browser;
let server;
before(async () => {
    browser = await launchBrowser();
    server = await servePage();
});
after(async () => {
    await browser?.close();
    await server?.close();
});

const sizes = { ...viewports, ...moreViewports };

// Whether the row's label is shown whole in its cell, not cut.
const labelWhole = (tab, row) => tab.$eval(`#SG1 tr[aria-rowindex="${row + 1}"] > th`,
    (cell) => cell.scrollWidth <= cell.clientWidth);

describe("Klingenmass im Browser: ein langes Protokoll", () => {
    for (const size of ["desktop", "phone"]) {
        test(`at ${size} size, 10,000 rows: every label whole, the written row in view`, async () => {
            const tab = await openPage(browser, sizes[size], server.url);
            await tab.$eval("#Button2", (button) => {
                for (let press = 1; press < 10000; ++press)
                    button.click();
            });
            await tab.click("#Button1");
            assert.equal(await rowCount(tab), 10000);
            assert.deepEqual(await rowTexts(tab, 10000), ["10000. Vergleich", NO_CHOICE, "0", "0", NO_CHOICE, "0", "0"]);
            assert.equal(await rowInView(tab, 10000), true);
            for (const row of [10000, 9999, 1000, 100, 99, 1]) {
                await scrollToRow(tab, row);
                assert.equal(await labelWhole(tab, row), true, `Zeile ${row}`);
            }
            assert.deepEqual(await rowTexts(tab, 5000), ["5000. Vergleich", "", "", "", "", "", ""]);
            await tab.browserContext().close();
        });
    }
});
