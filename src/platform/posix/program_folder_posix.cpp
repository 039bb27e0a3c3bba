#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/program_folder.h"

namespace quillona::platform {

std::u16string ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return FromNativePath(std::filesystem::current_path(ec));
    }
    return FromNativePath(exe.parent_path());
}

}  // namespace quillona::platform
