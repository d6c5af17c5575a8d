// SPDX-License-Identifier: GPL-3.0-or-later
// An installed copy of the page meets a new build on its server. Served as a
// plain static server serves it, with only the files' dates and no word on
// how long to keep them (python3 -m http.server), from files 30 days old, the
// new page must be in use by its second opening at the latest, say so once,
// keep the log and still open without network.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import { launchBrowser, pagePath, viewports } from "./browser.mjs";
import { answerMessage, rowTexts, statusText } from "./user.mjs";

const NEW_VERSION = "Eine neue Version von Klingenmass ist jetzt in Gebrauch.";
const NO_CHOICE = "Wählen sie eine Waffe";
const ROW_1 = ["1. Vergleich", NO_CHOICE, "0", "0", NO_CHOICE, "0", "0"];
const DAY = 24 * 60 * 60;

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const built = dirname(pagePath());
const served = ["klingenmass.html", "klingenmass.webmanifest", "klingenmass-sw.js", "klingenmass.svg",
    "klingenmass-192.png", "klingenmass-512.png"];

// Puts a build's files into the served folder, all dated `daysOld` days back.
function publish(from, folder, daysOld) {
    const date = Date.now() / 1000 - daysOld * DAY;
    for (const file of served) {
        cpSync(join(from, file), join(folder, file));
        utimesSync(join(folder, file), date, date);
    }
}

// A second build of the page, from its sources with one change a user sees:
// the window's title.
function changedBuild(scratch) {
    const sources = join(scratch, "web");
    cpSync(join(root, "web"), sources, { recursive: true, filter: (path) => !path.includes("node_modules") });
    symlinkSync(join(root, "web", "node_modules"), join(sources, "node_modules"));
    const index = join(sources, "page", "index.html");
    writeFileSync(index, readFileSync(index, "utf8").replace("<title>Klingenmass</title>", "<title>Klingenmass 2</title>"));
    const output = join(scratch, "build");
    cpSync(built, output, { recursive: true });
    execFileSync("node", [join(sources, "tools", "assemble.mjs"), join(output, "klingenmass.html"),
        join(root, "build/wasm/web/klingenmass_core_module.js"), join(root, "build/wasm/web/klingenmass_core_module.wasm"),
        join(built, "zier-regular.woff2"), join(built, "zier-bold.woff2"),
        join(root, "data/icons/scalable/de.klingenmass.Klingenmass.svg"),
        "/usr/share/doc/fonts-klaudia-berenika/copyright"]);
    return output;
}

// python3's own static server on 127.0.0.1, ended after the test or, at the
// latest, after ten minutes by itself.
async function pythonServer(folder) {
    const server = spawn("timeout", ["600", "python3", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder],
        { stdio: ["ignore", "pipe", "ignore"] });
    const port = await new Promise((found, failed) => {
        let said = "";
        server.stdout.on("data", (chunk) => {
            said += chunk;
            const match = /port (\d+)/.exec(said);
            if (match)
                found(match[1]);
        });
        server.on("exit", () => failed(new Error("python3 -m http.server ist beendet")));
    });
    return { url: `http://127.0.0.1:${port}/klingenmass.html`, close: () => server.kill() };
}

let scratch;
let server;
let browser;
before(async () => {
    scratch = mkdtempSync(join(tmpdir(), "klingenmass-update-"));
});
after(async () => {
    await browser?.close();
    server?.close();
    rmSync(scratch, { recursive: true, force: true });
});

// One opening of the installed page in a tab of its own, as from its icon:
// what the user sees once it has started.
async function opening(url, { offline = false, then = async () => {} } = {}) {
    const tab = await browser.newPage();
    await tab.setViewport(viewports.phone);
    await tab.setOfflineMode(offline);
    await tab.goto(url);
    await answerMessage(tab);
    await tab.waitForSelector("#SG1 tbody th");
    await tab.evaluate(() => navigator.serviceWorker.ready);
    await then(tab);
    const seen = { title: await tab.title(), status: await statusText(tab), row1: await rowTexts(tab, 1) };
    await tab.close();
    return seen;
}

describe("Klingenmass im Browser: eine neue Version kommt an", () => {
    test("from python3 -m http.server with 30-day-old files: the new page by the second opening, said once, offline still", async () => {
        const folder = join(scratch, "served");
        mkdirSync(folder);
        publish(built, folder, 31);
        const second = changedBuild(join(scratch, "second"));
        server = await pythonServer(folder);
        browser = await launchBrowser();

        const installed = await opening(server.url, { then: (tab) => tab.click("#Button1") });
        assert.deepEqual(installed, { title: "Klingenmass", status: "", row1: ROW_1 });
        assert.deepEqual(await opening(server.url), { title: "Klingenmass", status: "Die Liste vom letzten Mal ist wiederhergestellt.", row1: ROW_1 });

        publish(second, folder, 30);
        const later = [];
        for (let count = 0; count < 3; ++count)
            later.push(await opening(server.url));
        assert.deepEqual(later.slice(1).map(({ title }) => title), ["Klingenmass 2", "Klingenmass 2"]);
        assert.equal(later.filter(({ status }) => status.includes(NEW_VERSION)).length, 1, JSON.stringify(later));
        assert.deepEqual(later.map(({ row1 }) => row1), [ROW_1, ROW_1, ROW_1]);

        server.close();
        const offline = await opening(server.url, { offline: true });
        assert.deepEqual([offline.title, offline.row1], ["Klingenmass 2", ROW_1]);
    });
});
