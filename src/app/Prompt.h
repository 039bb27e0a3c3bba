// SPDX-License-Identifier: GPL-3.0-or-later
// How the core tells the user something: a message box that the program shows with its own
// windows and that tests answer as told. Core code never opens a window itself.
#pragma once

#include <string>

namespace quillona {

enum class PromptIcon { kNone, kInformation, kQuestion, kWarning, kError };
enum class PromptButtons { kOk, kOkCancel, kYesNo };
enum class PromptAnswer { kOk, kCancel, kYes, kNo };

// The application title, carried by a box without a title of its own.
inline constexpr char16_t kAppTitle[] = u"Quillona";
// The title of the information box that refuses bad input.
inline constexpr char16_t kHintTitle[] = u"提示";

class Prompt {
  public:
    virtual ~Prompt() = default;
    virtual PromptAnswer MessageBox(const std::u16string& text, const std::u16string& title,
                                    PromptIcon icon, PromptButtons buttons) = 0;
};

}  // namespace quillona
