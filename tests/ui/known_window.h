// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a user knows of the window before starting it: where two weapons
// stand in both weapon lists, the lists' prompt, and the program's title,
// the caption of every message.

#include <QString>

inline constexpr int kArbach = 2;
inline constexpr int kDolch = 15;
inline const QString kChooseWeapon = QStringLiteral("Wählen sie eine Waffe");
inline const QString kTitle = QStringLiteral("Klingenmass");
