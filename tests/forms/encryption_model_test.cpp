// The encryption window's rules: the cipher mode's look, the ciphers on the text area and on
// files, the 64k guard, the wrong-key refusal, codes and length, clipboard and file buttons.
#include <gtest/gtest.h>

#include <deque>

#include "crypto/clsTransform.h"
#include "forms/frmEncryptionModel.h"
#include "launch/launch_support.h"
#include "platform/ansi.h"
#include "platform/chinese_mapping.h"
#include "support/text.h"

namespace quillona::forms {
namespace {

namespace fs = std::filesystem;

// Answers each pick with the next path given ("" for a cancelled picker).
class ScriptedPicker final : public FilePicker {
  public:
    std::u16string BrowseForFile(bool openMode, const std::u16string& title,
                                 const std::u16string& filter,
                                 const std::u16string& initialPath) override {
        modes.push_back(openMode);
        EXPECT_EQ(title, u"打开文件");
        EXPECT_EQ(filter, u"");
        EXPECT_EQ(initialPath, u"");
        const std::u16string next = answers.empty() ? u"" : answers.front();
        if (!answers.empty()) {
            answers.pop_front();
        }
        return next;
    }
    std::deque<std::u16string> answers;
    std::vector<bool> modes;
};

class EncryptionModelTest : public ::testing::Test {
  protected:
    EncryptionModelTest() { window_.Form_Load(); }
    std::u16string Program(const char* name) { return p_.dir.File(name); }

    testing::Profile p_;
    testing::RecordingPrompt prompt_;
    DirectRunner runner_;
    clsAES aes_;
    clsCryptData crypt_{p_.binding};
    frmEncryptionModel window_{p_.accounts.Settings(), platform::FromNativePath(p_.dir.path()),
                               aes_, crypt_};
};

TEST_F(EncryptionModelTest, LoadsWithItsDefaultsAndTheCipherModeRelabels) {
    EXPECT_EQ(window_.Caption, u"加密解密");
    EXPECT_EQ(window_.txtPassword.Text, u"Zilivmj Gmyrrmkgwsv");
    EXPECT_EQ(window_.txtPassword.Text.size(), 19u);
    EXPECT_EQ(window_.txtInFiles.Text, u"files.txt");
    EXPECT_EQ(window_.txtOutFiles.Text, u"files.dat");
    EXPECT_FALSE(window_.chkCrypt32.Value || window_.chkFiles.Value || window_.chkBig5Code.Value);
    EXPECT_EQ(window_.InputPath(), Program("files.txt"));

    struct Look {
        std::u16string encrypt, encryptTip, decrypt, decryptTip, checkTip;
        bool key;
    };
    const Look aes{u"AES加密(&E)", u"AES 加密", u"AES解密(&D)", u"AES 解密", u"", true};
    const Look rdp{u"RDP加密(&E)",       u"RDP(Crypt32) 加密",      u"RDP解密(&D)",
                   u"RDP(Crypt32) 解密", u"RDP(Crypt32) 加密/解密", false};
    const Look aesAgain{aes.encrypt,    aes.encryptTip, aes.decrypt,
                        aes.decryptTip, rdp.checkTip,   true};  // the check box keeps its tool tip
    for (const auto& [ticked, look] :
         {std::pair(false, aes), std::pair(true, rdp), std::pair(false, aesAgain)}) {
        window_.chkCrypt32.Value = ticked;
        window_.chkCrypt32_Click();
        EXPECT_EQ(window_.cmdEncrypt.Caption, look.encrypt);
        EXPECT_EQ(window_.cmdEncryptToolTip, look.encryptTip);
        EXPECT_EQ(window_.cmdDecrypt.Caption, look.decrypt);
        EXPECT_EQ(window_.cmdDecryptToolTip, look.decryptTip);
        EXPECT_EQ(window_.chkCrypt32ToolTip, look.checkTip);
        EXPECT_EQ(window_.txtPassword.Enabled, look.key);
    }
}

TEST_F(EncryptionModelTest, AesOnTheTextAreaRoundTripsAndAWrongKeyIsRefused) {
    window_.cmdEncrypt_Click(prompt_, runner_);  // an empty area stays empty
    EXPECT_EQ(window_.txtContents.Text, u"");
    window_.txtContents.Text = u"Hello, world";
    window_.cmdEncrypt_Click(prompt_, runner_);
    const std::u16string cipher = window_.txtContents.Text;
    EXPECT_EQ(cipher, aes_.EncryptString(u"Hello, world", u"Zilivmj Gmyrrmkgwsv"));

    window_.txtPassword.Text = u"another key";
    window_.cmdDecrypt_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text, cipher);
    window_.txtContents.Text = u"ABC";  // no cipher text at all
    window_.cmdDecrypt_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text, u"ABC");
    ASSERT_EQ(prompt_.shown.size(), 2u);
    EXPECT_EQ(prompt_.shown[0].text, u"解密失败：密钥不正确或密文已损坏。");

    window_.lblPassword_Click();
    EXPECT_EQ(window_.txtPassword.Text, u"");
    window_.txtPassword.Text = u"Zilivmj Gmyrrmkgwsv";
    window_.txtContents.Text = cipher;
    window_.cmdDecrypt_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text, u"Hello, world");
    EXPECT_EQ(prompt_.shown.size(), 2u);
}

TEST_F(EncryptionModelTest, AResultTooLongForTheTextAreaLeavesItAsItWas) {
    window_.txtContents.Text = std::u16string(20001, u'x');  // 626 blocks: 40,064 digits
    window_.cmdEncrypt_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text.size(), 40064u);
    window_.txtContents.Text = std::u16string(40000, u'x');
    window_.cmdEncrypt_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text, std::u16string(40000, u'x'));
    ASSERT_EQ(prompt_.shown.size(), 1u);
    EXPECT_EQ(prompt_.shown[0].text,
              u"Can not assign a String larger than 64k \r\nto the Text property of a TextBox "
              u"control.\r\nIf you need to support Strings longer than 64k,\r\nyou can use a "
              u"RichTextBox control instead.");
    EXPECT_EQ(prompt_.shown[0].title, u"Quillona");
}

TEST_F(EncryptionModelTest, CodesAndLengthInTheCodePage) {
    QUILLONA_REQUIRE_GBK();
    window_.txtContents.Text = u"A中";
    window_.cmdStrlen_Click(prompt_);
    ASSERT_EQ(prompt_.shown.size(), 1u);
    EXPECT_EQ(prompt_.shown[0].text, u"当前字符长度(字符/字节) = 2/3");
    EXPECT_EQ(prompt_.shown[0].title, u"字符长度");
    window_.cmdAsciiConv_Click(prompt_);
    EXPECT_EQ(window_.txtContents.Text, u"65 -10544");
}

TEST_F(EncryptionModelTest, ClipboardButtons) {
    window_.txtContents.Text = u"abcdef";
    window_.txtContentsSelStart = 2;
    window_.txtContentsSelLength = 2;
    window_.cmdPlaster_Click(u"XYZ", prompt_);
    EXPECT_EQ(window_.txtContents.Text, u"abXYZef");
    EXPECT_EQ(window_.txtContentsSelStart, 5u);
    EXPECT_EQ(window_.cmdCopyAll_Click(), u"abXYZef");
    EXPECT_EQ(window_.txtContentsSelLength, 7u);
    window_.cmdClearText_Click();
    EXPECT_EQ(window_.txtContents.Text, u"");
}

TEST_F(EncryptionModelTest, PickersAndTheTwoFileLabels) {
    testing::WriteBytes(p_.dir.path() / "in.txt", platform::ToAnsi(u"from a file"));
    ScriptedPicker picker;
    picker.answers = {u"",
                      Program("in.txt"),
                      u"",
                      Program("out.txt"),
                      u"",
                      Program("in.txt"),
                      Program("saved.txt")};
    window_.cmdOptFiles_Click(picker);  // cancelled: the path stays
    EXPECT_EQ(window_.txtInFiles.Text, u"files.txt");
    window_.cmdOptFiles_Click(picker);
    EXPECT_EQ(window_.txtInFiles.Text, Program("in.txt"));
    window_.cmdBrowse_Click(picker);
    EXPECT_EQ(window_.txtOutFiles.Text, u"files.dat");
    window_.cmdBrowse_Click(picker);
    EXPECT_EQ(window_.txtOutFiles.Text, Program("out.txt"));

    window_.txtContents.Text = u"kept";
    window_.lblInFiles_Click(picker, prompt_);  // cancelled: the text stays
    EXPECT_EQ(window_.txtContents.Text, u"kept");
    window_.lblInFiles_Click(picker, prompt_);
    EXPECT_EQ(window_.txtContents.Text, u"from a file");
    window_.lblOutFiles_Click(picker);
    EXPECT_EQ(testing::ReadBytes(p_.dir.path() / "saved.txt"), "from a file");
    EXPECT_EQ(picker.modes, (std::vector<bool>{true, true, false, false, true, true, false}));
}

TEST_F(EncryptionModelTest, FileModesWriteTheOutputFromTheInput) {
    testing::WriteBytes(p_.dir.path() / "files.txt", "plain text of a file");
    window_.chkFiles.Value = true;
    window_.cmdEncrypt_Click(prompt_, runner_);
    ASSERT_TRUE(fs::exists(p_.dir.path() / "files.dat"));
    window_.txtInFiles.Text = u"files.dat";
    window_.txtOutFiles.Text = u"back.txt";
    window_.cmdDecrypt_Click(prompt_, runner_);
    EXPECT_EQ(testing::ReadBytes(p_.dir.path() / "back.txt"), "plain text of a file");

    // Data Protection with files: nothing while the text area is empty.
    window_.chkCrypt32.Value = true;
    window_.chkCrypt32_Click();
    window_.txtInFiles.Text = u"back.txt";
    window_.txtOutFiles.Text = u"blob.txt";
    window_.cmdEncrypt_Click(prompt_, runner_);
    EXPECT_FALSE(fs::exists(p_.dir.path() / "blob.txt"));
    window_.txtContents.Text = u"anything";
    window_.cmdEncrypt_Click(prompt_, runner_);
    ASSERT_TRUE(fs::exists(p_.dir.path() / "blob.txt"));
    window_.txtInFiles.Text = u"blob.txt";
    window_.txtOutFiles.Text = u"unblobbed.txt";
    window_.cmdDecrypt_Click(prompt_, runner_);
    EXPECT_EQ(testing::ReadBytes(p_.dir.path() / "unblobbed.txt"), "plain text of a file");
    EXPECT_TRUE(prompt_.shown.empty());
}

TEST_F(EncryptionModelTest, ConversionsOnTheTextAreaAndOnFiles) {
    if (platform::MapChinese(u"简体", platform::ChineseForm::kTraditional) != u"簡體") {
        GTEST_SKIP() << "this machine maps no Simplified text to Traditional";
    }
    QUILLONA_REQUIRE_GBK();
    window_.txtContents.Text = u"简体";
    window_.cmdGB2Big_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text, u"簡體");
    window_.cmdBig2GB_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text, u"简体");
    window_.chkBig5Code.Value = true;
    window_.cmdGB2Big_Click(prompt_, runner_);
    EXPECT_EQ(platform::ToAnsi(window_.txtContents.Text), "\xC2\xB2\xC5\xE9");  // Big5 of 簡體
    window_.cmdBig2GB_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text, u"简体");

    testing::WriteBytes(p_.dir.path() / "files.txt", platform::ToAnsi(u"简体"));
    window_.chkFiles.Value = true;
    window_.chkBig5Code.Value = false;
    window_.cmdGB2Big_Click(prompt_, runner_);
    EXPECT_EQ(testing::ReadBytes(p_.dir.path() / "files.dat"), platform::ToAnsi(u"簡體"));
}

}  // namespace
}  // namespace quillona::forms
