// Test helpers for the CAN items: a new two-port setup with an undo history and short ways to read
// the undo texts and to find items.
#pragma once

#include <string>

#include "../../setup/tests/document_helpers.h"
#include "platform/ui/scripted_ui.h"
#include "trelliq/can/can_items.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/model/model.h"

namespace cantest {

inline std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

class CanDocument
{
public:
    SetupModel& setup() { return *doc.setup; }
    SetupItem& top() { return *doc.setup->setupItem(); }
    int steps() { return doc.history.commandCount(); }
    std::string lastUndo()
    {
        const int n = doc.history.commandCount();
        return n == 0 ? std::string() : text(doc.history.text(vork::ModelIndex(n, 0), vork::RoleDisplay));
    }
    void undo() { doc.history.undo(); }
    void redo() { doc.history.redo(); }
    SetupItemPtr output(const std::string& name)
    {
        return top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String::fromUtf8(name.data(), name.size()));
    }
    SetupItemPtr source(const std::string& name)
    {
        return setup().findSourceItem(vork::String::fromUtf8(name.data(), name.size()));
    }
    /// A new receive signal on a port, from an empty template.
    CanSetupSignal signal(int port = 0) { return CanSetupSignal::create(setup(), CanSetupSignal(), port); }

    setuptest::Document doc;
    platform::ui::ScriptedUi ui;
};

} // namespace cantest
