// UTF-8 <-> UTF-16, for the edges where text arrives or leaves as UTF-8 (command lines,
// terminals, Linux file names). Invalid input becomes U+FFFD; nothing throws.
#pragma once

#include <string>
#include <string_view>

namespace quillona::platform {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace quillona::platform
