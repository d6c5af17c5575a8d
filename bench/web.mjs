// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the page: its size, how long until its start-up notice can be
// answered, how long from answering until the window takes input, and the
// script heap it then holds, each against a floor page measured in the same
// browser in alternating runs. Usage: node web.mjs PAGE.html RUNS
import { statSync, writeFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

import { launchBrowser } from "../tests/web/browser.mjs";

const [page, runsText] = process.argv.slice(2);
const runs = Number(runsText);

// The same steps with no program behind them: a notice, then a 99-row table.
const FLOOR = `<!DOCTYPE html><html lang="de"><head><meta charset="utf-8"><title>Boden</title></head><body>
<main id="window" hidden><input id="Edit1"><table><tbody></tbody></table></main>
<dialog id="notice"><form method="dialog"><p>Hinweis</p><button>OK</button></form></dialog>
<script>
const notice = document.getElementById("notice");
notice.addEventListener("close", () => {
  document.getElementById("window").hidden = false;
  const body = document.querySelector("tbody");
  for (let row = 1; row <= 99; ++row) {
    const line = body.insertRow();
    line.insertCell().textContent = row + ". Vergleich";
    for (let column = 1; column < 7; ++column) line.insertCell();
  }
  document.getElementById("Edit1").focus();
});
notice.showModal();
</script></body></html>`;

// Timestamps are taken inside the page, so the DevTools round trips do not count:
// when a dialog opens, when the OK click arrives, when the first value box gets the focus.
function recordMilestones() {
    window.milestones = {};
    new MutationObserver((changes) => {
        if (!window.milestones.notice && changes.some((change) => change.target.open))
            window.milestones.notice = performance.now();
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ["open"] });
    document.addEventListener("click", () => { window.milestones.answered ??= performance.now(); }, true);
    document.addEventListener("focusin", (event) => {
        if (event.target.id === "Edit1")
            window.milestones.window ??= performance.now();
    });
}

async function measure(browser, url) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    await tab.setViewport({ width: 1024, height: 820 });
    await tab.evaluateOnNewDocument(recordMilestones);
    await tab.goto(url, { waitUntil: "domcontentloaded" });
    const ok = await tab.waitForSelector("dialog[open] button");
    await ok.click();
    await tab.waitForFunction(() => window.milestones.window !== undefined);
    const times = await tab.evaluate(() => window.milestones);
    const session = await tab.createCDPSession();
    await session.send("HeapProfiler.collectGarbage");
    await session.send("Performance.enable");
    const { metrics } = await session.send("Performance.getMetrics");
    const heap = metrics.find((metric) => metric.name === "JSHeapUsedSize").value;
    await context.close();
    return { notice: times.notice, window: times.window - times.answered, heap };
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

const scratch = mkdtempSync(join(tmpdir(), "klingenmass-bench-"));
const floorPath = join(scratch, "floor.html");
writeFileSync(floorPath, FLOOR);
const pages = { Klingenmass: pathToFileURL(page).href, Boden: pathToFileURL(floorPath).href };
const results = { Klingenmass: [], Boden: [] };
const browser = await launchBrowser();
try {
    for (let run = 0; run < runs; ++run) {
        for (const [name, url] of Object.entries(pages))
            results[name].push(await measure(browser, url));
    }
} finally {
    await browser.close();
}

const size = statSync(page).size;
console.log(`Seitengröße: ${size} Bytes (${(size / 1024).toFixed(1)} KiB; Ziel ≤ 400 KB), Boden ${FLOOR.length} Bytes`);
console.log(`Median aus ${runs} Läufen je Seite, headless Chromium, file://`);
console.log("Seite        Hinweis bereit   Fenster bereit nach OK   JS-Heap");
for (const [name, list] of Object.entries(results)) {
    const notice = median(list.map((result) => result.notice)).toFixed(1).padStart(9);
    const ready = median(list.map((result) => result.window)).toFixed(1).padStart(9);
    const heap = (median(list.map((result) => result.heap)) / 1024).toFixed(0).padStart(7);
    console.log(`${name.padEnd(12)} ${notice} ms      ${ready} ms              ${heap} KiB`);
}
rmSync(scratch, { recursive: true, force: true });
