// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>

#include "app/basMainService.h"
#include "forms/AccountImporter.h"
#include "platform/files.h"
#include "store/clsAccounts.h"
#include "ui/WindowServices.h"
#include "ui/frmAbout.h"
#include "ui/frmAdvanced.h"
#include "ui/frmEncryption.h"
#include "ui/frmNewAccounts.h"
#include "ui_ToolsPanel.h"
#include "ui_frmMain.h"

namespace quillona::ui {
namespace {

constexpr std::chrono::milliseconds kSlideInterval{8};
// A change in the Profiles folder is looked at once the folder has been quiet this long.
constexpr std::chrono::milliseconds kSettleTime{150};
// Network and FUSE folders may tell nothing: the file is looked at this often as well.
constexpr std::chrono::milliseconds kPollInterval{2000};

int Px(int twips) {
    return twips / frmMain::kTwipsPerPixel;
}

// The banner's picture at its left, the window's growth in the right colour of its gradient.
const QColor kBannerRight(0x5c, 0xb8, 0xe8);
constexpr QSize kBannerPicture{403, 71};

// Where the window's size and place are kept: the user's config folder on this machine (the
// accounts file may be shared with other machines and their screens).
QSettings WindowPlaces() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quillona"),
                     QStringLiteral("quillona"));
}
const QString kMainGeometry = QStringLiteral("frmMain/geometry");

void Apply(QPushButton* button, const forms::ControlState& state) {
    button->setEnabled(state.Enabled);
    button->setText(QString::fromStdU16String(state.Caption));
}

// The local files among the dragged URLs, as the core's path texts.
std::vector<std::u16string> DroppedFiles(const QMimeData* data) {
    std::vector<std::u16string> files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            const QByteArray native = QFile::encodeName(url.toLocalFile());
            files.push_back(platform::FromNativePath(native.toStdString()));
        }
    }
    return files;
}

}  // namespace

frmMain::frmMain(LaunchHost& host, Prompt& prompt, std::u16string programFolder)
    : ui_(std::make_unique<Ui::frmMain>()),
      host_(host),
      prompt_(prompt),
      programFolder_(std::move(programFolder)),
      picker_(fileDialog_, prompt_, programFolder_),
      model_(host),
      list_(host.accounts),
      menu_(this) {
    ui_->setupUi(this);
    // The buttons the model's table names, found once by their object names.
    for (std::size_t i = 0; i < forms::kMainButtons.size(); ++i) {
        buttons_[i] = findChild<QPushButton*>(QLatin1String(forms::kMainButtons[i].name));
        Q_ASSERT(buttons_[i] != nullptr);
    }
    fileDialog_.SetOwner(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/app.svg")));
    ui_->Picture1->installEventFilter(this);
    ui_->lblHomePage->setText(QString::fromStdU16String(forms::kHomePage));
    // The home page's address sits on the banner after the picture's subtitle, clear of its
    // drawing.
    ui_->lblHomePage->setStyleSheet(
        QStringLiteral("color: white; padding-left: 150px; padding-bottom: 2px;"));
    ui_->lblPowered->setStyleSheet(QStringLiteral("color: palette(mid);"));

    // The list: a report view of the store, one selected row at a time.
    ui_->lvAccounts->setModel(&list_);
    ui_->lvAccounts->setSelectionMode(QAbstractItemView::SingleSelection);
    ui_->lvAccounts->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->lvAccounts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With a font larger than the form's, at least as wide as the form's list grows with it; the
    // titles' column as the form gives it, the addresses' taking the rest (no sideways
    // scrolling).
    QTreeView* list = ui_->lvAccounts;
    if (AtFontSize(list, Px(4200)) > Px(4200)) {
        list->setMinimumWidth(AtFontSize(list, Px(4200)));
    }
    list->setColumnWidth(0, AtFontSize(list, Px(1900)));
    list->header()->setStretchLastSection(true);
    ui_->lvAccounts->viewport()->installEventFilter(this);

    // Load: the panels side by side in their host, as wide as it is, the tools panel away to
    // the right (and hidden, so that its controls take neither focus nor access keys).
    tools_ = new ToolsPanel(prompt_, host.accounts.ProfileFolder(), ui_->Frame2);
    ui_->toolsLayout->addWidget(tools_, 0, Qt::AlignCenter);
    // Tab reads the window as it is drawn: the tools panel's controls come before the bottom row.
    Ui::ToolsPanel* tools = tools_->ui();
    QWidget* previous = ui_->cmdAbout;
    for (QWidget* next : std::initializer_list<QWidget*>{
             tools->txtString, tools->txtResult32, tools->txtResult16, tools->cmdHardInfo,
             tools->cmdUppercase, tools->cmdLowercase, tools->txtDomainName, tools->cmdGetCookies,
             tools->txtResult, tools->cmdGetAddress, ui_->cmdConnection}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    for (QWidget* watched :
         std::initializer_list<QWidget*>{ui_->panelHost, ui_->Frame1, ui_->Frame2}) {
        watched->installEventFilter(this);
    }
    PlacePanels();
    RestorePlace();
    FlattenListHeader(ui_->lvAccounts);
    if (host.accounts.Settings().IsWindowTop) {
        SetWindowTopMost(this, true);
    }
    setMouseTracking(true);
    ui_->lblPowered->setMouseTracking(true);
    for (QWidget* label : {ui_->lblPowered, ui_->lblHomePage}) {
        label->installEventFilter(this);
    }

    tray_.TrayIcon(QIcon(QStringLiteral(":/tray.svg")));
    tray_.TrayTip(QString::fromStdU16String(forms::kTrayTip));
    connect(&tray_, &cSysTray::MouseDown, this, &frmMain::stMinSysTray_MouseDown);

    connect(ui_->cmdConnection, &QPushButton::clicked, this, &frmMain::cmdConnection_Click);
    connect(ui_->cmdNewAccounts, &QPushButton::clicked, this, &frmMain::cmdNewAccounts_Click);
    connect(ui_->cmdModify, &QPushButton::clicked, this, &frmMain::cmdModify_Click);
    connect(ui_->cmdRemove, &QPushButton::clicked, this, &frmMain::cmdRemove_Click);
    connect(ui_->cmdUp, &QPushButton::clicked, this, &frmMain::cmdUp_Click);
    connect(ui_->cmdDown, &QPushButton::clicked, this, &frmMain::cmdDown_Click);
    connect(ui_->cmdHelp, &QPushButton::clicked, this, &frmMain::cmdHelp_Click);
    connect(ui_->cmdAbout, &QPushButton::clicked, this, &frmMain::cmdAbout_Click);
    connect(ui_->cmdAdvanced, &QPushButton::clicked, this, &frmMain::cmdAdvanced_Click);
    connect(ui_->cmdOption, &QPushButton::clicked, this, &frmMain::cmdOption_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmMain::cmdCancel_Click);
    connect(ui_->lvAccounts, &QTreeView::doubleClicked, this, &frmMain::lvAccounts_DblClick);
    connect(&list_, &AccountListModel::ItemCheck, this, &frmMain::lvAccounts_ItemCheck);
    connect(ui_->lvAccounts->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmMain::lvAccounts_SelectionChanged);
    connect(&slide_, &QTimer::timeout, this, &frmMain::SlideStep);
    slide_.setInterval(kSlideInterval);

    connect(menu_.mnuConnection, &QAction::triggered, this, [this] {
        model_.mnuConnection_Click();
        Follow({});
    });
    connect(menu_.mnuNewAccounts, &QAction::triggered, this,
            [this] { Follow(model_.mnuNewAccounts_Click()); });
    connect(menu_.mnuSaveRDP, &QAction::triggered, this, [this] { model_.mnuSaveRDP_Click(); });
    connect(menu_.mnuDelRDP, &QAction::triggered, this, [this] { model_.mnuDelRDP_Click(); });
    connect(menu_.mnuRemove, &QAction::triggered, this,
            [this] { Follow(model_.mnuRemove_Click()); });
    connect(menu_.mnuUpMove, &QAction::triggered, this,
            [this] { Follow(model_.mnuUpMove_Click()); });
    connect(menu_.mnuDownMove, &QAction::triggered, this,
            [this] { Follow(model_.mnuDownMove_Click()); });
    connect(menu_.mnuAttribute, &QAction::triggered, this,
            [this] { Follow(model_.mnuAttribute_Click()); });
    connect(menu_.mnuMinimize, &QAction::triggered, this,
            [this] { Follow(model_.mnuMinimize_Click()); });
    connect(menu_.mnuMaximize, &QAction::triggered, this,
            [this] { Follow(model_.mnuMaximize_Click()); });
    connect(menu_.mnuAdvanced, &QAction::triggered, this,
            [this] { Follow(model_.mnuAdvanced_Click()); });
    connect(menu_.mnuTools, &QAction::triggered, this, [this] { Follow(model_.mnuTools_Click()); });
    connect(menu_.mnuHomePage, &QAction::triggered, this,
            [this] { Follow(model_.mnuHomePage_Click()); });
    connect(menu_.mnuAbout, &QAction::triggered, this, [this] { Follow(model_.mnuAbout_Click()); });
    connect(menu_.mnuExit, &QAction::triggered, this, [this] { Follow(model_.mnuExit_Click()); });
    menu_.SetIcons([this](int index) { return list_.Icon(index); });
    connect(&menu_, &frmMenu::RecentChosen, this, [this](int item) {
        model_.mnuRecent_Click(static_cast<std::size_t>(item));
        Follow({});
    });
    connect(menu_.mnuFindAccount, &QAction::triggered, this,
            [this] { Follow(model_.mnuFindAccount_Click()); });

    // Ctrl+F opens the find box; F3 and Shift+F3 go on finding from the list too, once the box
    // holds a text (until then they open it).
    const auto boxHasText = [this] { return find_ && find_->model().cmdFindNext.Enabled; };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated, this,
            [this] { Follow(forms::MainCommand::kOpenFind); });
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this,
            [this, boxHasText] {
                boxHasText() ? find_->cmdFindNext_Click() : Follow(forms::MainCommand::kOpenFind);
            });
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this), &QShortcut::activated, this,
            [this, boxHasText] {
                boxHasText() ? find_->cmdFindPrevious_Click()
                             : Follow(forms::MainCommand::kOpenFind);
            });
    setAcceptDrops(true);

    // Accounts.dat is shared with quillona-cli and other machines: what they change shows here.
    WatchProfiles();
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleTime);
    connect(&settle_, &QTimer::timeout, this, &frmMain::CheckAccountsFile);
    poll_.setInterval(kPollInterval);
    connect(&poll_, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            CheckAccountsFile();
        }
    });
    poll_.start();

    model_.Form_Load();
    Sync();
}

frmMain::~frmMain() = default;

void frmMain::WatchProfiles() {
    const QString folder = QString::fromStdU16String(host_.accounts.ProfileFolder());
    if (watcher_.directories().isEmpty() && QFileInfo(folder).isDir()) {
        watcher_.addPath(folder);
    }
}

void frmMain::AccountsLoaded() {
    if (host_.accounts.Settings().IsWindowTop) {
        SetWindowTopMost(this, true);
    }
    WatchProfiles();  // a Profiles folder the start-up made itself
    model_.Form_Load();
    Sync();
}

void frmMain::CheckAccountsFile() {
    WatchProfiles();  // the folder may have gone and come back
    if (model_.Form_FileChanged()) {
        Sync();  // the list, read again, is rebuilt there
    }
}

void frmMain::RebuildList() {
    QScrollBar* bar = ui_->lvAccounts->verticalScrollBar();
    const int at = bar->value();
    list_.Rebuild();
    bar->setValue(at);
}

void frmMain::OpenFind() {
    if (!find_) {
        find_ = new frmFind(
            model_, host_.accounts, prompt_, [this] { Follow({}); }, this);
    }
    find_->Open();
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFiles(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void frmMain::dropEvent(QDropEvent* event) {
    const std::vector<std::u16string> files = DroppedFiles(event->mimeData());
    if (files.empty()) {
        return;
    }
    event->acceptProposedAction();
    // After the drop has ended: the source is not kept waiting while the message is shown.
    QTimer::singleShot(0, this, [this, files] { Follow(model_.Form_DragDrop(files)); });
}

void frmMain::Sync() {
    // A commit on the way may have read the file again, with others' changes in it.
    model_.CatchUp();
    if (list_.Outdated()) {
        RebuildList();
    }
    syncing_ = true;
    for (std::size_t i = 0; i < forms::kMainButtons.size(); ++i) {
        Apply(buttons_[i], model_.*forms::kMainButtons[i].state);
    }
    PlacePanels();
    SelectRow(model_.SelectedRow);
    menu_.Sync(model_.menu);
    syncing_ = false;
}

void frmMain::PlacePanels() {
    QWidget* host = ui_->panelHost;
    // The host is as large as the larger of the two panels needs.
    const QSize need = ui_->Frame1->minimumSizeHint().expandedTo(ui_->Frame2->minimumSizeHint());
    if (host->minimumSize() != need) {
        host->setMinimumSize(need);
    }
    // The model slides in twips on the form's scale; the panels slide the same share of the
    // host's width, so the motion keeps its 31 steps at any width.
    const int width = host->width();
    const int gone = forms::kFrame2Home - model_.Frame2Left;  // 0 to kFrame2Home
    const int x1 = -static_cast<int>(static_cast<long long>(width) * gone / forms::kFrame2Home);
    ui_->Frame1->setGeometry(x1, 0, width, host->height());
    ui_->Frame2->setGeometry(x1 + width, 0, width, host->height());
    ui_->Frame1->setVisible(gone < forms::kFrame2Home);
    ui_->Frame2->setVisible(gone > 0);
}

void frmMain::DrawBanner() {
    QLabel* banner = ui_->Picture1;
    const QSize size = banner->size();
    if (size.isEmpty()) {
        return;
    }
    const qreal ratio = banner->devicePixelRatioF();
    QPixmap canvas(size * ratio);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(kBannerRight);
    QPainter painter(&canvas);
    painter.drawPixmap(0, 0, QIcon(QStringLiteral(":/banner.svg")).pixmap(kBannerPicture, ratio));
    painter.end();
    banner->setPixmap(canvas);
}

void frmMain::RestorePlace() {
    if (!restoreGeometry(WindowPlaces().value(kMainGeometry).toByteArray())) {
        // The first start: the form's size (or what its text needs), centred on the screen.
        layout()->activate();
        resize(size().expandedTo(minimumSizeHint()));
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            winId();  // the frame's size is the window system's, known once there is a window
            move(pos() + screen->availableGeometry().center() - frameGeometry().center());
        }
    }
}

void frmMain::SavePlace() {
    WindowPlaces().setValue(kMainGeometry, saveGeometry());
}

void frmMain::SelectRow(std::int16_t row) {
    QItemSelectionModel* selection = ui_->lvAccounts->selectionModel();
    if (row < 1 || row > list_.rowCount()) {
        selection->clearSelection();
        return;
    }
    const QModelIndex index = list_.index(row - 1, 0);
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ui_->lvAccounts->scrollTo(index);
}

std::int16_t frmMain::RowAt(QPoint viewportPos) const {
    const QModelIndex index = ui_->lvAccounts->indexAt(viewportPos);
    return index.isValid() ? static_cast<std::int16_t>(index.row() + 1) : 0;
}

void frmMain::RefreshAccounts(std::int16_t select) {
    RebuildList();
    model_.RefreshAccounts(select);
    Sync();
}

void frmMain::RefreshForm() {
    model_.RefreshForm();
    Sync();
}

void frmMain::ShowAndFocus() {
    show();
    (model_.cmdConnection.Enabled ? ui_->cmdConnection : ui_->cmdNewAccounts)->setFocus();
}

void frmMain::Follow(const forms::MainAction& action, QPoint at) {
    if (action.rebuildList) {
        RebuildList();
    }
    Do(action.command, at.isNull() ? QCursor::pos() : at);
    Sync();
    if (action.focusList) {
        ui_->lvAccounts->setFocus();
    }
}

void frmMain::Do(forms::MainCommand command, QPoint at) {
    using forms::MainCommand;
    switch (command) {
        case MainCommand::kNone:
            break;
        case MainCommand::kPopupAccountMenu:
            menu_.Sync(model_.menu);
            menu_.mnuPopup.popup(at);
            break;
        case MainCommand::kPopupToolMenu:
            menu_.Sync(model_.menu);
            menu_.mnuToolPopup.popup(at);
            break;
        case MainCommand::kOpenProperties:
            OpenEditor(model_.SelectedRow);
            break;
        case MainCommand::kOpenEditor:
            OpenEditor(0);
            break;
        case MainCommand::kOpenAdvanced:
            OpenAdvanced();
            break;
        case MainCommand::kOpenEncryption: {
            frmEncryption window(host_.accounts.Settings(), model_.DataFolder(), aes_, prompt_,
                                 *filePicker_, windowIcon(), this);
            RunDialog(window, forms::MainDialog::kEncryption);
            break;
        }
        case MainCommand::kOpenAbout: {
            frmAbout about(host_.accounts.Settings().IsWindowTop, this);
            RunDialog(about, forms::MainDialog::kAbout);
            break;
        }
        case MainCommand::kOpenHelp:
            basMainService::OpenWithShell(model_.HelpPath);
            break;
        case MainCommand::kOpenHomePage:
            basMainService::OpenWithShell(forms::kHomePage);
            break;
        case MainCommand::kStartSlide:
            Sync();  // the buttons' new states before the first step
            slide_.start();
            break;
        case MainCommand::kMinimizeToTray:
            MinimizeToTray();
            break;
        case MainCommand::kRestore:
            Restore();
            break;
        case MainCommand::kEndProgram:
            EndProgram();
            break;
        case MainCommand::kOpenFind:
            OpenFind();
            break;
        case MainCommand::kShowDropReport:
            Sync();  // the imported accounts are listed before the report is read
            prompt_.MessageBox(model_.DropReport.text, kAppTitle, model_.DropReport.icon,
                               PromptButtons::kOk);
            break;
        case MainCommand::kRestoreAndFind:
            Restore();
            OpenFind();
            break;
        case MainCommand::kShowFailure: {
            // Shown, not run: the window goes on while the box is up.
            auto* box =
                new QMessageBox(QMessageBox::Critical, QString::fromUtf16(kAppTitle),
                                QString::fromStdU16String(model_.Failure), QMessageBox::Ok, this);
            box->setObjectName(QStringLiteral("failureBox"));
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setModal(false);
            box->show();
            break;
        }
        case MainCommand::kShowTrayFailure:
            tray_.ShowMessage(QString::fromUtf16(kAppTitle),
                              QString::fromStdU16String(model_.Failure));
            break;
    }
}

void frmMain::ClientFailed(const std::u16string& text) {
    Follow(model_.ClientFailed(text, tray_.InTray()));
}

int frmMain::RunDialog(QDialog& dialog, forms::MainDialog kind) {
    // The prompt's boxes find the dialog as the modal window that is up; the file dialog is
    // told.
    const QPointer<QWidget> fileOwner = fileDialog_.Owner();
    fileDialog_.SetOwner(&dialog);
    openDialog_ = &dialog;
    openKind_ = kind;
    // Modal to this window alone: the tray icon, which is a window of its own, still answers
    // while the dialog is up, so that a click on it can restore the window (Restore).
    dialog.setWindowModality(Qt::WindowModal);
    const int result = dialog.exec();
    openDialog_ = nullptr;
    openKind_ = forms::MainDialog::kNone;
    fileDialog_.SetOwner(fileOwner);
    return result;
}

void frmMain::OpenEditor(std::int16_t row) {
    frmNewAccounts editor(host_.accounts, prompt_, host_.clock, this);
    if (row != 0) {
        editor.FillFromAccount(row);
    }
    std::optional<std::int16_t> saved;
    if (RunDialog(editor, forms::MainDialog::kEditor) == QDialog::Accepted) {
        saved = editor.model().SavedPosition;
    }
    if (const auto select = forms::RowAfterEditor(row, saved)) {
        RefreshAccounts(*select);
    }
}

void frmMain::OpenAdvanced() {
    frmAdvanced advanced(host_.accounts, prompt_, *filePicker_, this);
    if (RunDialog(advanced, forms::MainDialog::kAdvanced) != QDialog::Accepted) {
        return;
    }
    RefreshForm();
    if (isHidden()) {
        Restore();  // it was in the tray
    } else {
        show();
    }
}

void frmMain::EndProgram() {
    SavePlace();
    closing_ = true;
    tray_.InTray(false);
    QCoreApplication::exit(0);
}

void frmMain::SlideStep() {
    if (!model_.SlideStep()) {
        slide_.stop();
    }
    Sync();
}

void frmMain::MinimizeToTray() {
    if (find_) {
        find_->hide();  // a find box left on the screen would belong to no visible window
    }
    SavePlace();
    tray_.InTray(true);
    if (cSysTray::Available()) {
        hide();
    } else {
        showMinimized();  // without a notification area the window would be out of reach
    }
}

void frmMain::Restore() {
    // The settings and the about box close; the editor stays, with what was typed into it.
    if (openDialog_ && forms::RestoreCloses(openKind_)) {
        openDialog_->reject();
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    showNormal();
    tray_.InTray(false);
    activateWindow();
    raise();
    CheckAccountsFile();  // the timer slept while the window was hidden
}

void frmMain::cmdConnection_Click() {
    model_.cmdConnection_Click();
    Follow({});
}
void frmMain::cmdNewAccounts_Click() {
    Follow(model_.cmdNewAccounts_Click());
}
void frmMain::cmdModify_Click() {
    Follow(model_.cmdModify_Click());
}
void frmMain::cmdRemove_Click() {
    Follow(model_.cmdRemove_Click());
}
void frmMain::cmdUp_Click() {
    Follow(model_.cmdUp_Click());
}
void frmMain::cmdDown_Click() {
    Follow(model_.cmdDown_Click());
}
void frmMain::cmdHelp_Click() {
    Follow(model_.cmdHelp_Click(programFolder_, qEnvironmentVariable("windir").toStdU16String()));
}
void frmMain::cmdAbout_Click() {
    Follow(forms::MainCommand::kOpenAbout);
}
void frmMain::cmdAdvanced_Click() {
    Follow(model_.cmdAdvanced_Click());
}
void frmMain::cmdOption_Click() {
    Follow(model_.cmdOption_Click());
}
void frmMain::cmdCancel_Click() {
    Follow(model_.cmdCancel_Click());
}

void frmMain::lvAccounts_DblClick() {
    Follow(model_.lvAccounts_DblClick());
}

void frmMain::lvAccounts_ItemCheck(int row, bool checked) {
    model_.lvAccounts_ItemCheck(static_cast<std::int16_t>(row), checked);
    Sync();
}

void frmMain::lvAccounts_SelectionChanged() {
    if (syncing_) {
        return;
    }
    const QModelIndexList rows = ui_->lvAccounts->selectionModel()->selectedRows();
    model_.lvAccounts_SelectionChanged(
        rows.isEmpty() ? 0 : static_cast<std::int16_t>(rows.front().row() + 1));
    Sync();
}

void frmMain::stMinSysTray_MouseDown(int button, int) {
    // The tray control raises its events with the mouse event codes.
    Follow(model_.stMinSysTray_MouseDown(static_cast<forms::MouseButton>(button), openKind_));
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->Picture1 && event->type() == QEvent::Resize) {
        DrawBanner();
        return false;
    }
    if ((watched == ui_->panelHost && event->type() == QEvent::Resize) ||
        ((watched == ui_->Frame1 || watched == ui_->Frame2) &&
         event->type() == QEvent::LayoutRequest)) {
        PlacePanels();
        return false;
    }
    if (watched == ui_->lvAccounts->viewport()) {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const forms::MouseButton button =
                mouse->button() == Qt::RightButton  ? forms::MouseButton::kRight
                : mouse->button() == Qt::LeftButton ? forms::MouseButton::kLeft
                                                    : forms::MouseButton::kMiddle;
            const std::int16_t row = RowAt(mouse->position().toPoint());
            if (event->type() == QEvent::MouseButtonPress) {
                model_.lvAccounts_MouseDown(row, button);
                if (row == 0) {
                    Sync();
                    return true;
                }
            } else {
                // The view has handled the press: the row under the mouse is the selection.
                const auto command = model_.lvAccounts_MouseUp(row, button);
                Sync();
                Follow(command, mouse->globalPosition().toPoint());
            }
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == ui_->lblHomePage || watched == ui_->lblPowered)) {
        Follow(forms::MainCommand::kOpenHomePage);
    } else if (event->type() == QEvent::MouseMove && watched == ui_->lblPowered) {
        ui_->lblPowered->setStyleSheet(QStringLiteral("color: rgb(192, 192, 255);"));
    }
    return QWidget::eventFilter(watched, event);
}

bool frmMain::OnBackground(QPoint pos) const {
    // Presses that a control leaves unhandled come up to the window too: the background is
    // only the window itself and the bare containers that lay it out, not the panels' frames,
    // the banner or any other control.
    for (const QWidget* w = childAt(pos); w != nullptr && w != this; w = w->parentWidget()) {
        if (w->metaObject() != &QWidget::staticMetaObject) {
            return false;
        }
    }
    return true;
}

void frmMain::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && OnBackground(event->position().toPoint())) {
        Follow(model_.Form_MouseDown(forms::MouseButton::kRight),
               event->globalPosition().toPoint());
    }
    QWidget::mousePressEvent(event);
}

void frmMain::mouseMoveEvent(QMouseEvent* event) {
    ui_->lblPowered->setStyleSheet(QStringLiteral("color: palette(mid);"));
    QWidget::mouseMoveEvent(event);
}

void frmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized() &&
        model_.HidesToTray(cSysTray::Available())) {
        tray_.InTray(true);
        QTimer::singleShot(0, this, &QWidget::hide);
    }
    QWidget::changeEvent(event);
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (closing_ || model_.QueryClose()) {
        if (!closing_) {
            SavePlace();
        }
        closing_ = true;
        tray_.InTray(false);
        event->accept();
        QCoreApplication::exit(0);
        return;
    }
    event->ignore();
}

}  // namespace quillona::ui
