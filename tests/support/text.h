// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers for tests: UTF-8 literals to the core's UTF-16 and back, and shape matching
// for texts that hold the time of day.
#pragma once

#include <string>
#include <string_view>

namespace quillona::testing {

std::u16string U(std::string_view utf8);
std::string Utf8(std::u16string_view text);

// True when the text has the shape of the pattern: "d" one digit, "#" one or more digits, any
// other character itself.
bool HasShape(const std::string& text, const std::string& pattern);

}  // namespace quillona::testing
