// SPDX-License-Identifier: GPL-3.0-or-later
import { $ } from "./dom.js";
import { COLUMN_CLASSES, fillLine, markLine, newLine, spacerLine, tipLine } from "./log_lines.js";
import { numeral } from "./numeral.js";
import { MOST_SPARE_LINES, RowHeights, rowsToDraw, scrollToShow } from "./rows.js";

const LABEL_SPACE = 3;

// The log as a table that holds only the rows in sight, however long the
// log has grown: two spacer rows stand for the others, and the table
// tells assistive technology its full size and each row's place in it.
export class LogView {
    constructor(log, columnCount, columnWidths) {
        this.log = log;
        this.columnCount = columnCount;
        this.designWidths = columnWidths;
        this.scroller = $("SG1");
        this.table = this.scroller.querySelector("table");
        this.columns = document.createElement("colgroup");
        for (let column = 0; column < columnCount; ++column) {
            const col = document.createElement("col");
            col.className = COLUMN_CLASSES[column];
            this.columns.append(col);
        }
        this.table.prepend(this.columns);
        this.head = this.table.tHead.rows[0];
        this.head.setAttribute("aria-rowindex", "1");
        this.body = this.table.tBodies[0];
        this.spacers = [spacerLine(columnCount), spacerLine(columnCount)];
        this.spacerHeights = [null, null];
        this.body.replaceChildren(...this.spacers);
        this.shown = new Map();
        this.spareLines = [];
        this.first = 1;
        this.last = 0;
        this.count = 0;
        this.labelDigits = 0;
        this.marked = 0;
        this.scrollTop = 0;
        // Where the log was last told to scroll: read back, it would cost a layout.
        this.scrolledTo = 0;
        // A scroll to rows that are drawn but not laid out yet waits for the
        // frame's layout; an earlier scroll reported meanwhile is out of date.
        this.scrollWaits = false;
        this.scroller.addEventListener("scroll", () => {
            if (this.scrollWaits)
                return;
            this.scrollTop = this.scrolledTo = this.scroller.scrollTop;
            this.render();
        }, { passive: true });
        this.resized = new ResizeObserver((entries) => {
            for (const { target } of entries) {
                if (target === this.table)
                    this.scrollAfterLayout();
                // Nothing is drawn before the header is there, when the log is active.
                else if (this.head.cells.length !== 0) {
                    this.measure();
                    this.render();
                }
            }
        });
        this.resized.observe(this.scroller);
        // Tooltips are made for the cell the pointer comes to, not for every row drawn.
        this.body.addEventListener("mouseover", (event) => {
            const cell = event.target.closest?.("td");
            const row = Number(cell?.parentElement.getAttribute("aria-rowindex")) - 1;
            if (row > 0)
                tipLine(cell, (column) => this.log.valuesTip(column, row));
        });
    }

    // What a screen reader says of a written row, from its cell texts: its
    // label and the four modifiers, each with its column's full name.
    rowAnnouncement(texts) {
        const modifiers = [2, 3, 5, 6].map((column) => `${this.spokenHeaders[column]} ${texts[column]}`);
        return `${texts[0]}: ${modifiers.join(", ")}`;
    }

    // The log is dropped; nothing may reach for it after.
    close() { this.resized.disconnect(); }

    // The layout's row heights and column widths, read again whenever the
    // log's box changes size (another layout, another screen).
    measure() {
        const style = getComputedStyle(this.scroller);
        const length = (name) => parseFloat(style.getPropertyValue(name));
        this.heights = new RowHeights(length("--row-height"), length("--first-row-height"),
            length("--fifth-row-height"));
        this.headerHeight = length("--header-height");
        this.viewHeight = this.scroller.clientHeight;
        // Narrow layouts take larger text, and their columns grow with it.
        const scale = length("--column-scale");
        this.widths = this.designWidths.map((width) => Math.round(width * scale));
        const label = getComputedStyle(this.head.cells[0] ?? this.scroller);
        // Put together from its parts: the shorthand reads back empty where
        // a part cannot be written in it, as under forced colours.
        this.labelFont = ["font-style", "font-weight", "font-size", "font-family"]
            .map((name) => label.getPropertyValue(name)).join(" ");
        // What the label's cell takes of its column besides the text, and a
        // little space, so the text does not run up against the line after it.
        this.labelRoom = ["padding-left", "padding-right", "border-left-width", "border-right-width"]
            .reduce((room, name) => room + parseFloat(label.getPropertyValue(name)), LABEL_SPACE);
        this.labelDigits = 0;
        this.fitLabelColumn();
    }

    // The label column keeps its designed width while the longest label
    // fits, and widens with the log's row numbers beyond it.
    fitLabelColumn() {
        const count = this.log.rowCount();
        const digits = numeral(count).length;
        if (digits === this.labelDigits || this.widths === undefined)
            return;
        this.labelDigits = digits;
        const ruler = (LogView.ruler ??= document.createElement("canvas").getContext("2d"));
        ruler.font = this.labelFont;
        const label = this.log.cellText(0, count);
        const needed = Math.ceil(ruler.measureText(label).width + this.labelRoom);
        const widths = [Math.max(this.widths[0], needed), ...this.widths.slice(1)];
        widths.forEach((width, column) => { this.columns.children[column].style.width = `${numeral(width)}px`; });
        this.table.style.width = `${numeral(widths.reduce((sum, width) => sum + width, 0))}px`;
    }

    // A header is read out as the core words it where that differs from
    // what it shows (the two "AT-Mod." headers with their side's name).
    showHeader() {
        const cells = [];
        this.spokenHeaders = [];
        for (let column = 0; column < this.columnCount; ++column) {
            const cell = document.createElement("th");
            cell.scope = "col";
            cell.textContent = this.log.headerText(column);
            const spoken = this.log.headerAccessibleName(column);
            this.spokenHeaders.push(spoken);
            // The corner shows nothing; its name is there for assistive technology alone.
            if (cell.textContent === "")
                cell.append(Object.assign(document.createElement("span"),
                    { className: "visually-hidden", textContent: spoken }));
            else if (spoken !== cell.textContent)
                cell.setAttribute("aria-label", spoken);
            cells.push(cell);
        }
        this.head.replaceChildren(...cells);
        this.measure();
    }

    // Draws the rows in sight; where they are drawn already, only the
    // spacers follow, as the row heights may have changed.
    render() {
        const count = this.log.rowCount();
        if (count === 0 || this.heights === undefined)
            return;
        const inner = this.viewHeight - this.headerHeight;
        const seenFirst = this.heights.at(this.scrollTop);
        const seenLast = this.heights.at(this.scrollTop + inner);
        const { first, last } = rowsToDraw(this, seenFirst, seenLast, count);
        if (first === this.first && last === this.last && count === this.count) {
            this.fitSpacers();
            return;
        }
        if (count !== this.count) {
            this.table.setAttribute("aria-rowcount", numeral(count + 1));
            this.fitLabelColumn();
        }
        // The rows drawn run from this.first to this.last. Rows that stay in
        // sight are left alone; others leave or come in at the ends, and a
        // row's element that leaves is kept to be drawn again as one that comes.
        const staysFrom = Math.max(first, this.first);
        const staysTo = Math.min(last, this.last);
        const leave = (from, to) => {
            for (let row = from; row <= to; ++row) {
                const line = this.shown.get(row);
                this.shown.delete(row);
                line.remove();
                this.spareLines.push(line);
            }
        };
        const come = (from, to, before) => {
            for (let row = from; row <= to; ++row) {
                const line = this.spareLines.pop() ?? newLine(this.columnCount);
                this.drawRow(line, row);
                this.body.insertBefore(line, before);
                this.shown.set(row, line);
            }
        };
        if (staysFrom > staysTo) {
            leave(this.first, this.last);
            come(first, last, this.spacers[1]);
        } else {
            leave(this.first, staysFrom - 1);
            leave(staysTo + 1, this.last);
            come(first, staysFrom - 1, this.shown.get(staysFrom));
            come(staysTo + 1, last, this.spacers[1]);
        }
        this.spareLines.length = Math.min(this.spareLines.length, MOST_SPARE_LINES);
        [this.first, this.last, this.count] = [first, last, count];
        this.fitSpacers();
    }

    // The spacers stand for the rows not drawn, before and after the drawn ones.
    fitSpacers() {
        this.fitSpacer(0, this.heights.top(this.first), this.first === 1);
        this.fitSpacer(1, this.heights.top(this.count + 1) - this.heights.top(this.last + 1), this.last === this.count);
    }

    // Set only where it changes: a style set again is parsed again.
    fitSpacer(index, height, hidden) {
        const spacer = this.spacers[index];
        if (this.spacerHeights[index] !== height) {
            this.spacerHeights[index] = height;
            spacer.firstChild.style.height = `${numeral(height)}px`;
        }
        if (spacer.hidden !== hidden)
            spacer.hidden = hidden;
    }

    drawRow(line, row) {
        line.setAttribute("aria-rowindex", numeral(row + 1));
        fillLine(line, this.log.rowTexts(row));
        markLine(line, row === this.marked);
    }

    // The row's texts as the core has them now, drawn if the row is in sight.
    showRow(row) {
        const texts = this.log.rowTexts(row);
        const line = this.shown.get(row);
        if (line)
            fillLine(line, texts);
        return texts;
    }

    // The row the next "Berechne" writes into, while one may be computed.
    markNextRow() {
        const before = this.marked;
        this.marked = this.log.armedRow();
        if (before === this.marked)
            return;
        for (const row of [before, this.marked]) {
            const line = this.shown.get(row);
            if (line)
                markLine(line, row === this.marked);
        }
    }

    // Within the rows there already the log scrolls before anything in it
    // changes, so the scroll needs no layout of its own. A place among rows
    // that are not there yet needs them drawn first, and the scroll waits
    // for the frame's layout, which tells the observer of the table's size
    // before the frame is painted: made at once, the scroll would force a
    // layout of its own.
    scrollToRow(row) {
        const inner = this.viewHeight - this.headerHeight;
        this.scrollTop = scrollToShow(this.scrollTop, inner, this.heights.top(row), this.heights.top(row + 1));
        const reachable = this.scrollTop <= this.heights.top(this.count + 1) - inner;
        if (reachable)
            this.applyScroll();
        this.render();
        if (!reachable && !this.scrollWaits) {
            this.scrollWaits = true;
            this.resized.observe(this.table);
        }
    }

    scrollAfterLayout() {
        this.resized.unobserve(this.table);
        this.scrollWaits = false;
        this.applyScroll();
    }

    applyScroll() {
        if (this.scrolledTo === this.scrollTop)
            return;
        this.scroller.scrollTop = this.scrollTop;
        this.scrolledTo = this.scrollTop;
    }
}
