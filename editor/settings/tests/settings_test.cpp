// Loading and saving the settings record: defaults, flags, texts, the language in the settings file,
// the column-width lists and the recent-file list.
#include "editor/settings/editor_settings.h"

#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"

#include "platform/ini/ini.h"
#include "platform/registry/registry.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace editor {
namespace {

namespace reg = platform::registry;

// Starts and ends each test with no stored settings.
class StoredSettings : public ::testing::Test
{
protected:
    void SetUp() override { clear(); }
    void TearDown() override
    {
        clear();
        // The number format lives in the application and not in the stored settings, so clear()
        // does not reach it. LoadSettings and several tests change it, and 2 is the record's
        // default.
        SetNumberFormat(2);
    }
    // The record is spread over two stores: the registry profile, and the settings file that holds
    // "Country". Both have to go for a load to see a first start. Removing a file that does not
    // exist is no error for std::filesystem::remove.
    static void clear()
    {
        reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++");
        std::string file;
        GetSettingsFile(file);
        std::filesystem::remove(file);
    }
    static std::string settingsFile()
    {
        std::string file;
        GetSettingsFile(file);
        return file;
    }
    static bool stored(std::string_view section, std::string_view name)
    {
        return GetAppProfileInt(section, name, -7777) != -7777
            || GetAppProfileString(section, name, "<none>") != "<none>";
    }
};

// Compares every registry setting of two records.
void expectSameSettings(const VSgbEditorSettings& a, const VSgbEditorSettings& b)
{
    // Walks the descriptor table, so a setting added there is compared without a change here. The
    // trace names section and entry, as a failing member pointer alone would not say which setting
    // differs.
    for (const SettingDescriptor& d : EditorSettingDescriptors()) {
        SCOPED_TRACE(std::string(d.section) + "/" + std::string(d.name));
        // Exactly one of the three member pointers is expected to be set and decides the type to
        // compare; the last branch takes the text field without testing it.
        if (d.intField)
            EXPECT_EQ(a.*d.intField, b.*d.intField);
        else if (d.boolField)
            EXPECT_EQ(a.*d.boolField, b.*d.boolField);
        else
            EXPECT_EQ(a.*d.textField, b.*d.textField);
    }
    // The view flags and the country are not in the descriptor table, so they need their own
    // comparison.
    EXPECT_EQ(a.consistencyCheckViewOptions.flags, b.consistencyCheckViewOptions.flags);
    EXPECT_EQ(a.country, b.country);
}

TEST_F(StoredSettings, FirstStartTakesTheDefaultsAndTheFirstExitWritesThemAll)
{
    VSgbAppSettings app;
    app.LoadSettings();
    expectSameSettings(app.Settings(), VSgbEditorSettings {});
    EXPECT_EQ(app.PreviewPages(), 0);
    EXPECT_EQ(app.SplitterWidth(), 200);
    for (std::string_view name : kColumnWidthLists)
        EXPECT_TRUE(app.ColumnWidths(name).empty()) << name;
    // LoadSettings creates the list, so before it the pointer is null. ASSERT protects the
    // dereferences that follow.
    ASSERT_NE(app.RecentFileList(), nullptr);
    EXPECT_EQ(app.RecentFileList()->Size(), 10u);
    EXPECT_TRUE(app.RecentFileList()->Files().empty());
    EXPECT_EQ(GetNumberFormat(), 2);

    // A few defaults spelled out.
    const VSgbEditorSettings& s = app.Settings();
    EXPECT_EQ(s.captionFormat, 3);
    EXPECT_EQ(s.exportDiffNetworkDelimiterString, ";");
    EXPECT_EQ(s.baudRate, 100000);
    EXPECT_EQ(s.defLatency, 80);
    EXPECT_EQ(s.nodeNameLen, 32);
    EXPECT_FALSE(s.useInvertedLayoutIndexing);
    EXPECT_TRUE(s.noConfirmForObjectsDeletion);

    // Loading must leave no trace on disk: the missing language falls back to 1 in memory, and the
    // file appears only with the save below.
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    app.SaveSettings();
    for (const SettingDescriptor& d : EditorSettingDescriptors())
        EXPECT_TRUE(stored(d.section, d.name)) << d.section << "/" << d.name;
    for (std::string_view name : ConsistencyCheckViewOptions::Names())
        EXPECT_EQ(GetAppProfileInt("ConsistencyCheckViewOptions", name, -1), 1) << name;
    for (std::string_view name : kColumnWidthLists)
        EXPECT_EQ(GetAppProfileString("Settings", name, "<none>"), "") << name;
    EXPECT_EQ(GetAppProfileInt("Settings", "NumberFormat", -1), 2);
    EXPECT_EQ(GetAppProfileInt("Settings", "PreviewPages", -1), 0);
    EXPECT_EQ(GetAppProfileInt("Explorer", "Splitterwidth", -1), 200);
    EXPECT_EQ(GetAppProfileInt("BusloadOptions", "TPBurstDistance", -1), 100);
    EXPECT_EQ(GetAppProfileString("Settings", "ExportDiffNetworkDelimiterString", ""), ";");
    EXPECT_EQ(platform::ini::readString(settingsFile(), "Language", "Country", ""), "1");
    // The list is empty, yet all ten names are written, the last one included, so that entries
    // from a longer list cannot survive.
    EXPECT_EQ(GetAppProfileString("Recent File List", "File10", "<none>"), "");
    // 61 registry settings, 19 view flags and the language: 81 values of the record.
    EXPECT_EQ(EditorSettingDescriptors().size(), 61u);
}

TEST_F(StoredSettings, StoredValuesAreReadAsTheirKindSays)
{
    // The raw number put into the profile, what the record makes of it, and the number that the
    // next save leaves behind.
    struct Case
    {
        const char* section;
        const char* name;
        int stored;
        bool reads;
        int written;
    };
    // Each round stores its values, loads, saves and checks; a name appears once per round.
    const std::vector<std::vector<Case>> rounds = {
        {
            { "Settings", "UseInvertedLayoutIndexing", 2, false, 0 },
            { "Settings", "IntAttribDisplayFormat", -1, false, 0 },
            { "Settings", "HexAttribDisplayFormat", 1, true, 1 },
            { "Settings", "LayoutSettingSeparately", 2, true, 1 },
            { "GuiBehaviour", "AutomaticDlcAdaption", 0, false, 0 },
            { "BusloadOptions", "UseNM", 1, true, 1 },
            { "ConsistencyCheckViewOptions", "OEM", 2, false, 0 },
            { "ConsistencyCheckViewOptions", "UnmappedObjects", 0, false, 0 },
        },
        {
            { "Settings", "UseInvertedLayoutIndexing", 1, true, 1 },
            { "Settings", "LayoutSettingSeparately", -5, true, 1 },
            { "ConsistencyCheckViewOptions", "OEM", 1, true, 1 },
        },
    };
    for (const std::vector<Case>& round : rounds) {
        // Removes the previous round's values, including the ones its save wrote, so each round
        // sees only its own entries on top of the defaults.
        clear();
        for (const Case& c : round)
            ASSERT_TRUE(WriteAppProfileInt(c.section, c.name, c.stored));
        VSgbAppSettings app;
        app.LoadSettings();
        // Saved without any change to the record, so a difference between the stored and the
        // written number comes from the conversion alone.
        app.SaveSettings();
        for (const Case& c : round) {
            SCOPED_TRACE(testing::Message() << c.name << " stored as " << c.stored);
            bool value = false;
            // The view flags have no descriptor, so the flag is found by its name: a position in
            // Names() is also the index into flags. A row must use one of those names, since a
            // failed search would give an index past the end.
            if (std::string_view(c.section) == "ConsistencyCheckViewOptions") {
                const auto& names = ConsistencyCheckViewOptions::Names();
                const auto flag = std::find(names.begin(), names.end(), c.name) - names.begin();
                value = app.Settings().consistencyCheckViewOptions.flags[static_cast<std::size_t>(flag)];
            } else {
                // Only the entry name is compared, not the section, and the boolean member pointer
                // is used unchecked. Rows outside the view options must therefore name boolean
                // settings.
                for (const SettingDescriptor& d : EditorSettingDescriptors()) {
                    if (d.name == c.name)
                        value = app.Settings().*d.boolField;
                }
            }
            EXPECT_EQ(value, c.reads);
            EXPECT_EQ(GetAppProfileInt(c.section, c.name, -1), c.written);
        }
    }
}

TEST_F(StoredSettings, ChangedValuesComeBackAtTheNextStart)
{
    VSgbAppSettings first;
    // Needed before the changes: it creates the recent-file list that is used below, and it would
    // overwrite anything set in the record earlier.
    first.LoadSettings();
    VSgbEditorSettings& s = first.Settings();
    s.captionFormat = 1;
    s.archivePath = "/data/archive/Sigbase";
    s.userName = "Jörg";
    // Already the default; set here to show that an empty text comes back empty.
    s.exportDiffNetworkDestPath = "";
    s.exportDiffNetworkDelimiterString = "\t";
    s.baudRate = 500000;
    s.useTP = true;
    s.msgType = false;
    s.msgTypeLastValue = 9;
    s.consistencyCheckViewOptions.flags[ConsistencyCheckViewOptions::System] = false;
    s.country = 49;
    // Set in the application only. The first record keeps the 2 it was loaded with, which makes
    // visible where SaveSettings takes the value from.
    SetNumberFormat(1);
    first.SetSplitterWidth(317);
    first.SetPreviewPages(2);
    // Includes -1 and 0, so the round trip covers a sign and a zero as well as ordinary widths.
    first.ColumnWidths("VSgbGatewaySignalDialog_ColWidthsGS") = { 120, 80, -1, 0 };
    // Add puts each path in front, so adding b and then a leaves a as the most recent.
    first.RecentFileList()->Add("/data/b.dbc");
    first.RecentFileList()->Add("/data/a.dbc");
    first.SaveSettings();

    // Moves the application away from the saved 1, so that finding 1 again after the load proves
    // that LoadSettings handed the value over.
    SetNumberFormat(2);
    VSgbAppSettings second;
    second.LoadSettings();
    // The number format is saved from the application's current value, not the record's.
    EXPECT_EQ(second.Settings().numberFormat, 1);
    // s refers to the first object's record, which still holds 2. The one expected difference is
    // evened out so that all other settings can be compared in one go.
    s.numberFormat = 1;
    expectSameSettings(second.Settings(), s);
    EXPECT_EQ(GetNumberFormat(), 1);
    EXPECT_EQ(second.SplitterWidth(), 317);
    EXPECT_EQ(second.PreviewPages(), 2);
    EXPECT_EQ(
        second.ColumnWidths("VSgbGatewaySignalDialog_ColWidthsGS"), (std::vector<int> { 120, 80, -1, 0 }));
    // The writer puts a comma after every number, the last one too.
    EXPECT_EQ(GetAppProfileString("Settings", "VSgbGatewaySignalDialog_ColWidthsGS", ""), "120,80,-1,0,");
    EXPECT_EQ(second.RecentFileList()->Files(), (std::vector<std::string> { "/data/a.dbc", "/data/b.dbc" }));
    EXPECT_EQ(GetAppProfileInt("NewObjectValues", "MsgType", -1), 0);
}

TEST_F(StoredSettings, LanguageOutsideTheKnownOnesReadsAsEnglish)
{
    // "81" is kept, "7" is a number outside the known set, and "x" is no number at all; the last
    // two both end as 1.
    const std::pair<const char*, int> cases[] = { { "81", 81 }, { "7", 1 }, { "x", 1 } };
    for (const auto& [stored, reads] : cases) {
        SCOPED_TRACE(stored);
        // The folder of the settings file may not exist yet, and the value is written here before
        // any SaveSettings could create it.
        std::filesystem::create_directories(std::filesystem::path(settingsFile()).parent_path());
        // writeString takes key and value by address, so both need to be named strings.
        const std::string key = "Country";
        const std::string value = stored;
        ASSERT_TRUE(platform::ini::writeString(settingsFile(), "Language", &key, &value));
        VSgbAppSettings app;
        app.LoadSettings();
        EXPECT_EQ(app.Settings().country, reads);
        app.SaveSettings();
        // The save writes the corrected number, so a stored "7" or "x" is replaced by "1" in the
        // file.
        EXPECT_EQ(
            platform::ini::readString(settingsFile(), "Language", "Country", ""), std::to_string(reads));
    }
}

TEST(IntList, ReadsNumbersSeparatedByAnyOneCharacter)
{
    struct Case
    {
        const char* text;
        std::vector<int> list;
    };
    // After each number one character is skipped, whatever it is, and reading ends at the first
    // thing that is not a number. "7,,8" gives 7, skips one comma, meets the second and stops, so
    // 8 is lost. In "-3, 4" the blank before 4 does no harm. 99999999999 does not fit a 32-bit
    // int, so that list ends before it has an entry, and the 1 is not reached.
    const Case cases[] = {
        { "10,20,30,", { 10, 20, 30 } },
        { "10;20;30", { 10, 20, 30 } },
        { "", {} },
        { "5", { 5 } },
        { "-3, 4", { -3, 4 } },
        { "7,,8", { 7 } },
        { "abc", {} },
        { "1x2y3z", { 1, 2, 3 } },
        { "99999999999,1", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(VSgbAppSettings::ParseIntList(c.text), c.list) << '"' << c.text << '"';
}

TEST_F(StoredSettings, IntListsRoundTrip)
{
    // The list functions are static and go straight to the profile, so no settings object is
    // needed to write or read a list.
    ASSERT_TRUE(VSgbAppSettings::WriteIntList("J1939ComMatrixTreeView", { 10, 20, 30 }));
    EXPECT_EQ(GetAppProfileString("Settings", "J1939ComMatrixTreeView", ""), "10,20,30,");
    EXPECT_EQ(VSgbAppSettings::ReadIntList("J1939ComMatrixTreeView"), (std::vector<int> { 10, 20, 30 }));
    // Uses semicolons, which WriteIntList never produces, to show that LoadSettings accepts lists
    // with another separator.
    ASSERT_TRUE(WriteAppProfileString("Settings", "Settings_ImportConfigurationDialog", "10;20;30"));
    VSgbAppSettings app;
    app.LoadSettings();
    EXPECT_EQ(app.ColumnWidths("Settings_ImportConfigurationDialog"), (std::vector<int> { 10, 20, 30 }));
    EXPECT_EQ(app.ColumnWidths("J1939ComMatrixTreeView"), (std::vector<int> { 10, 20, 30 }));
    EXPECT_TRUE(VSgbAppSettings::ReadIntList("Missing").empty());
}

TEST_F(StoredSettings, RecentFilesSkipEmptyEntriesAndKeepTen)
{
    // Leaves a gap at File2 and adds an entry beyond the ten. The load closes the gap, so the path
    // from File3 becomes the second entry, and it does not look at File11.
    WriteAppProfileString("Recent File List", "File1", "/a.dbc");
    WriteAppProfileString("Recent File List", "File3", "/c.dbc");
    WriteAppProfileString("Recent File List", "File11", "/k.dbc");
    VSgbAppSettings app;
    app.LoadSettings();
    VSgbRecentFileList& list = *app.RecentFileList();
    EXPECT_EQ(list.Files(), (std::vector<std::string> { "/a.dbc", "/c.dbc" }));
    // Twelve additions to a list of ten push out /a.dbc and /c.dbc and then /f0.dbc and /f1.dbc,
    // leaving f11 down to f2.
    for (int i = 0; i < 12; ++i)
        list.Add("/f" + std::to_string(i) + ".dbc");
    // Already in the list, so it moves to the front instead of taking another place. The size
    // stays ten and /f2.dbc is still the last entry.
    list.Add("/f5.dbc");
    ASSERT_EQ(list.Files().size(), 10u);
    EXPECT_EQ(list.Files()[0], "/f5.dbc");
    EXPECT_EQ(list.Files()[1], "/f11.dbc");
    EXPECT_EQ(list.Files()[9], "/f2.dbc");
    // Leaves nine entries, so the save has to write File10 as empty text; otherwise the old tenth
    // file could return at the next start.
    list.Remove(0);
    app.SaveSettings();
    EXPECT_EQ(GetAppProfileString("Recent File List", "File1", ""), "/f11.dbc");
    EXPECT_EQ(GetAppProfileString("Recent File List", "File10", "<none>"), "");
    EXPECT_EQ(GetAppProfileString("Recent File List", "File11", "<none>"), "/k.dbc"); // past the ten: not written
}

// The list's entries are the files' paths byte for byte, a name that is not UTF-8 too, through the
// stored file; an entry of valid UTF-8 is stored as the text it was before, so an entry an earlier
// run wrote reads as itself and an earlier run reads this one's.
TEST_F(StoredSettings, RecentFilesKeepEveryFileNamesBytes)
{
    // Eight paths, fewer than the ten the list holds, so none of them drops out. They mix valid
    // UTF-8 with byte sequences that no strict decoder accepts.
    const struct
    {
        const char* name;
        std::string path;
    } cases[] = {
        { "plain", "/car.dbc" },
        { "UTF-8", "/caf\xc3\xa9 \xe2\x82\xac.dbc" },
        { "Latin-1", "/r\xe9glage.dbc" },
        { "Latin-1 folder", "/d\xe9p\xf4t/car.dbc" },
        { "a sequence cut short", "/x\xc3.dbc" },
        { "an encoded surrogate", "/s\xed\xa0\x80.dbc" },
        { "bytes no UTF-8 has", "/\xff\xfe\xc0\x80.dbc" },
        { "a character beyond the first plane", "/\xf0\x9f\x9a\x97.dbc" },
    };
    {
        VSgbAppSettings app;
        app.LoadSettings();
        // Added from last to first, because each addition goes to the front; the finished list
        // then has the same order as the table and can be compared by index.
        for (auto it = std::rbegin(cases); it != std::rend(cases); ++it)
            app.RecentFileList()->Add(it->path);
        app.SaveSettings();
    }
    // The stored file, as a later run finds it: read again from the file.
    const std::filesystem::path store = reg::storeFile(reg::HKEY_CURRENT_USER);
    const std::string stored = qor::testing::readFile(store);
    // Paths that are valid UTF-8 appear in the store as readable text, with their bytes unchanged.
    EXPECT_NE(stored.find("text=\"/car.dbc\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("text=\"/caf\xc3\xa9 \xe2\x82\xac.dbc\""), std::string::npos) << stored;
    // The copy was taken before this, as deleting the tree also removes the entries from the
    // store. Writing the copy back makes the load below depend on the file's content alone.
    reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++");
    qor::testing::writeFile(store, stored);
    VSgbAppSettings app;
    app.LoadSettings();
    const std::vector<std::string>& files = app.RecentFileList()->Files();
    // The loop indexes the table by the position in the list, so the sizes must agree before it
    // starts.
    ASSERT_EQ(files.size(), std::size(cases));
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(files[i], cases[i].path);
        // Entry names count from 1 while the list counts from 0. Reading the entry directly shows
        // that the bytes are right in the profile too, not only in the loaded list.
        EXPECT_EQ(GetAppProfileFileName("Recent File List", "File" + std::to_string(i + 1), ""), cases[i].path);
    }
    // What an earlier run wrote as text reads as that text.
    ASSERT_TRUE(WriteAppProfileString("Recent File List", "File1", "/caf\xc3\xa9.dbc"));
    EXPECT_EQ(GetAppProfileFileName("Recent File List", "File1", ""), "/caf\xc3\xa9.dbc");
    EXPECT_EQ(GetAppProfileFileName("Recent File List", "File99", "<none>"), "<none>");
    ASSERT_TRUE(WriteAppProfileInt("Recent File List", "File2", 5));
    EXPECT_EQ(GetAppProfileFileName("Recent File List", "File2", "<none>"), "<none>") << "a number is no path";
}

TEST_F(StoredSettings, LoadingTwiceFailsTheCheck)
{
    // Takes the box of the failed check, so that the test can run without a user and read the
    // text.
    platform::ui::ScriptedUi ui;
    VSgbAppSettings app;
    app.LoadSettings();
    // The first load created the recent-file list, and its presence is what the check objects to.
    // A new load therefore needs a new VSgbAppSettings, as the other tests do.
    EXPECT_THROW(app.LoadSettings(), VSgbAssertException);
    ASSERT_EQ(ui.boxes().size(), 1u);
    // The box shows a fixed expression text, which is not spelled like the member of this class;
    // the comparison depends on that exact wording.
    EXPECT_NE(ui.boxes()[0].text.find("\n\nExpression: m_pRecentFileList == 0\n"), std::string::npos);
}

TEST_F(StoredSettings, LastFileOpenDir)
{
    // With nothing stored the folder is empty text, not an error.
    EXPECT_EQ(GetLastFileOpenDir(), "");
    // Goes to the profile at once; unlike the record, it needs no SaveSettings.
    SetLastFileOpenDir("/data/dbc");
    EXPECT_EQ(GetLastFileOpenDir(), "/data/dbc");
    EXPECT_EQ(GetAppProfileString("Settings", "LastFileOpenDir", ""), "/data/dbc");
}

// The folder the Open dialog starts in next time is the last one's bytes, a name that is not UTF-8
// too, through the stored file; one of valid UTF-8 is stored as the text it was before.
TEST_F(StoredSettings, TheLastOpenFolderKeepsItsBytes)
{
    const struct
    {
        const char* name;
        std::string folder;
        std::string stored; // what the store holds for it
    } cases[] = {
        { "plain", "/data/dbc", "text=\"/data/dbc\"" },
        { "UTF-8", "/d\xc3\xa9p\xc3\xb4t", "text=\"/d\xc3\xa9p\xc3\xb4t\"" },
        { "Latin-1", "/d\xe9p\xf4t", "hex=" },
        { "a sequence cut short", "/x\xc3", "hex=" },
        { "bytes no UTF-8 has", "/\xff\xfe", "hex=" },
    };
    // Each folder makes the full trip: set, found in the store file, store emptied and written
    // back, read again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the entry found in the file could be the one an earlier row left.
        clear();
        SetLastFileOpenDir(c.folder);
        const std::filesystem::path store = reg::storeFile(reg::HKEY_CURRENT_USER);
        const std::string stored = qor::testing::readFile(store);
        const std::size_t entry = stored.find("LastFileOpenDir");
        ASSERT_NE(entry, std::string::npos) << stored;
        // Cuts out the rest of the line from the entry's name on, so a match must belong to this
        // entry and not to another one in the file. If no line break follows, substr simply stops
        // at the end of the text.
        const std::string line = stored.substr(entry, stored.find('\n', entry) - entry);
        // For valid UTF-8 the complete text form is expected. For other bytes only the "hex=" form
        // is checked here, and the read at the end of the loop proves that the bytes themselves
        // are kept.
        EXPECT_NE(line.find(c.stored), std::string::npos) << line;
        // as the next start finds it
        reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++");
        qor::testing::writeFile(store, stored);
        EXPECT_EQ(GetLastFileOpenDir(), c.folder);
    }
}

} // namespace
} // namespace editor
