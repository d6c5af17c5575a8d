// SPDX-License-Identifier: GPL-3.0-or-later
#include "explicit_levels.h"

namespace klingenmass::bidi {

namespace {

// Walks a paragraph once and notes the level and override that hold at each character, taking them
// from the top of a stack of statuses. Openers are noted before they push, so they carry the
// status outside them; a PDI pops first and so does too, while a PDF is noted before its pop.
// Counters stand in for openers that may not be pushed, so that their closers do not pop an entry
// belonging to another. A first-strong isolate also needs a look ahead in the text to choose its
// direction.
constexpr int kMaxDepth = 125;

constexpr char32_t kLRE = 0x202A, kRLE = 0x202B, kPDF = 0x202C, kLRO = 0x202D, kRLO = 0x202E;
constexpr char32_t kLRI = 0x2066, kRLI = 0x2067, kFSI = 0x2068, kPDI = 0x2069;

struct Entry {
    Status State;
    bool Isolate = false;
};

bool IsInitiator(char32_t c)
{
    return c == kLRI || c == kRLI || c == kFSI;
}

// The least odd level above the given one: 0 gives 1, 1 gives 3. NextEven mirrors it: 0 gives 2, 1
// gives 2.
int NextOdd(int level)
{
    return level % 2 == 0 ? level + 1 : level + 2;
}

int NextEven(int level)
{
    return level % 2 == 0 ? level + 2 : level + 1;
}

// P2 and P3 over the text up to the initiator's matching PDI, skipping
// nested isolates: true when the first strong letter is a right-to-left one.
bool FirstStrongIsRight(const std::u32string &text, std::size_t initiator)
{
    // Isolates opened since the initiator and not yet closed. Letters count only while this is 0,
    // and a PDI met at 0 is the matching one.
    int nested = 0;
    for (std::size_t i = initiator + 1; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (IsInitiator(c))
            ++nested;
        else if (c == kPDI && nested == 0)
            return false;
        else if (c == kPDI)
            --nested;
        else if (nested == 0 && c >= 0x05D0 && c <= 0x05EA)
            return true;
        else if (nested == 0 && ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')))
            return false;
    }
    return false;
}

class Stack {
public:
    // The paragraph's own entry, level 0 without override. No pop removes it, so Top() has an
    // entry to read.
    Stack() { entries_.push_back({}); }

    Status Top() const { return entries_.back().State; }

    // X2 to X5.
    void Embed(char32_t c)
    {
        const bool right = c == kRLE || c == kRLO;
        const int level = right ? NextOdd(Top().Level) : NextEven(Top().Level);
        const Override forced = c == kRLO   ? Override::RightToLeft
                                : c == kLRO ? Override::LeftToRight
                                            : Override::Neutral;
        // Once one opener has overflowed, later ones must too, even if they would fit: at level
        // 124 an LRE needs 126 and overflows, and an RLE after it is counted although 125 is
        // allowed.
        if (level <= kMaxDepth && overflowIsolates_ == 0 && overflowEmbeddings_ == 0)
            entries_.push_back({{level, forced}, false});
        else if (overflowIsolates_ == 0)
            ++overflowEmbeddings_;
    }

    // X5a to X5c.
    void Isolate(bool right)
    {
        const int level = right ? NextOdd(Top().Level) : NextEven(Top().Level);
        if (level <= kMaxDepth && overflowIsolates_ == 0 && overflowEmbeddings_ == 0) {
            ++validIsolates_;
            entries_.push_back({{level, Override::Neutral}, true});
        } else {
            ++overflowIsolates_;
        }
    }

    // X6a.
    void EndIsolate()
    {
        if (overflowIsolates_ > 0) {
            --overflowIsolates_;
            return;
        }
        if (validIsolates_ == 0)
            return;
        // Embeddings that overflowed inside the isolate end with it. The loop below drops the
        // pushed ones, and finds its isolate entry because validIsolates_ counts those on the
        // stack.
        overflowEmbeddings_ = 0;
        while (!entries_.back().Isolate)
            entries_.pop_back();
        entries_.pop_back();
        --validIsolates_;
    }

    // X7.
    void EndEmbedding()
    {
        if (overflowIsolates_ > 0)
            return;
        if (overflowEmbeddings_ > 0) {
            --overflowEmbeddings_;
            return;
        }
        // A PDF closes nothing across an isolate's boundary and leaves the paragraph's entry in
        // place.
        if (!entries_.back().Isolate && entries_.size() >= 2)
            entries_.pop_back();
    }

private:
    std::vector<Entry> entries_;
    int overflowIsolates_ = 0;
    int overflowEmbeddings_ = 0;
    int validIsolates_ = 0;
};

} // namespace

std::vector<Status> ExplicitLevels(const std::u32string &paragraph)
{
    std::vector<Status> levels;
    Stack stack;
    for (std::size_t i = 0; i < paragraph.size(); ++i) {
        const char32_t c = paragraph[i];
        if (c == kLRE || c == kRLE || c == kLRO || c == kRLO) {
            levels.push_back(stack.Top());
            stack.Embed(c);
        } else if (IsInitiator(c)) {
            levels.push_back(stack.Top());
            stack.Isolate(c == kRLI || (c == kFSI && FirstStrongIsRight(paragraph, i)));
        } else if (c == kPDI) {
            stack.EndIsolate();
            levels.push_back(stack.Top());
        } else if (c == kPDF) {
            levels.push_back(stack.Top());
            stack.EndEmbedding();
        } else {
            levels.push_back(stack.Top());
        }
    }
    return levels;
}

} // namespace klingenmass::bidi
