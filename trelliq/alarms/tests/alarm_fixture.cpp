// Test helpers for the alarm classes.
#include "alarm_fixture.h"

#include "trelliq/alarms/alarm_info.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "setupvocab/vocabulary.h"

namespace alarmtest {

AlarmDocument::AlarmDocument(std::int16_t displayType)
    : setup_(SetupModel::createNew(displayType))
{
    // The setup only gets the address of history_, which this object owns.
    setup_->setUndoHandler(&history_);
}

AlarmDocument::~AlarmDocument()
{
    // shared() hands out the setup, so another holder can keep it alive after history_ is gone.
    // The handler is cleared to leave no dangling pointer.
    setup_->setUndoHandler(nullptr);
}

UnifiedChannel& AlarmDocument::add(int kind, const char* name)
{
    UnifiedChannel* channel = setup_->channelModel().addChannelNamed(kind, vork::String(name));
    if (!channel)
        throw std::runtime_error(std::string("no channel ") + name);
    return *channel;
}

SetupItemPtr AlarmDocument::itemOf(Channel& channel)
{
    SetupChannel* own = primarySetupChannel(&channel);
    return own ? own->item() : nullptr;
}

std::string AlarmDocument::lastStep() const
{
    // Row 0 of the history stands for the state before any step, so row n is the text of the nth
    // step.
    const int n = history_.position();
    return n == 0 ? std::string() : vork::toUtf8(history_.text(vork::ModelIndex(n, 0), vork::RoleDisplay));
}

std::vector<int> referenceKeys(SetupItem& item)
{
    std::vector<int> out;
    const int n = item.childCount(TID_REFERENCE);
    // An entry without a stored key is listed as 0.
    for (int i = 0; i < n; ++i)
        out.push_back(item.childAt(TID_REFERENCE, i)->getValueT<std::uint16_t>(VID_RID, 0));
    return out;
}

} // namespace alarmtest
