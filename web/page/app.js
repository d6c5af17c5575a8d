// SPDX-License-Identifier: GPL-3.0-or-later
// Klingenmass in the browser: the window's controls wired to the comparison
// core, which runs as WebAssembly. The page only shows what the core answers;
// which weapon a list has chosen and what its search offers, the value texts,
// the names, the rows and their modifiers, the error box's wording, the
// export formats and the texts the desktop window shows as well all come from
// the core.
"use strict";

(() => {
    const TITLE = "Klingenmass";
    const QUIT_QUESTION = "Klingenmass beenden?\nDie gespeicherten Vergleiche werden verworfen.";
    const NOT_KEPT = "Der Browser kann die Liste nicht speichern; sie geht beim Schließen oder Neuladen verloren.";
    const RESTORED = "Die Liste vom letzten Mal ist wiederhergestellt.";
    const TOO_LONG = "Dieser Text ist zu lang für ein Wertfeld: Es fasst höchstens 32.767 Zeichen. " +
        "Der bisherige Wert bleibt stehen.";
    // The most a box holds, as on the desktop; a longer text is refused whole.
    const LONGEST_TEXT = 32767;
    const CSV_FILE = "klingenmass.csv";

    const $ = (id) => document.getElementById(id);

    // A number as text, by toFixed rather than String() or a template: those
    // go through V8's number-to-string caches, which grow to their full size
    // (over 100 KiB together, kept for the page's life) at the first two
    // numbers that share a slot, and the log's row numbers, heights and widths
    // soon do.
    const numeral = (number, decimals = 0) => number.toFixed(decimals);

    // ---- Modal message windows -------------------------------------------

    // One modal window at a time, captioned with the program's title; one
    // asked for while another is open waits for its turn. Resolves with the
    // value of the button that closed it ("cancel" for Escape). The focus
    // starts on the button marked safe, else on the first, and goes back where
    // it was, or to `focusAfter`, when the window closes.
    // A `detail` line goes under the text; a `description` stands in for a long
    // content when assistive technology describes the window.
    const messageWindow = $("message");
    let messagesBefore = Promise.resolve();
    // How the message in sight is answered, null while none is.
    let answerShown = null;

    function showDialog(options) {
        const answered = messagesBefore.then(() => new Promise((resolve) => present(options, resolve)));
        messagesBefore = answered.catch(() => {});
        return answered;
    }

    function present({ text = "", content = null, error = false, buttons = [{ label: "OK", value: "ok" }],
        focusAfter = null, detail = "", description = "" }, resolve) {
        const textBox = $("message-text");
        $("message-caption").textContent = TITLE;
        if (content)
            textBox.replaceChildren(...content);
        else
            textBox.textContent = text;
        $("message-detail").textContent = detail;
        $("message-detail").hidden = detail === "";
        $("message-description").textContent = description;
        messageWindow.setAttribute("aria-describedby",
            description ? "message-description" : "message-text message-detail");
        messageWindow.querySelector(".error-icon").toggleAttribute("hidden", !error);
        messageWindow.setAttribute("role", error ? "alertdialog" : "dialog");
        const row = messageWindow.querySelector(".message-buttons");
        row.replaceChildren(...buttons.map(({ label, value }) => {
            const button = document.createElement("button");
            button.type = "submit";
            button.value = value;
            button.textContent = label;
            return button;
        }));
        const safe = Math.max(0, buttons.findIndex((button) => button.safe));
        const focusBefore = focusAfter ?? document.activeElement;
        answerShown = (value) => {
            answerShown = null;
            messageWindow.close(value);
            if (focusBefore && focusBefore.isConnected)
                focusBefore.focus();
            resolve(value);
        };
        messageWindow.showModal();
        row.children[safe].focus();
    }

    // The focus moves in the answer's own event: the window's close, which
    // gives the focus back to whatever opened it, runs first, and nothing
    // typed meanwhile can reach another control, nor press it.
    messageWindow.querySelector("form").addEventListener("submit", (event) => {
        event.preventDefault();
        answerShown?.(event.submitter?.value || "cancel");
    });
    messageWindow.addEventListener("cancel", (event) => {
        event.preventDefault();
        answerShown?.("cancel");
    });

    const showMessage = (text) => showDialog({ text });
    const showError = (core, message, options = {}) =>
        showDialog({ text: core.errorBoxText(message), error: true, ...options });

    // An error inside a command ends that command and is shown, as on the desktop.
    function guarded(core, handler) {
        return async (event) => {
            try {
                await handler(event);
            } catch (failure) {
                await showError(core, String((failure && failure.message) || failure || "Unbekannter Fehler"));
            }
        };
    }

    // ---- Weapon lists ------------------------------------------------------

    // An editable list: type to search by part of a name, open the list with
    // the arrow button, Alt+Down or F4, browse with the arrow keys, choose with
    // Enter or a click. Browsing alone chooses nothing.
    class WeaponList {
        constructor(id, core, withEmptyEntry, onChange) {
            this.input = $(id);
            this.list = $(id + "-list");
            this.toggle = this.input.parentElement.querySelector(".combo-toggle");
            this.core = core;
            this.entries = core.listEntries(withEmptyEntry);
            this.withEmptyEntry = withEmptyEntry;
            this.onChange = onChange;
            this.picked = -1;
            this.shown = [];
            this.active = -1;
            this.input.value = core.chooseWeaponPrompt();
            // The first text typed replaces the prompt the list starts with, wherever the caret was.
            this.pristine = true;
            this.input.addEventListener("beforeinput", (event) => {
                if (!this.pristine)
                    return;
                this.pristine = false;
                event.preventDefault();
                this.input.value = event.inputType.startsWith("insert") ? event.data ?? "" : "";
                this.input.dispatchEvent(new Event("input"));
            });
            this.input.addEventListener("input", () => {
                this.open(this.input.value);
                this.onChange();
            });
            this.input.addEventListener("keydown", (event) => this.key(event));
            this.input.parentElement.addEventListener("focusout", (event) => {
                if (!this.input.parentElement.contains(event.relatedTarget))
                    this.close();
            });
            this.toggle.addEventListener("mousedown", (event) => event.preventDefault());
            // A finger on the arrow opens the list without the on-screen keyboard.
            this.toggle.addEventListener("pointerdown", (event) => { this.touched = event.pointerType === "touch"; });
            this.toggle.addEventListener("click", () => {
                (this.touched ? this.toggle : this.input).focus();
                if (this.isOpen())
                    this.close();
                else
                    this.open("");
            });
            this.list.addEventListener("mousedown", (event) => event.preventDefault());
            this.list.addEventListener("click", (event) => {
                const option = event.target.closest("li");
                if (option)
                    this.choose(Number(option.dataset.position));
            });
        }

        isOpen() { return !this.list.hidden; }

        // The entries the core's search offers for the text.
        open(text) {
            this.shown = this.core.offeredPositions(text, this.withEmptyEntry);
            this.list.replaceChildren(...this.shown.map((position) => {
                const option = document.createElement("li");
                option.id = `${this.input.id}-option-${numeral(position)}`;
                option.setAttribute("role", "option");
                option.setAttribute("aria-selected", "false");
                option.dataset.position = numeral(position);
                option.textContent = this.entries[position];
                if (this.entries[position] === "")
                    option.setAttribute("aria-label", this.core.emptyEntryName());
                return option;
            }));
            this.active = -1;
            this.input.removeAttribute("aria-activedescendant");
            const visible = this.shown.length > 0;
            this.list.hidden = !visible;
            this.input.setAttribute("aria-expanded", String(visible));
        }

        close() {
            this.list.hidden = true;
            this.active = -1;
            this.input.setAttribute("aria-expanded", "false");
            this.input.removeAttribute("aria-activedescendant");
        }

        browse(step) {
            if (this.shown.length === 0)
                return;
            const options = this.list.children;
            if (this.active >= 0)
                options[this.active].setAttribute("aria-selected", "false");
            this.active = Math.min(Math.max(this.active + step, 0), this.shown.length - 1);
            const option = options[this.active];
            option.setAttribute("aria-selected", "true");
            this.input.setAttribute("aria-activedescendant", option.id);
            const top = option.offsetTop;
            if (top < this.list.scrollTop)
                this.list.scrollTop = top;
            else if (top + option.offsetHeight > this.list.scrollTop + this.list.clientHeight)
                this.list.scrollTop = top + option.offsetHeight - this.list.clientHeight;
        }

        // Choosing always refills the boxes, also when the same entry is chosen again.
        choose(position) {
            this.pristine = false;
            this.input.value = this.entries[position];
            this.picked = position;
            this.close();
            this.onChange();
        }

        key(event) {
            const opener = event.key === "F4" || (event.altKey && event.key === "ArrowDown");
            if (opener) {
                event.preventDefault();
                if (this.isOpen())
                    this.close();
                else
                    this.open("");
            } else if (event.key === "ArrowDown" || event.key === "ArrowUp") {
                event.preventDefault();
                if (!this.isOpen())
                    this.open("");
                else
                    this.browse(event.key === "ArrowDown" ? 1 : -1);
            } else if (event.key === "Enter" && this.isOpen() && this.active >= 0) {
                event.preventDefault();
                this.choose(this.shown[this.active]);
            } else if (event.key === "Escape" && this.isOpen()) {
                event.preventDefault();
                this.close();
            }
        }

        chosenPosition(core) {
            return core.chosenPosition(this.input.value, this.picked, this.withEmptyEntry);
        }
    }

    // ---- The log -----------------------------------------------------------

    const COLUMN_CLASSES = ["label", "name1", "modifier", "modifier", "name2", "modifier", "modifier"];
    const NAME_COLUMNS = COLUMN_CLASSES.map((name) => name.startsWith("name"));
    const LABEL_SPACE = 3;
    // Rows drawn beyond the visible ones, so a scroll shows drawn rows at once.
    // An edge of the rows drawn stays where it is while it lies from NEAR_ROWS
    // to twice SPARE_ROWS beyond the visible rows: a log scrolled on a row at
    // a time, as each comparison does, draws and drops its rows in batches
    // instead of one at every step.
    const SPARE_ROWS = 10;
    const NEAR_ROWS = 2;
    // Elements of rows that left are drawn again as rows that come; as many
    // as a log scrolled on a row at a time drops at once are kept for later.
    const MOST_SPARE_LINES = 2 * SPARE_ROWS + NEAR_ROWS;

    // The log as a table that holds only the rows in sight, however long the
    // log has grown: two spacer rows stand for the others, and the table
    // tells assistive technology its full size and each row's place in it.
    // Every row has a fixed height, so a row's place is arithmetic, not layout.
    class LogView {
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
            this.spacers = [this.spacer(), this.spacer()];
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
        }

        // What a screen reader says of a written row, from its cell texts: its
        // label and the four modifiers, each with its column's full name.
        rowAnnouncement(texts) {
            const modifiers = [2, 3, 5, 6].map((column) => `${this.spokenHeaders[column]} ${texts[column]}`);
            return `${texts[0]}: ${modifiers.join(", ")}`;
        }

        // The log is dropped; nothing may reach for it after.
        close() { this.resized.disconnect(); }

        spacer() {
            const line = document.createElement("tr");
            line.className = "spacer";
            line.setAttribute("aria-hidden", "true");
            const cell = document.createElement("td");
            cell.colSpan = this.columnCount;
            line.append(cell);
            return line;
        }

        // The layout's row heights and column widths, read again whenever the
        // log's box changes size (another layout, another screen).
        measure() {
            const style = getComputedStyle(this.scroller);
            const length = (name) => parseFloat(style.getPropertyValue(name));
            this.rowHeight = length("--row-height");
            this.firstRowHeight = length("--first-row-height");
            this.fifthRowHeight = length("--fifth-row-height");
            this.headerHeight = length("--header-height");
            this.viewHeight = this.scroller.clientHeight;
            // Narrow layouts take larger text, and their columns grow with it.
            const scale = length("--column-scale");
            this.widths = this.designWidths.map((width) => Math.round(width * scale));
            const label = getComputedStyle(this.head.cells[0] ?? this.scroller);
            this.labelFont = label.font;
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

        // Where a row starts below the header, from the fixed row heights.
        rowTop(row) {
            let top = (row - 1) * this.rowHeight;
            if (row > 1)
                top -= this.rowHeight - this.firstRowHeight;
            if (row > 5)
                top -= this.rowHeight - this.fifthRowHeight;
            return top;
        }

        // The row at a height below the header.
        rowAt(offset) {
            let row = Math.max(1, Math.floor(offset / this.rowHeight) + 1);
            while (row > 1 && this.rowTop(row) > offset)
                --row;
            while (this.rowTop(row + 1) <= offset)
                ++row;
            return row;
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
            if (count === 0 || this.rowHeight === undefined)
                return;
            const inner = this.viewHeight - this.headerHeight;
            const seenFirst = this.rowAt(this.scrollTop);
            const seenLast = this.rowAt(this.scrollTop + inner);
            const keeps = (edge, near, far) => Math.min(near, far) <= edge && edge <= Math.max(near, far);
            const first = keeps(this.first, Math.max(1, seenFirst - NEAR_ROWS), seenFirst - 2 * SPARE_ROWS)
                ? this.first : Math.max(1, seenFirst - SPARE_ROWS);
            const last = keeps(this.last, Math.min(count, seenLast + NEAR_ROWS), seenLast + 2 * SPARE_ROWS)
                ? Math.min(this.last, count) : Math.min(count, seenLast + SPARE_ROWS);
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
                    const line = this.spareLines.pop() ?? this.newLine();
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
            this.fitSpacer(0, this.rowTop(this.first), this.first === 1);
            this.fitSpacer(1, this.rowTop(this.count + 1) - this.rowTop(this.last + 1), this.last === this.count);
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

        // Each cell holds one text node for good, whose text is set in place:
        // replacing a cell's content would make and drop a node at each change.
        newLine() {
            const line = document.createElement("tr");
            const label = document.createElement("th");
            label.scope = "row";
            line.append(label);
            for (let column = 1; column < this.columnCount; ++column)
                line.append(document.createElement("td"));
            for (const cell of line.cells)
                cell.append("");
            return line;
        }

        drawRow(line, row) {
            line.setAttribute("aria-rowindex", numeral(row + 1));
            this.fill(line, this.log.rowTexts(row));
            this.mark(line, row === this.marked);
        }

        // A name too long for its column is cut with "…" and shown whole on hover.
        // Cells whose text stays are left alone, so the layout has less to redo.
        fill(line, texts) {
            const cells = line.cells;
            for (let column = 0; column < texts.length; ++column) {
                const text = texts[column];
                const cell = cells[column];
                if (cell.firstChild.data === text)
                    continue;
                cell.firstChild.data = text;
                if (NAME_COLUMNS[column])
                    cell.title = text;
            }
        }

        mark(line, next) {
            line.classList.toggle("next-row", next);
            if (next)
                line.setAttribute("aria-current", "true");
            else
                line.removeAttribute("aria-current");
        }

        // The row's texts as the core has them now, drawn if the row is in sight.
        showRow(row) {
            const texts = this.log.rowTexts(row);
            const line = this.shown.get(row);
            if (line)
                this.fill(line, texts);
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
                    this.mark(line, row === this.marked);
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
            const top = this.rowTop(row);
            const bottom = this.rowTop(row + 1);
            if (top < this.scrollTop)
                this.scrollTop = top;
            else if (bottom > this.scrollTop + inner)
                this.scrollTop = bottom - inner;
            const reachable = this.scrollTop <= this.rowTop(this.count + 1) - inner;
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

    // ---- Printing ----------------------------------------------------------

    // Every filled row, for the print: the screen's log draws only the rows in sight.
    function printTable(log, columnCount, lastRow) {
        const table = document.createElement("table");
        const head = table.createTHead().insertRow();
        for (let column = 0; column < columnCount; ++column)
            head.append(Object.assign(document.createElement("th"), { textContent: log.headerText(column) }));
        const body = table.createTBody();
        for (let row = 1; row <= lastRow; ++row) {
            const line = body.insertRow();
            for (let column = 0; column < columnCount; ++column)
                line.insertCell().textContent = log.cellText(column, row);
        }
        return table;
    }

    // ---- Keeping the log ----------------------------------------------------

    // What the user did to the log, kept in the browser's storage as it
    // happens: replayed through the core on the next load, it brings back
    // every row and the armed next row as they were. One key per step, each
    // written whole in one go, keeps each write small however long the log
    // has grown; the steps run up to the first key that is missing.
    const JOURNAL = "klingenmass.log.";
    const stepKey = (index) => JOURNAL + numeral(index);

    const wellFormed = (step) => Array.isArray(step) &&
        ((step[0] === "n" && step.length === 2 && Number.isSafeInteger(step[1]) && step[1] > 0) ||
         (step[0] === "c" && step.length === 9 && step.slice(1).every((text) => typeof text === "string")));

    class Journal {
        constructor(onFailure) {
            this.onFailure = onFailure;
            this.count = 0;
            this.last = null;
            try {
                this.storage = window.localStorage;
            } catch {
                this.fail();
            }
        }

        // The steps kept so far, up to the first one that does not read back whole.
        steps() {
            const steps = [];
            for (let index = 0; this.storage; ++index) {
                let step = null;
                try {
                    step = JSON.parse(this.storage.getItem(stepKey(index)));
                } catch {
                    step = null;
                }
                if (!wellFormed(step))
                    break;
                steps.push(step);
            }
            this.count = steps.length;
            this.dropFrom(this.count + 1);
            this.last = steps.at(-1) ?? null;
            return steps;
        }

        // Presses of "Neuer Vergleich" in a row are one step with their number.
        newComparison() {
            if (this.last && this.last[0] === "n") {
                this.last[1] += 1;
                this.write(this.count - 1, this.last);
            } else {
                this.append(["n", 1]);
            }
        }

        compute(texts) { this.append(["c", ...texts]); }

        append(step) {
            if (this.write(this.count, step))
                this.count += 1;
            this.last = step;
        }

        write(index, step) { return this.put(stepKey(index), JSON.stringify(step)); }

        put(key, text) {
            if (!this.storage)
                return false;
            try {
                this.storage.setItem(key, text);
                return true;
            } catch {
                this.fail();
                return false;
            }
        }

        clear() {
            if (!this.storage)
                return;
            try {
                for (let index = 0; index < this.count; ++index)
                    this.storage.removeItem(stepKey(index));
            } catch {
                this.fail();
            }
            this.count = 0;
            this.last = null;
        }

        // Keys beyond a step that does not read back are no part of the log;
        // left there, they would join it once the steps before them are written.
        dropFrom(first) {
            try {
                for (let index = first; this.storage && this.storage.getItem(stepKey(index)) !== null; ++index)
                    this.storage.removeItem(stepKey(index));
            } catch {
                this.fail();
            }
        }

        // Storage that is missing or full is given up on the first failure.
        fail() {
            this.storage = null;
            this.onFailure();
        }
    }

    // Refuses, whole, an edit that would make a box's text longer than the
    // desktop's boxes hold, and says so; the text before the edit stays.
    function holdAtMost(box) {
        let before = box.value;
        box.addEventListener("beforeinput", () => { before = box.value; });
        box.addEventListener("input", (event) => {
            if (box.value.length <= LONGEST_TEXT)
                return;
            event.stopImmediatePropagation();
            box.value = before;
            showMessage(TOO_LONG);
        }, { capture: true });
    }

    // ---- Copy and save -----------------------------------------------------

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

    // ---- Layout ------------------------------------------------------------

    const WIDE = window.matchMedia("(min-width: 660px)");

    // On a wide screen every label keeps the width it was designed for, so a
    // broader stand-in typeface never runs into the boxes beside it.
    function fitLabels() {
        const labels = [...document.querySelectorAll("[data-design-width]")];
        labels.forEach((label) => { label.style.fontSize = ""; });
        if (!WIDE.matches)
            return;
        // All measured first, then all set: one layout instead of one per label.
        const measured = labels.map((label) => [label, label.getBoundingClientRect().width,
            parseFloat(getComputedStyle(label).fontSize)]);
        for (const [label, natural, size] of measured) {
            const designed = Number(label.dataset.designWidth);
            if (natural > designed)
                label.style.fontSize = `${numeral(Math.floor((size * designed * 10) / natural) / 10, 1)}px`;
        }
    }

    // ---- The program -------------------------------------------------------

    // The core's WebAssembly, compiled while the page was read (core_start.js).
    function loadCore() {
        return KlingenmassCore({
            instantiateWasm(imports, done) {
                done(new WebAssembly.Instance(KlingenmassCoreCode, imports), KlingenmassCoreCode);
                return {};
            },
        }).then(coreInterface);
    }

    // A text with its unpaired surrogates as U+FFFD, as TextEncoder encodes
    // them; by hand, as String.prototype.toWellFormed is missing from browsers
    // the page still runs in (Firefox ESR 115, Safari before 16.4).
    const SURROGATES = /[\uD800-\uDBFF][\uDC00-\uDFFF]|[\uD800-\uDFFF]/g;
    const wellFormedText = (text) => text.replace(SURROGATES, (units) => (units.length === 2 ? units : "\uFFFD"));

    // The core's functions as the page calls them. A text goes in as UTF-8
    // bytes written into the core's input buffer (texts passed together
    // joined, their lengths beside them), and comes out of its answer buffer,
    // read before the next call; the memory is looked up after each call, as
    // a call may have grown it.
    function coreInterface(module) {
        const encoder = new TextEncoder();
        const decoder = new TextDecoder();
        // The core numbers its questions and the outcomes of a compute by
        // their order, which it tells.
        const start = module._km_questions();
        const names = decoder.decode(module.HEAPU8.subarray(start, module.HEAPU8.indexOf(0, start)));
        const [textQuestions, numberQuestions, OUTCOMES] = names.split("\n").map((line) => line.trim().split(" "));
        const numbered = (list) => Object.fromEntries(list.map((name, number) => [name, number]));
        const TEXT = numbered(textQuestions);
        const NUMBER = numbered(numberQuestions);
        const number = (question, log = 0, a = 0, b = 0) => module._km_number(question, log, a, b);
        const put = (text) => {
            const bytes = encoder.encode(text);
            const at = number(NUMBER.Input, 0, 0, bytes.length);
            module.HEAPU8.set(bytes, at);
        };
        // Texts passed together travel as one, with their lengths beside it:
        // one call into the core for all of them. Each is made well formed
        // first, as it would be encoded alone: joined, an unpaired surrogate at
        // the end of one and at the start of the next would become one character.
        const joinedLengthsAt = number(NUMBER.JoinedLengthsAt) / Int32Array.BYTES_PER_ELEMENT;
        const putJoined = (texts) => {
            const whole = texts.map(wellFormedText);
            whole.forEach((text, index) => { module.HEAP32[joinedLengthsAt + index] = text.length; });
            put(whole.join(""));
        };
        const answerSizeAt = number(NUMBER.AnswerSizeAt) / Int32Array.BYTES_PER_ELEMENT;
        const answerAt = (address) => module.HEAPU8.subarray(address, address + module.HEAP32[answerSizeAt]);
        const text = (question, log = 0, a = 0, b = 0) => decoder.decode(answerAt(module._km_text(question, log, a, b)));
        const listed = (count, item) => Array.from({ length: count }, (_, index) => item(index));
        const positions = (count) => {
            const first = number(NUMBER.Positions) / Int32Array.BYTES_PER_ELEMENT;
            return module.HEAP32.subarray(first, first + count);
        };

        class Log {
            constructor() { this.log = number(NUMBER.NewLog); }
            delete() { number(NUMBER.DeleteLog, this.log); }
            activate() { number(NUMBER.Activate, this.log); }
            compute(...texts) {
                putJoined(texts);
                const outcome = OUTCOMES[number(NUMBER.Compute, this.log)];
                return { outcome, row: number(NUMBER.ResultRow), message: text(TEXT.ResultMessage) };
            }
            newComparison() { number(NUMBER.NewComparison, this.log); }
            comparisonRow() { return number(NUMBER.ComparisonRow, this.log); }
            // The row the next "Berechne" writes into, 0 while none is armed.
            armedRow() { return number(NUMBER.ArmedRow, this.log); }
            rowCount() { return number(NUMBER.RowCount, this.log); }
            headerText(column) { return text(TEXT.HeaderText, this.log, column); }
            headerAccessibleName(column) { return text(TEXT.HeaderAccessible, this.log, column); }
            cellText(column, row) { return text(TEXT.CellText, this.log, column, row); }
            rowTexts(row) {
                const cells = text(TEXT.RowTexts, this.log, 0, row);
                let at = 0;
                return Array.from(positions(columnCount), (length) => cells.slice(at, (at += length)));
            }
            tabSeparated() { return text(TEXT.TabSeparated, this.log); }
            csvBytes() { return answerAt(module._km_text(TEXT.CsvBytes, this.log, 0, 0)).slice(); }
        }

        const columnCount = number(NUMBER.ColumnCount);
        return {
            Log,
            columnCount,
            startupNotice: () => text(TEXT.StartupNotice),
            chooseWeaponPrompt: () => text(TEXT.ChooseWeaponPrompt),
            emptyEntryName: () => text(TEXT.EmptyEntryName),
            playerDefault: () => text(TEXT.PlayerDefault),
            opponentDefault: () => text(TEXT.OpponentDefault),
            listEntries: (withEmptyEntry) => listed(number(NUMBER.ListEntryCount, 0, withEmptyEntry),
                (position) => text(TEXT.ListEntry, 0, withEmptyEntry, position)),
            offeredPositions(typed, withEmptyEntry) {
                put(typed);
                return Array.from(positions(number(NUMBER.OfferedPositions, 0, withEmptyEntry)));
            },
            // Keyed by the control's element id.
            accessibleNames: () => Object.fromEntries(listed(number(NUMBER.NamedControlCount),
                (control) => [text(TEXT.NamedControlId, 0, control), text(TEXT.AccessibleName, 0, control)])),
            columnWidths: () => listed(columnCount, (column) => number(NUMBER.ColumnWidth, 0, column)),
            chosenPosition(typed, pickedPosition, withEmptyEntry) {
                put(typed);
                return number(NUMBER.ChosenPosition, 0, withEmptyEntry, pickedPosition);
            },
            valueTextsAt: (position) => (number(NUMBER.HasValueTexts, 0, 0, position) === 0 ? null
                : { attack: text(TEXT.ValueText, 0, 0, position), parry: text(TEXT.ValueText, 0, 1, position) }),
            errorBoxText(message) {
                put(message);
                return text(TEXT.ErrorBoxText);
            },
            valueMessage(value) {
                put(value);
                return text(TEXT.ValueMessage);
            },
        };
    }

    // Resolves once the frame after this moment is on screen.
    const painted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

    async function start() {
        const core = await loadCore();
        // The notice comes first; the window is put together behind it, laid
        // out but not shown, while the user reads it.
        const noticeAnswered = showMessage(core.startupNotice());
        await painted();
        const log = new core.Log();
        const view = new LogView(log, core.columnCount, core.columnWidths());
        const boxes = ["Edit1", "Edit2", "Edit3", "Edit4"].map($);
        const status = $("status");
        const mainWindow = $("window");
        const journal = new Journal(() => { status.textContent = NOT_KEPT; });
        // The last row that holds a comparison, 0 while none does.
        let lastWritten = 0;

        // Whichever list changed, both lists fill their boxes.
        const lists = [];
        const listChanged = guarded(core, () => {
            lists.forEach((list, side) => {
                const values = core.valueTextsAt(list.chosenPosition(core));
                if (values) {
                    boxes[2 * side].value = values.attack;
                    boxes[2 * side + 1].value = values.parry;
                }
            });
        });
        lists.push(new WeaponList("C1", core, false, listChanged), new WeaponList("C2", core, true, listChanged));
        for (const [id, name] of Object.entries(core.accessibleNames()))
            $(id).setAttribute("aria-label", name);
        for (const box of ["ComboBox1", "ComboBox2"])
            $(`${box}-label`).textContent = $(box).getAttribute("aria-label");
        $("ComboBox1").value = core.playerDefault();
        $("ComboBox2").value = core.opponentDefault();
        for (const box of document.querySelectorAll("#window input"))
            holdAtMost(box);
        // The value box "Berechne" found wrong last, marked until it is edited
        // or "Berechne" is pressed again.
        let invalid = null;
        const markInvalid = (box) => {
            invalid?.removeAttribute("aria-invalid");
            invalid = box;
            invalid?.setAttribute("aria-invalid", "true");
        };
        for (const box of boxes)
            box.addEventListener("input", () => { if (box === invalid) markInvalid(null); });

        // The texts "Berechne" reads, in the order the core takes them.
        const names = ["ComboBox1", "ComboBox2"].map($);
        const comparisonTexts = () => [boxes[0].value, boxes[1].value, boxes[2].value, boxes[3].value,
            names[0].value, lists[0].input.value, names[1].value, lists[1].input.value];
        // Its text is set in place, as a change of text that is read out.
        const announcement = $("announcement").appendChild(document.createTextNode(""));
        // Told of each change: asked at every comparison, the query costs more than drawing the row.
        let wide = WIDE.matches;
        WIDE.addEventListener("change", (event) => { wide = event.matches; });
        const compute = (texts) => {
            const result = log.compute(...texts);
            if (result.outcome === "Written")
                lastWritten = result.row;
            return result;
        };

        $("Button1").addEventListener("click", guarded(core, async () => {
            const texts = comparisonTexts();
            if (log.armedRow() !== 0)
                journal.compute(texts);
            const result = compute(texts);
            if (result.outcome === "Written")
                view.scrollToRow(result.row);
            view.markNextRow();
            markInvalid(null);
            if (result.outcome === "Written") {
                announcement.data = view.rowAnnouncement(view.showRow(result.row));
                // On a narrow screen the buttons and the log just fit the screen together.
                if (!wide)
                    $("Button1").scrollIntoView({ block: "start" });
            } else if (result.outcome === "NotArmed") {
                await showMessage(result.message);
            } else {
                // The box the core read first and found wrong is marked and gets the focus back.
                const wrong = boxes.find((box) => core.valueMessage(box.value) !== "");
                markInvalid(wrong);
                await showError(core, result.message,
                    { focusAfter: wrong, detail: `Feld: ${wrong.getAttribute("aria-label")}` });
            }
        }));

        $("Button2").addEventListener("click", guarded(core, () => {
            journal.newComparison();
            log.newComparison();
            view.scrollToRow(log.comparisonRow());
            view.markNextRow();
        }));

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
        $("licence").addEventListener("click", () => {
            const content = [...$("licence-text").content.children].map((node) => node.cloneNode(true));
            return showDialog({ content, description: "Lizenzen von Klingenmass und der Schrift seiner Überschriften" });
        });

        // The print's table is there while the page is printed, and only then.
        const printing = window.matchMedia("print");
        const preparePrint = () => {
            if (mainWindow.isConnected)
                $("print-log").replaceChildren(printTable(log, core.columnCount, lastWritten));
        };
        window.addEventListener("beforeprint", preparePrint);
        printing.addEventListener("change", () => {
            if (printing.matches)
                preparePrint();
            else
                $("print-log").replaceChildren();
        });
        window.addEventListener("afterprint", () => $("print-log").replaceChildren());

        // Leaving the page with written rows asks first; they are kept all
        // the same, so the question is only the browser's own.
        window.addEventListener("beforeunload", (event) => {
            if (lastWritten > 0)
                event.preventDefault();
        });

        // A page cannot close its browser tab; ending, after a question, drops
        // the log, kept copy included, and leaves a way to start afresh.
        $("BitBtn1").addEventListener("click", async () => {
            const answer = await showDialog({
                text: QUIT_QUESTION,
                buttons: [{ label: "Beenden", value: "end" }, { label: "Abbrechen", value: "cancel", safe: true }],
            });
            if (answer !== "end")
                return;
            journal.clear();
            lastWritten = 0;
            view.close();
            log.delete();
            mainWindow.remove();
            $("ended").hidden = false;
            $("restart").focus();
        });
        $("restart").addEventListener("click", () => location.reload());
        // Only Alt+S, as on the desktop, asks to quit: a plain S typed with
        // the focus on a button must never be one keystroke from losing the log.
        document.addEventListener("keydown", (event) => {
            if (!event.altKey || event.ctrlKey || event.metaKey || event.code !== "KeyS")
                return;
            event.preventDefault();
            if (!$("message").open && mainWindow.isConnected)
                $("BitBtn1").click();
        });

        mainWindow.classList.add("behind-notice");
        mainWindow.hidden = false;
        // The labels take the stand-in typeface at once and the decorative one
        // when it has loaded; one that cannot load (blocked web fonts) stays away.
        fitLabels();
        WIDE.addEventListener("change", fitLabels);
        Promise.all(["normal", "bold"].map((weight) => document.fonts.load(`${weight} 21px "Klingenmass Zier"`)))
            .then(fitLabels, () => {});
        await noticeAnswered;
        mainWindow.classList.remove("behind-notice");
        log.activate();
        for (const step of journal.steps()) {
            if (step[0] === "n") {
                for (let press = 0; press < step[1]; ++press)
                    log.newComparison();
            } else {
                compute(step.slice(1));
            }
        }
        if (lastWritten > 0)
            status.textContent = RESTORED;
        view.showHeader();
        view.markNextRow();
        view.scrollToRow(log.comparisonRow());
        boxes[0].focus();
        offerInstallation();
    }

    // Served over http(s), the page is an installable app that also reloads
    // without network; opened as a file it stays a plain page.
    function offerInstallation() {
        if (!["http:", "https:"].includes(location.protocol) || !("serviceWorker" in navigator))
            return;
        document.head.append(Object.assign(document.createElement("link"),
            { rel: "manifest", href: "klingenmass.webmanifest" }));
        // Without its worker the page still runs; it just does not reload offline.
        navigator.serviceWorker.register("klingenmass-sw.js").catch(() => {});
    }

    start().catch((failure) => {
        document.body.textContent = `Klingenmass konnte nicht starten: ${failure}`;
    });
})();
