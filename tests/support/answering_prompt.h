// SPDX-License-Identifier: GPL-3.0-or-later
// A prompt for tests that answers as told and records every box it was asked to show.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "app/Prompt.h"

namespace quillona::testing {

struct Asked {
    std::u16string text;
    std::u16string title;
    PromptIcon icon;
    PromptButtons buttons;
};

// Answers each question with the next of `answers` (Yes once none is left); a box with only OK
// gets OK and takes no answer from the queue.
class AnsweringPrompt final : public Prompt {
  public:
    PromptAnswer MessageBox(const std::u16string& text, const std::u16string& title,
                            PromptIcon icon, PromptButtons buttons) override {
        asked.push_back({text, title, icon, buttons});
        if (buttons == PromptButtons::kOk) {
            return PromptAnswer::kOk;
        }
        if (answers.empty()) {
            return PromptAnswer::kYes;
        }
        const PromptAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<PromptAnswer> answers;
    std::vector<Asked> asked;
};

}  // namespace quillona::testing
