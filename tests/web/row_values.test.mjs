// SPDX-License-Identifier: GPL-3.0-or-later
// A written row tells the values it was computed from: each name cell's
// tooltip gives its side's attack and parry value as the boxes held them.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { closeBrowserAndPage, openBrowserAndPage, viewports } from "./browser.mjs";
import { answerMessage, choose, openPage, scrollToRow, setText } from "./user.mjs";

let browser;
let server;
before(async () => ({ browser, server } = await openBrowserAndPage()));
after(() => closeBrowserAndPage({ browser, server }));

// The tooltips of a row's two name cells, as the browser shows them with the pointer on each.
async function nameTips(tab, row) {
    await scrollToRow(tab, row);
    const tips = [];
    for (const column of [2, 5]) {
        const cell = `#SG1 tr[aria-rowindex="${row + 1}"] > :nth-child(${column})`;
        await tab.hover(cell);
        tips.push(await tab.$eval(cell, (name) => name.title));
    }
    return tips;
}

async function compare(tab, values) {
    for (const [index, value] of values.entries())
        await setText(tab, `#Edit${index + 1}`, value);
    await tab.click("#Button1");
}

describe("Klingenmass im Browser: die Werte einer Zeile", () => {
    test("each name cell's tooltip gives its side's values, row by row, also after the rows were scrolled away", async () => {
        const tab = await openPage(browser, viewports.desktop, server.url);
        // Both names end in a blank, as the weapon table has them.
        await choose(tab, "C1", "Amazonensäbel", "Amazonensäbel ");
        await choose(tab, "C2", "Bastardschwert", "Bastardschwert ");
        await compare(tab, ["12", "10", "9", "11"]);
        await tab.click("#Button2");
        await compare(tab, [" 7", "007", "$1F", "-3"]);
        await tab.click("#Button2");
        await compare(tab, ["x", "10", "9", "11"]);
        assert.equal((await answerMessage(tab)).text, "'\u2068x\u2069' ist kein gültiger Integerwert.");
        await tab.click("#Button2");
        await setText(tab, "#ComboBox1", "");
        await compare(tab, ["5", "6", "7", "8"]);
        const expected = [
            ["Amazonensäbel \nAttackewert 12, Paradewert 10", "Bastardschwert \nAttackewert 9, Paradewert 11"],
            ["Amazonensäbel \nAttackewert  7, Paradewert 007", "Bastardschwert \nAttackewert $1F, Paradewert -3"],
            ["", ""],
            ["Attackewert 5, Paradewert 6", "Bastardschwert \nAttackewert 7, Paradewert 8"],
        ];
        const tips = async () => {
            const shown = [];
            for (let row = 1; row <= expected.length; ++row)
                shown.push(await nameTips(tab, row));
            return shown;
        };
        assert.deepEqual(await tips(), expected);
        // Far down the log the rows' elements are drawn again for other rows, and back up for these.
        await tab.$eval("#Button2", (button) => {
            for (let press = 0; press < 200; ++press)
                button.click();
        });
        await scrollToRow(tab, 204);
        assert.deepEqual(await nameTips(tab, 204), ["", ""]);
        assert.deepEqual(await tips(), expected);
        await tab.browserContext().close();
    });
});
