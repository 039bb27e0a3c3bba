// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/ToolsPanelModel.h"

#include "crypto/basMD5.h"

namespace quillona::forms {
namespace {

// Trims only U+0020 spaces at both ends: "  ab  " gives first 2 and last 3, so substr(2, 2) ==
// "ab". An all-space text gives "".
std::u16string TrimSpaces(const std::u16string& text) {
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// Changes only the ASCII letters A–Z and a–z; every other character, full-width letters included,
// passes through unchanged.
std::u16string Cased(std::u16string text, bool upper) {
    for (char16_t& c : text) {
        if (upper && c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        } else if (!upper && c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return text;
}

void RemoveAll(std::u16string& text, std::u16string_view what) {
    // After an erase the search resumes at the same index, because the text behind it has moved
    // left into that place.
    for (std::size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at)) {
        text.erase(at, what.size());
    }
}

}  // namespace

std::optional<std::u16string> AddressForLookup(const std::u16string& typed) {
    std::u16string s = TrimSpaces(typed);
    // The length is checked on the trimmed text, so "  a.b  " (three characters after trimming) is
    // refused.
    if (s.size() <= 4) {
        return std::nullopt;
    }
    s = Cased(std::move(s), false);
    if (s.find(u"://") != std::u16string::npos) {
        RemoveAll(s, u"http://");
        RemoveAll(s, u"https://");
        RemoveAll(s, u"ftp://");
    }
    return s;
}

std::optional<std::u16string> AddressForCookies(const std::u16string& typed) {
    std::u16string s = TrimSpaces(typed);
    if (s.size() <= 4) {
        return std::nullopt;
    }
    if (s.substr(0, 8).find(u"://") == std::u16string::npos) {
        s = u"http://" + s;
    }
    return TrimSpaces(s);
}

void ToolsPanelModel::cmdLowercase_Click() {
    // Both digests are made from txtString and re-cased after they are made, whatever case
    // MD5Digest returns them in.
    txtResult32 = Cased(basMD5::MD5Digest(txtString, 32), false);
    txtResult16 = Cased(basMD5::MD5Digest(txtString, 16), false);
}

void ToolsPanelModel::cmdUppercase_Click() {
    txtResult32 = Cased(basMD5::MD5Digest(txtString, 32), true);
    txtResult16 = Cased(basMD5::MD5Digest(txtString, 16), true);
}

void ToolsPanelModel::cmdHardInfo_Click(clsHardDiskInfo& disk) {
    // A true result from CurrentDrive(0) ends the handler and leaves all three boxes as they were.
    if (disk.CurrentDrive(0)) {
        return;
    }
    if (const DiskText t = disk.GetModelNumber(); !t.Error) {
        txtString = u"硬盘型号: " + t.Text;
    }
    if (const DiskText t = disk.GetSerialNumber(); !t.Error) {
        txtResult32 = u"序列号: " + t.Text;
    }
    if (const DiskText t = disk.GetFirmwareRevision(); !t.Error) {
        txtResult16 = u"固件版本: " + t.Text;
    }
}

// A refused entry leaves txtResult as it was; only an accepted address replaces it with what GetIP
// returns.
bool ToolsPanelModel::cmdGetAddress_Click(Prompt& prompt, const clsHostWsock& host) {
    const auto address = AddressForLookup(txtDomainName);
    if (!address) {
        prompt.MessageBox(kEnterDomain, kHintTitle, PromptIcon::kInformation, PromptButtons::kOk);
        return false;
    }
    txtResult = host.GetIP(*address);
    return true;
}

bool ToolsPanelModel::cmdGetCookies_Click(Prompt& prompt, const clsHostWsock& host) {
    const auto address = AddressForCookies(txtDomainName);
    if (!address) {
        prompt.MessageBox(kEnterDomain, kHintTitle, PromptIcon::kInformation, PromptButtons::kOk);
        return false;
    }
    txtResult = host.GetCookies(*address);
    return true;
}

}  // namespace quillona::forms
