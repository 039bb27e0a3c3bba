// SPDX-License-Identifier: GPL-3.0-or-later
// The program sharing its Accounts.dat with quillona-cli processes and with another program on
// the same folder (as on a synced folder): every change that reported success is kept, in the
// file and in each program's list.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "forms/frmNewAccountsModel.h"
#include "platform/utf.h"
#include "support/cli_adders.h"
#include "support/host.h"
#include "support/temp_dir.h"
#include "support/text.h"
#include "ui/Program.h"
#include "ui/ui_support.h"
#include "ui_frmMain.h"

namespace quillona::ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::AnsweringPrompt;
using testing::ProgramFolder;

// A shell loop of `count` quillona-cli adds titled NAME-i; it prints each title whose add
// reported success into `out`.
pid_t StartAdder(const fs::path& profile, const std::string& name, int count, const fs::path& out) {
    const std::string loop = testing::CliAddLoop(QUILLONA_CLI_PATH, profile, count);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        ::execl("/bin/sh", "sh", "-c", loop.c_str(), name.c_str(), nullptr);
        ::_exit(127);
    }
    return pid;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::multiset<std::string> Titles(const clsAccounts& store) {
    std::multiset<std::string> titles;
    for (std::int16_t p = 1; p <= store.TotalAccounts(); ++p) {
        titles.insert(platform::Utf16ToUtf8(store.GetTitleByPosition(p)));
    }
    return titles;
}

std::multiset<std::string> TitlesOnDisk(const fs::path& profile) {
    clsAccounts disk(platform::FromNativePath(profile));
    EXPECT_TRUE(disk.ReadAccounts(u"", u"").ok);
    return Titles(disk);
}

// Adds an account through the editor's OK on the program's store, as the editor window does.
bool AddInWindow(clsAccounts& store, const std::string& title) {
    forms::frmNewAccountsModel editor(store);
    editor.Form_Load();
    editor.txtTitle.Text = platform::Utf8ToUtf16(title);
    editor.txtAddress.Text = std::u16string(u"w");  // (GCC 12 warns falsely on a literal here)
    AnsweringPrompt prompt;
    testing::FixedClock clock;
    return editor.cmdOK_Click(prompt, clock) && prompt.asked.empty();
}

// The window's own changes between the others': a tick of row 1, a move of row 1 down.
void ChangeInWindow(frmMain& main, int round) {
    AccountListModel& list = main.listModel();
    if (list.rowCount() < 2) {
        return;
    }
    if (round % 2 == 0) {
        list.setData(list.index(0, 0), round % 4 == 0 ? Qt::Checked : Qt::Unchecked,
                     Qt::CheckStateRole);
    } else {
        main.ui()->lvAccounts->setCurrentIndex(list.index(0, 0));
        main.ui()->cmdDown->click();
    }
}

bool Running(const std::vector<pid_t>& pids) {
    for (const pid_t pid : pids) {
        if (::waitpid(pid, nullptr, WNOHANG) == 0) {
            return true;
        }
    }
    return false;
}

TEST(SharedListTest, TheProgramAndThreeCliWritersKeepEveryChange) {
    ProgramFolder f;
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain& main = *program.main();

    testing::TempDir scratch;
    std::vector<pid_t> writers;
    for (const char* name : {"a", "b", "c"}) {
        writers.push_back(StartAdder(f.profiles, name, 100, scratch.path() / name));
    }
    std::vector<std::string> added;
    for (int round = 0; Running(writers); ++round) {
        QTest::qWait(20);  // the watcher and the timers run
        ChangeInWindow(main, round);
        if (round % 10 == 0) {
            const std::string title = "w-" + std::to_string(round);
            if (AddInWindow(program.store(), title)) {
                added.push_back(title);
            }
        }
    }
    for (const pid_t pid : writers) {
        ::waitpid(pid, nullptr, 0);
    }
    std::size_t byCli = 0;
    for (const char* name : {"a", "b", "c"}) {
        for (const std::string& title : Lines(testing::ReadBytes(scratch.path() / name))) {
            added.push_back(title);
            ++byCli;
        }
    }
    EXPECT_EQ(byCli, 300u) << "no CLI add waited in vain for the program";
    EXPECT_TRUE(prompt.asked.empty()) << testing::Utf8(prompt.asked.front().text);

    const std::multiset<std::string> onDisk = TitlesOnDisk(f.profiles);
    EXPECT_EQ(onDisk.size(), added.size());
    for (const std::string& title : added) {
        EXPECT_EQ(onDisk.count(title), 1u) << title << " is not in the file";
    }
    // The window shows it once the file was looked at.
    main.CheckAccountsFile();
    EXPECT_EQ(Titles(program.store()), onDisk);
    EXPECT_EQ(main.listModel().rowCount(), static_cast<int>(onDisk.size()));
}

// A runtime folder of its own for each program, as on two machines: they do not see each other
// as the same instance.
class RuntimeFolder {
  public:
    explicit RuntimeFolder(const fs::path& path) : path_(path) {
        fs::create_directories(path_);
        ::chmod(path_.c_str(), 0700);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        old_ = old != nullptr ? old : "";
        ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~RuntimeFolder() { ::setenv("XDG_RUNTIME_DIR", old_.c_str(), 1); }

  private:
    fs::path path_;
    std::string old_;
};

TEST(SharedListTest, TwoProgramsOnOneFolderAndTheCliKeepEveryChange) {
    ProgramFolder f;
    f.Save({{u"s1", u"h"}, {u"s2", u"h"}});
    testing::TempDir scratch;
    AnsweringPrompt prompt;
    std::unique_ptr<Program> programs[2];
    for (int i = 0; i < 2; ++i) {
        RuntimeFolder runtime(scratch.path() / ("run" + std::to_string(i)));
        programs[i] = std::make_unique<Program>(f.folder, prompt);
        ASSERT_EQ(programs[i]->Run(), Program::Start::kRunning) << "machine " << i;
    }
    const pid_t cli = StartAdder(f.profiles, "cli", 50, scratch.path() / "cli");
    std::vector<std::string> added;
    for (int change = 0; change < 50; ++change) {
        for (int i = 0; i < 2; ++i) {
            if (change % 2 == 0) {
                const std::string title = "p" + std::to_string(i) + "-" + std::to_string(change);
                if (AddInWindow(programs[i]->store(), title)) {
                    added.push_back(title);
                }
            } else {
                ChangeInWindow(*programs[i]->main(), change);
            }
        }
        QTest::qWait(5);
    }
    ::waitpid(cli, nullptr, 0);
    for (const std::string& title : Lines(testing::ReadBytes(scratch.path() / "cli"))) {
        added.push_back(title);
    }
    EXPECT_EQ(added.size(), 100u) << "50 adds by the programs and 50 by the CLI";
    EXPECT_TRUE(prompt.asked.empty()) << testing::Utf8(prompt.asked.front().text);
    const std::multiset<std::string> onDisk = TitlesOnDisk(f.profiles);
    EXPECT_EQ(onDisk.size(), added.size() + 2);
    for (const std::string& title : added) {
        EXPECT_EQ(onDisk.count(title), 1u) << title << " is not in the file";
    }
    for (auto& program : programs) {
        program->main()->CheckAccountsFile();
        EXPECT_EQ(Titles(program->store()), onDisk);
    }
}

}  // namespace
}  // namespace quillona::ui
