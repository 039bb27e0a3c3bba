// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: start-up and the single-instance rule.
#pragma once

namespace quillona::ui {

// Runs the program; its exit status.
int Main(int argc, char** argv);

}  // namespace quillona::ui
