// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison core, running as WebAssembly: the only part of the page
// that knows the core's functions and its memory.

// The core's WebAssembly, compiled while the page was read (core_start.js).
export const loadCore = () => connectCore(KlingenmassCore, KlingenmassCoreCode);

// The core from its module's factory and its compiled WebAssembly: in the
// page, and where the page is put together and takes the core's notice.
export function connectCore(factory, code) {
    return factory({
        instantiateWasm(imports, done) {
            done(new WebAssembly.Instance(code, imports), code);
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
            const result = { outcome, row: number(NUMBER.ResultRow), message: text(TEXT.ResultMessage) };
            // Which value box, 0 to 3, the core found wrong first.
            if (outcome === "InvalidValue")
                result.invalidBox = number(NUMBER.InvalidBox);
            return result;
        }
        newComparison() { number(NUMBER.NewComparison, this.log); }
        comparisonRow() { return number(NUMBER.ComparisonRow, this.log); }
        // The row the next "Berechne" writes into, 0 while none is armed.
        armedRow() { return number(NUMBER.ArmedRow, this.log); }
        rowCount() { return number(NUMBER.RowCount, this.log); }
        // The last row that holds a comparison, 0 while none does.
        lastWrittenRow() { return number(NUMBER.LastWrittenRow, this.log); }
        headerText(column) { return text(TEXT.HeaderText, this.log, column); }
        headerAccessibleName(column) { return text(TEXT.HeaderAccessible, this.log, column); }
        cellText(column, row) { return text(TEXT.CellText, this.log, column, row); }
        // The values a written row's side was computed from, for its name cell's tooltip.
        valuesTip(nameColumn, row) { return text(TEXT.ValuesTip, this.log, nameColumn, row); }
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
        // Keyed by the control's element id.
        descriptions: () => Object.fromEntries(listed(number(NUMBER.DescribedControlCount),
            (control) => [text(TEXT.DescribedControlId, 0, control), text(TEXT.AccessibleDescription, 0, control)])),
        tooLongMessage: () => text(TEXT.TooLongMessage),
        longestValueText: number(NUMBER.LongestValueText),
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
    };
}
