// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include "platform.h"
#include "weapon_list.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFocusFrame>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <utility>

namespace klingenmass::controls {

namespace {

constexpr int kVisibleListEntries = 8;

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

const QString kTooLong = QStringLiteral("Dieser Text ist zu lang für ein Wertfeld: Es fasst höchstens "
                                        "32.767 Zeichen. Der bisherige Wert bleibt stehen.");
// The most a line edit holds; a value may carry any number of leading blanks and zeros up to it.
constexpr qsizetype kLongestValue = 32767;
// Bright yellow: far above the contrast a focus mark needs against black.
constexpr QRgb kFocusRing = qRgb(0xFF, 0xD7, 0x00);

// Refuses an edit that would make the text longer than a line edit holds,
// as a whole, and says so. Qt would cut a pasted text short instead, and
// "000…0012345" cut short is a different, valid number.
class WholeOrNothing : public QValidator {
public:
    explicit WholeOrNothing(QLineEdit *box) : QValidator(box), box_(box) {}

    State validate(QString &text, int &) const override
    {
        if (text.size() <= kLongestValue)
            return Acceptable;
        TellUser();
        return Invalid;
    }

private:
    // The message waits until the edit is undone and the box is itself again.
    void TellUser() const
    {
        if (std::exchange(telling_, true))
            return;
        QMetaObject::invokeMethod(
            box_,
            [this] {
                platform::ShowMessage(box_->window(), kTooLong);
                telling_ = false;
            },
            Qt::QueuedConnection);
    }

    QLineEdit *const box_;
    mutable bool telling_ = false;
};

// Follows the keyboard focus from control to control; the ring sits just
// outside the control, on the window's background.
class FocusRing : public QObject {
public:
    FocusRing(QWidget *window, const QList<QWidget *> &controls)
        : QObject(window), window_(window), controls_(controls)
    {
        connect(qApp, &QApplication::focusChanged, this, &FocusRing::Follow);
    }

private:
    void Follow(QWidget *, QWidget *focus)
    {
        QWidget *control = Holding(focus);
        if (!control) {
            if (ring_)
                ring_->setWidget(nullptr);
            return;
        }
        if (!ring_) {
            ring_ = new QFocusFrame(window_);
            QPalette bright = ring_->palette();
            bright.setColor(QPalette::WindowText, QColor::fromRgb(kFocusRing));
            ring_->setPalette(bright);
        }
        ring_->setWidget(control);
    }

    // The focus of an editable list lies on its text field.
    QWidget *Holding(QWidget *focus) const
    {
        for (QWidget *control : controls_) {
            if (focus && (focus == control || control->isAncestorOf(focus)))
                return control;
        }
        return nullptr;
    }

    QWidget *const window_;
    const QList<QWidget *> controls_;
    QPointer<QFocusFrame> ring_;
};

// A click shows the button pressed and let go with the window's next paint,
// as every other change is shown. Qt paints the button and puts the whole
// window on the screen on the spot, once for the press and once for the
// release; Qt paints nothing on the spot while updates are off, and turning
// them back on asks for the paint.
class PushButton : public QPushButton {
public:
    PushButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
    {
        // Connected before any handler: a handler that waits for a message
        // finds the button painting again.
        connect(this, &QAbstractButton::released, this, &PushButton::PaintAgain);
    }

protected:
    void initStyleOption(QStyleOptionButton *option) const override
    {
        QPushButton::initStyleOption(option);
        ShareLook(option->palette);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        HoldPaint();
        QPushButton::mousePressEvent(event);
        PaintAgain();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        HoldPaint();
        QPushButton::mouseReleaseEvent(event);
        PaintAgain();
    }

private:
    void HoldPaint()
    {
        if (!updatesEnabled())
            return;
        holding_ = true;
        setUpdatesEnabled(false);
    }

    void PaintAgain()
    {
        if (std::exchange(holding_, false))
            setUpdatesEnabled(true);
    }

    bool holding_ = false;
};

// An editable list without entries.
class NameBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void initStyleOption(QStyleOptionComboBox *option) const override
    {
        QComboBox::initStyleOption(option);
        ShareLook(option->palette);
    }
};

// The looks drawn lately, kept while the program runs.
class Looks : public QObject {
public:
    static Looks &Kept()
    {
        static QPointer<Looks> kept;
        if (!kept)
            kept = new Looks(qApp);
        return *kept;
    }

    void Share(QPalette &palette)
    {
        for (const QPalette &look : looks_) {
            if (look == palette) {
                const QPalette::ColorGroup group = palette.currentColorGroup();
                palette = look;
                palette.setCurrentColorGroup(group);
                return;
            }
        }
        looks_.prepend(palette);
        looks_.resize(std::min<qsizetype>(looks_.size(), kLooksKept));
    }

private:
    using QObject::QObject;

    // Enough for the window's controls, the log's labels and its armed and
    // spent mark; a palette made afresh at every paint still finds its look.
    static constexpr qsizetype kLooksKept = 8;

    QList<QPalette> looks_;
};

// On a screen too small for the window, the controls move into an area that
// scrolls, keeping their places relative to each other.
void ScrollContents(QWidget *window, const QSize &clientSize)
{
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("Inhalt"));
    for (QWidget *control : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->setParent(contents);
    contents->setFixedSize(clientSize);
    contents->setAutoFillBackground(true);
    auto *area = new QScrollArea(window);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(contents);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(QMargins());
    layout->addWidget(area);
}

} // namespace

QFont DecorativeFont(int pixelSize, Weight weight)
{
    return platform::ResolveFont({QStringLiteral("Kelt"), QStringLiteral("Berenika")}, pixelSize, weight);
}

QFont DialogFont()
{
    return platform::ResolveFont({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")}, 11);
}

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

// The box holds as much as Qt lets a line edit hold; the check of the length
// is the validator's, so that an overlong edit is refused whole.
QLineEdit *MakeValueBox(QWidget *parent, const char *name, QPoint position)
{
    auto *box = Named(new QLineEdit(QStringLiteral("0"), parent), name, QRect(position, QSize(137, 21)));
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setValidator(new WholeOrNothing(box));
    return box;
}

// Enter and Return click the focused button only: no button is the default one.
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *button = Named(new PushButton(text, parent), name, geometry);
    button->setAutoDefault(true);
    return button;
}

// Qt gives a text field that comes without a completer one over the list's
// entries, at a good part of the list's cost; this field comes with a
// stand-in, which it lets go again once it is told to complete nothing. The
// stand-in completes nothing itself and serves every list. The list's popup
// is made later, for an editable list.
void MakeEditable(QComboBox *list)
{
    static QPointer<QCompleter> standIn;
    if (!standIn)
        standIn = new QCompleter(qApp);
    auto *field = new QLineEdit(list);
    field->setPalette(list->palette());
    field->setCompleter(standIn);
    list->setLineEdit(field);
    field->setCompleter(nullptr);
}

QComboBox *MakeNameBox(QWidget *parent, const char *name, const QString &text, QPoint position)
{
    auto *box = Named(new NameBox(parent), name, QRect(position, QSize(145, 21)));
    MakeEditable(box);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(kVisibleListEntries);
    box->setEditText(text);
    return box;
}

WeaponList *MakeWeaponList(QWidget *parent, const char *name, const QRect &geometry, ListEntries entries)
{
    return Named(new WeaponList(parent, entries), name, geometry);
}

void ShareLook(QPalette &palette)
{
    Looks::Kept().Share(palette);
}

void RingFocus(QWidget *window, const QList<QWidget *> &controls)
{
    new FocusRing(window, controls);
}

namespace {

struct Placement {
    QPoint frameTopLeft;
    QSize clientSize;
};

// The frame at the wanted place where it fits, else moved, and the client area
// shrunk where the screen is too small, into the screen's free area.
Placement FitOnScreen(const QRect &screen, QPoint frameTopLeft, QSize frameExtra, QSize clientSize)
{
    const QSize fitting = clientSize.boundedTo(screen.size() - frameExtra);
    QRect outer(frameTopLeft, fitting + frameExtra);
    outer.moveLeft(std::max(screen.left(), std::min(outer.left(), screen.right() + 1 - outer.width())));
    outer.moveTop(std::max(screen.top(), std::min(outer.top(), screen.bottom() + 1 - outer.height())));
    return {outer.topLeft(), fitting};
}

// Before the window is shown its frame can only be guessed; the window manager
// may draw a taller one, and at a large scale factor the guess left the title
// bar above the screen. Once the window is framed, it is placed again by the
// real frame, once.
class FrameOnScreen : public QObject {
public:
    FrameOnScreen(QWidget *window, QPoint frameTopLeft, QSize clientSize, bool scrolling)
        : QObject(window), window_(window), frameTopLeft_(frameTopLeft), clientSize_(clientSize),
          scrolling_(scrolling)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == window_ &&
            (type == QEvent::WindowActivate || type == QEvent::Move || type == QEvent::Resize) &&
            window_->frameGeometry() != window_->geometry()) {
            window_->removeEventFilter(this);
            PlaceByFrame();
            deleteLater();
        }
        return false;
    }

private:
    void PlaceByFrame()
    {
        const QRect frame = window_->frameGeometry();
        const QSize frameExtra = frame.size() - window_->geometry().size();
        const Placement placement =
            FitOnScreen(window_->screen()->availableGeometry(), frameTopLeft_, frameExtra, clientSize_);
        if (placement.clientSize != clientSize_ && !scrolling_)
            ScrollContents(window_, clientSize_);
        window_->setMinimumSize(placement.clientSize);
        if (placement.clientSize != window_->size())
            window_->resize(placement.clientSize);
        if (placement.frameTopLeft != frame.topLeft())
            window_->move(placement.frameTopLeft);
    }

    QWidget *const window_;
    const QPoint frameTopLeft_;
    const QSize clientSize_;
    const bool scrolling_;
};

} // namespace

void PlaceOnScreen(QWidget *window, const QRect &outerBounds, const QSize &clientSize)
{
    const QSize guessedFrame = outerBounds.size() - clientSize;
    const Placement placement =
        FitOnScreen(window->screen()->availableGeometry(), outerBounds.topLeft(), guessedFrame, clientSize);
    const bool scrolling = placement.clientSize != clientSize;
    if (scrolling)
        ScrollContents(window, clientSize);
    window->setMinimumSize(placement.clientSize);
    window->move(placement.frameTopLeft);
    window->resize(placement.clientSize);
    new FrameOnScreen(window, outerBounds.topLeft(), clientSize, scrolling);
}

} // namespace klingenmass::controls
