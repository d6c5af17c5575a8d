// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_end.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace klingenmass::platform {

namespace {

// The signal handler only writes a byte into the pipe; the event loop reads
// it and ends the program, since no Qt call may be made inside the handler.
int signalPipe[2] = {-1, -1};
bool ending = false;
QtMessageHandler handlerBefore = nullptr;

extern "C" void NoteSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

void EndNow()
{
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    ending = true;
    // Every event loop ends, the ones of open dialogs too, and one that
    // would start later returns at once.
    QCoreApplication::exit(0);
}

void DropLostDisplayReport(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("The X11 connection broke")))
        return;
    if (handlerBefore)
        handlerBefore(type, context, message);
}

} // namespace

void EndOnTerminationSignals()
{
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { EndNow(); });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

bool EndingOnSignal()
{
    return ending;
}

void HideLostDisplayReport()
{
    handlerBefore = qInstallMessageHandler(DropLostDisplayReport);
}

} // namespace klingenmass::platform
