// SPDX-License-Identifier: GPL-3.0-or-later
// Code pages through ICU's Windows converters, which hold the same tables as Windows.
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <memory>

#include "platform/ansi.h"

namespace quillona::platform {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Set when a conversion of this thread met bytes that spell no character.
thread_local bool tSubstituted = false;

// Bytes that spell no character decode to "?", as the Windows code page tables give "?" for
// an unmapped sequence (WideCharToMultiByte then writes them back as "?").
void QuestionMarkToU(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                     UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) {
        return;
    }
    static const UChar kQuestion[] = {u'?'};
    tSubstituted = true;
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, kQuestion, 1, 0, err);
}

ConverterPtr OpenConverter(int codePage) {
    const char* name = codePage == kCodePageBig5 ? "windows-950-2000" : "windows-936-2000";
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open(name, &status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // Like WideCharToMultiByte: best-fit mappings are used, anything else becomes "?".
    ucnv_setFallback(conv.get(), true);
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(conv.get(), "?", 1, &status);
    status = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv.get(), QuestionMarkToU, nullptr, nullptr, nullptr, &status);
    return conv;
}

// One converter per code page and thread, opened on first use and reset before each call
// (a converter carries state between calls).
UConverter* Converter(int codePage) {
    thread_local ConverterPtr gbk;
    thread_local ConverterPtr big5;
    ConverterPtr& slot = codePage == kCodePageBig5 ? big5 : gbk;
    if (!slot) {
        slot = OpenConverter(codePage);
    }
    if (slot) {
        ucnv_reset(slot.get());
    }
    return slot.get();
}

}  // namespace

std::string ToCodePage(std::u16string_view text, int codePage) {
    if (text.empty()) {
        return {};
    }
    UConverter* conv = Converter(codePage);
    if (conv == nullptr) {
        return {};
    }
    std::string out(text.size() * 2 + 8, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()),
                                      reinterpret_cast<const UChar*>(text.data()),
                                      static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        return {};
    }
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::u16string FromCodePage(std::string_view bytes, int codePage) {
    if (bytes.empty()) {
        return {};
    }
    UConverter* conv = Converter(codePage);
    if (conv == nullptr) {
        return {};
    }
    std::u16string out(bytes.size() + 8, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n =
        ucnv_toUChars(conv, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) {
        return {};
    }
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string ToAnsi(std::u16string_view text) {
    return ToCodePage(text, kCodePageGbk);
}

std::u16string FromAnsi(std::string_view bytes) {
    bool exact = true;
    return FromAnsi(bytes, exact);
}

std::u16string FromAnsi(std::string_view bytes, bool& exact) {
    tSubstituted = false;
    // Most of an accounts file is ASCII (numbers, addresses, the passwords' hex). In the code
    // page 936 a byte below 0x80 is that ASCII character unless it is the second byte of a
    // pair, and every first byte (0x81 to 0xFE) takes the byte after it, whatever it is: the
    // text splits, at bytes below 0x80 that no pair takes, into ASCII runs copied as they are
    // and runs of the rest, which the converter takes as it would inside the whole text.
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = at;
        while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) < 0x80) {
            ++end;
        }
        if (end > at) {
            const std::size_t was = out.size();
            out.resize(was + (end - at));
            for (std::size_t i = at; i < end; ++i) {
                out[was + (i - at)] = static_cast<char16_t>(bytes[i]);
            }
            at = end;
        }
        while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x80) {
            const auto lead = static_cast<unsigned char>(bytes[end]);
            end += lead >= 0x81 && lead <= 0xFE && end + 1 < bytes.size() ? 2 : 1;
        }
        if (end > at) {
            const std::u16string part = FromCodePage(bytes.substr(at, end - at), kCodePageGbk);
            if (part.empty()) {
                return {};  // the converter failed: as for the whole text
            }
            out += part;
            at = end;
        }
    }
    exact = !tSubstituted;
    return out;
}

}  // namespace quillona::platform
