// What the channel model tests and the document's channel operation tests share: a new setup
// document with its history, and helpers that add, find and name its channels.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "document_helpers.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/unified_channel_model.h"

namespace channeltest {

// Gives each test built on ChannelModels its own document, whose setup, root item, channel model
// and undo history the helpers reach through the one `doc` member. An edit made through one helper
// is therefore visible through the others, while GoogleTest's new fixture object per test keeps
// edits from carrying over. The free functions turn library strings and exceptions into
// std::string, so tests can compare them with plain literals.
inline std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

// Catches vork::Exception alone; an exception of another type passes through to the caller.
inline std::string what(const std::function<void()>& call)
{
    try {
        call();
    } catch (const vork::Exception& e) {
        return vork::toUtf8(e.message());
    }
    return "no exception";
}

class ChannelModels : public ::testing::Test
{
protected:
    SetupModel& setup() { return *doc.setup; }
    UnifiedChannelModel& model() { return setup().channelModel(); }
    SetupItem& top() { return *setup().setupItem(); }

    // Throws instead of returning null, so tests can use the pointer unchecked; GoogleTest's
    // ASSERT macros need a function returning void.
    UnifiedChannel* add(int kind, const char* name)
    {
        UnifiedChannel* channel = model().addChannelNamed(kind, vork::String(name));
        if (!channel)
            throw std::runtime_error(std::string("no channel ") + name);
        return channel;
    }
    std::string lastUndo()
    {
        // The row is the count itself, not the count less one: after two commands, row 2 is read.
        const int n = doc.history.commandCount();
        return n == 0 ? std::string() : text(doc.history.text(vork::ModelIndex(n, 0), vork::RoleDisplay));
    }
    int steps() { return doc.history.commandCount(); }
    SetupItemPtr output(const char* name)
    {
        return top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String(name));
    }
    // Being a set, the result drops row order and merges equal names, so it can be smaller than
    // the model.
    std::set<std::string> rowNames()
    {
        std::set<std::string> names;
        for (int r = 0; r < model().size(); ++r)
            names.insert(text(model().at(r)->getName()));
        return names;
    }
    void undo() { doc.history.undo(); }
    /// The setup saved and opened again for editing.
    std::shared_ptr<SetupModel> reopen()
    {
        const std::string path = (qor::testing::scratchFolder() / "copy.setup").string();
        if (!setup().saveCopyTo(vork::String(path.c_str())))
            throw std::runtime_error("save failed");
        std::shared_ptr<SetupModel> reopened = SetupModel::openForEditing(vork::String(path.c_str()));
        if (!reopened)
            throw std::runtime_error("open failed");
        return reopened;
    }
    void redo() { doc.history.redo(); }

    // Declared before `ui`, so it is constructed first and destroyed last.
    setuptest::Document doc;
    platform::ui::ScriptedUi ui;
};

} // namespace channeltest
