// The program's help id table against its help resource.
#include "trelliq/common/help_ids.h"

#include "vork/base/exception.h"
#include "vork/base/regular_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using vork::gui::wx::HelpRegistry;

// Reads the resource from the source tree, so the test needs that tree at run time. The result of
// the read is not looked at here; callers see a failure as missing text.
std::string resourceText()
{
    std::string text;
    vork::readRegularFile(QOR_SOURCE_DIR "/trelliq/app/resources/help-default-qor.xml", text);
    return text;
}

std::set<std::string> idsOf(const HelpRegistry& registry)
{
    std::set<std::string> ids;
    for (const auto& [id, entry] : registry.entries())
        ids.insert(id);
    return ids;
}

TEST(HelpIds, TableAndResourceHoldTheSameIds)
{
    // Called for its effect: the ids have to be in the process-wide registry before it is read.
    trelliq_help::helpIds();
    const std::set<std::string> table = idsOf(vork::gui::wx::helpRegistry());
    EXPECT_EQ(table.size(), std::size_t(trelliq_help::helpIdCount));
    // A fixed number, so adding or removing an id means changing it here too.
    EXPECT_EQ(trelliq_help::helpIdCount, 817);

    // Loaded into a registry of its own; in the shared one the resource's ids would mix with the
    // table's and hide any difference.
    HelpRegistry fromResource;
    const std::string text = resourceText();
    // Stops here, since an empty text would otherwise report every id of the table as missing.
    ASSERT_FALSE(text.empty());
    vork::gui::wx::loadHelp(fromResource, text.data(), text.data() + text.size());
    const std::set<std::string> resource = idsOf(fromResource);
    // Both directions are checked, and the brackets in the messages make white space at the end of
    // an id visible.
    for (const std::string& id : table)
        EXPECT_TRUE(resource.count(id)) << "not in the resource: [" << id << "]";
    for (const std::string& id : resource)
        EXPECT_TRUE(table.count(id)) << "not in the table: [" << id << "]";
}

// Some ids end in a tab or a space. That is part of the key, so trimming them in the table or the
// resource would break the lookup.
TEST(HelpIds, IdsThatCarryWhiteSpaceMatchByteForByte)
{
    const trelliq_help::HelpIdTable& ids = trelliq_help::helpIds();
    struct Case
    {
        const char* name;
        // A reference, because the test compares addresses; a copy would never be the registry's
        // own object.
        const vork::gui::wx::HelpEntry& entry;
        std::string id;
    } cases[] = {
        { "main frame", ids.AppMainFrame.main, std::string("AppMainFrame/main\t") },
        { "file name label", ids.GraphicBitmapPanel.filenameLabel, "GraphicBitmapPanel/filenameLabel " },
        { "resolution label", ids.GraphicBitmapPanel.resolutionLabel, "GraphicBitmapPanel/resolutionLabel " },
        { "size label", ids.GraphicBitmapPanel.sizeLabel, "GraphicBitmapPanel/sizeLabel " },
        { "merge button", ids.GraphicBitmapPanel.mergeButton, "GraphicBitmapPanel/mergeButton " },
        { "plain id", ids.GraphicBitmapPanel.filename, "GraphicBitmapPanel/filename" },
        { "app", ids.App, "App" },
        { "nested", ids.CanReceiveTab.zururM800.box, "CanReceiveTab/zururM800/box" },
        { "action", ids.actions.context.copySensor, "actions/context/copySensor" },
        { "last screen id", ids.screen.defaultFont, "screen/defaultFont" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.entry.id, c.id);
        // The lookup must lead to the very entry the table names, not to an equal one.
        EXPECT_EQ(&vork::gui::wx::helpRegistry().get(c.id), &c.entry);
    }
    // Without their white space the ids are unknown.
    EXPECT_EQ(vork::gui::wx::helpRegistry().find("AppMainFrame/main"), nullptr);
    EXPECT_EQ(vork::gui::wx::helpRegistry().find("GraphicBitmapPanel/mergeButton"), nullptr);
}

TEST(HelpIds, ResourceTextsReachTheEntries)
{
    HelpRegistry registry;
    const std::string text = resourceText();
    vork::gui::wx::loadHelp(registry, text.data(), text.data() + text.size());
    EXPECT_EQ(registry.get("gaugeClass/Needle").title, L"Needle");
    EXPECT_EQ(registry.get("filter/rateLimitRate").title, L"Max Rate [/s]");
    EXPECT_EQ(registry.get("AppMainFrame/main\t").title, L"Main window");
    // An id may stand in the resource without any texts; its entry exists and stays empty.
    EXPECT_TRUE(registry.get("App").title.empty());
    EXPECT_TRUE(registry.get("App").tip.empty());
    // The line break inside the tip must survive loading.
    EXPECT_TRUE(registry.get("CanSignalsModel/Reciprocal").tip.EndsWith(L"\nChannel Value = (1/CAN_Data) * Scalar + Offset."));
    EXPECT_EQ(registry.get("actions/fileNew").status, L"Create a new setup");
}

TEST(HelpIds, RegisteringTwiceKeepsOneEntry)
{
    const trelliq_help::HelpIdTable& ids = trelliq_help::helpIds();
    // Counted after helpIds has run, so the id registered again below is already included.
    const std::size_t before = vork::gui::wx::helpRegistry().entries().size();
    vork::gui::wx::HelpEntry& again = trelliq_help::reg("UnitPreferencesDialog/grid");
    // Callers keep references to entries, so registering an id again has to return the existing
    // object.
    EXPECT_EQ(&again, &ids.UnitPreferencesDialog.grid);
    EXPECT_EQ(vork::gui::wx::helpRegistry().entries().size(), before);
    EXPECT_EQ(again.context, -1);
}

} // namespace
