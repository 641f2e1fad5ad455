// Helpers of the CAN page tests: a two-port setup with its undo history in a frame, receive
// signals laid out in one call, and the event pumping that stands for the next update-UI pass.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>

#include "testing/testsupport.h"
#include "trelliq/can/import_tree_models.h"
#include "trelliq/can/tests/can_test_helpers.h"
#include "trelliq/settings/user_settings.h"
#include "vork/grid/model_grid.h"

namespace cangui_test {

using vork::String;

inline std::string utf8(const vork::String& s)
{
    return vork::toUtf8(s);
}

/// Shift and the Down key pressed in the grid; answers the selected rows afterwards.
inline std::vector<int> shiftDown(vork::gui::wx::AbstractModelGrid& grid)
{
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_DOWN;
    down.m_shiftDown = true;
    grid.viewport()->GetEventHandler()->ProcessEvent(down);
    return grid.selection().rows();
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

/// A file in the test's scratch folder.
inline std::string writeScratch(const std::string& name, const std::string& bytes)
{
    const auto path = qor::testing::scratchFolder() / name;
    qor::testing::writeFile(path, bytes);
    return path.string();
}

/// A small DBC file with one message of two signals.
inline std::string dbcFile(const std::string& name = "engine.dbc")
{
    return writeScratch(name,
        "VERSION \"\"\n\nBU_: ECU\n\nBO_ 256 Engine: 8 ECU\n"
        " SG_ RPM : 0|16@1+ (1,0) [0|8000] \"rpm\" Korvid__XXX\n"
        " SG_ Coolant : 16|8@1+ (1,-40) [-40|215] \"degC\" Korvid__XXX\n");
}

/// The OBD-II definitions the scan-log import reads, installed where it looks for them.
inline void installObdiiDefinitions()
{
    qor::testing::writeFile(vork::toUtf8(ImportObdiiModel::definitionsPath()),
        qor::testing::readFile(std::filesystem::path(QOR_SOURCE_DIR) / "trelliq/can/data/OBDII_PIDs.obdiidefs"));
}

/// A scan log of one 2048-byte block: per port its bus speed (0: no ECUs) and one ECU of that id
/// that supports PIDs 0x0C and 0x0D.
inline std::string scanLogFile(const std::string& name, const std::vector<std::uint16_t>& speeds, std::uint32_t ecuId)
{
    std::string block(2048, '\0');
    std::string data = "$APPLET_LOGGING$";
    data += std::string("\x01\x00\x00\x00", 4) + std::string(15, ' ') + "01v02" + std::string(4, '\0');
    data.push_back(static_cast<char>(speeds.size()));
    for (std::uint16_t speed : speeds) {
        data.append(reinterpret_cast<const char*>(&speed), 2);
        data.push_back(speed ? 1 : 0);
        if (!speed)
            continue;
        data.append(reinterpret_cast<const char*>(&ecuId), 4);
        std::string support(32, '\0');
        support[1] = static_cast<char>(0x18); // PIDs 0x0C and 0x0D
        data += support;
    }
    block.replace(0, data.size(), data);
    return writeScratch(name, block);
}

} // namespace cangui_test
