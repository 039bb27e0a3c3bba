// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Main.h"

// The process's exit status is whatever Main returns for these arguments.
int main(int argc, char** argv) {
    return quillona::ui::Main(argc, argv);
}
