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
    for (const std::u16string_view field : {title, address, username, domain}) {
        if (field.find_first_of(u",\r\n") != std::u16string_view::npos) {
            return std::u16string(kAccountFieldsMessage);
        }
    }
    return std::nullopt;
}

std::optional<std::u16string> CheckSavableCharacters(std::u16string_view title,
                                                     std::u16string_view address,
                                                     std::u16string_view username,
                                                     std::u16string_view domain,
                                                     std::u16string_view password) {
    for (const std::u16string_view field : {title, address, username, domain, password}) {
        const std::size_t at = platform::FirstUnitNotInAnsi(field);
        if (at == std::u16string_view::npos) {
            continue;
        }
        // A character beyond U+FFFF is shown whole, not as half of its surrogate pair.
        const bool pair = field[at] >= 0xD800 && field[at] <= 0xDBFF && at + 1 < field.size() &&
                          field[at + 1] >= 0xDC00 && field[at + 1] <= 0xDFFF;
        return kUnsavableCharacterMessage + std::u16string(field.substr(at, pair ? 2 : 1));
    }
    if (HasLineBreak(password)) {
        return kUnsavableCharacterMessage + std::u16string(u"换行符");
    }
    return std::nullopt;
}

}  // namespace quillona
