// SPDX-License-Identifier: GPL-3.0-or-later
#include "push_button.h"

#include "named_control.h"
#include "shared_look.h"

#include <QPushButton>
#include <QStyleOptionButton>

#include <utility>

namespace klingenmass::controls {

namespace {

// A click shows the button pressed and let go with the window's next paint,
// as every other change is shown. Qt paints the button and puts the whole
// window on the screen on the spot, once for the press and once for the
// release; Qt paints nothing on the spot while updates are off, and turning
// them back on asks for the paint.
class PushButton : public QPushButton {
public:
    PushButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
    {
        // Connected before any handler: a handler that waits for a message
        // finds the button painting again.
        connect(this, &QAbstractButton::released, this, &PushButton::PaintAgain);
    }

protected:
    void initStyleOption(QStyleOptionButton *option) const override
    {
        QPushButton::initStyleOption(option);
        ShareLook(option->palette);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        HoldPaint();
        QPushButton::mousePressEvent(event);
        PaintAgain();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        HoldPaint();
        QPushButton::mouseReleaseEvent(event);
        PaintAgain();
    }

private:
    void HoldPaint()
    {
        if (!updatesEnabled())
            return;
        holding_ = true;
        setUpdatesEnabled(false);
    }

    void PaintAgain()
    {
        if (std::exchange(holding_, false))
            setUpdatesEnabled(true);
    }

    bool holding_ = false;
};

} // namespace

// Enter and Return click the focused button only: no button is the default one.
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *button = Named(new PushButton(text, parent), name, geometry);
    button->setAutoDefault(true);
    return button;
}

} // namespace klingenmass::controls
