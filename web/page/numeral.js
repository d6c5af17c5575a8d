// SPDX-License-Identifier: GPL-3.0-or-later

// A number as text, by toFixed rather than String() or a template: those
// go through V8's number-to-string caches, which grow to their full size
// (over 100 KiB together, kept for the page's life) at the first two
// numbers that share a slot, and the log's row numbers, heights and widths
// soon do.
export const numeral = (number, decimals = 0) => number.toFixed(decimals);
