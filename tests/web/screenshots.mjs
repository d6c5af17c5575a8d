// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the page for the README: at desktop width after three comparisons,
// and the phone's screen as it stands after the twentieth "Berechne", the
// written row in sight. Usage: node screenshots.mjs PAGE.html OUTPUT_DIR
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
        // A fresh context each: the log a session keeps must not reach the next one.
        const context = await browser.createBrowserContext();
        const tab = await context.newPage();
        await tab.setViewport(viewport);
        await tab.goto(pageFileUrl());
        await (await tab.waitForSelector("dialog[open] button")).click();
        await tab.waitForSelector("#window:not([hidden])");
        const rounds = name === "phone" ? 20 : comparisons.length;
        for (let index = 0; index < rounds; ++index) {
            const [weapon1, weapon2] = comparisons[index % comparisons.length];
            if (index > 0)
                await tab.click("#Button2");
            await choose(tab, "C1", weapon1);
            await choose(tab, "C2", weapon2);
            await tab.click("#Button1");
        }
        await tab.evaluate(() => document.activeElement.blur());
        if (name === "phone") {
            await tab.screenshot({ path: join(outputDir, `web-${name}.png`) });
        } else {
            await tab.click("#Button2");
            await tab.evaluate(() => document.activeElement.blur());
            await tab.evaluate(() => window.scrollTo(0, 0));
            await tab.screenshot({ path: join(outputDir, `web-${name}.png`) });
        }
        await context.close();
    }
} finally {
    await browser.close();
}
console.log(`${join(outputDir, "web-desktop.png")} ${join(outputDir, "web-phone.png")}`);
