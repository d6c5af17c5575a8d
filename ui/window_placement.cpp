// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_placement.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace klingenmass::controls {

namespace {

// On a screen too small for the window, the controls move into an area that
// scrolls, keeping their places relative to each other.
void ScrollContents(QWidget *window, const QSize &clientSize)
{
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("Inhalt"));
    for (QWidget *control : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->setParent(contents);
    contents->setFixedSize(clientSize);
    contents->setAutoFillBackground(true);
    auto *area = new QScrollArea(window);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(contents);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(QMargins());
    layout->addWidget(area);
}

int ScrollBarExtent(const QWidget *window)
{
    return window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
}

struct Placement {
    QPoint frameTopLeft;
    QSize clientSize;
};

// The frame at the wanted place where it fits, else moved, and the client area
// shrunk where the screen is too small, into the screen's free area. A side
// too long for the screen scrolls, and its scroll bar takes room across the
// other side: the window widens (or grows) by the bar where the screen has
// the room, so that the other side does not have to scroll as well.
Placement FitOnScreen(const QRect &screen, QPoint frameTopLeft, QSize frameExtra, QSize clientSize,
                      int scrollBar)
{
    const QSize room = screen.size() - frameExtra;
    QSize wanted = clientSize;
    if (clientSize.height() > room.height())
        wanted.rwidth() += scrollBar;
    if (clientSize.width() > room.width())
        wanted.rheight() += scrollBar;
    const QSize fitting = wanted.boundedTo(room);
    QRect outer(frameTopLeft, fitting + frameExtra);
    outer.moveLeft(std::max(screen.left(), std::min(outer.left(), screen.right() + 1 - outer.width())));
    outer.moveTop(std::max(screen.top(), std::min(outer.top(), screen.bottom() + 1 - outer.height())));
    return {outer.topLeft(), fitting};
}

// Before the window is shown its frame can only be guessed; the window manager
// may draw a taller one, and at a large scale factor the guess left the title
// bar above the screen. Once the window is framed, it is placed again by the
// real frame, once.
class FrameOnScreen : public QObject {
public:
    FrameOnScreen(QWidget *window, QPoint frameTopLeft, QSize clientSize, bool scrolling)
        : QObject(window), window_(window), frameTopLeft_(frameTopLeft), clientSize_(clientSize),
          scrolling_(scrolling)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == window_ &&
            (type == QEvent::WindowActivate || type == QEvent::Move || type == QEvent::Resize) &&
            window_->frameGeometry() != window_->geometry()) {
            window_->removeEventFilter(this);
            PlaceByFrame();
            deleteLater();
        }
        return false;
    }

private:
    void PlaceByFrame()
    {
        const QRect frame = window_->frameGeometry();
        const QSize frameExtra = frame.size() - window_->geometry().size();
        const Placement placement = FitOnScreen(window_->screen()->availableGeometry(), frameTopLeft_,
                                                frameExtra, clientSize_, ScrollBarExtent(window_));
        if (placement.clientSize != clientSize_ && !scrolling_)
            ScrollContents(window_, clientSize_);
        window_->setMinimumSize(placement.clientSize);
        if (placement.clientSize != window_->size())
            window_->resize(placement.clientSize);
        if (placement.frameTopLeft != frame.topLeft())
            window_->move(placement.frameTopLeft);
    }

    QWidget *const window_;
    const QPoint frameTopLeft_;
    const QSize clientSize_;
    const bool scrolling_;
};

} // namespace

void PlaceOnScreen(QWidget *window, const QRect &outerBounds, const QSize &clientSize)
{
    const QSize guessedFrame = outerBounds.size() - clientSize;
    const Placement placement = FitOnScreen(window->screen()->availableGeometry(), outerBounds.topLeft(),
                                            guessedFrame, clientSize, ScrollBarExtent(window));
    const bool scrolling = placement.clientSize != clientSize;
    if (scrolling)
        ScrollContents(window, clientSize);
    window->setMinimumSize(placement.clientSize);
    window->move(placement.frameTopLeft);
    window->resize(placement.clientSize);
    new FrameOnScreen(window, outerBounds.topLeft(), clientSize, scrolling);
}

} // namespace klingenmass::controls
