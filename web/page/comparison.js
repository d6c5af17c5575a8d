// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls and its two buttons: the lists fill the value boxes,
// "Berechne" writes a row, "Neuer Vergleich" arms the next one.
import { $ } from "./dom.js";
import { WIDE } from "./labels.js";
import { guarded, showError, showMessage } from "./message.js";
import { holdAtMost } from "./text_limit.js";
import { WeaponList } from "./weapon_list.js";

export class Comparisons {
    constructor(core, log, view, journal) {
        this.log = log;
        const boxes = ["Edit1", "Edit2", "Edit3", "Edit4"].map($);
        const lists = fillingLists(core, boxes);
        nameControls(core);
        const tooLong = core.tooLongMessage();
        for (const box of document.querySelectorAll("#window input"))
            holdAtMost(box, core.longestValueText, tooLong);
        const markInvalid = invalidMark(boxes);

        // The texts "Berechne" reads, in the order the core takes them.
        const names = ["ComboBox1", "ComboBox2"].map($);
        const comparisonTexts = () => [boxes[0].value, boxes[1].value, boxes[2].value, boxes[3].value,
            names[0].value, lists[0].input.value, names[1].value, lists[1].input.value];
        // Its text is set in place, as a change of text that is read out.
        const announcement = $("announcement").appendChild(document.createTextNode(""));
        // Told of each change: asked at every comparison, the query costs more than drawing the row.
        let wide = WIDE.matches;
        WIDE.addEventListener("change", (event) => { wide = event.matches; });

        $("Button1").addEventListener("click", guarded(core, async () => {
            const texts = comparisonTexts();
            const result = log.compute(...texts);
            // A press that computes, whether it writes or finds a wrong value, spends the row.
            if (result.outcome !== "NotArmed")
                journal.compute(texts);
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
                const wrong = boxes[result.invalidBox];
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
    }

    // The kept steps, done again through the core.
    replay(steps) {
        for (const step of steps) {
            if (step[0] === "n") {
                for (let press = 0; press < step[1]; ++press)
                    this.log.newComparison();
            } else {
                this.log.compute(...step.slice(1));
            }
        }
    }
}

// Whichever list changed, both lists fill their boxes.
function fillingLists(core, boxes) {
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
    return lists;
}

// The controls' names and descriptions as the core gives them, the name
// boxes' labels and defaults.
function nameControls(core) {
    for (const [id, name] of Object.entries(core.accessibleNames()))
        $(id).setAttribute("aria-label", name);
    for (const [id, description] of Object.entries(core.descriptions()))
        $($(id).getAttribute("aria-describedby")).textContent = description;
    for (const box of ["ComboBox1", "ComboBox2"])
        $(`${box}-label`).textContent = $(box).getAttribute("aria-label");
    $("ComboBox1").value = core.playerDefault();
    $("ComboBox2").value = core.opponentDefault();
}

// The value box "Berechne" found wrong last, marked until it is edited or
// "Berechne" is pressed again.
function invalidMark(boxes) {
    let invalid = null;
    const markInvalid = (box) => {
        invalid?.removeAttribute("aria-invalid");
        invalid = box;
        invalid?.setAttribute("aria-invalid", "true");
    };
    for (const box of boxes)
        box.addEventListener("input", () => { if (box === invalid) markInvalid(null); });
    return markInvalid;
}
