// SPDX-License-Identifier: GPL-3.0-or-later
// The real window, with memory running out in the way named on the command
// line while the address space is limited. Afterwards it compares once more
// and prints what the user saw: every message box, then the log's first two
// rows. Run by the platform test, which checks the output and how the
// process ended.

#include "gui_test_main.h"
#include "modal_answerer.h"
#include "platform.h"
#include "window_driver.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr std::size_t kMebibyte = std::size_t{1} << 20;
// What may still be allocated once the limit is set: plenty for a message
// box, too little for a QString of the huge text below (two bytes a letter).
constexpr std::size_t kHeadroom = 64 * kMebibyte;
constexpr std::size_t kHugeTextSize = 64 * kMebibyte;
constexpr std::size_t kBeyondTheLimit = 1024 * kMebibyte;

// Made before the limit, used after it.
std::string hugeText;

// An error whose message needs more memory to show than is left.
class UnshowableError : public std::exception {
public:
    const char *what() const noexcept override { return hugeText.c_str(); }
};

char *volatile allocated = nullptr;

void AllocateBeyondTheLimit()
{
    allocated = new char[kBeyondTheLimit];
    delete[] allocated;
}

void ThrowUnshowableError()
{
    throw UnshowableError();
}

// A handler of the program's kind, inside the handler boundary.
void RunAsHandler(WindowDriver &driver, void (*body)())
{
    QWidget *window = driver.Window();
    QMetaObject::invokeMethod(
        window, [window, body] { klingenmass::platform::RunHandler(window, body); }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

// A slot nobody guarded: whatever leaves it reaches Qt's event delivery.
void RunAsBareSlot(WindowDriver &driver, void (*body)())
{
    QMetaObject::invokeMethod(driver.Window(), body, Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

// Ctrl+V into the first value box, through the window system as a key
// press: Qt itself converts the clipboard's bytes into a QString.
void PasteHugeText(WindowDriver &driver)
{
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/plain"),
                  QByteArray::fromRawData(hugeText.data(), static_cast<qsizetype>(hugeText.size())));
    QGuiApplication::clipboard()->setMimeData(data);
    auto *box = driver.Control<QLineEdit>("Edit1");
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box->window()->windowHandle(), Qt::Key_End);
    QTest::keyClick(box->window()->windowHandle(), Qt::Key_V, Qt::ControlModifier);
}

using Provocation = void (*)(WindowDriver &);

const std::pair<const char *, Provocation> kProvocations[] = {
    {"handler out of memory", [](WindowDriver &driver) { RunAsHandler(driver, AllocateBeyondTheLimit); }},
    {"bare slot out of memory", [](WindowDriver &driver) { RunAsBareSlot(driver, AllocateBeyondTheLimit); }},
    {"handler error too large to show",
     [](WindowDriver &driver) { RunAsHandler(driver, ThrowUnshowableError); }},
    {"bare slot error too large to show",
     [](WindowDriver &driver) { RunAsBareSlot(driver, ThrowUnshowableError); }},
    {"paste inside Qt out of memory", PasteHugeText},
};

Provocation ProvocationNamed(const char *name)
{
    for (const auto &[known, provocation] : kProvocations) {
        if (qstrcmp(known, name) == 0)
            return provocation;
    }
    return nullptr;
}

bool LimitAddressSpace()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return false;
    const rlim_t pages = statm.readAll().split(' ').value(0).toULongLong();
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + kHeadroom;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

void LogByHand(const WindowDriver &driver)
{
    driver.RetypeValue("Edit1", QStringLiteral("12"));
    driver.RetypeValue("Edit2", QStringLiteral("3"));
    driver.RetypeValue("Edit3", QStringLiteral("5"));
    driver.RetypeValue("Edit4", QStringLiteral("9"));
    driver.Click("Button1");
}

void Print(const QStringList &fields)
{
    std::fputs(fields.join(QLatin1Char('\t')).toUtf8().append('\n').constData(), stdout);
}

void PrintWhatTheUserSaw(const QList<SeenWindow> &boxes, const WindowDriver &driver)
{
    for (const SeenWindow &box : boxes)
        Print({QStringLiteral("box"), box.caption, QString::number(box.icon), box.text});
    const QAbstractItemModel *log = driver.Control<QAbstractItemView>("SG1")->model();
    for (int row = 1; row <= 2; ++row) {
        QStringList cells{QStringLiteral("row"), QString::number(row)};
        for (int column = 1; column <= 6; ++column)
            cells << log->data(log->index(row - 1, column - 1)).toString();
        Print(cells);
    }
}

int ProvokeExhaustion(int argc, char *argv[])
{
    const Provocation provoke = argc == 2 ? ProvocationNamed(argv[1]) : nullptr;
    if (!provoke) {
        std::fputs("Aufruf: Klingenmass.memory_exhaustion FALL\n", stderr);
        return 2;
    }
    DropOffscreenPlatformNoise();
    ModalAnswerer answerer;
    WindowDriver driver;
    if (!driver.Start())
        return 3;
    LogByHand(driver);
    driver.Click("Button2");
    answerer.Take();
    hugeText.assign(kHugeTextSize, 'x');
    if (!LimitAddressSpace())
        return 4;

    provoke(driver);
    driver.Click("Button1");
    PrintWhatTheUserSaw(answerer.Take(), driver);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return RunTestProgram(argc, argv, &ProvokeExhaustion);
}
