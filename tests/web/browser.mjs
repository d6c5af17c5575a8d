// SPDX-License-Identifier: GPL-3.0-or-later
// Drives Debian's chromium, headless, through the DevTools protocol with
// puppeteer-core, which brings no browser of its own; and Debian's Firefox
// ESR for a part of the scenarios. Shared by the page tests, the screenshots
// and the benchmark.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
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

// Drives Debian's Firefox ESR, headless, over WebDriver BiDi, in a profile
// of its own that puppeteer-core makes and removes.
export function launchFirefox() {
    return puppeteer.launch({
        browser: "firefox",
        executablePath: process.env.FIREFOX ?? "/usr/bin/firefox-esr",
        headless: true,
    });
}

// Serves the page and the files beside it, as a static web server would.
// Without network, every request fails as it would offline.
export async function servePage() {
    const folder = dirname(pagePath());
    const files = {
        "/klingenmass.html": ["text/html; charset=utf-8", () => readFileSync(pagePath())],
        "/klingenmass.webmanifest": ["application/manifest+json", () => readFileSync(join(folder, "klingenmass.webmanifest"))],
        "/klingenmass-sw.js": ["text/javascript", () => readFileSync(join(folder, "klingenmass-sw.js"))],
        "/klingenmass.svg": ["image/svg+xml", () => readFileSync(join(folder, "klingenmass.svg"))],
        "/klingenmass-192.png": ["image/png", () => readFileSync(join(folder, "klingenmass-192.png"))],
        "/klingenmass-512.png": ["image/png", () => readFileSync(join(folder, "klingenmass-512.png"))],
    };
    const server = createServer((request, response) => {
        const file = files[request.url === "/" ? "/klingenmass.html" : request.url.split("?")[0]];
        if (file) {
            response.writeHead(200, { "Content-Type": file[0] });
            response.end(file[1]());
        } else {
            response.writeHead(404).end();
        }
    });
    await new Promise((done) => server.listen(0, "127.0.0.1", done));
    return {
        url: `http://127.0.0.1:${server.address().port}/klingenmass.html`,
        close: () => new Promise((done) => {
            server.closeAllConnections();
            server.close(done);
        }),
    };
}

// What a test file needs for all its scenarios: one browser and one server.
export async function openBrowserAndPage() {
    return { browser: await launchBrowser(), server: await servePage() };
}

export async function closeBrowserAndPage({ browser, server }) {
    await browser?.close();
    await server?.close();
}
