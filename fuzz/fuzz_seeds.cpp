// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzzers' first inputs into a folder: the plain text of the accounts file fixture
// (deciphered with the file's key), a small system.reg in the shape Wine writes, and one file of
// each kind the import reads (a connection file in UTF-16, a Remmina profile, a CSV table).
//
//   fuzz_seeds ACCOUNTS_DAT OUT_FOLDER  ->  OUT_FOLDER/accounts_text/, OUT_FOLDER/wine_registry/,
//                                           OUT_FOLDER/account_import/
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "crypto/clsRC4.h"
#include "store/clsAccounts.h"

namespace {

namespace fs = std::filesystem;

// Two messenger installs, one of them under the 64-bit prefix's key for 32-bit programs, with
// the other kinds of value and line that a prefix's file holds around them.
constexpr char kSystemReg[] =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\Machine\n"
    "\n"
    "#arch=win64\n"
    "\n"
    "[Software\\\\Classes\\\\.exe] 1700000000\n"
    "#time=1da0000000000000\n"
    "@=\"exefile\"\n"
    "\n"
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion] 1700000000\n"
    "#time=1da0000000000000\n"
    "\"CommonFilesDir\"=\"C:\\\\Program Files\\\\Common Files\"\n"
    "\"ProgramFilesDir\"=\"C:\\\\Program Files\"\n"
    "\"ProgramFilesPath\"=str(2):\"%ProgramFiles%\"\n"
    "\"SM_GamesName\"=\"\\x6e38\\x620f\"\n"
    "\n"
    "[Software\\\\Tencent\\\\QQ] 1700000000\n"
    "#time=1da0000000000000\n"
    "\"Install\"=\"C:\\\\Program Files\\\\Tencent\\\\QQ\\\\\"\n"
    "\"Version\"=dword:00000a2b\n"
    "\"Name\"=\"QQ \\\"2009\\\"\\tSP\\0\"\n"
    "\"Data\"=hex:51,00,51,00,\\\n"
    "  00,00\n"
    "\n"
    "[Software\\\\Tencent\\\\QQ\\\\Plugin] 1700000000\n"
    "\"Install\"=\"C:\\\\Program Files\\\\Tencent\\\\QQ\\\\Plugin\\\\\"\n"
    "\n"
    "[Software\\\\Wow6432Node\\\\Tencent\\\\QQGame\\\\SYS] 1700000000\r\n"
    "#time=1da0000000000000\r\n"
    "\"HallDirectory\"=\"D:\\\\\\x6e38\\x620f\\\\QQGame\\\\\"\r\n"
    "\"GameDirectory\"=\"D:\\\\\\x6e38\\x620f\\\\QQGame\\\\Games\\\\\"\r\n";

constexpr char16_t kRdp[] =
    u"screen mode id:i:1\r\ndesktopwidth:i:1280\r\ndesktopheight:i:800\r\n"
    u"full address:s:srv.example.com:3390\r\nauthentication level:i:2\r\n"
    u"username:s:CORP\\alice\r\ndomain:s:\r\npassword 51:b:01000000D08C9DDF\r\n";

constexpr char kRemmina[] =
    "[remmina]\nname=Build server\nserver=10.0.0.7:3390\nprotocol=RDP\nusername=\\sbob\n"
    "domain=CORP\nresolution_mode=0\nresolution_width=1440\nresolution_height=900\n"
    "[remmina_pref]\nname=x\n";

constexpr char kCsv[] =
    "\xEF\xBB\xBFtitle,address,user,domain,type,width,height,password\r\n"
    "\"Office, 2nd floor\",10.0.0.1,\"b\"\"ob\",CORP,0,1280,800,x\r\n"
    "\r\nweb,http://intranet,,,1,,,\r\n\"two\r\nlines\",h,u,,9,,,\r\n\"open,h\n";

std::string Utf16Le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

bool Write(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fuzz_seeds ACCOUNTS_DAT OUT_FOLDER\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    quillona::clsRC4 rc4;
    rc4.DecryptByte(text, quillona::kAccountsFileKey);
    const fs::path out = argv[2];
    if (text.empty() || !Write(out / "accounts_text" / "Accounts.txt", text) ||
        !Write(out / "wine_registry" / "system.reg", kSystemReg) ||
        !Write(out / "account_import" / "office.rdp", Utf16Le(kRdp)) ||
        !Write(out / "account_import" / "build.remmina", kRemmina) ||
        !Write(out / "account_import" / "list.csv", kCsv)) {
        std::cerr << "cannot write the seeds into " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
