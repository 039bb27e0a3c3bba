// SPDX-License-Identifier: GPL-3.0-or-later
// Simplified and Traditional Chinese through OpenCC.
#include <opencc/opencc.h>

#include <memory>
#include <mutex>

#include "platform/chinese_mapping.h"
#include "platform/utf.h"

namespace quillona::platform {
namespace {

// One converter per direction, opened on first use and kept: opening reads its dictionaries.
class Converter {
  public:
    explicit Converter(const char* config) : config_(config) {}
    ~Converter() {
        if (handle_ != kInvalid) {
            opencc_close(handle_);
        }
    }
    std::optional<std::string> Convert(const std::string& utf8) {
        const std::lock_guard<std::mutex> guard(mutex_);
        if (handle_ == kInvalid && !tried_) {
            tried_ = true;
            handle_ = opencc_open(config_);
        }
        if (handle_ == kInvalid) {
            return std::nullopt;
        }
        char* converted = opencc_convert_utf8(handle_, utf8.data(), utf8.size());
        if (converted == nullptr) {
            return std::nullopt;
        }
        std::string result(converted);
        opencc_convert_utf8_free(converted);
        return result;
    }

  private:
    static inline const opencc_t kInvalid = reinterpret_cast<opencc_t>(-1);
    const char* config_;
    opencc_t handle_ = kInvalid;
    bool tried_ = false;
    std::mutex mutex_;
};

}  // namespace

std::optional<std::u16string> MapChinese(std::u16string_view text, ChineseForm to) {
    if (text.empty()) {
        return std::u16string();
    }
    static Converter toTraditional("s2t.json");
    static Converter toSimplified("t2s.json");
    Converter& converter = to == ChineseForm::kTraditional ? toTraditional : toSimplified;
    const std::optional<std::string> converted = converter.Convert(Utf16ToUtf8(text));
    if (!converted) {
        return std::nullopt;
    }
    return Utf8ToUtf16(*converted);
}

}  // namespace quillona::platform
