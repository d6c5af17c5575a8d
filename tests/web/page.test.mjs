// SPDX-License-Identifier: GPL-3.0-or-later
// The page's scenarios, the same as the desktop window's, run in headless
// Chromium at desktop and at phone size. Expected texts are written from the
// program's rules, not taken from its code.
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { closeBrowserAndPage, openBrowserAndPage, pageFileUrl, viewports } from "./browser.mjs";
import {
    accessibleNodes, answerMessage, boxTexts, choose, chooseFromOpenedList, focusedName, headerTexts,
    markedRows, messageOpen, optionTexts, rowCount, rowInView, rowTexts, setText,
} from "./user.mjs";

const NO_CHOICE = "Wählen sie eine Waffe";
const REMINDER = 'Drücken Sie die Taste "Neuer Vergleich"';
const HEADER = ["", "Waffe 1", "AT-Mod.", "PA-Mod.", "Waffe 2", "AT-Mod.", "PA-Mod."];
const label = (row) => `${row}. Vergleich`;

let browser;
let server;
before(async () => ({ browser, server } = await openBrowserAndPage()));
after(() => closeBrowserAndPage({ browser, server }));

const pageErrors = new WeakMap();

// A fresh session at the given size, past the start-up notice.
async function started(viewport, url = server.url) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    pageErrors.set(tab, []);
    tab.on("pageerror", (failure) => pageErrors.get(tab).push(String(failure)));
    await tab.setViewport(viewport);
    await tab.goto(url);
    const notice = await answerMessage(tab);
    assert.equal(notice.caption, "Klingenmass");
    await tab.waitForSelector("#SG1 tbody th");
    return tab;
}

// No script error may have reached the page during the scenario.
async function finish(tab) {
    assert.deepEqual(pageErrors.get(tab), []);
    await tab.browserContext().close();
}

const click = (tab, selector) => tab.click(selector);

for (const [size, viewport] of Object.entries(viewports)) {
    describe(`Klingenmass im Browser (${size})`, () => {
        test("the notice comes first, alone; then the log is labelled and armed at row 1", async () => {
            const context = await browser.createBrowserContext();
            const tab = await context.newPage();
            await tab.setViewport(viewport);
            await tab.goto(server.url);
            await tab.waitForSelector("dialog[open]");
            assert.equal(await tab.$("#Button1").then((button) => button.isVisible()), false);
            const notice = await answerMessage(tab);
            assert.deepEqual([notice.caption, notice.buttons, notice.errorIcon], ["Klingenmass", ["OK"], false]);
            await tab.waitForSelector("#SG1 tbody th");
            assert.deepEqual(await headerTexts(tab), HEADER);
            assert.equal(await rowCount(tab), 99);
            assert.deepEqual(await markedRows(tab), [label(1)]);
            for (const row of [1, 7, 10, 99])
                assert.deepEqual(await rowTexts(tab, row), [label(row), "", "", "", "", "", ""]);
            assert.deepEqual(await boxTexts(tab), ["0", "0", "0", "0"]);
            assert.deepEqual(await tab.$$eval("#C1, #C2, #ComboBox1, #ComboBox2", (boxes) => boxes.map((box) => box.value)),
                [NO_CHOICE, NO_CHOICE, "Spieler", "NPC"]);
            assert.equal(await focusedName(tab), "Attackewert Waffe 1");
            await context.close();
        });

        test("a typical comparison: Arbach against Dolch", async () => {
            const tab = await started(viewport);
            await choose(tab, "C1", "arb", "Arbach");
            assert.deepEqual(await boxTexts(tab), ["7", "7", "0", "0"]);
            await choose(tab, "C2", "Dolch");
            assert.deepEqual(await boxTexts(tab), ["7", "7", "2", "1"]);
            await click(tab, "#Button1");
            assert.deepEqual(await rowTexts(tab, 1), [label(1), "Arbach", "0", "0", "Dolch", "5", "6"]);
            assert.deepEqual(await markedRows(tab), []);
            await click(tab, "#Button2");
            assert.deepEqual(await markedRows(tab), [label(2)]);
            await finish(tab);
        });

        test("nothing chosen: the lists' text is logged as the names, the modifiers are 0", async () => {
            const tab = await started(viewport);
            await click(tab, "#Button1");
            assert.deepEqual(await rowTexts(tab, 1), [label(1), NO_CHOICE, "0", "0", NO_CHOICE, "0", "0"]);
            await finish(tab);
        });

        test("a second Berechne reminds, leaves the row, and Neuer Vergleich moves on", async () => {
            const tab = await started(viewport);
            await setText(tab, "#Edit1", "12");
            await setText(tab, "#Edit2", "3");
            await setText(tab, "#Edit3", "5");
            await setText(tab, "#Edit4", "9");
            await click(tab, "#Button1");
            const written = [label(1), NO_CHOICE, "0", "2", NO_CHOICE, "0", "3"];
            assert.deepEqual(await rowTexts(tab, 1), written);
            await setText(tab, "#Edit1", "1");
            await click(tab, "#Button1");
            assert.deepEqual(await answerMessage(tab),
                { caption: "Klingenmass", text: REMINDER, errorIcon: false, buttons: ["OK"] });
            assert.deepEqual(await rowTexts(tab, 1), written);
            for (let press = 0; press < 3; ++press)
                await click(tab, "#Button2");
            await click(tab, "#Button1");
            assert.deepEqual(await rowTexts(tab, 2), [label(2), "", "", "", "", "", ""]);
            assert.deepEqual(await rowTexts(tab, 3), [label(3), "", "", "", "", "", ""]);
            assert.deepEqual(await rowTexts(tab, 4), [label(4), NO_CHOICE, "8", "2", NO_CHOICE, "0", "0"]);
            await finish(tab);
        });

        test("an invalid value: error box for the first bad box, row spent and empty, then the reminder", async () => {
            const tab = await started(viewport);
            await setText(tab, "#Edit2", " x");
            await setText(tab, "#Edit4", "1.5");
            await click(tab, "#Button1");
            assert.deepEqual(await answerMessage(tab), {
                caption: "Klingenmass", text: "'\u2068 x\u2069' ist kein gültiger Integerwert.", errorIcon: true, buttons: ["OK"],
            });
            assert.deepEqual(await rowTexts(tab, 1), [label(1), "", "", "", "", "", ""]);
            await setText(tab, "#Edit2", "4");
            await click(tab, "#Button1");
            assert.equal((await answerMessage(tab)).text, REMINDER);
            await click(tab, "#Button2");
            await click(tab, "#Button1");
            assert.equal((await answerMessage(tab)).text, "'\u20681.5\u2069' ist kein gültiger Integerwert.");
            await click(tab, "#Button2");
            await setText(tab, "#Edit4", "$a");
            await click(tab, "#Button1");
            assert.equal(await messageOpen(tab), false);
            assert.deepEqual(await rowTexts(tab, 1), [label(1), "", "", "", "", "", ""]);
            assert.deepEqual(await rowTexts(tab, 3), [label(3), NO_CHOICE, "10", "0", NO_CHOICE, "4", "0"]);
            await finish(tab);
        });

        test("names: only the exact defaults log the weapons", async () => {
            const tab = await started(viewport);
            await choose(tab, "C1", "khun", "Khunchomer  ");
            await choose(tab, "C2", "knü", "Knüppel           ");
            const cases = [
                ["Spieler", "NPC", "Khunchomer  ", "Knüppel           "],
                ["Alrik", "Ork", "Alrik", "Ork"],
                ["Spieler ", "npc", "Spieler ", "npc"],
                ["spieler", "NPC ", "spieler", "NPC "],
                // Characters of two UTF-16 units and of several UTF-8 bytes stay whole and in their column.
                ["Ælfrið 🐉", "𝔑ork ✓", "Ælfrið 🐉", "𝔑ork ✓"],
                ["", "", "", ""],
            ];
            for (const [row, [name1, name2, logged1, logged2]] of cases.entries()) {
                await setText(tab, "#ComboBox1", name1);
                await setText(tab, "#ComboBox2", name2);
                await click(tab, "#Button1");
                const cells = await rowTexts(tab, row + 1);
                assert.deepEqual([cells[1], cells[4]], [logged1, logged2], `Namen "${name1}", "${name2}"`);
                await click(tab, "#Button2");
            }
            await finish(tab);
        });

        test("weapon lists: search by part of a name, twin entries, the empty entry, re-choosing", async () => {
            const tab = await started(viewport);
            await setText(tab, "#C1", "säbel");
            assert.deepEqual(await optionTexts(tab, "C1"),
                ["Amazonensäbel ", "Kusliker Säbel", "Säbel (Scharfe Hiebwaffe)", "Säbel (Schwerter)"]);
            assert.deepEqual(await boxTexts(tab), ["0", "0", "0", "0"]);
            await choose(tab, "C1", "langaxt", "Langaxt", 1);
            assert.deepEqual(await boxTexts(tab), ["6", "1", "0", "0"]);
            // Typing a whole name chooses that weapon; part of one chooses nothing.
            await setText(tab, "#C2", "Dolc");
            assert.deepEqual(await boxTexts(tab), ["6", "1", "0", "0"]);
            await setText(tab, "#C2", "Dolch");
            assert.deepEqual(await boxTexts(tab), ["6", "1", "2", "1"]);
            // A change of either list refills both sides from their weapons.
            await setText(tab, "#Edit3", "9");
            await choose(tab, "C1", "Arbach");
            assert.deepEqual(await boxTexts(tab), ["7", "7", "2", "1"]);
            // Choosing the chosen weapon again refills its boxes.
            await setText(tab, "#Edit1", "99");
            await choose(tab, "C1", "Arbach");
            assert.deepEqual(await boxTexts(tab), ["7", "7", "2", "1"]);
            // The second list ends with an empty entry, which has no values.
            await setText(tab, "#Edit4", "5");
            await chooseFromOpenedList(tab, "C2", 131);
            assert.equal(await tab.$eval("#C2", (box) => box.value), "");
            assert.deepEqual(await boxTexts(tab), ["7", "7", "2", "5"]);
            await tab.click("#C1-box .combo-toggle");
            assert.equal((await optionTexts(tab, "C1")).length, 131);
            await tab.keyboard.press("Escape");
            await finish(tab);
        });

        test("the log grows past row 99 and scrolls to the written row", async () => {
            const tab = await started(viewport);
            await tab.focus("#Button2");
            for (let press = 0; press < 99; ++press)
                await tab.keyboard.press("Enter");
            assert.equal(await rowCount(tab), 100);
            assert.deepEqual(await markedRows(tab), [label(100)]);
            await setText(tab, "#Edit1", "3");
            await click(tab, "#Button1");
            assert.deepEqual(await rowTexts(tab, 100), [label(100), NO_CHOICE, "0", "0", NO_CHOICE, "0", "3"]);
            assert.equal(await rowInView(tab, 100), true);
            assert.equal(await rowInView(tab, 1), false);
            await click(tab, "#Button2");
            assert.deepEqual(await rowTexts(tab, 101), [label(101), "", "", "", "", "", ""]);
            await finish(tab);
        });

        test("keyboard: tab order, Enter on a button, choosing from a list, Alt+S", async () => {
            const tab = await started(viewport);
            const order = [await focusedName(tab)];
            for (let step = 0; step < 14; ++step) {
                await tab.keyboard.press("Tab");
                order.push(await focusedName(tab));
            }
            assert.deepEqual(order, ["Attackewert Waffe 1", "Paradewert Waffe 1", "Attackewert Waffe 2",
                "Paradewert Waffe 2", "Berechne", "Schließen", "Neuer Vergleich", "Vergleichsliste", "Waffe 1",
                "Waffe 2", "Name Seite 1", "Name Seite 2", "Liste kopieren", "Als CSV speichern", "Lizenzen"]);

            await tab.focus("#C1");
            await tab.keyboard.type("dol");
            await tab.keyboard.press("ArrowDown");
            assert.equal(await tab.$eval("#C1", (box) => box.value), "dol");
            assert.deepEqual(await boxTexts(tab), ["0", "0", "0", "0"]);
            await tab.keyboard.press("Enter");
            assert.equal(await tab.$eval("#C1", (box) => box.value), "Dolch");
            assert.deepEqual(await boxTexts(tab), ["2", "1", "0", "0"]);

            await tab.focus("#Button1");
            await tab.keyboard.press("Enter");
            assert.deepEqual(await rowTexts(tab, 1), [label(1), "Dolch", "0", "0", NO_CHOICE, "1", "2"]);
            await tab.keyboard.press("Enter");
            await tab.waitForSelector("dialog[open]");
            await tab.keyboard.press("Escape");
            assert.equal(await messageOpen(tab), false);
            assert.equal(await focusedName(tab), "Berechne");

            await tab.keyboard.down("Alt");
            await tab.keyboard.press("KeyS");
            await tab.keyboard.up("Alt");
            const question = await answerMessage(tab, "Abbrechen");
            assert.deepEqual([question.caption, question.buttons], ["Klingenmass", ["Beenden", "Abbrechen"]]);
            assert.deepEqual(await rowTexts(tab, 1), [label(1), "Dolch", "0", "0", NO_CHOICE, "1", "2"]);
            // S is typed as text in a box.
            await tab.focus("#ComboBox1");
            await tab.keyboard.press("End");
            await tab.keyboard.press("KeyS");
            assert.equal(await messageOpen(tab), false);
            assert.equal(await tab.$eval("#ComboBox1", (box) => box.value), "Spielers");
            await tab.focus("#Button2");
            await tab.keyboard.down("Alt");
            await tab.keyboard.press("KeyS");
            await tab.keyboard.up("Alt");
            await answerMessage(tab, "Beenden");
            // The page ends the session once the question has closed.
            await tab.waitForFunction(() => document.querySelector("#SG1") === null);
            assert.match(await tab.$eval("body", (body) => body.innerText), /Klingenmass ist beendet/);
            await tab.keyboard.down("Alt");
            await tab.keyboard.press("KeyS");
            await tab.keyboard.up("Alt");
            assert.equal(await messageOpen(tab), false);
            await finish(tab);
        });

        test("copy as tab-separated text and save as CSV", async () => {
            const tab = await started(viewport);
            const context = tab.browserContext();
            await context.overridePermissions(new URL(server.url).origin, ["clipboard-read", "clipboard-sanitized-write"]);
            const downloads = mkdtempSync(join(tmpdir(), "klingenmass-download-"));
            const session = await tab.createCDPSession();
            await session.send("Browser.setDownloadBehavior",
                { behavior: "allow", downloadPath: downloads, browserContextId: context.id });
            await choose(tab, "C1", "Arbach");
            await choose(tab, "C2", "Dolch");
            await setText(tab, "#ComboBox1", "=1+1");
            await setText(tab, "#ComboBox2", 'Ork; "Grimm"');
            await click(tab, "#Button1");
            await click(tab, "#copy");
            // A name that would start a formula in a spreadsheet carries an
            // apostrophe; each row ends with the values it was computed from,
            // Arbach's 7 and 7 and Dolch's 2 and 1.
            assert.equal(await tab.evaluate(() => navigator.clipboard.readText()),
                "\tWaffe 1\tAT-Mod.\tPA-Mod.\tWaffe 2\tAT-Mod.\tPA-Mod.\t" +
                "Attackewert 1\tParadewert 1\tAttackewert 2\tParadewert 2\n" +
                '1. Vergleich\t\'=1+1\t0\t0\t"Ork; ""Grimm"""\t5\t6\t7\t7\t2\t1\n');
            await tab.evaluate(() => navigator.clipboard.writeText(""));
            await tab.focus("#SG1");
            await tab.keyboard.down("Control");
            await tab.keyboard.press("KeyC");
            await tab.keyboard.up("Control");
            assert.match(await tab.evaluate(() => navigator.clipboard.readText()),
                /^\tWaffe 1\t[^]*\tParadewert 2\n[^]*\t5\t6\t7\t7\t2\t1\n$/);
            await click(tab, "#save");
            let files = [];
            while (!files.includes("klingenmass.csv"))
                files = await new Promise((done) => setTimeout(() => done(readdirSync(downloads)), 50));
            assert.deepEqual(readFileSync(join(downloads, "klingenmass.csv")),
                Buffer.from("\uFEFF;Waffe 1;AT-Mod.;PA-Mod.;Waffe 2;AT-Mod.;PA-Mod.;" +
                    "Attackewert 1;Paradewert 1;Attackewert 2;Paradewert 2\n" +
                    '1. Vergleich;\'=1+1;0;0;"Ork; ""Grimm""";5;6;7;7;2;1\n', "utf8"));
            rmSync(downloads, { recursive: true, force: true });
            await finish(tab);
        });

        test("accessible: German names, distinct column headers, a real table", async () => {
            const tab = await started(viewport);
            assert.deepEqual(await accessibleNodes(tab, "columnheader"), ["Vergleich", "Waffe 1", "AT-Mod. Waffe 1",
                "PA-Mod. Waffe 1", "Waffe 2", "AT-Mod. Waffe 2", "PA-Mod. Waffe 2"]);
            assert.equal(await rowCount(tab), 99);
            const rowHeaders = await accessibleNodes(tab, "rowheader");
            assert.ok(rowHeaders.length > 0);
            assert.deepEqual(rowHeaders, rowHeaders.map((_, index) => label(index + 1)));
            assert.deepEqual(await accessibleNodes(tab, "combobox"), ["Waffe 1", "Waffe 2"]);
            assert.deepEqual(await accessibleNodes(tab, "textbox"), ["Attackewert Waffe 1", "Paradewert Waffe 1",
                "Attackewert Waffe 2", "Paradewert Waffe 2", "Name Seite 1", "Name Seite 2"]);
            assert.equal(await tab.$eval("html", (html) => html.lang), "de");
            await click(tab, "#licence");
            const licence = await tab.waitForSelector("dialog[open]");
            const notice = await licence.evaluate((box) => box.innerText);
            assert.match(notice, /GPL-3\.0-or-later/);
            assert.match(notice, /Berenika[^]*SIL Open Font License/);
            await tab.keyboard.press("Escape");
            await finish(tab);
        });

        test("works from file:// with no network and fits the screen's width", async () => {
            const context = await browser.createBrowserContext();
            const tab = await context.newPage();
            await tab.setViewport(viewport);
            const fetched = [];
            const said = [];
            tab.on("console", (message) => said.push(message.text()));
            tab.on("pageerror", (failure) => said.push(String(failure)));
            await tab.setRequestInterception(true);
            tab.on("request", (request) => {
                if (!request.url().startsWith("data:") && request.url() !== pageFileUrl())
                    fetched.push(request.url());
                request.continue();
            });
            await tab.goto(pageFileUrl());
            await answerMessage(tab);
            await tab.waitForSelector("#SG1 tbody th");
            await click(tab, "#Button1");
            assert.deepEqual(await rowTexts(tab, 1), [label(1), NO_CHOICE, "0", "0", NO_CHOICE, "0", "0"]);
            assert.deepEqual(fetched, []);
            assert.deepEqual(said, []);
            const width = await tab.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
            assert.ok(width[0] <= width[1], `Seite ${width[0]} px breit bei ${width[1]} px Fensterbreite`);
            const outside = await tab.$$eval("input, button, #SG1", (controls) => controls
                .filter((control) => control.getBoundingClientRect().right > window.innerWidth)
                .map((control) => control.id || control.getAttribute("aria-label")));
            assert.deepEqual(outside, []);
            await context.close();
        });
    });
}
