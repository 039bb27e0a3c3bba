#include "cli/cli.h"

namespace quillona::cli {

const std::vector<Command>& LaunchCommands() {
    static const std::vector<Command> commands;
    return commands;
}

}  // namespace quillona::cli
