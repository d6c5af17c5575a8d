// SPDX-License-Identifier: GPL-3.0-or-later
// ESLint's recommended rules over the page, its tools and its tests, run
// from the repository's root: web/node_modules/.bin/eslint -c web/eslint.config.js web tests/web
import js from "@eslint/js";
import globals from "globals";

export default [
    { ignores: ["web/node_modules/", "build/"] },
    js.configs.recommended,
    {
        files: ["web/page/**/*.js"],
        ignores: ["web/page/core_start.js", "web/page/notice_start.js", "web/page/sw.js"],
        languageOptions: {
            sourceType: "module",
            // The core's module script and core_start.js, which come before the page's script.
            globals: { ...globals.browser, KlingenmassCore: "readonly", KlingenmassCoreCode: "readonly" },
        },
    },
    // It makes the compiled WebAssembly a global for the page's script.
    {
        files: ["web/page/core_start.js"],
        languageOptions: { sourceType: "script", globals: globals.browser },
        rules: { "no-unused-vars": ["error", { varsIgnorePattern: "^KlingenmassCoreCode$" }] },
    },
    { files: ["web/page/notice_start.js"], languageOptions: { sourceType: "script", globals: globals.browser } },
    { files: ["web/page/sw.js"], languageOptions: { sourceType: "script", globals: globals.serviceworker } },
    { files: ["web/tools/**", "web/eslint.config.js"], languageOptions: { globals: globals.node } },
    // The scenarios run functions inside the page, too.
    { files: ["tests/web/**"], languageOptions: { globals: { ...globals.node, ...globals.browser } } },
];
