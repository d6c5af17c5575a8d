// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the page together as one self-contained file: styles, the two font
// faces, the icon, the core module, its WebAssembly and the page script
// inlined, so the file works from file://, from any server and offline. The
// page script is its modules under page/, bundled by esbuild into one. The
// start-up notice is the core's, asked here and written into the page, so
// that it opens before the page's scripts have run. Its
// content security policy allows exactly these inline parts, by their hashes.
// Beside it go the web app manifest, the icon and the service worker, which
// the page uses only when it is served over http(s); the icon's PNG sizes are
// expected there already.
//
// Usage: node assemble.mjs OUT.html CORE_MODULE.js CORE.wasm REGULAR.woff2 BOLD.woff2 ICON.svg FONT_COPYRIGHT
import { createHash } from "node:crypto";
import { copyFileSync, readFileSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

import { buildSync } from "esbuild";

import { connectCore } from "../page/core_client.js";

const [output, coreModule, coreWasm, regularFont, boldFont, icon, fontCopyright] = process.argv.slice(2);
if (!fontCopyright) {
    console.error("Aufruf: node assemble.mjs OUT.html CORE_MODULE.js CORE.wasm REGULAR.woff2 BOLD.woff2 ICON.svg FONT_COPYRIGHT");
    process.exit(2);
}

const pageSources = join(dirname(fileURLToPath(import.meta.url)), "..", "page");
const read = (path) => readFileSync(path, "utf8");
const base64 = (path) => readFileSync(path).toString("base64");

// Inline code must not end its <script> element early.
function checkedScript(text, name) {
    if (/<\/script/i.test(text))
        throw new Error(`${name} enthält "</script"`);
    return text;
}
const scriptBody = (path) => checkedScript(read(path), path);

// The page's modules, from main.js on, as one classic script: it runs
// where it stands, after the elements it looks up.
function pageScript() {
    const entry = join(pageSources, "main.js");
    const { outputFiles } = buildSync({
        entryPoints: [entry], bundle: true, format: "iife", charset: "utf8", write: false,
        banner: { js: '"use strict";' }, logLevel: "error",
    });
    return checkedScript(outputFiles[0].text, entry);
}

const escapeHtml = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

// The licence paragraph of a Debian copyright file: indented lines, " ." for an empty one.
function licenceText(copyrightFile) {
    const lines = read(copyrightFile).split("\n");
    const copyright = lines.find((line) => line.startsWith("Copyright:")).slice("Copyright:".length).trim();
    const start = lines.findIndex((line) => line.startsWith("License:"));
    const body = [];
    for (const line of lines.slice(start + 1)) {
        if (!line.startsWith(" "))
            break;
        body.push(line.trim() === "." ? "" : line.slice(1));
    }
    return `Copyright ${copyright.replace(/,$/, "")}\n${body.join("\n")}`;
}

// The core's start-up notice, from the same module and WebAssembly the page
// carries; the module runs apart from this script, as it would in the page.
async function startupNotice() {
    const factory = vm.runInNewContext(`${read(coreModule)}\n;KlingenmassCore`, { WebAssembly, TextDecoder, TextEncoder });
    const core = await connectCore(factory, new WebAssembly.Module(readFileSync(coreWasm)));
    return core.startupNotice();
}

const fontFace = (file, weight) =>
    `@font-face { font-family: "Klingenmass Zier"; font-weight: ${weight}; font-display: swap;` +
    ` src: url(data:font/woff2;base64,${base64(file)}) format("woff2"); }`;

const parts = {
    "@ICON_URL@": `data:image/svg+xml;base64,${base64(icon)}`,
    "@FONT_FACES@": `${fontFace(regularFont, 400)}\n${fontFace(boldFont, 700)}`,
    "@STYLE@": read(join(pageSources, "style.css")),
    "@FONT_LICENCE@": escapeHtml(licenceText(fontCopyright)),
    "@CORE_MODULE@": scriptBody(coreModule),
    "@CORE_WASM@": base64(coreWasm),
    "@CORE_START@": scriptBody(join(pageSources, "core_start.js")),
    "@STARTUP_NOTICE@": escapeHtml(await startupNotice()),
    "@NOTICE_START@": scriptBody(join(pageSources, "notice_start.js")),
    "@APP@": pageScript(),
};

let html = read(join(pageSources, "index.html"));
// The page's version names what it is built from, so the page can tell that
// it is new to a browser, and the service worker keeps each version apart.
const version = Object.values(parts).reduce((hash, text) => hash.update(text), createHash("sha256").update(html))
    .digest("hex").slice(0, 16);
parts["@VERSION@"] = version;
for (const [placeholder, text] of Object.entries(parts)) {
    if (!html.includes(placeholder))
        throw new Error(`Platzhalter ${placeholder} fehlt`);
    html = html.replace(placeholder, () => text);
}
// Every inline script and style, hashed as the browser will hash it; the
// WebAssembly's data block is no script and runs under no policy.
const hashes = (tag) => [...html.matchAll(new RegExp(`<${tag}>([^]*?)</${tag}>`, "g"))]
    .map(([, body]) => `'sha256-${createHash("sha256").update(body).digest("base64")}'`).join(" ");
const policy = [
    "default-src 'none'",
    `script-src ${hashes("script")} 'wasm-unsafe-eval'`,
    `style-src ${hashes("style")}`,
    "font-src data:",
    "img-src data: 'self'",
    "manifest-src 'self'",
    "worker-src 'self'",
    "base-uri 'none'",
    "form-action 'none'",
].join("; ");
if (!html.includes("@CSP@"))
    throw new Error("Platzhalter @CSP@ fehlt");
html = html.replace("@CSP@", policy);
writeFileSync(output, html);

// The installable app, served: the manifest, its icon and a service worker that
// keeps the page for a reload without network, bound to this very page's contents.
const folder = dirname(output);
const page = basename(output);
writeFileSync(join(folder, "klingenmass.webmanifest"), JSON.stringify({
    name: "Klingenmass",
    short_name: "Klingenmass",
    description: "Waffenvergleich für den Kampf am Spieltisch",
    lang: "de",
    start_url: page,
    scope: "./",
    display: "standalone",
    background_color: "#000000",
    theme_color: "#000000",
    icons: [
        { src: "klingenmass-192.png", sizes: "192x192", type: "image/png" },
        { src: "klingenmass-512.png", sizes: "512x512", type: "image/png" },
        { src: "klingenmass.svg", sizes: "any", type: "image/svg+xml" },
    ],
}, null, 2));
copyFileSync(icon, join(folder, "klingenmass.svg"));
writeFileSync(join(folder, "klingenmass-sw.js"), read(join(pageSources, "sw.js"))
    .replace("@VERSION@", version).replace("@PAGE@", page));
