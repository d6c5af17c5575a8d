// SPDX-License-Identifier: GPL-3.0-or-later
#include "handler_boundary.h"

#include "application_info.h"
#include "message_boxes.h"

#include <QString>

#include <cstdio>
#include <exception>
#include <new>

namespace klingenmass::platform {

namespace {

// Rethrows the exception being handled to name it in the user's language
// where the standard library's text is English.
QString CurrentExceptionMessage()
{
    try {
        throw;
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Nicht genügend Arbeitsspeicher");
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

// Builds nothing on the heap: it is the way out when the heap is exhausted.
void ReportUnshownError() noexcept
{
    std::fprintf(stderr,
                 "%s: Ein Fehler ist aufgetreten, die Fehlermeldung konnte aber nicht angezeigt werden; "
                 "das Programm läuft weiter.\n",
                 application::Name);
}

// An error inside the open error box (while it paints, say) must not open
// the next box inside it, and that one the next.
bool errorBoxOpen = false;

} // namespace

void ShowCurrentException(QWidget *owner) noexcept
{
    if (errorBoxOpen) {
        ReportUnshownError();
        return;
    }
    errorBoxOpen = true;
    try {
        ShowErrorBox(owner, CurrentExceptionMessage());
    } catch (...) {
        ReportUnshownError();
    }
    errorBoxOpen = false;
}

} // namespace klingenmass::platform
