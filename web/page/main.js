// SPDX-License-Identifier: GPL-3.0-or-later
// Klingenmass in the browser: the window's controls wired to the comparison
// core, which runs as WebAssembly. The page only shows what the core answers;
// which weapon a list has chosen and what its search offers, the value texts,
// the names, the rows and their modifiers, the error box's wording, the
// export formats and the texts the desktop window shows as well all come from
// the core.
import { Comparisons } from "./comparison.js";
import { loadCore } from "./core_client.js";
import { $, painted } from "./dom.js";
import { offerEnding } from "./ending.js";
import { offerExports } from "./exports.js";
import { offerInstallation } from "./installation.js";
import { Journal } from "./journal.js";
import { fitLabelsToTypefaces } from "./labels.js";
import { offerLicence } from "./licence.js";
import { LogOwnership } from "./log_owner.js";
import { LogView } from "./log_view.js";
import { noticeAnswered } from "./message.js";
import { offerShortcuts } from "./shortcuts.js";
import { firstOpeningOfVersion } from "./version.js";

const NOT_KEPT = "Der Browser kann die Liste nicht speichern; sie geht beim Schließen oder Neuladen verloren.";
const RESTORED = "Die Liste vom letzten Mal ist wiederhergestellt.";
const NEW_VERSION = "Eine neue Version von Klingenmass ist jetzt in Gebrauch.";

async function start() {
    // The notice comes first; the window is put together behind it, laid
    // out but not shown, while the user reads it.
    const noticeClosed = noticeAnswered();
    const core = await loadCore();
    await painted();
    const log = new core.Log();
    const view = new LogView(log, core.columnCount, core.columnWidths());
    const status = $("status");
    const mainWindow = $("window");
    const journal = new Journal(() => window.localStorage, () => { status.textContent = NOT_KEPT; });
    const comparisons = new Comparisons(core, log, view, journal);
    offerExports(core, log);
    offerLicence();
    offerShortcuts();
    const ownership = new LogOwnership();
    const ending = offerEnding(log, view, journal, ownership);

    mainWindow.classList.add("behind-notice");
    mainWindow.hidden = false;
    fitLabelsToTypefaces();
    await noticeClosed;
    if (!(await ownership.claim(() => ending.handOver()))) {
        ending.handOver();
        return;
    }
    mainWindow.classList.remove("behind-notice");
    log.activate();
    const steps = journal.steps();
    comparisons.replay(steps);
    const news = [log.lastWrittenRow() > 0 ? RESTORED : "", firstOpeningOfVersion(steps.length > 0) ? NEW_VERSION : ""]
        .filter((text) => text !== "");
    if (news.length > 0)
        status.textContent = news.join(" ");
    view.showHeader();
    view.markNextRow();
    view.scrollToRow(log.comparisonRow());
    $("Edit1").focus();
    offerInstallation();
}

start().catch((failure) => {
    document.body.textContent = `Klingenmass konnte nicht starten: ${failure}`;
});
