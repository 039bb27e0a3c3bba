// SPDX-License-Identifier: GPL-3.0-or-later
// Number and switch texts of the accounts file.
#include <gtest/gtest.h>

#include <optional>

#include "platform/utf.h"
#include "store/ValueText.h"

namespace quillona {
namespace {

TEST(ValueTextTest, Int16RoundsHalfToEvenAndRefusesTheRest) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+7", 7},
        {"007", 7},
        {" 12 ", 12},
        {"\t3\t", 3},
        {"-0", 0},
        {"0.5", 0},
        {"1.5", 2},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"2.5000001", 3},
        {"2.4999999", 2},
        {"0.05", 0},
        {".5", 0},
        {".51", 1},
        {"5.", 5},
        {"1e3", 1000},
        {"1.5E1", 15},
        {"25e-1", 2},
        {"35e-1", 4},
        {"1e-99999999", 0},
        {"0e99999999", 0},
        {"32767", 32767},
        {"-32768", -32768},
        {"32767.4", 32767},
        {"32767.5", {}},
        {"-32768.5", -32768},
        {"-32768.6", {}},
        {"32768", {}},
        {"1e5", {}},
        {"99999999999", {}},
        {"1e99999999", {}},
        {"", {}},
        {" ", {}},
        {"-", {}},
        {".", {}},
        {"abc", {}},
        {"1a", {}},
        {"1 2", {}},
        {"1e", {}},
        {"e5", {}},
        {"1.2.3", {}},
        {"--1", {}},
        {"&H10", {}},
        {"１２", {}},
    };
    for (const auto& [text, expected] : cases) {
        const auto got = TextToInt16(platform::Utf8ToUtf16(text));
        if (expected) {
            ASSERT_TRUE(got.has_value()) << text;
            EXPECT_EQ(*got, *expected) << text;
        } else {
            // Googletest streams the message only when the expectation fails, so *got is read only
            // when got holds a value.
            EXPECT_FALSE(got.has_value()) << text << " gave " << *got;
        }
    }
}

// Words match in any letter case with spaces around them; any other text must be a whole number
// text, false only when it is zero (0, 0.0, -0) and true otherwise, even below one (0.4) or beyond
// 16 bits (40000, 1e400).
TEST(ValueTextTest, BooleanWordsInAnyCaseOrAnyNumber) {
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"True", true},   {"TRUE", true},   {"true", true},   {"tRuE", true}, {" True ", true},
        {"False", false}, {"FALSE", false}, {"false", false}, {"0", false},   {"0.0", false},
        {"-0", false},    {"1", true},      {"-1", true},     {"0.4", true},  {"1e400", true},
        {"40000", true},  {"", {}},         {"Yes", {}},      {"T", {}},      {"Truee", {}},
        {"真", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TextToBoolean(platform::Utf8ToUtf16(text)), expected) << text;
    }
}

}  // namespace
}  // namespace quillona
