// SPDX-License-Identifier: GPL-3.0-or-later
// The tools panel inside the main window's Frame2: the MD5 calculator, the host name and
// cookie look-ups and the disk's identity, over the panel's form model.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "app/Prompt.h"
#include "forms/ToolsPanelModel.h"

namespace Ui {
class ToolsPanel;
}

namespace quillona::ui {

class ToolsPanel final : public QWidget {
    Q_OBJECT

  public:
    // `profileFolder` holds the program's cookie jar.
    ToolsPanel(Prompt& prompt, std::u16string profileFolder, QWidget* parent = nullptr);
    ~ToolsPanel() override;

    Ui::ToolsPanel* ui() const { return ui_.get(); }
    const forms::ToolsPanelModel& model() const { return model_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Take();  // the boxes into the model
    void Show();  // the model into the boxes

    void cmdLowercase_Click();
    void cmdUppercase_Click();
    void cmdHardInfo_Click();
    void cmdGetAddress_Click();
    void cmdGetCookies_Click();

    std::unique_ptr<Ui::ToolsPanel> ui_;
    Prompt& prompt_;
    std::u16string profileFolder_;
    forms::ToolsPanelModel model_;
};

}  // namespace quillona::ui
