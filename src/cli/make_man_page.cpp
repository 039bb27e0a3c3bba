// SPDX-License-Identifier: GPL-3.0-or-later
// make_man_page TEMPLATE OUT: writes quillona-cli's man page, the template's prose with the
// synopsis, the options and the commands filled in from the commands' declarations. Run by the
// build.
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/help.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_man_page TEMPLATE OUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream templateText;
    if (!(templateText << in.rdbuf())) {
        std::cerr << "make_man_page: cannot read " << argv[1] << "\n";
        return 1;
    }
    const quillona::cli::ManPageResult page = quillona::cli::ManPage(templateText.str());
    if (!page.ok) {
        std::cerr << argv[1] << ": " << page.error << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    if (!(out << page.page) || !out.flush()) {
        std::cerr << "make_man_page: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
