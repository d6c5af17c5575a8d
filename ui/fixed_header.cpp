// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixed_header.h"

#include "log_look.h"
#include "shared_look.h"

#include <QFontMetrics>
#include <QStyleOptionHeader>

namespace klingenmass {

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

bool FixedHeader::TakeIn(int section)
{
    QFont drawn = font();
    const QVariant marked = model()->headerData(section, orientation(), Qt::FontRole);
    if (marked.canConvert<QFont>())
        drawn = marked.value<QFont>().resolve(font());
    // A label fits for good once it fitted in its typeface: the strip never
    // narrows. A new row and the mark that comes to it ask for the same one.
    if (section == measuredSection_ && drawn == measuredFont_)
        return false;
    measuredSection_ = section;
    measuredFont_ = drawn;
    const QString label = model()->headerData(section, orientation()).toString();
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    const int wanted = QFontMetrics(drawn).horizontalAdvance(label) + 2 * margin;
    if (wanted <= thickness_)
        return false;
    thickness_ = wanted;
    setFixedWidth(thickness_);
    return true;
}

// Qt hands a label with a background of its own a palette made afresh at
// every paint: without a shared look, each paint of the marked label would
// leave one more drawing behind in the style.
void FixedHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    controls::ShareLook(option->palette);
}

void FixSections(QHeaderView *header, int size)
{
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(kLogTextAlignment);
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(size);
}

} // namespace klingenmass
