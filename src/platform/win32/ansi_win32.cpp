// SPDX-License-Identifier: GPL-3.0-or-later
// Code pages through the operating system's own conversions: the ANSI code page of the machine, and
// code page 950 by number.
#include <windows.h>

#include "platform/ansi.h"

namespace quillona::platform {
namespace {

std::string Encode(std::u16string_view text, UINT codePage) {
    if (text.empty()) {
        return {};
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int units = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(codePage, 0, wide, units, nullptr, 0, "?", nullptr);
    if (n <= 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, wide, units, out.data(), n, "?", nullptr);
    return out;
}

// `exact`, when given, is cleared when some bytes spell no character of the code page: the
// strict conversion refuses them, and the text is then converted with its stand-ins.
std::u16string Decode(std::string_view bytes, UINT codePage, bool* exact = nullptr) {
    if (bytes.empty()) {
        return {};
    }
    const int count = static_cast<int>(bytes.size());
    int n = MultiByteToWideChar(codePage, exact != nullptr ? MB_ERR_INVALID_CHARS : 0, bytes.data(),
                                count, nullptr, 0);
    if (n <= 0 && exact != nullptr && GetLastError() == ERROR_NO_UNICODE_TRANSLATION) {
        *exact = false;
        n = MultiByteToWideChar(codePage, 0, bytes.data(), count, nullptr, 0);
    }
    if (n <= 0) {
        return {};
    }
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), count, reinterpret_cast<wchar_t*>(out.data()),
                        n);
    return out;
}

}  // namespace

std::string ToCodePage(std::u16string_view text, int codePage) {
    return Encode(text, static_cast<UINT>(codePage));
}

std::u16string FromCodePage(std::string_view bytes, int codePage) {
    return Decode(bytes, static_cast<UINT>(codePage));
}

std::string ToAnsi(std::u16string_view text) {
    return Encode(text, CP_ACP);
}

std::u16string FromAnsi(std::string_view bytes) {
    return Decode(bytes, CP_ACP);
}

std::u16string FromAnsi(std::string_view bytes, bool& exact) {
    exact = true;
    return Decode(bytes, CP_ACP, &exact);
}

}  // namespace quillona::platform
