// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' named controls: the names of the form models' tables (forms::NamedControl) to the
// control ids of resource.h, one table per window, since two windows may have a control of the
// same name (txtPassword is the gate's, the editor's and the encryption window's). A control's
// id is "IDC_" and its name, and its entry is made from the name alone, so that it cannot be
// paired with another control's id; a control whose id carries its window's mark in resource.h
// (IDC_txtEdPassword for the editor's txtPassword) names that id beside its own name, and no
// two entries of a window may share a name or an id. A name missing from its window's table has
// no id (0), which each window refuses at compile time (EveryControlHasId).
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "win32ui/resource.h"

namespace quillona::win32ui {

struct ControlIdEntry {
    std::string_view name;
    int id;
};

#define QUILLONA_NAMED_CONTROL(name) (ControlIdEntry{#name, IDC_##name})
#define QUILLONA_MARKED_CONTROL(name, marked) (ControlIdEntry{#name, IDC_##marked})

// frmMain: forms::kMainButtons.
inline constexpr ControlIdEntry kMainControls[] = {
    QUILLONA_NAMED_CONTROL(cmdConnection), QUILLONA_NAMED_CONTROL(cmdNewAccounts),
    QUILLONA_NAMED_CONTROL(cmdModify),     QUILLONA_NAMED_CONTROL(cmdRemove),
    QUILLONA_NAMED_CONTROL(cmdUp),         QUILLONA_NAMED_CONTROL(cmdDown),
    QUILLONA_NAMED_CONTROL(cmdHelp),       QUILLONA_NAMED_CONTROL(cmdAbout),
    QUILLONA_NAMED_CONTROL(cmdCancel),     QUILLONA_NAMED_CONTROL(cmdAdvanced),
    QUILLONA_NAMED_CONTROL(cmdOption),
};

// frmNewAccounts: forms::kEditorTextBoxes, kEditorLists, kEditorCheckBoxes and kEditorLabels.
inline constexpr ControlIdEntry kEditorControls[] = {
    QUILLONA_NAMED_CONTROL(txtTitle),         QUILLONA_NAMED_CONTROL(txtAddress),
    QUILLONA_NAMED_CONTROL(txtUsername),      QUILLONA_MARKED_CONTROL(txtPassword, txtEdPassword),
    QUILLONA_NAMED_CONTROL(txtDomain),        QUILLONA_NAMED_CONTROL(txtDesktopWidth),
    QUILLONA_NAMED_CONTROL(txtDesktopHeight), QUILLONA_NAMED_CONTROL(cbAuthentication),
    QUILLONA_NAMED_CONTROL(cmLinkType),       QUILLONA_NAMED_CONTROL(chkScreen),
    QUILLONA_NAMED_CONTROL(chkIcons),         QUILLONA_MARKED_CONTROL(Label2, EdLabel2),
};

// frmAdvanced: forms::kAdvancedCheckBoxes, kAdvancedButtons, kAdvancedTextBoxes and
// kAdvancedLabels.
inline constexpr ControlIdEntry kAdvancedControls[] = {
    QUILLONA_NAMED_CONTROL(chkWindowTop),
    QUILLONA_NAMED_CONTROL(chkMinSysTray),
    QUILLONA_NAMED_CONTROL(chkSaveRdpFile),
    QUILLONA_NAMED_CONTROL(chkDblClkRun),
    QUILLONA_NAMED_CONTROL(chkCloseAfterRun),
    QUILLONA_MARKED_CONTROL(cmdBrowse, cmdAdvBrowse),
    QUILLONA_MARKED_CONTROL(cmdClear, cmdAdvClear),
    QUILLONA_NAMED_CONTROL(cmdSetPassword),
    QUILLONA_NAMED_CONTROL(txtOldPassword),
    QUILLONA_NAMED_CONTROL(txtNewPassword),
    QUILLONA_NAMED_CONTROL(txtConfirm),
    QUILLONA_NAMED_CONTROL(lblOldPassword),
    QUILLONA_NAMED_CONTROL(lblNewPassword),
    QUILLONA_NAMED_CONTROL(lblConfirm),
    QUILLONA_NAMED_CONTROL(lblTips),
};

#undef QUILLONA_MARKED_CONTROL
#undef QUILLONA_NAMED_CONTROL

// The control id of the control called `name` among a window's controls; 0 for a name the
// window has no control by.
constexpr int ControlId(std::span<const ControlIdEntry> window, std::string_view name) {
    for (const ControlIdEntry& control : window) {
        if (control.name == name) {
            return control.id;
        }
    }
    return 0;
}

// Whether every control of a model's table (forms::NamedControl) has an id among a window's
// controls.
template <class Table>
constexpr bool EveryControlHasId(std::span<const ControlIdEntry> window, const Table& table) {
    return std::ranges::all_of(
        table, [window](const auto& control) { return ControlId(window, control.name) != 0; });
}

// Whether no two of a window's controls share a name or an id.
constexpr bool NamesAndIdsApart(std::span<const ControlIdEntry> window) {
    for (std::size_t i = 0; i < window.size(); ++i) {
        for (std::size_t j = i + 1; j < window.size(); ++j) {
            if (window[i].name == window[j].name || window[i].id == window[j].id) {
                return false;
            }
        }
    }
    return true;
}

static_assert(NamesAndIdsApart(kMainControls), "two of frmMain's controls share a name or an id");
static_assert(NamesAndIdsApart(kEditorControls),
              "two of frmNewAccounts' controls share a name or an id");
static_assert(NamesAndIdsApart(kAdvancedControls),
              "two of frmAdvanced's controls share a name or an id");

}  // namespace quillona::win32ui
