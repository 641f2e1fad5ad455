// Helpers of the CAN page tests: a two-port setup with its undo history in a frame, receive
// signals laid out in one call, and the event pumping that stands for the next update-UI pass.
#pragma once

#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>

#include "testing/testsupport.h"
#include "trelliq/app/user_settings.h"
#include "trelliq/can/tests/can_test_helpers.h"

namespace cangui_test {

using vork::String;

inline std::string utf8(const vork::String& s)
{
    return vork::toUtf8(s);
}

/// The display of type 8 has two CAN ports and the M800 data sets.
struct Host
{
    cantest::CanDocument doc;
    wxFrame* frame = nullptr;

    Host()
    {
        UserSettings::instance().setValue("app/hex_can_ids", vork::Variant(true));
        frame = new wxFrame(nullptr, wxID_ANY, "CAN page test", wxDefaultPosition, wxSize(1300, 800));
        frame->Show();
    }
    ~Host()
    {
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    std::shared_ptr<Setup> setup() { return doc.doc.setup; }
    SetupModel& model() { return *doc.doc.setup; }
    SetupItemPtr port(int index) { return doc.setup().canPort(index); }

    /// A receive signal on a port with its id and bit layout.
    CanSetupSignal signal(int port, const char* name, vork::CanId id, int start = 0, int length = 8,
        vork::CanEndian order = vork::CanEndian::Little)
    {
        CanSetupSignal s = CanSetupSignal::create(doc.setup(), CanSetupSignal(), port);
        s.setName(String(name));
        s.setCanId(id);
        s.setStartBit(static_cast<std::uint8_t>(start));
        s.setBitLength(static_cast<std::uint8_t>(length));
        s.setByteOrder(order);
        doc.setup().flushNodeEvents();
        return s;
    }
};

} // namespace cangui_test
