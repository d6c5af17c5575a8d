// SPDX-License-Identifier: GPL-3.0-or-later
import { $ } from "./dom.js";
import { numeral } from "./numeral.js";

// An editable list: type to search by part of a name, open the list with
// the arrow button, Alt+Down or F4, browse with the arrow keys, choose with
// Enter or a click. Browsing alone chooses nothing.
export class WeaponList {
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
            const typed = event.inputType.startsWith("insert") ? event.data ?? "" : "";
            this.input.value = typed;
            this.input.dispatchEvent(new Event("input"));
            // A text refused whole, as too long for the box, leaves the prompt
            // in place, still to be replaced by the next one.
            this.pristine = this.input.value !== typed;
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
