// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the served page, its manifest and icons, so Klingenmass reloads and
// starts without network. The network comes first, and every file is asked
// for anew, never taken from the browser's own copy: a server that sends only
// a file's date would let the browser keep that copy for days, and the
// installed app, which has no reload button, would never see a new page. So a
// new page is in use at the first opening it is on the server; the kept copy
// answers when the network does not.
"use strict";

const CACHE = "klingenmass-@VERSION@";
const FILES = ["@PAGE@", "klingenmass.webmanifest", "klingenmass.svg", "klingenmass-192.png", "klingenmass-512.png"];
// Asks the server whether the browser's copy is still current (a short
// answer when it is) instead of trusting the copy's age.
const ASKED_ANEW = { cache: "no-cache" };

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE)
        .then((cache) => cache.addAll(FILES.map((file) => new Request(file, ASKED_ANEW))))
        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET")
        return;
    event.respondWith(fetch(new Request(event.request, ASKED_ANEW))
        .then((response) => {
            if (response.ok) {
                const copy = response.clone();
                caches.open(CACHE).then((cache) => cache.put(event.request, copy));
            }
            return response;
        })
        .catch(() => caches.match(event.request, { ignoreSearch: true })
            .then((kept) => kept ?? Response.error())));
});
