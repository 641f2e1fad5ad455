// The headless rules of the Settings pages, the export dialogs, the import choices and the archive
// explorer: tables of cases over each rule, the provider section written to a profile and compared as
// text, and the archive tree read through a fake link.
#include "editor/options/archive_model.h"
#include "editor/options/export_paths.h"
#include "editor/options/import_choices.h"
#include "editor/options/option_rules.h"
#include "editor/options/provider_options.h"

#include "platform/files/atomic_save.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <map>

namespace editor {
namespace {

// A result of 0 means no question. 33663 comes up when both formats are sequential (2 and 1) and
// the layout isn't inverted, 33664 when the layout is inverted while Intel is back at 0 and
// Motorola is at 0 or 3. A mixed pair such as 2 and 0 gives 0 in either layout.
TEST(BitIndexQuestion, AsksOnlyWhenTheLayoutDoesNotFit)
{
    struct Case
    {
        const char* name;
        int motorola;
        int intel;
        bool inverted;
        unsigned question;
    };
    const Case cases[] = {
        { "both sequential, normal layout", 2, 1, false, 33663 },
        { "both sequential, inverted already", 2, 1, true, 0 },
        { "motorola sequential, intel standard", 2, 0, false, 0 },
        { "motorola sequential, intel standard, inverted", 2, 0, true, 0 },
        { "both back to standard, inverted", 0, 0, true, 33664 },
        { "forward MSB and intel standard, inverted", 3, 0, true, 33664 },
        { "both standard, normal layout", 0, 0, false, 0 },
        { "intel sequential only, inverted", 1, 1, true, 0 },
    };
    // Each row goes through the same call, so a new combination needs just a new row. The trace
    // prints the row's name with a failure, as the numbers alone wouldn't tell which case broke.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BitIndexQuestion(c.motorola, c.intel, c.inverted), c.question);
    }
}

// The lengths sit on both sides of each limit: 32 still fits, 33 to 128 warns, 129 is refused.
// Value descriptions follow another rule, since 200 only warns there while a node name of 200 is
// refused.
TEST(LengthHint, ColourAndIconFollowTheLength)
{
    struct Case
    {
        NameKind kind;
        int length;
        unsigned long colour;
        int icon;
        const char* textStart;
    };
    const Case cases[] = {
        { NameKind::Signal, 32, 0x000000, 0, "The specified length is compatible" },
        { NameKind::Signal, 33, 0x00007F, 1, "Older tools use only up to 32 characters as signal name" },
        { NameKind::Signal, 128, 0x00007F, 1, "Older tools use only up to 32 characters as signal name" },
        { NameKind::Signal, 129, 0xFF0000, 2, "The specified length isn't supported" },
        { NameKind::Message, 40, 0x00007F, 1, "Older tools use only up to 32 characters as message name" },
        { NameKind::Node, 200, 0xFF0000, 2, "The specified length isn't supported" },
        { NameKind::ValueDescription, 200, 0x00007F, 1, "Older tools truncate value descriptions" },
        { NameKind::EnvVar, 1, 0x000000, 0, "The specified length is compatible" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length));
        const VLengthHint hint = LengthHint(c.kind, c.length);
        EXPECT_EQ(hint.colour, c.colour);
        EXPECT_EQ(hint.icon, c.icon);
        // rfind with start position 0 can match at the front alone, so this is a "starts with"
        // check. The rest of the hint text may change without breaking the table, and the full
        // text is printed on a failure.
        EXPECT_EQ(hint.text.rfind(c.textStart, 0), 0u) << hint.text;
    }
}

// 81 and 49 pass through unchanged, while a code outside the known ones falls back to 1. That
// holds for a real dialling code such as 44 as well as for 0.
TEST(Country, UnknownCodesReadAsEnglish)
{
    EXPECT_EQ(NormalisedCountry(81), 81);
    EXPECT_EQ(NormalisedCountry(49), 49);
    EXPECT_EQ(NormalisedCountry(44), 1);
    EXPECT_EQ(NormalisedCountry(0), 1);
}

TEST(EcuTargetPath, JoinsCutsAndRefusesACutIntoTheFolder)
{
    const std::string folder = "/exports";
    // An optional compared with plain text is equal only if it holds a value, so these lines also
    // prove that the call didn't fail. An empty appendix adds no underscore, and a folder that
    // ends in a slash gets no second one.
    EXPECT_EQ(EcuTargetPath(folder, "Engine", ""), "/exports/Engine.dbc");
    EXPECT_EQ(EcuTargetPath(folder + "/", "Engine", "v2"), "/exports/Engine_v2.dbc");

    // The full path would have 9 + 300 + 4 = 313 characters. The cut shortens the name and keeps
    // folder and extension whole: 9 + 246 + 4 = 259, one less than the longest path that is left
    // alone.
    const std::optional<std::string> cut = EcuTargetPath(folder, std::string(300, 'E'), "");
    // The lines below dereference the result, so the test has to stop here if there is none.
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), 259u);
    EXPECT_EQ(cut->substr(0, 9), "/exports/");
    EXPECT_EQ(cut->substr(255), ".dbc");
    EXPECT_EQ(cut->substr(9, 246), std::string(246, 'E'));

    // A path of exactly 260 characters stays as it is.
    const std::string name260(260 - 9 - 4, 'N');
    EXPECT_EQ(EcuTargetPath(folder, name260, "")->size(), 260u);

    // A folder of 255 characters or more leaves nothing of the name: the unit fails.
    const std::string deep = "/" + std::string(254, 'd');
    // The folder has 255 characters and its slash makes 256. With the 4 of the extension that is
    // 260, already more than the 259 a cut path may have, so an empty optional comes back instead
    // of a path without a name.
    EXPECT_FALSE(EcuTargetPath(deep, std::string(10, 'x'), ""));
    // At the edge: a folder of 254 characters with its slash keeps one letter of the name, one of
    // 255 keeps none and fails.
    const std::string roomForOne = "/" + std::string(252, 'f');
    // 253 characters and the slash make 254, and 259 - 254 - 4 leaves 1 for the name. One more
    // folder character, as in the next check, leaves 0.
    EXPECT_EQ(EcuTargetPath(roomForOne, std::string(10, 'x'), ""), roomForOne + "/x.dbc");
    EXPECT_FALSE(EcuTargetPath("/" + std::string(253, 'f'), std::string(10, 'x'), ""));
}

// An empty appendix counts as valid because it is optional: EcuTargetPath then leaves out the
// underscore too. The dot is refused although file names may hold one.
TEST(Appendix, OnlyLettersDigitsDashAndUnderscore)
{
    const std::map<std::string, bool> cases = {
        { "", true },
        { "v2_final-A", true },
        { "v.2", false },
        { "with blank", false },
        { "tab\t", false },
        { "slash/", false },
    };
    for (const auto& [appendix, valid] : cases) {
        SCOPED_TRACE(appendix);
        EXPECT_EQ(IsValidAppendix(appendix), valid);
    }
}

TEST(Separator, ATabIsStoredAsItsName)
{
    // Only a separator that is exactly one tab is replaced by the word. Two tabs are stored as
    // they are, and SeparatorCharacters turns the word back into the character.
    EXPECT_EQ(StoredSeparator("\t"), "Tab");
    EXPECT_EQ(StoredSeparator(";"), ";");
    EXPECT_EQ(StoredSeparator("\t\t"), "\t\t");
    EXPECT_EQ(SeparatorCharacters("Tab"), "\t");
    EXPECT_EQ(SeparatorCharacters(","), ",");
}

TEST(NetworkTargets, DirectoryMovesOnlyChosenPaths)
{
    std::vector<VNetworkExportTarget> targets(3);
    targets[0].name = "Body";
    // The default path takes the folder of the path passed first and drops its file name: x.dbc
    // gives way to the target's own name.
    targets[0].path = DefaultNetworkPath("/old/last/x.dbc", "Body");
    targets[1].name = "Chassis"; // removed: stays empty
    targets[2].name = "Powertrain";
    targets[2].path = "/old/Powertrain.dbc";
    EXPECT_EQ(targets[0].path, "/old/last/Body.dbc");
    std::string envVars = "/old/envvars.dbc";
    // The move keeps each file name and swaps the folder in front of it. An empty path marks a
    // target that was removed, so it must stay empty: with a folder filled in, ChosenTargets would
    // count it again.
    MoveTargetsToFolder(targets, envVars, "/new");
    EXPECT_EQ(targets[0].path, "/new/Body.dbc");
    EXPECT_EQ(targets[1].path, "");
    EXPECT_EQ(targets[2].path, "/new/Powertrain.dbc");
    EXPECT_EQ(envVars, "/new/envvars.dbc");
    // A folder given with its slash gets no second one.
    MoveTargetsToFolder(targets, envVars, "/other/");
    EXPECT_EQ(targets[0].path, "/other/Body.dbc");
    EXPECT_EQ(envVars, "/other/envvars.dbc");
    // A target is chosen when its path isn't empty, and the order of the list is kept. The size is
    // asserted first because the next lines index the result.
    const auto chosen = ChosenTargets(targets);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0]->name, "Body");
    EXPECT_EQ(chosen[1]->name, "Powertrain");
}

// The question before files are overwritten names each existing file once, in the order given,
// speaks of one file or of several, and marks the open database's own file.
TEST(NetworkTargets, OverwriteQuestionNamesEachExistingFileOnce)
{
    // Singular or plural follows the number of different files, not the length of the list:
    // Body.dbc named twice still reads "This target file". An empty list gives an empty question,
    // which means there is nothing to ask.
    const struct
    {
        const char* name;
        std::vector<std::string> existing;
        std::string open;
        std::string question;
    } cases[] = {
        { "none", {}, "/db/open.dbc", "" },
        { "one", { "/out/Body.dbc" }, "/db/open.dbc",
            "This target file already exists:\n\n/out/Body.dbc\n\nDo you want to overwrite it?" },
        { "one named twice", { "/out/Body.dbc", "/out/Body.dbc" }, "/db/open.dbc",
            "This target file already exists:\n\n/out/Body.dbc\n\nDo you want to overwrite it?" },
        { "two", { "/out/Body.dbc", "/out/Chassis.dbc", "/out/Body.dbc" }, "/db/open.dbc",
            "These target files already exist:\n\n/out/Body.dbc\n/out/Chassis.dbc\n\nDo you want to overwrite them?" },
        { "the open one", { "/out/Chassis.dbc", "/db/open.dbc" }, "/db/open.dbc",
            "These target files already exist:\n\n/out/Chassis.dbc\n/db/open.dbc\n    (the open database: the file "
            "on disk is replaced)\n\nDo you want to overwrite them?" },
        { "only the open one", { "/db/open.dbc" }, "/db/open.dbc",
            "This target file already exists:\n\n/db/open.dbc\n    (the open database: the file on disk is "
            "replaced)\n\nDo you want to overwrite it?" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OverwriteQuestion(c.existing, c.open), c.question);
    }
}

// GoogleTest builds a new fixture object for each test, so no scripted answer or recorded box
// carries over. The tests write the profile themselves before they use it and don't rely on what
// another test left in the file.
class ProviderProfile : public ::testing::Test
{
protected:
    std::string path = (qor::testing::scratchFolder() / "sigbase.ini").string();
    // Takes the answers in advance and records the boxes shown. It isn't passed to the function
    // under test; the read-only test just sets answers and counts boxes on it.
    platform::ui::ScriptedUi ui;
};

TEST_F(ProviderProfile, DefaultsWithoutASectionAndTheGatewayRule)
{
    // The profile exists but has no provider section, so the values checked below are the defaults
    // and not something read from the file.
    qor::testing::writeFile(path, "[System]\nMaxSignalNameLen=64\n");
    const VProviderOptions withTable = VProviderOptions::Read(path, true);
    EXPECT_TRUE(withTable.storeEcuNameWithNode);
    EXPECT_TRUE(withTable.compatibleDbcFormat);
    EXPECT_TRUE(withTable.useEcuAttribute);
    EXPECT_FALSE(withTable.createDbNameAttribute);
    EXPECT_TRUE(withTable.createGatewayAttribute);
    EXPECT_FALSE(withTable.createBusspecificAttributes);
    EXPECT_FALSE(withTable.removeExtMultiplexingInfo);

    // CompatibleDbcFormat=0 differs from its default and so proves that the section is read. The
    // gateway option is therefore off because of the second argument, not because its key was
    // missed.
    qor::testing::writeFile(path, "[SigbasePrv]\nCreateGatewayAttribute=1\nCompatibleDbcFormat=0\n");
    const VProviderOptions noTable = VProviderOptions::Read(path, false);
    EXPECT_FALSE(noTable.createGatewayAttribute) << "no gateway-signal table: off whatever the file says";
    EXPECT_FALSE(noTable.compatibleDbcFormat);
}

// Compares the whole file as text, which fixes the order of the keys, the 0 and 1 spelling and the
// untouched [System] section. A key that is added or moved in Write has to be changed here too.
TEST_F(ProviderProfile, WritesEveryKeyAndZodExport)
{
    qor::testing::writeFile(path, "[System]\nMaxSignalNameLen=64\n");
    VProviderOptions options;
    // Both options are set against their defaults, so reading them back below can't succeed
    // through defaults alone.
    options.storeEcuNameWithNode = false;
    options.removeExtMultiplexingInfo = true;
    ASSERT_TRUE(options.Write(path));
    // The file keeps the profile's CR LF line ends.
    EXPECT_EQ(qor::testing::readFile(path),
        "[System]\r\nMaxSignalNameLen=64\r\n"
        "[SigbasePrv]\r\nStoreEcuNameWithNode=0\r\nCompatibleDbcFormat=1\r\nUseEcuAttribute=1\r\n"
        "CreateDbNameAttribute=0\r\nCreateGatewayAttribute=1\r\nCreateBusspecificAttributes=0\r\n"
        "RemoveExtMultiplexingInfo=1\r\nZodExport=1\r\n");
    const VProviderOptions back = VProviderOptions::Read(path, true);
    EXPECT_FALSE(back.storeEcuNameWithNode);
    EXPECT_TRUE(back.removeExtMultiplexingInfo);
}

// Every key is saved on its own: one that fails makes the whole write fail, whichever it is.
TEST_F(ProviderProfile, AFailedKeyFailsTheWriteWhereverItComes)
{
    namespace fault = platform::files::fault;
    qor::testing::writeFile(path, "[System]\nMaxSignalNameLen=64\n");
    const VProviderOptions options;
    // A full write without a fault counts the save steps. The counter has to be reset before it,
    // or steps made earlier would be included and the last case would aim past the end.
    fault::reset();
    ASSERT_TRUE(options.Write(path));
    const int steps = fault::steps();
    // At least eight rather than exactly eight, so a save may take more than one step. It also
    // keeps the three cases apart: with 8 steps they fail at 1, 4 and 8.
    ASSERT_GE(steps, 8) << "seven keys and ZodExport, each its own save";
    const struct
    {
        const char* name;
        int step;
    } cases[] = { { "the first key", 1 }, { "a middle key", steps / 2 }, { "ZodExport, the last", steps } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The step number counts from the last reset, so the reset has to come before failAt. The
        // reset after the write takes the fault away again, which the final successful write
        // depends on.
        fault::reset();
        fault::failAt(c.step);
        EXPECT_FALSE(options.Write(path));
        fault::reset();
    }
    EXPECT_TRUE(options.Write(path));
}

TEST_F(ProviderProfile, ReadOnlyProfileIsClearedOnlyAfterYes)
{
    namespace fs = std::filesystem;
    qor::testing::writeFile(path, "[SigbasePrv]\n");
    // Removing the owner's write permission makes the profile read-only; the other permission bits
    // stay as they were.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);

    // The answer has to be set before the call, because the box is answered while the call runs.
    // After No the result is false and the file must still be read-only.
    ui.answer(platform::ui::IDNO);
    EXPECT_FALSE(CheckProviderProfileWritable(path));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find(path), std::string::npos);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);

    // Yes clears the read-only state as part of the check itself, so the caller can write straight
    // after a true result.
    ui.answer(platform::ui::IDYES);
    EXPECT_TRUE(CheckProviderProfileWritable(path));
    EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(ui.boxes().size(), 2u);

    // The box count stays at 2, which shows that a writable file raises no question. A profile
    // that doesn't exist passes as well.
    EXPECT_TRUE(CheckProviderProfileWritable(path)) << "writable: no question";
    EXPECT_EQ(ui.boxes().size(), 2u);
    EXPECT_TRUE(CheckProviderProfileWritable(path + ".missing"));
}

TEST(Templates, CollectedByExtensionAndJoinedWithSlash)
{
    const auto folder = qor::testing::scratchFolder() / "templates";
    // A folder whose name ends in .dbc, to show that only files are collected.
    std::filesystem::create_directories(folder / "sub.dbc");
    qor::testing::writeFile((folder / "ProgTemplate.dbc").string(), "");
    qor::testing::writeFile((folder / "Alpha.DBC").string(), "");
    qor::testing::writeFile((folder / "Body.zod").string(), "");
    qor::testing::writeFile((folder / "notes.txt").string(), "");
    // A name that is only the extension names no template.
    qor::testing::writeFile((folder / ".dbc").string(), "");
    // Alpha.DBC is found although the extension is asked for in lower case, and it comes first
    // although it was written second: the result is sorted. A missing folder gives an empty list,
    // not an error.
    EXPECT_EQ(CollectTemplates(folder.string(), "dbc"), (std::vector<std::string> { "Alpha.DBC", "ProgTemplate.dbc" }));
    EXPECT_EQ(CollectTemplates(folder.string(), "zod"), (std::vector<std::string> { "Body.zod" }));
    EXPECT_TRUE(CollectTemplates((folder / "missing").string(), "dbc").empty());
    EXPECT_EQ(TemplatePath("/t", "ProgTemplate.dbc"), "/t/ProgTemplate.dbc");
}

TEST(ImportChoices, AllOnWithoutASavedListAndBackAfterARun)
{
    // A saved list has 18 entries, an attribute and an object choice for each of 8 kinds plus the
    // two replace choices. Three entries don't make such a list, so it is ignored as a whole,
    // including its 0.
    const VImportChoices fresh = VImportChoices::FromList({ 1, 0, 1 }, true);
    for (std::size_t i = 0; i < kImportKinds; ++i) {
        EXPECT_TRUE(fresh.objects[i]);
        EXPECT_TRUE(fresh.attributes[i]);
    }
    EXPECT_TRUE(fresh.replaceObjects);
    EXPECT_TRUE(fresh.replaceAttributeValues);
    EXPECT_EQ(fresh.ToList(), std::vector<int>(18, 1)) << "every choice on is saved as 1";

    // One choice is switched off in each of the three groups, objects, attributes and replace, so
    // a swapped position shows up. ECU attributes land at index 2, signal objects at 15 and
    // replaceObjects at 17.
    VImportChoices changed;
    changed.objects[static_cast<std::size_t>(ImportKind::Signal)] = false;
    changed.attributes[static_cast<std::size_t>(ImportKind::ControlUnit)] = false;
    changed.replaceObjects = false;
    const std::vector<int> saved = changed.ToList();
    ASSERT_EQ(saved.size(), 18u);
    // vehicle a/o, ECU a/o, network a/o, node a/o, group a/o, env a/o, message a/o, signal a/o, values, objects
    EXPECT_EQ(saved, (std::vector<int> { 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0 }));
    const VImportChoices back = VImportChoices::FromList(saved, true);
    EXPECT_EQ(back.objects, changed.objects);
    EXPECT_EQ(back.attributes, changed.attributes);
    EXPECT_FALSE(back.replaceObjects);
    EXPECT_TRUE(back.replaceAttributeValues);

    // The saved list holds 1 for both environment variable entries, at index 10 and 11. They read
    // as off only because the second argument is false.
    const VImportChoices noEnvVars = VImportChoices::FromList(saved, false);
    EXPECT_FALSE(noEnvVars.Objects(ImportKind::EnvVar));
    EXPECT_FALSE(noEnvVars.Attributes(ImportKind::EnvVar));
}

// Starts from a fresh object, in which every choice is on, so whatever is off afterwards was
// switched off by Restrict. Vehicles lose both choices, networks just the object one.
TEST(ImportChoices, DbcDestinationTakesNoVehiclesOrNetworkObjects)
{
    VImportChoices choices;
    choices.Restrict(true, true);
    EXPECT_FALSE(choices.Objects(ImportKind::Vehicle));
    EXPECT_FALSE(choices.Attributes(ImportKind::Vehicle));
    EXPECT_FALSE(choices.Objects(ImportKind::Network));
    EXPECT_TRUE(choices.Attributes(ImportKind::Network)) << "network attributes stay usable";
    EXPECT_TRUE(choices.Objects(ImportKind::ControlUnit));
}

// These lines are compared letter by letter, down to "wasn't" in some and "was not" in another.
// The reason of a failed value is added after a blank, without punctuation.
TEST(ImportLog, LinesAreTypeNameAndText)
{
    EXPECT_EQ(NotTakenLine("Signal", "Speed"), "Signal Speed wasn't imported");
    EXPECT_EQ(DuplicateIdLine("Message", "Engine"),
        "Message Engine was not imported. A message with the same ID already exists in the database.");
    EXPECT_EQ(ExistingDefinitionLine("Attribute definition", "GenMsgCycleTime"),
        "Attribute definition GenMsgCycleTime already exists in the database and wasn't imported");
    EXPECT_EQ(FailedValueLine("Attribute value", "Cycle", "Out of range"),
        "Attribute value Cycle wasn't imported Out of range");
}

// An archive of folders in memory: projects and files by spec.
class FakeArchive : public VArchiveLink
{
public:
    // Maps a project's path to its entries, each a full path and a flag that is true for a folder.
    std::map<std::string, std::vector<std::pair<std::string, bool>>> projects;
    std::string current;
    bool IsInitialized() const override { return true; }
    bool IsConnected() const override { return true; }
    int Connect(const std::string&, const std::string&) override { return VSourceSafeInterface::OK; }
    int SelectItem(const std::string& spec, const std::string&) override
    {
        // ListProject takes no path of its own but lists the item selected last, so a caller has
        // to select before it lists.
        current = spec;
        return VSourceSafeInterface::OK;
    }
    int ListProject(VSourceSafeProjectList& list) override
    {
        list.name = current;
        // operator[] adds an empty entry for a path that isn't in the map, so an unlisted project
        // reads as an empty folder and not as a failure.
        list.entries = projects[current];
        return VSourceSafeInterface::OK;
    }
    int GetHistory(VSourceSafeHistory&) override { return VSourceSafeInterface::OK; }
    int Get(long, const std::string&) override { return VSourceSafeInterface::OK; }
    int GetCheckoutStatus(int& status, std::string&, std::string&, std::string&) override
    {
        status = 0;
        return VSourceSafeInterface::OK;
    }
    int CheckOut() override { return VSourceSafeInterface::OK; }
};

TEST(ArchiveTree, KnownSubFoldersInTheirOrderAndTheDatabaseFile)
{
    FakeArchive archive;
    // The folder becomes a database node, the loose file beside it doesn't: just one database is
    // expected below.
    archive.projects["$/"] = { { "$/Car", true }, { "$/readme.txt", false } };
    // ControlUnits is listed before Networks on purpose. The tree must bring them into its own
    // order, so Networks is expected first, and it must drop Other.
    archive.projects["$/Car"] = { { "$/Car/ControlUnits", true }, { "$/Car/Other", true },
        { "$/Car/Networks", true }, { "$/Car/Car.zod", false } };
    archive.projects["$/Car/Networks"] = { { "$/Car/Networks/Body.dbc", false } };
    archive.projects["$/Car/ControlUnits"] = { { "$/Car/ControlUnits/Engine.dbc", false } };
    archive.projects["$/Car/Other"] = { { "$/Car/Other/x.dbc", false } };
    VArchiveTree tree;
    ASSERT_EQ(BuildArchiveTree(archive, "/work", tree), 0);
    ASSERT_EQ(tree.databases.size(), 1u);
    const VArchiveTreeNode& car = tree.databases[0];
    EXPECT_EQ(car.label, "Car");
    // Car.zod adds no third child. It belongs to the database node itself, whose item is the index
    // of that path in itemPaths.
    ASSERT_EQ(car.children.size(), 2u);
    EXPECT_EQ(car.children[0].label, "Networks") << "first without a Vehicles folder";
    EXPECT_EQ(car.children[1].label, "ECUs");
    ASSERT_EQ(car.children[0].children.size(), 1u);
    EXPECT_EQ(car.children[0].children[0].label, "Body");
    // Checked before the cast: a negative item would turn into a huge index and read outside the
    // vector.
    ASSERT_GE(car.item, 0);
    EXPECT_EQ(tree.itemPaths[static_cast<std::size_t>(car.item)], "$/Car/Car.zod");
    // Each file's node indexes its own archive path.
    const std::pair<const VArchiveTreeNode*, const char*> leaves[] = {
        { &car.children[0].children[0], "$/Car/Networks/Body.dbc" },
        { &car.children[1].children.at(0), "$/Car/ControlUnits/Engine.dbc" },
    };
    for (const auto& [leaf, spec] : leaves) {
        SCOPED_TRACE(spec);
        ASSERT_GE(leaf->item, 0);
        ASSERT_LT(static_cast<std::size_t>(leaf->item), tree.itemPaths.size());
        EXPECT_EQ(tree.itemPaths[static_cast<std::size_t>(leaf->item)], spec);
    }
    for (const std::string& path : tree.itemPaths)
        EXPECT_EQ(path.find("Other"), std::string::npos) << "unknown folders are not shown";
}

TEST(ArchiveHistory, LabelsTakeTheNextVersionBelowAndCommentsTheirFirstLine)
{
    VSourceSafeHistory history;
    // Adds entries in the order the history lists them, newest first. Labels are added with
    // version 0 since they have no number of their own, and the date is left at its default.
    auto add = [&](const char* action, long version, const char* comment) {
        VSourceSafeHistoryEntry entry;
        entry.userName = "ann";
        entry.action = action;
        entry.versionNumber = version;
        entry.comment = comment;
        history.entries.push_back(entry);
    };
    add("Labeled release", 0, "Release 2\r\nall tests green");
    add("Checked in", 5, "one line");
    add("Labeled a", 0, "");
    add("Labeled b", 0, "\nstarts with a break");
    add("Checked in", 3, "");
    add("Labeled old", 0, "");
    // A date far outside the valid range must give a fixed text in its row and leave the other
    // rows alone.
    history.entries[1].date = DBL_MAX;
    const auto rows = BuildHistoryRows(history);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].date, "12/30/99 00:00:00") << "day 0 of the date count";
    EXPECT_EQ(rows[1].date, "Invalid DateTime");
    // A label takes the version of the nearest entry below that has one. Row 0 gets 5 from row 1,
    // row 2 passes over the label in row 3 and gets 3 from row 4. Row 5 has nothing below it and
    // stays 0.
    const long versions[] = { 5, 5, 3, 3, 3, 0 };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].version, versions[i]);
    }
    // The text is cut at the first line break and the dots show that more follows. A comment of
    // one line gets no dots.
    EXPECT_EQ(rows[0].comment, "Release 2...");
    EXPECT_EQ(rows[1].comment, "one line");
    EXPECT_EQ(rows[3].comment, "\nstarts with a break") << "a break at the start is not cut";
}

// The layout format lists: the Motorola formats in their list order, each with its name; an unknown
// number has none.
TEST(LayoutFormats, NamesAndTheMotorolaListOrder)
{
    // The order isn't numeric: 3 comes before 2 and 1, so a position in the list must not be used
    // as the format number.
    EXPECT_EQ(MotorolaFormatOrder(), (std::vector<int> { 0, 3, 2, 1 }));
    // The same number means different things in the two lists: sequential is 2 for Motorola but 1
    // for Intel. Formats 2 and 3 have a Motorola name only, and numbers outside a list give an
    // empty name instead of failing.
    const struct
    {
        int format;
        const char* motorola;
        const char* intel;
    } cases[] = {
        { 0, "Motorola forward LSB", "Intel standard" },
        { 1, "Motorola backward", "Intel sequential" },
        { 2, "Motorola sequential", "" },
        { 3, "Motorola forward MSB", "" },
        { 4, "", "" },
        { -1, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(MotorolaFormatName(c.format), c.motorola);
        EXPECT_EQ(IntelFormatName(c.format), c.intel);
    }
}

} // namespace
} // namespace editor
