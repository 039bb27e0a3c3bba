// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's tools panel (Frame2): a child dialog over ToolsPanelModel.
#pragma once

#include "win32ui/Win.h"

#include <string>

#include "forms/ToolsPanelModel.h"
#include "win32ui/DialogProc.h"

namespace quillona::win32ui {

class ToolsPanel {
  public:
    ToolsPanel(Prompt& prompt, std::u16string profileFolder, HWND parent);
    ~ToolsPanel();
    ToolsPanel(const ToolsPanel&) = delete;
    ToolsPanel& operator=(const ToolsPanel&) = delete;

    HWND hwnd() const { return window_; }
    forms::ToolsPanelModel& model() { return model_; }

  private:
    friend INT_PTR CALLBACK DialogProc<ToolsPanel>(HWND, UINT, WPARAM, LPARAM);
    INT_PTR Message(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void Command(int id);
    // Moves the controls sideways so that they stand in the middle of the panel, as in Qt.
    void CentreControls();
    void Take();
    void Show();

    forms::ToolsPanelModel model_;
    Prompt& prompt_;
    std::u16string profileFolder_;
    HWND window_ = nullptr;
};

}  // namespace quillona::win32ui
