// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

namespace klingenmass::controls {

// The box holds as much as Qt lets a line edit hold. An edit that would make
// its text longer is refused whole, and the user is told so: Qt would cut a
// pasted text short instead, and "000…0012345" cut short is a different,
// valid number, a name cut short another name.
void RefuseOverlongEdits(QLineEdit *box);

} // namespace klingenmass::controls
