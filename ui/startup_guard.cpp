// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup_guard.h"

#include "application_info.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace klingenmass::platform {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
    QString shown; // as Qt itself would have printed it
};

// Qt may speak from its own threads while the main thread starts.
std::mutex heldMutex;
QList<HeldMessage> heldMessages;
QtMessageHandler handlerBeforeStart = nullptr;
struct sigaction abortBeforeStart {};

// What the user reads if the start fails now. Kept ready with every message,
// so that the abort signal handler only has to write it out.
QByteArray failureReport;

bool SaysDisplayUnreachable(const HeldMessage &held)
{
    return held.text.contains(QLatin1String("could not connect to display"));
}

constexpr char kNoDisplay[] = "Keine grafische Anzeige erreichbar (DISPLAY oder WAYLAND_DISPLAY prüfen).";
constexpr char kNoStart[] = "Die grafische Oberfläche konnte nicht starten.";

QString FailureLine(const char *line)
{
    return QString::fromLatin1(application::Name) + QStringLiteral(": ") + QString::fromUtf8(line) +
           QLatin1Char('\n');
}

// A missing display is the common case: it gets its own line and the one
// message of Qt's that says so, not the plugin list that follows it.
QByteArray ComposeFailureReport()
{
    QString report;
    const auto display = std::find_if(heldMessages.cbegin(), heldMessages.cend(), SaysDisplayUnreachable);
    if (display != heldMessages.cend()) {
        report = FailureLine(kNoDisplay) + display->shown + QLatin1Char('\n');
    } else {
        report = FailureLine(kNoStart);
        for (const HeldMessage &held : heldMessages)
            report += held.shown + QLatin1Char('\n');
    }
    return report.toLocal8Bit();
}

// Only what may run inside a signal handler.
[[noreturn]] void WriteReportAndExit() noexcept
{
    const char *data = failureReport.constData();
    qsizetype left = failureReport.size();
    while (left > 0) {
        const ssize_t written = write(STDERR_FILENO, data, static_cast<size_t>(left));
        if (written <= 0)
            break;
        data += written;
        left -= written;
    }
    _exit(1);
}

void GiveUpOnAbort(int)
{
    WriteReportAndExit();
}

void HoldOrGiveUp(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const std::lock_guard lock(heldMutex);
    heldMessages.append(
        {type, QByteArray(context.category), message, qFormatLogMessage(type, context, message)});
    failureReport = ComposeFailureReport();
    if (type == QtFatalMsg)
        WriteReportAndExit();
}

} // namespace

StartupGuard::StartupGuard()
{
    failureReport = ComposeFailureReport();
    handlerBeforeStart = qInstallMessageHandler(HoldOrGiveUp);
    struct sigaction giveUp {};
    giveUp.sa_handler = GiveUpOnAbort;
    sigemptyset(&giveUp.sa_mask);
    sigaction(SIGABRT, &giveUp, &abortBeforeStart);
}

StartupGuard::~StartupGuard()
{
    Started();
}

void StartupGuard::Started()
{
    if (!handlerBeforeStart)
        return;
    sigaction(SIGABRT, &abortBeforeStart, nullptr);
    qInstallMessageHandler(handlerBeforeStart);
    QList<HeldMessage> held;
    {
        const std::lock_guard lock(heldMutex);
        held = std::exchange(heldMessages, {});
    }
    for (const HeldMessage &message : std::as_const(held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        handlerBeforeStart(message.type, context, message.text);
    }
    handlerBeforeStart = nullptr;
}

} // namespace klingenmass::platform
