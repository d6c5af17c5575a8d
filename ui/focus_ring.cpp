// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus_ring.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPalette>
#include <QPointer>

namespace klingenmass::controls {

namespace {

// Bright yellow: far above the contrast a focus mark needs against black.
constexpr QRgb kFocusRing = qRgb(0xFF, 0xD7, 0x00);

// Follows the keyboard focus from control to control; the ring sits just
// outside the control, on the window's background.
class FocusRing : public QObject {
public:
    FocusRing(QWidget *window, const QList<QWidget *> &controls)
        : QObject(window), window_(window), controls_(controls)
    {
        connect(qApp, &QApplication::focusChanged, this, &FocusRing::Follow);
    }

private:
    void Follow(QWidget *, QWidget *focus)
    {
        QWidget *control = Holding(focus);
        if (!control) {
            if (ring_)
                ring_->setWidget(nullptr);
            return;
        }
        if (!ring_) {
            ring_ = new QFocusFrame(window_);
            QPalette bright = ring_->palette();
            bright.setColor(QPalette::WindowText, QColor::fromRgb(kFocusRing));
            ring_->setPalette(bright);
        }
        ring_->setWidget(control);
    }

    // The focus of an editable list lies on its text field.
    QWidget *Holding(QWidget *focus) const
    {
        for (QWidget *control : controls_) {
            if (focus && (focus == control || control->isAncestorOf(focus)))
                return control;
        }
        return nullptr;
    }

    QWidget *const window_;
    const QList<QWidget *> controls_;
    QPointer<QFocusFrame> ring_;
};

} // namespace

void RingFocus(QWidget *window, const QList<QWidget *> &controls)
{
    new FocusRing(window, controls);
}

} // namespace klingenmass::controls
