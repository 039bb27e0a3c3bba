// SPDX-License-Identifier: GPL-3.0-or-later
// The about box: the product, its version and two links.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmAbout;
}

namespace quillona::ui {

inline constexpr char16_t kSupportForum[] = u"https://quillona.example.org/forum/";

class frmAbout final : public QDialog {
    Q_OBJECT

  public:
    frmAbout(bool windowTop, QWidget* parent);
    ~frmAbout() override;
    Ui::frmAbout* ui() const { return ui_.get(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetColours(const char* label5, const char* label6);

    std::unique_ptr<Ui::frmAbout> ui_;
};

}  // namespace quillona::ui
