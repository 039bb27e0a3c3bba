// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's file dialog for the file picker: Qt's open and save dialogs. The one place
// that shows a QFileDialog; everything around it (the filter text, the starting point, the
// overwrite question) is the picker's.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "forms/FilePicker.h"

namespace quillona::ui {

class QtFileDialog final : public forms::FileDialog {
  public:
    // The dialog belongs to the current owner window (none: top-level).
    void SetOwner(QWidget* owner) { owner_ = owner; }
    QWidget* Owner() const { return owner_.data(); }

    std::optional<std::u16string> Show(const forms::FileDialogRequest& request) override;

    // The dialog's type list for the filters: "name (pattern)", whose shown text is the name
    // alone. "*.*" becomes "*", so that files without a dot are listed too.
    static QStringList NameFilters(const std::vector<forms::FileFilter>& filters);

  private:
    QPointer<QWidget> owner_;
};

}  // namespace quillona::ui
