// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/AccountFields.h"

#include "platform/ansi.h"

namespace quillona {

bool HasLineBreak(std::u16string_view text) {
    return text.find_first_of(u"\r\n") != std::u16string_view::npos;
}

std::optional<std::u16string> CheckAccountFields(std::u16string_view title,
                                                 std::u16string_view address,
                                                 std::u16string_view username,
                                                 std::u16string_view domain) {
    // The first of the four fields that holds a comma, CR or LF returns the one shared message,
    // which does not say which field it was.
    for (const std::u16string_view field : {title, address, username, domain}) {
        if (field.find_first_of(u",\r\n") != std::u16string_view::npos) {
            return std::u16string(kAccountFieldsMessage);
        }
    }
    return std::nullopt;
}

std::optional<std::u16string> CheckSavableCharacters(std::initializer_list<NamedText> texts) {
    for (const NamedText& field : texts) {
        const std::u16string_view text = field.text;
        // npos means the whole text can be saved, so the next field is checked.
        const std::size_t at = platform::FirstUnitNotInAnsi(text);
        if (at == std::u16string_view::npos) {
            continue;
        }
        // A character beyond U+FFFF is shown whole, not as half of its surrogate pair.
        const bool pair = text[at] >= 0xD800 && text[at] <= 0xDBFF && at + 1 < text.size() &&
                          text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
        // For example, a text of "a" followed by U+1F600 stops at 1, finds a high and a low
        // surrogate, and quotes both units after the field's name and the message.
        return std::u16string(field.name) + kUnsavableCharacterMessage +
               std::u16string(text.substr(at, pair ? 2 : 1));
    }
    return std::nullopt;
}

// For example, "User name(&U)：" loses the full-width colon, then "(&U)", giving "User name".
// Trailing spaces and colons are trimmed before that suffix is cut, so a space before "(&U)"
// stays. Only the first ampersand inside is removed.
std::u16string FieldName(std::u16string_view caption) {
    std::u16string name(caption);
    while (!name.empty() && (name.back() == u'：' || name.back() == u':' || name.back() == u' ')) {
        name.pop_back();
    }
    // "(&N)" at the end, or an ampersand before a letter inside.
    if (name.size() >= 4 && name.back() == u')' && name[name.size() - 4] == u'(' &&
        name[name.size() - 3] == u'&') {
        name.resize(name.size() - 4);
    }
    if (const std::size_t amp = name.find(u'&'); amp != std::u16string::npos) {
        name.erase(amp, 1);
    }
    return name;
}

}  // namespace quillona
