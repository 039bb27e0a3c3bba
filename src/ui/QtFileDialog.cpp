// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace quillona::ui {

// Each filter becomes one entry of the dialog's type list. Its pattern text is split at ';', empty
// pieces are dropped, each piece is trimmed, and the pieces are joined with spaces. For example,
// name "Text" with pattern "*.txt; *.*" gives "Text (*.txt *)".
QStringList QtFileDialog::NameFilters(const std::vector<forms::FileFilter>& filters) {
    QStringList names;
    for (const forms::FileFilter& filter : filters) {
        QStringList patterns;
        for (const QString& pattern : QString::fromStdU16String(filter.pattern)
                                          .split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << (pattern.trimmed() == QLatin1String("*.*") ? QStringLiteral("*")
                                                                   : pattern.trimmed());
        }
        names << QString::fromStdU16String(filter.name) + QStringLiteral(" (") +
                     patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return names;
}

// Returns the chosen path. It returns nothing when the dialog is cancelled or gives back no file.
// The dialog is modal and runs its own loop until it is closed.
std::optional<std::u16string> QtFileDialog::Show(const forms::FileDialogRequest& request) {
    QFileDialog dialog(owner_.data(), QString::fromStdU16String(request.title));
    if (request.openMode) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // A new name is accepted; the picker itself asks before an existing file is replaced.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    // Only the filter names are shown; their patterns stay hidden.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(NameFilters(request.filters));

    const QString initial = QString::fromStdU16String(request.initialPath);
    if (!initial.isEmpty()) {
        const QFileInfo info(initial);
        // A folder opens the dialog inside it. A file path opens the file's folder and preselects
        // the file's name, but only when that file exists.
        if (info.isDir()) {
            dialog.setDirectory(info.absoluteFilePath());
        } else {
            dialog.setDirectory(info.absolutePath());
            if (info.exists()) {
                dialog.selectFile(info.fileName());
            }
        }
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) {
        return std::nullopt;
    }
    return chosen.front().toStdU16String();
}

}  // namespace quillona::ui
