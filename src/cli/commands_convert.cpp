// SPDX-License-Identifier: GPL-3.0-or-later
// convert and convert-file: Chinese text between Simplified, Traditional and the Big5 code
// form, as the encryption window's two conversion buttons do it.
#include <string>

#include "cli/cli.h"
#include "crypto/clsTransform.h"

namespace quillona::cli {
namespace {

constexpr char16_t kConvertFailed[] = u"无法转换文本。";
constexpr char16_t kConvertFileFailed[] = u"无法转换文件：";

// gb 0, big5 1, trad 3.
std::optional<int> Code(const std::optional<std::u16string>& name) {
    // An absent option compares unequal to every name, but both options are required, so ParseArgs
    // has already refused that case; nullopt here means a name outside the three, such as "--from
    // gbk".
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
    const ParsedArgs& a = inv.args;
    const auto from = Code(a.Value("--from"));
    const auto to = Code(a.Value("--to"));
    if (!from || !to) {
        return inv.Usage();
    }
    const clsTransform transform;
    if (files) {
        // The argument count check guarantees exactly IN and OUT here; a failure names the input
        // file.
        if (!transform.ConvertFile(a.positional[0], a.positional[1], *from, *to)) {
            return inv.Fail(kConvertFileFailed + a.positional[0]);
        }
        return kSuccess;
    }
    const std::u16string& text = a.positional[0];
    const std::u16string converted = transform.ConvertText(text, *from, *to);
    // An empty result for non-empty text counts as failure; empty text prints an empty line.
    if (converted.empty() && !text.empty()) {
        return inv.Fail(kConvertFailed);
    }
    inv.Print(converted);
    return kSuccess;
}

}  // namespace

const std::vector<Command>& ConvertCommands() {
    using Need = OptionSpec::Need;
    // forms is rebuilt on every call but read only on the first, when the static table copies it
    // into both commands.
    const std::vector<OptionSpec> forms = {
        {.name = "--from",
         .value = "big5|gb|trad",
         .help = "The text's form: the Big5 code form, Simplified or Traditional.",
         .need = Need::kRequired},
        {.name = "--to",
         .value = "big5|gb|trad",
         .help = "The form to convert it to.",
         .need = Need::kRequired}};
    static const std::vector<Command> commands = {
        {.name = "convert",
         .options = forms,
         .arguments = {{"TEXT"}},
         .summary = "TEXT converted, as the encryption window's conversion buttons do it.",
         .run = [](Invocation& i) { return Convert(i, false); }},
        {.name = "convert-file",
         .options = forms,
         .arguments = {{"IN"}, {"OUT"}},
         .summary = "The file IN converted into OUT.",
         .run = [](Invocation& i) { return Convert(i, true); }},
    };
    return commands;
}

}  // namespace quillona::cli
