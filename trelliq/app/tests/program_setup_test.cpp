// What the program shows of a setup is true: a new untouched setup checks clean and offers what its
// display model has (the GPS preset of the CAN transmit page among them).
#include "trelliq/app/tests/program_harness.h"

#include "testing/testsupport.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/can/gui/can_tab.h"
#include "trelliq/can/gui/can_transmit_tab.h"
#include "trelliq/can/import_tree_models.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_check_model.h"
#include "vork/gui/tab_control.h"
#include "vork/widgets/controls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

TEST(ProgramSetup, TheFirstStartCopiesTheObdiiDefinitionsIntoTheUsersDataFolder)
{
    // The test process starts with an empty data folder of its own, as a first start does.
    const std::string copied = vork::toUtf8(ImportObdiiModel::definitionsPath());
    ASSERT_TRUE(std::filesystem::is_regular_file(copied)) << copied;
    EXPECT_EQ(copied.rfind(std::getenv("XDG_DATA_HOME"), 0), 0u) << copied;
    EXPECT_EQ(qor::testing::readFile(copied),
        qor::testing::readFile(std::filesystem::path(QOR_SOURCE_DIR) / "trelliq/can/data/OBDII_PIDs.obdiidefs"));
    vork::RefCountedGuardedPtr<ImportObdiiModel> model(new ImportObdiiModel);
    EXPECT_NO_THROW(model->loadDefinitions());
    EXPECT_FALSE(!model->databaseModel);
}

// Opening a setup in the program reads it: the file keeps its bytes and its time, whether it was
// saved by this model or carries an older model's extension, renamed from the file the program holds
// open or a copy, until the user saves; the save then writes where the user chose.
TEST(ProgramSetup, AnOpenLeavesTheFileAsItWasUntilTheUserSaves)
{
    namespace fs = std::filesystem;
    const fs::path home = std::getenv("HOME");
    const auto bytes = [](const fs::path& path) { return qor::testing::readFile(path); };
    struct Case
    {
        const char* name;
        bool renamed; // the file the program just saved and holds open, renamed; else a copy of it
    };
    const Case cases[] = {
        { "same.qorvx7", false },
        { "copy.vx34", false },
        { "renamed.vx34", true },
        { "copy.lmk4", false },
        { "renamed.lmk4", true },
    };
    // a setup of this model to go back to: a new setup takes the model of the one open before
    newSetup();
    const fs::path own = home / "own-model.qorvx7";
    ASSERT_TRUE(frame().saveSetup(vork::fromNativePath(own)));
    const std::string ownBytes = bytes(own);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(frame().openSetupFile(vork::fromNativePath(own)));
        newSetup();
        const fs::path made = home / "made.qorvx7";
        const fs::path path = home / c.name;
        fs::remove(path);
        ASSERT_TRUE(frame().saveSetup(vork::fromNativePath(made)));
        if (c.renamed)
            fs::rename(made, path);
        else
            fs::copy_file(made, path, fs::copy_options::overwrite_existing);
        const fs::file_time_type old = fs::last_write_time(path) - std::chrono::hours(1);
        fs::last_write_time(path, old);
        const std::string before = bytes(path);
        ASSERT_TRUE(frame().openSetupFile(vork::fromNativePath(path)));
        waitUntil([] { return false; }, 300);
        EXPECT_EQ(bytes(path), before) << "the open wrote the file";
        EXPECT_EQ(fs::last_write_time(path), old) << "the open wrote the file";
        ASSERT_TRUE(frame().openSetupFile(vork::fromNativePath(own)));
        waitUntil([] { return false; }, 300);
        EXPECT_EQ(bytes(path), before) << "closing it wrote the file";
        EXPECT_EQ(fs::last_write_time(path), old) << "closing it wrote the file";
        fs::remove(path);
        fs::remove(made);
    }
    EXPECT_EQ(bytes(own), ownBytes);
    newSetup();
    EXPECT_EQ(frame().setup()->displayModel().code, 8) << "the tests after this one find another model";
    fs::remove(own);
}

} // namespace
