// SPDX-License-Identifier: GPL-3.0-or-later
import { $ } from "./dom.js";
import { showDialog } from "./message.js";

export function offerLicence() {
    $("licence").addEventListener("click", () => {
        const content = [...$("licence-text").content.children].map((node) => node.cloneNode(true));
        return showDialog({ content, description: "Lizenzen von Klingenmass und der Schrift seiner Überschriften" });
    });
}
