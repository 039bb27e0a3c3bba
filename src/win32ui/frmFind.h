// SPDX-License-Identifier: GPL-3.0-or-later
// The find box: a small modeless window over the main window that selects the next account
// whose title or address holds the typed text. Its rules are in frmFindModel; this class copies
// the box's text in, shows the model's state, and has the main window show the selection.
#pragma once

#include "win32ui/Win.h"

#include <functional>

#include "forms/frmFindModel.h"
#include "win32ui/DialogProc.h"

namespace quillona::win32ui {

class frmFind {
  public:
    // `selected` runs after every search that may have moved the main window's selection, so
    // that the window shows it (and scrolls the row into view).
    frmFind(forms::frmMainModel& main, const clsAccounts& store, Prompt& prompt,
            std::function<void()> selected, HWND owner);
    ~frmFind();
    frmFind(const frmFind&) = delete;
    frmFind& operator=(const frmFind&) = delete;

    HWND hwnd() const { return window_; }
    forms::frmFindModel& model() { return model_; }

    // Shows the box, or brings it forward, with its text selected for typing over.
    void Open();
    // Enter and F3; Shift+F3.
    void cmdFindNext_Click();
    void cmdFindPrevious_Click();

    // The box's own keys, pressed anywhere in it: Enter and F3 find the next match, Shift+F3
    // the previous one. True when the key was one of them. The message loop offers every key
    // press of the box here before the dialog manager sees it.
    bool KeyDown(WPARAM key);

  private:
    friend INT_PTR CALLBACK DialogProc<frmFind>(HWND, UINT, WPARAM, LPARAM);
    INT_PTR Message(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void txtFind_Change();
    void Sync();

    forms::frmFindModel model_;
    std::function<void()> selected_;
    HWND window_ = nullptr;
    bool syncing_ = false;
};

}  // namespace quillona::win32ui
