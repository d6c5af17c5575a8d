// SPDX-License-Identifier: GPL-3.0-or-later
// Drives Debian's chromium, headless, through the DevTools protocol with
// puppeteer-core, which brings no browser of its own. Shared by the page
// tests, the screenshots and the benchmark.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const require = createRequire(new URL("../../web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");

export const viewports = {
    desktop: { width: 1024, height: 820 },
    phone: { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};

// Further sizes for the scenarios that depend on the screen.
export const moreViewports = {
    tablet: { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    "small phone": { width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};

export function pagePath() {
    return resolve(process.env.KLINGENMASS_PAGE ?? "build/web/klingenmass.html");
}

export const pageFileUrl = () => pathToFileURL(pagePath()).href;

export async function launchBrowser(extraArgs = []) {
    const profile = mkdtempSync(join(tmpdir(), "klingenmass-chromium-"));
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
        headless: true,
        args: [
            "--headless",
            "--no-sandbox",
            "--disable-gpu",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            `--user-data-dir=${profile}`,
            ...extraArgs,
        ],
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        rmSync(profile, { recursive: true, force: true });
    };
    return browser;
}

// Serves the page, and nothing else, as a static web server would.
export async function servePage() {
    const html = readFileSync(pagePath());
    const server = createServer((request, response) => {
        if (request.url === "/" || request.url === "/klingenmass.html") {
            response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
            response.end(html);
        } else {
            response.writeHead(404).end();
        }
    });
    await new Promise((done) => server.listen(0, "127.0.0.1", done));
    return {
        url: `http://127.0.0.1:${server.address().port}/klingenmass.html`,
        close: () => new Promise((done) => server.close(done)),
    };
}
