// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A weapon list: the table's names to choose from, a search that offers every
// weapon whose name contains the typed text, and one change event for every
// choice and every edit the user makes.

#include "weapon_choice.h"

#include <QComboBox>
#include <QString>

class QCompleter;

namespace klingenmass {

class WeaponList : public QComboBox {
    Q_OBJECT
public:
    WeaponList(QWidget *parent, ListEntries entries);

    // The position of the chosen entry: 0 to 130 for a weapon, 131 for the
    // empty entry of a list that has one, -1 while the text names no entry.
    int ChosenPosition() const { return chosen_; }

signals:
    // Every choice raises it, even of the entry already chosen, so that its
    // values come back after the boxes were typed over; so does every edit
    // of the text.
    void Changed();

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fill(ListEntries entries);
    void SetUpSearch();
    void Typed(const QString &text);
    void ShowOffers();
    void TakeOffer(const QModelIndex &offer);
    void Chosen();
    void ReportChange();
    void ShowTextStart();
    bool ShowCutOffText(QWidget *shown, const QPoint &where);

    const ListEntries entries_;
    QCompleter *const search_;
    int chosen_ = -1;
    QString reportedText_;
};

} // namespace klingenmass
