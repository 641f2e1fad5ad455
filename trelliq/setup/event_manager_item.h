// The setup's event manager: its output channel item named "EVENT MGR".
#pragma once

#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_node.h"
#include "setupvocab/vocabulary.h"

/// The "EVENT MGR" output item of the setup's main item; none without one.
inline SetupItemPtr eventManagerItemOf(const Setup& setup)
{
    SetupItemPtr main = setup.setupItem();
    return main ? main->findShallowUtf8(TID_OUTPUT, VID_NAME, "EVENT MGR") : nullptr;
}
