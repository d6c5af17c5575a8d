// SPDX-License-Identifier: GPL-3.0-or-later
// After "Berechne" the row just written is wholly in sight, at every size
// from a small phone to a wide screen and a desktop zoomed to 200 %: its
// label, both names and all four modifiers, under the header, without
// scrolling sideways; and under forced colours every label is whole.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { closeBrowserAndPage, openBrowserAndPage } from "./browser.mjs";
import { answerMessage, cellsInSight, choose, openPage, setText } from "./user.mjs";

let browser;
let server;
before(async () => ({ browser, server } = await openBrowserAndPage()));
after(() => closeBrowserAndPage({ browser, server }));

const phone = { deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const sizes = {
    "1280 px": { width: 1280, height: 800 },
    "412 px": { width: 412, height: 915, ...phone },
    "360 px": { width: 360, height: 740, ...phone },
    "320 px": { width: 320, height: 568, ...phone },
    "640×400 at 200 %": { width: 640, height: 400, deviceScaleFactor: 2 },
};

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

    for (const size of ["1280 px", "360 px"]) {
        test(`${size}, forced colours: the labels of rows 10 and 99 are whole`, async () => {
            const context = await browser.createBrowserContext();
            const tab = await context.newPage();
            // Forced from the start, as a system in high contrast would be when the page opens.
            const session = await tab.createCDPSession();
            await session.send("Emulation.setEmulatedMedia", { features: [{ name: "forced-colors", value: "active" }] });
            await tab.setViewport(sizes[size]);
            await tab.goto(server.url);
            await answerMessage(tab);
            await tab.waitForSelector("#SG1 tbody th");
            for (const row of [10, 99]) {
                await tab.$eval("#Button2", (button, presses) => {
                    for (let press = 0; press < presses; ++press)
                        button.click();
                }, row === 10 ? 9 : 89);
                await tab.click("#Button1");
                const [label] = await cellsInSight(tab, `#SG1 tbody tr[aria-rowindex="${row + 1}"]`);
                assert.deepEqual(label, { text: `${row}. Vergleich`, whole: true, inSight: true });
            }
            await context.close();
        });
    }
});
