// SPDX-License-Identifier: GPL-3.0-or-later
// The main window over its form model: the account list, the buttons, the sliding panels, the
// context menus and the tray icon. Every handler passes to the model, then the window shows
// what the model holds and does what it asks.
#pragma once

#include <array>

#include <QDialog>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "crypto/clsAES.h"
#include "forms/FilePicker.h"
#include "forms/frmMainModel.h"
#include "ui/AccountListModel.h"
#include "ui/QtFileDialog.h"
#include "ui/ToolsPanel.h"
#include "ui/cSysTray.h"
#include "ui/frmFind.h"
#include "ui/frmMenu.h"

namespace Ui {
class frmMain;
}

namespace quillona::ui {

class frmMain final : public QWidget {
    Q_OBJECT

  public:
    // `programFolder` is where the help file is looked for.
    frmMain(LaunchHost& host, Prompt& prompt, std::u16string programFolder);
    ~frmMain() override;

    // The store has been read (after the window was built): its settings take effect.
    void AccountsLoaded();
    // Rebuilds the list with `select` as its selected row (row 1 unless told; 0: none).
    void RefreshAccounts(std::int16_t select = 1);
    void RefreshForm();
    // Shows the window with the focus on the connect button when it is on, else on new.
    void ShowAndFocus();
    // Closes the window, which runs the close sequence.
    void ExitForm() { close(); }
    // Ends the program at once, after a save done elsewhere (the launcher's close-after-run).
    void EndProgram();

    forms::frmMainModel& model() { return model_; }
    Ui::frmMain* ui() const { return ui_.get(); }
    frmMenu& menus() { return menu_; }
    cSysTray& stMinSysTray() { return tray_; }
    AccountListModel& listModel() { return list_; }
    // The dialog this window has open (none: null).
    QDialog* openDialog() const { return openDialog_.data(); }
    // Where the dialogs this window opens pick their files (tests answer here).
    void SetFilePicker(forms::FilePicker& picker) { filePicker_ = &picker; }
    ToolsPanel& toolsPanel() { return *tools_; }

    // Twips per pixel: 1,440 twips to the inch over Qt's 96 logical pixels to the inch. It turns
    // the form's twips (the list's column widths, the tools panel's frames and slide, the
    // window's width) into pixels.
    static constexpr int kTwipsPerPixel = 15;

    // Restores the window from the tray (closing the settings or the about box it opened).
    void Restore();
    // Hides the window into the notification area.
    void MinimizeToTray();
    // Reads Accounts.dat again when it changed on disk, and shows it: the watcher of the
    // Profiles folder, a timer while the window is shown, and a restore from the tray call it.
    void CheckAccountsFile();
    // Ctrl+F: the find box, modeless over the window (made the first time).
    void OpenFind();
    frmFind* findBox() const { return find_; }
    // A Remote Desktop client failed: the text in a message box while the window is up (it
    // does not hold up the window), as a tray message while the program is in the tray.
    void ClientFailed(const std::u16string& text);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Files dropped on the window are imported as accounts.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void Sync();
    // The two panels in their host: as wide as it, placed by the model's slide, the one out of
    // view hidden.
    void PlacePanels();
    // The banner's picture at the banner's size.
    void DrawBanner();
    // The window's size and place, kept per machine in the user's config folder.
    void RestorePlace();
    void SavePlace();
    // Watches the Profiles folder when it is there and not watched yet.
    void WatchProfiles();
    // Rebuilds the list from the store, keeping where it was scrolled to.
    void RebuildList();
    // What follows every handler: the list rebuilt when the store changed, the command carried
    // out, the model's state shown, the list focused when asked.
    void Follow(const forms::MainAction& action, QPoint at = {});
    void Do(forms::MainCommand command, QPoint at);
    void SelectRow(std::int16_t row);
    std::int16_t RowAt(QPoint viewportPos) const;
    // Whether a point of the window is its background, where the tool menu pops up.
    bool OnBackground(QPoint pos) const;
    // Runs a dialog of this window modally; its messages and file dialogs belong to it.
    int RunDialog(QDialog& dialog, forms::MainDialog kind);
    // The account editor: empty for row 0, else on the account at that row.
    void OpenEditor(std::int16_t row);
    void OpenAdvanced();

    void cmdConnection_Click();
    void cmdNewAccounts_Click();
    void cmdModify_Click();
    void cmdRemove_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdHelp_Click();
    void cmdAbout_Click();
    void cmdAdvanced_Click();
    void cmdOption_Click();
    void cmdCancel_Click();
    void lvAccounts_DblClick();
    void lvAccounts_ItemCheck(int row, bool checked);
    void lvAccounts_SelectionChanged();
    void stMinSysTray_MouseDown(int button, int id);
    void SlideStep();

    std::unique_ptr<Ui::frmMain> ui_;
    LaunchHost& host_;
    Prompt& prompt_;
    std::u16string programFolder_;
    QtFileDialog fileDialog_;
    forms::DialogFilePicker picker_;
    forms::FilePicker* filePicker_ = &picker_;
    clsAES aes_;  // the program's block cipher object, for the encryption window
    forms::frmMainModel model_;
    AccountListModel list_;
    frmMenu menu_;
    cSysTray tray_;
    QTimer slide_;
    QFileSystemWatcher watcher_;  // the Profiles folder: a save renames over the file
    QTimer settle_;               // lets a burst of changes in the folder settle
    QTimer poll_;                 // for folders that deliver no notification
    QPointer<QDialog> openDialog_;
    forms::MainDialog openKind_ = forms::MainDialog::kNone;
    ToolsPanel* tools_ = nullptr;                                     // owned by Frame2
    std::array<QPushButton*, forms::kMainButtons.size()> buttons_{};  // as kMainButtons
    QPointer<frmFind> find_;                                          // owned by the window
    bool syncing_ = false;
    bool closing_ = false;
};

}  // namespace quillona::ui
