// The newest step of the program's undo list: a test compares it before and after an action, which
// holds also when the bounded list drops its oldest step.
#pragma once

#include "editor/commands/command.h"

namespace editor::testing {

inline const VSgbCommand* NewestStep()
{
    const auto& commands = TheCommandManager().GetCommands();
    return commands.empty() ? nullptr : commands.back();
}

} // namespace editor::testing
