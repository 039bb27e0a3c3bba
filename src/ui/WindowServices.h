// SPDX-License-Identifier: GPL-3.0-or-later
// The window services every window shares, in their Qt forms.
#pragma once

#include <QLineEdit>
#include <QTreeView>
#include <QWidget>
#include <array>
#include <initializer_list>

namespace quillona::ui {

// Prepares the widget classes; Qt needs nothing beyond the application object. Always true.
bool InitControlClasses();
// Qt's own texts (the standard buttons, the file dialog) in Simplified Chinese, as the rest of
// the program is, whatever the locale: from Qt's translations installed on the system. False
// when they are not there (the program then shows them in English).
bool LoadToolkitTranslations();
// Keeps the window above others, or not.
void SetWindowTopMost(QWidget* window, bool topMost);
// The list's column header stops looking and acting like buttons.
void FlattenListHeader(QTreeView* list);
// The system menu's items by position (0 restore ... 5 separator, 6 close): Qt has no menu to
// trim, so taking away the close item (5 and 6) takes away the window's close button.
void RemoveSystemMenuItems(QWidget* window, const std::array<bool, 7>& positions);
// Controls that come and go keep their room, so that the rest of the window stays in place.
void KeepRoomWhenHidden(std::initializer_list<QWidget*> controls);
// A label whose box is off is off too: it takes no access key away from a control that is on.
void LabelsFollowTheirBoxes(QWidget* window);
// A box for a number is as wide as the digits it takes, at its font.
void FitToDigits(QLineEdit* box, int digits);
// A width the forms give in pixels at the 9-point font they were drawn with, at the widget's
// font: list columns widen with the text they show.
int AtFontSize(const QWidget* widget, int pixelsAt9Points);

}  // namespace quillona::ui
