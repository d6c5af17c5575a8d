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
#include <QStyleFactory>
#include <QStyleOptionComboBox>

namespace klingenmass::controls {

namespace {

constexpr int kVisibleListEntries = 8;
// Every list of the window is this high.
constexpr int kListHeight = 21;

// A style that needs far more height for a list than the window's lists have
// (Adwaita wants 36 pixels) leaves out its frame and arrow and cuts its text
// short; Fusion draws a list of that height whole, in the desktop's palette.
// Fusion keeps the arrow it drew while the window was inactive (behind the
// start-up notice, say), so the arrow gets the active colour in both states:
// a dark palette's inactive one leaves it too faint.
void UseStyleThatFits(QComboBox *list, QLineEdit *field)
{
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = true;
    const QSize wanted = list->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                         QSize(0, list->fontMetrics().height()), list);
    if (2 * wanted.height() <= 3 * kListHeight)
        return;
    static QPointer<QStyle> fitting;
    if (!fitting) {
        fitting = QStyleFactory::create(QStringLiteral("Fusion"));
        fitting->setParent(qApp);
    }
    list->setStyle(fitting);
    field->setStyle(fitting);
    QPalette arrow = list->palette();
    arrow.setColor(QPalette::Inactive, QPalette::ButtonText,
                   arrow.color(QPalette::Active, QPalette::ButtonText));
    list->setPalette(arrow);
}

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
    UseStyleThatFits(list, field);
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
