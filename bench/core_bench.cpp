// SPDX-License-Identifier: GPL-3.0-or-later
#include "modifier_rule.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

// Each of our calls is measured next to the standard library doing the same
// job on the same input; bench/run.sh pairs the two by name (Ours/Std) and
// compares the fastest repetitions, since other load on the machine can only
// ever add time.

namespace {

// The least the standard library needs to read these inputs: skip the blanks
// and pick the base by the "$" prefix. It checks no range and builds no error,
// so it is the floor ParseValueText is held against. Like ours it stays a real
// call, so both sides pay the same call overhead.
[[gnu::noinline]] std::int32_t StdParse(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    text.remove_prefix(start == std::string_view::npos ? text.size() : start);
    const char *first = text.data();
    const char *last = text.data() + text.size();
    if (!text.empty() && text.front() == '$') {
        std::uint32_t bits = 0;
        std::from_chars(first + 1, last, bits, 16);
        return static_cast<std::int32_t>(bits);
    }
    std::int32_t value = 0;
    std::from_chars(first, last, value);
    return value;
}

// Writes into the caller's buffer; the gap to FormatValueText is the price of
// returning a std::string.
[[gnu::noinline]] char *StdFormat(char (&buffer)[24], std::int64_t value)
{
    return std::to_chars(std::begin(buffer), std::end(buffer), value).ptr;
}

double Fastest(const std::vector<double> &times)
{
    return *std::min_element(times.begin(), times.end());
}

void ParseOurs(benchmark::State &state, std::string_view text)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(klingenmass::ParseValueText(text));
    }
}

void ParseStd(benchmark::State &state, std::string_view text)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(StdParse(text));
    }
}

void FormatOurs(benchmark::State &state, std::int64_t value)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(klingenmass::FormatValueText(value));
    }
}

void FormatStd(benchmark::State &state, std::int64_t value)
{
    char buffer[24];
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(StdFormat(buffer, value));
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK_CAPTURE(ParseOurs, plain_7, "7")->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(ParseStd, plain_7, "7")->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(ParseOurs, blank_12, " 12")->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(ParseStd, blank_12, " 12")->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(ParseOurs, minus_2147483647, "-2147483647")->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(ParseStd, minus_2147483647, "-2147483647")->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(ParseOurs, hex_FFFFFFFF, "$FFFFFFFF")->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(ParseStd, hex_FFFFFFFF, "$FFFFFFFF")->ComputeStatistics("min", Fastest);

BENCHMARK_CAPTURE(FormatOurs, value_7, 7)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(FormatStd, value_7, 7)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(FormatOurs, value_12, 12)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(FormatStd, value_12, 12)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(FormatOurs, value_minus_2147483647, -2147483647)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(FormatStd, value_minus_2147483647, -2147483647)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(FormatOurs, value_minus_1, -1)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(FormatStd, value_minus_1, -1)->ComputeStatistics("min", Fastest);

BENCHMARK_MAIN();
