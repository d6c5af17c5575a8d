// SPDX-License-Identifier: GPL-3.0-or-later
// What a user does on the page and what they see there: typing, choosing from
// a list, clicking, answering a message window, reading boxes and log rows.
// Everything is read from the page as shown, never from the page's script.

export async function setText(tab, selector, text) {
    await tab.focus(selector);
    await tab.keyboard.down("Control");
    await tab.keyboard.press("KeyA");
    await tab.keyboard.up("Control");
    await tab.keyboard.press("Backspace");
    if (text !== "")
        await tab.keyboard.type(text);
}

export async function optionTexts(tab, list) {
    return tab.$$eval(`#${list}-list:not([hidden]) [role=option]`, (options) =>
        options.map((option) => option.innerText));
}

// Types part of a name, then clicks the offered entry that reads exactly
// `name` (the `nth` one where several do).
export async function choose(tab, list, search, name = search, nth = 0) {
    await setText(tab, `#${list}`, search);
    await tab.waitForSelector(`#${list}-list:not([hidden])`);
    const options = await tab.$$(`#${list}-list [role=option]`);
    const matching = [];
    for (const option of options) {
        if ((await option.evaluate((item) => item.innerText)) === name)
            matching.push(option);
    }
    if (!matching[nth])
        throw new Error(`"${name}" wird in ${list} nicht angeboten`);
    await matching[nth].click();
}

// Opens a list with its arrow button and clicks the entry at `index` as shown.
export async function chooseFromOpenedList(tab, list, index) {
    await tab.click(`#${list}-box .combo-toggle`);
    const options = await tab.$$(`#${list}-list [role=option]`);
    await options[index].click();
}

export const boxTexts = (tab) =>
    tab.$$eval("#Edit1, #Edit2, #Edit3, #Edit4", (boxes) => boxes.map((box) => box.value));

// Scrolls the log, a page at a time as a user would, until the row is drawn.
export async function scrollToRow(tab, row) {
    for (;;) {
        const direction = await tab.$eval("#SG1", (log, row) => {
            const drawn = [...log.querySelectorAll("tbody tr[aria-rowindex]")]
                .map((line) => Number(line.getAttribute("aria-rowindex")) - 1);
            if (drawn.includes(row))
                return 0;
            const step = row < Math.min(...drawn) ? -1 : 1;
            log.scrollTop += step * log.clientHeight;
            return step;
        }, row);
        if (direction === 0)
            return;
        await tab.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    }
}

export async function rowTexts(tab, row) {
    await scrollToRow(tab, row);
    return tab.$$eval(`#SG1 tbody tr[aria-rowindex="${row + 1}"] > *`, (cells) => cells.map((cell) => cell.innerText));
}

// The header as it reaches the screen: text in a box clipped to nothing is not seen.
export const headerTexts = (tab) => tab.$$eval("#SG1 thead th", (cells) => cells.map((cell) => {
    const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
    let seen = "";
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const range = document.createRange();
        range.selectNodeContents(node);
        if (range.getBoundingClientRect().width > 1 && node.parentElement.getBoundingClientRect().width > 1)
            seen += node.data;
    }
    return seen;
}));

// The number of rows the table says it has, header not counted, as a screen reader announces it.
export const rowCount = (tab) => tab.$eval("#SG1 table", (table) => Number(table.getAttribute("aria-rowcount")) - 1);

// The labels of the rows drawn unlike the other row labels: the next row's mark.
export const markedRows = (tab) =>
    tab.$$eval("#SG1 tbody th", (labels) => {
        const look = (cell) => getComputedStyle(cell).backgroundColor;
        const usual = look(document.querySelector("#SG1 thead th"));
        return labels.filter((label) => look(label) !== usual).map((label) => label.innerText);
    });

// Whether a row lies inside the log's visible area.
export const rowInView = (tab, row) =>
    tab.$eval("#SG1", (log, row) => {
        const frame = log.getBoundingClientRect();
        const drawn = log.querySelector(`tbody tr[aria-rowindex="${row + 1}"]`);
        if (!drawn)
            return false;
        const line = drawn.getBoundingClientRect();
        const header = log.querySelector("thead").getBoundingClientRect();
        return line.top >= header.bottom && line.bottom <= frame.top + log.clientTop + log.clientHeight;
    }, row);

// The cells of a row, or of the header, as they reach the screen: the text a
// cell shows, whether all of it fits its cell, and whether the cell lies
// wholly inside the window and inside the part of the log not covered by its
// header. Cells that show nothing (the header's corner) are left out.
export const cellsInSight = (tab, rowSelector) => tab.$$eval(`${rowSelector} > *`, (cells) => {
    const log = document.querySelector("#SG1").getBoundingClientRect();
    const header = document.querySelector("#SG1 thead").getBoundingClientRect();
    // Text in a box clipped to nothing is not seen.
    const seen = (cell) => {
        const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
        let text = "";
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            const range = document.createRange();
            range.selectNodeContents(node);
            if (range.getBoundingClientRect().width > 1 && node.parentElement.getBoundingClientRect().width > 1)
                text += node.data;
        }
        return text;
    };
    return cells.filter((cell) => seen(cell) !== "").map((cell) => {
        const box = cell.getBoundingClientRect();
        const top = cell.closest("thead") ? log.top : header.bottom;
        const inWindow = box.left >= 0 && box.right <= window.innerWidth && box.top >= 0 && box.bottom <= window.innerHeight;
        const inLog = box.left >= log.left && box.right <= log.right && box.top >= top - 0.5 && box.bottom <= log.bottom + 0.5;
        return { text: seen(cell), whole: cell.scrollWidth <= cell.clientWidth, inSight: inWindow && inLog };
    });
});

// The open message window as shown: caption, text, error icon, buttons. The
// button `answer` is then pressed and the window is gone.
export async function answerMessage(tab, answer = "OK") {
    const dialog = await tab.waitForSelector("dialog[open]");
    const shown = await dialog.evaluate((box) => ({
        caption: box.querySelector("h2").innerText,
        text: box.querySelector("p").innerText,
        errorIcon: [...box.querySelectorAll("[role=img]")].some((icon) => icon.getBoundingClientRect().width > 0),
        buttons: [...box.querySelectorAll("button")].map((button) => button.innerText),
    }));
    const buttons = await dialog.$$("button");
    await buttons[shown.buttons.indexOf(answer)].click();
    await tab.waitForSelector("dialog[open]", { hidden: true });
    return shown;
}

export const messageOpen = async (tab) => (await tab.$("dialog[open]")) !== null;

// The accessible name of the focused control, as a screen reader announces it.
export async function focusedName(tab) {
    const snapshot = await tab.accessibility.snapshot({ interestingOnly: true });
    const focused = [];
    const walk = (node) => {
        if (node.focused)
            focused.push(node.name);
        (node.children ?? []).forEach(walk);
    };
    walk(snapshot);
    return focused[0];
}

export async function accessibleNodes(tab, role) {
    const snapshot = await tab.accessibility.snapshot({ interestingOnly: false });
    const found = [];
    const walk = (node) => {
        if (node.role === role)
            found.push(node.name);
        (node.children ?? []).forEach(walk);
    };
    walk(snapshot);
    return found;
}

// A fresh session in its own browser context, past the start-up notice.
export async function openPage(browser, viewport, url) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    await tab.setViewport(viewport);
    await tab.goto(url);
    await answerMessage(tab);
    await tab.waitForSelector("#SG1 tbody th");
    return tab;
}

export const statusText = (tab) => tab.$eval("#status", (line) => line.innerText);
