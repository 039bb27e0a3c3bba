// The main window's buttons by name: the names of forms::kMainButtons to the control ids of
// resource.h, whose names are "IDC_" and the button's name. Each entry is made from the name
// alone, so a name cannot be paired with another button's id; a name missing here has no id
// (0), which frmMain refuses at compile time.
#pragma once

#include <string_view>

#include "win32ui/resource.h"

namespace quillona::win32ui {

struct NamedControl {
    std::string_view name;
    int id;
};

#define QUILLONA_NAMED_CONTROL(name) (NamedControl{#name, IDC_##name})
inline constexpr NamedControl kMainButtonIds[] = {
    QUILLONA_NAMED_CONTROL(cmdConnection), QUILLONA_NAMED_CONTROL(cmdNewAccounts),
    QUILLONA_NAMED_CONTROL(cmdModify),     QUILLONA_NAMED_CONTROL(cmdRemove),
    QUILLONA_NAMED_CONTROL(cmdUp),         QUILLONA_NAMED_CONTROL(cmdDown),
    QUILLONA_NAMED_CONTROL(cmdHelp),       QUILLONA_NAMED_CONTROL(cmdAbout),
    QUILLONA_NAMED_CONTROL(cmdCancel),     QUILLONA_NAMED_CONTROL(cmdAdvanced),
    QUILLONA_NAMED_CONTROL(cmdOption),
};
#undef QUILLONA_NAMED_CONTROL

// The control id of the main window's button called `name`; 0 for a name it has no button by.
constexpr int MainButtonId(std::string_view name) {
    for (const NamedControl& control : kMainButtonIds) {
        if (control.name == name) {
            return control.id;
        }
    }
    return 0;
}

}  // namespace quillona::win32ui
