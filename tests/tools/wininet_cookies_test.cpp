// SPDX-License-Identifier: GPL-3.0-or-later
// WinINet's cookie store on Windows: a cookie longer than 255 bytes is read back whole.
#include <gtest/gtest.h>

#include "launch/launch_support.h"
#include "tools/clsHostWsock.h"

namespace quillona {
namespace {

TEST(WinInetCookiesTest, ALongCookieIsReadBackWhole) {
    testing::RecordingPrompt prompt;
    const clsHostWsock host(prompt, {});
    const std::u16string value(400, u'v');
    host.SetCookies(u"http://quillona-test.example/", u"big",
                    value + u"; expires=Thu, 01 Jan 2099 00:00:00 GMT");
    ASSERT_TRUE(prompt.shown.empty()) << "WinINet refused to store the cookie";
    const std::u16string read = host.GetCookies(u"http://quillona-test.example/page");
    EXPECT_NE(read.find(u"big=" + value), std::u16string::npos);
    EXPECT_TRUE(prompt.shown.empty());

    EXPECT_EQ(host.GetCookies(u"http://no-cookies.example.org/"), u"");
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, u"Failed");
}

}  // namespace
}  // namespace quillona
