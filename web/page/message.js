// SPDX-License-Identifier: GPL-3.0-or-later
// Modal message windows, one at a time, captioned with the program's title.
import { $ } from "./dom.js";

const TITLE = "Klingenmass";

const messageWindow = $("message");
let messagesBefore = Promise.resolve();
// How the message in sight is answered, null while none is.
let answerShown = null;

// One asked for while another is open waits for its turn. Resolves with the
// value of the button that closed it ("cancel" for Escape). The focus starts
// on the button marked safe, else on the first, and goes back where it was,
// or to `focusAfter`, when the window closes.
// A `detail` line goes under the text; a `description` stands in for a long
// content when assistive technology describes the window.
export function showDialog(options) {
    const answered = messagesBefore.then(() => new Promise((resolve) => present(options, resolve)));
    messagesBefore = answered.catch(() => {});
    return answered;
}

// The start-up notice, open since the page was read (notice_start.js):
// resolves once it is answered, at once if it already was.
export function noticeAnswered() {
    const answered = new Promise((resolve) => {
        if (messageWindow.open)
            answerShown = answerWith(null, resolve);
        else
            resolve("ok");
    });
    messagesBefore = answered;
    return answered;
}

export const showMessage = (text) => showDialog({ text });
export const showError = (core, message, options = {}) =>
    showDialog({ text: core.errorBoxText(message), error: true, ...options });

// An error inside a command ends that command and is shown, as on the desktop.
export function guarded(core, handler) {
    return async (event) => {
        try {
            await handler(event);
        } catch (failure) {
            await showError(core, String((failure && failure.message) || failure || "Unbekannter Fehler"));
        }
    };
}

export const messageOpen = () => messageWindow.open;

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
    answerShown = answerWith(focusAfter ?? document.activeElement, resolve);
    messageWindow.showModal();
    row.children[safe].focus();
}

function answerWith(focusBefore, resolve) {
    return (value) => {
        answerShown = null;
        messageWindow.close(value);
        if (focusBefore && focusBefore.isConnected)
            focusBefore.focus();
        resolve(value);
    };
}

// The focus moves in the answer's own event: the window's close, which
// gives the focus back to whatever opened it, runs first, and nothing
// typed meanwhile can reach another control, nor press it. The notice,
// answered before the page took it up, closes as the browser closes it.
messageWindow.querySelector("form").addEventListener("submit", (event) => {
    if (!answerShown)
        return;
    event.preventDefault();
    answerShown(event.submitter?.value || "cancel");
});
messageWindow.addEventListener("cancel", (event) => {
    if (!answerShown)
        return;
    event.preventDefault();
    answerShown("cancel");
});
