// SPDX-License-Identifier: GPL-3.0-or-later
// How the machine writes file paths: which separator it uses and what makes a path absolute.
// The path rules of the core are pure functions of a style, so both styles can be checked on
// either machine; this is where the running machine's style comes from.
#pragma once

namespace quillona::platform {

enum class PathStyle {
    kWindows,  // "\" separates; a path holding ":" (a drive) is absolute
    kPosix,    // "/" separates; a path starting with "/" is absolute
};

// The style of the machine the program runs on.
PathStyle DefaultPathStyle();

}  // namespace quillona::platform
