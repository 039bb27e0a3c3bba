// SPDX-License-Identifier: GPL-3.0-or-later
// The encryption window's rules: the cipher mode's look, the ciphers on the text area and on
// files, the 64k guards of results and pastes, the wrong-key refusal, codes and length,
// clipboard and file buttons.
#include <gtest/gtest.h>

#include <deque>

#include "crypto/clsTransform.h"
#include "crypto/hex.h"
#include "forms/frmEncryptionModel.h"
#include "launch/launch_support.h"
#include "platform/ansi.h"
#include "support/text.h"

namespace quillona::forms {
namespace {

namespace fs = std::filesystem;

// Answers each pick with the next path given ("" for a cancelled picker).
class ScriptedPicker final : public FilePicker {
  public:
    // Records each call's mode so a test can later check which buttons open and which save. It
    // also checks that the window passes the same title, an empty filter and an empty start path
    // on every call. It then hands back the front answer; once the queue runs dry, every further
    // pick reads as cancelled.
    std::u16string BrowseForFile(bool openMode, const std::u16string& title,
                                 const std::u16string& filter,
                                 const std::u16string& initialPath) override {
        modes.push_back(openMode);
        EXPECT_EQ(title, u"打开文件");
        EXPECT_EQ(filter, u"");
        EXPECT_EQ(initialPath, u"");
        // The answer is read before it is popped, so an empty queue yields "" and is never popped.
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
    // Every test starts from the defaults Form_Load puts in place, not from the window's bare
    // members.
    EncryptionModelTest() { window_.Form_Load(); }
    // An absolute path in the profile's folder, which is also the window's program folder, so it
    // matches what the window resolves relative names like files.txt to.
    std::u16string Program(const char* name) { return p_.dir.File(name); }
    // The hex cipher text of the bytes (zero-padded to whole blocks) under the window's key,
    // made with the block cipher itself rather than through the window.
    std::u16string CipherOf(std::string bytes) {
        // Rounds up to whole 32-byte blocks with zero bytes: 5 bytes become 32, 32 stay 32, and 33
        // become 64.
        bytes.resize((bytes.size() + 31) / 32 * 32, '\0');
        clsAES aes;
        aes.SetKey(window_.txtPassword.Text);
        // The block count is exact after the rounding above, so no byte is left outside a block.
        aes.EncryptBlocks(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size() / 32);
        // Each byte becomes two hex digits, so one 32-byte block yields 64 digits.
        return BytesToHex(bytes);
    }

    // Members are built in declaration order: crypt_ needs p_.binding, and window_ takes aes_ and
    // crypt_, so these lines must keep this order.
    testing::Profile p_;
    testing::RecordingPrompt prompt_;
    DirectRunner runner_;
    clsAES aes_;
    clsCryptData crypt_{p_.binding};
    // The window's program folder is the profile's folder, so the relative file names in its boxes
    // land in the test's own directory.
    frmEncryptionModel window_{p_.accounts.Settings(), platform::FromNativePath(p_.dir.path()),
                               aes_, crypt_};
};

TEST_F(EncryptionModelTest, LoadsWithItsDefaultsAndTheCipherModeRelabels) {
    EXPECT_EQ(window_.Caption, u"加密解密");
    EXPECT_EQ(window_.txtPassword.Text, u"Zilivmj Gmyrrmkgwsv");
    // The default key is checked by length as well as by text, so a change to either one shows up
    // here.
    EXPECT_EQ(window_.txtPassword.Text.size(), 19u);
    EXPECT_EQ(window_.txtInFiles.Text, u"files.txt");
    EXPECT_EQ(window_.txtOutFiles.Text, u"files.dat");
    EXPECT_FALSE(window_.chkCrypt32.Value || window_.chkFiles.Value || window_.chkBig5Code.Value);
    // The relative default name is resolved against the program folder given at construction.
    EXPECT_EQ(window_.InputPath(), Program("files.txt"));

    // One row per cipher mode: the captions and tool tips of both buttons and the check box, and
    // whether the key box can be typed in.
    struct Look {
        std::u16string encrypt, encryptTip, decrypt, decryptTip, checkTip;
        bool key;
    };
    const Look aes{u"AES加密(&E)", u"AES 加密", u"AES解密(&F)", u"AES 解密", u"", true};
    const Look rdp{u"RDP加密(&E)",       u"RDP(Crypt32) 加密",      u"RDP解密(&F)",
                   u"RDP(Crypt32) 解密", u"RDP(Crypt32) 加密/解密", false};
    const Look aesAgain{aes.encrypt,    aes.encryptTip, aes.decrypt,
                        aes.decryptTip, rdp.checkTip,   true};  // the check box keeps its tool tip
    // The order matters. Unticked first shows the AES look straight after loading, then the RDP
    // look, then AES again to show what survives a switch back.
    for (const auto& [ticked, look] :
         {std::pair(false, aes), std::pair(true, rdp), std::pair(false, aesAgain)}) {
        // The click handler reads Value, so Value is set before the handler runs, just as a real
        // click does it.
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
    // The window's result equals the block cipher's own string encryption under the default key,
    // so the window adds nothing around the cipher text.
    EXPECT_EQ(cipher, aes_.EncryptString(u"Hello, world", u"Zilivmj Gmyrrmkgwsv"));

    window_.txtPassword.Text = u"another key";
    // A wrong key leaves the cipher text in place and shows one error box.
    window_.cmdDecrypt_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text, cipher);
    window_.txtContents.Text = u"ABC";  // no cipher text at all
    window_.cmdDecrypt_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text, u"ABC");
    // There is one box for each refused decryption: the wrong key and the text that was never
    // cipher text.
    ASSERT_EQ(prompt_.shown.size(), 2u);
    EXPECT_EQ(prompt_.shown[0].text, u"解密失败：密钥不正确或密文已损坏。");

    // Clicking the key's label empties the key box.
    window_.lblPassword_Click();
    EXPECT_EQ(window_.txtPassword.Text, u"");
    window_.txtPassword.Text = u"Zilivmj Gmyrrmkgwsv";
    window_.txtContents.Text = cipher;
    window_.cmdDecrypt_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text, u"Hello, world");
    // The successful decryption added no box, so the count is still two.
    EXPECT_EQ(prompt_.shown.size(), 2u);
}

// Deciphered bytes are taken as text only when they look like typed text: no control
// characters but tab and line ends (the one check that works in a single-byte code page, where
// every byte decodes), and bytes the code page reads back as they are. Each case below is
// refused by one of the two checks alone, so that each check is seen to work.
TEST_F(EncryptionModelTest, DecipheredControlCharactersAreRefused) {
    const struct {
        std::string plain;
        bool taken;
    } cases[] = {
        {"line one\r\n\tline two", true},
        {std::string("a\0b", 3), false},  // a zero byte before the padding
        {"a\x01"
         "b",
         false},
        {"a\x1F"
         "b",
         false},
        {"a\x7F"
         "b",
         false},
    };
    for (const auto& c : cases) {
        // The printed plain text names the failing case, since the loop runs every case in the
        // same test.
        SCOPED_TRACE(::testing::PrintToString(c.plain));
        // Each case counts its boxes from zero.
        prompt_.shown.clear();
        // The cipher text is made outside the window, so plain texts the window would never
        // produce still reach its decryption.
        window_.txtContents.Text = CipherOf(c.plain);
        const std::u16string cipher = window_.txtContents.Text;
        window_.cmdDecrypt_Click(prompt_, runner_);
        if (c.taken) {
            // The plain text is shorter than one block, so the zero padding must be dropped from
            // the result for this comparison to hold.
            EXPECT_EQ(window_.txtContents.Text, platform::FromAnsi(c.plain));
            EXPECT_TRUE(prompt_.shown.empty());
        } else {
            // A refused result leaves the cipher text in the area, not a partial decryption.
            EXPECT_EQ(window_.txtContents.Text, cipher);
            ASSERT_EQ(prompt_.shown.size(), 1u);
            EXPECT_EQ(prompt_.shown[0].text, u"解密失败：密钥不正确或密文已损坏。");
            EXPECT_EQ(prompt_.shown[0].icon, PromptIcon::kError);
        }
    }
}

TEST_F(EncryptionModelTest, DecipheredBytesTheCodePageCannotReadAreRefused) {
    // The cases depend on how code page 936 pairs lead and trail bytes.
    QUILLONA_REQUIRE_GBK();
    const struct {
        std::string plain;
        bool taken;
    } cases[] = {
        {"\xD6\xD0\xCE\xC4 ok", true},  // 中文 in code page 936
        {"a\x81 b", false},             // a lead byte whose trail byte is a space
        {"ab\x81", false},              // a lead byte without its trail byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.plain));
        prompt_.shown.clear();
        window_.txtContents.Text = CipherOf(c.plain);
        const std::u16string cipher = window_.txtContents.Text;
        window_.cmdDecrypt_Click(prompt_, runner_);
        if (c.taken) {
            // The two-byte pairs decode to two characters, and the space and ASCII letters pass
            // through unchanged.
            EXPECT_EQ(window_.txtContents.Text, u"中文 ok");
            EXPECT_TRUE(prompt_.shown.empty());
        } else {
            EXPECT_EQ(window_.txtContents.Text, cipher);
            ASSERT_EQ(prompt_.shown.size(), 1u);
            EXPECT_EQ(prompt_.shown[0].text, u"解密失败：密钥不正确或密文已损坏。");
        }
    }
}

TEST_F(EncryptionModelTest, AResultTooLongForTheTextAreaLeavesItAsItWas) {
    // 20,001 bytes need 626 blocks of 32 (626 × 32 = 20,032 bytes), and two digits per byte give
    // 40,064 digits, which is under the 65,535 limit.
    window_.txtContents.Text = std::u16string(20001, u'x');  // 626 blocks: 40,064 digits
    window_.cmdEncrypt_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text.size(), 40064u);
    // 40,000 bytes fill exactly 1,250 blocks, which would give 80,000 digits, so the result is
    // refused.
    window_.txtContents.Text = std::u16string(40000, u'x');
    window_.cmdEncrypt_Click(prompt_, runner_);
    // The plain text stays as it was; nothing is cut down to fit.
    EXPECT_EQ(window_.txtContents.Text, std::u16string(40000, u'x'));
    ASSERT_EQ(prompt_.shown.size(), 1u);
    EXPECT_EQ(prompt_.shown[0].text,
              u"Can not assign a String larger than 64k \r\nto the Text property of a TextBox "
              u"control.\r\nIf you need to support Strings longer than 64k,\r\nyou can use a "
              u"RichTextBox control instead.");
    EXPECT_EQ(prompt_.shown[0].title, u"Quillona");
}

// The text area takes 65,535 characters and refuses one more, keeping its own text.
TEST_F(EncryptionModelTest, TheTextAreaTakes65535CharactersAndNoMore) {
    // The two sizes on either side of the limit: 65,535 is taken and 65,536 is refused.
    for (const std::size_t size : {65535u, 65536u}) {
        SCOPED_TRACE(size);
        prompt_.shown.clear();
        window_.txtContents.Text = u"before";
        // The ASCII bytes map one to one onto characters, so the file size is also the text
        // length.
        testing::WriteBytes(p_.dir.path() / "big.txt", std::string(size, 'x'));
        ScriptedPicker picker;
        picker.answers = {Program("big.txt")};
        // Opening a file reads it into the text area, so it is held to the same limit as an
        // encryption result.
        window_.lblInFiles_Click(picker, prompt_);
        if (size == 65535u) {
            EXPECT_EQ(window_.txtContents.Text.size(), size);
            // EXPECT_TRUE on the comparison keeps a failure from printing two 65,535-character
            // strings.
            EXPECT_TRUE(window_.txtContents.Text == std::u16string(size, u'x'));
            EXPECT_TRUE(prompt_.shown.empty());
        } else {
            EXPECT_EQ(window_.txtContents.Text, u"before");
            ASSERT_EQ(prompt_.shown.size(), 1u);
            // rfind at position 0 checks that the message starts with this text, without spelling
            // out the rest.
            EXPECT_EQ(prompt_.shown[0].text.rfind(u"Can not assign a String larger than 64k", 0),
                      0u);
        }
    }
}

// A paste is judged by the text it would leave: the selection it replaces does not count.
TEST_F(EncryptionModelTest, APasteThatWouldPassTheLimitIsRefused) {
    // The length after a paste is length − selLength + clipboard length. For example, 65,535 − 2 +
    // 3 = 65,536 is refused, while 65,535 − 1 + 1 = 65,535 is taken.
    const struct {
        std::size_t length, selStart, selLength;
        std::u16string clipboard;
        std::size_t after;  // the length once pasted; 0: refused
    } cases[] = {
        {65534, 65534, 0, u"y", 65535},  // the last character that fits, at the end
        {65535, 0, 0, u"y", 0},          // one more than fits, at the start
        {65534, 10, 0, u"yz", 0},        // two where one fits
        {65535, 100, 1, u"y", 65535},    // one selected character replaced by one
        {65535, 100, 2, u"yzw", 0},      // two replaced by three
    };
    for (const auto& c : cases) {
        // The case's index in the table names the failing row.
        SCOPED_TRACE(&c - cases);
        prompt_.shown.clear();
        const std::u16string before(c.length, u'x');
        window_.txtContents.Text = before;
        window_.txtContentsSelStart = c.selStart;
        window_.txtContentsSelLength = c.selLength;
        window_.cmdPlaster_Click(c.clipboard, prompt_);
        if (c.after != 0) {
            EXPECT_EQ(window_.txtContents.Text.size(), c.after);
            // The pasted text sits where the selection began, and the caret ends just after it.
            EXPECT_EQ(window_.txtContents.Text.substr(c.selStart, c.clipboard.size()), c.clipboard);
            EXPECT_EQ(window_.txtContentsSelStart, c.selStart + c.clipboard.size());
            EXPECT_TRUE(prompt_.shown.empty());
        } else {
            // A refused paste changes neither the text nor the selection.
            EXPECT_EQ(window_.txtContents.Text.size(), c.length);
            EXPECT_TRUE(window_.txtContents.Text == before);
            EXPECT_EQ(window_.txtContentsSelStart, c.selStart);
            EXPECT_EQ(window_.txtContentsSelLength, c.selLength);
            ASSERT_EQ(prompt_.shown.size(), 1u);
            EXPECT_EQ(prompt_.shown[0].text.rfind(u"Can not assign a String larger than 64k", 0),
                      0u);
        }
    }
}

TEST_F(EncryptionModelTest, CodesAndLengthInTheCodePage) {
    QUILLONA_REQUIRE_GBK();
    window_.txtContents.Text = u"A中";
    // "A" takes one byte and 中 takes two in code page 936, so the box reports 2 characters and 3
    // bytes.
    window_.cmdStrlen_Click(prompt_);
    ASSERT_EQ(prompt_.shown.size(), 1u);
    EXPECT_EQ(prompt_.shown[0].text, u"当前字符长度(字符/字节) = 2/3");
    EXPECT_EQ(prompt_.shown[0].title, u"字符长度");
    window_.cmdAsciiConv_Click(prompt_);
    // The codes are joined by a space. 中's bytes D6 D0 form 0xD6D0 = 54,992, and read as a signed
    // 16-bit value that is 54,992 − 65,536 = −10,544, which matches the expected text.
    EXPECT_EQ(window_.txtContents.Text, u"65 -10544");
}

TEST_F(EncryptionModelTest, ClipboardButtons) {
    window_.txtContents.Text = u"abcdef";
    window_.txtContentsSelStart = 2;
    window_.txtContentsSelLength = 2;
    // The two selected letters "cd" at position 2 are replaced by "XYZ", and the caret moves to 2
    // + 3 = 5.
    window_.cmdPlaster_Click(u"XYZ", prompt_);
    EXPECT_EQ(window_.txtContents.Text, u"abXYZef");
    EXPECT_EQ(window_.txtContentsSelStart, 5u);
    // Copy-all returns the whole text and selects all of it, which is why the selection length
    // becomes 7.
    EXPECT_EQ(window_.cmdCopyAll_Click(), u"abXYZef");
    EXPECT_EQ(window_.txtContentsSelLength, 7u);
    window_.cmdClearText_Click();
    EXPECT_EQ(window_.txtContents.Text, u"");
}

TEST_F(EncryptionModelTest, PickersAndTheTwoFileLabels) {
    // The file holds code-page bytes, the form the window reads back into text.
    testing::WriteBytes(p_.dir.path() / "in.txt", platform::ToAnsi(u"from a file"));
    ScriptedPicker picker;
    // One picker serves seven calls in order. Each action gets a cancelled pick first and a real
    // one second, and the last path serves the save.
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
    // Saving writes the text area to the picked file as code-page bytes.
    EXPECT_EQ(testing::ReadBytes(p_.dir.path() / "saved.txt"), "from a file");
    // The two input actions open and the two output actions save, in the order the calls were
    // made.
    EXPECT_EQ(picker.modes, (std::vector<bool>{true, true, false, false, true, true, false}));
}

TEST_F(EncryptionModelTest, FileModesWriteTheOutputFromTheInput) {
    // The default input name is relative, so this file is the one the window reads.
    testing::WriteBytes(p_.dir.path() / "files.txt", "plain text of a file");
    window_.chkFiles.Value = true;
    // In file mode the window reads the input file and writes the default output file in place of
    // the text area.
    window_.cmdEncrypt_Click(prompt_, runner_);
    ASSERT_TRUE(fs::exists(p_.dir.path() / "files.dat"));
    window_.txtInFiles.Text = u"files.dat";
    window_.txtOutFiles.Text = u"back.txt";
    // Decrypting the cipher file with the same key gives back the file's bytes exactly.
    window_.cmdDecrypt_Click(prompt_, runner_);
    EXPECT_EQ(testing::ReadBytes(p_.dir.path() / "back.txt"), "plain text of a file");

    // Data Protection with files: nothing while the text area is empty.
    window_.chkCrypt32.Value = true;
    window_.chkCrypt32_Click();
    window_.txtInFiles.Text = u"back.txt";
    window_.txtOutFiles.Text = u"blob.txt";
    // With the text area empty, nothing is written even though the input file exists.
    window_.cmdEncrypt_Click(prompt_, runner_);
    EXPECT_FALSE(fs::exists(p_.dir.path() / "blob.txt"));
    // Only the area's emptiness matters here: the file written holds the input file's content, as
    // the decryption below shows.
    window_.txtContents.Text = u"anything";
    window_.cmdEncrypt_Click(prompt_, runner_);
    ASSERT_TRUE(fs::exists(p_.dir.path() / "blob.txt"));
    window_.txtInFiles.Text = u"blob.txt";
    window_.txtOutFiles.Text = u"unblobbed.txt";
    window_.cmdDecrypt_Click(prompt_, runner_);
    EXPECT_EQ(testing::ReadBytes(p_.dir.path() / "unblobbed.txt"), "plain text of a file");
    // No step of either file round trip showed a box.
    EXPECT_TRUE(prompt_.shown.empty());
}

TEST_F(EncryptionModelTest, ConversionsOnTheTextAreaAndOnFiles) {
    QUILLONA_REQUIRE_CHINESE_MAPPING();
    QUILLONA_REQUIRE_GBK();
    window_.txtContents.Text = u"简体";
    // The text area's simplified characters become traditional ones.
    window_.cmdGB2Big_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text, u"簡體");
    window_.cmdBig2GB_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text, u"简体");
    window_.chkBig5Code.Value = true;
    window_.cmdGB2Big_Click(prompt_, runner_);
    // With the Big5 box ticked, the result holds Big5 bytes read as code-page text, so converting
    // it back to bytes gives Big5.
    EXPECT_EQ(platform::ToAnsi(window_.txtContents.Text), "\xC2\xB2\xC5\xE9");  // Big5 of 簡體
    // Converting back with the box still ticked reads those bytes as Big5 and restores the
    // simplified text.
    window_.cmdBig2GB_Click(prompt_, runner_);
    EXPECT_EQ(window_.txtContents.Text, u"简体");

    testing::WriteBytes(p_.dir.path() / "files.txt", platform::ToAnsi(u"简体"));
    window_.chkFiles.Value = true;
    window_.chkBig5Code.Value = false;
    // In file mode the output file gets the traditional characters as code-page bytes.
    window_.cmdGB2Big_Click(prompt_, runner_);
    EXPECT_EQ(testing::ReadBytes(p_.dir.path() / "files.dat"), platform::ToAnsi(u"簡體"));
}

}  // namespace
}  // namespace quillona::forms
