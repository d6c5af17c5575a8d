// SPDX-License-Identifier: GPL-3.0-or-later
// The log leaves the page: printed, copied, downloaded as a CSV file.
import { $ } from "./dom.js";
import { guarded } from "./message.js";

const CSV_FILE = "klingenmass.csv";

// The commands beside the log, Ctrl+C in the log and the print, each saying
// in the status line what it did.
export function offerExports(core, log) {
    const status = $("status");
    const mainWindow = $("window");
    $("copy").addEventListener("click", guarded(core, async () => {
        await copyText(log.tabSeparated());
        status.textContent = "Liste kopiert.";
    }));
    // Ctrl+C in the log copies the whole list unless the user selected some text.
    $("SG1").addEventListener("copy", (event) => {
        if (!document.getSelection().isCollapsed)
            return;
        event.clipboardData.setData("text/plain", log.tabSeparated());
        event.preventDefault();
        status.textContent = "Liste kopiert.";
    });
    $("save").addEventListener("click", guarded(core, () => {
        download(log.csvBytes(), CSV_FILE);
        status.textContent = `Liste als ${CSV_FILE} gespeichert.`;
    }));

    // The print's table is there while the page is printed, and only then.
    const printing = window.matchMedia("print");
    const preparePrint = () => {
        if (mainWindow.isConnected)
            $("print-log").replaceChildren(printTable(log, core.columnCount));
    };
    window.addEventListener("beforeprint", preparePrint);
    printing.addEventListener("change", () => {
        if (printing.matches)
            preparePrint();
        else
            $("print-log").replaceChildren();
    });
    window.addEventListener("afterprint", () => $("print-log").replaceChildren());
}

// Every filled row, for the print: the screen's log draws only the rows in sight.
function printTable(log, columnCount) {
    const table = document.createElement("table");
    const head = table.createTHead().insertRow();
    for (let column = 0; column < columnCount; ++column)
        head.append(Object.assign(document.createElement("th"), { textContent: log.headerText(column) }));
    const body = table.createTBody();
    const lastRow = log.lastWrittenRow();
    for (let row = 1; row <= lastRow; ++row) {
        const line = body.insertRow();
        for (let column = 0; column < columnCount; ++column)
            line.insertCell().textContent = log.cellText(column, row);
    }
    return table;
}

async function copyText(text) {
    try {
        await navigator.clipboard.writeText(text);
    } catch {
        const scratch = document.createElement("textarea");
        scratch.value = text;
        scratch.setAttribute("aria-hidden", "true");
        scratch.style.position = "fixed";
        scratch.style.opacity = "0";
        document.body.append(scratch);
        scratch.select();
        const copied = document.execCommand("copy");
        scratch.remove();
        if (!copied)
            throw new Error("Die Liste konnte nicht in die Zwischenablage kopiert werden");
    }
}

function download(bytes, fileName) {
    const url = URL.createObjectURL(new Blob([bytes], { type: "text/csv;charset=utf-8" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = fileName;
    document.body.append(link);
    link.click();
    link.remove();
    // The download has taken the data once the click's task has run.
    setTimeout(() => URL.revokeObjectURL(url), 0);
}
