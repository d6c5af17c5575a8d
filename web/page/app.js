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
    const QUIT_QUESTION = "Klingenmass beenden?\nDie Vergleiche werden nicht gespeichert.";
    const CSV_FILE = "klingenmass.csv";

    const $ = (id) => document.getElementById(id);

    // ---- Modal message windows -------------------------------------------

    // One modal window at a time, captioned with the program's title. Resolves
    // with the value of the button that closed it ("cancel" for Escape).
    function showDialog({ text = "", content = null, error = false, buttons = [{ label: "OK", value: "ok" }] }) {
        const dialog = $("message");
        const textBox = $("message-text");
        $("message-caption").textContent = TITLE;
        if (content)
            textBox.replaceChildren(...content);
        else
            textBox.textContent = text;
        dialog.querySelector(".error-icon").toggleAttribute("hidden", !error);
        dialog.setAttribute("role", error ? "alertdialog" : "dialog");
        const row = dialog.querySelector(".message-buttons");
        row.replaceChildren(...buttons.map(({ label, value }) => {
            const button = document.createElement("button");
            button.type = "submit";
            button.value = value;
            button.textContent = label;
            return button;
        }));
        const focusBefore = document.activeElement;
        dialog.returnValue = "";
        return new Promise((resolve) => {
            dialog.addEventListener("close", () => {
                if (focusBefore && focusBefore.isConnected)
                    focusBefore.focus();
                resolve(dialog.returnValue || "cancel");
            }, { once: true });
            dialog.showModal();
            row.firstElementChild.focus();
        });
    }

    const showMessage = (text) => showDialog({ text });
    const showError = (core, message) => showDialog({ text: core.errorBoxText(message), error: true });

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
            this.toggle.addEventListener("click", () => {
                this.input.focus();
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
                option.id = `${this.input.id}-option-${position}`;
                option.setAttribute("role", "option");
                option.setAttribute("aria-selected", "false");
                option.dataset.position = String(position);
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

    class LogView {
        constructor(log, columnCount, columnWidths) {
            this.log = log;
            this.columnCount = columnCount;
            this.scroller = $("SG1");
            const table = this.scroller.querySelector("table");
            const columns = document.createElement("colgroup");
            for (let column = 0; column < columnCount; ++column) {
                const col = document.createElement("col");
                col.className = COLUMN_CLASSES[column];
                col.style.setProperty("--design-width", `${columnWidths[column]}px`);
                columns.append(col);
            }
            table.prepend(columns);
            this.head = table.tHead.rows[0];
            this.body = table.tBodies[0];
            this.marked = null;
        }

        // A header is read out as the core words it where that differs from
        // what it shows (the two "AT-Mod." headers with their side's name).
        showHeader() {
            const cells = [];
            for (let column = 0; column < this.columnCount; ++column) {
                const cell = document.createElement("th");
                cell.scope = "col";
                cell.textContent = this.log.headerText(column);
                const spoken = this.log.headerAccessibleName(column);
                if (spoken !== cell.textContent)
                    cell.setAttribute("aria-label", spoken);
                cells.push(cell);
            }
            this.head.replaceChildren(...cells);
        }

        // Rows appear as the log grows, each with its label.
        addRows() {
            const added = document.createDocumentFragment();
            for (let row = this.body.rows.length + 1; row <= this.log.rowCount(); ++row) {
                const line = document.createElement("tr");
                const label = document.createElement("th");
                label.scope = "row";
                label.textContent = this.log.cellText(0, row);
                line.append(label);
                for (let column = 1; column < this.columnCount; ++column)
                    line.append(document.createElement("td"));
                added.append(line);
            }
            this.body.append(added);
        }

        showRow(row) {
            const line = this.body.rows[row - 1];
            for (let column = 0; column < this.columnCount; ++column)
                line.cells[column].textContent = this.log.cellText(column, row);
        }

        // The row the next "Berechne" writes into, while one may be computed.
        markNextRow() {
            if (this.marked) {
                this.marked.classList.remove("next-row");
                this.marked.removeAttribute("aria-current");
            }
            this.marked = this.log.armed() ? this.body.rows[this.log.comparisonRow() - 1] : null;
            if (this.marked) {
                this.marked.classList.add("next-row");
                this.marked.setAttribute("aria-current", "true");
            }
        }

        scrollToRow(row) {
            const line = this.body.rows[row - 1];
            const header = this.head.offsetHeight;
            const top = line.offsetTop - header;
            const bottom = line.offsetTop + line.offsetHeight;
            if (top < this.scroller.scrollTop)
                this.scroller.scrollTop = top;
            else if (bottom > this.scroller.scrollTop + this.scroller.clientHeight)
                this.scroller.scrollTop = bottom - this.scroller.clientHeight;
        }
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
                label.style.fontSize = `${Math.floor((size * designed * 10) / natural) / 10}px`;
        }
    }

    // ---- The program -------------------------------------------------------

    async function start() {
        const core = await KlingenmassCore();
        const log = new core.Log();
        const view = new LogView(log, core.columnCount, core.columnWidths());
        const boxes = ["Edit1", "Edit2", "Edit3", "Edit4"].map($);
        const status = $("status");
        const mainWindow = $("window");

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
        $("ComboBox1").value = core.playerDefault();
        $("ComboBox2").value = core.opponentDefault();

        $("Button1").addEventListener("click", guarded(core, async () => {
            const result = log.compute({
                attack1: boxes[0].value, parry1: boxes[1].value, attack2: boxes[2].value, parry2: boxes[3].value,
                name1: $("ComboBox1").value, weapon1: lists[0].input.value,
                name2: $("ComboBox2").value, weapon2: lists[1].input.value,
            });
            view.markNextRow();
            if (result.outcome === "written") {
                view.showRow(result.row);
                view.scrollToRow(result.row);
            } else if (result.outcome === "notArmed") {
                await showMessage(result.message);
            } else {
                await showError(core, result.message);
            }
        }));

        $("Button2").addEventListener("click", guarded(core, () => {
            log.newComparison();
            view.addRows();
            view.markNextRow();
            view.scrollToRow(log.comparisonRow());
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
            return showDialog({ content });
        });

        // A page cannot close its browser tab; ending, after a question, drops
        // the log and leaves a way to start afresh.
        $("BitBtn1").addEventListener("click", async () => {
            const answer = await showDialog({
                text: QUIT_QUESTION,
                buttons: [{ label: "Beenden", value: "end" }, { label: "Abbrechen", value: "cancel" }],
            });
            if (answer !== "end")
                return;
            log.delete();
            mainWindow.remove();
            $("ended").hidden = false;
            $("restart").focus();
        });
        $("restart").addEventListener("click", () => location.reload());
        // Alt+S anywhere, or S alone where no text is typed (a button, the
        // log), is the close button's shortcut.
        document.addEventListener("keydown", (event) => {
            if (event.key.toLowerCase() !== "s" || event.ctrlKey || event.metaKey || $("message").open)
                return;
            const typing = !event.altKey && !event.target.matches("button, #SG1");
            if (typing || !mainWindow.isConnected)
                return;
            event.preventDefault();
            $("BitBtn1").click();
        });

        // The labels' typeface is decoded while the notice waits for its answer.
        const typeface = Promise.all(["normal", "bold"].map((weight) =>
            document.fonts.load(`${weight} 21px "Klingenmass Zier"`)));
        await showMessage(core.startupNotice());
        mainWindow.hidden = false;
        await typeface;
        fitLabels();
        WIDE.addEventListener("change", fitLabels);
        log.activate();
        view.showHeader();
        view.addRows();
        view.markNextRow();
        boxes[0].focus();
    }

    start().catch((failure) => {
        document.body.textContent = `Klingenmass konnte nicht starten: ${failure}`;
    });
})();
