// SPDX-License-Identifier: GPL-3.0-or-later
// After "Berechne" the row just written is wholly in sight, at every size
// from a small phone to a wide screen and a desktop zoomed to 200 %: its
// label, both names and all four modifiers, under the header, without
// scrolling sideways.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { closeBrowserAndPage, openBrowserAndPage } from "./browser.mjs";
import { choose, openPage, setText } from "./user.mjs";

let browser;
let server;
before(async () => ({ browser, server } = await openBrowserAndPage()));
after(() => closeBrowserAndPage({ browser, server }));

const phone = { deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const sizes = {
    "1280 px": { width: 1280, height: 800 },
    "412 px": { width: 412, height: 915, ...phone },
    "360 px": { width: 360, height: 740, ...phone },
    "320 px": { width: 320, height: 568, ...phone },
    "640×400 at 200 %": { width: 640, height: 400, deviceScaleFactor: 2 },
};

// The cells of a row, or of the header, as they reach the screen: the text a
// cell shows, whether all of it fits its cell, and whether the cell lies
// wholly inside the window and inside the part of the log not covered by its
// header. Cells that show nothing (the header's corner) are left out.
export const cellsInSight = (tab, rowSelector) => tab.$$eval(`${rowSelector} > *`, (cells) => {
    const log = document.querySelector("#SG1").getBoundingClientRect();
    const header = document.querySelector("#SG1 thead").getBoundingClientRect();
    // Text in a box clipped to nothing is not seen.
    const seen = (cell) => {
        const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
        let text = "";
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            const range = document.createRange();
            range.selectNodeContents(node);
            if (range.getBoundingClientRect().width > 1 && node.parentElement.getBoundingClientRect().width > 1)
                text += node.data;
        }
        return text;
    };
    return cells.filter((cell) => seen(cell) !== "").map((cell) => {
        const box = cell.getBoundingClientRect();
        const top = cell.closest("thead") ? log.top : header.bottom;
        const inWindow = box.left >= 0 && box.right <= window.innerWidth && box.top >= 0 && box.bottom <= window.innerHeight;
        const inLog = box.left >= log.left && box.right <= log.right && box.top >= top - 0.5 && box.bottom <= log.bottom + 0.5;
        return { text: seen(cell), whole: cell.scrollWidth <= cell.clientWidth, inSight: inWindow && inLog };
    });
});

const shown = (texts) => texts.map((text) => ({ text, whole: true, inSight: true }));
const HEADER = ["Waffe 1", "AT-Mod.", "PA-Mod.", "Waffe 2", "AT-Mod.", "PA-Mod."];

describe("Klingenmass im Browser: die geschriebene Zeile ganz im Blick", () => {
    for (const [size, viewport] of Object.entries(sizes)) {
        test(`${size}: after Berechne in row 12 the whole row and the header are in sight, nothing scrolls sideways`, async () => {
            const tab = await openPage(browser, viewport, server.url);
            await choose(tab, "C1", "Langschw", "Langschwert");
            await choose(tab, "C2", "Säbel (Sch", "Säbel (Schwerter)");
            // Typed by hand after the choice: 12/3 against 5/9.
            for (const [box, value] of [["#Edit1", "12"], ["#Edit2", "3"], ["#Edit3", "5"], ["#Edit4", "9"]])
                await setText(tab, box, value);
            for (let press = 1; press < 12; ++press)
                await tab.click("#Button2");
            await tab.click("#Button1");
            assert.deepEqual(await cellsInSight(tab, '#SG1 tbody tr[aria-rowindex="13"]'),
                shown(["12. Vergleich", "Langschwert", "0", "2", "Säbel (Schwerter)", "0", "3"]));
            assert.deepEqual(await cellsInSight(tab, "#SG1 thead tr"), shown(HEADER));
            const sideways = await tab.evaluate(() => [document.documentElement.scrollWidth - window.innerWidth,
                document.querySelector("#SG1").scrollWidth - document.querySelector("#SG1").clientWidth]);
            assert.deepEqual(sideways, [0, 0], "Seite, Log");
            await tab.browserContext().close();
        });
    }
});
