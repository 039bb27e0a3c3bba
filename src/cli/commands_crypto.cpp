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

bool FileExists(std::u16string_view path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(platform::ToNativePath(path), ec);
}

int MissingFile(Invocation& inv, std::u16string_view path) {
    return inv.Fail(u"找不到文件：" + std::u16string(path));
}

int Md5(Invocation& inv) {
    const auto a = ParseArgs(inv.args, {"--16"}, {});
    if (!a || a->positional.size() != 1) {
        return inv.Usage("md5 [--16] TEXT");
    }
    inv.Print(basMD5::MD5Digest(a->positional[0], a->Has("--16") ? 16 : 32));
    return kSuccess;
}

int HexToBase64(Invocation& inv) {
    const auto a = ParseArgs(inv.args, {}, {});
    if (!a || a->positional.size() != 1) {
        return inv.Usage("hex2base64 TEXT");
    }
    inv.Print(basMD5::HexToBase64(a->positional[0]));
    return kSuccess;
}

// "aes encrypt|decrypt --key KEY TEXT"
int AesText(Invocation& inv, bool encrypt) {
    const auto a = ParseArgs(inv.args, {}, {"--key"});
    if (!a || !a->Value("--key") || a->positional.size() != 1) {
        return inv.Usage(encrypt ? "aes encrypt --key KEY TEXT" : "aes decrypt --key KEY HEX");
    }
    clsAES aes;
    const std::u16string key = *a->Value("--key");
    inv.Print(encrypt ? aes.EncryptString(a->positional[0], key)
                      : aes.DecryptString(a->positional[0], key));
    return kSuccess;
}

int AesFile(Invocation& inv, bool encrypt) {
    const auto a = ParseArgs(inv.args, {}, {"--key"});
    if (!a || !a->Value("--key") || a->positional.size() != 2) {
        return inv.Usage(encrypt ? "aes encrypt-file --key KEY IN OUT"
                                 : "aes decrypt-file --key KEY IN OUT");
    }
    const std::u16string& in = a->positional[0];
    if (!FileExists(in)) {
        return MissingFile(inv, in);
    }
    clsAES aes;
    const std::u16string key = *a->Value("--key");
    std::error_code ec;
    if (!encrypt && std::filesystem::file_size(platform::ToNativePath(in), ec) == 0 && !ec) {
        return inv.Fail(u"文件是空的：" + in);
    }
    if (encrypt) {
        aes.EncryptFiles(in, a->positional[1], key);
    } else if (aes.DecryptFiles(in, a->positional[1], key) == 1) {
        return inv.Fail(u"不是有效的加密文件：文件长度不是32字节的整数倍！");
    }
    return aes.FileError().empty() ? static_cast<int>(kSuccess) : inv.Fail(aes.FileError());
}

int Rc4Text(Invocation& inv, bool encrypt) {
    const auto a = ParseArgs(inv.args, {"--raw"}, {"--key"});
    if (!a || !a->Value("--key") || a->positional.size() != 1) {
        return inv.Usage(encrypt ? "rc4 encrypt --key KEY [--raw] TEXT"
                                 : "rc4 decrypt --key KEY [--raw] TEXT");
    }
    clsRC4 rc4;
    const bool hex = !a->Has("--raw");
    const std::u16string key = *a->Value("--key");
    inv.Print(encrypt ? rc4.EncryptString(a->positional[0], key, hex)
                      : rc4.DecryptString(a->positional[0], key, hex));
    return kSuccess;
}

int Rc4File(Invocation& inv, bool encrypt) {
    const auto a = ParseArgs(inv.args, {"--hex"}, {"--key"});
    if (!a || !a->Value("--key") || a->positional.size() != 2) {
        return inv.Usage(encrypt ? "rc4 encrypt-file --key KEY [--hex] IN OUT"
                                 : "rc4 decrypt-file --key KEY [--hex] IN OUT");
    }
    const std::u16string& in = a->positional[0];
    if (!FileExists(in)) {
        return MissingFile(inv, in);
    }
    clsRC4 rc4;
    const std::u16string key = *a->Value("--key");
    if (encrypt) {
        rc4.EncryptFiles(in, a->positional[1], key, a->Has("--hex"));
    } else {
        rc4.DecryptFiles(in, a->positional[1], key, a->Has("--hex"));
    }
    return rc4.FileError().empty() ? static_cast<int>(kSuccess) : inv.Fail(rc4.FileError());
}

int Codes(Invocation& inv) {
    const auto a = ParseArgs(inv.args, {}, {});
    if (!a || a->positional.size() != 1) {
        return inv.Usage("codes TEXT");
    }
    std::u16string line;
    for (const std::int32_t code : platform::AnsiCharCodes(a->positional[0])) {
        if (!line.empty()) {
            line += u' ';
        }
        line += NumberText(code);
    }
    inv.Print(line);
    return kSuccess;
}

int Length(Invocation& inv) {
    const auto a = ParseArgs(inv.args, {}, {});
    if (!a || a->positional.size() != 1) {
        return inv.Usage("length TEXT");
    }
    const std::u16string& text = a->positional[0];
    inv.Print(NumberText(static_cast<long long>(text.size())) + u"/" +
              NumberText(static_cast<long long>(platform::ToAnsi(text).size())));
    return kSuccess;
}

}  // namespace

const std::vector<Command>& CryptoCommands() {
    static const std::vector<Command> commands = {
        {"md5", "[--16] TEXT", Md5},
        {"hex2base64", "TEXT", HexToBase64},
        {"aes encrypt", "--key KEY TEXT", [](Invocation& i) { return AesText(i, true); }},
        {"aes decrypt", "--key KEY HEX", [](Invocation& i) { return AesText(i, false); }},
        {"aes encrypt-file", "--key KEY IN OUT", [](Invocation& i) { return AesFile(i, true); }},
        {"aes decrypt-file", "--key KEY IN OUT", [](Invocation& i) { return AesFile(i, false); }},
        {"rc4 encrypt", "--key KEY [--raw] TEXT", [](Invocation& i) { return Rc4Text(i, true); }},
        {"rc4 decrypt", "--key KEY [--raw] TEXT", [](Invocation& i) { return Rc4Text(i, false); }},
        {"rc4 encrypt-file", "--key KEY [--hex] IN OUT",
         [](Invocation& i) { return Rc4File(i, true); }},
        {"rc4 decrypt-file", "--key KEY [--hex] IN OUT",
         [](Invocation& i) { return Rc4File(i, false); }},
        {"codes", "TEXT", Codes},
        {"length", "TEXT", Length},
    };
    return commands;
}

}  // namespace quillona::cli
