// Deleting through the views and taking objects over into another document: the overwrite answer
// that holds for every later object, missing objects created, objects reached twice handled once.
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/signal_views.h"

#include "editor/adapters/node_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "editor/viewdata/view_data_templates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor {
namespace {

/// A node view as the node views' component will give it: editable.
class TestNodeView : public VSgbViewDataEntity<VNodeAd, 4>
{
public:
    using VSgbViewDataEntity::VSgbViewDataEntity;
    bool CanEdit() override { return true; }
    // The list methods stay empty because no test here reads rows or titles from this view; it
    // only has to exist when a node view is requested.
    void FillListView(VSgbExplorerList&, const VSgbUpdateHint*) override { }
    void UpdateListView(VSgbExplorerList&, const VSgbUpdateHint*) override { }
    void GetAllColumnTitles(VSgbColumnTitles&) override { }
};

// Source side. "Speed" differs from the target in factor and unit, "Mapped" is the same on both
// sides, and "Extra" exists only here. Only "Speed" has its own "SigLevel", and its 7 differs from
// the default 5, so a default cannot pass for a value that was taken over.
constexpr char kSourceBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (2,0) [0|510] "mph" N2
 SG_ Mapped : 8|8@1+ (1,0) [0|255] "" N2
 SG_ Extra : 16|8@1+ (1,0) [0|255] "V" N2
BA_DEF_ SG_ "SigLevel" INT 0 100;
BA_DEF_DEF_ "SigLevel" 5;
BA_ "SigLevel" SG_ 100 Speed 7;
)";

// Target side, without "Extra" and without any attribute definition. The unit of "Speed" tells the
// outcome: "km/h" means it was left alone, "mph" that it was overwritten. Tests that need a
// definition in the target append it to this text.
constexpr char kTargetBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
 SG_ Mapped : 8|8@1+ (1,0) [0|255] "" N2
)";

// Pairs two open documents: the source, which the base fixture holds as document and db(), and the
// target, which receives the objects.
class TakeOverTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kSourceBody, "source.dbc");
        target = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(target->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kTargetBody, "target.dbc")));
    }
    void TearDown() override
    {
        // The questions set by the tests capture locals by reference, and those are gone once the
        // test body returns, so the question must not outlive the test.
        SetOverwriteQuestion(nullptr);
        target.reset();
        ViewFixture::TearDown();
    }
    // Returns the first signal of that name in the whole database, or null. Callers that
    // dereference the result directly rely on the name being in the DBC text above.
    static VSignalAd* SignalIn(VSgbDatabase& database, const std::string& name)
    {
        for (VSignalAd* signal : database.GetSignalList())
            if (signal->GetName() == name)
                return signal;
        return nullptr;
    }

    // Replaced inside the loops over cases, so that each case starts from an unchanged target.
    std::unique_ptr<VSgbDatabaseDocument> target;
};

TEST_F(TakeOverTest, NoToAllSkipsExistingObjectsAndStillCreatesMissingOnes)
{
    std::vector<std::string> asked;
    SetOverwriteQuestion([&](const std::string& name) {
        asked.push_back(name);
        return 3;
    });
    // The target's missing attribute definitions stay out, so "Extra" brings no values along.
    ui.answer(platform::ui::IDNO);
    // One command and one state serve all four copies, as in a single take-over. The state carries
    // the answer and the handled objects from one view to the next; a new state per signal would
    // ask again.
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    // "Speed" exists and is asked for, and the answer 3 stays as the mode. "Mapped" exists too and
    // is skipped without a question. "Extra" is missing and gets created despite the 3. The second
    // "Speed" has already been handled.
    for (const char* name : { "Speed", "Mapped", "Extra", "Speed" }) {
        SCOPED_TRACE(name);
        VSgbViewSignal view(*SignalIn(db(), name), *document, 30);
        // A skipped object also gives a type below 120, so the result alone does not tell whether
        // anything was copied; the checks after the loop do.
        EXPECT_LT(view.CopyToDocument(*target, command, state).Type(), 120);
    }
    EXPECT_EQ(asked, (std::vector<std::string> { "Speed" }));
    EXPECT_EQ(state.mode, 3);
    // Four copies but three different objects. The skipped ones count as handled as well.
    EXPECT_EQ(state.handled.size(), 3u);
    EXPECT_EQ(SignalIn(target->GetDatabase(), "Speed")->GetUnit(), "km/h");
    const VSignalAd* extra = SignalIn(target->GetDatabase(), "Extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->GetUnit(), "V");
    // The create and the assignment of "Extra".
    EXPECT_EQ(command.Size(), 2u);
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(SignalIn(target->GetDatabase(), "Extra"), nullptr);
}

// The answer 0 holds for one object only, so two existing signals lead to two questions.
TEST_F(TakeOverTest, YesOverwritesAndAsksAgain)
{
    int questions = 0;
    SetOverwriteQuestion([&](const std::string&) {
        ++questions;
        return 0;
    });
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    for (const char* name : { "Speed", "Mapped" }) {
        VSgbViewSignal view(*SignalIn(db(), name), *document, 30);
        EXPECT_LT(view.CopyToDocument(*target, command, state).Type(), 120);
    }
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(SignalIn(target->GetDatabase(), "Speed")->GetUnit(), "mph");
    EXPECT_EQ(SignalIn(target->GetDatabase(), "Speed")->GetFactor(), 2);
}

// No skips the one object and asks again at the next; Yes to all overwrites without asking again.
TEST_F(TakeOverTest, NoAsksAgainAndYesToAllAsksOnce)
{
    struct Case
    {
        const char* name;
        // Also the mode expected in the state afterwards, since the last answer given is kept
        // there.
        int answer;
        int questions;
        const char* unit;
    };
    // With 1, "Speed" and "Mapped" are each asked for and "Speed" keeps "km/h". With 2, the
    // question for "Speed" settles "Mapped" too, and the unit becomes "mph".
    for (const Case& c : { Case { "No", 1, 2, "km/h" }, Case { "YesToAll", 2, 1, "mph" } }) {
        SCOPED_TRACE(c.name);
        target = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(target->OnOpenDocument(
            testing::WriteDbc(std::string(testing::kHeader) + kTargetBody, std::string("answer_") + c.name + ".dbc")));
        int questions = 0;
        SetOverwriteQuestion([&](const std::string&) {
            ++questions;
            return c.answer;
        });
        VSgbComposedCommand command(TheCommandManager());
        VSgbTakeOverState state;
        for (const char* name : { "Speed", "Mapped" }) {
            VSgbViewSignal view(*SignalIn(db(), name), *document, 30);
            EXPECT_LT(view.CopyToDocument(*target, command, state).Type(), 120);
        }
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(state.mode, c.answer);
        EXPECT_EQ(SignalIn(target->GetDatabase(), "Speed")->GetUnit(), c.unit);
    }
}

TEST_F(TakeOverTest, DefinitionsAreCopiedOnce)
{
    SetOverwriteQuestion([](const std::string&) { return 2; });
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    VSgbViewAttrDef view(*db().FindAttrDef("SigLevel"), *document, 30);
    EXPECT_LT(view.CopyToDocument(*target, command, state).Type(), 120);
    // Reaches the same definition a second time with the same state. The command still has two
    // entries afterwards, so the second pass added nothing.
    EXPECT_LT(view.CopyHierarchyToDocument(*target, command, state).Type(), 120);
    EXPECT_EQ(command.Size(), 2u);
    VAttrDefAd* copied = target->GetDatabase().FindAttrDef("SigLevel");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetAttrObjectType(), 10);
    VDataAdRoot* found = nullptr;
    // The view belongs to the source document, yet the lookup must give the target's own object,
    // the same one that the search by name found.
    EXPECT_TRUE(view.FindInDatabase(*target, found));
    EXPECT_EQ(found, copied);
}

// A definition the target has already takes the source's limits after Yes or Yes to all only.
TEST_F(TakeOverTest, AnExistingDefinitionIsOverwrittenOnlyAfterYes)
{
    struct Case
    {
        const char* name;
        int answer;
        double maximum;
    };
    // The source's maximum is 100 and the target's 50, so the maximum left in the target shows
    // which side won. The default is 5 on both sides and would tell nothing.
    for (const Case& c : { Case { "Yes", 0, 100 }, Case { "No", 1, 50 }, Case { "YesToAll", 2, 100 },
             Case { "NoToAll", 3, 50 } }) {
        SCOPED_TRACE(c.name);
        target = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(target->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kTargetBody
                + "BA_DEF_ SG_ \"SigLevel\" INT 0 50;\nBA_DEF_DEF_ \"SigLevel\" 5;\n",
            std::string("definition_") + c.name + ".dbc")));
        int questions = 0;
        SetOverwriteQuestion([&](const std::string&) {
            ++questions;
            return c.answer;
        });
        VSgbComposedCommand command(TheCommandManager());
        VSgbTakeOverState state;
        VSgbViewAttrDef view(*db().FindAttrDef("SigLevel"), *document, 30);
        EXPECT_LT(view.CopyToDocument(*target, command, state).Type(), 120);
        // A single object is copied, so even the answers for all cannot save a question here.
        EXPECT_EQ(questions, 1);
        VAttrDefAd* kept = target->GetDatabase().FindAttrDef("SigLevel");
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->GetMaximum(), c.maximum);
    }
}

/// The own value of the signal's attribute of that definition in the database, or -1 when none.
double SignalAttributeNumber(VSgbDatabase& database, VSignalAd& signal, const std::string& definition)
{
    VAttrDefAd* attrDef = database.FindAttrDef(definition);
    // A missing definition and a missing own value both give -1. That cannot be mistaken for a
    // value, because the "SigLevel" definitions in these files start at 0. The default is not used
    // as a fallback.
    if (!attrDef)
        return -1;
    const VSgbAttribute* attribute = signal.FindAttribute(*attrDef);
    const VAttrValAd* value = attribute ? attribute->GetAttrValAd() : nullptr;
    return value ? value->GetNumberValue() : -1;
}

TEST_F(TakeOverTest, AnOverwrittenObjectTakesItsAttributeValuesAlong)
{
    // The target already knows the definition: the value comes over, the definition is not asked for.
    const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + kTargetBody
            + "BA_DEF_ SG_ \"SigLevel\" INT 0 100;\nBA_DEF_DEF_ \"SigLevel\" 5;\n",
        "target_defs.dbc");
    target = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(target->OnOpenDocument(targetPath));
    SetOverwriteQuestion([](const std::string&) { return 0; });
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    VSgbViewSignal view(*SignalIn(db(), "Speed"), *document, 30);
    EXPECT_LT(view.CopyToDocument(*target, command, state).Type(), 120);
    VSignalAd& speed = *SignalIn(target->GetDatabase(), "Speed");
    EXPECT_EQ(SignalAttributeNumber(target->GetDatabase(), speed, "SigLevel"), 7);
    EXPECT_TRUE(ui.texts().empty());
    // The assignment and the one list of value commands.
    EXPECT_EQ(command.Size(), 2u);

    ASSERT_TRUE(target->DoFileSave());
    // Reads the saved text back through a separate file and database, so that the 7 is proved to
    // be in the file and not just in the target's memory.
    const std::string copy = testing::WriteDbc(qor::testing::readFile(targetPath), "target_saved.dbc");
    VSgbDatabase reopened;
    ASSERT_EQ(reopened.Open(DescribeDataSource(copy), true).Type(), 0);
    VSignalAd* saved = SignalIn(reopened, "Speed");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(SignalAttributeNumber(reopened, *saved, "SigLevel"), 7);

    EXPECT_LT(command.Undo().Type(), 120);
    // The reference was taken before the undo and is still used, so the test relies on the undo
    // changing the signal in place. The definition was in the target from the start; only the
    // value goes.
    EXPECT_EQ(SignalAttributeNumber(target->GetDatabase(), speed, "SigLevel"), -1);
    EXPECT_EQ(speed.GetUnit(), "km/h");
}

TEST_F(TakeOverTest, AMissingDefinitionIsBroughtAlongWhenTheUserAgrees)
{
    SetOverwriteQuestion([](const std::string&) { return 2; });
    struct Case
    {
        const char* name;
        int answer;
        double expected;
    };
    // With No the definition never reaches the target, so the helper gives -1 at its first check.
    // With Yes both the definition and the 7 of "Speed" arrive.
    for (const Case& c : { Case { "Yes", platform::ui::IDYES, 7 }, Case { "No", platform::ui::IDNO, -1 } }) {
        SCOPED_TRACE(c.name);
        target = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(target->OnOpenDocument(
            testing::WriteDbc(std::string(testing::kHeader) + kTargetBody, std::string("target_") + c.name + ".dbc")));
        // The texts are counted below, and those of the previous case would be counted along with
        // them.
        ui.clear();
        ui.answer(c.answer);
        VSgbComposedCommand command(TheCommandManager());
        VSgbTakeOverState state;
        for (const char* name : { "Speed", "Mapped" }) {
            VSgbViewSignal view(*SignalIn(db(), name), *document, 30);
            EXPECT_LT(view.CopyToDocument(*target, command, state).Type(), 120);
        }
        // Asked once for the whole take-over.
        EXPECT_EQ(ui.texts().size(), 1u);
        VSignalAd& speed = *SignalIn(target->GetDatabase(), "Speed");
        EXPECT_EQ(SignalAttributeNumber(target->GetDatabase(), speed, "SigLevel"), c.expected);
        EXPECT_EQ(target->GetDatabase().FindAttrDef("SigLevel") != nullptr, c.answer == platform::ui::IDYES);
        // The undo must remove a definition that was brought along too. In the No case there was
        // none, and the check after it holds just the same.
        EXPECT_LT(command.Undo().Type(), 120);
        EXPECT_EQ(target->GetDatabase().FindAttrDef("SigLevel"), nullptr);
    }
}

TEST_F(TakeOverTest, NetworksAndUnitsFindNoPlaceInASavingTarget)
{
    int questions = 0;
    SetOverwriteQuestion([&](const std::string&) {
        ++questions;
        return 2;
    });
    // The refusal is tested for a target whose provider can save, so this has to hold before the
    // result means anything.
    ASSERT_TRUE(target->ProviderCanSave());
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    const std::size_t networks = target->GetDatabase().GetNetworkList().size();
    VSgbViewNetwork network(*db().GetNetworkList().front(), *document, 30);
    const VValidationResultSet result = network.CopyToDocument(*target, command, state);
    EXPECT_EQ(result.Type(), kTakeOverNotOffered);
    ASSERT_EQ(result.ValidationResult().Params().size(), 1u);
    // The single parameter names the refused network.
    EXPECT_EQ(result.ValidationResult().Params()[0], network.GetAdName());
    EXPECT_EQ(target->GetDatabase().GetNetworkList().size(), networks);
    EXPECT_EQ(command.Size(), 0u);
    // The refusal comes without the overwrite question, even though a question is set and would
    // answer 2.
    EXPECT_EQ(questions, 0);
    // A refused object is entered as handled too, under the address of its data.
    EXPECT_EQ(state.handled.count(&network.GetData()), 1u);
}

TEST_F(TakeOverTest, DeletingANetworkNodeRowKeepsTheNode)
{
    // front() on an empty list would be undefined, so the test stops here if the source gives no
    // such relation.
    ASSERT_FALSE(db().GetNetworkNodeList().empty());
    VNetworkNodeAd* relation = db().GetNetworkNodeList().front();
    // Copied before the deletion, so that the later search by name does not depend on the relation
    // still being there.
    const std::string node = relation->GetNodeAd().GetName();
    const std::size_t relations = db().GetNetworkNodeList().size();
    const std::size_t nodes = db().GetNodeList().size();
    // The creator is shared beyond this test, so the previous one is kept and put back after the
    // deletion.
    const VSgbViewCreator<VNodeAd> previous = SetNodeViewCreator(
        [](VSgbDatabaseDocument& document, VNodeAd& adapter, int listKind) -> VSgbViewPtr {
            return std::make_unique<TestNodeView>(adapter, document, listKind);
        });
    {
        VSgbViewNetworkNode view(*relation, *document, 30);
        ASSERT_TRUE(view.CanDelete());
        EXPECT_LT(view.Delete(nullptr).Type(), 120);
    }
    SetNodeViewCreator(previous);
    EXPECT_EQ(db().GetNetworkNodeList().size(), relations - 1);
    // Only the relation may go: the number of nodes stays the same and the node is still found by
    // its name.
    EXPECT_EQ(db().GetNodeList().size(), nodes);
    EXPECT_NE(db().FindNode(node), nullptr);
    Undo();
    EXPECT_EQ(db().GetNetworkNodeList().size(), relations);
}

TEST_F(TakeOverTest, DeletingADefinitionWithValuesAsksFirst)
{
    VAttrDefAd* definition = db().FindAttrDef("SigLevel");
    ASSERT_NE(definition, nullptr);
    ui.answer(platform::ui::IDCANCEL);
    {
        VSgbViewAttrDef view(*definition, *document, 30);
        // Cancelling gives exactly 2, which is below 120 as well. The check used for success
        // elsewhere would not notice it, hence the exact comparison and the search for the
        // definition afterwards.
        EXPECT_EQ(view.Delete(nullptr).Type(), 2);
    }
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("'SigLevel'"), std::string::npos);
    ASSERT_NE(db().FindAttrDef("SigLevel"), nullptr);

    ui.answer(platform::ui::IDOK);
    {
        // The pointer from the start is still good, because the cancelled attempt left the
        // definition in place.
        VSgbViewAttrDef view(*definition, *document, 30);
        EXPECT_LT(view.Delete(nullptr).Type(), 120);
    }
    EXPECT_EQ(db().FindAttrDef("SigLevel"), nullptr);
    Undo();
    // Looked up by name again instead of through the old pointer, which the deletion may have made
    // invalid.
    EXPECT_NE(db().FindAttrDef("SigLevel"), nullptr);
}

TEST_F(TakeOverTest, DeletingASignal)
{
    const std::size_t signals = db().GetSignalList().size();
    {
        VSgbViewSignal view(*SignalIn(db(), "Extra"), *document, 30);
        EXPECT_LT(view.Delete(nullptr).Type(), 120);
    }
    EXPECT_EQ(db().GetSignalList().size(), signals - 1);
    // Saves while the deletion is in effect, so the file must lack the signal. The undo that
    // follows must still work after the save.
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    EXPECT_EQ(SignalIn(*reopened, "Extra"), nullptr);
    Undo();
    EXPECT_NE(SignalIn(db(), "Extra"), nullptr);
}

// Modes 0 (Yes) and 1 (No) ask again and take the answer; 2 and 3 (to all) keep it; without a
// question the answer is No.
TEST(OverwriteQuestion, AsksOnlyUntilAnAnswerForAll)
{
    struct Case
    {
        int mode;
        // When false, an empty question is set and the answer column plays no part.
        bool question;
        int answer;
        int after;
        int asked;
    };
    // In the first row mode 0 asks once and takes the 2. In the fourth, mode 2 stays although the
    // answer would be 1. In the sixth, mode 0 without a question becomes 1, not the 0 in its
    // answer column.
    const Case cases[] = {
        { 0, true, 2, 2, 1 },
        { 1, true, 0, 0, 1 },
        { 1, true, 3, 3, 1 },
        { 2, true, 1, 2, 0 },
        { 3, true, 0, 3, 0 },
        { 0, false, 0, 1, 0 },
        { 1, false, 0, 1, 0 },
        { 2, false, 0, 2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << (c.question ? " asked " : " unasked ") << c.answer);
        std::vector<std::string> asked;
        const VSgbOverwriteQuestion previous = SetOverwriteQuestion(c.question ? VSgbOverwriteQuestion([&](const std::string& name) {
            asked.push_back(name);
            return c.answer;
        })
                                                                               : VSgbOverwriteQuestion());
        // A copy, because AskOverwrite changes the mode through its argument while the case is
        // const.
        int mode = c.mode;
        AskOverwrite("Speed", mode);
        // Put back before the checks and before the end of this pass, since the question refers to
        // the case and to the list of names.
        SetOverwriteQuestion(previous);
        EXPECT_EQ(mode, c.after);
        // Builds the expected list by repetition: for 1 it holds "Speed" once, for 0 it is empty.
        // This checks both the number of questions and the name passed.
        EXPECT_EQ(asked, std::vector<std::string>(c.asked, "Speed"));
    }
}

} // namespace
} // namespace editor
