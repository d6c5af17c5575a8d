// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the page: its size, how long until its start-up notice can be
// answered, how long from answering until the window takes input, and the
// script heap it then holds, each against a floor page measured in the same
// browser in alternating runs, in five rounds, with the ratios and their
// targets; then what one comparison costs at rows 10, 1,000 and 10,000, in
// script and until the next frame. Usage: node web.mjs PAGE.html RUNS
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

const verdict = (met) => (met ? "erreicht" : "verfehlt");

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

const scratch = mkdtempSync(join(tmpdir(), "klingenmass-bench-"));
const floorPath = join(scratch, "floor.html");
writeFileSync(floorPath, FLOOR);
const pages = { Klingenmass: pathToFileURL(page).href, Boden: pathToFileURL(floorPath).href };
// Each target holds in every round, or it is missed.
const ROUNDS = 5;
const TARGETS = [["Hinweis bereit", "notice", 1.6], ["Fenster bereit nach OK", "window", 2.0], ["JS-Heap", "heap", 1.3]];
const size = statSync(page).size;
console.log(`Seitengröße: ${size} Bytes (${(size / 1024).toFixed(1)} KiB; Ziel ≤ 400 KB) ${verdict(size <= 400 * 1000)}, ` +
    `Boden ${FLOOR.length} Bytes`);
console.log(`${ROUNDS} Runden, je Runde der Median aus ${runs} Läufen je Seite, headless Chromium, file://`);
console.log("Runde  Seite        Hinweis bereit   Fenster bereit nach OK   JS-Heap");
const ratios = Object.fromEntries(TARGETS.map(([, key]) => [key, []]));
const browser = await launchBrowser();
try {
    for (let round = 1; round <= ROUNDS; ++round) {
        const results = { Klingenmass: [], Boden: [] };
        for (let run = 0; run < runs; ++run) {
            for (const [name, url] of Object.entries(pages))
                results[name].push(await measure(browser, url));
        }
        const medians = {};
        for (const [name, list] of Object.entries(results)) {
            medians[name] = Object.fromEntries(["notice", "window", "heap"].map((key) => [key, median(list.map((result) => result[key]))]));
            const { notice, window: ready, heap } = medians[name];
            console.log(`${String(round).padEnd(6)} ${name.padEnd(12)} ${notice.toFixed(1).padStart(9)} ms      ` +
                `${ready.toFixed(1).padStart(9)} ms              ${(heap / 1024).toFixed(0).padStart(7)} KiB`);
        }
        for (const [, key] of TARGETS)
            ratios[key].push(medians.Klingenmass[key] / medians.Boden[key]);
    }
} finally {
    await browser.close();
}
console.log("\nVerhältnis zum Boden     je Runde                              Ziel");
for (const [label, key, target] of TARGETS) {
    const met = ratios[key].filter((ratio) => ratio <= target).length;
    console.log(`${label.padEnd(24)} ${ratios[key].map((ratio) => `${ratio.toFixed(2)}×`).join(" ").padEnd(37)} ` +
        `≤ ${target.toFixed(1)}× in ${met} von ${ROUNDS}  ${verdict(met === ROUNDS)}`);
}
rmSync(scratch, { recursive: true, force: true });

// From a press (pointer or key) until the frame after it has been painted, taken in the page.
function recordPresses() {
    window.presses = [];
    const pressed = () => {
        const start = performance.now();
        requestAnimationFrame(() => setTimeout(() => window.presses.push(performance.now() - start), 0));
    };
    document.addEventListener("pointerdown", pressed, true);
    document.addEventListener("keydown", pressed, true);
}

// A fresh page, answered, with its log at `row`; the frame recorder only where
// it is asked for, so its own script never counts as the page's.
async function pageAtRow(browser, url, row, recording) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    await tab.setViewport({ width: 1024, height: 820 });
    if (recording)
        await tab.evaluateOnNewDocument(recordPresses);
    await tab.goto(url);
    await (await tab.waitForSelector("dialog[open] button")).click();
    await tab.waitForSelector("#SG1 tbody th");
    await tab.$eval("#Button2", (button, presses) => {
        for (let press = 0; press < presses; ++press)
            button.click();
    }, row - 1);
    const centre = (selector) => tab.$eval(selector, (button) => {
        const box = button.getBoundingClientRect();
        return [box.x + box.width / 2, box.y + box.height / 2];
    });
    // Clicked at fixed points: locating a button by script would count as the page's script time.
    const points = [await centre("#Button1"), await centre("#Button2")];
    const compare = async (comparisons, { afterClick = async () => {}, afterEach = async () => {} } = {}) => {
        for (let comparison = 0; comparison < comparisons; ++comparison) {
            await tab.mouse.click(...points[0]);
            await afterClick();
            await tab.mouse.click(...points[1]);
            await afterClick();
            await afterEach();
        }
    };
    return { context, tab, compare };
}

// One comparison is "Berechne" then "Neuer Vergleich", clicked with the
// mouse; its script time is read after each one, and the median taken, so a
// garbage collection or a busy moment of the machine does not stand for all.
async function scriptPerComparison(browser, url, row, comparisons) {
    const { context, tab, compare } = await pageAtRow(browser, url, row, false);
    const session = await tab.createCDPSession();
    await session.send("Performance.enable");
    const scriptTime = async () => (await session.send("Performance.getMetrics")).metrics
        .find((metric) => metric.name === "ScriptDuration").value;
    const costs = [];
    let before = await scriptTime();
    await compare(comparisons, {
        afterEach: async () => {
            const after = await scriptTime();
            costs.push((after - before) * 1000);
            before = after;
        },
    });
    await context.close();
    return median(costs);
}

// Each press waits for its frame before the next one comes, as a person's
// would: presses sent faster than frames keep Chromium's scheduler busy with
// input, which holds back the timer that marks the frame, so each would be
// measured as the wait behind the presses after it. The pause after it
// varies where in the frame interval the next press lands, so the median
// stands for a press at any moment, not for one just after a frame.
async function framesPerComparison(browser, url, row, comparisons) {
    const { context, tab, compare } = await pageAtRow(browser, url, row, true);
    let presses = 0;
    const framed = async () => {
        presses += 1;
        await tab.waitForFunction((count) => window.presses.length >= count, { polling: 1 }, presses);
        await new Promise((resume) => setTimeout(resume, (presses * 7) % 17));
    };
    await tab.evaluate(() => { window.presses = []; });
    await compare(comparisons, { afterClick: framed });
    const frames = await tab.evaluate(() => window.presses);
    await tab.evaluate(() => { window.presses = []; });
    await tab.click("#ComboBox1");
    presses = 1;
    await tab.waitForFunction(() => window.presses.length >= 1, { polling: 1 });
    for (let key = 0; key < comparisons; ++key) {
        await tab.keyboard.press("KeyA");
        await framed();
    }
    const keys = await tab.evaluate(() => window.presses.slice(1));
    await context.close();
    return { frame: median(frames), key: median(keys) };
}

const comparisons = 40;
const costBrowser = await launchBrowser();
try {
    console.log(`\nJe Vergleich (Berechne + Neuer Vergleich, Maus), ${comparisons} Vergleiche ab der Zeile, je eine frische Seite:`);
    console.log("Zeile     Skript/Vergleich, Median (Ziel ≤ 1 ms)   Klick bis Bild, Median (Ziel ≤ 16 ms)   " +
        "Taste im Namensfeld bis Bild");
    // A cost with its share of the target, as the other targets give their ratio.
    const against = (value, target, decimals) =>
        `${value.toFixed(decimals).padStart(7)} ms = ${(value / target).toFixed(2)}× ${verdict(value <= target).padEnd(9)}`;
    for (const row of [10, 1000, 10000]) {
        const script = await scriptPerComparison(costBrowser, pages.Klingenmass, row, comparisons);
        const { frame, key } = await framesPerComparison(costBrowser, pages.Klingenmass, row, comparisons);
        console.log(`${String(row).padEnd(9)} ${against(script, 1, 2)}               ${against(frame, 16, 1)}            ` +
            `${key.toFixed(1).padStart(7)} ms`);
    }
} finally {
    await costBrowser.close();
}
