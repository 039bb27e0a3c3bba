// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up password gate: a modeless dialog over frmLoginModel. The right password closes
// it and opens the main window; the exit button ends the program.
#pragma once

#include "win32ui/Win.h"

#include <functional>

#include "forms/frmLoginModel.h"
#include "win32ui/DialogProc.h"

namespace quillona::win32ui {

class frmLogin {
  public:
    frmLogin(const Settings& settings, Prompt& prompt, HICON icon);
    ~frmLogin();
    frmLogin(const frmLogin&) = delete;
    frmLogin& operator=(const frmLogin&) = delete;

    HWND hwnd() const { return window_; }
    void Show();

    // What the gate's two ends do: the right password, and the exit button.
    std::function<void()> Opened;
    std::function<void()> Exit;

    forms::frmLoginModel& model() { return model_; }

  private:
    friend INT_PTR CALLBACK DialogProc<frmLogin>(HWND, UINT, WPARAM, LPARAM);
    INT_PTR Message(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void cmdOK_Click();

    forms::frmLoginModel model_;
    Prompt& prompt_;
    HICON icon_;
    HWND window_ = nullptr;
};

}  // namespace quillona::win32ui
