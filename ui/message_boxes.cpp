// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_boxes.h"

#include "error_box_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace klingenmass::platform {

QString ProgramTitleFromPath(const QString &programPath)
{
    const QString fileName = QFileInfo(programPath).fileName();
    const QString stem = fileName.left(fileName.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

QString ProgramTitle()
{
    return ProgramTitleFromPath(QCoreApplication::applicationFilePath());
}

namespace {

void ShowBox(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, ProgramTitle(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void ShowMessage(QWidget *parent, const QString &text)
{
    ShowBox(parent, QMessageBox::NoIcon, text);
}

void ShowErrorBox(QWidget *parent, const QString &message)
{
    ShowBox(parent, QMessageBox::Critical, QString::fromStdString(ErrorBoxText(message.toStdString())));
}

} // namespace klingenmass::platform
