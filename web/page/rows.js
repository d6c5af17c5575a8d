// SPDX-License-Identifier: GPL-3.0-or-later
// Which of the log's rows are drawn, and where a row sits. Every row has a
// fixed height, so a row's place is arithmetic, not layout.

// Rows drawn beyond the visible ones, so a scroll shows drawn rows at once.
// An edge of the rows drawn stays where it is while it lies from NEAR_ROWS
// to twice SPARE_ROWS beyond the visible rows: a log scrolled on a row at
// a time, as each comparison does, draws and drops its rows in batches
// instead of one at every step.
const SPARE_ROWS = 10;
const NEAR_ROWS = 2;
// Elements of rows that left are drawn again as rows that come; as many
// as a log scrolled on a row at a time drops at once are kept for later.
export const MOST_SPARE_LINES = 2 * SPARE_ROWS + NEAR_ROWS;

// The rows' heights: all alike but the first and the fifth row's.
export class RowHeights {
    constructor(row, firstRow, fifthRow) {
        this.row = row;
        this.firstRow = firstRow;
        this.fifthRow = fifthRow;
    }

    // Where a row starts below the header.
    top(row) {
        let top = (row - 1) * this.row;
        if (row > 1)
            top -= this.row - this.firstRow;
        if (row > 5)
            top -= this.row - this.fifthRow;
        return top;
    }

    // The row at a height below the header.
    at(offset) {
        let row = Math.max(1, Math.floor(offset / this.row) + 1);
        while (row > 1 && this.top(row) > offset)
            --row;
        while (this.top(row + 1) <= offset)
            ++row;
        return row;
    }
}

// The rows to draw, first to last, when rows `seenFirst` to `seenLast` of
// `count` are in sight and rows `drawn.first` to `drawn.last` are drawn.
export function rowsToDraw(drawn, seenFirst, seenLast, count) {
    const keeps = (edge, near, far) => Math.min(near, far) <= edge && edge <= Math.max(near, far);
    const first = keeps(drawn.first, Math.max(1, seenFirst - NEAR_ROWS), seenFirst - 2 * SPARE_ROWS)
        ? drawn.first : Math.max(1, seenFirst - SPARE_ROWS);
    const last = keeps(drawn.last, Math.min(count, seenLast + NEAR_ROWS), seenLast + 2 * SPARE_ROWS)
        ? Math.min(drawn.last, count) : Math.min(count, seenLast + SPARE_ROWS);
    return { first, last };
}

// Where the log scrolls to so that the stretch from `top` to `bottom` is
// in sight, moving as little as it can from `scrollTop` with `inner` in sight.
export function scrollToShow(scrollTop, inner, top, bottom) {
    if (top < scrollTop)
        return top;
    if (bottom > scrollTop + inner)
        return bottom - inner;
    return scrollTop;
}
