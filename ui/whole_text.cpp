// SPDX-License-Identifier: GPL-3.0-or-later
#include "whole_text.h"

#include "front_end_texts.h"
#include "message_boxes.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QValidator>

#include <limits>
#include <utility>

namespace klingenmass::controls {

namespace {

// As much as a line edit holds; a value may carry any number of leading
// blanks and zeros up to it.
constexpr qsizetype kLongestText = kLongestValueText;

class WholeOrNothing : public QValidator {
public:
    explicit WholeOrNothing(QLineEdit *box) : QValidator(box), box_(box) {}

    State validate(QString &text, int &) const override
    {
        if (text.size() <= kLongestText)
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
                platform::ShowMessage(box_->window(), QString::fromUtf8(QByteArrayView(TooLongMessage())));
                telling_ = false;
            },
            Qt::QueuedConnection);
    }

    QLineEdit *const box_;
    mutable bool telling_ = false;
};

} // namespace

// The check of the length is the validator's alone, so that an overlong
// edit is refused whole rather than cut to the line edit's own limit.
void RefuseOverlongEdits(QLineEdit *box)
{
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setValidator(new WholeOrNothing(box));
}

} // namespace klingenmass::controls
