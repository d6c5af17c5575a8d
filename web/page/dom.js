// SPDX-License-Identifier: GPL-3.0-or-later

export const $ = (id) => document.getElementById(id);

// Resolves once the frame after this moment is on screen.
export const painted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
