// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared_look.h"

#include <QApplication>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>

#include <algorithm>

namespace klingenmass::controls {

namespace {

// The looks drawn lately, kept while the program runs.
class Looks : public QObject {
public:
    static Looks &Kept()
    {
        static QPointer<Looks> kept;
        if (!kept)
            kept = new Looks(qApp);
        return *kept;
    }

    void Share(QPalette &palette)
    {
        for (const QPalette &look : looks_) {
            if (look == palette) {
                const QPalette::ColorGroup group = palette.currentColorGroup();
                palette = look;
                palette.setCurrentColorGroup(group);
                return;
            }
        }
        looks_.prepend(palette);
        looks_.resize(std::min<qsizetype>(looks_.size(), kLooksKept));
    }

private:
    using QObject::QObject;

    // Enough for the window's controls, the log's labels and its armed and
    // spent mark; a palette made afresh at every paint still finds its look.
    static constexpr qsizetype kLooksKept = 8;

    QList<QPalette> looks_;
};

} // namespace

void ShareLook(QPalette &palette)
{
    Looks::Kept().Share(palette);
}

} // namespace klingenmass::controls
