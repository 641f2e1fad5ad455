// What the program shows of a setup is true: a new untouched setup checks clean and offers what its
// display model has (the GPS preset of the CAN transmit page among them).
#include "trelliq/app/tests/program_harness.h"

#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/setup_check_model.h"
#include "trelliq/can/gui/can_tab.h"
#include "trelliq/can/gui/can_transmit_tab.h"
#include "trelliq/setup/setup.h"
#include "vork/gui/tab_control.h"
#include "vork/widgets/controls.h"

#include <gtest/gtest.h>

namespace {

using namespace programtest;

/// Every message of the check, as "severity: text".
std::vector<std::string> messagesOf(SetupCheckModel& checks)
{
    std::vector<std::string> out;
    for (int row = 0; row < checks.rowCount(); ++row)
        out.push_back(vork::toUtf8(checks.text(checks.index(row, 0), vork::RoleDisplay)) + ": "
            + vork::toUtf8(checks.text(checks.index(row, 1), vork::RoleDisplay)));
    return out;
}

TEST(ProgramSetup, ANewUntouchedSetupChecksCleanAndOffersItsModelsInputs)
{
    newSetup();
    ::Setup& setup = *frame().setup();
    SetupCheckModel& checks = setup.setupCheckModel();
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(checks.countBySeverity()[0], 0) << "errors: " << ::testing::PrintToString(messagesOf(checks));
    // the model's built-in inputs are channels of the new setup
    for (const char* channel : { "GPSi_Speed", "GPSi_Latitude", "Reset Button Status", "Page Up Status", "Reset Button Hold" })
        EXPECT_NE(setup.channelByName(channel), nullptr) << channel;
    // and the CAN transmit page offers the GPS preset
    CanTab* can = configureTab().canTab();
    ASSERT_NE(can, nullptr);
    CanTransmitTab* transmit = can->transmitPage();
    ASSERT_NE(transmit, nullptr);
    configureTab().selectPage(can);
    can->tabs()->selectIndex(2);
    EXPECT_TRUE(waitUntil([&] { return transmit->gpsiButton()->IsShown() && transmit->gpsiButton()->IsEnabled(); }))
        << "no Add GPSi button";
}

} // namespace
