// SPDX-License-Identifier: GPL-3.0-or-later

// Served over http(s), the page is an installable app that also reloads
// without network; opened as a file it stays a plain page.
export function offerInstallation() {
    if (!["http:", "https:"].includes(location.protocol) || !("serviceWorker" in navigator))
        return;
    document.head.append(Object.assign(document.createElement("link"),
        { rel: "manifest", href: "klingenmass.webmanifest" }));
    // Without its worker the page still runs; it just does not reload offline.
    // The worker is looked for anew at each opening, past the browser's copy.
    navigator.serviceWorker.register("klingenmass-sw.js", { updateViaCache: "none" }).catch(() => {});
}
