// SPDX-License-Identifier: GPL-3.0-or-later
// The date text the store puts into fresh and freed slots. (The stamp of an account's last
// use or change is basMainService::NowStamp.)
#pragma once

#include <ctime>
#include <string>

namespace quillona::dates {

// The machine's default date-time text (the Chinese short date and long time), e.g.
// 2026/12/12 16:05:00: year/month/day without leading zeros, a space, then hour without and
// minutes and seconds with a leading zero. Fresh and freed account slots carry it.
std::u16string DateTimeText(const std::tm& time);
std::u16string NowDateTimeText();

}  // namespace quillona::dates
