#include "cli/cli.h"

namespace quillona::cli {

const std::vector<Command>& StoreCommands() {
    static const std::vector<Command> commands;
    return commands;
}

}  // namespace quillona::cli
