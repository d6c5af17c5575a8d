// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a user of Klingenmass should see, worked out from the program's rules
// as written down here: which row the next comparison goes to and whether it
// may be computed, how a value box is read, how the gap between attack and
// parry becomes a modifier, which name is logged, and how a choice in a weapon
// list fills the value boxes. It knows nothing of the window's code.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The focusable controls in the window's tab order.
enum class Control {
    Edit1,
    Edit2,
    Edit3,
    Edit4,
    Button1,
    BitBtn1,
    Button2,
    SG1,
    C1,
    C2,
    ComboBox1,
    ComboBox2
};
inline constexpr int kControlCount = 12;
QString ControlName(Control control);
Control ListControl(int list);
Control ValueControl(int box);
Control NameControl(int box);

// A message window the user should see: its text (unknown where only its
// presence is promised) and its icon. A question of the save dialog carries
// the dialog's title instead of the program's.
struct ExpectedBox {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool textKnown = true;
    bool question = false;
};

// A rectangle of the log the user selected: rows and columns as the log counts
// them (row 0 the header, column 0 the labels).
struct LogSelection {
    enum class Start { DataCell, RowLabel, ColumnHeader, Everything };
    Start start = Start::DataCell;
    int firstRow = 1;
    int lastRow = 1;
    int firstColumn = 1;
    int lastColumn = 1;
};

class ExpectedWindow {
public:
    static constexpr int kLogColumns = 7;
    static constexpr int kInitialLogRows = 100;
    // A line edit holds at most this many characters.
    static constexpr qsizetype kBoxCapacity = 32767;

    ExpectedWindow();

    static const QStringList &WeaponNames();
    static QStringList ListEntries(int list);

    // Focus and activation.
    Control Focus() const { return focus_; }
    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    void Click(Control control) { focus_ = control; }
    void Tab(bool backwards);
    // Tab presses (negative: Shift+Tab) that bring the focus to the control the shortest way.
    int TabsTo(Control control) const;
    bool HasFocus(Control control) const { return active_ && focus_ == control; }

    // Weapon lists.
    QString ListText(int list) const { return lists_[Index(list)].text; }
    // The entry the list marks as current (the one highlighted when it opens
    // and the one arrow keys and the wheel move from), -1 for none.
    static constexpr int kUnknownMark = -2;
    int Mark(int list) const { return lists_[Index(list)].mark; }
    bool MarkKnown(int list) const { return Mark(list) != kUnknownMark; }
    void Choose(int list, int position);
    void EditListText(int list, const QString &text);
    // An arrow key or a wheel notch: the next or previous entry is chosen, if there is one.
    void Step(int list, int delta);
    // The entries a search for the fragment offers, by position in the list.
    QList<int> Offers(int list, const QString &fragment) const;

    // Value and name boxes.
    QString Value(int box) const { return values_[Index(box)]; }
    void TypeValue(int box, const QString &text) { values_[Index(box)] = text; }
    std::optional<ExpectedBox> PasteValue(int box, const QString &text);
    QString Name(int box) const { return names_[Index(box)]; }
    void TypeName(int box, const QString &text) { names_[Index(box)] = text.left(kBoxCapacity); }
    std::optional<ExpectedBox> PasteName(int box, const QString &text);

    // Commands.
    std::optional<ExpectedBox> Compute();
    void NewComparison();
    int ComparisonRow() const { return row_; }
    bool Armed() const { return armed_; }
    // The row a "Berechne" of the current step wrote, if any.
    std::optional<int> WrittenRow() const { return writtenRow_; }
    void StartStep() { writtenRow_.reset(); }

    // The log as the user reads it.
    int LogRows() const { return std::max(kInitialLogRows, row_ + 1); }
    QString LogText(int column, int row) const;
    int LastRowWithData() const;

    // Clipboard and saved files.
    QString Clipboard() const { return clipboard_; }
    void SetClipboard(const QString &text) { clipboard_ = text; }
    void Copy(const LogSelection &selection);
    QByteArray SavedFile() const;
    // The header of the four values or the texts a row was computed from, as fields.
    QStringList ValueFields(int row, QChar separator) const;
    // Closing asks first while a row was written after the last save.
    void Saved() { savedThrough_ = LastRowWithData(); }

    // The program ended other than through its window and was started again:
    // the controls are as at any start, the log is as it was if it held a
    // written row and starts afresh otherwise. Returns the message that says
    // the log is back.
    std::optional<ExpectedBox> Restart();
    bool Unsaved() const { return LastRowWithData() > savedThrough_; }

private:
    struct WeaponList {
        QStringList entries;
        QString text;
        int mark = -1;
    };

    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    void Refill();
    void FillFrom(const WeaponList &list, int firstBox);

    Control focus_ = Control::Edit1;
    bool active_ = true;
    std::array<WeaponList, 2> lists_;
    std::array<QString, 4> values_{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                   QStringLiteral("0")};
    std::array<QString, 2> names_;
    int row_ = 1;
    bool armed_ = true;
    std::optional<int> writtenRow_;
    QList<std::array<QString, kLogColumns>> rows_;
    // The value boxes' texts each written row was computed from.
    QHash<int, std::array<QString, 4>> computedFrom_;
    QString clipboard_;
    int savedThrough_ = 0;
};
