// What the alarm editor's window tests share: a plain frame with a channel list panel beside the
// alarm editor, connected as the alarms tab connects them, over a new setup with an undo history.
#pragma once

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include "alarm_fixture.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/alarm_editor.h"
#include "trelliq/channels/channel_list_panel.h"
#include "trelliq/setup/shift_light_setup.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/tests/gui_util.h"

namespace alarmtest {

/// Empties the column widths the condition and message grids keep in the settings, so that a page
/// opens with its own shares whatever an earlier test in the process stored.
inline void forgetGridLayouts()
{
    for (const char* key : { "AlarmEditorPageAlarm/conditionEditor", "AlarmEditorPageWarningMessage/conditionEditor" })
        vork::gui::wx::theApp->settings().setValue(vork::String(key), vork::Variant(vork::String()));
}

struct AlarmFrame
{
    explicit AlarmFrame(std::int16_t displayType = 8, ChannelFilterMask filter = 0x1000)
        : doc(displayType)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "alarms", wxPoint(20, 20), wxSize(900, 600));
        split = new wxSplitterWindow(frame);
        list = new ChannelListPanel(split, filter);
        editor = new AlarmEditor(split);
        split->SplitVertically(list, editor, 220);
        list->selectionChanged.connect(editor, [this](const vork::ModelSelection& selection) {
            ChannelFilterModel* model = list->channelModel();
            Channel* picked = model && selection.size() == 1 ? model->objectAt(selection.at(0).row()) : nullptr;
            editor->setChannel(vork::GuardedPtr<Channel>(picked));
        });
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(split, 1, wxEXPAND);
        frame->SetSizer(sizer);
    }
    ~AlarmFrame()
    {
        if (frame->IsShown())
            screenshot(std::string("alarms_") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()
                + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        list->setSetup({});
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    /// The tab's steps when its setup changes.
    void open()
    {
        list->setSetup(doc.shared());
        editor->setShiftLightSetup(nullptr);
        editor->setSetup(doc.shared());
        editor->setShiftLightSetup(&doc.setup().shiftLightSetup());
        frame->Layout();
        frame->Show();
        qor::testing::pumpFor(50);
    }
    void select(Channel* channel)
    {
        std::vector<vork::GuardedPtr<Channel>> picked;
        if (channel)
            picked.emplace_back(channel);
        list->selectChannels(picked);
        qor::testing::pumpFor(20);
    }
    void screenshot(const std::string& name)
    {
        frame->Layout();
        qor::testing::pumpFor(50);
        vork::gui::wx::testing::saveScreenshot(frame, name);
    }

    AlarmDocument doc;
    wxFrame* frame = nullptr;
    wxSplitterWindow* split = nullptr;
    ChannelListPanel* list = nullptr;
    AlarmEditor* editor = nullptr;
};

} // namespace alarmtest
