// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QComboBox;

namespace klingenmass {

// The position a weapon list counts as chosen follows its text: the entry
// picked from the list while its text still shows, else the first entry whose
// name equals the typed text, else -1. Of two entries with the same name, the
// one picked stays chosen when its name is typed again; both have the same
// values.
int ChosenPosition(const QComboBox &list);

// Raises changed() once for every change of a list, whether an entry was
// chosen or the text was typed. Qt reports a choice as a text change and an
// index change; both are folded into one event here.
class ListChangeEvents : public QObject {
    Q_OBJECT
public:
    explicit ListChangeEvents(QComboBox *list);

signals:
    void changed();

private:
    void Check();

    QComboBox *const list_;
    int lastPosition_;
    QString lastText_;
};

} // namespace klingenmass
