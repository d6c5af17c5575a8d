// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box_watcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

// A timer polls every 5 ms for a visible modal message box, records what it shows, then clicks a
// button to close it. The records pile up until Take() hands them over and leaves the list empty.
MessageBoxWatcher::MessageBoxWatcher()
{
    connect(&timer_, &QTimer::timeout, this, &MessageBoxWatcher::AnswerOpenBox);
    timer_.start(5);
}

QList<SeenMessage> MessageBoxWatcher::Take()
{
    return std::exchange(seen_, {});
}

void MessageBoxWatcher::AnswerOpenBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    SeenMessage message{box->windowTitle(), box->text(), box->icon(), {}, false};
    for (QAbstractButton *button : box->buttons())
        message.buttons << button->text();
    for (QWidget *window : QApplication::topLevelWidgets())
        message.mainWindowVisible |=
            window->objectName() == QLatin1String("Klingenmass") && window->isVisible();
    seen_ << message;
    // The preset answer wins if the box has that button, then OK, then the first button listed.
    QAbstractButton *ok = answer_ != QMessageBox::NoButton ? box->button(answer_) : nullptr;
    if (!ok)
        ok = box->button(QMessageBox::Ok);
    if (!ok)
        ok = box->buttons().value(0);
    QTest::mouseClick(ok, Qt::LeftButton);
}

namespace {

QtMessageHandler testHandler = nullptr;

void ForwardAllButPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    testHandler(type, context, message);
}

} // namespace

void DropOffscreenPlatformNoise()
{
    // Installing twice would return the filter itself as the previous handler, and forwarding a
    // message would then recurse without end.
    if (!testHandler)
        testHandler = qInstallMessageHandler(ForwardAllButPlatformNoise);
}
