// SPDX-License-Identifier: GPL-3.0-or-later
// The find box's rules without a display: it looks for a piece of text in the titles and
// addresses of the main list and selects the row it finds as a click on it would. The list is
// never filtered: rows stay positions.
//
// Letter case is ignored for the ASCII letters A to Z only; other letters (full-width Latin,
// Greek, Cyrillic) are matched as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/Prompt.h"
#include "forms/Controls.h"

namespace quillona {
class clsAccounts;
}

namespace quillona::forms {

class frmMainModel;

inline constexpr char16_t kFindCaption[] = u"查找账号";
inline constexpr char16_t kNotFound[] = u"找不到：";

// True when `part` occurs in `text`, ASCII letters in either case.
bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view part);

// True when the title (as the list shows it) or the address of the account at the position
// contains `part`.
bool AccountMatches(const clsAccounts& store, std::int16_t position, std::u16string_view part);

// The first position that matches, starting at `from` (itself included when `includeFrom`)
// and going forward or back, round the ends of the list; `from` 0 starts at the first row
// going forward and at the last going back. 0 when none matches.
std::int16_t FindAccount(const clsAccounts& store, std::u16string_view part, std::int16_t from,
                         bool forward, bool includeFrom);

class frmFindModel {
  public:
    // The box works on the main window's selection and on the store it shows.
    frmFindModel(frmMainModel& main, const clsAccounts& store, Prompt& prompt);

    std::u16string Caption = kFindCaption;
    TextBoxState txtFind;
    ControlState cmdFindNext{false, u"查找下一个(&F)"};
    ControlState cmdFindPrevious{false, u"查找上一个(&B)"};
    LabelState lblStatus;  // "找不到：" and the text, while typing finds nothing

    void Form_Load();
    // The text changed (txtFind.Text): the first match from the selected row on, that row
    // included, so that typing more keeps a row that still matches. Without a match the
    // selection stays and lblStatus says so; the buttons need a text.
    void txtFind_Change();
    // The next (previous) match after (before) the selected row, round the ends of the list;
    // without one, the message "找不到：" and the text. True when a row was selected.
    bool cmdFindNext_Click();
    bool cmdFindPrevious_Click();
    // Ctrl+Enter: the account found (the selected row, when it holds the text) starts as 连接
    // starts it. True when it started.
    bool StartFound();

  private:
    bool Find(bool forward);
    void Select(std::int16_t row);

    frmMainModel& main_;
    const clsAccounts& store_;
    Prompt& prompt_;
};

}  // namespace quillona::forms
