// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps of a random session: every way a user drives the window, each
// played on the real window and on the expected window side by side.

#include "expected_window.h"
#include "modal_answerer.h"

#include <QList>
#include <QMap>
#include <QString>

class UserSession;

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
};

// One user step. The numbers mean what the kind makes of them: a list, box
// or paste target; an entry, offer, notch or key count; choices between two
// ways of doing the same thing.
struct Step {
    StepKind kind = StepKind::Compute;
    int target = 0;
    int number = 0;
    int variant = 0;
    bool flag = false;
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
    StepPlayer(UserSession &session, ExpectedWindow &expected, ModalAnswerer &answerer, QString folder,
               QMap<QString, QByteArray> &files)
        : session_(session), expected_(expected), answerer_(answerer), folder_(std::move(folder)),
          files_(files)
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

    int ChosenOrGiven(int list, const Step &step) const;
    void CheckPopup(int list);
    void CloseOffers();
    void Expect(const std::optional<ExpectedBox> &box);
    bool Retype(Control control, const QString &text);

    UserSession &session_;
    ExpectedWindow &expected_;
    ModalAnswerer &answerer_;
    QString folder_;
    QMap<QString, QByteArray> &files_;
    StepOutcome outcome_;
};
