// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window.h"

#include "comparison_log.h"
#include "editable_list.h"
#include "focus_ring.h"
#include "front_end_texts.h"
#include "label_typesetting.h"
#include "log_grid.h"
#include "log_model.h"
#include "named_control.h"
#include "platform.h"
#include "push_button.h"
#include "typefaces.h"
#include "value_box.h"
#include "weapon_choice.h"
#include "weapon_list.h"
#include "window_placement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>

namespace klingenmass {

using namespace controls;

namespace {

// While a name box shows its default, the weapon's name goes into the log.
const QString kPlayer = QString::fromStdString(ComparisonLog::PlayerDefault());
const QString kOpponent = QString::fromStdString(ComparisonLog::OpponentDefault());
const QString kNotice = QString::fromUtf8(QByteArrayView(StartupNotice()));

// The window was laid out for 96 dpi; Qt's high-DPI scaling takes care of other screens.
constexpr QRect kOuterBounds{306, 33, 650, 721};
// The outer bounds less a standard frame of 4 pixels a side and a 23-pixel caption.
constexpr QSize kClientSize{642, 694};

// Keys for the two command buttons that work wherever the focus is: none of
// them types into a box, and Enter alone still clicks only the focused button.
const QKeySequence kComputeKey(Qt::CTRL | Qt::Key_Return);
const QKeySequence kNextRowKey(Qt::CTRL | Qt::SHIFT | Qt::Key_Return);

// As Qt's own German menus name the key ("Strg+Return").
QString KeyName(const QKeySequence &key)
{
    return key.toString(QKeySequence::NativeText);
}

} // namespace

TKlingenmass::TKlingenmass(QWidget *parent)
    : QWidget(parent), notice_(this, kNotice), log_(new LogModel(this)), defaultFont_(this),
      Label1(MakeLabel(this, "Label1", QStringLiteral("Klingenmass"), {40, 8, 277, 49},
                       {DecorativeFont(48, Weight::Bold), 37}, Qt::red)),
      Label2(
          MakeTitleLabel(this, "Label2", QStringLiteral("Waffe 1:"), {48, 96, 62, 22}, Weight::Regular, 14)),
      Edit1(MakeValueBox(this, "Edit1", {112, 128})), Edit2(MakeValueBox(this, "Edit2", {112, 160})),
      Label3(MakeTitleLabel(this, "Label3", QStringLiteral("Attackewert:"), {8, 128, 100, 22}, Weight::Bold,
                            13)),
      Label4(MakeTitleLabel(this, "Label4", QStringLiteral("Paradewert:"), {400, 160, 93, 22}, Weight::Bold,
                            12)),
      Label5(MakeTitleLabel(this, "Label5", QStringLiteral("Waffe 2:"), {424, 96, 66, 22}, Weight::Bold, 12)),
      Edit3(MakeValueBox(this, "Edit3", {496, 128})), Edit4(MakeValueBox(this, "Edit4", {496, 160})),
      Button1(MakeButton(this, "Button1", QStringLiteral("Berechne"), {8, 192, 625, 65})),
      Label6(MakeTitleLabel(this, "Label6", QStringLiteral("Attackewert:"), {392, 128, 100, 22}, Weight::Bold,
                            13)),
      Label7(
          MakeTitleLabel(this, "Label7", QStringLiteral("Paradewert:"), {8, 160, 93, 22}, Weight::Bold, 12)),
      BitBtn1(MakeButton(this, "BitBtn1", QStringLiteral("&Schließen"), {8, 664, 625, 25})),
      Label14(MakeLabel(this, "Label14", QStringLiteral("<- Geben sie hier die ->"), {264, 136, 109, 13},
                        {DialogFont(), 10}, Qt::white)),
      Label15(MakeLabel(this, "Label15", QStringLiteral("<- Werte der Waffen ein ->"), {256, 160, 126, 13},
                        {DialogFont(), 10}, Qt::white)),
      Button2(MakeButton(this, "Button2", QStringLiteral("Neuer Vergleich"), {8, 272, 625, 25})),
      SG1(Named(new LogGrid(this, *log_), "SG1", {40, 304, 569, 345})),
      C1(Named(new WeaponList(this, ListEntries::WeaponsOnly), "C1", {112, 96, 137, 21})),
      C2(Named(new WeaponList(this, ListEntries::WithEmptyEntry), "C2", {496, 96, 137, 21})),
      ComboBox1(MakeNameBox(this, "ComboBox1", kPlayer, {112, 64})),
      ComboBox2(MakeNameBox(this, "ComboBox2", kOpponent, {488, 64})), saving_(log_->Log())
{
    BringBackLog();
    SetUpWindow();
    SetTabOrder();
    DescribeForScreenReaders();
    ConnectHandlers();
    platform::RunHandler(this, [this] { FormCreate(); });
}

// Brought back before the window first shows its log, so it shows it once.
void TKlingenmass::BringBackLog()
{
    std::optional<RestoredLog> restored = journal_.TakeRestored();
    if (!restored)
        return;
    log_->TakeOver(std::move(restored->Log));
    saving_.TakeOverSavedThrough(restored->SavedThroughRow);
}

// A journal that can take no more says so once.
void TKlingenmass::Tell(const QString &journalNotice)
{
    if (!journalNotice.isEmpty())
        platform::ShowMessage(this, journalNotice);
}

// Taking the lists apart raises their change events; none may reach a window
// that is already half destroyed.
TKlingenmass::~TKlingenmass()
{
    for (QComboBox *list : {C1, C2})
        list->blockSignals(true);
}

TKlingenmass::DefaultFont::DefaultFont(QWidget *window)
{
    window->setFont(DialogFont());
}

void TKlingenmass::SetUpWindow()
{
    setObjectName(QStringLiteral("Klingenmass"));
    setWindowTitle(QStringLiteral("Klingenmass"));
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::black);
    setPalette(background);
    setAutoFillBackground(true);
    PlaceOnScreen(this, kOuterBounds, kClientSize);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    RingFocus(this, {Button1, Button2, BitBtn1, C1, C2, ComboBox1, ComboBox2});
    ExplainControls();
    Edit1->setFocus();
}

void TKlingenmass::SetTabOrder()
{
    QWidget *const order[] = {Edit1,   Edit2, Edit3, Edit4, Button1,   BitBtn1,
                              Button2, SG1,   C1,    C2,    ComboBox1, ComboBox2};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

namespace {

void Describe(QWidget *control, const QString &name, const QString &description = QString())
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
    // Qt announces an editable list by its text; its text field carries the name.
    if (auto *list = qobject_cast<QComboBox *>(control))
        Describe(list->lineEdit(), name, description);
}

QString NameOf(NamedControl control)
{
    return QString::fromUtf8(QByteArrayView(AccessibleName(control)));
}

QString DescriptionOf(DescribedControl control)
{
    return QString::fromUtf8(QByteArrayView(AccessibleDescription(control)));
}

// The name boxes have no label in the window's design. A label that stays
// hidden ties the words to the box for a screen reader without changing what
// the window shows.
void LabelUnseen(QWidget *control, const QString &text)
{
    auto *label = new QLabel(text, control->parentWidget());
    label->hide();
    label->setBuddy(control);
}

// Qt presents a window that is a plain QWidget as a "filler"; screen readers
// announce a top-level window as a frame with its title.
QAccessibleInterface *WindowAsFrame(const QString &className, QObject *object)
{
    if (className != QLatin1String(TKlingenmass::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
}

} // namespace

// A screen reader should say what a control is for, not "Edit1".
void TKlingenmass::DescribeForScreenReaders()
{
    static const bool frameFactoryInstalled = (QAccessible::installFactory(WindowAsFrame), true);
    Q_UNUSED(frameFactoryInstalled)
    Describe(Edit1, NameOf(NamedControl::Edit1));
    Describe(Edit2, NameOf(NamedControl::Edit2));
    Describe(Edit3, NameOf(NamedControl::Edit3));
    Describe(Edit4, NameOf(NamedControl::Edit4));
    Describe(C1, NameOf(NamedControl::C1), DescriptionOf(DescribedControl::C1));
    Describe(C2, NameOf(NamedControl::C2), DescriptionOf(DescribedControl::C2));
    Describe(ComboBox1, NameOf(NamedControl::ComboBox1), DescriptionOf(DescribedControl::ComboBox1));
    Describe(ComboBox2, NameOf(NamedControl::ComboBox2), DescriptionOf(DescribedControl::ComboBox2));
    // The page announces its keys by an attribute of their own; here the
    // description says them.
    const QString withKey = QStringLiteral("%1; Tastenkürzel %2");
    Describe(Button1, QStringLiteral("Berechne"),
             withKey.arg(DescriptionOf(DescribedControl::Button1), KeyName(kComputeKey)));
    Describe(Button2, QStringLiteral("Neuer Vergleich"),
             withKey.arg(DescriptionOf(DescribedControl::Button2), KeyName(kNextRowKey)));
    Describe(BitBtn1, QStringLiteral("Schließen"), QStringLiteral("Beendet das Programm"));
    Describe(SG1, NameOf(NamedControl::SG1), DescriptionOf(DescribedControl::SG1));
    const std::pair<QLabel *, QWidget *> labelled[] = {{Label2, C1},    {Label5, C2},    {Label3, Edit1},
                                                       {Label7, Edit2}, {Label6, Edit3}, {Label4, Edit4}};
    for (const auto &[label, control] : labelled)
        label->setBuddy(control);
    LabelUnseen(ComboBox1, QStringLiteral("Name Seite 1:"));
    LabelUnseen(ComboBox2, QStringLiteral("Name Seite 2:"));
}

// Each box, list and button says in its tooltip what it is for.
void TKlingenmass::ExplainControls()
{
    const QString value = QStringLiteral("%1 von Waffe %2: kommt aus der Waffenliste oder wird von Hand "
                                         "eingetippt");
    Edit1->setToolTip(value.arg(QStringLiteral("Attackewert"), QStringLiteral("1")));
    Edit2->setToolTip(value.arg(QStringLiteral("Paradewert"), QStringLiteral("1")));
    Edit3->setToolTip(value.arg(QStringLiteral("Attackewert"), QStringLiteral("2")));
    Edit4->setToolTip(value.arg(QStringLiteral("Paradewert"), QStringLiteral("2")));
    const QString weapon = QStringLiteral("Waffe %1 wählen: aus der Liste oder einen Teil des Namens "
                                          "eintippen; füllt Attacke- und Paradewert");
    C1->setToolTip(weapon.arg(1));
    C2->setToolTip(weapon.arg(2));
    const QString name = QStringLiteral("Name für Seite %1: Steht hier „%2“, kommt der Name von Waffe %1 "
                                        "in die Liste, sonst dieser Name");
    ComboBox1->setToolTip(name.arg(QStringLiteral("1"), kPlayer));
    ComboBox2->setToolTip(name.arg(QStringLiteral("2"), kOpponent));
    Button1->setToolTip(QStringLiteral("Berechnet die Modifikatoren beider Waffen und trägt sie in die "
                                       "aktuelle Zeile ein (%1)")
                            .arg(KeyName(kComputeKey)));
    Button2->setToolTip(
        QStringLiteral("Öffnet die nächste Zeile für den nächsten Vergleich (%1)").arg(KeyName(kNextRowKey)));
    BitBtn1->setToolTip(QStringLiteral(
        "Beendet das Programm (Alt+S); fragt vorher, wenn Vergleiche noch nicht gespeichert sind"));
}

// "Speichern unter …" stands in the log's context menu; its shortcut works
// anywhere in the window.
void TKlingenmass::OfferSaving()
{
    QAction *save =
        SG1->AddCommand(QStringLiteral("Speichern unter …"), QKeySequence::Save, Qt::WindowShortcut);
    connect(save, &QAction::triggered, this, platform::Handler(this, &TKlingenmass::SaveLog));
}

// The key clicks the button itself, so it does all a click does and no more.
void TKlingenmass::GiveButtonsKeys()
{
    for (const auto &[button, key] : {std::pair{Button1, kComputeKey}, std::pair{Button2, kNextRowKey}}) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
}

void TKlingenmass::SaveLog()
{
    SaveLogAs();
}

bool TKlingenmass::SaveLogAs()
{
    if (!saving_.SaveAs(this))
        return false;
    Tell(journal_.Saved(saving_.SavedThroughRow()));
    return true;
}

void TKlingenmass::ConnectHandlers()
{
    OfferSaving();
    GiveButtonsKeys();
    connect(C1, &WeaponList::Changed, this, platform::Handler(this, &TKlingenmass::C1Change));
    connect(C2, &WeaponList::Changed, this, platform::Handler(this, &TKlingenmass::C1Change));
    connect(Button1, &QPushButton::clicked, this, platform::Handler(this, &TKlingenmass::Button1Click));
    connect(Button2, &QPushButton::clicked, this, platform::Handler(this, &TKlingenmass::Button2Click));
    connect(BitBtn1, &QPushButton::clicked, this, platform::Handler(this, &TKlingenmass::BitBtn1Click));
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &TKlingenmass::CommitData);
}

// The window becomes visible only after the notice is answered. While the
// notice was on the screen, Qt took the window, its parent, for mapped too;
// left so, the window would paint as soon as it is shown, before the window
// system shows and activates it, and the log, which looks different once
// active, would paint a second time.
void TKlingenmass::FormCreate()
{
    notice_.WaitForAnswer();
    Tell(journal_.StartNotice());
    setAttribute(Qt::WA_Mapped, false);
}

// The same modal message window as every other, shown without waiting, and
// given one pass of the event loop to draw itself before the controls are made.
TKlingenmass::EarlyNotice::EarlyNotice(QWidget *window, const QString &text)
    : box(std::make_unique<QMessageBox>(QMessageBox::NoIcon, platform::ProgramTitle(), text, QMessageBox::Ok,
                                        window))
{
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TKlingenmass::EarlyNotice::~EarlyNotice() = default;

void TKlingenmass::EarlyNotice::WaitForAnswer()
{
    if (box->isVisible()) {
        QEventLoop answered;
        QObject::connect(box.get(), &QDialog::finished, &answered, &QEventLoop::quit);
        answered.exec(QEventLoop::DialogExec);
    }
    box.reset();
}

// The log is set up once, on the window's first appearance, before any click
// can reach it. Later activations (after every message box, after switching
// to another program) must not start the log over.
void TKlingenmass::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    platform::RunHandler(this, [this] { FormActivate(); });
}

// A log brought back is active already: it goes on where it was.
void TKlingenmass::FormActivate()
{
    if (log_->Log().Active())
        return;
    log_->Activate();
    Tell(journal_.Activated());
}

void TKlingenmass::C1Change()
{
    ShowWeaponValues(*C1, Edit1, Edit2);
    ShowWeaponValues(*C2, Edit3, Edit4);
}

void TKlingenmass::ShowWeaponValues(const WeaponList &list, QLineEdit *attackBox, QLineEdit *parryBox)
{
    const std::optional<WeaponId> weapon = list.ChosenWeapon();
    if (!weapon)
        return;
    const WeaponValueTexts values = ValueTexts(*weapon);
    attackBox->setText(QString::fromStdString(values.Attack));
    parryBox->setText(QString::fromStdString(values.Parry));
}

void TKlingenmass::Button1Click()
{
    const std::string texts[] = {Edit1->text().toStdString(),
                                 Edit2->text().toStdString(),
                                 Edit3->text().toStdString(),
                                 Edit4->text().toStdString(),
                                 ComboBox1->currentText().toStdString(),
                                 C1->currentText().toStdString(),
                                 ComboBox2->currentText().toStdString(),
                                 C2->currentText().toStdString()};
    const ComputeResult result =
        log_->Compute({texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7]});
    Tell(journal_.Computed(log_->Log(), result));
    if (result.Outcome == ComputeOutcome::NotArmed)
        platform::ShowMessage(this, QString::fromStdString(result.Message));
    else if (result.Outcome == ComputeOutcome::InvalidValue)
        platform::ShowErrorBox(this, QString::fromStdString(result.Message));
}

void TKlingenmass::Button2Click()
{
    log_->NewComparison();
    Tell(journal_.NewComparison(log_->Log()));
}

void TKlingenmass::BitBtn1Click()
{
    close();
}

// Every way of closing ends here: the close button, Alt+S, the frame's close
// box and the window manager's request.
void TKlingenmass::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (askingBeforeClose_)
        return;
    platform::RunHandler(this, [this, event] {
        event->setAccepted(MayClose());
        if (event->isAccepted() && logMayGo_ && !platform::EndingOnSignal())
            journal_.End();
    });
}

// Comparisons never saved are not thrown away without the user's word.
bool TKlingenmass::MayClose()
{
    if (sessionEnding_)
        return true;
    if (!saving_.HasUnsavedRows()) {
        logMayGo_ = true;
        return true;
    }
    askingBeforeClose_ = true;
    const platform::UnsavedLogAnswer answer = platform::AskAboutUnsavedLog(this);
    askingBeforeClose_ = false;
    switch (answer) {
    case platform::UnsavedLogAnswer::Save:
        logMayGo_ = SaveLogAs();
        return logMayGo_;
    case platform::UnsavedLogAnswer::Discard:
        logMayGo_ = true;
        return true;
    case platform::UnsavedLogAnswer::Cancel:
        break;
    }
    return false;
}

// At logout the question is asked only when the session manager lets the
// program talk to the user; a "cancel" there cancels the logout. Either way the
// window then closes without asking again.
void TKlingenmass::CommitData(QSessionManager &manager)
{
    if (saving_.HasUnsavedRows() && !askingBeforeClose_ && manager.allowsInteraction()) {
        const bool mayEnd = MayClose();
        manager.release();
        if (!mayEnd) {
            manager.cancel();
            return;
        }
    }
    sessionEnding_ = true;
}

} // namespace klingenmass
