// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Klingenmass window. The handlers read like the steps they carry out:
// weapon lists -> value boxes (C1Change), value boxes and names -> core rule ->
// one log row (Button1Click), next row (Button2Click).

#include "log_journal.h"
#include "log_saving.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QMessageBox;
class QLineEdit;
class QPushButton;
class QSessionManager;

namespace klingenmass {

class LogGrid;
class LogModel;
class WeaponList;

class TKlingenmass : public QWidget {
    Q_OBJECT
public:
    explicit TKlingenmass(QWidget *parent = nullptr);
    ~TKlingenmass() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    void C1Change();
    void Button1Click();
    void Button2Click();
    void BitBtn1Click();

    void SetUpWindow();
    void ConnectHandlers();
    void SetTabOrder();
    void DescribeForScreenReaders();
    void ExplainControls();
    void OfferSaving();
    void GiveButtonsKeys();
    void SaveLog();
    bool SaveLogAs();
    void BringBackLog();
    void Tell(const QString &journalNotice);
    void ShowWeaponValues(const WeaponList &list, QLineEdit *attackBox, QLineEdit *parryBox);
    bool MayClose();
    void CommitData(QSessionManager &manager);

    // The start-up notice goes up before any control is made: the user reads
    // it while the window is built, and FormCreate waits for the answer.
    struct EarlyNotice {
        EarlyNotice(QWidget *window, const QString &text);
        ~EarlyNotice();
        void WaitForAnswer();
        std::unique_ptr<QMessageBox> box;
    } notice_;

    // Every change of the log goes into it as it happens; started while the
    // notice is read, and the log it brings back is the one the window shows.
    LogJournal journal_;

    // Which row the next comparison goes to, whether it may be computed now,
    // and what every row holds; the grid shows it.
    LogModel *const log_;

    // Set before any control is made: each control then takes the window's
    // font when it is created instead of having it pushed to it afterwards,
    // which costs a noticeable part of the start-up.
    struct DefaultFont {
        explicit DefaultFont(QWidget *window);
    } defaultFont_;

    QLabel *const Label1;
    QLabel *const Label2;
    QLineEdit *const Edit1;
    QLineEdit *const Edit2;
    QLabel *const Label3;
    QLabel *const Label4;
    QLabel *const Label5;
    QLineEdit *const Edit3;
    QLineEdit *const Edit4;
    QPushButton *const Button1;
    QLabel *const Label6;
    QLabel *const Label7;
    QPushButton *const BitBtn1;
    QLabel *const Label14;
    QLabel *const Label15;
    QPushButton *const Button2;
    LogGrid *const SG1;
    WeaponList *const C1;
    WeaponList *const C2;
    QComboBox *const ComboBox1;
    QComboBox *const ComboBox2;

    // Where the log was saved last and how far; the window asks before it
    // closes on comparisons never saved.
    LogSaving saving_;

    bool activated_ = false;
    // The question about unsaved comparisons is up; a second way of closing
    // meanwhile asks nothing more.
    bool askingBeforeClose_ = false;
    // The desktop session ends: the window closes without a question, which
    // nobody would be there to answer.
    bool sessionEnding_ = false;
    // The user's answer, or a log with nothing unsaved, lets the log go
    // when the window closes; otherwise its journal stays for the next start.
    bool logMayGo_ = false;
};

} // namespace klingenmass
