// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/frmFindModel.h"

#include "forms/frmMainModel.h"
#include "store/ValueText.h"
#include "store/clsAccounts.h"

namespace quillona::forms {
// A part longer than the text can never fit, so it is refused before the scan.
bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view part) {
    if (part.size() > text.size()) {
        return false;
    }
    // Every start position where part still fits is tried. An empty part matches at position 0, so
    // it is found in any text.
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
        std::size_t k = 0;
        // Both sides are folded by LowerAscii, and the scan at this start stops at the first
        // character that differs.
        while (k < part.size() && LowerAscii(text[at + k]) == LowerAscii(part[k])) {
            ++k;
        }
        if (k == part.size()) {
            return true;
        }
    }
    return false;
}

bool AccountMatches(const clsAccounts& store, std::int16_t position, std::u16string_view part) {
    // A position with no record gives null and so no match.
    const AccountRecord* account = store.At(position);
    return account != nullptr && (ContainsIgnoringCase(account->ShownTitle(), part) ||
                                  ContainsIgnoringCase(account->Address, part));
}

std::int16_t FindAccount(const clsAccounts& store, std::u16string_view part, std::int16_t from,
                         bool forward, bool includeFrom) {
    // An empty store finds nothing; 0 is also the not-found result.
    const int total = store.TotalAccounts();
    if (total < 1) {
        return 0;
    }
    int row = from;
    // A from outside 1 to total, 0 included, starts at the first row going forward or at the last
    // going back. That start row is checked too.
    if (row < 1 || row > total) {
        row = forward ? 1 : total;
        includeFrom = true;
    }
    if (!includeFrom) {
        // Rows step round the ends. With 5 rows, forward from 5 gives 5 % 5 + 1 = 1, and back from
        // 1 gives (1 + 5 - 2) % 5 + 1 = 5.
        row = forward ? row % total + 1 : (row + total - 2) % total + 1;
    }
    // At most total rows are checked, each once, so the search ends even when nothing matches.
    for (int step = 0; step < total; ++step) {
        if (AccountMatches(store, static_cast<std::int16_t>(row), part)) {
            return static_cast<std::int16_t>(row);
        }
        row = forward ? row % total + 1 : (row + total - 2) % total + 1;
    }
    return 0;
}

frmFindModel::frmFindModel(frmMainModel& main, const clsAccounts& store, Prompt& prompt)
    : main_(main), store_(store), prompt_(prompt) {}

void frmFindModel::Form_Load() {
    txtFind = {};
    lblStatus = {};
    cmdFindNext.Enabled = false;
    cmdFindPrevious.Enabled = false;
}

void frmFindModel::txtFind_Change() {
    const bool any = !txtFind.Text.empty();
    cmdFindNext.Enabled = any;
    cmdFindPrevious.Enabled = any;
    lblStatus.Caption.clear();
    if (!any) {
        return;
    }
    // Starting at the selected row, that row included, keeps the selection in place while the
    // typed text still matches it.
    const std::int16_t row = FindAccount(store_, txtFind.Text, main_.SelectedRow, true, true);
    if (row == 0) {
        lblStatus.Caption = kNotFound + txtFind.Text;
        return;
    }
    Select(row);
}

bool frmFindModel::cmdFindNext_Click() {
    return Find(true);
}

bool frmFindModel::cmdFindPrevious_Click() {
    return Find(false);
}

bool frmFindModel::StartFound() {
    // The selected row is checked again, because the selection or the text may have changed since
    // the last find.
    if (txtFind.Text.empty() || !AccountMatches(store_, main_.SelectedRow, txtFind.Text)) {
        return false;
    }
    return main_.cmdConnection_Click();
}

bool frmFindModel::Find(bool forward) {
    if (txtFind.Text.empty()) {
        return false;
    }
    // The selected row itself is left out, so a further press moves on to the next match instead
    // of staying put.
    const std::int16_t row = FindAccount(store_, txtFind.Text, main_.SelectedRow, forward, false);
    if (row == 0) {
        lblStatus.Caption = kNotFound + txtFind.Text;
        prompt_.MessageBox(kNotFound + txtFind.Text, kFindCaption, PromptIcon::kInformation,
                           PromptButtons::kOk);
        return false;
    }
    lblStatus.Caption.clear();
    Select(row);
    return true;
}

// As a left click on the row: pressed, then released over it.
void frmFindModel::Select(std::int16_t row) {
    // A press on a row changes nothing in the main model; the release selects it and turns connect
    // on, as a real click does.
    main_.lvAccounts_MouseDown(row, MouseButton::kLeft);
    main_.lvAccounts_MouseUp(row, MouseButton::kLeft);
}

}  // namespace quillona::forms
