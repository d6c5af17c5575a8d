// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the page together as one self-contained file: styles, the two font
// faces, the icon, the core module (WebAssembly inside) and the page script
// inlined, so the file works from file://, from any server and offline.
//
// Usage: node assemble.mjs OUT.html CORE_MODULE.js REGULAR.woff2 BOLD.woff2 ICON.svg FONT_COPYRIGHT
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [output, coreModule, regularFont, boldFont, icon, fontCopyright] = process.argv.slice(2);
if (!fontCopyright) {
    console.error("Aufruf: node assemble.mjs OUT.html CORE_MODULE.js REGULAR.woff2 BOLD.woff2 ICON.svg FONT_COPYRIGHT");
    process.exit(2);
}

const page = join(dirname(fileURLToPath(import.meta.url)), "..", "page");
const read = (path) => readFileSync(path, "utf8");
const base64 = (path) => readFileSync(path).toString("base64");

// Inline code must not end its <script> element early.
function scriptBody(path) {
    const text = read(path);
    if (/<\/script/i.test(text))
        throw new Error(`${path} enthält "</script"`);
    return text;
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

const fontFace = (file, weight) =>
    `@font-face { font-family: "Klingenmass Zier"; font-weight: ${weight}; font-display: swap;` +
    ` src: url(data:font/woff2;base64,${base64(file)}) format("woff2"); }`;

const parts = {
    "@ICON_URL@": `data:image/svg+xml;base64,${base64(icon)}`,
    "@FONT_FACES@": `${fontFace(regularFont, 400)}\n${fontFace(boldFont, 700)}`,
    "@STYLE@": read(join(page, "style.css")),
    "@FONT_LICENCE@": escapeHtml(licenceText(fontCopyright)),
    "@CORE_MODULE@": scriptBody(coreModule),
    "@APP@": scriptBody(join(page, "app.js")),
};

let html = read(join(page, "index.html"));
for (const [placeholder, text] of Object.entries(parts)) {
    if (!html.includes(placeholder))
        throw new Error(`Platzhalter ${placeholder} fehlt`);
    html = html.replace(placeholder, () => text);
}
writeFileSync(output, html);
