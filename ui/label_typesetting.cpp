// SPDX-License-Identifier: GPL-3.0-or-later
#include "label_typesetting.h"

#include "named_control.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace klingenmass::controls {

namespace {

constexpr int kSmallestReadable = 9;

// A line of text in a face loaded once and scaled to each size it is
// measured or drawn at. Each size Qt loads a typeface at costs it a query of
// fontconfig for how to render it, the dearest step in building the window;
// the face scaled to another size keeps its rendering, and measures and
// draws as the face loaded at that size would, for a small part of the cost.
class ScaledLine {
public:
    ScaledLine(const QRawFont &face, const QString &text, int pixelSize) : layout_(text)
    {
        QRawFont scaled = face;
        scaled.setPixelSize(pixelSize);
        layout_.setRawFont(scaled);
        // As Qt's labels lay out a line.
        QTextOption option;
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout_.setTextOption(option);
        layout_.setCacheEnabled(true);
        layout_.beginLayout();
        QTextLine line = layout_.createLine();
        line.setLineWidth(kUnbounded);
        line.setPosition(QPointF());
        layout_.endLayout();
    }

    int Width() const { return qRound(Line().horizontalAdvance()); }
    qreal Height() const { return Line().height(); }
    // The room a label needs for the line, as Qt's label measures it.
    QSize Room() const { return {qCeil(Line().naturalTextWidth()), qCeil(Height())}; }

    // Centred in the height of the area, from its left edge, as Qt's labels draw it.
    void Draw(QPainter *painter, const QRect &area) const
    {
        layout_.draw(painter, QPointF(area.x(), area.y() + (area.height() - Height()) / 2));
    }

private:
    static constexpr qreal kUnbounded = 0x01000000;

    QTextLine Line() const { return layout_.lineAt(0); }

    QTextLayout layout_;
};

// Whether the face draws every character of the text itself; where it lacks
// one, Qt draws that one in another typeface, which a scaled face cannot.
bool DrawsAll(const QRawFont &face, const QString &text)
{
    return face.isValid() &&
           std::all_of(text.begin(), text.end(), [&face](QChar c) { return face.supportsCharacter(c); });
}

int LoadedWidth(QFont font, const QString &text, int pixelSize)
{
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).horizontalAdvance(text);
}

// A stand-in typeface may run wider than the one the window was drawn with;
// its size comes down until the text fits the label's designed width, so a
// label never covers the box beside it: the largest size up to the designed
// one at which the text fits, else the smallest readable size. The search
// starts at the likely size, the one the label is then drawn at.
template <typename WidthAt> int FittedSize(int designed, int width, int likelySize, WidthAt widthAt)
{
    if (designed <= kSmallestReadable)
        return designed;
    int size = std::clamp(likelySize, kSmallestReadable, designed);
    while (size > kSmallestReadable && widthAt(size) > width)
        --size;
    while (size < designed && widthAt(size + 1) <= width)
        ++size;
    return size;
}

// A label of one line that draws its text from a face it shares with the
// other labels of the window in the same typeface, laid out once: the
// window's labels keep their texts. Its size and its pixels are those Qt's
// label gives the text in the label's font. Where the screen is scaled, Qt
// rounds the scaled text its own way, and where the label is given another
// font, the line no longer fits it; the label then draws as Qt's does.
class TypesetLabel : public QLabel {
public:
    TypesetLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
    }

    // Takes the designed font at the size its text fits the width at. Every
    // size tried is measured with the face scaled, so none costs a load of
    // its own, and the line measured at the size taken is the one drawn.
    void Typeset(const QFont &designed, int width, int likelySize)
    {
        const QRawFont face = FaceFor(designed);
        QFont fitted = designed;
        if (!DrawsAll(face, text())) {
            fitted.setPixelSize(FittedSize(designed.pixelSize(), width, likelySize,
                                           [&](int size) { return LoadedWidth(designed, text(), size); }));
            setFont(fitted);
            return;
        }
        std::map<int, std::unique_ptr<ScaledLine>> measured;
        const int size = FittedSize(designed.pixelSize(), width, likelySize, [&](int pixelSize) {
            std::unique_ptr<ScaledLine> &line = measured[pixelSize];
            if (!line)
                line = std::make_unique<ScaledLine>(face, text(), pixelSize);
            return line->Width();
        });
        fitted.setPixelSize(size);
        setFont(fitted);
        face_ = face;
        line_ = measured[size] ? std::move(measured[size]) : std::make_unique<ScaledLine>(face, text(), size);
    }

    QSize sizeHint() const override { return line_ ? line_->Room() : QLabel::sizeHint(); }
    QSize minimumSizeHint() const override { return line_ ? line_->Room() : QLabel::minimumSizeHint(); }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            line_.reset();
        QLabel::changeEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        if (!line_ || devicePixelRatio() != 1 || !isEnabled()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setPen(QPen(palette().brush(foregroundRole()), 0));
        line_->Draw(&painter, contentsRect());
    }

private:
    // The face of the font as one of the labels beside it loaded it, else
    // as loaded now.
    QRawFont FaceFor(const QFont &font) const
    {
        for (const TypesetLabel *sibling :
             parentWidget()->findChildren<TypesetLabel *>(Qt::FindDirectChildrenOnly)) {
            const QFont &theirs = sibling->font();
            if (sibling->face_.isValid() && theirs.family() == font.family() &&
                theirs.weight() == font.weight() && theirs.style() == font.style())
                return sibling->face_;
        }
        return QRawFont::fromFont(font);
    }

    QRawFont face_;
    std::unique_ptr<ScaledLine> line_;
};

} // namespace

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, const QRect &design,
                  const LabelFont &font, Qt::GlobalColor color)
{
    auto *label = Named(new TypesetLabel(text, parent), name, design);
    label->Typeset(font.designed, design.width(), font.likelySize);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->adjustSize();
    return label;
}

QLabel *MakeTitleLabel(QWidget *parent, const char *name, const QString &text, const QRect &design,
                       Weight weight, int likelySize)
{
    return MakeLabel(parent, name, text, design, {DecorativeFont(21, weight), likelySize}, Qt::green);
}

} // namespace klingenmass::controls
