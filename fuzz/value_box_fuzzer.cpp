// SPDX-License-Identifier: GPL-3.0-or-later
#include "modifier_rule.h"
#include "oracle.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads a value box's text the way the window does, QString to UTF-8, and
// checks the reading and the full conversion message against the oracle.
//
// Input: one header byte, then the text. The header's two low bits say how the
// bytes become the box's text: decoded as UTF-8 or Latin-1 (typed or pasted
// text), taken as raw UTF-16 units (any QString, lone surrogates and NUL
// included), or handed to the core unchanged as bytes (a front-end without
// Qt).
//
// Built for long texts, three more header bytes follow: a 16-bit count and a
// position, and the character at that position is repeated count more times,
// so texts of any length up to past the box's limit are one short input away.
// Such texts cost hundreds of times more than short ones and would crowd them
// out of one corpus, so they are fuzzed by a build of their own.

namespace {

constexpr char kTarget[] = "value box";

// A line edit holds at most this many UTF-16 units and cuts longer texts
// there, even inside a surrogate pair.
constexpr qsizetype kLineEditMaxLength = 32767;

#ifndef KLINGENMASS_FUZZ_LONG_TEXTS
#define KLINGENMASS_FUZZ_LONG_TEXTS 0
#endif
constexpr bool kLongTexts = KLINGENMASS_FUZZ_LONG_TEXTS;
constexpr std::size_t kRepeatHeader = 4;

enum class Source : std::uint8_t { Utf8, Utf16, Latin1, RawBytes };

struct Input {
    Source source = Source::Utf8;
    bool repeat = false;
    std::uint16_t repeatCount = 0;
    std::uint8_t repeatAt = 0;
    std::string_view bytes;
};

Input Split(const std::uint8_t *data, std::size_t size)
{
    Input input;
    if (size == 0)
        return input;
    input.source = static_cast<Source>(data[0] & 3);
    input.repeat = kLongTexts && size >= kRepeatHeader;
    std::size_t header = 1;
    if (input.repeat) {
        input.repeatCount = static_cast<std::uint16_t>(data[1] | data[2] << 8);
        input.repeatAt = data[3];
        header = kRepeatHeader;
    }
    input.bytes = std::string_view(reinterpret_cast<const char *>(data) + header, size - header);
    return input;
}

QString Decode(Source source, std::string_view bytes)
{
    const auto length = static_cast<qsizetype>(bytes.size());
    switch (source) {
    case Source::Utf8:
        return QString::fromUtf8(bytes.data(), length);
    case Source::Latin1:
        return QString::fromLatin1(bytes.data(), length);
    default: {
        QString units(length / 2, QChar());
        for (qsizetype i = 0; i < units.size(); ++i)
            units[i] = QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                   static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        return units;
    }
    }
}

// The text with its repeated character; a run reaching past the limit is cut
// there rather than built in full and thrown away.
template <typename Text> Text WithRepeat(const Text &text, const Input &input, std::size_t limit)
{
    if (!input.repeat || text.size() == 0)
        return text;
    using Size = decltype(text.size());
    const auto at = static_cast<std::size_t>(input.repeatAt) % static_cast<std::size_t>(text.size());
    const std::size_t run =
        std::min<std::size_t>(input.repeatCount + std::size_t{1}, limit - std::min(limit, at));
    Text result(text.data(), static_cast<Size>(at));
    result.resize(static_cast<Size>(at + run), text[static_cast<Size>(at)]);
    result.append(text.data() + at + 1, static_cast<Size>(static_cast<std::size_t>(text.size()) - at - 1));
    return result;
}

// What reaches the core: the box's text as UTF-8, or the bytes themselves.
std::string PassedText(const Input &input, QString *box)
{
    if (input.source == Source::RawBytes)
        return WithRepeat(std::string(input.bytes), input, std::string::npos);
    *box = WithRepeat(Decode(input.source, input.bytes), input, kLineEditMaxLength);
    box->truncate(kLineEditMaxLength);
    return box->toStdString();
}

// Returns the reading for the checks that follow.
klingenmass::ValueReading CheckReading(const std::string &text)
{
    const std::optional<std::int32_t> expected = oracle::ExpectedValue(text);
    const klingenmass::ValueReading read = klingenmass::ParseValueText(text);
    if (read.Valid != expected.has_value())
        oracle::Fail(kTarget, expected ? "rejected a valid text" : "accepted an invalid text");
    if (expected) {
        if (read.Value != *expected)
            oracle::Fail(kTarget, "read the wrong value");
        if (!read.Message.empty())
            oracle::Fail(kTarget, "a valid reading carries a message");
        return read;
    }
    const std::string message = oracle::ExpectedConversionMessage(text);
    if (read.Message != message)
        oracle::Fail(kTarget, "wrong conversion message");
    return read;
}

// The error box shows the message decoded again: the user reads the box's
// text in full between the apostrophes, NUL included. This also holds the
// UTF-8 the box passed to its exact text. (QStringView, since fromUtf16()
// would read a leading U+FFFE as a byte-order mark.)
void CheckShownMessage(const QString &box, const klingenmass::ValueReading &read)
{
    if (read.Valid)
        return;
    const std::u16string quoted = oracle::AfterUtf8RoundTrip(
        std::u16string_view(QStringView(box).utf16(), static_cast<std::size_t>(box.size())));
    const QString expected = QString::fromStdString(oracle::ExpectedConversionMessage(
        QStringView(quoted.data(), static_cast<qsizetype>(quoted.size())).toString().toStdString()));
    if (QString::fromStdString(read.Message) != expected)
        oracle::Fail(kTarget, "the message does not show the box's text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Input input = Split(data, size);
    QString box;
    const std::string text = PassedText(input, &box);
    const klingenmass::ValueReading read = CheckReading(text);
    if (input.source != Source::RawBytes)
        CheckShownMessage(box, read);
    return 0;
}
