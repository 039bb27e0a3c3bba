// SPDX-License-Identifier: GPL-3.0-or-later
// The tools panel's rules: the MD5 buttons, the address and cookie entries, the labels, and
// the disk button.
#include <gtest/gtest.h>

#include "forms/ToolsPanelModel.h"
#include "launch/launch_support.h"
#include "support/text.h"

namespace quillona::forms {
namespace {

// Lookup names are trimmed and lower-cased, and entries under five characters after trimming are
// refused. The http, https and ftp schemes are removed wherever they occur, as the query case
// shows, while mailto is kept.
TEST(ToolsPanelTest, EntriesForTheAddressLookUp) {
    const std::pair<std::u16string, std::optional<std::u16string>> cases[] = {
        {u"  abcd  ", std::nullopt},  // four characters once trimmed
        {u"abcde", u"abcde"},
        {u" HTTP://WWW.Example.COM/path ", u"www.example.com/path"},
        {u"ftp://files.example.com:21", u"files.example.com:21"},
        {u"https://a.example/x?https://b", u"a.example/x?b"},
        {u"Host.Example", u"host.example"},  // no "://": nothing removed, still lower-cased
        {u"mailto://x.example", u"mailto://x.example"},
    };
    for (const auto& [typed, asked] : cases) {
        // The typed text is streamed as UTF-8 so that a failing check names its case.
        EXPECT_EQ(AddressForLookup(typed), asked) << testing::Utf8(typed);
    }
}

TEST(ToolsPanelTest, EntriesForTheCookieReader) {
    const std::pair<std::u16string, std::optional<std::u16string>> cases[] = {
        {u"a.cn", std::nullopt},
        {u"  a.com  ", u"http://a.com"},  // five characters once trimmed: the shortest taken
        {u" www.Example.com ", u"http://www.Example.com"},  // not lower-cased
        {u"https://secure.example", u"https://secure.example"},
        {u"ftp://files.example", u"ftp://files.example"},
        {u"abcdefgh://x", u"http://abcdefgh://x"},  // "://" after the eighth character
        {u"abcde://x", u"abcde://x"},
    };
    for (const auto& [typed, asked] : cases) {
        EXPECT_EQ(AddressForCookies(typed), asked) << testing::Utf8(typed);
    }
}

TEST(ToolsPanelTest, TheMd5ButtonsAndTheLabels) {
    ToolsPanelModel panel;
    panel.cmdLowercase_Click();  // the empty text: RFC 1321's first digest
    EXPECT_EQ(panel.txtResult32, u"d41d8cd98f00b204e9800998ecf8427e");
    // The 16-digit result is the middle of the 32-digit one, digits 9 through 24, in the same
    // letter case.
    EXPECT_EQ(panel.txtResult16, u"8f00b204e9800998");
    panel.txtString = u"abc";
    panel.cmdUppercase_Click();
    EXPECT_EQ(panel.txtResult32, u"900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(panel.txtResult16, u"3CD24FB0D6963F7D");

    panel.txtDomainName = u"d";
    panel.txtResult = u"r";
    // Clicking this label empties only its own box, and the other boxes keep their text.
    panel.lblResult32_Click();
    EXPECT_EQ(panel.txtResult32, u"");
    EXPECT_EQ(panel.txtString, u"abc");
    EXPECT_EQ(panel.txtResult16, u"3CD24FB0D6963F7D");
    panel.lblString_Click();
    panel.lblResult16_Click();
    panel.Label1_Click();
    // txtResult survives lblString, lblResult16 and Label1, and only after Label2 are all four
    // boxes empty.
    EXPECT_EQ(panel.txtResult, u"r");
    panel.Label2_Click();
    EXPECT_EQ(panel.txtString + panel.txtResult16 + panel.txtDomainName + panel.txtResult, u"");
}

TEST(ToolsPanelTest, TheAddressButtonsRefuseShortEntriesAndShowWhatComes) {
    testing::RecordingPrompt prompt;
    std::vector<std::u16string> asked;
    const clsHostWsock host(prompt, {}, [&asked](const std::u16string& name) {
        asked.push_back(name);
        return name == u"www.example.com" ? std::optional(platform::IPv4Address{93, 184, 216, 34})
                                          : std::nullopt;
    });
    ToolsPanelModel panel;
    panel.txtResult = u"before";
    panel.txtDomainName = u" a.cn ";
    // Both buttons trim " a.cn " to four characters and return false. Each one shows one
    // information prompt without calling the resolver or touching txtResult.
    EXPECT_FALSE(panel.cmdGetAddress_Click(prompt, host));
    EXPECT_FALSE(panel.cmdGetCookies_Click(prompt, host));
    EXPECT_EQ(panel.txtResult, u"before");
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].text, u"请输入正确的域名");
    EXPECT_EQ(prompt.shown[0].title, u"提示");
    EXPECT_EQ(prompt.shown[0].icon, PromptIcon::kInformation);
    EXPECT_TRUE(asked.empty());

    panel.txtDomainName = u"http://WWW.example.com";
    // The scheme is stripped and the name lower-cased before the resolver sees it, and the answer
    // is written in dotted form.
    EXPECT_TRUE(panel.cmdGetAddress_Click(prompt, host));
    EXPECT_EQ(panel.txtResult, u"93.184.216.34");
    panel.txtDomainName = u"unknown.example";
    // A name the resolver cannot answer still returns true, leaves txtResult empty and adds no
    // prompt.
    EXPECT_TRUE(panel.cmdGetAddress_Click(prompt, host));
    EXPECT_EQ(panel.txtResult, u"");  // shown as it comes
    EXPECT_EQ(prompt.shown.size(), 2u);
}

TEST(ToolsPanelTest, TheDiskButtonOverwritesTheMd5BoxesStepByStep) {
    // The block is all zeros, so every field except the model reads as empty.
    platform::IdentifyBlock data{};
    const std::string model = "DISK MODEL  ";  // stored with each pair of bytes swapped
    for (std::size_t i = 0; i < model.size(); i += 2) {
        // The model is written from byte offset 54 onward.
        data[54 + i] = static_cast<std::uint8_t>(model[i + 1]);
        data[54 + i + 1] = static_cast<std::uint8_t>(model[i]);
    }
    int reads = 0;
    // The reader is called once per step, always for drive 0, and reads counts those calls.
    clsHardDiskInfo disk(
        [&](std::uint8_t drive) {
            EXPECT_EQ(drive, 0);
            // The serial number's step fails: its box keeps what it showed.
            return platform::IdentifyData{
                ++reads == 2 ? platform::DiskOpen::kCannotOpen : platform::DiskOpen::kOpened, data};
        },
        u"WNT");
    ToolsPanelModel panel;
    panel.txtString = u"abc";
    panel.cmdLowercase_Click();
    panel.cmdHardInfo_Click(disk);
    // The trailing spaces of the 12-character model are dropped from the box.
    EXPECT_EQ(panel.txtString, u"硬盘型号: DISK MODEL");
    EXPECT_EQ(panel.txtResult32, u"900150983cd24fb0d6963f7d28e17f72");
    // The firmware step finds only zero bytes, so just the label text remains.
    EXPECT_EQ(panel.txtResult16, u"固件版本: ");
    // Three reads fill txtString, txtResult32 and txtResult16 in turn, and the failed second read
    // leaves the earlier digest of "abc" in place.
    EXPECT_EQ(reads, 3);
}

}  // namespace
}  // namespace quillona::forms
