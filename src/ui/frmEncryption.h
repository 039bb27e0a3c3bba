// SPDX-License-Identifier: GPL-3.0-or-later
// The encryption window over its form model: the text area, the cipher and conversion
// buttons, the files, the clipboard.
#pragma once

#include <QDialog>
#include <memory>

#include "forms/FilePicker.h"
#include "forms/frmEncryptionModel.h"
#include "ui/QtWorkRunner.h"

namespace Ui {
class frmEncryption;
}

namespace quillona::ui {

class frmEncryption final : public QDialog {
    Q_OBJECT

  public:
    frmEncryption(const Settings& settings, std::u16string programFolder, clsAES& aes,
                  Prompt& prompt, forms::FilePicker& picker, const QIcon& icon,
                  QWidget* parent = nullptr);
    ~frmEncryption() override;

    Ui::frmEncryption* ui() const { return ui_.get(); }
    forms::frmEncryptionModel& model() { return model_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Take();  // the controls into the model
    void Show();  // the model into the controls

    void chkCrypt32_Click();
    void cmdEncrypt_Click();
    void cmdDecrypt_Click();
    void cmdBig2GB_Click();
    void cmdGB2Big_Click();
    void cmdAsciiConv_Click();
    void cmdStrlen_Click();
    void cmdPlaster_Click();
    void cmdCopyAll_Click();
    void cmdClearText_Click();
    void cmdOptFiles_Click();
    void cmdBrowse_Click();
    void cmdExit_Click();

    std::unique_ptr<Ui::frmEncryption> ui_;
    Prompt& prompt_;
    forms::FilePicker& picker_;
    clsCryptData crypt_;
    forms::frmEncryptionModel model_;
    QtWorkRunner runner_;
};

}  // namespace quillona::ui
