// SPDX-License-Identifier: GPL-3.0-or-later
// Host names to addresses: the machine's resolver on loopback names, and an injected one for
// the rest (no traffic leaves the machine).
#include <gtest/gtest.h>

#include "launch/launch_support.h"
#include "tools/clsHostWsock.h"

namespace quillona {
namespace {

TEST(HostTest, TheMachinesResolverGivesLoopbackAndDottedAddresses) {
    testing::RecordingPrompt prompt;
    const clsHostWsock host(prompt, {});
    EXPECT_EQ(host.GetIP(u"localhost"), u"127.0.0.1");
    // Twice in a row: each look-up releases what it started.
    EXPECT_EQ(host.GetIP(u"localhost"), u"127.0.0.1");
    EXPECT_EQ(host.GetIP(u"10.20.30.40"), u"10.20.30.40");
    EXPECT_EQ(host.GetIP(u"127.0.0.1"), u"127.0.0.1");
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(HostTest, AnUnknownNameGivesAnEmptyTextSilently) {
    testing::RecordingPrompt prompt;
    std::vector<std::u16string> asked;
    const clsHostWsock host(prompt, {}, [&asked](const std::u16string& name) {
        asked.push_back(name);
        return name == u"far.example" ? std::optional(platform::IPv4Address{192, 0, 2, 255})
                                      : std::nullopt;
    });
    EXPECT_EQ(host.GetIP(u"nowhere.example"), u"");
    EXPECT_EQ(host.GetIP(u"far.example"), u"192.0.2.255");
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"nowhere.example", u"far.example"}));
    EXPECT_TRUE(prompt.shown.empty());
}

}  // namespace
}  // namespace quillona
