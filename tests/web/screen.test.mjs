// SPDX-License-Identifier: GPL-3.0-or-later
// The page at every size it meets: a long log, phones, tablets, assistive
// technology, print. What is checked is what reaches the screen.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, describe, test } from "node:test";

import { closeBrowserAndPage, moreViewports, openBrowserAndPage, viewports } from "./browser.mjs";
import {
    answerMessage, choose, focusedName, markedRows, openPage, optionTexts, rowCount, rowInView, rowTexts, scrollToRow,
    setText,
} from "./user.mjs";

const AXE = readFileSync(new URL("../../web/node_modules/axe-core/axe.min.js", import.meta.url), "utf8");

const NO_CHOICE = "Wählen sie eine Waffe";

let browser;
let server;
before(async () => ({ browser, server } = await openBrowserAndPage()));
after(() => closeBrowserAndPage({ browser, server }));

const sizes = { ...viewports, ...moreViewports };

// Whether the row's label is shown whole in its cell, not cut.
const labelWhole = (tab, row) => tab.$eval(`#SG1 tr[aria-rowindex="${row + 1}"] > th`,
    (cell) => cell.scrollWidth <= cell.clientWidth);

describe("Klingenmass im Browser: ein langes Protokoll", () => {
    for (const size of ["desktop", "phone"]) {
        test(`at ${size} size, 10,000 rows: every label whole, the written row in view`, async () => {
            const tab = await openPage(browser, sizes[size], server.url);
            assert.equal(await labelWhole(tab, 10), true, "Zeile 10 von 99");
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
                // The rows drawn around it follow each other in order, each under its own label.
                const labels = await tab.$$eval("#SG1 tbody tr[aria-rowindex] > th", (cells) => cells.map((cell) => cell.innerText));
                const firstDrawn = parseInt(labels[0], 10);
                assert.deepEqual(labels, labels.map((_, index) => `${firstDrawn + index}. Vergleich`), `um Zeile ${row}`);
            }
            assert.deepEqual(await rowTexts(tab, 5000), ["5000. Vergleich", "", "", "", "", "", ""]);
            await tab.browserContext().close();
        });
    }
});

describe("Klingenmass im Browser: ein anderer Bildschirm", () => {
    test("turned from wide to narrow at the top of a log of 99 rows, the log still scrolls to its last row", async () => {
        const tab = await openPage(browser, sizes.desktop, server.url);
        await tab.$eval("#Button2", (button) => {
            for (let press = 1; press < 99; ++press)
                button.click();
        });
        const frames = () => tab.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
        await tab.$eval("#SG1", (log) => { log.scrollTop = 0; });
        await frames();
        // The same page made narrow, not reloaded as a phone's would be.
        await tab.setViewport({ width: sizes.phone.width, height: sizes.phone.height });
        await frames();
        await tab.$eval("#SG1", (log) => { log.scrollTop = log.scrollHeight; });
        await frames();
        assert.equal(await rowInView(tab, 99), true);
        await tab.browserContext().close();
    });
});

// Whether the element lies wholly on the screen.
const onScreen = (tab, selector) => tab.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    return box.top >= 0 && box.bottom <= window.innerHeight && box.left >= 0 && box.right <= window.innerWidth;
});

// Every word on the screen, with the size of its text and the number of
// lines it takes: a word broken inside takes two.
const shownWords = (tab) => tab.evaluate(() => {
    const words = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const parent = node.parentElement;
        if (!parent.checkVisibility({ visibilityProperty: true }) || parent.closest("[aria-hidden=true]"))
            continue;
        for (const match of node.data.matchAll(/\S+/g)) {
            const range = document.createRange();
            range.setStart(node, match.index);
            range.setEnd(node, match.index + match[0].length);
            const lines = new Set([...range.getClientRects()].filter((box) => box.width > 0).map((box) => box.top));
            if (lines.size > 0) {
                words.push({ word: match[0], size: parseFloat(getComputedStyle(parent).fontSize), lines: lines.size,
                    onScreen: range.getBoundingClientRect().bottom > 0 });
            }
        }
    }
    return words;
});

describe("Klingenmass im Browser: auf dem Telefon", () => {
    for (const size of ["phone", "small phone"]) {
        test(`${size}: after every one of 20 comparisons the written row is in sight with the buttons`, async () => {
            const tab = await openPage(browser, sizes[size], server.url);
            const pairs = [["Arbach", "Dolch"], ["Langschwert", "Säbel (Schwerter)"], ["Khunchomer  ", "Zweihänder"]];
            for (let row = 1; row <= 20; ++row) {
                const [weapon1, weapon2] = pairs[row % pairs.length];
                await choose(tab, "C1", weapon1.trim(), weapon1);
                await choose(tab, "C2", weapon2);
                await tab.tap("#Button1");
                assert.equal((await rowTexts(tab, row))[1], weapon1, `Zeile ${row}`);
                const seen = [await rowInView(tab, row), await onScreen(tab, `#SG1 tr[aria-rowindex="${row + 1}"] > th`),
                    await onScreen(tab, "#Button1"), await onScreen(tab, "#Button2")];
                assert.deepEqual(seen, [true, true, true, true], `Zeile ${row}: Zeile im Log, auf dem Schirm, Knöpfe`);
                await tab.tap("#Button2");
            }
            await tab.browserContext().close();
        });

        test(`${size}: text is at least 14 px and no word is broken`, async () => {
            const tab = await openPage(browser, sizes[size], server.url);
            await setText(tab, "#ComboBox1", "Hauptmann Alrik von Gareth-Rommilys");
            await tab.tap("#Button1");
            await tab.tap("#Button2");
            const words = await shownWords(tab);
            assert.ok(words.some(({ word }) => word === "Berechne"));
            assert.deepEqual(words.filter(({ size }) => size < 14), []);
            assert.deepEqual(words.filter(({ lines }) => lines > 1), []);
            await tab.browserContext().close();
        });
    }

    test("tablet: list entries a finger can hit; the arrow opens the list without the keyboard", async () => {
        const tab = await openPage(browser, sizes.tablet, server.url);
        await tab.tap("#C1-box .combo-toggle");
        await tab.waitForSelector("#C1-list:not([hidden])");
        const heights = await tab.$$eval("#C1-list [role=option]", (options) =>
            options.map((option) => option.getBoundingClientRect().height));
        assert.equal(heights.length, 131);
        assert.deepEqual(heights.filter((height) => height < 24), []);
        // The on-screen keyboard comes up for a focused text box, and for nothing else.
        assert.equal(await tab.evaluate(() => document.activeElement.matches("input")), false);
        for (const option of await tab.$$("#C1-list [role=option]")) {
            if ((await option.evaluate((item) => item.innerText)) === "Arbach")
                await option.tap();
        }
        assert.deepEqual(await tab.$$eval("#Edit1, #Edit2", (boxes) => boxes.map((box) => box.value)), ["7", "7"]);
        await tab.browserContext().close();
    });
});

// The accessibility rules axe-core finds broken on the page as it stands.
async function axeViolations(tab) {
    await tab.evaluate(AXE);
    const { violations } = await tab.evaluate(() => window.axe.run(document, { resultTypes: ["violations"] }));
    return violations.map(({ id, nodes }) => `${id}: ${nodes.map((node) => node.target.join(" ")).join(", ")}`);
}

// Contrast as WCAG defines it, from two sRGB colours as "rgb(r, g, b)".
function contrast(first, second) {
    const luminance = (colour) => {
        const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((part) => {
            const channel = Number(part) / 255;
            return channel <= 0.03928 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
    return (light + 0.05) / (dark + 0.05);
}

// The colour behind an element: the first opaque background among it and its ancestors.
const backgroundBehind = (tab, selector) => tab.$eval(selector, (element) => {
    for (let node = element.parentElement; node; node = node.parentElement) {
        const colour = getComputedStyle(node).backgroundColor;
        if (!colour.startsWith("rgba(0, 0, 0, 0)") && colour !== "transparent")
            return colour;
    }
    return "rgb(255, 255, 255)";
});

describe("Klingenmass im Browser: für alle Nutzer", () => {
    for (const size of ["desktop", "phone", "small phone"]) {
        test(`${size}: axe-core finds nothing in any state`, async () => {
            const context = await browser.createBrowserContext();
            const tab = await context.newPage();
            await tab.setViewport(sizes[size]);
            await tab.goto(server.url);
            await tab.waitForSelector("dialog[open]");
            const found = { notice: await axeViolations(tab) };
            await answerMessage(tab);
            await tab.waitForSelector("#SG1 tbody th");
            found.start = await axeViolations(tab);
            await setText(tab, "#C1", "a");
            found["list open"] = await axeViolations(tab);
            await tab.keyboard.press("ArrowDown");
            found["entry highlighted"] = await axeViolations(tab);
            await tab.keyboard.press("Escape");
            await tab.click("#Button1");
            found.written = await axeViolations(tab);
            await tab.click("#Button2");
            await setText(tab, "#Edit1", "x");
            await tab.click("#Button1");
            await tab.waitForSelector("dialog[open]");
            found["error box"] = await axeViolations(tab);
            await answerMessage(tab);
            found["invalid box"] = await axeViolations(tab);
            await tab.click("#licence");
            await tab.waitForSelector("dialog[open]");
            found.licence = await axeViolations(tab);
            await answerMessage(tab);
            await tab.focus("#Button2");
            await tab.keyboard.down("Alt");
            await tab.keyboard.press("KeyS");
            await tab.keyboard.up("Alt");
            await answerMessage(tab, "Beenden");
            await tab.waitForSelector("#restart");
            found.ended = await axeViolations(tab);
            for (const [state, violations] of Object.entries(found))
                assert.deepEqual(violations, [], state);
            await context.close();
        });
    }

    test("a written row is announced; a wrong value is named, marked and gets the focus", async () => {
        const tab = await openPage(browser, sizes.desktop, server.url);
        await choose(tab, "C1", "Arbach");
        await choose(tab, "C2", "Dolch");
        await tab.click("#Button1");
        const live = () => tab.$eval("[aria-live=polite]", (region) => region.textContent);
        assert.equal(await live(),
            "1. Vergleich: AT-Mod. Waffe 1 0, PA-Mod. Waffe 1 0, AT-Mod. Waffe 2 5, PA-Mod. Waffe 2 6");
        await tab.click("#Button2");
        await setText(tab, "#Edit3", "zwei");
        await tab.click("#Button1");
        const message = await answerMessage(tab);
        assert.match(await tab.$eval("#message-detail", (line) => line.innerText), /Attackewert Waffe 2/);
        assert.equal(message.text, "'\u2068zwei\u2069' ist kein gültiger Integerwert.");
        assert.equal(await focusedName(tab), "Attackewert Waffe 2");
        const invalid = () => tab.$$eval("[aria-invalid=true]", (boxes) => boxes.map((box) => box.id));
        assert.deepEqual(await invalid(), ["Edit3"]);
        await tab.keyboard.press("Backspace");
        assert.deepEqual(await invalid(), []);
        await tab.browserContext().close();
    });

    test("typing into a weapon box replaces its prompt and offers matches at once", async () => {
        const tab = await openPage(browser, sizes.desktop, server.url);
        await tab.click("#C1", { offset: { x: 30, y: 8 } });
        await tab.keyboard.type("dol");
        assert.equal(await tab.$eval("#C1", (box) => box.value), "dol");
        assert.ok((await optionTexts(tab, "C1")).includes("Dolch"));
        await tab.browserContext().close();
    });

    test("contrast: the highlighted entry and the focus rings stand out", async () => {
        const tab = await openPage(browser, sizes.desktop, server.url);
        await tab.focus("#C1");
        await tab.keyboard.press("ArrowDown");
        await tab.keyboard.press("ArrowDown");
        const entry = await tab.$eval("#C1-list [aria-selected=true]", (option) =>
            [getComputedStyle(option).color, getComputedStyle(option).backgroundColor]);
        assert.ok(contrast(...entry) >= 4.5, `Eintrag ${entry}`);
        await tab.keyboard.press("Escape");
        for (const selector of ["#Edit1", "#Button1", "#SG1", "#ComboBox2"]) {
            await tab.focus(selector);
            await tab.keyboard.press("Shift");
            const ring = await tab.$eval(selector, (element) => getComputedStyle(element).outlineColor);
            assert.ok(contrast(ring, await backgroundBehind(tab, selector)) >= 3, `Fokusrahmen ${selector}`);
        }
        await tab.click("#Button1");
        await tab.click("#Button1");
        await tab.waitForSelector("dialog[open] button");
        const ring = await tab.$eval("dialog[open] button", (button) => getComputedStyle(button).outlineColor);
        assert.ok(contrast(ring, await backgroundBehind(tab, "dialog[open] button")) >= 3, "Fokusrahmen im Hinweis");
        await tab.browserContext().close();
    });

    test("forced colours: the chosen entry and the next row's mark stay visible", async () => {
        const tab = await openPage(browser, sizes.desktop, server.url);
        const session = await tab.createCDPSession();
        await session.send("Emulation.setEmulatedMedia", { features: [{ name: "forced-colors", value: "active" }] });
        assert.deepEqual(await markedRows(tab), ["1. Vergleich"]);
        await tab.focus("#C1");
        await tab.keyboard.press("ArrowDown");
        await tab.keyboard.press("ArrowDown");
        const looks = await tab.$$eval("#C1-list [role=option]", (options) =>
            options.slice(0, 2).map((option) => getComputedStyle(option).backgroundColor));
        assert.notEqual(looks[0], looks[1]);
        await tab.browserContext().close();
    });
});

describe("Klingenmass im Browser: gedruckt", () => {
    test("the print holds every filled row with header and labels, dark on white, no controls", async () => {
        const tab = await openPage(browser, sizes.desktop, server.url);
        await choose(tab, "C1", "Arbach");
        await choose(tab, "C2", "Dolch");
        await tab.$eval("#Button2", (button) => {
            for (let press = 1; press < 150; ++press)
                button.click();
        });
        await tab.click("#Button1");
        await tab.emulateMediaType("print");
        await tab.waitForFunction(() => document.body.innerText.includes("150. Vergleich"));
        const printed = await tab.evaluate(() => {
            const lines = document.body.innerText.split("\n").filter((line) => line.trim() !== "");
            const controls = [...document.querySelectorAll("button, input")].filter((control) => control.checkVisibility());
            const cell = [...document.querySelectorAll("td")].find((td) => td.checkVisibility());
            return { lines, controls: controls.length,
                colours: [getComputedStyle(cell).color, getComputedStyle(document.body).backgroundColor] };
        });
        assert.equal(printed.controls, 0);
        assert.deepEqual(printed.colours, ["rgb(0, 0, 0)", "rgb(255, 255, 255)"]);
        assert.equal(printed.lines[0], "\tWaffe 1\tAT-Mod.\tPA-Mod.\tWaffe 2\tAT-Mod.\tPA-Mod.");
        assert.equal(printed.lines.length, 151);
        assert.equal(printed.lines[1], "1. Vergleich\t\t\t\t\t\t");
        assert.equal(printed.lines[150], "150. Vergleich\tArbach\t0\t0\tDolch\t5\t6");
        await tab.browserContext().close();
    });
});
