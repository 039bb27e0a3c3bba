// convert and convert-file: Chinese text between Simplified, Traditional and the Big5 code
// form, as the encryption window's two conversion buttons do it.
#include <string>

#include "cli/cli.h"
#include "crypto/clsTransform.h"

namespace quillona::cli {
namespace {

constexpr char16_t kConvertFailed[] = u"无法转换文本。";
constexpr char16_t kConvertFileFailed[] = u"无法转换文件：";
constexpr const char* kConvertUsage = "convert --from big5|gb|trad --to big5|gb|trad TEXT";
constexpr const char* kConvertFileUsage =
    "convert-file --from big5|gb|trad --to big5|gb|trad IN OUT";

// gb 0, big5 1, trad 3.
std::optional<int> Code(const std::optional<std::u16string>& name) {
    if (name == u"gb") {
        return clsTransform::kGb;
    }
    if (name == u"big5") {
        return clsTransform::kBig5Code;
    }
    if (name == u"trad") {
        return clsTransform::kTraditional;
    }
    return std::nullopt;
}

int Convert(Invocation& inv, bool files) {
    const auto a = ParseArgs(inv.args, {}, {"--from", "--to"});
    const std::size_t arguments = files ? 2 : 1;
    const auto from = a ? Code(a->Value("--from")) : std::nullopt;
    const auto to = a ? Code(a->Value("--to")) : std::nullopt;
    if (!a || a->positional.size() != arguments || !from || !to) {
        return inv.Usage(files ? kConvertFileUsage : kConvertUsage);
    }
    const clsTransform transform;
    if (files) {
        if (!transform.ConvertFile(a->positional[0], a->positional[1], *from, *to)) {
            return inv.Fail(kConvertFileFailed + a->positional[0]);
        }
        return kSuccess;
    }
    const std::u16string& text = a->positional[0];
    const std::u16string converted = transform.ConvertText(text, *from, *to);
    if (converted.empty() && !text.empty()) {
        return inv.Fail(kConvertFailed);
    }
    inv.Print(converted);
    return kSuccess;
}

}  // namespace

const std::vector<Command>& ConvertCommands() {
    static const std::vector<Command> commands = {
        {"convert", kConvertUsage + 8, [](Invocation& i) { return Convert(i, false); }},
        {"convert-file", kConvertFileUsage + 13, [](Invocation& i) { return Convert(i, true); }},
    };
    return commands;
}

}  // namespace quillona::cli
