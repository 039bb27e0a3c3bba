// SPDX-License-Identifier: GPL-3.0-or-later
// The tools panel of the main window (Frame2) without a display: the MD5 calculator, the host
// name look-up, the cookie reader and the disk's identity, each a handler of one control. The
// program's panel and quillona-cli's ip, cookies and disk commands run these handlers.
#pragma once

#include <optional>
#include <string>

#include "app/Prompt.h"
#include "tools/clsHardDiskInfo.h"
#include "tools/clsHostWsock.h"

namespace quillona::forms {

inline constexpr char16_t kEnterDomain[] = u"请输入正确的域名";

// What the address look-up asks for: the text trimmed, lower-cased, with every "http://",
// "https://" and "ftp://" removed when it holds "://". Nothing when it is 4 characters or
// fewer after trimming.
std::optional<std::u16string> AddressForLookup(const std::u16string& typed);
// What the cookie reader asks for: the text trimmed, with "http://" in front when its first 8
// characters hold no "://". Nothing when it is 4 characters or fewer after trimming.
std::optional<std::u16string> AddressForCookies(const std::u16string& typed);

class ToolsPanelModel {
  public:
    // Frame3, the MD5 group, and Frame4, the address group; all start empty.
    std::u16string txtString, txtResult32, txtResult16;
    std::u16string txtDomainName, txtResult;

    // The 32- and 16-digit digests of txtString, in lower case or in capitals.
    void cmdLowercase_Click();
    void cmdUppercase_Click();
    // The first drive's model, serial number and firmware revision into the three MD5 boxes,
    // each with its prefix; a step that fails leaves its box as it was.
    void cmdHardInfo_Click(clsHardDiskInfo& disk);
    // txtResult becomes the host's address, or the cookies of the address; an entry that is
    // too short gets "请输入正确的域名" (title "提示", information) and changes nothing (false).
    bool cmdGetAddress_Click(Prompt& prompt, const clsHostWsock& host);
    bool cmdGetCookies_Click(Prompt& prompt, const clsHostWsock& host);

    // Each label empties its own box.
    void lblString_Click() { txtString.clear(); }
    void lblResult32_Click() { txtResult32.clear(); }
    void lblResult16_Click() { txtResult16.clear(); }
    void Label1_Click() { txtDomainName.clear(); }
    void Label2_Click() { txtResult.clear(); }
};

}  // namespace quillona::forms
