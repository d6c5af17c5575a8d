// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a user can read the window under the desktop's palette, light or
// dark, judged from the pixels the X server holds: every text stands out
// from what is behind it by at least 4.5:1, the lists show their arrows, the
// log's mark of the next row shows, and the prompt of a weapon list is there
// whole. Run under openbox once with each palette (tests/ui/CMakeLists.txt).

#include "contrast.h"
#include "gui_test_main.h"
#include "modal_answerer.h"
#include "window_driver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>

#include <map>

namespace {

// Text as the web's accessibility guidelines ask of body text; a graphic
// that carries meaning (an arrow) needs 3:1.
constexpr double kTextContrast = 4.5;
constexpr double kGraphicContrast = 3.0;
// Colours further apart than this (CIE 1976 ΔE) read as different at a glance.
constexpr double kDistinctColours = 10.0;

// A dark palette as a user sets one for Fusion.
QPalette DarkFusionPalette()
{
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x23, 0x23, 0x23);
    const QColor light(0xEE, 0xEE, 0xEE);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, light);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, light);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, light);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, light);
    dark.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    dark.setColor(QPalette::Mid, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Shadow, Qt::black);
    return dark;
}

// The most frequent colour of a picture: what lies behind its text.
QColor Background(const QImage &picture)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto &a, const auto &b) { return a.second < b.second; });
    return QColor::fromRgb(most->first);
}

// The pixel that stands out most from the background: the core of a glyph's
// stroke, whose edges are smoothed towards the background.
QColor Foreground(const QImage &picture, const QColor &background)
{
    QColor best = background;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            if (Contrast(colour, background) > Contrast(best, background))
                best = colour;
        }
    return best;
}

// CIE L*a*b* of an sRGB colour, for telling how far apart two colours look.
struct Lab {
    double l, a, b;
};

Lab ToLab(const QColor &colour)
{
    const auto linear = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const double r = linear(colour.redF());
    const double g = linear(colour.greenF());
    const double b = linear(colour.blueF());
    // D65 white.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double ColourDistance(const QColor &one, const QColor &other)
{
    const Lab p = ToLab(one);
    const Lab q = ToLab(other);
    return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
}

QString Describe(const QColor &text, const QColor &background)
{
    return QStringLiteral("%1 on %2: %3:1")
        .arg(text.name(), background.name())
        .arg(Contrast(text, background), 0, 'f', 2);
}

// The columns of a picture in which something differs from the background.
int InkWidth(const QImage &picture, const QColor &background)
{
    int first = picture.width();
    int last = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (Contrast(picture.pixelColor(x, y), background) > 1.5) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last < first ? 0 : last - first + 1;
}

} // namespace

class ReadableTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void textsStandOut_data();
    void textsStandOut();
    void listsShowTheirArrows_data();
    void listsShowTheirArrows();
    void nextRowIsMarked_data();
    void nextRowIsMarked();
    void promptShowsWhole_data();
    void promptShowsWhole();

private:
    // The X server's pixels of a part of a control, once the window's
    // pending paints have reached it.
    QImage OnScreen(const QWidget *control, const QRect &part) const;
    QRect TextBand(const QWidget *control, const QRect &area) const;
    QRect HeaderSection(const QHeaderView *header, int section) const;
    QTableView *Log() const { return qobject_cast<QTableView *>(driver_.LogView()); }

    ModalAnswerer answerer_;
    WindowDriver driver_;
};

void ReadableTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the X server's own pixels are needed: run under tests/desktop/with_openbox.sh");
    const QByteArray palette = qgetenv("KLINGENMASS_TEST_PALETTE");
    if (palette == "dunkles Fusion") {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(DarkFusionPalette());
    }
    // A run that asks for a dark desktop and does not get one checks nothing.
    const bool dark = Luminance(QApplication::palette().color(QPalette::Window)) < 0.2;
    QCOMPARE(dark, !palette.isEmpty());
}

void ReadableTest::init()
{
    QVERIFY(driver_.Start());
}

void ReadableTest::cleanup()
{
    driver_.Stop();
    answerer_.Take();
}

QImage ReadableTest::OnScreen(const QWidget *control, const QRect &part) const
{
    QWidget *window = driver_.Window();
    const QRect area(control->mapTo(window, part.topLeft()), part.size());
    const auto grab = [&] {
        return window->screen()
            ->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // Paints still on their way arrive within a few passes of the event loop.
    QImage picture = grab();
    const bool settled = QTest::qWaitFor([&] {
        const QImage again = grab();
        const bool same = again == picture;
        picture = again;
        return same;
    });
    return settled ? picture : QImage();
}

// The middle of an area, as high as a line of its text and inside its frame.
QRect ReadableTest::TextBand(const QWidget *control, const QRect &area) const
{
    const int line = control->fontMetrics().height();
    constexpr int kFrame = 3;
    return QRect(area.left() + kFrame, area.center().y() - line / 2, area.width() - 2 * kFrame, line)
        .intersected(area.adjusted(kFrame, 1, -kFrame, -1));
}

QRect ReadableTest::HeaderSection(const QHeaderView *header, int section) const
{
    const int start = header->sectionViewportPosition(section);
    const int size = header->sectionSize(section);
    const QRect inViewport = header->orientation() == Qt::Horizontal ? QRect(start, 0, size, header->height())
                                                                     : QRect(0, start, header->width(), size);
    return inViewport.adjusted(1, 1, -1, -1);
}

void ReadableTest::textsStandOut_data()
{
    QTest::addColumn<QString>("what");
    for (const char *label :
         {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label14", "Label15"})
        QTest::newRow(label) << QString::fromLatin1(label);
    for (const char *box : {"Edit1", "Edit4", "C1", "C2", "ComboBox1", "ComboBox2"})
        QTest::newRow(box) << QString::fromLatin1(box);
    for (const char *button : {"Button1", "Button2", "BitBtn1"})
        QTest::newRow(button) << QString::fromLatin1(button);
    QTest::newRow("header Waffe 1") << "header 1";
    QTest::newRow("header PA-Mod.") << "header 6";
    QTest::newRow("label of the written row") << "label 1";
    QTest::newRow("label of the marked row") << "label 2";
    QTest::newRow("label of a later row") << "label 5";
    QTest::newRow("name in the written row") << "cell 1 1";
    QTest::newRow("modifier in the written row") << "cell 1 6";
}

// After one comparison the log holds a written row and marks the next; each
// text is read where the user sees it: a control by name, "header N" and
// "label N" in the log's headers, "cell ROW COLUMN" among its cells.
void ReadableTest::textsStandOut()
{
    QFETCH(QString, what);
    driver_.Click(QStringLiteral("Button1"));
    driver_.Click(QStringLiteral("Button2"));
    const QStringList words = what.split(QLatin1Char(' '));
    QImage picture;
    if (words.size() == 1) {
        QWidget *control = driver_.Widget(what);
        if (auto *list = qobject_cast<QComboBox *>(control))
            control = list->lineEdit();
        QRect area = control->rect();
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            // Only the caption's right half: the close button's glyph stands
            // at its left.
            const int caption =
                button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&')));
            area = QRect(area.center().x() + button->iconSize().width() / 2, 0, caption / 2, area.height());
        }
        picture = OnScreen(control, qobject_cast<QLabel *>(control) ? area : TextBand(control, area));
    } else if (words[0] == QLatin1String("header")) {
        QHeaderView *header = Log()->horizontalHeader();
        picture = OnScreen(header->viewport(), HeaderSection(header, words[1].toInt() - 1));
    } else if (words[0] == QLatin1String("label")) {
        QHeaderView *header = Log()->verticalHeader();
        picture = OnScreen(header->viewport(), HeaderSection(header, words[1].toInt() - 1));
    } else {
        const QModelIndex cell = Log()->model()->index(words[1].toInt() - 1, words[2].toInt() - 1);
        picture = OnScreen(Log()->viewport(), Log()->visualRect(cell).adjusted(1, 1, -1, -1));
    }
    QVERIFY(!picture.isNull());
    const QColor background = Background(picture);
    const QColor text = Foreground(picture, background);
    QVERIFY2(Contrast(text, background) >= kTextContrast, qPrintable(Describe(text, background)));
}

void ReadableTest::listsShowTheirArrows_data()
{
    QTest::addColumn<QString>("list");
    for (const char *list : {"C1", "C2", "ComboBox1", "ComboBox2"})
        QTest::newRow(list) << QString::fromLatin1(list);
}

void ReadableTest::listsShowTheirArrows()
{
    QFETCH(QString, list);
    auto *box = driver_.Control<QComboBox>(list);
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    const QImage picture = OnScreen(box, arrow.adjusted(1, 1, -1, -1));
    const QColor background = Background(picture);
    const QColor drawn = Foreground(picture, background);
    QVERIFY2(Contrast(drawn, background) >= kGraphicContrast, qPrintable(Describe(drawn, background)));
}

void ReadableTest::nextRowIsMarked_data()
{
    QTest::addColumn<bool>("spent");
    QTest::newRow("armed") << false;
    QTest::newRow("spent") << true;
}

// The label of the row the next comparison goes to is marked, whether it is
// still to be computed or "Neuer Vergleich" has to come first: its background
// is plainly not that of the labels around it.
void ReadableTest::nextRowIsMarked()
{
    QFETCH(bool, spent);
    if (spent)
        driver_.Click(QStringLiteral("Button1"));
    QHeaderView *labels = Log()->verticalHeader();
    const QColor marked = Background(OnScreen(labels->viewport(), HeaderSection(labels, 0)));
    const QColor plain = Background(OnScreen(labels->viewport(), HeaderSection(labels, 1)));
    QVERIFY2(ColourDistance(marked, plain) >= kDistinctColours,
             qPrintable(marked.name() + QStringLiteral(" beside ") + plain.name()));
}

void ReadableTest::promptShowsWhole_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("C1") << "C1";
    QTest::newRow("C2") << "C2";
}

// The prompt's ink on the screen is as wide as the prompt drawn alone in the
// field's font: none of it is cut off.
void ReadableTest::promptShowsWhole()
{
    QFETCH(QString, list);
    QLineEdit *field = driver_.Control<QComboBox>(list)->lineEdit();
    const QString prompt = QStringLiteral("Wählen sie eine Waffe");
    QCOMPARE(field->text(), prompt);

    // A list's text field has no frame of its own: every column of it counts.
    const QRect band = TextBand(field, field->rect());
    const QImage shown = OnScreen(field, QRect(0, band.top(), field->width(), band.height()));
    QImage alone(field->fontMetrics().horizontalAdvance(prompt) + 8, shown.height(), QImage::Format_RGB32);
    alone.fill(Qt::white);
    QPainter painter(&alone);
    painter.setFont(field->font());
    painter.setPen(Qt::black);
    painter.drawText(alone.rect().adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, prompt);
    painter.end();
    QVERIFY2(InkWidth(shown, Background(shown)) >= InkWidth(alone, Qt::white),
             qPrintable(QStringLiteral("%1 of %2 columns")
                            .arg(InkWidth(shown, Background(shown)))
                            .arg(InkWidth(alone, Qt::white))));
}

KLINGENMASS_WINDOW_TEST_MAIN(ReadableTest)

#include "tst_readable.moc"
