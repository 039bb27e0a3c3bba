// SPDX-License-Identifier: GPL-3.0-or-later
// The outcome of an operation that can fail in a way the user is told about: ok, or why not.
//
// The message shown is a prefix naming what failed ("无法保存账号文件：") followed by the reason
// (a path and the machine's words). The two are kept apart, so that a caller can put the reason
// under words of its own without cutting the prefix off again. An outcome made without saying
// how it went is no success.
#pragma once

#include <string>
#include <string_view>

namespace quillona {

struct Outcome {
    bool ok = false;
    std::u16string prefix;
    std::u16string reason;

    static Outcome Success() {
        Outcome o;
        o.ok = true;
        return o;
    }
    static Outcome Failure(std::u16string_view prefix, std::u16string reason = {}) {
        Outcome o;
        o.prefix = prefix;
        o.reason = std::move(reason);
        return o;
    }
    // The text to show: the prefix, then the reason.
    std::u16string Message() const { return prefix + reason; }
};

}  // namespace quillona
