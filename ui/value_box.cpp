// SPDX-License-Identifier: GPL-3.0-or-later
#include "value_box.h"

#include "named_control.h"
#include "whole_text.h"

#include <QLineEdit>

namespace klingenmass::controls {

QLineEdit *MakeValueBox(QWidget *parent, const char *name, QPoint position)
{
    // The parent owns the box and deletes it, so callers only borrow the pointer; they choose the
    // place, not the size.
    auto *box = Named(new QLineEdit(QStringLiteral("0"), parent), name, QRect(position, QSize(137, 21)));
    RefuseOverlongEdits(box);
    return box;
}

} // namespace klingenmass::controls
