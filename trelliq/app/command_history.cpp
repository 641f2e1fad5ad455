#include "trelliq/app/command_history.h"

#include "vork/undo/command_history.h"

vork::CommandHistory& appCommandHistory()
{
    // Views hold the history by counted references; this one keeps it to the end of the process.
    static auto* history = [] {
        auto* made = new vork::RefCountedGuardedPtr<vork::CommandHistory>(new vork::CommandHistory);
        (*made)->setStrict(true);
        return made;
    }();
    return **history;
}
