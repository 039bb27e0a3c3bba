// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a Remote Desktop account into a Profiles folder for the end-to-end test:
//   launch_e2e_account PROFILE TITLE ADDRESS USER AUTH   (the password: first line of stdin)
// The password comes on standard input so that it never shows on a command line.
#include <iostream>
#include <string>

#include "crypto/clsAES.h"
#include "platform/command_line.h"
#include "platform/utf.h"
#include "store/clsAccounts.h"

int main(int argc, char** argv) {
    using namespace quillona;
    const std::vector<std::u16string> args = platform::CommandLineArguments(argc, argv);
    if (args.size() != 5) {
        std::cerr << "usage: launch_e2e_account PROFILE TITLE ADDRESS USER AUTH < password\n";
        return 2;
    }
    std::string password;
    std::getline(std::cin, password);
    clsAccounts accounts(args[0]);
    accounts.ReadAccounts(u"", u"");
    clsAES aes;
    const std::u16string stored =
        aes.EncryptString(platform::Utf8ToUtf16(password), kAccountPasswordKey);
    const auto position = static_cast<std::int16_t>(accounts.TotalAccounts() + 1);
    const auto auth = static_cast<std::int16_t>(std::stoi(platform::Utf16ToUtf8(args[4])));
    accounts.Add(position, args[1], args[2], args[3], stored, 800, 600, 1, u"", auth, u"", false,
                 kTypeRemoteDesktop, 0);
    const SaveResult saved = accounts.SaveAccounts();
    if (!saved.ok) {
        std::cerr << platform::Utf16ToUtf8(saved.Message()) << "\n";
        return 1;
    }
    std::cout << position << "\n";
    return 0;
}
