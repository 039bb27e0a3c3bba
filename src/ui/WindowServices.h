// SPDX-License-Identifier: GPL-3.0-or-later
// The window services every window shares, in their Qt forms.
#pragma once

#include <QTreeView>
#include <QWidget>
#include <array>

namespace quillona::ui {

// Prepares the widget classes; Qt needs nothing beyond the application object. Always true.
bool InitControlClasses();
// Keeps the window above others, or not.
void SetWindowTopMost(QWidget* window, bool topMost);
// The list's column header stops looking and acting like buttons.
void FlattenListHeader(QTreeView* list);
// The system menu's items by position (0 restore ... 5 separator, 6 close): Qt has no menu to
// trim, so taking away the close item (5 and 6) takes away the window's close button.
void RemoveSystemMenuItems(QWidget* window, const std::array<bool, 7>& positions);

}  // namespace quillona::ui
