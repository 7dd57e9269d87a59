#pragma once

#include "platform/color_scheme.h"

namespace quorvel {

class DropdownList;
class KeyboardLayout;
class Screens;
class ShortcutRecorder;

// What the views of the Workflows page draw with besides their models.
struct WorkflowViewKit {
    DropdownList& lists;
    Screens& screens;
    ShortcutRecorder& recorder;
    const KeyboardLayout& layout;
    ColorScheme scheme;
};

} // namespace quorvel
