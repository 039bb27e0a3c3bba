// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/frmEncryptionModel.h"

#include <optional>

#include "app/basMainService.h"
#include "crypto/hex.h"
#include "platform/ansi.h"
#include "platform/files.h"
#include "platform/path_style.h"

namespace quillona::forms {
namespace {

using basMainService::IsAbsolute;
using basMainService::NumberText;

// The text that AES cipher text deciphers to, or nothing when the bytes it gives are not text:
// zero bytes before the one trailing run of padding, other control characters, or bytes the
// code page cannot read back.
std::optional<std::u16string> DecipherText(clsAES& aes, const std::u16string& cipherText,
                                           const std::u16string& key) {
    // Hex text that yields no bytes is refused before any deciphering. So is a byte count that is
    // not a whole number of 32-byte units, since DecryptBlocks below is given only the count
    // divided by 32.
    std::string bytes;
    if (HexToBytes(cipherText, bytes) <= 0 || bytes.size() % 32 != 0) {
        return std::nullopt;
    }
    // aes_ is the program's cipher object, passed in by reference. The key in the box at this
    // press is set on it just before deciphering.
    aes.SetKey(key);
    aes.DecryptBlocks(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size() / 32);
    // Trailing zero bytes are cut as padding: 32 deciphered bytes of "abc" followed by 29 zeros
    // leave "abc". When every byte is zero nothing is left, and that is refused as no text.
    const std::size_t end = bytes.find_last_not_of('\0');
    bytes.resize(end == std::string::npos ? 0 : end + 1);
    if (bytes.empty()) {
        return std::nullopt;
    }
    // Control characters other than tab and line ends (a zero byte among them) do not occur
    // in typed text; every byte of a single-byte code page decodes, so this is what tells
    // garbage there.
    for (const char c : bytes) {
        // A zero byte inside the text, as in "a", then a zero, then "b", is refused here, because
        // only the trailing run was cut above.
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F) {
            return std::nullopt;
        }
    }
    // The bytes are decoded and encoded back. A sequence the code page cannot map comes back
    // different, and the result is refused.
    std::u16string text = platform::FromAnsi(bytes);
    if (platform::ToAnsi(text) != bytes) {
        return std::nullopt;  // undecodable bytes came back as "?"
    }
    return text;
}

}  // namespace

// settings_ is held by reference, so Form_Load reads IsWindowTop as the settings are when the
// window loads. The caller keeps settings, aes and crypt alive as long as the model.
frmEncryptionModel::frmEncryptionModel(const Settings& settings, std::u16string programFolder,
                                       clsAES& aes, clsCryptData& crypt)
    : settings_(settings), programFolder_(std::move(programFolder)), aes_(aes), crypt_(crypt) {}

// Every control is reset, so a second load starts like the first. chkCrypt32_Click runs last
// because it sets the button captions and txtPassword.Enabled after txtPassword has been replaced.
void frmEncryptionModel::Form_Load() {
    Caption = kEncryptionCaption;
    txtContents = {};
    txtContentsSelStart = txtContentsSelLength = 0;
    txtPassword = {kDefaultKey};
    txtInFiles = {u"files.txt"};
    txtOutFiles = {u"files.dat"};
    chkCrypt32 = {false, true, true, u"RDP加/解密"};
    chkFiles = {false, true, true, u"加密转换文件"};
    chkBig5Code = {false, true, true, u"BIG5码"};
    cmdBig2GB = {true, u"繁 转 简(&H)"};
    cmdGB2Big = {true, u"简 转 繁(&G)"};
    // Only the ticked branch of chkCrypt32_Click sets this tool tip, so clearing it here leaves it
    // empty while the box starts unticked.
    chkCrypt32ToolTip.clear();
    chkCrypt32_Click();
    TopMost = settings_.IsWindowTop;
}

// Data Protection takes no key, so the key box is off while this box is ticked and on again for
// AES.
void frmEncryptionModel::chkCrypt32_Click() {
    if (chkCrypt32.Value) {
        chkCrypt32ToolTip = u"RDP(Crypt32) 加密/解密";
        cmdEncryptToolTip = u"RDP(Crypt32) 加密";
        cmdEncrypt.Caption = u"RDP加密(&E)";
        cmdDecryptToolTip = u"RDP(Crypt32) 解密";
        cmdDecrypt.Caption = u"RDP解密(&F)";
        txtPassword.Enabled = false;
    } else {
        cmdEncryptToolTip = u"AES 加密";
        cmdEncrypt.Caption = u"AES加密(&E)";
        cmdDecryptToolTip = u"AES 解密";
        cmdDecrypt.Caption = u"AES解密(&F)";
        txtPassword.Enabled = true;
    }
}

// A path without a folder is taken from programFolder_ by ResolveAppPath; the text box keeps what
// was typed.
std::u16string frmEncryptionModel::InputPath() const {
    return basMainService::ResolveAppPath(txtInFiles.Text, programFolder_);
}

std::u16string frmEncryptionModel::OutputPath() const {
    return basMainService::ResolveAppPath(txtOutFiles.Text, programFolder_);
}

// An empty result is dropped, so a cipher or conversion that gives nothing leaves the area's text
// and selection as they were. A kept text replaces the whole area and puts the caret at the start.
void frmEncryptionModel::SetContentsText(const std::u16string& text, Prompt& prompt) {
    if (text.empty()) {
        return;
    }
    if (text.size() > kTextAreaLimit) {
        // A cut text (a cipher text above all) could never be used again: the area keeps its own.
        prompt.MessageBox(kTextTooLong, kAppTitle, PromptIcon::kInformation, PromptButtons::kOk);
        return;
    }
    txtContents.Text = text;
    txtContentsSelStart = txtContentsSelLength = 0;
}

void frmEncryptionModel::cmdEncrypt_Click(Prompt& prompt, WorkRunner& runner) {
    Cipher(true, prompt, runner);
}

void frmEncryptionModel::cmdDecrypt_Click(Prompt& prompt, WorkRunner& runner) {
    Cipher(false, prompt, runner);
}

void frmEncryptionModel::Cipher(bool encrypt, Prompt& prompt, WorkRunner& runner) {
    // The key and both paths are read before any work starts. The work therefore uses what the
    // boxes held at the press, even on a worker thread. The lambdas below capture them by
    // reference, which holds because Run returns only when the work is done.
    const std::u16string key = txtPassword.Text;
    const std::u16string in = InputPath();
    const std::u16string out = OutputPath();
    if (chkCrypt32.Value) {
        // Data Protection: nothing while the text area is empty, in file mode too.
        if (txtContents.Text.empty()) {
            return;
        }
        const auto protect = [this, encrypt](const std::u16string& text) {
            return encrypt ? crypt_.EncryptString(text) : crypt_.DecryptString(text);
        };
        // In file mode the input file is read whole, and an empty or unreadable one writes
        // nothing.
        if (chkFiles.Value) {
            runner.Run([&](const clsTransform::Progress&) {
                const std::u16string text = ReadFileText(in);
                if (!text.empty()) {
                    WriteFileText(protect(text), out);
                }
            });
            return;
        }
        SetContentsText(protect(txtContents.Text), prompt);
        return;
    }
    // AES file work goes straight from the input path to the output path. Unlike the Data
    // Protection branch, it needs no text in the area.
    if (chkFiles.Value) {
        runner.Run([&](const clsTransform::Progress&) {
            encrypt ? aes_.EncryptFiles(in, out, key) : aes_.DecryptFiles(in, out, key);
        });
        return;
    }
    if (txtContents.Text.empty()) {
        return;
    }
    if (encrypt) {
        SetContentsText(aes_.EncryptString(txtContents.Text, key), prompt);
        return;
    }
    // Any refusal by DecipherText shows kDecryptFailed and leaves the area's text unchanged.
    const std::optional<std::u16string> text = DecipherText(aes_, txtContents.Text, key);
    if (!text) {
        prompt.MessageBox(kDecryptFailed, kAppTitle, PromptIcon::kError, PromptButtons::kOk);
        return;
    }
    SetContentsText(*text, prompt);
}

void frmEncryptionModel::Convert(int source, int target, Prompt& prompt, WorkRunner& runner) {
    // In file mode the paths are resolved before Run for the same reason as in Cipher. Otherwise
    // the converted text goes through SetContentsText and its 64k check.
    if (chkFiles.Value) {
        const std::u16string in = InputPath();
        const std::u16string out = OutputPath();
        runner.Run([&](const clsTransform::Progress& progress) {
            transform_.ConvertFile(in, out, source, target, false, progress);
        });
        return;
    }
    SetContentsText(transform_.ConvertText(txtContents.Text, source, target), prompt);
}

void frmEncryptionModel::cmdBig2GB_Click(Prompt& prompt, WorkRunner& runner) {
    // With chkBig5Code ticked the source is clsTransform::kBig5Code, otherwise kTraditional. The
    // target is kGb; cmdGB2Big_Click swaps the two sides.
    Convert(chkBig5Code.Value ? clsTransform::kBig5Code : clsTransform::kTraditional,
            clsTransform::kGb, prompt, runner);
}

void frmEncryptionModel::cmdGB2Big_Click(Prompt& prompt, WorkRunner& runner) {
    Convert(clsTransform::kGb,
            chkBig5Code.Value ? clsTransform::kBig5Code : clsTransform::kTraditional, prompt,
            runner);
}

void frmEncryptionModel::cmdAsciiConv_Click(Prompt& prompt) {
    // Computed in one go, without letting window events in: nothing can press a button or
    // close the window half-way.
    std::u16string codes;
    // Each character's ANSI code becomes a decimal number, with single spaces between them, so
    // "ab" gives "97 98". An empty area gives an empty string, which SetContentsText ignores.
    for (const std::int32_t code : platform::AnsiCharCodes(txtContents.Text)) {
        if (!codes.empty()) {
            codes += u' ';
        }
        codes += NumberText(code);
    }
    SetContentsText(codes, prompt);
}

void frmEncryptionModel::cmdStrlen_Click(Prompt& prompt) const {
    const std::u16string& t = txtContents.Text;
    // The first number counts the text's UTF-16 code units and the second the bytes of its ANSI
    // form. The two differ once the text holds characters outside ASCII.
    prompt.MessageBox(kLengthText + NumberText(static_cast<long long>(t.size())) + u"/" +
                          NumberText(basMainService::AnsiByteLength(t)),
                      kLengthTitle, PromptIcon::kInformation, PromptButtons::kOk);
}

void frmEncryptionModel::cmdPlaster_Click(std::u16string_view clipboard, Prompt& prompt) {
    std::u16string& t = txtContents.Text;
    // The stored selection may no longer fit the text, so both ends are clamped. With "abcdef",
    // start 4 and length 10, start stays 4 and length becomes 2, so the paste replaces "ef".
    const std::size_t start = std::min(txtContentsSelStart, t.size());
    const std::size_t length = std::min(txtContentsSelLength, t.size() - start);
    std::u16string pasted =
        t.substr(0, start) + std::u16string(clipboard) + t.substr(start + length);
    // The whole result is checked against kTextAreaLimit before anything changes, so a paste that
    // is too long leaves the text and selection untouched.
    if (pasted.size() > kTextAreaLimit) {
        prompt.MessageBox(kTextTooLong, kAppTitle, PromptIcon::kInformation, PromptButtons::kOk);
        return;
    }
    t = std::move(pasted);
    // The caret goes just after the pasted text, with nothing selected.
    txtContentsSelStart = start + clipboard.size();
    txtContentsSelLength = 0;
}

std::u16string frmEncryptionModel::cmdCopyAll_Click() {
    // The whole text is marked selected, so the window shows what the caller puts on the
    // clipboard.
    txtContentsSelStart = 0;
    txtContentsSelLength = txtContents.Text.size();
    return txtContents.Text;
}

void frmEncryptionModel::cmdClearText_Click() {
    txtContents.Text.clear();
    txtContentsSelStart = txtContentsSelLength = 0;
}

void frmEncryptionModel::cmdOptFiles_Click(FilePicker& picker) {
    // A cancelled picker gives an empty path, and the box keeps its text.
    const std::u16string path = picker.BrowseForFile(true, kFilePickTitle, u"", u"");
    if (!path.empty()) {
        txtInFiles.Text = path;
    }
}

void frmEncryptionModel::cmdBrowse_Click(FilePicker& picker) {
    const std::u16string path = picker.BrowseForFile(false, kFilePickTitle, u"", u"");
    if (!path.empty()) {
        txtOutFiles.Text = path;
    }
}

void frmEncryptionModel::lblInFiles_Click(FilePicker& picker, Prompt& prompt) {
    // The picked file's text goes through SetContentsText. An empty or unreadable file changes
    // nothing, and one above kTextAreaLimit brings the 64k message.
    const std::u16string path = picker.BrowseForFile(true, kFilePickTitle, u"", u"");
    if (!path.empty()) {
        SetContentsText(ReadFileText(path), prompt);
    }
}

void frmEncryptionModel::lblOutFiles_Click(FilePicker& picker) {
    // The text is copied before the picker runs. WriteFileText's result is dropped here, so a save
    // that fails says nothing.
    const std::u16string text = txtContents.Text;
    const std::u16string path = picker.BrowseForFile(false, kFilePickTitle, u"", u"");
    WriteFileText(text, path);
}

void frmEncryptionModel::cmdExit_Click() {
    // Only the area's text is cleared; the paths, the key and the options stay in the model.
    txtContents.Text.clear();
}

std::u16string ReadFileText(const std::u16string& path) {
    // Relative paths are refused here, not resolved; callers pass resolved paths such as
    // InputPath().
    if (!IsAbsolute(path)) {
        return {};
    }
    const platform::FileRead read = platform::ReadFileBytes(platform::ToNativePath(path));
    if (read.status != platform::ReadStatus::kOk || read.bytes.empty()) {
        return {};
    }
    // The bytes are decoded in the ANSI code page, the counterpart of ToAnsi in WriteFileText.
    return platform::FromAnsi(read.bytes);
}

bool WriteFileText(const std::u16string& text, const std::u16string& path) {
    if (text.empty() || !IsAbsolute(path)) {
        return false;
    }
    // The && chain stops at the first step that fails, so Commit runs only after Open and Write
    // succeed.
    platform::FileReplacement out(platform::ToNativePath(path));
    return out.Open() && out.Write(platform::ToAnsi(text)) && out.Commit();
}

}  // namespace quillona::forms
