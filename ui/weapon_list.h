// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A weapon list: the table's names to choose from, a search that offers the
// entries the core's search rule picks for the typed text, and one change
// event for every choice and every edit the user makes.

#include "weapon_choice.h"

#include <QComboBox>
#include <QString>

#include <optional>

class QCompleter;

namespace klingenmass {

class OfferedEntries;

class WeaponList : public QComboBox {
    Q_OBJECT
public:
    WeaponList(QWidget *parent, ListEntries entries);

    // The weapon the list's text stands for; none while the text names no
    // weapon or the list shows its empty entry.
    std::optional<WeaponId> ChosenWeapon() const { return chosen_; }

    void showPopup() override;

signals:
    // Every choice raises it, even of the entry already chosen, so that its
    // values come back after the boxes were typed over; so does every edit
    // of the text.
    void Changed();

protected:
    void initStyleOption(QStyleOptionComboBox *option) const override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fill(ListEntries entries);
    void SetUpSearch();
    OfferedEntries &Offers();
    void Typed(const QString &text);
    void ShowOffers();
    void TakeOffer(const QModelIndex &offer);
    void Chosen();
    void ReportChange();
    void ShowTextStart();
    bool ShowCutOffText(QWidget *shown, const QPoint &where);

    QCompleter *const search_;
    OfferedEntries *offers_ = nullptr;
    bool popupSetUp_ = false;
    std::optional<WeaponId> chosen_;
    QString reportedText_;
};

} // namespace klingenmass
