// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Main.h"

#include <QApplication>
#include <QSessionManager>
#include <cstdio>
#include <cstring>

#include "app/Installation.h"
#include "platform/program_folder.h"
#include "platform/utf.h"
#include "ui/EndSignals.h"
#include "ui/Program.h"
#include "ui/QtPrompt.h"
#include "ui/WindowServices.h"

namespace quillona::ui {

int Main(int argc, char** argv) {
    const std::u16string profile = DefaultProfileFolder();
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("quillona %s\nProfiles: %s\n", ProgramVersion(),
                    platform::Utf16ToUtf8(profile).c_str());
        return 0;
    }
    // The accounts are read on another core while the toolkit starts.
    AccountsReadAhead ahead(profile);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillona"));
    LoadToolkitTranslations();
    // The main window hides into the tray and the gate comes first: the program ends when a
    // window ends it, not when the last one closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QtPrompt prompt;
    Program program(platform::ProgramFolder(), prompt, profile);
    program.live().UseReadAhead(ahead);
    switch (program.Run()) {
        case Program::Start::kOtherRunning:
            return 0;
        case Program::Start::kRefused:
            return 1;
        case Program::Start::kRunning:
            break;
    }
    prompt.SetOwner(program.main());
    // Every change is on disk already; an end from outside only has the connection files to
    // retire, which the program does as it ends.
    frmMain* main = program.main();
    EndSignals endSignals([main] { main->EndProgram(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, main,
                     [&program] { program.later().Finish(); });
    return QApplication::exec();
}

}  // namespace quillona::ui
