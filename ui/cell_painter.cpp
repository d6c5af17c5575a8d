// SPDX-License-Identifier: GPL-3.0-or-later
#include "cell_painter.h"

#include "bounded_tip.h"
#include "log_look.h"

#include <QAbstractItemView>
#include <QCache>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStaticText>
#include <QStringList>
#include <QToolTip>

#include <algorithm>

namespace klingenmass {

namespace {

// No cell is wide enough to show more; a box may hold tens of thousands.
constexpr qsizetype kDrawnCharacters = 200;

// Neither a line break nor a tab nor another control character: drawText()
// shows those in a single line in a way of its own, which a laid-out text
// does not copy.
bool PlainLine(const QString &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    });
}

} // namespace

// Laying a text out costs more than drawing it, and the log's texts repeat
// from row to row (names, modifiers). The texts laid out last are kept, as
// many as several screens of cells show, however long the log grows.
class LaidOutTexts {
public:
    const QStaticText &For(const QString &text, const QFont &font)
    {
        if (font != font_) {
            texts_.clear();
            font_ = font;
        }
        if (const QStaticText *kept = texts_.object(text))
            return *kept;
        auto *laidOut = new QStaticText(text);
        laidOut->setTextFormat(Qt::PlainText);
        laidOut->prepare(QTransform(), font);
        texts_.insert(text, laidOut);
        return *laidOut;
    }

private:
    static constexpr qsizetype kKept = 512;

    QFont font_;
    QCache<QString, QStaticText> texts_{kKept};
};

CellPainter::CellPainter(QObject *parent)
    : QStyledItemDelegate(parent), texts_(std::make_unique<LaidOutTexts>())
{
}

CellPainter::~CellPainter() = default;

void CellPainter::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    const QString text = index.data().toString().left(kDrawnCharacters);
    const QRect room = option.rect.adjusted(kLogTextInset, kLogTextInset, 0, 0);
    if (PlainLine(text))
        DrawLine(painter, room, texts_->For(text, option.font));
    else
        painter->drawText(room, kLogTextAlignment | Qt::TextSingleLine, text);
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        painter->setPen(QPen(kLogFocusColour, kLogFrameWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    }
}

bool CellPainter::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                            const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data().toString();
    const int needed = kLogTextInset + QFontMetrics(option.font).horizontalAdvance(text);
    QStringList tip;
    if (needed > option.rect.width())
        tip << BoundedTip(text, QToolTip::font());
    const QString values = index.data(Qt::ToolTipRole).toString();
    if (!values.isEmpty())
        tip << OneLineTip(values, QToolTip::font());
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), AsTip(tip.join(QLatin1Char('\n'))), view, option.rect);
    return true;
}

// As drawText() draws a line into a rectangle: clipped only where it does
// not fit.
void CellPainter::DrawLine(QPainter *painter, const QRect &room, const QStaticText &line)
{
    const QSizeF size = line.size();
    if (size.width() <= room.width() && size.height() <= room.height()) {
        painter->drawStaticText(room.topLeft(), line);
        return;
    }
    painter->save();
    painter->setClipRect(room, Qt::IntersectClip);
    painter->drawStaticText(room.topLeft(), line);
    painter->restore();
}

} // namespace klingenmass
