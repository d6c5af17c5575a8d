// SPDX-License-Identifier: GPL-3.0-or-later
// The elements of the log's rows.

export const COLUMN_CLASSES = ["label", "name1", "modifier", "modifier", "name2", "modifier", "modifier"];
const NAME_COLUMNS = COLUMN_CLASSES.map((name) => name.startsWith("name"));

// A row that stands for rows not drawn.
export function spacerLine(columnCount) {
    const line = document.createElement("tr");
    line.className = "spacer";
    line.setAttribute("aria-hidden", "true");
    const cell = document.createElement("td");
    cell.colSpan = columnCount;
    line.append(cell);
    return line;
}

// Each cell holds one text node for good, whose text is set in place:
// replacing a cell's content would make and drop a node at each change.
export function newLine(columnCount) {
    const line = document.createElement("tr");
    const label = document.createElement("th");
    label.scope = "row";
    line.append(label);
    for (let column = 1; column < columnCount; ++column)
        line.append(document.createElement("td"));
    for (const cell of line.cells)
        cell.append("");
    return line;
}

// Texts that stay are left alone, so the layout has less to redo. A name
// cell's tooltip, made when the pointer came to it, goes with the row it was
// made for.
export function fillLine(line, texts) {
    const cells = line.cells;
    for (let column = 0; column < texts.length; ++column) {
        const text = texts[column];
        const cell = cells[column];
        if (cell.firstChild.data !== text)
            cell.firstChild.data = text;
        if (cell.tipped) {
            cell.removeAttribute("title");
            cell.tipped = false;
        }
    }
}

// A name too long for its column is cut with "…" and shown whole on hover,
// over the values its side was computed from, which `tipOf` tells.
export function tipLine(cell, tipOf) {
    if (!NAME_COLUMNS[cell.cellIndex] || cell.tipped)
        return;
    const name = cell.firstChild.data;
    const tip = tipOf(cell.cellIndex);
    cell.title = name === "" || tip === "" ? name + tip : `${name}\n${tip}`;
    cell.tipped = true;
}

// The mark of the row the next "Berechne" writes into.
export function markLine(line, next) {
    line.classList.toggle("next-row", next);
    if (next)
        line.setAttribute("aria-current", "true");
    else
        line.removeAttribute("aria-current");
}
