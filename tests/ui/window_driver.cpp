// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_driver.h"

#include "gui_test_main.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

bool WindowDriver::Start()
{
    window_ = std::make_unique<klingenmass::TKlingenmass>();
    return ShowActive(*window_);
}

QStringList WindowDriver::RowCells(int row) const
{
    const QAbstractItemModel *model = Grid()->model();
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column)
        cells << model->index(row - 1, column).data().toString();
    return cells;
}

QString WindowDriver::Header(int column) const
{
    return Grid()->model()->headerData(column - 1, Qt::Horizontal).toString();
}

QString WindowDriver::RowLabel(int row) const
{
    return Grid()->model()->headerData(row - 1, Qt::Vertical).toString();
}

int WindowDriver::LogRowCount() const
{
    return Grid()->model()->rowCount() + 1;
}

// A click may have shown a message box. Once it is answered, a window
// manager hands the focus back to the window; offscreen and on a bare X
// server nobody does, so the driver does.
void WindowDriver::Click(const char *button) const
{
    QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
    if (!window_->isVisible() || window_->isActiveWindow())
        return;
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get()))
        qWarning("the window did not get the focus back");
}

// Click into the box, select everything, type over it.
void WindowDriver::Retype(QWidget *target, const QString &text) const
{
    QTest::mouseClick(target, Qt::LeftButton);
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(target, Qt::Key_Backspace);
    else
        TypeText(target, text);
}

// QTest knows key codes for ASCII only; other characters (umlauts, emoji) are
// typed as the text a keyboard layout would deliver.
void WindowDriver::TypeText(QWidget *target, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            QTest::keyClick(target, static_cast<char>(c.unicode()));
            continue;
        }
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

void WindowDriver::RetypeValue(const char *box, const QString &text) const
{
    Retype(Control<QLineEdit>(box), text);
}

void WindowDriver::TypeIntoList(const char *list, const QString &text) const
{
    Retype(Control<QComboBox>(list)->lineEdit(), text);
    CloseOpenPopup();
}

void WindowDriver::CloseOpenPopup()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
}

void WindowDriver::Choose(const char *list, int position) const
{
    auto *combo = Control<QComboBox>(list);
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }))
        qFatal("list %s did not open", list);
    const QModelIndex entry = view->model()->index(position, 0);
    view->scrollTo(entry);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
    if (!QTest::qWaitFor([view] { return !view->isVisible(); }))
        qFatal("list %s did not close", list);
}

QAbstractItemView *WindowDriver::SearchPopup(const char *list) const
{
    auto *search = Control<QComboBox>(list)->findChild<QCompleter *>();
    if (!search)
        qFatal("list %s has no search", list);
    return search->popup();
}
