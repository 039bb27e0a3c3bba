// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the deciphered text of Accounts.dat (ANSI code page bytes): the line reader never
// fails, what it reads saves as a text of the file's shape that reads back the same, and lines
// added after it read as they would alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ansi.h"
#include "store/clsAccounts.h"

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quillona::clsAccounts;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = quillona::platform::FromAnsi(bytes);
    clsAccounts first(u"");
    first.ParseAccountsText(text);
    const std::u16string saved = first.AccountsText();

    // "[Setting]" and its nine settings lines, "[User]", then one line of fourteen fields for
    // every account read.
    constexpr std::u16string_view kUserSection = u"\r\n[User]";
    const std::size_t user = saved.find(kUserSection);
    Check(saved.rfind(u"[Setting]\r\n", 0) == 0 && user != std::u16string::npos);
    std::size_t settingLines = 0;
    for (std::size_t at = 0; (at = saved.find(u"\r\n", at)) < user; at += 2) {
        ++settingLines;
    }
    Check(settingLines == 9);
    std::size_t accountLines = 0;
    std::size_t start = user + kUserSection.size();
    while (start < saved.size()) {
        Check(saved.compare(start, 2, u"\r\n") == 0);
        start += 2;
        const std::size_t end = std::min(saved.find(u"\r\n", start), saved.size());
        std::size_t commas = 0;
        for (std::size_t i = start; i < end; ++i) {
            commas += saved[i] == u',' ? 1 : 0;
        }
        Check(commas == 13);
        ++accountLines;
        start = end;
    }
    Check(accountLines == static_cast<std::size_t>(first.TotalAccounts()));
    // Every account read holds one of the positions 1 to n, each once: no hole, no twin.
    std::vector<bool> held(static_cast<std::size_t>(first.TotalAccounts()) + 1, false);
    for (const quillona::AccountRecord& r : first.Slots()) {
        if (r.Address.empty()) {
            continue;
        }
        Check(r.Index >= 1 && r.Index <= first.TotalAccounts() &&
              !held[static_cast<std::size_t>(r.Index)]);
        held[static_cast<std::size_t>(r.Index)] = true;
    }

    // The saved text reads back the same, as text and through the code page.
    clsAccounts second(u"");
    second.ParseAccountsText(saved);
    Check(second.TotalAccounts() == first.TotalAccounts() && second.AccountsText() == saved &&
          second.QQPath() == first.QQPath() && second.TMPath() == first.TMPath() &&
          second.QQGamePath() == first.QQGamePath());
    const std::u16string throughAnsi =
        quillona::platform::FromAnsi(quillona::platform::ToAnsi(saved));
    clsAccounts third(u"");
    third.ParseAccountsText(throughAnsi);
    Check(third.TotalAccounts() == first.TotalAccounts() && third.AccountsText() == throughAnsi);

    // Whatever came before, a settings section and an account line after a line break read as
    // they are written: a damaged line never spills into the lines after it.
    clsAccounts appended(u"");
    appended.ParseAccountsText(
        text +
        u"\r\n[Setting]\r\nQQPath=C:\\Fuzz\\qq.exe\r\nIsWindowTop=1\r\nIsMinSysTray=FALSE\r\n"
        u"[User]\r\n-7,title,10.0.0.1,user,ABCD,800,600,2,domain,3,2001/1/1/1:1,True,1,1");
    Check(appended.QQPath() == u"C:\\Fuzz\\qq.exe" && appended.Settings().IsWindowTop &&
          !appended.Settings().IsMinSysTray && appended.TMPath() == first.TMPath() &&
          appended.Settings().LoginPwd == first.Settings().LoginPwd &&
          appended.Settings().IsDblClkRun == first.Settings().IsDblClkRun);
    if (first.TotalAccounts() < INT16_MAX) {
        Check(appended.TotalAccounts() == first.TotalAccounts() + 1);
        quillona::AccountRecord last;
        last.Index = -7;
        last.Title = u"title";
        last.Address = u"10.0.0.1";
        last.Username = u"user";
        last.Password = u"ABCD";
        last.DesktopWidth = 800;
        last.DesktopHeight = 600;
        last.ScreenMode = 2;
        last.Domain = u"domain";
        last.Authentication = 3;
        last.LastDate = u"2001/1/1/1:1";
        last.Checked = true;
        last.Types = 1;
        last.Icons = 1;
        std::size_t slot = appended.Slots().size();
        while (slot > 0 && appended.Slots()[slot - 1].Address.empty()) {
            --slot;
        }
        Check(slot > 0);
        // The positions are renumbered 1 to n after a read: the account keeps its fields, and
        // its place among the positions read.
        const std::int16_t at = appended.Slots()[slot - 1].Index;
        Check(at >= 1 && at <= appended.TotalAccounts());
        last.Index = at;
        Check(appended.Slots()[slot - 1] == last);
    }
    return 0;
}
