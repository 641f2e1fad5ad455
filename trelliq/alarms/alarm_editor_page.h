// AlarmEditorPage: the base of the alarm editor's two pages (alarm conditions and warning
// messages), a channel editor page that first gives the channel a sensor of its own.
#pragma once

#include "trelliq/channels/channel_editor_page.h"

class AlarmEditorPage : public ChannelEditorPage
{
public:
    using ChannelEditorPage::ChannelEditorPage;

    /// Gives the channel item a copy of a sensor that other items share too (undo macro "Unshare
    /// channel sensor (%0)"); false when the sensor is automatic or the item's alone.
    bool validateAlarmSetup(SetupItem& channelItem) { return unshareSensor(channelItem); }
};
