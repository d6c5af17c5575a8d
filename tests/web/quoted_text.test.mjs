// SPDX-License-Identifier: GPL-3.0-or-later
// A value box's text quoted in the error message cannot turn the message
// around, whatever direction controls it holds: the message's own words
// stand left to right on the screen, and the text stands in it as typed.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { closeBrowserAndPage, openBrowserAndPage, viewports } from "./browser.mjs";
import { answerMessage, openPage, setText } from "./user.mjs";

let browser;
let server;
before(async () => ({ browser, server } = await openBrowserAndPage()));
after(() => closeBrowserAndPage({ browser, server }));

const OWN_WORDS = "' ist kein gültiger Integerwert.";

// Where each character of the open message's text begins on the screen,
// from the left, with the text itself.
async function shownCharacters(tab) {
    const dialog = await tab.waitForSelector("dialog[open]");
    return dialog.evaluate((box) => {
        const paragraph = box.querySelector("p");
        const walker = document.createTreeWalker(paragraph, NodeFilter.SHOW_TEXT);
        const characters = [];
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            for (let at = 0; at < node.data.length; ++at) {
                const range = document.createRange();
                range.setStart(node, at);
                range.setEnd(node, at + 1);
                characters.push({ character: node.data[at], left: range.getBoundingClientRect().left });
            }
        }
        return { text: paragraph.innerText, characters };
    });
}

const values = [
    { name: "isolate end, then override", value: "\u2069\u202Eab" },
    { name: "override alone", value: "\u202Eab" },
    { name: "isolate left open", value: "\u2067ab" },
    { name: "two isolate ends, then overrides", value: "\u2069\u2069\u202D\u202Eab" },
    { name: "override inside an isolate, then ends", value: "\u202E\u2066ab\u202C\u2069\u2069" },
    { name: "every control, last first", value: "\u2069\u2068\u2067\u2066\u202E\u202D\u202C\u202B\u202Aab" },
];

describe("Klingenmass im Browser: Richtungszeichen im Wert", () => {
    for (const { name, value } of values) {
        test(`the message reads left to right around the value: ${name}`, async () => {
            const tab = await openPage(browser, viewports.desktop, server.url);
            await setText(tab, "#Edit1", value);
            await tab.click("#Button1");
            const { text, characters } = await shownCharacters(tab);
            assert.ok(text.startsWith("'"), text);
            assert.ok(text.endsWith(OWN_WORDS), text);
            assert.ok(text.slice(1, -OWN_WORDS.length).includes(value), "the value as typed");
            const own = characters.slice(-OWN_WORDS.length).filter(({ character }) => character !== " ");
            for (let at = 1; at < own.length; ++at)
                assert.ok(own[at].left > own[at - 1].left,
                    `"${own[at].character}" stands right of "${own[at - 1].character}"`);
            assert.ok(characters[0].left < own[0].left, "the opening apostrophe stands left of the closing one");
            await answerMessage(tab);
            await tab.browserContext().close();
        });
    }
});
