// SPDX-License-Identifier: GPL-3.0-or-later
// Klingenmass open in two tabs of one browser: one tab keeps the log, the
// other says so and offers to go on there. Whichever tab goes on finds every
// row either tab wrote, and a tab that has handed the log on can neither
// write into it nor end it.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { closeBrowserAndPage, openBrowserAndPage, viewports } from "./browser.mjs";
import { answerMessage, markedRows, messageOpen, rowTexts, setText, statusText } from "./user.mjs";

let browser;
let server;
before(async () => ({ browser, server } = await openBrowserAndPage()));
after(() => closeBrowserAndPage({ browser, server }));

const NO_CHOICE = "Wählen sie eine Waffe";
const ELSEWHERE = "Klingenmass führt die Liste gerade in einem anderen Tab oder Fenster.";
const GO_ON_HERE = "Hier weiterführen";
const PRIVATE_WINDOW = "Diese Ausgabe läuft ganz im Browser, auch ohne Netz. Die Vergleiche bleiben in diesem " +
    "Browser gespeichert, bis Sie Klingenmass beenden; in einem privaten Fenster nur, bis Sie das Fenster schließen.";
const row = (number, name) => [`${number}. Vergleich`, name, "0", "0", NO_CHOICE, "0", "0"];

// What a tab shows once its notice is answered: the window with the log, or
// the word that the log is kept elsewhere with its one button.
// A tab in the background draws no frames: the one used is brought to the front, as a user would.
async function shown(tab) {
    await tab.bringToFront();
    await answerMessage(tab);
    const what = await tab.waitForFunction(() => {
        const seen = (element) => element !== null && element.checkVisibility({ visibilityProperty: true });
        const elsewhere = [...document.querySelectorAll("main")].find((part) => seen(part) && !part.querySelector("#SG1"));
        if (elsewhere) {
            return { text: elsewhere.querySelector("p").innerText,
                buttons: [...elsewhere.querySelectorAll("button")].map((button) => button.innerText) };
        }
        return seen(document.querySelector("#Button1")) && document.querySelector("#SG1 tbody th") ? { window: true } : null;
    });
    return what.jsonValue();
}

async function openTab(context) {
    const tab = await context.newPage();
    await tab.setViewport(viewports.desktop);
    await tab.goto(server.url);
    return tab;
}

// The rows a user finds after reloading the tab as they would.
async function reloaded(tab) {
    await tab.bringToFront();
    const answer = (dialog) => dialog.accept();
    tab.on("dialog", answer);
    await tab.reload();
    tab.off("dialog", answer);
    return shown(tab);
}

async function writeRow(tab, name) {
    await tab.bringToFront();
    await setText(tab, "#ComboBox1", name);
    await tab.click("#Button1");
}

async function goOnHere(tab) {
    await tab.bringToFront();
    await tab.click("main:not([hidden]) button");
    return shown(tab);
}

const logged = async (tab, count) => {
    await tab.bringToFront();
    const rows = [];
    for (let number = 1; number <= count; ++number)
        rows.push(await rowTexts(tab, number));
    return rows;
};

describe("Klingenmass im Browser: zwei Tabs", () => {
    test("the second tab says where the log is; going on there, then back, no row is lost", async () => {
        const context = await browser.createBrowserContext();
        const first = await openTab(context);
        assert.equal((await answerMessage(first)).text, `Klingenmass\n\nWaffenvergleich für den Kampf am Spieltisch.\n` +
            `Geschrieben von den Klingenmass-Entwicklern.\n\n${PRIVATE_WINDOW}`);
        await first.waitForSelector("#SG1 tbody th");
        for (const name of ["A1", "A2", "A3"]) {
            await writeRow(first, name);
            await first.click("#Button2");
        }
        const second = await openTab(context);
        assert.deepEqual(await shown(second), { text: ELSEWHERE, buttons: [GO_ON_HERE] });

        // Both reloaded, the first keeps its log, the second still points to it.
        assert.deepEqual(await reloaded(first), { window: true });
        assert.deepEqual(await reloaded(second), { text: ELSEWHERE, buttons: [GO_ON_HERE] });
        assert.deepEqual(await logged(first, 3), [row(1, "A1"), row(2, "A2"), row(3, "A3")]);

        // Going on in the second tab: the first tab's rows are there, row 4 is next.
        assert.deepEqual(await goOnHere(second), { window: true });
        assert.deepEqual(await logged(second, 3), [row(1, "A1"), row(2, "A2"), row(3, "A3")]);
        assert.deepEqual(await markedRows(second), ["4. Vergleich"]);
        assert.equal(await statusText(second), "Die Liste vom letzten Mal ist wiederhergestellt.");
        await first.bringToFront();
        await first.waitForSelector("#SG1", { hidden: true });
        assert.deepEqual(await first.evaluate(() => document.querySelector("main:not([hidden]) p").innerText), ELSEWHERE);
        await writeRow(second, "B4");

        // The first tab, handed over, cannot end the log: Alt+S asks nothing there.
        await first.keyboard.down("Alt");
        await first.keyboard.press("KeyS");
        await first.keyboard.up("Alt");
        assert.equal(await messageOpen(first), false);

        // And back in the first tab: every row of both tabs, row 4 spent.
        assert.deepEqual(await goOnHere(first), { window: true });
        assert.deepEqual(await logged(first, 4), [row(1, "A1"), row(2, "A2"), row(3, "A3"), row(4, "B4")]);
        assert.deepEqual(await markedRows(first), []);
        await first.click("#Button1");
        assert.equal((await answerMessage(first)).text, 'Drücken Sie die Taste "Neuer Vergleich"');
        await context.close();
    });

    test("a tab that hands the log on while asked to end it does not end it", async () => {
        const context = await browser.createBrowserContext();
        const first = await openTab(context);
        await shown(first);
        await writeRow(first, "A1");
        await first.click("#BitBtn1");
        await first.waitForSelector("dialog[open]");
        const second = await openTab(context);
        await shown(second);
        assert.deepEqual(await goOnHere(second), { window: true });
        await first.bringToFront();
        await first.waitForSelector("#SG1", { hidden: true });
        if (await messageOpen(first))
            await answerMessage(first, "Beenden");
        assert.deepEqual(await reloaded(second), { window: true });
        assert.deepEqual(await rowTexts(second, 1), row(1, "A1"));
        await context.close();
    });
});
