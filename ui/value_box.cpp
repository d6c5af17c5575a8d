// SPDX-License-Identifier: GPL-3.0-or-later
#include "value_box.h"

#include "front_end_texts.h"
#include "message_boxes.h"
#include "named_control.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QValidator>

#include <limits>
#include <utility>

namespace klingenmass::controls {

namespace {

// As much as a line edit holds; a value may carry any number of leading
// blanks and zeros up to it.
constexpr qsizetype kLongestValue = kLongestValueText;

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
                platform::ShowMessage(box_->window(), QString::fromUtf8(QByteArrayView(TooLongMessage())));
                telling_ = false;
            },
            Qt::QueuedConnection);
    }

    QLineEdit *const box_;
    mutable bool telling_ = false;
};

} // namespace

// The box holds as much as Qt lets a line edit hold; the check of the length
// is the validator's, so that an overlong edit is refused whole.
QLineEdit *MakeValueBox(QWidget *parent, const char *name, QPoint position)
{
    auto *box = Named(new QLineEdit(QStringLiteral("0"), parent), name, QRect(position, QSize(137, 21)));
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setValidator(new WholeOrNothing(box));
    return box;
}

} // namespace klingenmass::controls
