// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's rules that the dialog manager leaves to the face: a label's access key moves the
// focus to its box, so a label whose box cannot take the focus (turned off or hidden) is turned
// off with it, and gives its key to no other control.
#pragma once

#include "win32ui/Win.h"

namespace quillona::win32ui {

// The control after `label` in the tab order of its parent (its box): the next sibling that is
// not a label, a group box or a picture; nullptr when there is none.
HWND BoxOfLabel(HWND label);

// Each label of `dialog` with an access key is turned off while its box is off or hidden, and
// on again (when this turned it off) once the box is back.
void FollowBoxes(HWND dialog);

}  // namespace quillona::win32ui
