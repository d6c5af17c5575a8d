// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon_list.h"

#include "bounded_tip.h"
#include "editable_list.h"
#include "front_end_texts.h"
#include "list_search.h"
#include "shared_look.h"
#include "weapon_table.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QApplication>
#include <QCompleter>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <string>

namespace klingenmass {

namespace {

const QString kChooseWeapon = QString::fromUtf8(QByteArrayView(ChooseWeaponPrompt()));
constexpr int kVisibleEntries = 8;
// Each weapon's entry carries the weapon, so that an offer of the search,
// which lists only some entries, still leads to its own entry. The empty
// entry carries none.
constexpr int kWeaponRole = Qt::UserRole;
// Qt keeps this much room between a line edit's edges and its text.
constexpr int kLineEditTextMargin = 2;

using Choice = std::optional<WeaponId>;

Choice WeaponOf(const QVariant &itemData)
{
    return itemData.value<Choice>();
}

// The list's entries, each weapon's name read from the weapon table as it
// is shown: the list keeps no copy of the table.
class WeaponEntries : public QAbstractListModel {
public:
    WeaponEntries(ListEntries entries, QObject *parent)
        : QAbstractListModel(parent),
          rows_(WeaponTable::Count + (entries == ListEntries::WithEmptyEntry ? 1 : 0))
    {
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : rows_;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The list asks with no index while it shows no entry.
        if (!index.isValid() || index.row() >= rows_)
            return {};
        const Choice weapon = WeaponTable::IdAt(index.row());
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return weapon ? Name(*weapon) : QString();
        if (role == kWeaponRole && weapon)
            return QVariant::fromValue(weapon);
        return {};
    }

private:
    static QString Name(WeaponId weapon)
    {
        const std::string_view name = WeaponTable::Entry(weapon).Name;
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }

    const int rows_;
};

// Wide enough for every entry the list shows, with Qt's margins on either
// side of an entry's text, the list's frame and a scroll bar, which Qt puts
// up at times even for a single entry.
int ListWidth(QAbstractItemView &entries)
{
    entries.ensurePolished();
    const QFontMetrics metrics(entries.font());
    int widest = 0;
    for (int row = 0; row < entries.model()->rowCount(); ++row)
        widest =
            std::max(widest, metrics.horizontalAdvance(entries.model()->index(row, 0).data().toString()));
    QStyle *style = entries.style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &entries) + 1);
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &entries);
    return widest + margins + 2 * entries.frameWidth() + scrollBar;
}

int TextRoom(const QLineEdit &field)
{
    const QMargins margins = field.textMargins();
    return field.contentsRect().width() - margins.left() - margins.right() - 2 * kLineEditTextMargin;
}

} // namespace

// The entries of the list that the core's search rule offers for the typed text.
class OfferedEntries : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void Search(const QString &typed)
    {
        typed_ = typed.toStdString();
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        return SearchOffers(sourceModel()->index(row, 0, parent).data().toString().toStdString(), typed_);
    }

private:
    std::string typed_;
};

WeaponList::WeaponList(QWidget *parent, ListEntries entries)
    : QComboBox(parent), search_(new QCompleter(this))
{
    controls::MakeEditable(this);
    // A list takes the focus by a click or Tab, as a value box does, not from
    // a wheel turned over it on the way to the log.
    setFocusPolicy(Qt::StrongFocus);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(kVisibleEntries);
    SetUpSearch();
    Fill(entries);
    connect(this, &QComboBox::activated, this, &WeaponList::Chosen);
    connect(lineEdit(), &QLineEdit::textEdited, this, &WeaponList::Typed);
    lineEdit()->installEventFilter(this);
}

// Qt makes the list's popup when it is first asked for; it is asked for when
// it first opens, not while the window starts.
void WeaponList::showPopup()
{
    if (!popupSetUp_) {
        popupSetUp_ = true;
        // A name is read from its start: a cut-off entry keeps its beginning.
        view()->setTextElideMode(Qt::ElideRight);
        view()->viewport()->installEventFilter(this);
    }
    QComboBox::showPopup();
}

void WeaponList::Fill(ListEntries entries)
{
    setModel(new WeaponEntries(entries, this));
    setCurrentIndex(-1);
    setEditText(kChooseWeapon);
    reportedText_ = currentText();
    ShowTextStart();
}

// The list's own completion would choose a weapon whenever typing ends on a
// text that matches a name case-blindly, and walking through its offers
// would rewrite the text at every step, so the list is made editable without
// it. This search only offers: the text changes when the user takes an offer.
void WeaponList::SetUpSearch()
{
    search_->setCompletionMode(QCompleter::PopupCompletion);
    search_->setMaxVisibleItems(kVisibleEntries);
    search_->setWidget(lineEdit());
    connect(search_, qOverload<const QModelIndex &>(&QCompleter::activated), this, &WeaponList::TakeOffer);
}

// The popup lists whatever the offers hold: the completer's own prefix stays
// empty, so its own matching lets every offer through. Offers and popup are
// set up on the first search, not while the window starts.
OfferedEntries &WeaponList::Offers()
{
    if (!offers_) {
        offers_ = new OfferedEntries(this);
        offers_->setSourceModel(model());
        search_->setModel(offers_);
        search_->popup()->setTextElideMode(Qt::ElideRight);
        search_->popup()->viewport()->installEventFilter(this);
    }
    return *offers_;
}

void WeaponList::Typed(const QString &text)
{
    if (text.isEmpty()) {
        search_->popup()->hide();
    } else {
        Offers().Search(text);
        // A new search starts above its first offer, wherever the last one ended.
        search_->popup()->setCurrentIndex(QModelIndex());
        ShowOffers();
    }
    // Pasting a text over the same text is no change: the values typed by
    // hand stay.
    if (text != reportedText_)
        ReportChange();
}

// The offers open under the text field, as wide as the longest of them
// needs; Qt keeps the popup on the screen and narrows it to the screen's width.
void WeaponList::ShowOffers()
{
    const int width = std::max(lineEdit()->width(), ListWidth(*search_->popup()));
    search_->complete(QRect(0, 0, width, lineEdit()->height()));
}

void WeaponList::TakeOffer(const QModelIndex &offer)
{
    const int entry = findData(offer.data(kWeaponRole), kWeaponRole);
    setCurrentIndex(entry);
    // Taking the offer of the entry already chosen still replaces the typed text.
    setEditText(itemText(entry));
    Chosen();
}

void WeaponList::Chosen()
{
    ShowTextStart();
    ReportChange();
}

void WeaponList::ReportChange()
{
    reportedText_ = currentText();
    chosen_ = klingenmass::ChosenWeapon(reportedText_.toStdString(), WeaponOf(currentData(kWeaponRole)));
    emit Changed();
}

void WeaponList::initStyleOption(QStyleOptionComboBox *option) const
{
    QComboBox::initStyleOption(option);
    controls::ShareLook(option->palette);
}

// A name is read from its start; the field would otherwise show its end,
// where the cursor stands after the text was set.
void WeaponList::ShowTextStart()
{
    constexpr bool kNoSelection = false;
    lineEdit()->home(kNoSelection);
}

// Turning the wheel over the window on the way to the log must not change a
// choice the user is not working on.
void WeaponList::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus() && !isAncestorOf(QApplication::focusWidget())) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

bool WeaponList::eventFilter(QObject *watched, QEvent *event)
{
    auto *shown = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::ToolTip && shown)
        return ShowCutOffText(shown, static_cast<QHelpEvent *>(event)->pos());
    if (event->type() == QEvent::FocusOut && watched == lineEdit() &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        ShowTextStart();
    return QComboBox::eventFilter(watched, event);
}

// A name too wide for the field or for the opened list is shown whole in a
// tooltip; a name that fits leaves the control's own tooltip in place.
bool WeaponList::ShowCutOffText(QWidget *shown, const QPoint &where)
{
    QString text;
    QRect area;
    if (shown == lineEdit()) {
        text = currentText();
        area = shown->rect();
        if (shown->fontMetrics().horizontalAdvance(text) <= TextRoom(*lineEdit()))
            return false;
    } else {
        auto *entries = qobject_cast<QAbstractItemView *>(shown->parentWidget());
        const QModelIndex entry = entries ? entries->indexAt(where) : QModelIndex();
        if (!entry.isValid())
            return false;
        text = entry.data().toString();
        area = entries->visualRect(entry).intersected(shown->rect());
        if (entries->sizeHintForIndex(entry).width() <= area.width())
            return false;
    }
    QToolTip::showText(shown->mapToGlobal(where), AsTip(text), shown, area);
    return true;
}

} // namespace klingenmass
