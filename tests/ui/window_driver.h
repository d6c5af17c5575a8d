// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "log_grid.h"
#include "main_window.h"

#include <QStringList>

#include <memory>

class QAbstractItemView;
class QComboBox;
class QWidget;

// Drives a freshly started Klingenmass window the way a user does: clicks,
// typing over a box's text, choosing a list entry from the opened list.
class WindowDriver {
public:
    // Constructs the window (its notice is answered by a running
    // ModalAnswerer), shows it and waits until it has the focus.
    bool Start();
    void Stop() { window_.reset(); }

    klingenmass::TKlingenmass *Window() const { return window_.get(); }

    template <typename T> T *Control(const char *name) const
    {
        auto *control = window_->findChild<T *>(QLatin1String(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    klingenmass::LogGrid *Grid() const { return Control<klingenmass::LogGrid>("SG1"); }
    // The log as the user reads it off the grid's item model, rows and
    // columns counted with the header row and the label column: columns 1
    // to 6 of a log row, a column's header, a row's label, the row count.
    QStringList RowCells(int row) const;
    QString Header(int column) const;
    QString RowLabel(int row) const;
    int LogRowCount() const;

    void Click(const char *button) const;
    void Retype(QWidget *target, const QString &text) const;
    void RetypeValue(const char *box, const QString &text) const;
    void TypeIntoList(const char *list, const QString &text) const;
    void Choose(const char *list, int position) const;
    // The popup in which a weapon list offers the weapons matching the typed text.
    QAbstractItemView *SearchPopup(const char *list) const;
    static void CloseOpenPopup();
    static void TypeText(QWidget *target, const QString &text);

private:
    std::unique_ptr<klingenmass::TKlingenmass> window_;
};
