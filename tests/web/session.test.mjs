// SPDX-License-Identifier: GPL-3.0-or-later
// What the page does for a session as a whole: it starts whatever the
// browser refuses, keeps the log through a reload, asks before anything is
// lost and says when it cannot keep the log.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { closeBrowserAndPage, launchBrowser, openBrowserAndPage, viewports } from "./browser.mjs";
import {
    answerMessage, choose, focusedName, markedRows, messageOpen, openPage, rowTexts, setText, statusText,
} from "./user.mjs";

const NO_CHOICE = "Wählen sie eine Waffe";
const REMINDER = 'Drücken Sie die Taste "Neuer Vergleich"';
const TOO_LONG = "Dieser Text ist zu lang für ein Wertfeld: Es fasst höchstens 32.767 Zeichen. " +
    "Der bisherige Wert bleibt stehen.";
const EMPTY_ROW = (row) => [`${row}. Vergleich`, "", "", "", "", "", ""];

let browser;
let server;
before(async () => ({ browser, server } = await openBrowserAndPage()));
after(() => closeBrowserAndPage({ browser, server }));

const desktop = viewports.desktop;

async function pressAltS(tab) {
    await tab.keyboard.down("Alt");
    await tab.keyboard.press("KeyS");
    await tab.keyboard.up("Alt");
}

// Reloads as the user would and says which questions the browser asked on the way.
async function reload(tab) {
    const asked = [];
    const answer = async (dialog) => {
        asked.push(dialog.type());
        await dialog.accept();
    };
    tab.on("dialog", answer);
    await tab.reload();
    tab.off("dialog", answer);
    await answerMessage(tab);
    await tab.waitForSelector("#SG1 tbody th");
    return asked;
}

describe("Klingenmass im Browser: die Sitzung", () => {
    test("starts and computes with web fonts blocked", async () => {
        const blocked = await launchBrowser(["--disable-remote-fonts"]);
        try {
            const tab = await openPage(blocked, desktop, server.url);
            await choose(tab, "C1", "Arbach");
            await choose(tab, "C2", "Dolch");
            await tab.click("#Button1");
            assert.deepEqual(await rowTexts(tab, 1), ["1. Vergleich", "Arbach", "0", "0", "Dolch", "5", "6"]);
        } finally {
            await blocked.close();
        }
    });

    const keys = [
        { name: "S on Berechne", focus: "#Button1", alt: false, asks: false },
        { name: "S on the log", focus: "#SG1", alt: false, asks: false },
        { name: "S on Schließen", focus: "#BitBtn1", alt: false, asks: false },
        { name: "Alt+S on Neuer Vergleich", focus: "#Button2", alt: true, asks: true },
        { name: "Alt+S in a value box", focus: "#Edit3", alt: true, asks: true },
    ];
    test("only Alt+S asks to quit, and Enter then keeps the log", async () => {
        const tab = await openPage(browser, desktop, server.url);
        await tab.click("#Button1");
        const written = ["1. Vergleich", NO_CHOICE, "0", "0", NO_CHOICE, "0", "0"];
        for (const { name, focus, alt, asks } of keys) {
            await tab.focus(focus);
            if (alt)
                await pressAltS(tab);
            else
                await tab.keyboard.press("KeyS");
            assert.equal(await messageOpen(tab), asks, name);
            if (asks) {
                assert.equal(await focusedName(tab), "Abbrechen", name);
                await tab.keyboard.press("Enter");
                await tab.waitForSelector("dialog[open]", { hidden: true });
            }
            assert.deepEqual(await rowTexts(tab, 1), written, name);
        }
        await tab.browserContext().close();
    });

    // Each session ends in its own state; a reload must bring back that state.
    const sessions = [
        {
            name: "a written row, the next one armed",
            steps: ["Berechne", "Neuer Vergleich"],
            rows: { 1: ["1. Vergleich", "Arbach", "0", "0", "Dolch", "5", "6"], 2: EMPTY_ROW(2) },
            marked: ["2. Vergleich"], asked: ["beforeunload"], nextPress: null,
        },
        {
            name: "rows skipped, the last one written and spent",
            steps: ["Berechne", "Neuer Vergleich", "Neuer Vergleich", "Neuer Vergleich", "Berechne"],
            rows: { 1: ["1. Vergleich", "Arbach", "0", "0", "Dolch", "5", "6"], 3: EMPTY_ROW(3),
                4: ["4. Vergleich", "Arbach", "0", "0", "Dolch", "5", "6"] },
            marked: [], asked: ["beforeunload"], nextPress: REMINDER,
        },
        {
            name: "a failed value, nothing written",
            steps: ["Edit2 x", "Berechne", "error"],
            rows: { 1: EMPTY_ROW(1) },
            marked: [], asked: [], nextPress: REMINDER,
        },
    ];
    for (const { name, steps, rows, marked, asked, nextPress } of sessions) {
        test(`a reload keeps the log: ${name}`, async () => {
            const tab = await openPage(browser, desktop, server.url);
            await choose(tab, "C1", "Arbach");
            await choose(tab, "C2", "Dolch");
            for (const step of steps) {
                if (step === "Berechne")
                    await tab.click("#Button1");
                else if (step === "Neuer Vergleich")
                    await tab.click("#Button2");
                else if (step === "error")
                    await answerMessage(tab);
                else
                    await setText(tab, "#Edit2", step.split(" ")[1]);
            }
            assert.deepEqual(await reload(tab), asked);
            for (const [row, texts] of Object.entries(rows))
                assert.deepEqual(await rowTexts(tab, Number(row)), texts, `Zeile ${row}`);
            assert.deepEqual(await markedRows(tab), marked);
            await tab.click("#Button1");
            if (nextPress)
                assert.equal((await answerMessage(tab)).text, nextPress);
            else
                assert.equal(await messageOpen(tab), false);
            await tab.browserContext().close();
        });
    }

    test("a kept comparison whose texts hold unpaired surrogates comes back with each text in its column", async () => {
        const tab = await openPage(browser, desktop, server.url);
        // As the page would have kept a comparison typed with such texts: an
        // unpaired high surrogate ends the first name, a low one starts the weapon after it.
        await tab.evaluate(() => localStorage.setItem("klingenmass.log.0",
            JSON.stringify(["c", "7", "7", "2", "1", "Held\uD83D", "\uDE00Arbach", "Ork", "Dolch"])));
        // As in a browser older than String.prototype.toWellFormed.
        await tab.evaluateOnNewDocument(() => { delete String.prototype.toWellFormed; });
        await reload(tab);
        assert.deepEqual(await rowTexts(tab, 1), ["1. Vergleich", "Held\uFFFD", "0", "0", "Ork", "5", "6"]);
        await tab.browserContext().close();
    });

    test("Beenden drops the log; Neu starten starts a fresh one without a question", async () => {
        const tab = await openPage(browser, desktop, server.url);
        await tab.click("#Button1");
        await tab.click("#Button2");
        await pressAltS(tab);
        await answerMessage(tab, "Beenden");
        await tab.waitForSelector("#restart");
        const asked = [];
        tab.on("dialog", async (dialog) => {
            asked.push(dialog.type());
            await dialog.accept();
        });
        await tab.click("#restart");
        await tab.waitForSelector("dialog[open]");
        await answerMessage(tab);
        await tab.waitForSelector("#SG1 tbody th");
        assert.deepEqual(asked, []);
        assert.deepEqual(await rowTexts(tab, 1), EMPTY_ROW(1));
        assert.deepEqual(await markedRows(tab), ["1. Vergleich"]);
        await tab.browserContext().close();
    });

    test("a full storage is said once in the status line, and the log goes on", async () => {
        const tab = await openPage(browser, desktop, server.url);
        // Fills the page's storage to the brim, as a long-used browser might have.
        await tab.evaluate(() => {
            let size = 1 << 22;
            for (let key = 0; size >= 1; ++key) {
                try {
                    localStorage.setItem(`voll${key}`, "x".repeat(size));
                } catch {
                    size = Math.floor(size / 2);
                }
            }
        });
        await tab.click("#Button1");
        assert.deepEqual(await rowTexts(tab, 1), ["1. Vergleich", NO_CHOICE, "0", "0", NO_CHOICE, "0", "0"]);
        assert.match(await statusText(tab), /kann die Liste nicht speichern/);
        await tab.click("#copy");
        for (let row = 2; row <= 3; ++row) {
            await tab.click("#Button2");
            await tab.click("#Button1");
            assert.deepEqual((await rowTexts(tab, row))[1], NO_CHOICE);
        }
        assert.equal(await statusText(tab), "Liste kopiert.");
        await tab.browserContext().close();
    });

    const lengths = [
        { box: "#Edit1", length: 32767, kept: true, before: "0" },
        { box: "#Edit1", length: 32768, kept: false, before: "0" },
        { box: "#ComboBox1", length: 32768, kept: false, before: "Spieler" },
        { box: "#C2", length: 40000, kept: false, before: NO_CHOICE },
    ];
    test("a box holds at most 32,767 characters; a longer text is refused whole and said", async () => {
        const tab = await openPage(browser, desktop, server.url);
        for (const { box, length, kept, before } of lengths) {
            await tab.focus(box);
            await tab.evaluate((selector) => document.querySelector(selector).select(), box);
            await tab.keyboard.sendCharacter("1".repeat(length));
            if (kept) {
                assert.equal(await messageOpen(tab), false, `${box} ${length}`);
                assert.equal(await tab.$eval(box, (input) => input.value.length), length);
                await setText(tab, box, before);
            } else {
                const message = await answerMessage(tab);
                assert.deepEqual([message.text, message.errorIcon], [TOO_LONG, false], `${box} ${length}`);
                assert.equal(await tab.$eval(box, (input) => input.value), before);
            }
        }
        await tab.browserContext().close();
    });

    test("a paste refused into an untouched weapon box leaves its prompt, which typing then replaces", async () => {
        const tab = await openPage(browser, desktop, server.url);
        await tab.browserContext().overridePermissions(new URL(server.url).origin,
            ["clipboard-read", "clipboard-sanitized-write"]);
        await tab.evaluate(() => navigator.clipboard.writeText("1".repeat(40000)));
        // The caret put inside the prompt, as a click in the middle of the box puts it.
        await tab.click("#C1", { offset: { x: 60, y: 8 } });
        await tab.keyboard.down("Control");
        await tab.keyboard.press("KeyV", { commands: ["paste"] });
        await tab.keyboard.up("Control");
        assert.equal((await answerMessage(tab)).text, TOO_LONG);
        assert.equal(await tab.$eval("#C1", (box) => box.value), NO_CHOICE);
        await tab.click("#C1", { offset: { x: 60, y: 8 } });
        await tab.keyboard.type("Dol");
        assert.equal(await tab.$eval("#C1", (box) => box.value), "Dol");
        await tab.browserContext().close();
    });

    test("Liste kopieren after 200 rows of long, different names copies them all", async () => {
        const tab = await openPage(browser, desktop, server.url);
        const context = tab.browserContext();
        await context.overridePermissions(new URL(server.url).origin, ["clipboard-read", "clipboard-sanitized-write"]);
        const long = (row) => `${row}`.padEnd(32767, "x");
        for (let row = 1; row <= 200; ++row) {
            await tab.focus("#ComboBox1");
            await tab.evaluate(() => document.querySelector("#ComboBox1").select());
            await tab.keyboard.sendCharacter(long(row));
            await tab.click("#Button1");
            await tab.click("#Button2");
        }
        await tab.click("#copy");
        assert.equal(await messageOpen(tab), false);
        const lines = (await tab.evaluate(() => navigator.clipboard.readText())).split("\n");
        assert.equal(lines.length, 202);
        for (const row of [1, 100, 200])
            assert.equal(lines[row].split("\t")[1], long(row));
        await context.close();
    });
});

describe("Klingenmass im Browser: ausgeliefert", () => {
    test("the page runs under its own content security policy: nothing is refused", async () => {
        const context = await browser.createBrowserContext();
        const tab = await context.newPage();
        await tab.setViewport(desktop);
        const said = [];
        tab.on("console", (message) => said.push(message.text()));
        await tab.evaluateOnNewDocument(() => {
            window.refused = [];
            document.addEventListener("securitypolicyviolation", (event) =>
                window.refused.push(`${event.violatedDirective} ${event.blockedURI}`));
        });
        await context.overridePermissions(new URL(server.url).origin, ["clipboard-read", "clipboard-sanitized-write"]);
        await tab.goto(server.url);
        await answerMessage(tab);
        await tab.waitForSelector("#SG1 tbody th");
        const policy = await tab.$eval("meta[http-equiv=Content-Security-Policy]", (meta) => meta.content);
        assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'/);
        await choose(tab, "C1", "Arbach");
        await tab.click("#Button1");
        await tab.click("#copy");
        await tab.click("#licence");
        await answerMessage(tab);
        await tab.emulateMediaType("print");
        await tab.emulateMediaType(null);
        await tab.click("#Button1");
        await answerMessage(tab);
        await tab.evaluate(() => navigator.serviceWorker.ready);
        assert.deepEqual(await tab.evaluate(() => window.refused), []);
        assert.deepEqual(said.filter((text) => /Content Security Policy/i.test(text)), []);
        await context.close();
    });

    test("served, it is an installable app that reloads without network", async () => {
        // A browser of its own: an app is not installed from a private window.
        const own = await launchBrowser();
        const tab = await own.newPage();
        await tab.setViewport(viewports.phone);
        await tab.goto(server.url);
        await answerMessage(tab);
        await tab.waitForSelector("#SG1 tbody th");
        await tab.evaluate(() => navigator.serviceWorker.ready);
        const session = await tab.createCDPSession();
        const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
        assert.deepEqual(installabilityErrors, []);
        await tab.click("#Button1");
        await tab.setOfflineMode(true);
        tab.on("dialog", (dialog) => dialog.accept());
        await tab.reload();
        await answerMessage(tab);
        await tab.waitForSelector("#SG1 tbody th");
        assert.deepEqual(await rowTexts(tab, 1), ["1. Vergleich", NO_CHOICE, "0", "0", NO_CHOICE, "0", "0"]);
        await own.close();
    });
});
