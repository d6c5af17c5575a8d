#include "controls.h"

#include "platform.h"
#include "weapon_table.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QValidator>

#include <algorithm>

namespace klingenmass::controls {

namespace {

const QString kChooseWeapon = QStringLiteral("Wählen sie eine Waffe");
constexpr int kVisibleListEntries = 8;
constexpr int kValueBoxLength = 64;

bool TextFits(QFont font, int pixelSize, const QString &text, int width)
{
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).horizontalAdvance(text) <= width;
}

constexpr int kSmallestReadable = 9;

// The largest size below the designed one at which the text fits, else the
// smallest readable size. Each size tried costs Qt a typeface lookup, the
// dearest step in building the window, and a text grows with its size: so the
// search starts where the width at the designed size points and only steps
// to its neighbours.
int FittingSize(const QFont &font, const QString &text, int width, int designedAdvance)
{
    const int designed = font.pixelSize();
    int size = std::clamp(designed * width / designedAdvance, kSmallestReadable, designed - 1);
    while (size > kSmallestReadable && !TextFits(font, size, text, width))
        --size;
    while (size + 1 < designed && TextFits(font, size + 1, text, width))
        ++size;
    return size;
}

// A stand-in typeface may run wider than the one the window was drawn with;
// its size comes down until the text fits the label's designed width, so a
// label never covers the box beside it.
QFont FittedFont(QFont font, const QString &text, int width)
{
    if (font.pixelSize() <= kSmallestReadable)
        return font;
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    if (advance > width)
        font.setPixelSize(FittingSize(font, text, width, advance));
    return font;
}

// Refuses an edit that would make the text longer than the bound as a whole.
// Cutting a pasted text short instead could turn an invalid text into a
// different, valid number.
class BoundedLength : public QValidator {
public:
    BoundedLength(int length, QObject *parent) : QValidator(parent), length_(length) {}

    State validate(QString &text, int &) const override
    {
        return text.size() <= length_ ? Acceptable : Invalid;
    }

private:
    int length_;
};

QComboBox *MakeEditableList(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *list = Named(new QComboBox(parent), name, geometry);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMaxVisibleItems(kVisibleListEntries);
    // A chosen name is shown from its start, as a name is read.
    QObject::connect(list, &QComboBox::currentIndexChanged, list->lineEdit(),
                     [list] { list->lineEdit()->home(false); });
    return list;
}

// Typing offers the weapons whose names contain the text, in a popup; the
// text itself changes only when the user picks one of them.
void OfferMatchingWeapons(QComboBox *list)
{
    QCompleter *completer = list->completer();
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setMaxVisibleItems(kVisibleListEntries);
    // When typing ends (Return, or the focus leaves) Qt would pick the first
    // entry that matches the text with the search's own, case-blind rules,
    // turning "dolch" into "Dolch". A list chooses a weapon only by its exact
    // name, which the list already does as the text changes.
    QLineEdit *field = list->lineEdit();
    QObject::disconnect(field, &QLineEdit::editingFinished, list, nullptr);
    QObject::disconnect(field, &QLineEdit::returnPressed, list, nullptr);
    // Walking through the offers with the arrow keys only looks: the text,
    // and with it the chosen weapon, changes when an offer is picked (Return
    // or a click), not with every offer the highlight passes.
    QAbstractItemView *offers = completer->popup();
    QObject::disconnect(offers->selectionModel(), &QItemSelectionModel::selectionChanged, completer, nullptr);
}

} // namespace

QFont DecorativeFont(int pixelSize, bool bold)
{
    return platform::ResolveFont({QStringLiteral("Kelt"), QStringLiteral("Berenika")}, pixelSize,
                                 bold ? platform::FontWeight::Bold : platform::FontWeight::Regular);
}

QFont DialogFont()
{
    return platform::ResolveFont({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")}, 11);
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, const QRect &design,
                  const QFont &font, Qt::GlobalColor color)
{
    auto *label = Named(new QLabel(text, parent), name, design);
    label->setTextFormat(Qt::PlainText);
    label->setFont(FittedFont(font, text, design.width()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->adjustSize();
    return label;
}

QLabel *MakeTitleLabel(QWidget *parent, const char *name, const QString &text, const QRect &design, bool bold)
{
    return MakeLabel(parent, name, text, design, DecorativeFont(21, bold), Qt::green);
}

// A value is at most eleven characters; the bound leaves ample room for
// leading blanks and zeros while keeping an error box that quotes the text
// readable, even after a megabyte landed on the clipboard.
QLineEdit *MakeValueBox(QWidget *parent, const char *name, QPoint position)
{
    auto *box = Named(new QLineEdit(QStringLiteral("0"), parent), name, QRect(position, QSize(137, 21)));
    box->setValidator(new BoundedLength(kValueBoxLength, box));
    return box;
}

// Enter and Return click the focused button only: no button is the default one.
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *button = Named(new QPushButton(text, parent), name, geometry);
    button->setAutoDefault(true);
    return button;
}

QComboBox *MakeNameBox(QWidget *parent, const char *name, const QString &text, QPoint position)
{
    auto *box = MakeEditableList(parent, name, QRect(position, QSize(145, 21)));
    box->setEditText(text);
    return box;
}

// All entries go in at once: the list's model then reports one insertion
// instead of one for every weapon.
QComboBox *MakeWeaponList(QWidget *parent, const char *name, const QRect &geometry, bool withEmptyEntry)
{
    QComboBox *list = MakeEditableList(parent, name, geometry);
    QStringList entries;
    for (const std::string_view weapon : WeaponTable::Names())
        entries << QString::fromUtf8(weapon.data(), static_cast<qsizetype>(weapon.size()));
    if (withEmptyEntry)
        entries << QString();
    list->addItems(entries);
    list->setCurrentIndex(-1);
    list->setEditText(kChooseWeapon);
    OfferMatchingWeapons(list);
    return list;
}

} // namespace klingenmass::controls
