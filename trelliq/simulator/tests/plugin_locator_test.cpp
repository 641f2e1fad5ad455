// Finding the host and the plug-ins: names and variants, the default choice, hidden plug-ins and the
// override file.
#include "trelliq/simulator/plugin_locator.h"

#include "testing/testsupport.h"
#include "vork/xml/archive_xml.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Gives UTF-8, so that names and paths can be compared with std::string and printed on failure.
std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

vork::String str(const fs::path& p)
{
    return vork::String::fromUtf8(p.string().data(), p.string().size());
}

class PluginLocatorTest : public ::testing::Test
{
protected:
    PluginLocatorTest()
    {
        // program has its value by now, though it is declared further down: member initialisers
        // run before the constructor's body.
        fs::create_directories(program / "sim");
    }
    // The content is a single letter, as the locator goes by the file's name and does not look
    // inside.
    void plugin(const char* file) { std::ofstream(program / "sim" / file) << "x"; }

    fs::path program = qor::testing::scratchFolder() / "program";
};

TEST_F(PluginLocatorTest, NamesVariantsAndTheDefault)
{
    // The variants compare as numbers, the first one first: 15 beats 7, although "7" sorts after
    // "15" as text, and then 12 beats 10. The text file 16x1 and the folder 17x1.so would win if
    // they were counted.
    plugin("Qor_Vx.7x20.so");
    plugin("Qor_Vx.15x10.so");
    plugin("Qor_Vx.15x12.so");
    plugin("Plain.so");
    plugin("Qor_Vx.15.so");
    plugin("Notes.txt");
    plugin("Qor_Vx.16x1.txt");
    fs::create_directories(program / "sim" / "Qor_Vx.17x1.so");
    SimPluginLocator locator(str(program));
    ASSERT_EQ(locator.plugins().size(), 3u) << "files without a full variant, other files and folders are skipped";
    // No such file is created here, so the path is given without a check that it exists.
    EXPECT_EQ(text(locator.hostPath()), (program / "sim" / "Simrunner").string());
    const auto newest = locator.newest();
    ASSERT_TRUE(newest);
    EXPECT_EQ(text(newest->name), "Qor_Vx");
    EXPECT_EQ(newest->variant.text, "15x12");
    EXPECT_EQ(text(newest->label()), "Qor_Vx 15x12");
    EXPECT_EQ(text(newest->path), (program / "sim" / "Qor_Vx.15x12.so").string());
}

TEST_F(PluginLocatorTest, SingleFileAndHiddenNames)
{
    SimPluginLocator locator(str(program));
    EXPECT_FALSE(locator.newest());
    // The path need not exist either: addPlugin reads name and variant from the file name.
    locator.addPlugin(vork::String("/x/Qor_Vx.15x10.so"));
    ASSERT_EQ(locator.plugins().size(), 1u);
    EXPECT_EQ(text(locator.plugins()[0].name), "Qor_Vx");
    EXPECT_EQ(locator.plugins()[0].variant.first, 15);
    EXPECT_EQ(locator.plugins()[0].variant.second, 10);
    locator.addPlugin(vork::String("/x/SzqTest.16x1.so"));
    // newest does not leave hidden plug-ins out; a caller has to ask isHidden.
    EXPECT_EQ(text(locator.newest()->name), "SzqTest") << "found and newest";
    EXPECT_TRUE(SimPluginLocator::isHidden(*locator.newest()));
    EXPECT_FALSE(SimPluginLocator::isHidden(locator.plugins()[0]));
}

TEST_F(PluginLocatorTest, OverrideFileNamingOnlyTheFirmwareKeepsTheHost)
{
    const fs::path other = qor::testing::scratchFolder() / "firmware";
    fs::create_directories(other);
    std::ofstream(other / "Qor_Vx.9x1.so") << "x";
    {
        // The block ends the archive before the locator reads the file.
        vork::ArchiveXml archive(str(program / "simulator.override.xml"), vork::ArchiveSaveFile);
        archive.beginGroup(L"simulator");
        vork::String folder = str(other);
        archive.exchangeGroup(L"firmware", folder);
        archive.endGroup();
    }
    SimPluginLocator locator(str(program));
    EXPECT_EQ(text(locator.pluginFolder()), other.string());
    // The file has no host entry, so the host's path stays the default while the plug-in folder
    // moves.
    EXPECT_EQ(text(locator.hostPath()), (program / "sim" / "Simrunner").string());
    ASSERT_EQ(locator.plugins().size(), 1u);

    // Cut-off XML in place of the valid file: the earlier override must not linger either.
    std::ofstream(program / "simulator.override.xml") << "<simulator><host>broken";
    SimPluginLocator broken(str(program));
    EXPECT_EQ(text(broken.pluginFolder()), (program / "sim").string()) << "a broken file keeps the defaults";
}

} // namespace
