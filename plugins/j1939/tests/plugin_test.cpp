// The J1939 module as the editor's plug-in host loads it: its entry points, its features and events,
// and the address command over a DBC file with a J1939 network.
#include "editor/automation/automation.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/plugins/plugin_menu.h"
#include "editor/shell/settings.h"
#include "plugins/j1939/tests/plugin_fixture.h"
#include "platform/com/server.h"
#include "platform/dynlib/dynlib.h"
#include "platform/registry/registry.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace editor {
namespace {

namespace com = platform::com;

// Without the extended flag, EEC1 is 0x18FEF100 (PDU2, no destination) and RQST is 0x18EA0000
// (PDU1, destination 0, source 0), while Std is a standard frame. The identifiers do not match the
// station addresses, 33 (0x21) for Eng and 16 (0x10) for Brake, so the address command has
// something to change.
constexpr char kBody[] = R"(BU_: Eng Brake
BO_ 2566844672 EEC1: 8 Eng
 SG_ Speed : 0|16@1+ (1,0) [0|0] "" Brake
BO_ 2565472256 RQST: 8 Brake
 SG_ A : 0|8@1+ (1,0) [0|0] "" Eng
 SG_ B : 8|8@1+ (1,0) [0|0] "" Eng
BO_ 100 Std: 8 Eng
BA_DEF_ "ProtocolType" STRING ;
BA_DEF_ BU_ "NmStationAddress" INT 0 255;
BA_DEF_DEF_ "ProtocolType" "";
BA_DEF_DEF_ "NmStationAddress" 254;
BA_ "ProtocolType" "J1939";
BA_ "NmStationAddress" BU_ Eng 33;
BA_ "NmStationAddress" BU_ Brake 16;
)";

// Loads the module directly, without the plug-in host, to check the exported functions by
// themselves.
TEST(J1939Module, ExportsAnswerTheHostVersionAndFillTheBuffers)
{
    platform::dynlib::Library module;
    ASSERT_TRUE(module.load(J1939_PLUGIN)) << module.error();
    auto parameters = reinterpret_cast<SigbasePlugInGetModuleParametersFn>(
        module.symbol("SigbasePlugInGetModuleParameters"));
    ASSERT_NE(parameters, nullptr);
    for (const char* name : {"GetPlugInGUID", "DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer",
             "DllUnregisterServer"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(module.symbol(name), nullptr);
    }
    // Library internals stay hidden.
    EXPECT_EQ(module.symbol("_ZN6j193912SplitJ1939IdEj"), nullptr);

    // Versions from 7 upwards are accepted. The refused ones lie on both sides of zero, so a
    // negative number must not pass as a large one.
    const struct
    {
        int host;
        bool accepted;
    } versions[] = {{6, false}, {7, true}, {8, true}, {-1, false}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.host);
        // A caller may ask about the version alone: null buffers of size zero are accepted and do
        // not affect the answer.
        EXPECT_EQ(parameters(nullptr, 0, nullptr, 0, v.host), v.accepted);
        char path[512] = "untouched";
        char version[64] = "untouched";
        // The buffers are filled even when the host version is refused, so a host can still name
        // the module it turns down.
        EXPECT_EQ(parameters(path, sizeof path, version, sizeof version, v.host), v.accepted);
        EXPECT_STREQ(version, "Version 10.0 (Build 52)");
        EXPECT_EQ(std::filesystem::path(path).filename(), std::filesystem::path(J1939_PLUGIN).filename());
    }
    // A version buffer too small for the text gets an empty one; a short path buffer a cut path.
    char version[8] = "xxxxxxx";
    // Three characters and the closing zero fit. The path is cut to that length, whereas the
    // version text is given whole or not at all.
    char path[4] = "xxx";
    EXPECT_TRUE(parameters(path, sizeof path, version, sizeof version, 7));
    EXPECT_STREQ(version, "");
    EXPECT_EQ(std::strlen(path), 3u);
    // The version text takes its whole length and the closing zero; a size of zero is left alone.
    const std::string full = "Version 10.0 (Build 52)";
    // The text has 23 characters. Size 0 leaves the buffer untouched, 23 has no room for the
    // closing zero and gives an empty text, and 24 is the first size that gives all of it.
    for (int size : {0, static_cast<int>(full.size()), static_cast<int>(full.size()) + 1}) {
        SCOPED_TRACE(size);
        char fitted[32] = "untouched";
        char unused[4] = "xxx";
        EXPECT_TRUE(parameters(unused, 0, fitted, size, 7));
        EXPECT_STREQ(fitted, size == 0 ? "untouched" : size > static_cast<int>(full.size()) ? full.c_str() : "");
        EXPECT_STREQ(unused, "xxx");
    }
    // Nothing past the closing zero is written.
    char exact[40];
    // The fill character makes any write beyond the closing zero visible.
    std::memset(exact, 'x', sizeof exact);
    EXPECT_TRUE(parameters(nullptr, 0, exact, static_cast<int>(full.size()) + 1, 7));
    // Compares 25 characters: the 23 of the text, the zero and the first untouched 'x'. The
    // explicit length 2 is needed because a plain literal would end at its zero.
    EXPECT_EQ(std::string(exact, full.size() + 2), full + std::string("\0x", 2));

    using CanUnloadFn = com::HRESULT (*)();
    // No object has been created from the module at this point, so nothing keeps it from being
    // unloaded.
    EXPECT_EQ(reinterpret_cast<CanUnloadFn>(module.symbol("DllCanUnloadNow"))(), com::S_OK);
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(module.symbol("DllGetClassObject"));
    void* factory = nullptr;
    // IID_IUnknown names an interface and not a class of this module, so the request for a factory
    // has to be refused.
    EXPECT_EQ(getClassObject(com::IID_IUnknown, com::IClassFactory::iid, &factory), com::CLASS_E_CLASSNOTAVAILABLE);
}

TEST(J1939Module, AModuleWithAnUnreadableVersionRecordReportsVersionZero)
{
    // A copy of the module whose version record lost its header line.
    std::ifstream in(J1939_PLUGIN, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The version record lies in the module file as plain text, so it can be found and damaged
    // without knowing the file's layout.
    const std::string header = "VORKVERSION 1\nFILEVERSION";
    const std::size_t at = bytes.find(header);
    ASSERT_NE(at, std::string::npos);
    // A second match would leave it open which one is the record, so the header has to occur
    // exactly once.
    ASSERT_EQ(bytes.find(header, at + 1), std::string::npos);
    // Replacing one byte keeps the length and every offset in the library, so the copy still loads
    // and only its version record is unreadable.
    bytes[at] = 'X';
    const std::filesystem::path copy = qor::testing::scratchFolder() / std::filesystem::path(J1939_PLUGIN).filename();
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before the module is loaded from it.
    std::ofstream(copy, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    platform::dynlib::Library module;
    ASSERT_TRUE(module.load(copy.string())) << module.error();
    auto parameters = reinterpret_cast<SigbasePlugInGetModuleParametersFn>(
        module.symbol("SigbasePlugInGetModuleParameters"));
    ASSERT_NE(parameters, nullptr);
    char path[512] = "untouched";
    char version[64] = "untouched";
    parameters(path, sizeof path, version, sizeof version, 7);
    // The path is that of the copy that was loaded, not that of the module it was made from.
    EXPECT_EQ(std::filesystem::path(path), copy);
    // An unreadable record gives a text of the usual form with zeros, so the caller's buffer does
    // not keep its old content.
    EXPECT_STREQ(version, "Version 0.0 (Build 0)");
}

// Registration is followed through the registry: the class key gets its server and its ProgID, and
// unregistering has to remove the key itself.
TEST(J1939Module, RegistersItsClassAndRemovesItAgain)
{
    namespace reg = platform::registry;
    platform::dynlib::Library module;
    ASSERT_TRUE(module.load(J1939_PLUGIN)) << module.error();
    using RegisterFn = com::HRESULT (*)();
    const auto doRegister = reinterpret_cast<RegisterFn>(module.symbol("DllRegisterServer"));
    const auto doUnregister = reinterpret_cast<RegisterFn>(module.symbol("DllUnregisterServer"));
    ASSERT_NE(doRegister, nullptr);
    ASSERT_NE(doUnregister, nullptr);
    const std::wstring key = L"CLSID\\{AE503270-9E0D-4231-8D1B-3DCC70772EFB}";
    // Returns the default value of a key. A missing key and a key without a default value give
    // different texts, so the checks can tell a removed key from an emptied one.
    const auto defaultText = [](const std::wstring& path) -> std::wstring {
        reg::HKEY handle{};
        if (reg::openKey(reg::HKEY_CLASSES_ROOT, path, reg::KEY_READ, &handle) != reg::ERROR_SUCCESS)
            return L"<missing>";
        std::vector<std::uint8_t> data;
        std::uint32_t type = 0;
        const std::uint32_t result = reg::queryValue(handle, L"", &type, &data);
        reg::closeKey(handle);
        return result == reg::ERROR_SUCCESS ? reg::textOfData(data) : L"<no value>";
    };
    // A failure stops the test, since the registry checks that follow depend on this call.
    ASSERT_EQ(doRegister(), com::S_OK);
    const std::wstring server = defaultText(key + L"\\InprocServer32");
    EXPECT_NE(server.find(L"J1939SigbasePlugIn"), std::wstring::npos);
    EXPECT_EQ(defaultText(key + L"\\ProgID"), L"J1939SigbasePlugIn.J1939PlugInObject.1");
    ASSERT_EQ(doUnregister(), com::S_OK);
    EXPECT_EQ(defaultText(key), L"<missing>");
    // The folder of all classes stays.
    EXPECT_NE(defaultText(L"CLSID"), L"<missing>");
}

using J1939PlugInTest = J1939PlugInFixture;

TEST_F(J1939PlugInTest, HostFilesTheFeatureAndTheEvents)
{
    // The node type 6 has two commands, the address update and the variables. Messages (8) and
    // transmitted messages (35) have one each, the properties dialog.
    EXPECT_EQ(manager->ComFeatureCount(6), 2u);
    EXPECT_EQ(manager->ComFeatureCount(8), 1u);
    EXPECT_EQ(manager->ComFeatureCount(35), 1u);
    EXPECT_EQ(manager->EventHandlerCount(kEventInitColumns), 1u);
    EXPECT_EQ(manager->EventHandlerCount(kEventOpenDatabase), 1u);
    EXPECT_EQ(manager->EventHandlerCount(kEventGetColumnValue), 1u);
    // The editing events that the module handles itself. Exactly one handler each also shows that
    // the module was not filed twice.
    for (int kind : {kEventAssignTxMsg, kEventRemoveTxMsg, kEventAssignRxSignal, kEventRemoveRxSignal, kEventInsertNode}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(manager->EventHandlerCount(kind), 1u);
    }
    EXPECT_NE(manager->GetPlugInInfoText().find("Version 10.0 (Build 52)"), std::string::npos)
        << manager->GetPlugInInfoText();
    // The variables command is filed too, but the host offers it only where the profile allows it.
    EXPECT_EQ(MenuTexts(6), (std::vector<std::string>{"Update J1939 message addresses"}));
    EXPECT_EQ(MenuTexts(8), (std::vector<std::string>{"Edit J1939 Properties..."}));
    EXPECT_EQ(MenuTexts(35), (std::vector<std::string>{"Edit J1939 Properties..."}));
}

TEST_F(J1939PlugInTest, OpeningAJ1939DatabaseAddsTheFrameFormatDefinition)
{
    Open(kBody);
    EXPECT_TRUE(HasFrameFormatDefinition());
    // Open creates the new document before it lets go of the old one. Without this reset both
    // would exist together for a moment, and the next check would not start from a closed
    // database.
    document.reset();
    // A standard CAN database is left alone.
    Open("BU_: N1\nBO_ 100 M1: 8 N1\n");
    EXPECT_FALSE(HasFrameFormatDefinition());
    document.reset();
    // So is one in the legacy mode only.
    Open("BU_: N1\nBO_ 100 M1: 8 N1\nBA_DEF_ \"J1939PGN\" INT 0 1;\nBA_ \"J1939PGN\" 1;\n");
    // J1939PGN is set to 1 but there is no ProtocolType attribute, so the definition that Open
    // adds for a J1939 network must be absent.
    EXPECT_FALSE(HasFrameFormatDefinition());
}

// Only Eng (33, 0x21) is selected. Its address becomes the source of EEC1, which it sends, and the
// destination of RQST, which it receives.
TEST_F(J1939PlugInTest, AddressCommandUpdatesTheSelectedNodesMessagesAsOneStep)
{
    Open(kBody);
    const std::size_t steps = TheCommandManager().Size();
    VSgbMenu menu;
    manager->AddFeatureMenuItems(6, menu, VSgbPlugInManager::kContextGroup);
    std::vector<VDataAdRoot*> selection{document->GetDatabase().FindNode("Eng")};
    // The address command is the first feature of the node type, so its number is the first of the
    // context group with nothing added.
    manager->ExecuteFeature(
        VSgbPlugInManager::kFirstCommandId[VSgbPlugInManager::kContextGroup], selection, *document,
        VSgbPlugInManager::kContextGroup);
    EXPECT_EQ(CanId("EEC1"), 0x18FEF121u);
    // Only the destination byte changes. The source stays 0 although the sender Brake has address
    // 16, because Brake is not in the selection.
    EXPECT_EQ(CanId("RQST"), 0x18EA2100u);
    // Two messages changed but one step was added, so the single undo below has to restore both.
    EXPECT_EQ(TheCommandManager().Size(), steps + 1);
    document->OnEditUndo();
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
    EXPECT_EQ(CanId("RQST"), 0x18EA0000u);
}

// The cells are PGN, source, destination and priority. A PDU format byte from 240 upwards means a
// group without a destination, so 0xFE shows "All" and counts the next byte into the PGN, giving
// 0xFEF1. For 0xEA (234) the next byte is the destination, and the PGN is 0xEA00.
TEST_F(J1939PlugInTest, MessageListsShowTheIdentifierParts)
{
    Open(kBody);
    VSgbDatabase& db = document->GetDatabase();
    VMessageAd& eec1 = *db.FindMessage("EEC1");
    EXPECT_EQ(PlugInColumnTexts(*document, 8, eec1, db), (std::vector<std::string>{"0xFEF1", "0x0", "All", "0x6"}));
    EXPECT_EQ(PlugInColumnTexts(*document, 8, *db.FindMessage("RQST"), db),
        (std::vector<std::string>{"0xEA00", "0x0", "0x0", "0x6"}));
    // A standard message has empty cells.
    EXPECT_EQ(PlugInColumnTexts(*document, 8, *db.FindMessage("Std"), db), (std::vector<std::string>(4, "")));
    // The node-transmitted-message list has the same columns.
    VNodeTxMsgAd* relation = db.FindRelationByIds(*db.FindNode("Eng"), eec1);
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(PlugInColumnTexts(*document, 35, *relation, db), (std::vector<std::string>{"0xFEF1", "0x0", "All", "0x6"}));
    // In the editor's decimal format the cells are decimal.
    SetNumberFormat(1);
    // Both lists are read while the decimal format is set and compared only after it has been put
    // back, so a failed check cannot leave the format changed for later tests.
    const std::vector<std::string> decimal = PlugInColumnTexts(*document, 8, eec1, db);
    const std::vector<std::string> decimalRelation = PlugInColumnTexts(*document, 35, *relation, db);
    SetNumberFormat(2);
    EXPECT_EQ(decimal, (std::vector<std::string>{"65265", "0", "All", "6"}));
    EXPECT_EQ(decimalRelation, decimal);
}

// A second database opened for a moment (the source of an import, the other side of a comparison)
// leaves the J1939 columns and commands of the open one as they were, with or without J1939
// networks of its own, and also once it has gone.
TEST_F(J1939PlugInTest, AnotherDatabaseOpenedBesideKeepsTheColumnsOfTheFirst)
{
    Open(kBody);
    VSgbDatabase& db = document->GetDatabase();
    VMessageAd& eec1 = *db.FindMessage("EEC1");
    const std::vector<std::string> shown { "0xFEF1", "0x0", "All", "0x6" };
    // Confirms the starting state; without it, a later difference could not be put down to the
    // second database.
    ASSERT_EQ(PlugInColumnTexts(*document, 8, eec1, db), shown);
    const std::string plainPath = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\nBO_ 100 M1: 8 N1\n", "plain.dbc");
    {
        VSgbDatabaseDocument beside;
        ASSERT_TRUE(beside.OpenReadOnly(plainPath, true));
        EXPECT_EQ(PlugInColumnTexts(*document, 8, eec1, db), shown) << "while the other is open";
        // An empty list means no J1939 columns at all, so each document is judged by its own
        // network even while both are open.
        EXPECT_TRUE(PlugInColumnTexts(beside, 8, *beside.GetDatabase().FindMessage("M1"), beside.GetDatabase()).empty())
            << "the other database has no J1939 network";
    }
    EXPECT_EQ(PlugInColumnTexts(*document, 8, eec1, db), shown) << "once the other has gone";
    // its J1939 command still finds the J1939 network
    ui.clear();
    std::vector<VDataAdRoot*> selection { db.FindNode("Eng") };
    VSgbMenu menu;
    manager->AddFeatureMenuItems(6, menu, VSgbPlugInManager::kContextGroup);
    manager->ExecuteFeature(VSgbPlugInManager::kFirstCommandId[VSgbPlugInManager::kContextGroup], selection, *document,
        VSgbPlugInManager::kContextGroup);
    // If the command had missed the J1939 network, it would have explained how to switch J1939
    // support on instead of changing the identifier.
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    EXPECT_EQ(CanId("EEC1"), 0x18FEF121u);
}

// M1 carries the same identifier as EEC1 in the J1939 body, but the file has no ProtocolType. The
// shape of an identifier alone must not bring up the columns.
TEST_F(J1939PlugInTest, NoColumnsWithoutAJ1939Network)
{
    Open("BU_: N1\nBO_ 2566844672 M1: 8 N1\n");
    VSgbDatabase& db = document->GetDatabase();
    EXPECT_TRUE(PlugInColumnTexts(*document, 8, *db.FindMessage("M1"), db).empty());
}

TEST_F(J1939PlugInTest, AssignmentsThatNeedNoQuestionAreLeftToTheEditor)
{
    // Brake's own message (source 0x10) is assigned at once; so are a standard message and the
    // signal of a PDU2 message. (A dialog would need a display this test does not have.)
    std::string body = kBody;
    // 2566844944 is 0x98FEF210, so the last byte is already Brake's address 16 although Eng is
    // listed as the sender. Brake can therefore take the message over with nothing to decide.
    body.insert(body.find("BA_DEF_"), "BO_ 2566844944 Own: 8 Eng\n");
    Open(body);
    VSgbDatabase& db = document->GetDatabase();
    VNodeAd& brake = *db.FindNode("Brake");
    ASSERT_EQ(CanId("Own"), 0x18FEF210u);
    EXPECT_TRUE(AssignTxMessage(*document, brake, *db.FindMessage("Own")) == 0);
    EXPECT_NE(db.FindRelationByIds(brake, *db.FindMessage("Own")), nullptr);
    // A standard frame has no source address that could disagree with the node.
    EXPECT_TRUE(AssignTxMessage(*document, brake, *db.FindMessage("Std")) == 0);
    EXPECT_NE(db.FindRelationByIds(brake, *db.FindMessage("Std")), nullptr);
    VMessageSignalAd* speed = db.FindMessage("EEC1")->GetMessageSignals().at(0);
    VNodeAd& eng = *db.FindNode("Eng");
    // A PDU2 message is sent to everyone, so a new receiver has no destination address to be
    // compared with.
    EXPECT_TRUE(AssignRxSignal(*document, eng, *speed) == 0);
    EXPECT_NE(db.FindSubObject(eng, *speed), nullptr);
    // The receiver was added without touching the identifier of the message.
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
}

// Each case runs a command whose precondition is not met and expects one message box that says
// what to set up. The legacy mode names a different message type from the ordinary one, so it
// needs a body of its own.
TEST_F(J1939PlugInTest, CommandsExplainWhatTheyNeedWithoutADialog)
{
    struct Case
    {
        const char* name;
        bool j1939;
        int type;
        int position;
        const char* object;
        const char* textStart;
        const char* body = nullptr; // instead of the J1939 or the plain one
    };
    const std::string legacyBody = "BU_: Eng\nBO_ 100 M1: 8 Eng\nBA_DEF_ \"J1939PGN\" INT 0 1;\nBA_ \"J1939PGN\" 1;\n";
    const Case cases[] = {
        {"properties outside J1939", false, 8, 0, "EEC1", "To switch on J1939 support"},
        {"variables outside J1939", false, 6, 1, "Eng", "To switch on J1939 support"},
        {"properties of a standard frame", true, 8, 0, "Std",
            "To open the J1939 properties dialog please set type of message to 'J1939 PG (ext.)'."},
        {"properties of a standard frame in the legacy mode", false, 8, 0, "M1",
            "To open the J1939 properties dialog please set type of message to 'J1939 PG'.", legacyBody.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the document of the previous case before Open creates the next, so the two never
        // exist together.
        document.reset();
        // A body given by the case wins; otherwise the flag chooses between the J1939 network and
        // a plain file with the same EEC1.
        Open(c.body ? std::string(c.body) : c.j1939 ? std::string(kBody) : "BU_: Eng\nBO_ 2566844672 EEC1: 8 Eng\n");
        // Created after Open and anew for each case, so the count below covers this one command
        // only.
        platform::ui::ScriptedUi ui;
        VSgbDatabase& db = document->GetDatabase();
        VDataAdRoot* object = c.type == 6 ? static_cast<VDataAdRoot*>(db.FindNode(c.object))
                                          : static_cast<VDataAdRoot*>(db.FindMessage(c.object));
        ASSERT_NE(object, nullptr);
        // Outside J1939 the commands are not offered; the host still runs them when asked.
        RunCommand(c.type, c.position, object);
        // Has to be an ASSERT, because the next line reads the first text and there may be none.
        ASSERT_EQ(ui.texts().size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so this compares
        // the beginning and leaves the rest of the text free.
        EXPECT_EQ(ui.texts()[0].rfind(c.textStart, 0), 0u) << ui.texts()[0];
    }
}

// The properties command on a selection that holds no message shows nothing and changes nothing.
TEST_F(J1939PlugInTest, PropertiesWithoutASelectedMessageDoNothing)
{
    Open(kBody);
    platform::ui::ScriptedUi ui;
    const std::size_t steps = TheCommandManager().Size();
    // Hands a node to the command that is filed for messages, so the selection is not empty but
    // holds nothing the dialog could open on.
    RunCommand(8, 0, document->GetDatabase().FindNode("Eng"));
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(TheCommandManager().Size(), steps);
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
}

TEST_F(J1939PlugInTest, ReadOnlyDatabaseGetsNoVariablesAndNoNodeQuestion)
{
    // The setting takes effect when a file is opened, so it is on for this one call only. A failed
    // ASSERT inside Open returns just from Open, so the setting is put back in that case too.
    SetOpenDatabasesReadOnly(true);
    Open(kBody);
    SetOpenDatabasesReadOnly(false);
    ASSERT_TRUE(document->IsReadOnly());
    platform::ui::ScriptedUi ui;
    RunCommand(6, 1, document->GetDatabase().FindNode("Eng"));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Database is write-protected.\n\nNo changes can be made.");
    EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
    // The plain name is the right one to look for, since this body defines no attributes for a
    // prefix or an ending.
    EXPECT_EQ(document->GetDatabase().FindEnvVar("Eng_EEC1_Speed"), nullptr);
    // The paste of a node is left to the editor without a dialog (which this test could not show).
    EXPECT_EQ(OfferNodeCopy(*document, *document->GetDatabase().FindNode("Eng")), 0);
    // Still the one box from the variables command: offering the copy of the node reports nothing
    // itself.
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST_F(J1939PlugInTest, AddressCommandChangesNothingOutsideTheJ1939Mode)
{
    // Eng has address 33 here, so if the command ran in spite of the missing ProtocolType, EEC1
    // would become 0x18FEF121.
    Open("BU_: Eng\nBO_ 2566844672 EEC1: 8 Eng\nBA_DEF_ BU_ \"NmStationAddress\" INT 0 255;\n"
         "BA_ \"NmStationAddress\" BU_ Eng 33;\n");
    VSgbMenu menu;
    manager->AddFeatureMenuItems(6, menu, VSgbPlugInManager::kContextGroup);
    std::vector<VDataAdRoot*> selection{document->GetDatabase().FindNode("Eng")};
    // The module's message box reaches the handler the host process installed.
    platform::ui::ScriptedUi ui;
    manager->ExecuteFeature(
        VSgbPlugInManager::kFirstCommandId[VSgbPlugInManager::kContextGroup], selection, *document,
        VSgbPlugInManager::kContextGroup);
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text.rfind("To switch on J1939 support please insert network attribute 'ProtocolType'", 0), 0u)
        << ui.boxes()[0].text;
    // Unlike the write-protection notice, this one carries no error icon: it explains a setting
    // and does not report a failure.
    EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK);
}

} // namespace
} // namespace editor
