// SPDX-License-Identifier: GPL-3.0-or-later
// The cipher and text tools: md5, hex2base64, aes, rc4, codes, length.
#include <filesystem>
#include <string>

#include "app/basMainService.h"
#include "cli/cli.h"
#include "crypto/basMD5.h"
#include "crypto/clsAES.h"
#include "crypto/clsRC4.h"
#include "platform/ansi.h"
#include "platform/files.h"

namespace quillona::cli {
namespace {

using basMainService::NumberText;

// True only for a regular file, so a directory or a path that cannot be checked counts as missing;
// the error_code overload makes a failed check return false instead of throwing.
bool FileExists(std::u16string_view path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(platform::ToNativePath(path), ec);
}

// Builds the "file not found" message with the path appended and passes on whatever status
// inv.Fail returns.
int MissingFile(Invocation& inv, std::u16string_view path) {
    return inv.Fail(u"找不到文件：" + std::u16string(path));
}

int Md5(Invocation& inv) {
    const ParsedArgs& a = inv.args;
    // The `--16` flag picks the 16-digit digest; without it MD5Digest is asked for 32 digits.
    inv.Print(basMD5::MD5Digest(a.positional[0], a.Has("--16") ? 16 : 32));
    return kSuccess;
}

int HexToBase64(Invocation& inv) {
    inv.Print(basMD5::HexToBase64(inv.args.positional[0]));
    return kSuccess;
}

// "aes encrypt|decrypt --key KEY TEXT"
int AesText(Invocation& inv, bool encrypt) {
    const ParsedArgs& a = inv.args;
    clsAES aes;
    // Dereferenced without a check because `--key` is declared kRequired in CryptoCommands, so the
    // parser is relied on to refuse a call without it.
    const std::u16string key = *a.Value("--key");
    inv.Print(encrypt ? aes.EncryptString(a.positional[0], key)
                      : aes.DecryptString(a.positional[0], key));
    return kSuccess;
}

int AesFile(Invocation& inv, bool encrypt) {
    const ParsedArgs& a = inv.args;
    const std::u16string& in = a.positional[0];
    // The input is checked before any cipher work, so a missing file gives the plain message and
    // not a cipher error.
    if (!FileExists(in)) {
        return MissingFile(inv, in);
    }
    clsAES aes;
    const std::u16string key = *a.Value("--key");
    std::error_code ec;
    // Only decryption refuses an empty file. The `!ec` test means a size that could not be read is
    // not treated as empty; that case goes on to the cipher, whose FileError then reports it.
    if (!encrypt && std::filesystem::file_size(platform::ToNativePath(in), ec) == 0 && !ec) {
        return inv.Fail(u"文件是空的：" + in);
    }
    if (encrypt) {
        aes.EncryptFiles(in, a.positional[1], key);
    } else if (aes.DecryptFiles(in, a.positional[1], key) == 1) {
        return inv.Fail(u"不是有效的加密文件：文件长度不是32字节的整数倍！");
    }
    // The cast gives both branches of the conditional the type int, matching what inv.Fail
    // returns.
    return aes.FileError().empty() ? static_cast<int>(kSuccess) : inv.Fail(aes.FileError());
}

int Rc4Text(Invocation& inv, bool encrypt) {
    const ParsedArgs& a = inv.args;
    clsRC4 rc4;
    // Hexadecimal is the default for text, and `--raw` turns it off. The file commands below work
    // the other way round: plain unless `--hex` is given.
    const bool hex = !a.Has("--raw");
    const std::u16string key = *a.Value("--key");
    inv.Print(encrypt ? rc4.EncryptString(a.positional[0], key, hex)
                      : rc4.DecryptString(a.positional[0], key, hex));
    return kSuccess;
}

int Rc4File(Invocation& inv, bool encrypt) {
    const ParsedArgs& a = inv.args;
    const std::u16string& in = a.positional[0];
    if (!FileExists(in)) {
        return MissingFile(inv, in);
    }
    clsRC4 rc4;
    const std::u16string key = *a.Value("--key");
    if (encrypt) {
        // Encryption's result is not checked here; success is judged only by FileError being empty
        // afterwards.
        rc4.EncryptFiles(in, a.positional[1], key, a.Has("--hex"));
    } else {
        rc4.DecryptFiles(in, a.positional[1], key, a.Has("--hex"));
    }
    return rc4.FileError().empty() ? static_cast<int>(kSuccess) : inv.Fail(rc4.FileError());
}

int Codes(Invocation& inv) {
    std::u16string line;
    // Codes are joined by single spaces with none leading or trailing. For example, codes 65 and
    // 66 print "65 66", and empty text prints an empty line.
    for (const std::int32_t code : platform::AnsiCharCodes(inv.args.positional[0])) {
        if (!line.empty()) {
            line += u' ';
        }
        line += NumberText(code);
    }
    inv.Print(line);
    return kSuccess;
}

int Length(Invocation& inv) {
    const std::u16string& text = inv.args.positional[0];
    // The first number counts UTF-16 code units and the second counts the bytes of the ANSI form,
    // so "ab" prints "2/2", while characters outside the basic plane count as two units.
    inv.Print(NumberText(static_cast<long long>(text.size())) + u"/" +
              NumberText(static_cast<long long>(platform::ToAnsi(text).size())));
    return kSuccess;
}

}  // namespace

// The table is built once, in the function-local static, on the first call. The OptionSpec locals
// are copied into it then, and on later calls they are constructed but not used.
const std::vector<Command>& CryptoCommands() {
    using Need = OptionSpec::Need;
    const OptionSpec key = {
        .name = "--key", .value = "KEY", .help = "The key.", .need = Need::kRequired};
    const OptionSpec raw = {.name = "--raw",
                            .help = "The cipher text as it is, not in hexadecimal digits."};
    const OptionSpec hex = {.name = "--hex", .help = "The cipher file in hexadecimal digits."};
    // Each lambda fixes the encrypt flag, so one helper serves both directions of a cipher. The
    // returned reference stays valid for the rest of the program.
    static const std::vector<Command> commands = {
        {.name = "md5",
         .options = {{.name = "--16", .help = "The 16-digit digest."}},
         .arguments = {{"TEXT"}},
         .summary = "The MD5 digest of TEXT, 32 hexadecimal digits.",
         .run = Md5},
        {.name = "hex2base64",
         .arguments = {{"TEXT"}},
         .summary = "TEXT, hexadecimal digits, in Base64.",
         .run = HexToBase64},
        {.name = "aes encrypt",
         .options = {key},
         .arguments = {{"TEXT"}},
         .summary = "TEXT enciphered with AES, in hexadecimal digits.",
         .run = [](Invocation& i) { return AesText(i, true); }},
        {.name = "aes decrypt",
         .options = {key},
         .arguments = {{"HEX"}},
         .summary = "HEX deciphered with AES, trailing U+0000 characters included.",
         .run = [](Invocation& i) { return AesText(i, false); }},
        {.name = "aes encrypt-file",
         .options = {key},
         .arguments = {{"IN"}, {"OUT"}},
         .summary = "Enciphers the file IN with AES into OUT.",
         .run = [](Invocation& i) { return AesFile(i, true); }},
        {.name = "aes decrypt-file",
         .options = {key},
         .arguments = {{"IN"}, {"OUT"}},
         .summary = "Deciphers the file IN with AES into OUT; refuses a file that is not a cipher "
                    "file.",
         .run = [](Invocation& i) { return AesFile(i, false); }},
        {.name = "rc4 encrypt",
         .options = {key, raw},
         .arguments = {{"TEXT"}},
         .summary = "TEXT enciphered with RC4.",
         .run = [](Invocation& i) { return Rc4Text(i, true); }},
        {.name = "rc4 decrypt",
         .options = {key, raw},
         .arguments = {{"TEXT"}},
         .summary = "TEXT deciphered with RC4.",
         .run = [](Invocation& i) { return Rc4Text(i, false); }},
        {.name = "rc4 encrypt-file",
         .options = {key, hex},
         .arguments = {{"IN"}, {"OUT"}},
         .summary = "Enciphers the file IN with RC4 into OUT.",
         .run = [](Invocation& i) { return Rc4File(i, true); }},
        {.name = "rc4 decrypt-file",
         .options = {key, hex},
         .arguments = {{"IN"}, {"OUT"}},
         .summary = "Deciphers the file IN with RC4 into OUT.",
         .run = [](Invocation& i) { return Rc4File(i, false); }},
        {.name = "codes",
         .arguments = {{"TEXT"}},
         .summary = "The character codes of TEXT, as the encryption window lists them.",
         .run = Codes},
        {.name = "length",
         .arguments = {{"TEXT"}},
         .summary = "The characters and the bytes of TEXT, as characters/bytes.",
         .run = Length},
    };
    return commands;
}

}  // namespace quillona::cli
