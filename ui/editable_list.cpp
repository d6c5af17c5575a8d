// SPDX-License-Identifier: GPL-3.0-or-later
#include "editable_list.h"

#include "named_control.h"
#include "shared_look.h"
#include "whole_text.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QStyleOptionComboBox>

namespace klingenmass::controls {

namespace {

constexpr int kVisibleListEntries = 8;

// An editable list without entries.
class NameBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void initStyleOption(QStyleOptionComboBox *option) const override
    {
        QComboBox::initStyleOption(option);
        ShareLook(option->palette);
    }
};

} // namespace

// Qt gives a text field that comes without a completer one over the list's
// entries, at a good part of the list's cost; this field comes with a
// stand-in, which it lets go again once it is told to complete nothing. The
// stand-in completes nothing itself and serves every list. The list's popup
// is made later, for an editable list.
void MakeEditable(QComboBox *list)
{
    static QPointer<QCompleter> standIn;
    if (!standIn)
        standIn = new QCompleter(qApp);
    auto *field = new QLineEdit(list);
    field->setPalette(list->palette());
    field->setCompleter(standIn);
    list->setLineEdit(field);
    field->setCompleter(nullptr);
}

QComboBox *MakeNameBox(QWidget *parent, const char *name, const QString &text, QPoint position)
{
    auto *box = Named(new NameBox(parent), name, QRect(position, QSize(145, 21)));
    MakeEditable(box);
    RefuseOverlongEdits(box->lineEdit());
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(kVisibleListEntries);
    box->setEditText(text);
    return box;
}

} // namespace klingenmass::controls
