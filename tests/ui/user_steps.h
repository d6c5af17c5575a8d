// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps of a random session: every way a user drives the window, each
// played on the real window and on the expected window side by side.

#include "expected_window.h"
#include "modal_answerer.h"

#include <QList>
#include <QMap>
#include <QString>

class WindowDriver;

enum class StepKind {
    ChooseByMouse,
    ChooseByKeys,
    ArrowKeys,
    Search,
    TypeIntoList,
    Wheel,
    TypeValue,
    Paste,
    TypeName,
    Compute,
    NewComparison,
    Series,
    TabWalk,
    PressFocusedButton,
    ReturnToWindow,
    Copy,
    Save,
    Close,
    Restart,
};

// One user step. A kind reads only the fields that say what it works on
// and how; the others keep their defaults.
struct Step {
    StepKind kind = StepKind::Compute;
    // Where: a weapon list (0, 1), a value box (0 to 3: Edit1 to Edit4), a
    // name box (0, 1), or a paste target (0 to 7: the value boxes, the name
    // boxes, the lists' text fields).
    int list = 0;
    int valueBox = 0;
    int nameBox = 0;
    int pasteTarget = 0;
    // What: the list entry to choose, or the one the list already shows;
    // the offer of a search to take, by a click or by arrow keys.
    int entry = 0;
    bool entryShown = false;
    int offer = 0;
    bool clickOffer = false;
    // How far: arrow key presses (down when positive), wheel notches (up
    // when positive), Tab presses (Shift+Tab when backwards), rounds of
    // "Neuer Vergleich" and "Berechne".
    int arrowPresses = 0;
    int wheelNotches = 0;
    bool clickFirst = false;
    int tabPresses = 0;
    bool backwards = false;
    int rounds = 0;
    // How a button is pressed: a click (0), or Tab to it and Return (odd)
    // or Space (even); a list opened with Alt+Down rather than F4; the
    // focused button pressed with Space rather than Return; the window
    // closed with Alt+S rather than a click.
    int pressWay = 0;
    bool altDown = false;
    bool space = false;
    bool altS = false;
    // Copying: which part of the log starts the selection (0 data cells,
    // 1 row labels, 2 column headers, 3 everything), the random bits that
    // pick its corners, and whether it is dragged (data cells) or taken
    // with Ctrl+A (everything) instead of clicked.
    int copiedPart = 0;
    int cellBits = 0;
    bool dragOrCtrlA = false;
    // Saving: the number in the file's name, and whether an existing file is replaced.
    int fileNumber = 0;
    bool replace = false;
    QString text;
    Answer answer = Answer::Mouse;
};

QList<Step> RandomSteps(quint64 seed, int count);
QString Describe(const Step &step);

// What the step's outcome should show beyond the window's own texts: the
// message boxes, the save dialogs, the files written, and any difference
// already seen while the step ran (in a popup's entries, say).
struct StepOutcome {
    QList<ExpectedBox> boxes;
    int fileDialogs = 0;
    bool closed = false;
    QString difference;
};

class StepPlayer {
public:
    // Saved files outlive a window: files holds what each save should have
    // left, by path, across restarts of the program.
    StepPlayer(WindowDriver &driver, ExpectedWindow &expected, ModalAnswerer &answerer, QString folder,
               QMap<QString, QByteArray> &files)
        : driver_(driver), expected_(expected), answerer_(answerer), folder_(std::move(folder)), files_(files)
    {
    }

    StepOutcome Play(const Step &step);

private:
    void TabTo(Control control);
    void ChooseByMouse(const Step &step);
    void ChooseByKeys(const Step &step);
    void ArrowKeys(const Step &step);
    void Search(const Step &step);
    void TypeIntoList(const Step &step);
    void Wheel(const Step &step);
    void TypeValue(const Step &step);
    void Paste(const Step &step);
    void TypeName(const Step &step);
    void Press(Control button, const Step &step);
    void PressFocusedButton(const Step &step);
    void Series(const Step &step);
    void Copy(const Step &step);
    void Save(const Step &step);
    void Close(const Step &step);
    void ExpectClosing();
    void Restart();

    int ChosenOrGiven(int list, const Step &step) const;
    void CheckPopup(int list);
    void CloseOffers();
    void Expect(const std::optional<ExpectedBox> &box);
    bool Retype(Control control, const QString &text);

    WindowDriver &driver_;
    ExpectedWindow &expected_;
    ModalAnswerer &answerer_;
    QString folder_;
    QMap<QString, QByteArray> &files_;
    StepOutcome outcome_;
};
