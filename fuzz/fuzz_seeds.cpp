// Writes the fuzzers' first inputs into a folder: the plain text of the accounts file fixture
// (deciphered with the file's key) and a small system.reg in the shape Wine writes.
//
//   fuzz_seeds ACCOUNTS_DAT OUT_FOLDER  ->  OUT_FOLDER/accounts_text/, OUT_FOLDER/wine_registry/
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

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
        !Write(out / "wine_registry" / "system.reg", kSystemReg)) {
        std::cerr << "cannot write the seeds into " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
