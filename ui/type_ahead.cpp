// SPDX-License-Identifier: GPL-3.0-or-later
#include "type_ahead.h"

#include <QKeyEvent>
#include <QWidget>

namespace klingenmass::platform {

namespace {

// Longer than the pauses between the keys of one burst of typing, shorter
// than it takes to read the question and choose an answer.
constexpr std::uint32_t kReadingPauseMs = 600;

bool IsKeyEvent(const QEvent &event)
{
    return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease ||
           event.type() == QEvent::ShortcutOverride;
}

// The window system's time of the key, in milliseconds; it counts round
// in 32 bits, so differences are taken modulo 2^32.
std::uint32_t KeyTime(const QKeyEvent &key)
{
    return static_cast<std::uint32_t>(key.timestamp());
}

} // namespace

bool TypeAhead::Drops(QObject *receiver, QEvent *event)
{
    if (!IsKeyEvent(*event) || !receiver->isWidgetType())
        return false;
    const auto &key = static_cast<const QKeyEvent &>(*event);
    // A key event without a time came from no keyboard but from a program
    // that sent it on purpose.
    if (key.timestamp() == 0)
        return false;
    bool drop = false;
    if (Guarded(receiver) && !questionTakesKeys_) {
        // Only a press after a rest is a reply; a release never is: it ends
        // a press that began before.
        questionTakesKeys_ = event->type() != QEvent::KeyRelease && Rested(key);
        drop = !questionTakesKeys_;
    }
    // The override comes before its press, with the same time; the press
    // that follows is judged against the same rest.
    if (event->type() != QEvent::ShortcutOverride)
        lastKeyTime_ = KeyTime(key);
    // Accepted, the override keeps the question's access keys from firing.
    if (drop && event->type() == QEvent::ShortcutOverride)
        event->accept();
    return drop;
}

void TypeAhead::Guard(QWidget *question)
{
    question_ = question;
    questionTakesKeys_ = false;
}

bool TypeAhead::Guarded(const QObject *receiver) const
{
    const QWidget *question = question_.data();
    return question &&
           (receiver == question || question->isAncestorOf(static_cast<const QWidget *>(receiver)));
}

bool TypeAhead::Rested(const QKeyEvent &key) const
{
    return !lastKeyTime_ || static_cast<std::uint32_t>(KeyTime(key) - *lastKeyTime_) >= kReadingPauseMs;
}

TypeAhead &KeyboardTypeAhead()
{
    static TypeAhead typeAhead;
    return typeAhead;
}

} // namespace klingenmass::platform
