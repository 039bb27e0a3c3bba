// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_dir.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/ansi.h"
#include "platform/chinese_mapping.h"
#include "platform/files.h"

namespace quillona::testing {

TempDir::TempDir() {
    // The random number and the clock stamp keep separate test processes apart; the shared counter
    // still tells apart two folders made in one process within the same clock tick.
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() /
            ("quillona-test-" + std::to_string(rd()) + "-" + std::to_string(stamp) + "-" +
             std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

// Owner rights are added first, so a folder a test has locked down can still be emptied; the
// error_code overloads keep a failed removal from throwing out of the destructor.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::u16string TempDir::File(std::string_view name) const {
    return platform::FromNativePath(path_ / std::filesystem::path(name));
}

// A path that cannot be opened is not reported; nothing is written.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A missing or unreadable file gives an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool AnsiIsGbk() {
    // Converts one Chinese character and compares the result with a fixed two-byte string.
    return platform::ToAnsi(u"中") == "\xD6\xD0";
}

bool GbkExpected() {
    const char* value = std::getenv("QUILLONA_EXPECT_GBK");
    // Only the exact value "1" counts; an unset variable or any other value gives false.
    return value != nullptr && std::string_view(value) == "1";
}

bool ChineseMappingWorks() {
    // One known word pair stands for the whole mapping.
    return platform::MapChinese(u"简体", platform::ChineseForm::kTraditional) == u"簡體";
}

bool ChineseMappingExpected() {
    const char* value = std::getenv("QUILLONA_EXPECT_CHINESE_MAPPING");
    return value != nullptr && std::string_view(value) == "1";
}

}  // namespace quillona::testing
