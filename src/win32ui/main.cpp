// SPDX-License-Identifier: GPL-3.0-or-later
// quillona.exe: the Windows program.
#include "win32ui/Win.h"

#include "app/Installation.h"
#include "platform/program_folder.h"
#include "win32ui/Program.h"
#include "win32ui/Win32Prompt.h"

// All four arguments are unused. The exit code is 0 when another instance runs, 1 when the start
// was refused, else the loop's.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using quillona::win32ui::Program;
    // Declared before the program, the prompt is destroyed after it.
    quillona::win32ui::Win32Prompt prompt;
    Program program(quillona::platform::ProgramFolder(), prompt, quillona::DefaultProfileFolder());
    switch (program.Run()) {
        case Program::Start::kOtherRunning:
            return 0;
        case Program::Start::kRefused:
            return 1;
        case Program::Start::kRunning:
            break;
    }
    return program.Loop();
}
