// SPDX-License-Identifier: GPL-3.0-or-later
// The core's WebAssembly, carried in the page as base64 text just before this
// script: decoded and compiled as soon as the page has read it, without a
// fetch and without a copy of the text left in the script heap; core_client.js
// instantiates the module. Compiled on the spot rather than by the
// asynchronous compiler: V8 compiles its functions when they are first
// called, so this only checks the module, and is done in less time than the
// asynchronous compiler takes to hand its result back.
"use strict";

const KlingenmassCoreCode = (() => {
    const carrier = document.getElementById("core-wasm");
    const text = carrier.textContent;
    carrier.remove();
    const bytes = Uint8Array.fromBase64 ? Uint8Array.fromBase64(text)
        : Uint8Array.from(atob(text), (letter) => letter.charCodeAt(0));
    return new WebAssembly.Module(bytes);
})();
