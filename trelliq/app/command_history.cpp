#include "trelliq/app/command_history.h"

#include "vork/undo/command_history.h"

vork::CommandHistory& appCommandHistory()
{
    static vork::CommandHistory* history = [] {
        auto* made = new vork::CommandHistory; // lives to the end of the process
        made->setStrict(true);
        return made;
    }();
    return *history;
}
