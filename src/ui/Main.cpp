#include "ui/Main.h"

#include <QApplication>

#include "platform/program_folder.h"
#include "ui/Program.h"
#include "ui/QtPrompt.h"

namespace quillona::ui {

int Main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillona"));
    // The main window hides into the tray and the gate comes first: the program ends when a
    // window ends it, not when the last one closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QtPrompt prompt;
    Program program(platform::ProgramFolder(), prompt);
    switch (program.Run()) {
        case Program::Start::kOtherRunning:
            return 0;
        case Program::Start::kRefused:
            return 1;
        case Program::Start::kRunning:
            break;
    }
    prompt.SetOwner(program.main());
    return QApplication::exec();
}

}  // namespace quillona::ui
