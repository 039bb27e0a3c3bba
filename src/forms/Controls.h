// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the controls a form model keeps, as plain fields that the windows copy.
#pragma once

#include <string>

namespace quillona::forms {

// A button or menu item.
struct ControlState {
    bool Enabled = true;
    std::u16string Caption;
};

// A text box: its text, whether it takes input, and whether it is shown.
struct TextBoxState {
    std::u16string Text;
    bool Enabled = true;
    bool Visible = true;
};

// A check box.
struct CheckBoxState {
    bool Value = false;
    bool Enabled = true;
    bool Visible = true;
    std::u16string Caption;
};

// A label.
struct LabelState {
    std::u16string Caption;
    bool Enabled = true;
    bool Visible = true;
};

// The mouse button a press or release was made with, by the codes the windows' mouse events
// give (left 1, right 2, middle 4).
enum class MouseButton { kNone = 0, kLeft = 1, kRight = 2, kMiddle = 4 };

// A drop-down list: the selected entry (0-based) among fixed entries. A locked list shows its
// entry but cannot be changed.
struct ListState {
    int ListIndex = 0;
    bool Enabled = true;
    bool Locked = false;
};

// One control of a form model's table: its name (the Qt form's object name, and the Win32
// control id after "IDC_") and the model's field that holds its state. The faces loop over a
// model's tables to show its state and to read back what the user changed.
template <class Model, class State>
struct NamedControl {
    const char* name;
    State Model::*state;
};

}  // namespace quillona::forms
