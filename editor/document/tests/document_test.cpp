// The document over DBC files read through the provider: the read-only gate, deferred and merged
// updates, undo through the document, saving and the routing of plug-in commands.
#include "editor/document/sgb_document.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/assignment_command.h"
#include "editor/commands/delete_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/plugins/internal_columns.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/userinfo/column_manager.h"
#include "editor/userinfo/user_infos.h"

#include "platform/com/com_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

// Tests count on these contents: signals A, B and C have unique names across both messages, M1 has
// DLC 8, and the two BO_ lines name one sender each. It follows testing::kHeader in the written
// file and ends with a newline, so that some tests can append attribute lines directly.
constexpr char kDocumentBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ C : 0|8@1+ (1,0) [0|255] "" N1
)";

/// Records every update it is sent.
class RecordingView : public CView
{
public:
    // Holds copies of the hint's sets, because a hint can be a local of the caller, as in Rename,
    // and be gone when the test looks. The adapter pointers in the sets serve only for comparison.
    struct Update
    {
        long kind;
        bool hinted;
        VSgbUpdateHint::AdapterSet modified, created, deleted;
        std::set<int> rebuild;
    };
    void OnUpdate(CView*, long kind, CObject* hintObject) override
    {
        // hinted comes from the pointer alone, so a full update (null hint) stays distinguishable
        // from a hint whose sets are all empty.
        Update update { kind, hintObject != nullptr, {}, {}, {}, {} };
        if (auto* hint = dynamic_cast<VSgbUpdateHint*>(hintObject)) {
            update.modified = hint->GetModifiedObjects();
            update.created = hint->GetCreatedObjects();
            update.deleted = hint->GetDeletedObjects();
            update.rebuild = hint->GetRebuildTypes();
        }
        updates.push_back(update);
    }
    std::vector<Update> updates;
};

/// A database whose save answers as told, recording the provider setting it saw while saving.
class SaveProbeDatabase : public VSgbDatabase
{
public:
    // Reads the setting before it decides the outcome, so a refused or throwing save still records
    // what it saw. A new VProfile is opened on the path at that moment, and -1 as default tells a
    // missing key from a stored 0.
    bool Save() override
    {
        VProfile profile(GetSgbProfile().GetPath().c_str());
        formatDuringSave = profile.GetProfileInt("SigbasePrv", "CompatibleDbcFormat", -1);
        if (throwOnSave)
            throw platform::com::ComError(platform::com::E_FAIL, nullptr);
        // With saveAnswer false the base class is not called, so a refused save leaves the file
        // untouched.
        return saveAnswer && VSgbDatabase::Save();
    }
    // Reached by WriteCopyTo. It ignores saveAnswer and throwOnSave, which act on Save alone.
    bool SaveAs(const std::string& target) override
    {
        VProfile profile(GetSgbProfile().GetPath().c_str());
        formatDuringSave = profile.GetProfileInt("SigbasePrv", "CompatibleDbcFormat", -1);
        return VSgbDatabase::SaveAs(target);
    }
    bool saveAnswer = true;
    bool throwOnSave = false;
    // Stays -1 until a save runs, so a test that expects 0 also proves that the save was reached.
    int formatDuringSave = -1;
};

// Gives each test its own DBC file at path and, through Open, a document over it. A test may
// change path and call Open again: the new document then replaces the old one, while the view and
// its recorded updates carry on.
class DocumentTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kDocumentBody, "document.dbc");
    }
    void TearDown() override
    {
        // The document goes first, while the base fixture and the view it was attached to still
        // exist.
        document.reset();
        DatabaseFixture::TearDown();
    }
    /// The document over the file, a recording view attached.
    void Open(bool readOnly = false, std::unique_ptr<VSgbDatabase> database = nullptr)
    {
        // A null database is the normal case, where the document brings its own. Tests pass a
        // SaveProbeDatabase to watch or steer the save.
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        ASSERT_TRUE(document->OpenReadOnly(path, readOnly));
        // Attached only after the open, so updates sent while opening are not recorded and a test
        // starts with an empty list.
        document->AddView(view);
    }
    VSgbDatabase& db() { return document->GetDatabase(); }
    /// Renames the signal through the document as one undo step.
    VValidationResultSet Rename(const std::string& signal, const std::string& name)
    {
        VSignalAd* live = db().FindSignal(signal);
        EXPECT_NE(live, nullptr);
        // The new name goes onto a copy. The live signal changes only when the assignment command
        // carries the copy over, which is what makes the step undoable.
        VSignalAd edited(*live);
        // Result types below 120 pass as accepted throughout these tests; 0 is the plain success,
        // and 204 is the refusal of a read-only document.
        EXPECT_LT(edited.SetName(name).Type(), 120);
        // On a read-only document the lambda is not run and the refusal comes back as the result,
        // so callers can check both cases through the same return value.
        return document->RunOperation([&](VSgbComposedCommand& command) {
            command.AddCommand(*NewAssignmentCommand(*document, *live, edited, false));
            // The update is requested inside the operation, as an editing dialog would need to do
            // for its views to follow. A successful rename is expected to reach the view as
            // exactly one update.
            const VSgbUpdateHint hint(VSgbUpdateHint::Modified, *live, db());
            document->UpdateAllViews(hint);
        });
    }

    std::string path;
    // Declared before document, so it is destroyed after it and the document cannot outlive its
    // view.
    std::unique_ptr<RecordingView> viewHolder = std::make_unique<RecordingView>();
    RecordingView& view = *viewHolder;
    std::unique_ptr<VSgbDatabaseDocument> document;
};

// The refusal has to come before the operation is built: the lambda is not run, no command is held
// and no view is told. Saving is refused separately, with a message.
TEST_F(DocumentTest, AReadOnlyDocumentRefusesChangesAndSaving)
{
    Open(true);
    EXPECT_TRUE(document->IsReadOnly());
    EXPECT_EQ(document->CanModify(), 204);
    const std::string title = document->GetTitle();
    // The suffix is 12 characters long, counting its leading space.
    EXPECT_EQ(title.substr(title.size() - 12), " (read only)");
    // The command manager is shared by all documents, so its size is compared with the earlier
    // value and not with zero.
    const std::size_t held = TheCommandManager().Size();
    bool built = false;
    const VValidationResultSet result = document->RunOperation([&](VSgbComposedCommand&) { built = true; });
    EXPECT_EQ(result.Type(), 204);
    EXPECT_FALSE(built);
    EXPECT_EQ(TheCommandManager().Size(), held);
    // Rename still passes its own checks on the copy; the 204 comes from RunOperation, and the
    // live signal keeps its name.
    EXPECT_EQ(Rename("A", "Renamed").Type(), 204);
    EXPECT_EQ(db().FindSignal("A")->GetName(), "A");
    EXPECT_TRUE(view.updates.empty());

    EXPECT_FALSE(document->DoFileSave());
    ASSERT_EQ(ui.boxes().size(), 1u);
    // The message quotes the whole title, including the read-only suffix.
    EXPECT_EQ(ui.boxes()[0].text, "Cannot save file '" + title + "'!\nFile is write protected.");
}

TEST_F(DocumentTest, TitleIsTheDatabaseNameShortenedPast120Characters)
{
    Open();
    EXPECT_EQ(document->GetPathName(), db().GetName());
    EXPECT_EQ(document->GetTitle(), db().GetName());
    EXPECT_EQ(document->GetTitle().find(" (read only)"), std::string::npos);

    // The two folder names and the separator between them already make 151 characters, so the path
    // passes 120 wherever the scratch folder lies. Each single name stays short enough for a file
    // system.
    const std::filesystem::path folder = qor::testing::scratchFolder() / std::string(90, 'f') / std::string(60, 'g');
    std::filesystem::create_directories(folder);
    path = (folder / "long.dbc").string();
    qor::testing::writeFile(path, std::string(testing::kHeader) + kDocumentBody);
    Open();
    const std::string title = document->GetTitle();
    EXPECT_GT(db().GetName().size(), 120u);
    EXPECT_LE(title.size(), 120u);
    EXPECT_NE(title.find("..."), std::string::npos);
    // The last 8 characters are the file name, so the shortening falls in the folder part and the
    // user can still tell which file is open.
    EXPECT_EQ(title.substr(title.size() - 8), "long.dbc");

    // A name of exactly 120 characters stays whole, one more is shortened.
    for (const std::size_t length : { std::size_t(120), std::size_t(121) }) {
        SCOPED_TRACE(length);
        const std::string base = (qor::testing::scratchFolder() / "edge").string() + "/";
        const std::string file = "/edge.dbc";
        // Leaves room for a filler of more than 10 characters. A scratch folder with too long a
        // path stops the test here, before the unsigned subtraction below could wrap round.
        ASSERT_LT(base.size() + file.size() + 10, length);
        // The filler brings the path to the exact length. With a base of 40 characters and the 9
        // of "/edge.dbc", it is 71 characters for 120 and 72 for 121.
        path = base + std::string(length - base.size() - file.size(), 'h') + file;
        ASSERT_EQ(path.size(), length);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        qor::testing::writeFile(path, std::string(testing::kHeader) + kDocumentBody);
        Open();
        // The title is derived from the database name, so the boundary is only hit if that name is
        // the path, character for character.
        ASSERT_EQ(db().GetName(), path);
        if (length == 120) {
            EXPECT_EQ(document->GetTitle(), path);
        } else {
            EXPECT_LE(document->GetTitle().size(), 120u);
            EXPECT_NE(document->GetTitle().find("..."), std::string::npos);
        }
    }
}

TEST_F(DocumentTest, TheAttributeDefinitionListOpensWithoutItsCommentColumn)
{
    path = testing::WriteDbc(std::string(testing::kHeader) + kDocumentBody
            + "BA_DEF_ \"Baud Rate\" INT 0 1000000;\nBA_DEF_ \"DBName\" STRING ;\n",
        "definitions.dbc");
    // Both cases use the same file, so the difference in visible columns can come only from the
    // provider's ability to save.
    const struct
    {
        const char* name;
        bool saving; ///< through the DBC provider, else one that cannot save
    } cases[] = { { "provider that saves", true }, { "provider without saving", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.saving) {
            Open();
        } else {
            // The test provider is made to serve the content of the DBC file. It is chosen by its
            // class id in the descriptor, so the .dbc extension plays no part.
            testing::TestTableContent content;
            content.overDbc = true;
            testing::SetTestTableContent(path, content);
            VSgbDataSourceDesc desc;
            desc.clsid = testing::CLSID_TestTables;
            desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
            document = std::make_unique<VSgbDatabaseDocument>();
            ASSERT_TRUE(document->OpenDatabase(desc, false));
        }
        ASSERT_EQ(document->ProviderCanSave(), c.saving);
        // the definition list (7 columns, "Comment" last) and the value table list of as many
        for (const int kind : { 1022, 1021 }) {
            VSgbColumnManager* manager = document->GetUserInfos().GetColumnManager(kind);
            ASSERT_NE(manager, nullptr);
            // Every column gets the same non-zero width, so a column that turns out invisible was
            // hidden by the manager and not by its width.
            std::vector<int> widths(7, 50);
            manager->Setup(7, {}, widths);
            // Only column 6 of list 1022 is hidden, and only with the saving provider. There
            // columns 0 to 5 stay visible, as do all 7 of list 1021, which shows that the rule is
            // tied to the list and not to the column number.
            for (int column = 0; column < 7; ++column)
                EXPECT_EQ(manager->IsColumnVisible(column), !(c.saving && kind == 1022 && column == 6))
                    << "kind " << kind << " column " << column;
        }
        // "Baud Rate" leaves only the lists; "DBName" leaves the definition list too
        const VAttrDefAd* baudRate = db().FindAttrDef("Baud Rate");
        const VAttrDefAd* name = db().FindAttrDef("DBName");
        // The definitions are required only from the DBC provider. For the other provider they may
        // be absent, so the checks below run only on those that were found.
        if (c.saving) {
            ASSERT_NE(baudRate, nullptr);
            ASSERT_NE(name, nullptr);
        }
        if (baudRate)
            EXPECT_EQ(document->IsAttrDefHiddenInListsOnly(static_cast<long>(baudRate->GetDbID()->id)), c.saving);
        if (name)
            EXPECT_FALSE(document->IsAttrDefHiddenInListsOnly(static_cast<long>(name->GetDbID()->id)));
        document.reset();
    }
}

// Every list keeps the provider's own definitions out, and the frame format too where the first
// network is J1939 or CAN FD; an unchanged rule sends no update.
TEST_F(DocumentTest, EveryListHidesTheProviderDefinitionsAndTheFrameFormatOfJ1939AndCanFd)
{
    // "Shown" is an ordinary definition that must never appear among the hidden ones. The
    // comparison of whole sets below would fail if it did.
    const std::string definitions
        = "BA_DEF_ BO_ \"Shown\" INT 0 10;\nBA_DEF_ BO_ \"_Sgb_Sc_CTm_Fast\" INT 0 10;\n"
          "BA_DEF_ \"DBName\" STRING ;\nBA_DEF_ \"Baud Rate\" INT 0 1000000;\n"
          "BA_DEF_ BO_ \"VFrameFormat\" ENUM \"StandardCAN\",\"ExtendedCAN\";\n";
    // The frame format is hidden either by the ProtocolType text in the file or by the protocol
    // type set after opening, so the cases cover both ways and, for each, a value that leaves it
    // visible.
    const struct
    {
        const char* name;
        const char* protocol; ///< the network's ProtocolType; null: none
        int protocolType; ///< given to the first network after opening; -1: left as read
        bool frameFormatHidden;
    } cases[] = {
        { "CAN", nullptr, -1, false },
        { "another protocol text", "ISO15765", -1, false },
        { "J1939", "J1939", -1, true },
        { "CAN FD", nullptr, 10, true },
        { "CAN FD back to CAN", nullptr, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body = kDocumentBody + definitions;
        if (c.protocol)
            body += std::string("BA_DEF_ \"ProtocolType\" STRING;\nBA_ \"ProtocolType\" \"") + c.protocol
                + "\";\n";
        path = testing::WriteDbc(std::string(testing::kHeader) + body, "hidden_rule.dbc");
        Open();
        if (c.protocolType >= 0) {
            VNetworkAd& network = *db().GetFirstNetwork();
            // The protocol type is changed on a copy and assigned through the document, the same
            // way a user's edit reaches the live network.
            VNetworkAd copy(network);
            if (c.protocolType == 0) {
                // by way of CAN FD, so the rule changes twice
                ASSERT_EQ(copy.SetProtocolType(10).Code(), 0);
                ASSERT_LT(document->AssignObject(network, copy).Type(), 120);
                // The rule is brought up to date by this call. Here it must hide the frame format,
                // so that the later change back to 0 has something to undo.
                document->UpdateHiddenColumns();
            }
            // In the last case the copy still holds 10 from the step above and now goes to 0; in
            // the CAN FD case this is its first change.
            ASSERT_EQ(copy.SetProtocolType(c.protocolType).Code(), 0);
            ASSERT_LT(document->AssignObject(network, copy).Type(), 120);
            ASSERT_EQ(db().GetFirstNetwork()->GetProtocolType(), c.protocolType);
            document->UpdateHiddenColumns();
        }
        // The managers keep definitions by id, so the names are turned into ids, which can differ
        // from file to file.
        std::set<long> expected;
        std::vector<const char*> names = { "_Sgb_Sc_CTm_Fast", "DBName", "Baud Rate" };
        if (c.frameFormatHidden)
            names.push_back("VFrameFormat");
        for (const char* name : names) {
            const VAttrDefAd* definition = db().FindAttrDef(name);
            ASSERT_NE(definition, nullptr) << name;
            expected.insert(static_cast<long>(definition->GetDbID()->id));
        }
        const std::vector<VSgbColumnManager*> managers = document->GetUserInfos().GetAllColumnManagers();
        // Without a manager the loop below would check nothing and pass.
        ASSERT_FALSE(managers.empty());
        for (const VSgbColumnManager* manager : managers)
            EXPECT_EQ(manager->GetRuleHiddenDefinitions(), expected);

        // Nothing has changed since the last evaluation, so a further call must compare equal and
        // stay silent. Otherwise each call would make the views rebuild for nothing.
        const std::size_t updates = view.updates.size();
        document->UpdateHiddenColumns();
        EXPECT_EQ(view.updates.size(), updates) << "the rule is unchanged";
        document.reset();
    }
}

TEST_F(DocumentTest, AProviderWithoutSavingNeverCountsAsModified)
{
    testing::TestTableContent content;
    content.overDbc = true;
    testing::SetTestTableContent(path, content);
    VSgbDataSourceDesc desc;
    desc.clsid = testing::CLSID_TestTables;
    desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenDatabase(desc, false));
    EXPECT_FALSE(document->ProviderCanSave());
    // The flag is set by hand and still does not stick: with a provider that cannot save, a
    // modified document could never be brought back to unmodified by saving.
    document->SetModifiedFlag(true);
    EXPECT_FALSE(document->IsModified());

    // Nor does a document with no database open.
    VSgbDatabaseDocument empty;
    empty.SetModifiedFlag(true);
    EXPECT_FALSE(empty.IsModified());
}

TEST_F(DocumentTest, SavingTurnsTheCompatibleFormatOffForTheWriteAndRestoresIt)
{
    const std::string profilePath = (qor::testing::scratchFolder() / "sigbase.ini").string();
    // answer and throws steer the probe, and saved is what DoFileSave must return. A save that
    // returns false and one that throws must look the same to the user.
    struct Case
    {
        const char* name;
        bool answer;
        bool throws;
        bool saved;
    };
    const Case cases[] = {
        { "saved", true, false, true },
        { "refused", false, false, false },
        { "write failed", true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so every save starts with the setting at 1 whatever the
        // previous case left behind.
        testing::TestProfile profile("[SigbasePrv]\nCompatibleDbcFormat=1\n");
        ui.clear();
        auto database = std::make_unique<SaveProbeDatabase>();
        // The document takes over the database, so this plain pointer is good only until the
        // document is reset at the end of the case.
        SaveProbeDatabase* probe = database.get();
        Open(false, std::move(database));
        probe->saveAnswer = c.answer;
        probe->throwOnSave = c.throws;
        document->SetModifiedFlag(true);
        ASSERT_TRUE(document->IsModified());
        EXPECT_EQ(document->DoFileSave(), c.saved);
        // The save itself must see 0, also when it then fails.
        EXPECT_EQ(probe->formatDuringSave, 0);
        // Read from the profile again after the save. The value must be back to 1 on all three
        // ways out, the exception included.
        EXPECT_EQ(VProfile(GetSgbProfile().GetPath().c_str()).GetProfileInt("SigbasePrv", "CompatibleDbcFormat", -1), 1);
        // A failed save keeps the document modified, so the user's changes still count as unsaved.
        EXPECT_EQ(document->IsModified(), !c.saved);
        if (c.saved) {
            EXPECT_TRUE(ui.boxes().empty());
        } else {
            ASSERT_EQ(ui.boxes().size(), 1u);
            EXPECT_EQ(ui.boxes()[0].text, "When storing the file '" + document->GetTitle() + "' an error occurred!");
        }
        document.reset();
    }
}

// A copy is written with the compatible format off; afterwards the setting is what it was, or the
// provider's default (1) when the profile had none.
TEST_F(DocumentTest, ACopyTurnsTheCompatibleFormatOffForTheWriteAndPutsItBack)
{
    // after is the value expected once the copy is written. The value 2 proves that the old
    // setting is put back and not simply replaced by 1.
    const struct
    {
        const char* name;
        const char* profile;
        int after;
    } cases[] = {
        { "on", "[SigbasePrv]\nCompatibleDbcFormat=1\n", 1 },
        { "another value", "[SigbasePrv]\nCompatibleDbcFormat=2\n", 2 },
        { "not set", "[SigbasePrv]\n", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestProfile profile(c.profile);
        auto database = std::make_unique<SaveProbeDatabase>();
        SaveProbeDatabase* probe = database.get();
        Open(false, std::move(database));
        ASSERT_TRUE(document->WriteCopyTo((qor::testing::scratchFolder() / "copy.dbc").string()));
        // Recorded by SaveAs in the probe, so the check also proves that the copy went through the
        // database's own writing.
        EXPECT_EQ(probe->formatDuringSave, 0);
        EXPECT_EQ(VProfile(GetSgbProfile().GetPath().c_str()).GetProfileInt("SigbasePrv", "CompatibleDbcFormat", -1), c.after);
        document.reset();
    }
}

TEST_F(DocumentTest, DeferredUpdatesNestAndDeliverOnceAtTheOutermostEnd)
{
    Open();
    VSignalAd* a = db().FindSignal("A");
    VSignalAd* c = db().FindSignal("C");
    // Each call answers the state before it, so that a caller can hand the answer back when it is
    // done. The outer level gets true, the inner one false.
    EXPECT_TRUE(document->EnableImmediateUpdates(false));
    EXPECT_FALSE(document->EnableImmediateUpdates(false));
    document->UpdateAllViews(VSgbUpdateHint(VSgbUpdateHint::Modified, *a, db()));
    document->UpdateAllViews(VSgbUpdateHint(VSgbUpdateHint::Deleted, *c, db()));
    // Restoring the inner level delivers nothing.
    EXPECT_FALSE(document->EnableImmediateUpdates(false));
    EXPECT_TRUE(view.updates.empty());
    // A single true ends the deferral however many times false was passed before, because the
    // document keeps a state and not a count. That works only if inner levels restore the answer
    // they were given.
    EXPECT_FALSE(document->EnableImmediateUpdates(true));
    // Both requests arrive merged in one hint: A among the modified objects, C among the deleted
    // ones.
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_TRUE(view.updates[0].hinted);
    EXPECT_EQ(view.updates[0].kind, 0);
    EXPECT_EQ(view.updates[0].modified.count(a), 1u);
    EXPECT_EQ(view.updates[0].deleted.count(c), 1u);
    EXPECT_FALSE(document->HasPendingUpdate());

    // Switching back on with nothing requested sends nothing.
    view.updates.clear();
    document->EnableImmediateUpdates(false);
    document->EnableImmediateUpdates(true);
    EXPECT_TRUE(view.updates.empty());
}

TEST_F(DocumentTest, AHintlessRequestMakesOneFullUpdate)
{
    Open();
    VSignalAd* a = db().FindSignal("A");
    // A request without a hint means that anything may have changed, so it must win whether it
    // comes before or after a hinted one.
    for (bool hintlessFirst : { true, false }) {
        SCOPED_TRACE(hintlessFirst ? "hintless first" : "hinted first");
        view.updates.clear();
        document->EnableImmediateUpdates(false);
        if (hintlessFirst)
            document->UpdateAllViews(nullptr);
        document->UpdateAllViews(VSgbUpdateHint(VSgbUpdateHint::Modified, *a, db()));
        if (!hintlessFirst)
            document->UpdateAllViews(nullptr);
        document->UpdateAllViews(VSgbUpdateHint(VSgbUpdateHint::Created, *a, db()));
        // The Created request just made must not start a new hint, or the views would refresh only
        // A and miss the rest.
        EXPECT_EQ(document->GetPendingHint(), nullptr);
        document->EnableImmediateUpdates(true);
        ASSERT_EQ(view.updates.size(), 1u);
        EXPECT_FALSE(view.updates[0].hinted);
    }
}

TEST_F(DocumentTest, RenamingASignalIsOneUndoStepWithOneHint)
{
    Open();
    VSignalAd* a = db().FindSignal("A");
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(Rename("A", "Renamed").Type(), 0);
    // The pointer fetched before the rename is still used: the assignment writes into the live
    // object and does not replace it.
    EXPECT_EQ(a->GetName(), "Renamed");
    EXPECT_TRUE(document->IsModified());
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_EQ(view.updates[0].modified.count(a), 1u);

    view.updates.clear();
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(a->GetName(), "A");
    // The undone step was the only one since opening, so the document matches its file again.
    EXPECT_FALSE(document->IsModified());
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_TRUE(view.updates[0].hinted);
    // Undo reports the signal as modified too, so a view needs no separate handling for changes
    // that are taken back.
    EXPECT_EQ(view.updates[0].modified.count(a), 1u);
    EXPECT_TRUE(view.updates[0].created.empty());

    // A change kept is saved and read back.
    EXPECT_EQ(Rename("B", "Kept").Type(), 0);
    ASSERT_TRUE(document->DoFileSave());
    document.reset();
    // A second database reads the file on its own, so the names found come from what was written
    // and not from the document's memory. A is there under its old name because its rename was
    // undone before the save.
    VSgbDatabase reopened;
    ASSERT_EQ(reopened.Open(DescribeDataSource(path), true).Type(), 0);
    EXPECT_NE(reopened.FindSignal("Kept"), nullptr);
    EXPECT_NE(reopened.FindSignal("A"), nullptr);
    EXPECT_EQ(reopened.FindSignal("B"), nullptr);
}

// Each kind of step, taken back after a save: the document differs from the file again, so it is
// modified, and a second save writes the state the undo left.
TEST_F(DocumentTest, UndoingAStepDoneBeforeTheSaveLeavesTheDocumentModified)
{
    // edit does one step and returns the type of its result. original then tells whether the
    // database holds the starting state, and it is also asked of the file read back at the end, so
    // it must look things up afresh and keep no pointers.
    struct Case
    {
        const char* name;
        std::function<int(VSgbDatabaseDocument&, VSgbDatabase&)> edit;
        /// True while the database holds the state of the file before the edit.
        std::function<bool(VSgbDatabase&)> original;
    };
    const auto txCount = [](VSgbDatabase& d) { return d.GetNodeTxMsgList().size(); };
    // One entry for each BO_ line: N1 sends M1 and N2 sends M2. Assigning a transmitter makes it
    // 3, removing one makes it 1, and either fails the comparison.
    const std::size_t txBefore = 2;
    const std::vector<Case> cases {
        { "rename",
            [&](VSgbDatabaseDocument&, VSgbDatabase&) { return Rename("A", "Renamed").Type(); },
            [](VSgbDatabase& d) { return d.FindSignal("A") && !d.FindSignal("Renamed"); } },
        { "DLC change",
            [](VSgbDatabaseDocument& doc, VSgbDatabase& d) {
                VMessageAd* live = d.FindMessage("M1");
                VMessageAd edited(*live);
                // Four bytes still hold A and B, which take bits 0 to 15 of M1, so the shorter
                // message stays consistent.
                edited.SetDlc(4);
                return doc
                    .RunOperation([&](VSgbComposedCommand& command) {
                        command.AddCommand(*NewAssignmentCommand(doc, *live, edited, false));
                    })
                    .Type();
            },
            [](VSgbDatabase& d) { return d.FindMessage("M1")->GetDlc() == 8; } },
        { "create message",
            [](VSgbDatabaseDocument& doc, VSgbDatabase&) {
                VMessageAd* created = nullptr;
                return doc.CreateDataAd(created).Type();
            },
            [](VSgbDatabase& d) { return d.GetMessageList().size() == 2; } },
        { "delete signal",
            [](VSgbDatabaseDocument& doc, VSgbDatabase& d) { return doc.DeleteDataAd(*d.FindSignal("B")).Type(); },
            [](VSgbDatabase& d) { return d.FindSignal("B") != nullptr; } },
        { "assign a transmitter",
            [](VSgbDatabaseDocument& doc, VSgbDatabase& d) {
                VNodeTxMsgAd* created = nullptr;
                return doc.CreateDataAd(*d.FindNode("N2"), *d.FindMessage("M1"), false, created).Type();
            },
            [&](VSgbDatabase& d) { return txCount(d) == txBefore; } },
        { "remove a transmitter",
            [](VSgbDatabaseDocument& doc, VSgbDatabase& d) {
                return doc.DeleteDataAd(*d.GetNodeTxMsgList().front()).Type();
            },
            [&](VSgbDatabase& d) { return txCount(d) == txBefore; } },
    };
    const std::string pristine = path;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own file, numbered by its place in the vector: "rename" gets
        // save_point_0.dbc. The subtraction needs c to be a reference into cases; a copy would
        // give a meaningless number.
        path = testing::WriteDbc(std::string(testing::kHeader) + kDocumentBody,
            std::string("save_point_") + std::to_string(&c - cases.data()) + ".dbc");
        Open();
        ASSERT_EQ(txCount(db()), txBefore);
        ASSERT_TRUE(c.original(db()));
        ASSERT_LT(c.edit(*document, db()), 120);
        // Guards against a predicate that cannot see the edit, which would make the checks after
        // the undo pass for nothing.
        ASSERT_FALSE(c.original(db()));
        ASSERT_TRUE(document->IsModified());
        // The file now holds the edited state, so this is the point from which modified is judged
        // from here on.
        ASSERT_TRUE(document->DoFileSave());
        EXPECT_FALSE(document->IsModified());

        EXPECT_LT(document->OnEditUndo().Type(), 120);
        EXPECT_TRUE(c.original(db()));
        // The undo brings back the first state, but the file holds the edited one, so the two
        // differ although no step is left to take back.
        EXPECT_TRUE(document->IsModified());
        // The state the undo left is what the next save writes.
        ASSERT_TRUE(document->DoFileSave());
        EXPECT_FALSE(document->IsModified());
        document.reset();
        VSgbDatabase reopened;
        ASSERT_EQ(reopened.Open(DescribeDataSource(path), true).Type(), 0);
        // Only the second save can have put the starting state back into the file, since the first
        // one wrote the edit.
        EXPECT_TRUE(c.original(reopened));
    }
    path = pristine;
}

// Steps done after the save are taken back to the saved state; one more undo passes it.
TEST_F(DocumentTest, UndoReachesTheSavedStateOnlyFromStepsDoneAfterTheSave)
{
    Open();
    ASSERT_EQ(Rename("A", "A1").Type(), 0);
    // The file now holds A1 with B and C unchanged. Of the three steps, one lies before this point
    // and two come after it.
    ASSERT_TRUE(document->DoFileSave());
    ASSERT_EQ(Rename("B", "B1").Type(), 0);
    ASSERT_EQ(Rename("C", "C1").Type(), 0);
    // Takes back C1. B1 is still in place, so the document differs from the file.
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_FALSE(document->IsModified()) << "back at the saved state";
    // Takes back A1, a step the file already contains, so the document moves away from the file
    // again.
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_TRUE(document->IsModified()) << "past the saved state";
    // Nothing left to take back: the document stays as it is.
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_TRUE(document->IsModified());
    // A step done once the save point is passed is taken back to a modified document.
    ASSERT_EQ(Rename("B", "B2").Type(), 0);
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_TRUE(document->IsModified());
}

// The newest step of another document is that document's: this one's save point stays.
TEST_F(DocumentTest, UndoingAnotherDocumentsStepLeavesThisOneUnmodified)
{
    Open();
    auto other = std::make_unique<VSgbDatabaseDocument>();
    const std::string otherPath = testing::WriteDbc(std::string(testing::kHeader) + kDocumentBody, "other.dbc");
    // The steps of both documents lie in one shared command manager, so the step made here is the
    // newest for both.
    ASSERT_TRUE(other->OnOpenDocument(otherPath));
    VSignalAd* otherA = other->GetDatabase().FindSignal("A");
    VSignalAd edited(*otherA);
    edited.SetName("OtherA");
    ASSERT_EQ(other
                  ->RunOperation([&](VSgbComposedCommand& command) {
                      command.AddCommand(*NewAssignmentCommand(*other, *otherA, edited, false));
                  })
                  .Type(),
        0);
    // Sets the save point of the first document, which has no step of its own.
    ASSERT_TRUE(document->DoFileSave());
    // Called on the first document, yet it takes back the step of the other one. If the first
    // document counted it as its own, it would now appear modified.
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(otherA->GetName(), "A");
    EXPECT_FALSE(document->IsModified());
}

TEST_F(DocumentTest, UndoingAChangeAfterAnUndoneDeleteWritesTheRestoredObject)
{
    Open();
    VSignalAd* c = db().FindSignal("C");
    // Copied by value, because the signal is deleted below and its own key goes with it.
    const VSgbKey key = *c->GetDbID();
    ASSERT_EQ(Rename("C", "Changed").Type(), 0);
    ASSERT_EQ(document
                  ->RunOperation([&](VSgbComposedCommand& command) {
                      command.AddCommand(*new VSgbDeleteSignalCommand(*document, *db().FindSignal("Changed")));
                  })
                  .Type(),
        0);
    EXPECT_EQ(db().FindSignal("Changed"), nullptr);
    // Brings back the deleted signal with the name it had at that moment, "Changed", and under its
    // old key.
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    // Looked up again, since the pointer from before the delete must not be used any more.
    VSignalAd* restored = db().FindSignal("Changed");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(*restored->GetDbID(), key);
    // The rename was recorded before the signal was deleted and restored. Undoing it must reach
    // the restored object, which is why the key has to be the same.
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(restored->GetName(), "C");
    EXPECT_EQ(db().FindSignal("Changed"), nullptr);
}

TEST_F(DocumentTest, DestroyingADocumentDropsExactlyItsUndoSteps)
{
    Open();
    auto other = std::make_unique<VSgbDatabaseDocument>();
    const std::string otherPath = testing::WriteDbc(std::string(testing::kHeader) + kDocumentBody, "other.dbc");
    ASSERT_TRUE(other->OnOpenDocument(otherPath));
    // Taken after both documents are open, as the base for the counts below.
    const std::size_t before = TheCommandManager().Size();
    ASSERT_EQ(Rename("A", "A1").Type(), 0);
    VSignalAd* otherA = other->GetDatabase().FindSignal("A");
    VSignalAd edited(*otherA);
    edited.SetName("OtherA");
    other->RunOperation([&](VSgbComposedCommand& command) {
        command.AddCommand(*NewAssignmentCommand(*other, *otherA, edited, false));
    });
    // The other document's step now lies between two of this one, so dropping it must take an
    // entry out of the middle and keep the order of the rest.
    ASSERT_EQ(Rename("B", "B1").Type(), 0);
    EXPECT_EQ(TheCommandManager().Size(), before + 3);
    other.reset();
    // Of the three steps, A1 and B1 stay. A step left behind for the destroyed document would
    // later act on a database that no longer exists.
    EXPECT_EQ(TheCommandManager().Size(), before + 2);
    // The newest first, of the document that is left.
    document->OnEditUndo();
    EXPECT_EQ(db().FindSignal("B")->GetName(), "B");
    document->OnEditUndo();
    EXPECT_EQ(db().FindSignal("A")->GetName(), "A");
    EXPECT_EQ(TheCommandManager().Size(), before);
}

TEST_F(DocumentTest, PlugInCommandIdsGoToThePlugInManager)
{
    Open();
    VSgbPlugInManager manager;
    document->SetPlugInManager(&manager);
    struct Case
    {
        unsigned id;
        bool plugIn;
    };
    // Both ends of the plug-in range with their outer neighbours, and one id inside: 33756 to
    // 33771 belong to the manager, 33755 and 33772 do not.
    const Case cases[] = { { 33755, false }, { 33756, true }, { 33763, true }, { 33771, true }, { 33772, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The code -1 passed below is the query for a command's state and 0 is the command itself.
        // A fresh CCmdUI counts as enabled, so an id that nobody handles leaves it enabled.
        CCmdUI cmdUi;
        // No plug-in offers a feature: an update query answers disabled.
        EXPECT_EQ(document->OnCmdMsg(c.id, -1, &cmdUi, nullptr), c.plugIn);
        EXPECT_EQ(cmdUi.IsEnabled(), !c.plugIn);
        // A command reaches the manager, which has built no File menu to take the feature from.
        if (c.plugIn)
            EXPECT_THROW(document->OnCmdMsg(c.id, 0, nullptr, nullptr), VSgbAssertException);
        else
            EXPECT_FALSE(document->OnCmdMsg(c.id, 0, nullptr, nullptr));
        // Other notifications in the range are taken and do nothing.
        EXPECT_EQ(document->OnCmdMsg(c.id, 5, nullptr, nullptr), c.plugIn);
    }
    // Undo is enabled while a command is held.
    CCmdUI undoUi;
    // Read and not assumed, because steps of any document count for the shared manager.
    const bool held = TheCommandManager().CanUndo();
    // The undo command is handled in either case; only the enabled state depends on whether there
    // is a step.
    EXPECT_TRUE(document->OnCmdMsg(VSgbDatabaseDocument::kUndoCommand, -1, &undoUi, nullptr));
    EXPECT_EQ(undoUi.IsEnabled(), held);
}

TEST_F(DocumentTest, AVanishedProviderOfTheProfileFallsBackToTheExtension)
{
    // Must exist before the open, since the provider for a path is looked up in its MRU section.
    testing::TestProfile profile("[MRU_" + path + "]\nProvider_ProgID=Vanished.Provider\n");
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OnOpenDocument(path));
    // The open succeeded in spite of the unknown provider, and the signals prove that the DBC
    // provider took over. The user is still told, in one message.
    EXPECT_NE(db().FindSignal("A"), nullptr);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("'Vanished.Provider' was not correctly installed"), std::string::npos);

    // A file of no provider fails the open.
    ui.clear();
    VSgbDatabaseDocument other;
    EXPECT_FALSE(other.OnOpenDocument(testing::WriteDbc("text", "notes.txt")));
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST_F(DocumentTest, ClosingWritesTheListLayoutsUnlessTold)
{
    // Layouts kept beside the database.
    app.Settings().layoutSettingSeparately = true;
    // Swaps the four characters of ".dbc" for ".ini", the place beside the database where the
    // layouts are expected.
    const std::string layouts = path.substr(0, path.size() - 4) + ".ini";
    for (bool save : { false, true }) {
        SCOPED_TRACE(save);
        // A file left from the other pass would make the check for its absence, or its presence,
        // meaningless.
        std::filesystem::remove(layouts);
        Open();
        // Set before the close, because the layouts are written by OnCloseDocument and not by the
        // destructor.
        document->mSaveListLayouts = save;
        document->OnCloseDocument();
        EXPECT_EQ(std::filesystem::exists(layouts), save);
        if (save) {
            EXPECT_NE(qor::testing::readFile(layouts).find("[View_Signals]"), std::string::npos);
        }
        document.reset();
    }
}

TEST_F(DocumentTest, ATemporaryCopyIsDeletedWithTheDocument)
{
    const std::string copy = testing::WriteDbc(std::string(testing::kHeader) + kDocumentBody, "archived.dbc");
    path = copy;
    Open();
    document->mDeleteFileOnClose = true;
    // Destroying the document is enough to remove the file; OnCloseDocument is not called here.
    document.reset();
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_TRUE(ui.boxes().empty());
}

// A temporary copy that cannot be removed (a folder now stands at its path) is named in a warning.
TEST_F(DocumentTest, ATemporaryCopyThatCannotBeDeletedIsReported)
{
    const std::string copy = testing::WriteDbc(std::string(testing::kHeader) + kDocumentBody, "stuck.dbc");
    path = copy;
    Open();
    document->mDeleteFileOnClose = true;
    std::filesystem::remove(copy);
    // The entry inside matters: an empty folder could be removed like a file, a filled one cannot.
    std::filesystem::create_directories(std::filesystem::path(copy) / "inside");
    document.reset();
    EXPECT_TRUE(std::filesystem::exists(copy));
    // The warning arrives among the texts and not the boxes, unlike the errors on opening and
    // saving.
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_EQ(ui.texts()[0], "Error when deleting the file '" + copy + "'.");
    // Clears away the folder the test itself put at the path.
    std::filesystem::remove_all(copy);
}

TEST_F(DocumentTest, TheProtocolAddInFollowsTheNetworksProtocolType)
{
    struct Case
    {
        const char* protocol;
        int profile;
    };
    // A profile of 0 means that the built-in plug-in is not the ARINC825 one. The "CAN" case shows
    // that the value of the attribute decides, and not its mere presence.
    const Case cases[] = { { "ARINC825", 2 }, { "ARINC825V3", 3 }, { "CAN", 0 }, { nullptr, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol ? c.protocol : "no attribute");
        std::string body = kDocumentBody;
        if (c.protocol)
            body += std::string("BA_DEF_ \"ProtocolType\" STRING;\nBA_ \"ProtocolType\" \"") + c.protocol + "\";\n";
        path = testing::WriteDbc(std::string(testing::kHeader) + body, "protocol.dbc");
        Open();
        // There is a built-in plug-in for every network, also for one without a ProtocolType, so a
        // null pointer is an error and not the answer for plain CAN.
        ASSERT_NE(document->GetInternalPlugIn(), nullptr);
        const auto* arinc = dynamic_cast<const VInternalPlugInARINC825*>(document->GetInternalPlugIn());
        EXPECT_EQ(arinc ? arinc->Profile() : 0, c.profile);
        document.reset();
    }
}

} // namespace
} // namespace editor
