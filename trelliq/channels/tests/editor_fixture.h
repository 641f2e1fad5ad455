// What the channel editor tests share: a new setup with an undo history, a frame to host windows,
// and helpers that read the undo history.
#pragma once

#include <string>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "testing/testsupport.h"
#include "trelliq/setup/tests/document_helpers.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/tests/gui_util.h"

namespace editortest {

/// Empties the stored layouts of the keys, so a page starts with its own defaults whatever an
/// earlier test stored.
struct ForgetLayouts
{
    explicit ForgetLayouts(std::initializer_list<const wchar_t*> keys)
    {
        for (const wchar_t* key : keys)
            vork::gui::wx::theApp->settings().setValue(key, vork::Variant(vork::String()));
    }
};

struct Fixture
{
    setuptest::Document doc;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "editor", wxPoint(20, 20), wxSize(720, 640));

    ~Fixture()
    {
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    /// A plain user channel.
    UnifiedChannel* add(const wchar_t* name) { return doc.setup->channelModel().addChannelNamed(4, vork::String(name)); }
    vork::GuardedPtr<Channel> guard(Channel* c) { return vork::GuardedPtr<Channel>(c); }
    int commands() { return doc.history.commandCount(); }
    std::string lastUndo()
    {
        const int n = doc.history.commandCount();
        return n == 0 ? std::string() : vork::toUtf8(doc.history.text(vork::ModelIndex(n, 0), 5));
    }
    /// Lays the window out filling the frame and shows the frame.
    void host(wxWindow* window, const std::string& screenshot = std::string())
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(window, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Layout();
        frame->Show();
        qor::testing::pumpFor(50);
        if (!screenshot.empty())
            vork::gui::wx::testing::saveScreenshot(frame, screenshot);
    }
};

} // namespace editortest
