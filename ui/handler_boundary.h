// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt's event loop must never see an exception: whatever leaves an event
// handler is shown in the error box, the rest of that handler is skipped and
// the program goes on.

#include <utility>

class QWidget;

namespace klingenmass::platform {

// Shows the exception being handled in the error box; call only from a catch
// block. When the box itself cannot be shown (memory ran out while building
// it, or another error box is still open) one German line goes to stderr
// instead; nothing escapes.
void ShowCurrentException(QWidget *owner) noexcept;

// Runs one event handler inside the boundary.
template <typename Handler> void RunHandler(QWidget *owner, Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ShowCurrentException(owner);
    }
}

// A slot for connect() that runs a member handler inside RunHandler.
template <typename Owner> auto Handler(Owner *owner, void (Owner::*handler)())
{
    return [owner, handler] { RunHandler(owner, [owner, handler] { (owner->*handler)(); }); };
}

} // namespace klingenmass::platform
