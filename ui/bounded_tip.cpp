// SPDX-License-Identifier: GPL-3.0-or-later
#include "bounded_tip.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <QTextDocument>
#include <QTextLayout>

namespace klingenmass {

namespace {

// A tooltip stays a readable size however long the name: wrapped into lines
// of at most this width, at most this many lines.
constexpr int kTipWidth = 400;
constexpr int kTipLines = 8;
// More than the lines can hold in the narrowest typeface; the rest is never laid out.
constexpr qsizetype kTipCharacters = 2000;

} // namespace

QString BoundedTip(const QString &text, const QFont &font)
{
    QString flowing = text.left(kTipCharacters);
    flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flowing, font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    QStringList lines;
    qsizetype end = 0;
    while (lines.size() < kTipLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(kTipWidth);
        lines << flowing.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (end < text.size() && !lines.isEmpty())
        lines.last() =
            QFontMetrics(font).elidedText(lines.last() + QStringLiteral("…"), Qt::ElideRight, kTipWidth);
    return lines.join(QLatin1Char('\n'));
}

QString OneLineTip(const QString &text, const QFont &font)
{
    return QFontMetrics(font).elidedText(text.left(kTipCharacters), Qt::ElideRight, kTipWidth);
}

QString AsTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

} // namespace klingenmass
