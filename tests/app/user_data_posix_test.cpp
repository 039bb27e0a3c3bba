// SPDX-License-Identifier: GPL-3.0-or-later
// The user's data folder on Linux: $XDG_DATA_HOME when it is absolute, else ~/.local/share.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/program_folder.h"

namespace quillona::platform {
namespace {

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserDataTest, XdgDataHomeThenHome) {
    const ScopedEnv home("HOME", "/home/someone");
    {
        const ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(UserDataFolder(), u"/data/xdg");
    }
    {
        const ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(UserDataFolder(), u"/home/someone/.local/share");
    }
    const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(UserDataFolder(), u"/home/someone/.local/share");
}

}  // namespace
}  // namespace quillona::platform
