// SPDX-License-Identifier: GPL-3.0-or-later
// A message answered in a hurry: whatever the user types or presses at once
// after the answer reaches the control the message handed the focus to, and
// a message asked for next is answered on its own.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { closeBrowserAndPage, openBrowserAndPage, viewports } from "./browser.mjs";
import { focusedName, messageOpen, openPage, setText } from "./user.mjs";

let browser;
let server;
before(async () => ({ browser, server } = await openBrowserAndPage()));
after(() => closeBrowserAndPage({ browser, server }));

const ROUNDS = 10;
const EMPTY_VALUE = "'\u2068\u2069' ist kein gültiger Integerwert.";

// The open message's text, once it is there.
async function shownText(tab) {
    const dialog = await tab.waitForSelector("dialog[open]");
    return dialog.evaluate((box) => box.querySelector("p").innerText);
}

// Each way of answering presses the message's only button, "OK", and nothing
// waits between the answer and what follows it.
const answers = [
    { name: "Enter", answer: (tab) => tab.keyboard.press("Enter") },
    { name: "a click", answer: async (tab) => (await tab.$("dialog[open] button")).click() },
    { name: "Escape", answer: (tab) => tab.keyboard.press("Escape") },
    {
        name: "Enter twice",
        answer: async (tab) => {
            await tab.keyboard.press("Enter");
            await tab.keyboard.press("Enter");
        },
    },
];

describe("Klingenmass im Browser: gleich nach einer Meldung", () => {
    for (const { name, answer } of answers) {
        test(`a digit typed at once after answering with ${name} lands in the box found wrong, ${ROUNDS} of ${ROUNDS}`, async () => {
            const tab = await openPage(browser, viewports.desktop, server.url);
            for (let round = 1; round <= ROUNDS; ++round) {
                await setText(tab, "#Edit3", "");
                await tab.click("#Button1");
                assert.equal(await shownText(tab), EMPTY_VALUE, `Runde ${round}`);
                await answer(tab);
                await tab.keyboard.type("7");
                assert.equal(await messageOpen(tab), false, `Runde ${round}: keine zweite Meldung`);
                assert.equal(await tab.$eval("#Edit3", (box) => box.value), "7", `Runde ${round}`);
                assert.equal(await focusedName(tab), "Attackewert Waffe 2", `Runde ${round}`);
                await tab.click("#Button2");
            }
            await tab.browserContext().close();
        });
    }

    test("the question asked at once after an answered message is answered by its own button", async () => {
        const tab = await openPage(browser, viewports.desktop, server.url);
        await setText(tab, "#Edit1", "");
        await tab.click("#Button1");
        assert.equal(await shownText(tab), EMPTY_VALUE);
        await tab.keyboard.press("Enter");
        await tab.keyboard.down("Alt");
        await tab.keyboard.press("KeyS");
        await tab.keyboard.up("Alt");
        assert.equal(await shownText(tab), "Klingenmass beenden?\nDie gespeicherten Vergleiche werden verworfen.");
        const buttons = await tab.$$("dialog[open] button");
        const labels = await Promise.all(buttons.map((button) => button.evaluate((item) => item.innerText)));
        await buttons[labels.indexOf("Beenden")].click();
        await tab.waitForSelector("#restart", { visible: true });
        assert.equal(await focusedName(tab), "Neu starten");
        await tab.browserContext().close();
    });
});
