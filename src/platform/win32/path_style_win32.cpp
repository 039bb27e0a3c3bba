// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/path_style.h"

namespace quillona::platform {

PathStyle DefaultPathStyle() {
    return PathStyle::kWindows;
}

}  // namespace quillona::platform
