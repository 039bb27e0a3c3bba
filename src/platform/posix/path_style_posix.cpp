/*
 * Paths on this platform always use the POSIX style.
 */
#include "platform/path_style.h"

namespace quillona::platform {

PathStyle DefaultPathStyle() {
    return PathStyle::kPosix;
}

}  // namespace quillona::platform
