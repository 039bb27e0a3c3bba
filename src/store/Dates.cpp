#include "store/Dates.h"

#include <string>

namespace quillona::dates {
namespace {

std::u16string Number(int n, bool twoDigits = false) {
    std::string s = std::to_string(n);
    if (twoDigits && s.size() < 2) {
        s.insert(s.begin(), '0');
    }
    return std::u16string(s.begin(), s.end());
}

std::tm Now() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);  // the store lives on one thread
    return local != nullptr ? *local : std::tm{};
}

}  // namespace

std::u16string DateTimeText(const std::tm& t) {
    return Number(t.tm_year + 1900) + u"/" + Number(t.tm_mon + 1) + u"/" + Number(t.tm_mday) +
           u" " + Number(t.tm_hour) + u":" + Number(t.tm_min, true) + u":" + Number(t.tm_sec, true);
}

std::u16string NowDateTimeText() {
    return DateTimeText(Now());
}

}  // namespace quillona::dates
