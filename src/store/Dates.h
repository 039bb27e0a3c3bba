// The date texts the store puts into accounts.
#pragma once

#include <ctime>
#include <string>

namespace quillona::dates {

// Year/month/day/hour:minute without leading zeros, e.g. 2008/6/1/9:5: the stamp of an
// account's last use or change.
std::u16string Stamp(const std::tm& time);
std::u16string NowStamp();

// The machine's default date-time text (the Chinese short date and long time), e.g.
// 2026/12/12 16:05:00: year/month/day without leading zeros, a space, then hour without and
// minutes and seconds with a leading zero. Fresh and freed account slots carry it.
std::u16string DateTimeText(const std::tm& time);
std::u16string NowDateTimeText();

}  // namespace quillona::dates
