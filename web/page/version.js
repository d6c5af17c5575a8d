// SPDX-License-Identifier: GPL-3.0-or-later

const VERSION_KEY = "klingenmass.version";

// Whether this build of the page opens in this browser for the first time
// after another one. The build is named in the page itself; it is kept in
// the browser's storage, so this is true once. A build from before the name
// was kept left none, but may have left a log (`keptBefore`).
export function firstOpeningOfVersion(keptBefore) {
    const version = document.querySelector('meta[name="klingenmass-version"]').content;
    try {
        const before = localStorage.getItem(VERSION_KEY);
        if (before === version)
            return false;
        localStorage.setItem(VERSION_KEY, version);
        return before !== null || keptBefore;
    } catch {
        return false;
    }
}
