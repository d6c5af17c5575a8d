// SPDX-License-Identifier: GPL-3.0-or-later
// The keys for "Berechne" and "Neuer Vergleich": Ctrl+Return and
// Ctrl+Shift+Return, from every control, shown in the buttons' tooltips and
// told to assistive technology.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { closeBrowserAndPage, openBrowserAndPage, viewports } from "./browser.mjs";
import { focusedName, markedRows, messageOpen, openPage, rowTexts, statusText } from "./user.mjs";

let browser;
let server;
before(async () => ({ browser, server } = await openBrowserAndPage()));
after(() => closeBrowserAndPage({ browser, server }));

const NO_CHOICE = "Wählen sie eine Waffe";
const label = (row) => `${row}. Vergleich`;

async function pressWith(tab, modifiers, key) {
    for (const modifier of modifiers)
        await tab.keyboard.down(modifier);
    await tab.keyboard.press(key);
    for (const modifier of modifiers.toReversed())
        await tab.keyboard.up(modifier);
}
const berechne = (tab) => pressWith(tab, ["Control"], "Enter");
const neuerVergleich = (tab) => pressWith(tab, ["Control", "Shift"], "Enter");

// Every control that takes the focus, in the window's order.
const CONTROLS = ["#C1", "#Edit1", "#Edit2", "#ComboBox1", "#C2", "#Edit3", "#Edit4", "#ComboBox2",
    "#Button1", "#Button2", "#BitBtn1", "#SG1", "#copy", "#save", "#licence"];

const shown = (tab, selector) => tab.$eval(selector, (control) => ({ value: control.value ?? null }));

describe("Klingenmass im Browser: Tasten für beide Knöpfe", () => {
    test("from every control: Ctrl+Return writes the row, Ctrl+Shift+Return moves on, and the control is left as it was", async () => {
        const tab = await openPage(browser, viewports.desktop, server.url);
        for (const [index, control] of CONTROLS.entries()) {
            const row = index + 1;
            await tab.focus(control);
            const before = { name: await focusedName(tab), ...(await shown(tab, control)) };
            await berechne(tab);
            assert.equal(await messageOpen(tab), false, control);
            assert.deepEqual(await rowTexts(tab, row), [label(row), NO_CHOICE, "0", "0", NO_CHOICE, "0", "0"], control);
            assert.deepEqual(await markedRows(tab), [], `${control}: Zeile ${row} ist verbraucht`);
            await neuerVergleich(tab);
            assert.equal(await messageOpen(tab), false, control);
            assert.deepEqual(await markedRows(tab), [label(row + 1)], control);
            assert.deepEqual({ name: await focusedName(tab), ...(await shown(tab, control)) }, before, control);
        }
        assert.equal(await statusText(tab), "");
        await tab.browserContext().close();
    });

    test("a message keeps the keys from the window until it is answered", async () => {
        const tab = await openPage(browser, viewports.desktop, server.url);
        await tab.focus("#Edit1");
        await berechne(tab);
        await berechne(tab);
        const reminder = await tab.waitForSelector("dialog[open]");
        const text = () => reminder.evaluate((box) => box.querySelector("p").innerText);
        assert.equal(await text(), 'Drücken Sie die Taste "Neuer Vergleich"');
        await berechne(tab);
        await neuerVergleich(tab);
        assert.equal(await messageOpen(tab), true);
        assert.deepEqual(await markedRows(tab), []);
        await tab.keyboard.press("Enter");
        assert.equal(await messageOpen(tab), false);
        assert.equal(await focusedName(tab), "Attackewert Waffe 1");
        await neuerVergleich(tab);
        assert.deepEqual(await markedRows(tab), [label(2)]);
        await tab.browserContext().close();
    });

    test("the buttons name their keys in their tooltips and to a screen reader", async () => {
        const tab = await openPage(browser, viewports.desktop, server.url);
        const tooltips = await tab.$$eval("#Button1, #Button2", (buttons) => buttons.map((button) => button.title));
        assert.deepEqual(tooltips, [
            "Trägt die Modifikatoren beider Waffen in die aktuelle Zeile ein (Strg+Eingabe)",
            "Geht zur nächsten Zeile der Liste (Strg+Umschalt+Eingabe)",
        ]);
        const snapshot = await tab.accessibility.snapshot({ interestingOnly: true });
        const keys = {};
        const walk = (node) => {
            if (node.role === "button" && node.keyshortcuts)
                keys[node.name] = node.keyshortcuts;
            (node.children ?? []).forEach(walk);
        };
        walk(snapshot);
        assert.deepEqual(keys, { "Berechne": "Control+Enter", "Neuer Vergleich": "Control+Shift+Enter", "Schließen": "Alt+S" });
        await tab.browserContext().close();
    });
});
