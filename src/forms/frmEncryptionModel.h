// SPDX-License-Identifier: GPL-3.0-or-later
// The encryption window's rules without a display: the text area and the files worked on, the
// AES and Data Protection ciphers, the Traditional/Simplified conversions, the character codes,
// the length report, and the clipboard and file buttons.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/Prompt.h"
#include "crypto/clsAES.h"
#include "crypto/clsTransform.h"
#include "forms/Controls.h"
#include "forms/FilePicker.h"
#include "launch/clsCryptData.h"
#include "store/Settings.h"

namespace quillona::forms {

inline constexpr char16_t kEncryptionCaption[] = u"加密解密";
inline constexpr char16_t kDefaultKey[] = u"Zilivmj Gmyrrmkgwsv";
inline constexpr char16_t kTextTooLong[] =
    u"Can not assign a String larger than 64k \r\n"
    u"to the Text property of a TextBox control.\r\n"
    u"If you need to support Strings longer than 64k,\r\n"
    u"you can use a RichTextBox control instead.";
inline constexpr char16_t kDecryptFailed[] = u"解密失败：密钥不正确或密文已损坏。";
inline constexpr char16_t kLengthTitle[] = u"字符长度";
inline constexpr char16_t kLengthText[] = u"当前字符长度(字符/字节) = ";
inline constexpr char16_t kFilePickTitle[] = u"打开文件";
// The longest text the text area takes.
inline constexpr std::size_t kTextAreaLimit = 65535;

// The note of the progress window that file work shows once it has taken kWorkNoteDelayMs.
inline constexpr char16_t kWorkNote[] = u"正在处理文件...";
inline constexpr int kWorkNoteDelayMs = 500;

// How long work is run: the program on a worker thread, its window responsive and showing the
// progress; the command line and tests at once, on the caller's thread. Run returns when the
// work is done, either way.
class WorkRunner {
  public:
    virtual ~WorkRunner() = default;
    virtual void Run(const std::function<void(const clsTransform::Progress&)>& work) = 0;
};

class DirectRunner final : public WorkRunner {
  public:
    void Run(const std::function<void(const clsTransform::Progress&)>& work) override { work({}); }
};

class frmEncryptionModel {
  public:
    // `programFolder` is where paths without a folder are taken; `aes` is the program's
    // cipher object.
    frmEncryptionModel(const Settings& settings, std::u16string programFolder, clsAES& aes,
                       clsCryptData& crypt);

    std::u16string Caption;
    TextBoxState txtContents, txtPassword, txtInFiles, txtOutFiles;
    // The text area's selection, in characters.
    std::size_t txtContentsSelStart = 0, txtContentsSelLength = 0;
    CheckBoxState chkCrypt32, chkFiles, chkBig5Code;
    ControlState cmdEncrypt, cmdDecrypt, cmdBig2GB, cmdGB2Big;
    std::u16string chkCrypt32ToolTip, cmdEncryptToolTip, cmdDecryptToolTip;
    bool TopMost = false;

    void Form_Load();
    // Relabels the cipher buttons for the cipher mode and turns the key box off or on.
    void chkCrypt32_Click();

    // The ciphers and the conversions, on the text area or (chkFiles) from the input file to
    // the output file. Failures end them quietly, except a decipherment that gives no text
    // ("解密失败：密钥不正确或密文已损坏。") and a result the text area cannot take (the 64k
    // message); the text area then keeps its text.
    void cmdEncrypt_Click(Prompt& prompt, WorkRunner& runner);
    void cmdDecrypt_Click(Prompt& prompt, WorkRunner& runner);
    void cmdBig2GB_Click(Prompt& prompt, WorkRunner& runner);
    void cmdGB2Big_Click(Prompt& prompt, WorkRunner& runner);

    // The ANSI codes of the characters, joined by spaces, into the text area.
    void cmdAsciiConv_Click(Prompt& prompt);
    // "当前字符长度(字符/字节) = " with the characters and the ANSI bytes, titled "字符长度".
    void cmdStrlen_Click(Prompt& prompt) const;
    // The clipboard's text in place of the selection.
    void cmdPlaster_Click(std::u16string_view clipboard, Prompt& prompt);
    // Selects the whole text; what goes onto the clipboard.
    std::u16string cmdCopyAll_Click();
    void cmdClearText_Click();

    // Pick the input or output file; a cancelled picker keeps the path that was there.
    void cmdOptFiles_Click(FilePicker& picker);
    void cmdBrowse_Click(FilePicker& picker);
    // Loads a picked file into the text area; saves the text area into a picked file.
    void lblInFiles_Click(FilePicker& picker, Prompt& prompt);
    void lblOutFiles_Click(FilePicker& picker);
    void lblPassword_Click() { txtPassword.Text.clear(); }
    void cmdExit_Click();

    // The resolved input and output paths.
    std::u16string InputPath() const;
    std::u16string OutputPath() const;

  private:
    void SetContentsText(const std::u16string& text, Prompt& prompt);
    void Cipher(bool encrypt, Prompt& prompt, WorkRunner& runner);
    void Convert(int source, int target, Prompt& prompt, WorkRunner& runner);

    const Settings& settings_;
    std::u16string programFolder_;
    clsAES& aes_;
    clsCryptData& crypt_;
    clsTransform transform_;
};

// The whole file decoded in the ANSI code page; "" when the path is not absolute, the file
// cannot be read, or it is empty.
std::u16string ReadFileText(const std::u16string& path);
// The text's ANSI bytes as the whole file (replaced whole or not at all); nothing for an empty
// text or a path that is not absolute. False when the file could not be written.
bool WriteFileText(const std::u16string& text, const std::u16string& path);

}  // namespace quillona::forms
