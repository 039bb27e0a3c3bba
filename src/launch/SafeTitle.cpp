// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/SafeTitle.h"

namespace quillona {

bool IsSafeTitle(std::u16string_view title) {
    for (const char16_t c : title) {
        // A title fails on any control character below U+0020, on DEL, or on any of the nine
        // characters in the set; an empty title passes.
        if (c < 0x20 || c == 0x7F ||
            std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace quillona
