#include "store/AccountFields.h"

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

}  // namespace quillona
