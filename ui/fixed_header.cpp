// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixed_header.h"

#include "log_look.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace klingenmass {

// Draws a header strip of fixed thickness, taking each section's label, font and background from
// the model. The thickness is a height in a horizontal header and a width in a vertical one.
// Measuring and painting share one font and one margin, so a label gets the room it was measured
// for.
FixedHeader::FixedHeader(Qt::Orientation orientation, int thickness, QWidget *parent)
    : QHeaderView(orientation, parent), thickness_(thickness)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(thickness);
    else
        setFixedWidth(thickness);
}

QSize FixedHeader::sizeHint() const
{
    return orientation() == Qt::Horizontal ? QSize(length(), thickness_) : QSize(thickness_, length());
}

QFont FixedHeader::LabelFont(int section) const
{
    const QVariant marked = model()->headerData(section, orientation(), Qt::FontRole);
    // Attributes the model's font leaves unset, such as the family beside a bold mark, come from
    // the header's own font.
    return marked.canConvert<QFont>() ? marked.value<QFont>().resolve(font()) : font();
}

int FixedHeader::Margin() const
{
    return style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
}

// Returns whether the strip grew. It sets a width, so it suits a vertical header. With a label of
// 40 pixels and a margin of 4, a strip of 45 grows to 48; one of 50 stays.
bool FixedHeader::TakeIn(int section)
{
    const QFont drawn = LabelFont(section);
    // A label fits for good once it fitted in its typeface: the strip never
    // narrows. A new row and the mark that comes to it ask for the same one.
    if (section == measuredSection_ && drawn == measuredFont_)
        return false;
    // Stored before the width is compared, so a label that fits is not measured again either.
    measuredSection_ = section;
    measuredFont_ = drawn;
    const QString label = model()->headerData(section, orientation()).toString();
    const int wanted = QFontMetrics(drawn).horizontalAdvance(label) + 2 * Margin();
    if (wanted <= thickness_)
        return false;
    thickness_ = wanted;
    setFixedWidth(thickness_);
    return true;
}

void FixedHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QVariant mark = model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole);
    painter->fillRect(rect, mark.canConvert<QBrush>() ? mark.value<QBrush>() : QBrush(kLogStripColour));
    painter->setPen(kLogLineColour);
    // QRect's right and bottom edges lie inside it, so both lines stay within the section.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setFont(LabelFont(logicalIndex));
    painter->setPen(kLogTextColour);
    painter->drawText(rect.adjusted(Margin(), kLogTextInset, -Margin(), 0),
                      kLogTextAlignment | Qt::TextSingleLine,
                      model()->headerData(logicalIndex, orientation()).toString());
}

void FixSections(QHeaderView *header, int size)
{
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(kLogTextAlignment);
    // Replaces the style's own minimum, which may exceed a small section size.
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(size);
}

} // namespace klingenmass
