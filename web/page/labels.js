// SPDX-License-Identifier: GPL-3.0-or-later
import { numeral } from "./numeral.js";

export const WIDE = window.matchMedia("(min-width: 660px)");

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

// The labels take the stand-in typeface at once and the decorative one
// when it has loaded; one that cannot load (blocked web fonts) stays away.
export function fitLabelsToTypefaces() {
    fitLabels();
    WIDE.addEventListener("change", fitLabels);
    Promise.all(["normal", "bold"].map((weight) => document.fonts.load(`${weight} 21px "Klingenmass Zier"`)))
        .then(fitLabels, () => {});
}
