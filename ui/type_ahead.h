// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keys typed on without a look at the screen. A question that can end the
// program takes no key of the burst in which it came up: keys follow each
// other closer than a reader needs to take in a new window, so they were
// meant for whatever the typist had in mind before, not for the question.

#include <QPointer>

#include <cstdint>
#include <optional>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace klingenmass::platform {

class TypeAhead {
public:
    // True when the event is a key typed ahead into the guarded question:
    // the caller drops it. Every key event passes here first, so the rhythm
    // of the keyboard is known when a question comes up.
    bool Drops(QObject *receiver, QEvent *event);

    // From now until the keyboard rests, keys do not reach the question.
    void Guard(QWidget *question);

private:
    bool Guarded(const QObject *receiver) const;
    bool Rested(const QKeyEvent &key) const;

    QPointer<QWidget> question_;
    bool questionTakesKeys_ = false;
    std::optional<std::uint32_t> lastKeyTime_;
};

// The application's type-ahead watch; it judges every key event.
TypeAhead &KeyboardTypeAhead();

} // namespace klingenmass::platform
