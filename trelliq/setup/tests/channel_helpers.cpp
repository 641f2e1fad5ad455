// Test helpers for the channel classes.
#include "channel_helpers.h"

#include "trelliq/setup/unified_channel_model.h"
#include "vork/base/format.h"

namespace setuptest {

ChannelDocument::ChannelDocument()
{
    // the fixture binds the channels itself: the document's channel model lets go of its own
    if (setup().hasChannelModel())
        setup().channelModel().clear();
}

// Clearing here destroys the bound channels while doc is still alive. Members are destroyed in
// reverse order of declaration, so channels would go before doc anyway; the call keeps that true
// if the members are reordered.
ChannelDocument::~ChannelDocument()
{
    channels.clear();
}

SetupChannel& ChannelDocument::add(int kind, const char* name)
{
    SetupItemPtr item = setup().addChannelUndoable(kind, vork::String(name));
    // Throwing here lets callers use the returned reference without a null check.
    if (!item)
        throw std::runtime_error(std::string("no channel ") + name);
    return bind(item);
}

SetupChannel& ChannelDocument::bind(SetupItemPtr item)
{
    // Each channel is held by pointer, so references handed out earlier stay valid when the vector
    // grows.
    channels.push_back(std::make_unique<SetupChannel>(std::move(item), 1));
    return *channels.back();
}

void ChannelDocument::refer(SetupItem& item, std::uint16_t key, SetupItem& target)
{
    SetupUndoScope scope(setup(), vork::String("refer"));
    item.setReference(key, &target);
}

void ChannelDocument::refreshChannels()
{
    const std::int64_t stamp = setup().changeStamp();
    // Links are renewed in a first pass over the whole list, so an update in the second pass sees
    // no channel with old links.
    for (const auto& c : channels)
        c->refreshLinks(stamp);
    for (const auto& c : channels)
        if (c->sourceEntries() == 0)
            c->update();
}

void ChannelDocument::bindAllOutputs()
{
    SetupGroupPtr outputs = top().childGroup(TID_OUTPUT, false);
    for (int i = 0; outputs && i < outputs->size(); ++i)
        if (SetupItemPtr item = outputs->item(i); item && !item->associatedChannel())
            bind(item);
}

SetupItemPtr ChannelDocument::named(std::uint16_t tid, const char* name)
{
    return top().findShallowUtf16(tid, VID_NAME, vork::String(name));
}

std::string lastUndoText(vork::CommandHistory& history)
{
    // Row n, not n - 1, is the last step: with 3 commands, row 3 is read.
    const int n = history.commandCount();
    return n == 0 ? std::string() : vork::toUtf8(history.text(vork::ModelIndex(n, 0), vork::RoleDisplay));
}

std::vector<std::string> itemNames(const std::vector<SetupItemPtr>& items)
{
    std::vector<std::string> out;
    for (const SetupItemPtr& item : items)
        out.push_back(item ? vork::toUtf8(item->name()) : std::string("<null>"));
    return out;
}

} // namespace setuptest
