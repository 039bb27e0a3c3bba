// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ValueText.h"

#include <string>

namespace quillona {
namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// A number text taken apart: value = (negative ? -1 : 1) * 0.digits * 10^point, with `digits`
// free of leading zeros (empty for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    long point = 0;
};

std::optional<Decimal> ParseDecimal(std::u16string_view text) {
    text = TrimBlanks(text);
    Decimal d;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        d.negative = text[i] == u'-';
        ++i;
    }
    std::string all;  // every mantissa digit
    long before = 0;  // how many of them stand before the decimal point
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            all += static_cast<char>(text[i]);
            if (!seenPoint) {
                ++before;
            }
        } else if (text[i] == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (all.empty()) {
        return std::nullopt;
    }
    long exponent = 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        if (i == text.size() || !IsDigit(text[i])) {
            return std::nullopt;
        }
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            // Far beyond any length a text can have: the value is then huge or nearly zero.
            if (exponent < 100'000'000) {
                exponent = exponent * 10 + (text[i] - u'0');
            }
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) {
        return d;  // zero
    }
    const std::size_t last = all.find_last_not_of('0');
    d.digits = all.substr(first, last - first + 1);
    d.point = before - static_cast<long>(first) + exponent;
    return d;
}

}  // namespace

std::optional<std::int16_t> TextToInt16(std::u16string_view text) {
    // The common case, as the accounts file writes its numbers: an optional minus and up to
    // five digits. Everything else takes the general conversion below.
    const std::size_t sign = !text.empty() && text[0] == u'-' ? 1 : 0;
    if (text.size() > sign && text.size() - sign <= 5) {
        long value = 0;
        std::size_t i = sign;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            value = value * 10 + (text[i] - u'0');
        }
        if (i == text.size()) {
            value = sign != 0 ? -value : value;
            if (value < -32768 || value > 32767) {
                return std::nullopt;
            }
            return static_cast<std::int16_t>(value);
        }
    }
    const auto d = ParseDecimal(text);
    if (!d) {
        return std::nullopt;
    }
    if (d->digits.empty()) {
        return std::int16_t{0};
    }
    if (d->point > 5) {
        return std::nullopt;  // at least 100000
    }
    // The whole part, then the digit after it and whether anything follows that.
    long whole = 0;
    for (long k = 0; k < d->point; ++k) {
        const auto at = static_cast<std::size_t>(k);
        whole = whole * 10 + (at < d->digits.size() ? d->digits[at] - '0' : 0);
    }
    int next = 0;
    bool rest = false;
    if (d->point >= 0) {
        const auto at = static_cast<std::size_t>(d->point);
        if (at < d->digits.size()) {
            next = d->digits[at] - '0';
            rest = at + 1 < d->digits.size();  // the digits end in a non-zero one
        }
    } else {
        rest = true;  // below 0.1: nothing to round up
    }
    if (next > 5 || (next == 5 && (rest || whole % 2 == 1))) {
        ++whole;
    }
    const long value = d->negative ? -whole : whole;
    if (value < -32768 || value > 32767) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

std::optional<bool> TextToBoolean(std::u16string_view text) {
    const std::u16string_view word = TrimBlanks(text);
    auto same = [word](std::u16string_view name) {
        if (word.size() != name.size()) {
            return false;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char16_t c = (word[i] >= u'a' && word[i] <= u'z') ? word[i] - 32 : word[i];
            if (c != name[i]) {
                return false;
            }
        }
        return true;
    };
    if (same(u"TRUE")) {
        return true;
    }
    if (same(u"FALSE")) {
        return false;
    }
    const auto d = ParseDecimal(text);
    if (!d) {
        return std::nullopt;
    }
    return !d->digits.empty();
}

std::u16string_view TrimBlanks(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::u16string LowerAscii(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& c : lower) {
        c = LowerAscii(c);
    }
    return lower;
}

}  // namespace quillona
