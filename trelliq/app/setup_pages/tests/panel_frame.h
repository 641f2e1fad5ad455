// What the setup page tests share: a plain frame holding one page over a setup with an undo
// history, update cycles driven by the test and a screenshot of every window shown.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/tests/alarm_fixture.h"
#include "trelliq/setup/setup.h"
#include "vork/widgets/tests/gui_util.h"

namespace setupgui {

template <class P> struct PanelFrame
{
    explicit PanelFrame(std::int16_t displayType = 8)
        : doc(std::make_unique<alarmtest::AlarmDocument>(displayType))
    {
        frame = new wxFrame(nullptr, wxID_ANY, "setup page", wxPoint(20, 20), wxSize(520, 560));
        panel = new P(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Layout();
        frame->Show();
        qor::testing::pumpFor(30);
    }
    ~PanelFrame()
    {
        if (frame->IsShown()) {
            const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
            frame->Layout();
            qor::testing::pumpFor(30);
            std::string name = std::string("setup_page_") + info->test_suite_name() + "_" + info->name();
            for (char& c : name)
                if (c == '/')
                    c = '_'; // parameterised tests
            vork::gui::wx::testing::saveScreenshot(frame, name);
        }
        panel->setSetup({});
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    void open() { panel->setSetup(doc->shared()); }
    /// One update-UI cycle of the frame and its children.
    void cycle() { frame->UpdateWindowUI(wxUPDATE_UI_RECURSE); }

    std::unique_ptr<alarmtest::AlarmDocument> doc;
    wxFrame* frame = nullptr;
    P* panel = nullptr;
};

inline SetupItemPtr findEventManager(Setup& setup)
{
    return setup.setupItem()->findShallowUtf8(TID_OUTPUT, VID_NAME, "EVENT MGR");
}

/// The setup's "EVENT MGR" item, made when the new setup lacks it.
inline SetupItemPtr eventManagerOf(alarmtest::AlarmDocument& doc)
{
    if (SetupItemPtr found = findEventManager(doc.setup()))
        return found;
    SetupItemPtr made;
    alarmtest::edit(doc.setup(), [&] {
        made = doc.setup().setupItem()->appendChild(TID_OUTPUT);
        made->insertUtf16(VID_NAME, vork::String("EVENT MGR"));
    });
    return made;
}

/// Deletes the setup's "EVENT MGR" item when it has one (one undo step).
inline void removeEventManager(alarmtest::AlarmDocument& doc)
{
    if (SetupItemPtr manager = findEventManager(doc.setup()))
        alarmtest::edit(doc.setup(), [&] { manager->remove(); });
}

} // namespace setupgui
