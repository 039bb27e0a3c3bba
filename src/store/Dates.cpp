// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Dates.h"

#include <string>

#include "app/basMainService.h"

namespace quillona::dates {
namespace {

using basMainService::NumberText;

// When localtime fails, a zeroed tm is returned instead of a null pointer being dereferenced.
std::tm Now() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);  // the store lives on one thread
    // A zeroed tm prints as year 1900, month 1, day 0, 0:00:00.
    return local != nullptr ? *local : std::tm{};
}

}  // namespace

std::u16string DateTimeText(const std::tm& t) {
    // tm counts years from 1900 and months from 0, hence the two additions.
    return NumberText(t.tm_year + 1900) + u"/" + NumberText(t.tm_mon + 1) + u"/" +
           NumberText(t.tm_mday) + u" " + NumberText(t.tm_hour) + u":" + NumberText(t.tm_min, 2) +
           u":" + NumberText(t.tm_sec, 2);
}

std::u16string NowDateTimeText() {
    return DateTimeText(Now());
}

}  // namespace quillona::dates
