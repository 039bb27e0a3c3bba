// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of the texts an account is made of, shared by every place where accounts are entered.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace quillona {

// The accounts file has no quoting: a "," or a line break inside these fields would split the
// account's line.
inline constexpr char16_t kAccountFieldsMessage[] =
    u"连接名称、地址、用户名和域中不能包含逗号或换行符！";

// The message to show when a title, address, user name or domain cannot be stored, or nothing.
std::optional<std::u16string> CheckAccountFields(std::u16string_view title,
                                                 std::u16string_view address,
                                                 std::u16string_view username,
                                                 std::u16string_view domain);

// Accounts.dat and everything the accounts become are ANSI text: a character the code page
// cannot hold would be stored as another one ("?"), and a password would be enciphered as a
// different password. After the field's name, followed by the first such character:
// "连接名称中不能包含无法保存的字符：서".
inline constexpr char16_t kUnsavableCharacterMessage[] = u"中不能包含无法保存的字符：";

// A text as it is entered, with the name of its field as the window labels it.
struct NamedText {
    std::u16string_view name;
    std::u16string_view text;
};

// The message for the first of the texts that holds a character the ANSI code page cannot hold,
// naming its field and showing the character whole, or nothing.
std::optional<std::u16string> CheckSavableCharacters(std::initializer_list<NamedText> texts);

// A field's name from the caption of its label: without the access key ("(&N)") and the colon.
std::u16string FieldName(std::u16string_view caption);

// True when the text holds a line break (carriage return or line feed).
bool HasLineBreak(std::u16string_view text);

}  // namespace quillona
