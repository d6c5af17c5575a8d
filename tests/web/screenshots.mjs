// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the page at desktop and phone width after three comparisons, for
// the README. Usage: node screenshots.mjs PAGE.html OUTPUT_DIR
import { join } from "node:path";

import { launchBrowser, pageFileUrl, viewports } from "./browser.mjs";

const [page, outputDir] = process.argv.slice(2);
process.env.KLINGENMASS_PAGE = page;

const comparisons = [
    ["Arbach", "Dolch"],
    ["Khunchomer", "Zweihänder"],
    ["Langschwert", "Säbel (Schwerter)"],
];

async function choose(tab, list, name) {
    await tab.click(`#${list}`, { clickCount: 3 });
    await tab.type(`#${list}`, name);
    await tab.waitForSelector(`#${list}-list li[role=option]`);
    for (const option of await tab.$$(`#${list}-list li[role=option]`)) {
        if ((await option.evaluate((item) => item.textContent.trim())) === name)
            return option.click();
    }
    throw new Error(`${name} fehlt in ${list}`);
}

const browser = await launchBrowser();
try {
    for (const [name, viewport] of Object.entries(viewports)) {
        const tab = await browser.newPage();
        await tab.setViewport(viewport);
        await tab.goto(pageFileUrl());
        await (await tab.waitForSelector("dialog[open] button")).click();
        await tab.waitForSelector("#window:not([hidden])");
        for (const [index, [weapon1, weapon2]] of comparisons.entries()) {
            if (index > 0)
                await tab.click("#Button2");
            await choose(tab, "C1", weapon1);
            await choose(tab, "C2", weapon2);
            await tab.click("#Button1");
        }
        await tab.click("#Button2");
        await tab.evaluate(() => document.activeElement.blur());
        await tab.evaluate(() => window.scrollTo(0, 0));
        await tab.screenshot({ path: join(outputDir, `web-${name}.png`), fullPage: name === "phone" });
        await tab.close();
    }
} finally {
    await browser.close();
}
console.log(`${join(outputDir, "web-desktop.png")} ${join(outputDir, "web-phone.png")}`);
