// SPDX-License-Identifier: GPL-3.0-or-later
// The page's main scenarios in Firefox ESR, driven over WebDriver BiDi: the
// start, a comparison, the error box and where the focus goes after it, a
// reload that keeps the log, and both sides of the written row on a phone.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { launchFirefox, moreViewports, servePage, viewports } from "./browser.mjs";
import { answerMessage, boxTexts, cellsInSight, choose, headerTexts, markedRows, messageOpen, rowTexts, setText } from "./user.mjs";

const HEADER = ["", "Waffe 1", "AT-Mod.", "PA-Mod.", "Waffe 2", "AT-Mod.", "PA-Mod."];
const EMPTY_VALUE = "'\u2068\u2069' ist kein gültiger Integerwert.";
const ARBACH_DOLCH = ["1. Vergleich", "Arbach", "0", "0", "Dolch", "5", "6"];

let browser;
let server;
before(async () => {
    server = await servePage();
    browser = await launchFirefox();
});
after(async () => {
    await browser?.close();
    await server?.close();
});

// A fresh session in a context of its own, the notice as it was shown
// answered with OK.
async function started(viewport) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    await tab.setViewport(viewport);
    await tab.goto(server.url);
    const notice = await answerMessage(tab);
    await tab.waitForSelector("#SG1 tbody th");
    return { tab, notice };
}

async function comparison(tab) {
    await choose(tab, "C1", "Arbach");
    await choose(tab, "C2", "Dolch");
    await tab.click("#Button1");
}

describe("Klingenmass in Firefox ESR", () => {
    test("the notice first; then the header, row 1 armed, and a digit typed goes into Attackewert Waffe 1", async () => {
        const { tab, notice } = await started(viewports.desktop);
        assert.deepEqual([notice.caption, notice.buttons, notice.errorIcon], ["Klingenmass", ["OK"], false]);
        assert.deepEqual(await headerTexts(tab), HEADER);
        assert.deepEqual(await markedRows(tab), ["1. Vergleich"]);
        await tab.keyboard.press("End");
        await tab.keyboard.type("5");
        assert.deepEqual(await boxTexts(tab), ["05", "0", "0", "0"]);
        await tab.browserContext().close();
    });

    test("Arbach against Dolch writes row 1; a second Berechne only reminds", async () => {
        const { tab } = await started(viewports.desktop);
        await comparison(tab);
        assert.deepEqual(await rowTexts(tab, 1), ARBACH_DOLCH);
        await tab.click("#Button1");
        assert.equal((await answerMessage(tab)).text, 'Drücken Sie die Taste "Neuer Vergleich"');
        assert.deepEqual(await rowTexts(tab, 1), ARBACH_DOLCH);
        await tab.browserContext().close();
    });

    test("the error box names the empty value; a digit typed at once after Enter lands in that box, 3 of 3", async () => {
        const { tab } = await started(viewports.desktop);
        for (let round = 1; round <= 3; ++round) {
            await setText(tab, "#Edit3", "");
            await tab.click("#Button1");
            await tab.waitForSelector("dialog[open]");
            const shown = await tab.$eval("dialog[open]", (box) => [box.querySelector("p").textContent,
                [...box.querySelectorAll("[role=img]")].some((icon) => icon.getBoundingClientRect().width > 0)]);
            assert.deepEqual(shown, [EMPTY_VALUE, true], `Runde ${round}`);
            await tab.keyboard.press("Enter");
            await tab.keyboard.type("7");
            assert.equal(await messageOpen(tab), false, `Runde ${round}`);
            assert.deepEqual(await boxTexts(tab), ["0", "0", "7", "0"], `Runde ${round}`);
            await tab.click("#Button2");
        }
        await tab.browserContext().close();
    });

    test("a reload brings the log back with the next row armed", async () => {
        const { tab } = await started(viewports.desktop);
        await comparison(tab);
        await tab.click("#Button2");
        tab.on("dialog", (dialog) => dialog.accept());
        await tab.reload();
        await answerMessage(tab);
        await tab.waitForSelector("#SG1 tbody th");
        assert.deepEqual(await rowTexts(tab, 1), ARBACH_DOLCH);
        assert.deepEqual(await markedRows(tab), ["2. Vergleich"]);
        await tab.browserContext().close();
    });

    for (const [size, viewport] of [["360 px", viewports.phone], ["320 px", moreViewports["small phone"]]]) {
        test(`${size}: after Berechne in row 12 both sides of the row are in sight`, async () => {
            const { tab } = await started(viewport);
            // 2/1 against 7/7.
            await choose(tab, "C1", "Dolch");
            await choose(tab, "C2", "Säbel (Sch", "Säbel (Schwerter)");
            for (let press = 1; press < 12; ++press)
                await tab.click("#Button2");
            await tab.click("#Button1");
            const cells = await cellsInSight(tab, '#SG1 tbody tr[aria-rowindex="13"]');
            assert.deepEqual(cells.map(({ text }) => text), ["12. Vergleich", "Dolch", "5", "6", "Säbel (Schwerter)", "0", "0"]);
            assert.deepEqual(cells.filter(({ whole, inSight }) => !whole || !inSight), []);
            await tab.browserContext().close();
        });
    }
});
