// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon_list.h"

#include <QComboBox>

namespace klingenmass {

int ChosenPosition(const QComboBox &list)
{
    const QString text = list.currentText();
    const int current = list.currentIndex();
    if (current >= 0 && list.itemText(current) == text)
        return current;
    return list.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

ListChangeEvents::ListChangeEvents(QComboBox *list)
    : QObject(list), list_(list), lastPosition_(ChosenPosition(*list)), lastText_(list->currentText())
{
    connect(list, &QComboBox::editTextChanged, this, &ListChangeEvents::Check);
    connect(list, &QComboBox::currentIndexChanged, this, &ListChangeEvents::Check);
}

void ListChangeEvents::Check()
{
    const int position = ChosenPosition(*list_);
    const QString text = list_->currentText();
    if (position == lastPosition_ && text == lastText_)
        return;
    lastPosition_ = position;
    lastText_ = text;
    emit changed();
}

} // namespace klingenmass
