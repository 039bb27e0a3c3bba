// SPDX-License-Identifier: GPL-3.0-or-later
// The about box: the product, its version and two links.
#pragma once

#include "win32ui/Win.h"

namespace quillona::win32ui {

inline constexpr char16_t kSupportForum[] = u"https://quillona.example.org/forum/";

// Shows the about box modally, owned by `owner`; above other windows with `windowTop`.
void ShowAbout(HWND owner, bool windowTop);

}  // namespace quillona::win32ui
