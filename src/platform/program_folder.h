// Where the running program lives.
#pragma once

#include <string>

namespace quillona::platform {

// The folder that holds the running program's file, without a trailing separator (except at a
// drive or file-system root).
std::u16string ProgramFolder();

}  // namespace quillona::platform
