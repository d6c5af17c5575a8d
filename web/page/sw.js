// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the served page, its manifest and icon, so Klingenmass reloads and
// starts without network. The network comes first, so a new page is taken as
// soon as it is there; the kept copy answers when the network does not.
"use strict";

const CACHE = "klingenmass-@VERSION@";
const FILES = ["@PAGE@", "klingenmass.webmanifest", "klingenmass.svg", "klingenmass-192.png", "klingenmass-512.png"];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET")
        return;
    event.respondWith(fetch(event.request)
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
