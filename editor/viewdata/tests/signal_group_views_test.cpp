// Signal-group views: type texts and columns, renames, linking message signals (twice, into
// multiplexed subgroups), new subgroups, taking message rows and subgroups over into another
// document and importing nested rows and members.
#include "editor/viewdata/signal_group_views.h"

#include "editor/viewdata/message_signal_views.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

// Exercises the views of signal groups, of a message's group rows and of groups nested in groups,
// against documents opened again for each test. The first fixture opens this source text; the ones
// after it add group tables, a second document as the target of a transfer, or both. Plain edits
// are checked by counting and undoing the document's undo steps. Transfers instead collect their
// work in a composed command, passed along with a take-over state, so undoing that one command has
// to take the transferred objects out of the target again.
constexpr char kGroupsSourceBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mode M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Speed m1 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ Level : 16|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N1
 SG_ Other : 0|8@1+ (1,0) [0|255] "" N2
SIG_GROUP_ 100 G1 1 : Speed Level;
SIG_GROUP_ 100 G2 1 : Level;
)";

// Differs from the source where the copy tests need it: M2 and G1 are missing, and G2 holds Speed
// where the source's G2 holds Level. Copying G1 must therefore create a group, while copying G2
// must find one.
constexpr char kGroupsTargetBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mode M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Speed m1 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ Level : 16|8@1+ (1,0) [0|255] "" N2
SIG_GROUP_ 100 G2 1 : Speed;
)";

// Lookups go by name and take the database as an argument, so the same helpers serve the open
// document, a reopened file and a transfer target.
class SignalGroupViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kGroupsSourceBody, "signal_groups.dbc");
    }
    VSignalGroupAd& Group(VSgbDatabase& database, const std::string& name)
    {
        for (VSignalGroupAd* group : database.GetSignalGroupList())
            if (group->GetName() == name)
                return *group;
        // ADD_FAILURE records the unknown name but does not leave the function, and a reference
        // has to be returned, so the first entry is handed back.
        ADD_FAILURE() << name;
        return *database.GetSignalGroupList().front();
    }
    // Matches the signal's name alone: for a signal mapped into two messages the first mapping in
    // list order is returned.
    VMessageSignalAd& Mapping(VSgbDatabase& database, const std::string& signal)
    {
        for (VMessageSignalAd* mapping : database.GetMessageSignalList())
            if (mapping->GetSignalAd().GetName() == signal)
                return *mapping;
        ADD_FAILURE() << signal;
        return *database.GetMessageSignalList().front();
    }
    // Rows are found by their group's name. A group that hangs under several messages has several
    // rows, and the first one is returned.
    VMessageSignalGroupAd& Row(VSgbDatabase& database, const std::string& group)
    {
        for (VMessageSignalGroupAd* row : database.GetMessageSignalGroupList())
            if (row->GetSignalGroupAd().GetName() == group)
                return *row;
        ADD_FAILURE() << group;
        return *database.GetMessageSignalGroupList().front();
    }
    // Collects through db(), so it fits groups of the fixture's own document; for a target or
    // reopened database the tests call CollectSignalGroupSignals directly.
    std::size_t MembersOf(const VSignalGroupAd& group)
    {
        std::vector<VMessageSignalAd*> members;
        db().CollectSignalGroupSignals(group, members);
        return members.size();
    }
};

TEST_F(SignalGroupViewTest, TypeTextsAndColumns)
{
    // The kinds run from 0 to 3. The values -1 and 7 lie on either side of that range and must
    // both give the fallback text.
    const std::pair<int, const char*> types[] = { { -1, "Unspecified" }, { 7, "Unspecified" }, { 0, "Group" },
        { 1, "Variant Group" }, { 2, "Multiplexor Signal Group" }, { 3, "Multiplexed Signal Group" } };
    for (const auto& type : types) {
        SCOPED_TRACE(type.first);
        EXPECT_EQ(SignalGroupTypeText(type.first), type.second);
    }
    VSignalGroupAd& g1 = Group(db(), "G1");
    // The number given to the view decides how many columns it has: 29 gives 2 and 30 gives 3, so
    // the third column begins at 30.
    EXPECT_EQ(VSgbViewSignalGroup(g1, *document, 29).GetPropertyColumnCount(), 2);
    VSgbViewSignalGroup view(g1, *document, 30);
    EXPECT_EQ(view.GetPropertyColumnCount(), 3);
    VSgbTextList texts;
    view.GetPropertyTexts(texts, 30);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "G1");
    EXPECT_EQ(texts[1], SignalGroupTypeText(g1.GetGroupType()));
    EXPECT_EQ(view.GetIconIndex(false), 48);
    EXPECT_EQ(view.GetDescription(), "");
    VSgbColumnTitles titles;
    // A group view has no full set of titles to offer and raises an assertion when asked for one.
    EXPECT_THROW(view.GetAllColumnTitles(titles), VSgbAssertException);

    VSgbViewMessageSignalGroup row(Row(db(), "G1"), *document, 30);
    texts.clear();
    row.GetPropertyTexts(texts, 30);
    EXPECT_EQ(texts, (VSgbTextList { "M1", "G1" }));
    // G1 has no nested group and two members, Speed and Level. The runs of spaces are part of the
    // expected text.
    EXPECT_EQ(row.GetDescription(), "Signal Group: G1,     0 Signalgroup(s),     2 Signal(s)");
    EXPECT_EQ(row.GetTreeMenuId(), 194);
    // Level is already in G1 and may still be offered: this question looks at message and signal
    // kind, and the duplicate is found later by LinkMessageSignal. Other is turned down because it
    // belongs to M2, and Mode because it is the multiplexor.
    EXPECT_TRUE(row.CanLinkMessageSignal(Mapping(db(), "Level")));
    EXPECT_FALSE(row.CanLinkMessageSignal(Mapping(db(), "Other")));
    EXPECT_FALSE(row.CanLinkMessageSignal(Mapping(db(), "Mode")));
}

// A multiplexor group's row names the group, then its multiplexor signal and its subgroups once it
// has one.
TEST_F(SignalGroupViewTest, AMultiplexorGroupsRowNamesItsMultiplexor)
{
    VMessageSignalGroupAd& row = Row(db(), "G2");
    // The kind is set on the group, while the description is read from the message row, so the row
    // must look it up in its group.
    ASSERT_EQ(Group(db(), "G2").SetGroupKind(VSignalGroupAd::Multiplexor).Type(), 0);
    EXPECT_EQ(VSgbViewMessageSignalGroup(row, *document, 30).GetDescription(),
        "Multiplexor Signal Group: G2");
    // The reference is set on a copy of the row, which is then assigned through the document
    // instead of being written into the row in place.
    VMessageSignalGroupAd withMultiplexor(row);
    ASSERT_LT(withMultiplexor.SetMultiplexorSignal(&Mapping(db(), "Mode")).Code(), 120);
    ASSERT_LT(document->AssignObject(row, withMultiplexor).Type(), 120);
    // The subgroup count appears together with the multiplexor; without one, the description above
    // ended after the group's name. The display name is taken from the mapping, so its format is
    // not fixed here.
    EXPECT_EQ(VSgbViewMessageSignalGroup(row, *document, 30).GetDescription(),
        "Multiplexor Signal Group: G2,     Multiplexor: " + Mapping(db(), "Mode").GetDisplayName()
            + ",     0 Signalgroup(s)");
}

// A group's row in the tree opens the context menu of its kind.
TEST_F(SignalGroupViewTest, EachGroupKindOpensItsOwnTreeMenu)
{
    VMessageSignalGroupAd& row = Row(db(), "G2");
    struct Case
    {
        int kind;
        int menu;
    };
    // For comparison, the plain group G1 gave menu 194. Both kinds are set on the same group, one
    // after the other.
    for (const Case& c : { Case { VSignalGroupAd::Multiplexor, 506 }, Case { VSignalGroupAd::Multiplexed, 200 } }) {
        SCOPED_TRACE(c.menu);
        ASSERT_EQ(Group(db(), "G2").SetGroupKind(c.kind).Type(), 0);
        // The view is built after the change of kind, so the menu cannot stem from the kind of the
        // pass before.
        EXPECT_EQ(VSgbViewMessageSignalGroup(row, *document, 30).GetTreeMenuId(), c.menu);
    }
}

TEST_F(SignalGroupViewTest, GroupWindowsAreTitledByTheirGroup)
{
    VSgbViewSignalGroup group(Group(db(), "G1"), *document, 30);
    VSgbViewMessageSignalGroup row(Row(db(), "G2"), *document, 30);
    testing::RecordingHost host;
    VSgbExplorerHost* previous = SetExplorerHost(&host);
    // The group view and the message row share one title form, which names the group and leaves
    // out the row's message.
    const std::pair<VSgbViewDataRoot*, const char*> cases[] = { { &group, "Signals from signal group 'G1'" },
        { &row, "Signals from signal group 'G2'" } };
    for (const auto& [view, title] : cases) {
        SCOPED_TRACE(title);
        ASSERT_NE(view->OpenView(), nullptr);
        EXPECT_EQ(host.lists.back()->title, title);
        EXPECT_FALSE(host.lists.back()->calls.empty()) << "filled";
    }
    SetExplorerHost(previous);
    // At 29 the third text is dropped, in step with the 2 columns counted for that level.
    VSgbTextList narrow;
    group.GetPropertyTexts(narrow, 29);
    EXPECT_EQ(narrow, (VSgbTextList { "G1", SignalGroupTypeText(Group(db(), "G1").GetGroupType()) }));
    VSgbTextList made;
    // The factory's view must give the same texts as one built by hand. It is a temporary, alive
    // until this statement ends.
    CreateViewFor(*document, Group(db(), "G1"), 30)->GetItemTexts(made, 30);
    VSgbTextList expected;
    group.GetItemTexts(expected, 30);
    EXPECT_EQ(made, expected);
}

TEST_F(SignalGroupViewTest, RenameComparesNamesExactly)
{
    VSgbViewSignalGroup view(Group(db(), "G1"), *document, 30);
    const std::size_t steps = UndoSteps();
    // G2 is taken, so the name is refused with 193. The view's own name G1 is accepted as no
    // change and adds no undo step. The name g2 differs from G2 in case alone and still counts as
    // free.
    EXPECT_EQ(view.SetName("G2", true, nullptr).Type(), 193);
    EXPECT_EQ(view.SetName("G1", true, nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), steps);
    ASSERT_EQ(view.SetName("g2", true, nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), steps + 1);
    {
        // The new spelling must survive in the saved file as well, where g2 and G2 stand side by
        // side.
        auto reopened = SaveAndReopen();
        EXPECT_EQ(Group(*reopened, "g2").GetName(), "g2");
    }
    Undo();
    // The view made before the rename reads the name from its group, so it shows the undone name
    // without being rebuilt.
    EXPECT_EQ(view.GetAdName(), "G1");
}

// A message's group row refuses a signal the group already holds (Level is in G1), naming the group.
TEST_F(SignalGroupViewTest, AMessagesGroupRowRefusesAMemberItHoldsAndTellsWhy)
{
    VSgbViewMessageSignalGroup row(Row(db(), "G1"), *document, 30);
    // Establishes that the row offers the signal, so the refusal below comes from the linking
    // itself.
    ASSERT_TRUE(row.CanLinkMessageSignal(Mapping(db(), "Level")));
    const std::size_t steps = UndoSteps();
    // A refusal tells the user and returns type 3, and must not leave an empty undo step behind.
    EXPECT_EQ(row.LinkMessageSignal(Mapping(db(), "Level"), nullptr).Type(), 3);
    EXPECT_EQ(UndoSteps(), steps);
    // Guards the back() that follows, which is undefined on an empty vector.
    ASSERT_FALSE(ui.texts().empty());
    EXPECT_NE(ui.texts().back().find("The message signal 'Level' is already being used \nby the message signal group 'G1'."),
        std::string::npos)
        << ui.texts().back();
}

TEST_F(SignalGroupViewTest, LinkingAMemberTwiceIsRefusedAndTold)
{
    VSignalGroupAd& g2 = Group(db(), "G2");
    VSgbViewSignalGroup view(g2, *document, 30);
    // G2 starts with Level, so Speed makes 2 members. Result types below 120 pass here and in the
    // other tests, not just 0.
    ASSERT_LT(view.LinkMessageSignal(Mapping(db(), "Speed"), nullptr).Type(), 120);
    EXPECT_EQ(MembersOf(g2), 2u);
    const std::size_t steps = UndoSteps();
    // The second attempt must change nothing: the member count stays at 2 and no undo step is
    // added.
    EXPECT_EQ(view.LinkMessageSignal(Mapping(db(), "Speed"), nullptr).Type(), 3);
    ASSERT_FALSE(ui.texts().empty());
    EXPECT_NE(ui.texts().back().find("The message signal 'Speed' is already being used \nby the signal group 'G2'"),
        std::string::npos);
    EXPECT_EQ(MembersOf(g2), 2u);
    EXPECT_EQ(UndoSteps(), steps);
    {
        auto reopened = SaveAndReopen();
        // Collected from the reopened database itself, to show that the file holds the membership
        // once too.
        std::vector<VMessageSignalAd*> members;
        reopened->CollectSignalGroupSignals(Group(*reopened, "G2"), members);
        EXPECT_EQ(members.size(), 2u);
    }
}

TEST_F(SignalGroupViewTest, ASubgroupIsNotMadeInAReadOnlyDocument)
{
    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kGroupsSourceBody, "groups_locked.dbc"), true));
    VSgbViewMessageSignalGroup row(Row(readOnly->GetDatabase(), "G1"), *readOnly, 30);
    // An own list is handed in so that its size can show whether the refused call left a command
    // in it.
    VSgbDoneCommands done(TheCommandManager());
    VValidationResultSet result;
    // The refusal shows in three places: a null view, type 204 in the result argument, and a list
    // that is still empty. A caller therefore has nothing to take back.
    EXPECT_EQ(row.CreateSubgroup(result, 3, &done), nullptr);
    EXPECT_EQ(result.Type(), 204);
    EXPECT_EQ(done.Size(), 0u);
}

TEST_F(SignalGroupViewTest, DraggedMessageSignalsAreLinkedWhereTheGroupTakesThem)
{
    VSgbViewSignalGroup groupView(Group(db(), "G2"), *document, 30);
    // Both targets stand for the same group G2, reached once directly and once through its message
    // row; the two accept different signals.
    VSgbViewMessageSignalGroup rowView(Row(db(), "G2"), *document, 30);
    // Targets are passed as views of any kind, as the explorer does.
    VSgbViewDataRoot& group = groupView;
    VSgbViewDataRoot& row = rowView;
    struct Case
    {
        const char* signal;
        int onGroup;
        int onRow;
    };
    // The row takes only its own message's signals that are no multiplexor; the group any of them.
    const Case cases[] = { { "Speed", DropLink, DropLink }, { "Other", DropLink, DropNone }, { "Mode", DropLink, DropNone } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        VSgbViewMessageSignal dragged(Mapping(db(), c.signal), *document, 14, 30);
        VSgbViewDataRoot& asDragged = dragged;
        // Unlike a copy, which depends on the modifier keys, linking must give the same effect for
        // every key state tried.
        for (unsigned keys : { 0u, 8u, 0x2Cu }) {
            EXPECT_EQ(asDragged.GetDropEffect(keys, group), c.onGroup) << keys;
            EXPECT_EQ(asDragged.GetDropEffect(keys, row), c.onRow) << keys;
        }
        // The question asked for inserting a link must agree with the drop effect, or one way
        // would offer what the other refuses.
        EXPECT_EQ(asDragged.CanInsertLink(row), c.onRow == DropLink);
    }
    const std::size_t members = MembersOf(Group(db(), "G2"));
    VSgbViewMessageSignal speed(Mapping(db(), "Speed"), *document, 14, 30);
    VSgbViewDataRoot& asDragged = speed;
    // The drop is made on the message row, but the membership lands in the group behind it. That
    // is why the group view then refuses the same signal.
    ASSERT_LT(asDragged.Drop(row, nullptr).Type(), 120);
    EXPECT_EQ(MembersOf(Group(db(), "G2")), members + 1);
    // Linked again through the group: told and refused.
    EXPECT_EQ(asDragged.InsertLink(group, nullptr).Type(), 3);
    EXPECT_NE(ui.texts().back().find("by the signal group 'G2'"), std::string::npos) << ui.texts().back();
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    // Saving and reopening must leave the open document's own group as it was.
    EXPECT_EQ(MembersOf(Group(db(), "G2")), members + 1);
    std::vector<VMessageSignalAd*> saved;
    reopened->CollectSignalGroupSignals(Group(*reopened, "G2"), saved);
    EXPECT_EQ(saved.size(), members + 1);
    // One step is enough: the drop added one, and the refused link added none.
    Undo();
    EXPECT_EQ(MembersOf(Group(db(), "G2")), members);

    // A message signal of another document is not taken.
    auto other = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(other->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kGroupsSourceBody, "other_groups.dbc")));
    // The other document is read from the same text, but its mapping belongs to another database
    // and cannot become a member here.
    VSgbViewMessageSignal foreign(Mapping(other->GetDatabase(), "Level"), *other, 14, 30);
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(foreign).GetDropEffect(0, group), DropNone);
}

TEST_F(SignalGroupViewTest, AMemberRowActsAsItsMessageSignal)
{
    VSignalGroupAd& g1 = Group(db(), "G1");
    // A membership is identified by its group and the mapping; the lookup gives null when the pair
    // does not exist.
    VSignalGroupSignalAd* member = db().FindSignalGroupSignal(g1, Mapping(db(), "Level"));
    ASSERT_NE(member, nullptr);
    VSgbViewPtr made = CreateViewFor(*document, *member, 10);
    // The cast checks the factory's choice: a membership must get a view class of its own and not
    // that of the mapping behind it.
    auto* view = dynamic_cast<VSgbViewSignalGroupSignal*>(made.get());
    ASSERT_NE(view, nullptr);
    // The reference for the checks below: a view made straight from the same mapping, whose
    // description and texts the member row must repeat.
    VSgbViewMessageSignal mapped(Mapping(db(), "Level"), *document, 14, 30);
    EXPECT_EQ(view->GetCaption(), "M1::Level");
    EXPECT_EQ(view->GetDescription(), mapped.GetDescription());
    EXPECT_EQ(view->GetTreeMenuId(), 192);
    EXPECT_EQ(view->GetIconIndex(false), 12);
    EXPECT_EQ(view->GetPropertyColumnCount(), 14);
    VSgbTextList texts;
    view->GetPropertyTexts(texts, 30);
    VSgbTextList expected;
    mapped.GetPropertyTexts(expected, 30);
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(view->CanEdit());
    testing::RecordingList list;
    view->FillListView(list, nullptr);
    // The list is asked to fill as for a message signal, so the member row passes the request on
    // to its mapping's view and needs no overload of its own.
    EXPECT_NE(std::find(list.calls.begin(), list.calls.end(), "fill message signal"), list.calls.end());

    // Deleting the row removes the membership only.
    const std::size_t members = MembersOf(g1);
    ASSERT_LT(view->Delete(nullptr).Type(), 120);
    EXPECT_EQ(MembersOf(g1), members - 1);
    // Looked up by the ids of M1 and Level: the mapping is still there after its membership is
    // gone, so the signal stays in the message.
    EXPECT_NE(db().FindItem(*db().FindMessage("M1")->GetDbID(), *db().FindSignal("Level")->GetDbID()), nullptr);
    Undo();
    EXPECT_EQ(MembersOf(g1), members);
}

// Opens the same source with writable group tables behind it, as the test of nested groups needs,
// and inherits the lookup helpers.
class SignalGroupTablesTest : public SignalGroupViewTest
{
protected:
    void SetUp() override
    {
        // Calls the base fixture and skips the direct parent's SetUp, which would open the body by
        // the ordinary way; the document is set below instead.
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kGroupsSourceBody, "signal_group_tables.dbc");
        testing::TestTableContent content;
        content.writable = true;
        // Set although empty, so the content says that the group tables exist and have no rows.
        content.groups = std::vector<VGroup> {};
        content.groupObjects = std::vector<VGroupObject> {};
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        // The database is opened first and then moved into the document, so from here on db() must
        // be used and not the local variable.
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    }
};

TEST_F(SignalGroupTablesTest, LinkingIntoAMultiplexedSubgroupMarksTheSignal)
{
    VMessageSignalGroupAd* top = nullptr;
    // Registered before it is used: the manager then holds the list, the creation adds to it, and
    // the test must not delete it.
    auto* created = new VSgbDoneCommands(TheCommandManager());
    created->RegisterWithManager();
    // Kind 2 is the multiplexor group and kind 3 the multiplexed one, in the order of the type
    // texts tested above.
    ASSERT_EQ(document->CreateMessageSignalGroupAd(*db().FindMessage("M1"), 2, top, created).Type(), 0);
    ASSERT_NE(top, nullptr);
    VSgbViewMessageSignalGroup topView(*top, *document, 30);
    EXPECT_EQ(topView.GetTreeMenuId(), 506);
    VValidationResultSet result;
    // With no list passed in, the creation registers itself as an undo step of its own, which the
    // undo sequence at the end relies on.
    VSgbViewPtr made = topView.CreateSubgroup(result, 3, nullptr);
    ASSERT_EQ(result.Type(), 0);
    auto* nested = dynamic_cast<VSgbViewSignalGroupSignalGroup*>(made.get());
    ASSERT_NE(nested, nullptr);
    auto& row = static_cast<VSignalGroupSignalGroupAd&>(nested->GetData());
    // The nested row joins two groups: the parent is the main group itself, and the child is the
    // group just made.
    EXPECT_EQ(&row.GetParentGroupAd(), &top->GetSignalGroupAd());
    EXPECT_EQ(row.GetChildGroupAd().GetGroupType(), 3);
    // The multiplex value belongs to the nested row, not to the child group. It must be 5 before
    // Level is linked, because the link takes its value from here.
    VSignalGroupSignalGroupAd valued(row);
    ASSERT_LT(valued.SetObjectValue(5).Code(), 120);
    ASSERT_LT(document->AssignObject(row, valued).Type(), 120);

    VMessageSignalAd& level = Mapping(db(), "Level");
    const std::size_t steps = UndoSteps();
    // Linking does two things in one undo step: it makes Level a member, and it marks Level's
    // mapping as multiplexed with value 5. The file gives Level no marking.
    ASSERT_LT(nested->LinkMessageSignal(level, nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_TRUE(level.IsMultiplexedSignal());
    EXPECT_EQ(level.GetMultiplexValue(), 5);
    // A result of 0 from rfind with start 0 means that the text begins with this prefix.
    EXPECT_EQ(nested->GetDescription().rfind("Multiplexed Signal Group: ", 0), 0u);
    EXPECT_NE(nested->GetDescription().find("Multiplex Value: 5"), std::string::npos);

    // A second multiplexed subgroup of the message refuses the signal.
    VSgbViewPtr second = topView.CreateSubgroup(result, 3, nullptr);
    ASSERT_NE(second, nullptr);
    // The second subgroup is empty, yet it must refuse Level: the mapping holds a single multiplex
    // value and already carries 5 from the first subgroup.
    EXPECT_EQ(static_cast<VSgbViewSignalGroupSignalGroup&>(*second).LinkMessageSignal(level, nullptr).Type(), 3);
    // The main group hangs under M1 alone: a signal of M2 is not offered to its subgroups.
    {
        VSgbViewMessageSignal other(Mapping(db(), "Other"), *document, 14, 30);
        VSgbViewMessageSignal speed(Mapping(db(), "Speed"), *document, 14, 30);
        VSgbViewDataRoot& nestedTarget = *nested;
        VSgbViewDataRoot& topTarget = topView;
        EXPECT_EQ(static_cast<VSgbViewDataRoot&>(other).GetDropEffect(0, nestedTarget), DropNone);
        EXPECT_EQ(static_cast<VSgbViewDataRoot&>(speed).GetDropEffect(0x2C, nestedTarget), DropLink);
        // The same signal that the nested row accepts is refused by the multiplexor group above
        // it.
        EXPECT_EQ(static_cast<VSgbViewDataRoot&>(speed).GetDropEffect(0, topTarget), DropNone);
    }
    // Still the text from the refused link: the drop questions in between must not report anything
    // to the user.
    EXPECT_NE(ui.texts().back().find("already defined as\na multiplexed signal in message 'M1'"), std::string::npos);

    VSignalGroupSignalAd* member = db().FindSignalGroupSignal(row.GetChildGroupAd(), level);
    ASSERT_NE(member, nullptr);
    // Deleting the membership has to clear the marking as well, back to value 0. Otherwise Level
    // would stay multiplexed without belonging to a subgroup.
    ASSERT_LT(document->DeleteDataAd(*member, nullptr).Type(), 120);
    EXPECT_FALSE(level.IsMultiplexedSignal());
    EXPECT_EQ(level.GetMultiplexValue(), 0);
    // The deletion and the cleared marking come back together in one step.
    Undo();
    EXPECT_TRUE(level.IsMultiplexedSignal());
    // The second subgroup, then the link with its marking.
    Undo();
    Undo();
    EXPECT_FALSE(level.IsMultiplexedSignal());
    // The nested row was created before the link and is not undone, so the row reference can still
    // be used here.
    EXPECT_EQ(db().FindSignalGroupSignal(row.GetChildGroupAd(), level), nullptr);
}

// Adds a second document as the target; the inherited one is the source.
class SignalGroupCopyTest : public SignalGroupViewTest
{
protected:
    void SetUp() override
    {
        SignalGroupViewTest::SetUp();
        target = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(target->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kGroupsTargetBody, "groups_target.dbc")));
    }
    void TearDown() override
    {
        // The question handler is set for the whole program, so it is removed here even when a
        // failed check ended the test before its own reset.
        SetOverwriteQuestion(nullptr);
        target.reset();
        SignalGroupViewTest::TearDown();
    }
    std::unique_ptr<VSgbDatabaseDocument> target;
};

TEST_F(SignalGroupCopyTest, AGroupReachedTwiceIsCreatedOnce)
{
    VSgbDatabase& other = target->GetDatabase();
    const std::size_t groups = other.GetSignalGroupList().size();
    VSgbComposedCommand command(TheCommandManager());
    // One state serves both copies, as when a group is reached by two paths within the same run.
    VSgbTakeOverState state;
    VSgbViewMessageSignalGroup row(Row(db(), "G1"), *document, 30);
    VDataAdRoot* found = nullptr;
    // Shows that M1 in the target has no row for G1 yet, so the new group below is due to the
    // copy.
    EXPECT_FALSE(row.FindInDatabase(*target, found));
    EXPECT_LT(row.CopyToDocument(*target, command, state).Type(), 120);
    EXPECT_LT(row.CopyToDocument(*target, command, state).Type(), 120);
    // Two calls, one new group: the second one must find what the first one made and still report
    // success.
    EXPECT_EQ(other.GetSignalGroupList().size(), groups + 1);
    EXPECT_TRUE(row.FindInDatabase(*target, found));
    // The row found must hang under the target's own M1. FindInDatabase gives a base pointer,
    // hence the cast.
    EXPECT_EQ(&static_cast<VMessageSignalGroupAd*>(found)->GetMessageAd(), other.FindMessage("M1"));
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(other.GetSignalGroupList().size(), groups);
}

TEST_F(SignalGroupCopyTest, AnExistingGroupOnlyTakesTheMultiplexorReference)
{
    // The source row names "Mode" as its multiplexor.
    VMessageSignalGroupAd& source = Row(db(), "G2");
    VMessageSignalGroupAd withMultiplexor(source);
    ASSERT_LT(withMultiplexor.SetMultiplexorSignal(&Mapping(db(), "Mode")).Code(), 120);
    ASSERT_LT(document->AssignObject(source, withMultiplexor).Type(), 120);
    // A source row without a resolvable multiplexor would leave nothing to take over, so this is
    // made sure of first.
    ASSERT_NE(source.LookupMultiplexorSignal(db()), nullptr);

    VSgbDatabase& other = target->GetDatabase();
    // The reference is taken before the copy and read afterwards, so the test also needs the row
    // to be updated in place and not replaced.
    VMessageSignalGroupAd& existing = Row(other, "G2");
    const std::string comment = existing.GetSignalGroupAd().GetComment();
    const std::size_t groups = other.GetSignalGroupList().size();
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    VSgbViewMessageSignalGroup row(source, *document, 30);
    EXPECT_LT(row.CopyToDocument(*target, command, state).Type(), 120);
    EXPECT_EQ(other.GetSignalGroupList().size(), groups);
    const VMessageSignalAd* multiplexor = existing.LookupMultiplexorSignal(other);
    ASSERT_NE(multiplexor, nullptr);
    // The reference must be translated: it has to point to the Mode mapping of the target and not
    // to the source's.
    EXPECT_EQ(multiplexor, &Mapping(other, "Mode"));
    // The target group keeps its own members.
    std::vector<VMessageSignalAd*> members;
    other.CollectSignalGroupSignals(existing.GetSignalGroupAd(), members);
    // CopyToDocument leaves members alone: Level, which the source's G2 holds, does not join
    // Speed. The hierarchy copy in the next test does bring it.
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members.front()->GetSignalAd().GetName(), "Speed");
}

TEST_F(SignalGroupCopyTest, AMessageRowBringsItsMembersIntoTheGroupOfTheSameName)
{
    VSgbDatabase& other = target->GetDatabase();
    // The target's G2 holds Speed; the source's holds Level.
    ASSERT_EQ(MembersOf(Group(db(), "G2")), 1u);
    std::vector<VMessageSignalAd*> before;
    other.CollectSignalGroupSignals(Group(other, "G2"), before);
    ASSERT_EQ(before.size(), 1u);
    // A fixed answer takes the place of the question to the user, so the transfer can run
    // unattended.
    SetOverwriteQuestion([](const std::string&) { return 3; });
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    VSgbViewMessageSignalGroup row(Row(db(), "G2"), *document, 30);
    // The target's G2 is matched by name, so Level joins Speed there: 1 member before and 2 after,
    // with neither one replaced.
    EXPECT_LT(row.CopyHierarchyToDocument(*target, command, state).Type(), 120);
    std::vector<VMessageSignalAd*> after;
    other.CollectSignalGroupSignals(Group(other, "G2"), after);
    EXPECT_EQ(after.size(), 2u);
    EXPECT_NE(other.FindSignalGroupSignal(Group(other, "G2"), Mapping(other, "Level")), nullptr);
    // The member is there now: a second run adds nothing.
    VSgbTakeOverState again;
    const std::size_t commands = command.Size();
    VSgbViewMessageSignal level(Mapping(db(), "Level"), *document, 14, 30);
    VDataAdRoot* existing = nullptr;
    // False because the link exists already, not because it would be forbidden.
    EXPECT_FALSE(level.CanCopyLinkTo(*target, row, existing));
    // The state is a new one, so the link has to be recognised from the target's content and not
    // from memory of the first run.
    EXPECT_LT(level.CopyLinkTo(*target, row, command, again, true).Type(), 120);
    EXPECT_EQ(command.Size(), commands);
    SetOverwriteQuestion(nullptr);
    EXPECT_LT(command.Undo().Type(), 120);
    std::vector<VMessageSignalAd*> undone;
    other.CollectSignalGroupSignals(Group(other, "G2"), undone);
    // Undo takes out Level, which the transfer added, and leaves Speed, which was there before.
    EXPECT_EQ(undone.size(), 1u);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// Has neither multiplexing marks nor group lines, so any group or marking seen in these tests was
// put there by SetUp, a test or a transfer.
constexpr char kNestedBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mode : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Speed : 8|8@1+ (1,0) [0|255] "" N2
 SG_ Level : 16|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N1
 SG_ Other : 0|8@1+ (1,0) [0|255] "" N2
)";

/// Source and target over the test provider (no saving provider, empty group tables); the source
/// gets main group "Main" under M1 with the multiplexed subgroup "Sub" (value 3) holding Level, the
/// target only the messages and signals.
class NestedGroupCopyTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        document = OpenWithoutSaving("nested_source.dbc");
        target = OpenWithoutSaving("nested_target.dbc");
        ASSERT_TRUE(document && target);
        // Nested groups are transferred to a target that does not save; a later test shows that a
        // saving one takes none.
        ASSERT_FALSE(target->ProviderCanSave());
        VSgbDoneCommands* done = Registered();
        ASSERT_EQ(document->CreateMessageSignalGroupAd(*db().FindMessage("M1"), 0, mainRow, done).Type(), 0);
        ASSERT_NE(mainRow, nullptr);
        Rename(mainRow->GetSignalGroupAd(), "Main");
        // The subgroup hangs under the group and not under the message row, so the main group has
        // to exist first.
        ASSERT_EQ(document->CreateSignalGroupSignalGroupAd(mainRow->GetSignalGroupAd(), 3, nested, Registered()).Type(), 0);
        ASSERT_NE(nested, nullptr);
        Rename(nested->GetChildGroupAd(), "Sub");
        // The value must be set before Level is linked below, because linking copies it into
        // Level's mapping.
        VSignalGroupSignalGroupAd valued(*nested);
        ASSERT_LT(valued.SetObjectValue(3).Code(), 120);
        ASSERT_LT(document->AssignObject(*nested, valued).Type(), 120);
        VSgbViewSignalGroupSignalGroup nestedView(*nested, *document, 30);
        // Linking through the nested view, not through the plain group, is what gives Level its
        // marking with value 3.
        ASSERT_LT(nestedView.LinkMessageSignal(Mapping(db(), "Level"), nullptr).Type(), 120);
        ASSERT_TRUE(Mapping(db(), "Level").IsMultiplexedSignal());
    }
    void TearDown() override
    {
        SetOverwriteQuestion(nullptr);
        target.reset();
        ViewFixture::TearDown();
    }
    // Both documents start from the same text; the name keeps their files apart.
    std::unique_ptr<VSgbDatabaseDocument> OpenWithoutSaving(const std::string& name)
    {
        const std::string file = testing::WriteDbc(std::string(testing::kHeader) + kNestedBody, name);
        testing::TestTableContent content;
        content.writable = true;
        content.groups = std::vector<VGroup> {};
        content.groupObjects = std::vector<VGroupObject> {};
        auto database = std::make_unique<VSgbDatabase>();
        // Any result but 0 means the open failed. The null returned then is caught by the check in
        // SetUp.
        if (OpenOverDbc(*database, file, content) != 0)
            return nullptr;
        path = file;
        return std::make_unique<VSgbDatabaseDocument>(std::move(database));
    }
    // Gives a list that already belongs to the command manager: the caller passes it on to one
    // create call, whose commands then form an undo step, and must not delete it.
    VSgbDoneCommands* Registered()
    {
        auto* done = new VSgbDoneCommands(TheCommandManager());
        done->RegisterWithManager();
        return done;
    }
    // The view is made over the fixture's document, so this fits groups of the source and not of
    // the target.
    void Rename(VSignalGroupAd& group, const std::string& name)
    {
        VSgbViewSignalGroup view(group, *document, 30);
        ASSERT_LT(view.SetName(name, true, nullptr).Type(), 120);
    }
    // Unlike the groups, signals exist in both documents from the start, so this lookup is used on
    // either database.
    static VMessageSignalAd& Mapping(VSgbDatabase& database, const std::string& signal)
    {
        for (VMessageSignalAd* mapping : database.GetMessageSignalList())
            if (mapping->GetSignalAd().GetName() == signal)
                return *mapping;
        ADD_FAILURE() << signal;
        return *database.GetMessageSignalList().front();
    }
    /// The target's subgroup rows named "Sub" under a group named "Main".
    std::vector<VSignalGroupSignalGroupAd*> TargetSubRows()
    {
        // Looked up afresh for each check, since a transfer can add rows and an undo can remove
        // the ones that earlier pointers named.
        std::vector<VSignalGroupSignalGroupAd*> rows;
        for (VSignalGroupSignalGroupAd* row : target->GetDatabase().GetSignalGroupSignalGroupList())
            if (row->GetParentGroupAd().GetName() == "Main" && row->GetChildGroupAd().GetName() == "Sub")
                rows.push_back(row);
        return rows;
    }
    std::size_t TargetGroups() { return target->GetDatabase().GetSignalGroupList().size(); }

    std::unique_ptr<VSgbDatabaseDocument> target;
    VMessageSignalGroupAd* mainRow = nullptr;
    VSignalGroupSignalGroupAd* nested = nullptr;
};

// A nested row's columns: the main group, then the subgroup.
TEST_F(NestedGroupCopyTest, NestedRowsHaveTheMainGroupAndTheSubgroupColumns)
{
    VSgbViewSignalGroupSignalGroup row(*nested, *document, 30);
    VSgbColumnTitles titles;
    row.GetColumnTitles(titles, 30);
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[0].title, "Main Group");
    EXPECT_EQ(titles[1].title, "Subgroup");
    VSgbTextList texts;
    // The texts have to line up with the titles: the parent group's name comes first and the
    // child's second.
    row.GetPropertyTexts(texts, 30);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Main");
    EXPECT_EQ(texts[1], "Sub");
}

// A nested row's list window has a fixed title of its own, with the subgroup's name in double quotes.
TEST_F(NestedGroupCopyTest, TheNestedRowsWindowHasItsOwnFixedTitle)
{
    VSgbViewSignalGroupSignalGroup row(*nested, *document, 30);
    testing::RecordingHost host;
    VSgbExplorerHost* previous = SetExplorerHost(&host);
    ASSERT_NE(row.OpenView(), nullptr);
    EXPECT_EQ(host.lists.back()->title, "Signale von Signalgruppe \"Sub\"");
    SetExplorerHost(previous);
}

// A nested row names its subgroup, with the multiplex value for a multiplexed one, and its counts; a
// member linked twice is refused with the subgroup's name.
TEST_F(NestedGroupCopyTest, NestedRowsDescribeTheirSubgroupAndRefuseAMemberTwice)
{
    VSgbViewSignalGroupSignalGroup multiplexed(*nested, *document, 30);
    // The value 3 and the single member Level both come from SetUp.
    EXPECT_EQ(multiplexed.GetDescription(),
        "Multiplexed Signal Group: Sub,     Multiplex Value: 3,     0 Signalgroup(s),     1 Signal(s)");
    VSignalGroupSignalGroupAd* plain = nullptr;
    // Kind 0 makes a plain subgroup, whose description leaves out the multiplex value.
    ASSERT_EQ(document->CreateSignalGroupSignalGroupAd(mainRow->GetSignalGroupAd(), 0, plain, Registered()).Type(), 0);
    ASSERT_NE(plain, nullptr);
    Rename(plain->GetChildGroupAd(), "Plain");
    VSgbViewSignalGroupSignalGroup other(*plain, *document, 30);
    EXPECT_EQ(other.GetDescription(), "Signal Group: Plain,     0 Signalgroup(s),     0 Signal(s)");
    // Emptied so that the refusal can be shown to cause exactly one message.
    ui.clear();
    EXPECT_EQ(multiplexed.LinkMessageSignal(Mapping(db(), "Level"), nullptr).Type(), kLinkRefusedAndReported);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("is already being used \nby the signal group 'Sub'"), std::string::npos) << ui.texts()[0];
}

TEST_F(NestedGroupCopyTest, AMessageRowBringsItsSubgroupWithValueAndMembersAsOneStep)
{
    VSgbDatabase& other = target->GetDatabase();
    // The target starts without groups, so the 2 counted after the transfer are Main and Sub, both
    // made by it.
    ASSERT_EQ(TargetGroups(), 0u);
    // Yes to all: the mappings that exist take the source's multiplexing.
    SetOverwriteQuestion([](const std::string&) { return 2; });
    // The whole transfer goes into this one command, which is not registered with the manager; the
    // test undoes it directly.
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    VSgbViewMessageSignalGroup row(*mainRow, *document, 30);
    EXPECT_LT(row.CopyHierarchyToDocument(*target, command, state).Type(), 120);
    EXPECT_EQ(TargetGroups(), 2u);
    const std::vector<VSignalGroupSignalGroupAd*> subRows = TargetSubRows();
    ASSERT_EQ(subRows.size(), 1u);
    EXPECT_EQ(subRows.front()->GetObjectValue(), 3);
    EXPECT_EQ(subRows.front()->GetChildGroupAd().GetGroupType(), VSignalGroupAd::Multiplexed);
    VMessageSignalAd& level = Mapping(other, "Level");
    EXPECT_NE(other.FindSignalGroupSignal(subRows.front()->GetChildGroupAd(), level), nullptr);
    // Level has no marking in the target's file, so its mapping there must have been changed by
    // the transfer.
    EXPECT_TRUE(level.IsMultiplexedSignal());
    EXPECT_EQ(level.GetMultiplexValue(), 3);
    VSgbViewSignalGroup sub(nested->GetChildGroupAd(), *document, 30);
    VDataAdRoot* existing = nullptr;
    // Here false comes with a pointer: the subgroup cannot be linked again because this target row
    // already does it. A caller has to read both answers.
    EXPECT_FALSE(sub.CanCopyLinkTo(*target, row, existing));
    EXPECT_EQ(existing, subRows.front());
    VSgbViewMessageSignal levelView(Mapping(db(), "Level"), *document, 14, 30);
    // The same question for a member, asked against the subgroup; the membership in the target is
    // handed back.
    EXPECT_FALSE(levelView.CanCopyLinkTo(*target, sub, existing));
    EXPECT_EQ(existing, other.FindSignalGroupSignal(subRows.front()->GetChildGroupAd(), level));
    // A group that is no subgroup of the row's group is not made one.
    const std::size_t commands = command.Size();
    VSgbViewSignalGroup main(mainRow->GetSignalGroupAd(), *document, 30);
    // Main is the row's own group and not a subgroup of it. The call reports type 0 and adds no
    // command, so skipping counts as no error.
    EXPECT_EQ(main.CopyLinkTo(*target, row, command, state, false).Type(), 0);
    EXPECT_EQ(command.Size(), commands);
    EXPECT_EQ(TargetGroups(), 2u);

    // The whole transfer goes back in one step.
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(TargetGroups(), 0u);
    EXPECT_TRUE(TargetSubRows().empty());
    // Taking back the groups is not enough: the marking that the transfer gave to an existing
    // mapping must go as well.
    EXPECT_FALSE(Mapping(other, "Level").IsMultiplexedSignal());
}

TEST_F(NestedGroupCopyTest, ASecondRunFindsTheSubgroupByNameAndOnlyTakesItsValue)
{
    VSgbViewMessageSignalGroup row(*mainRow, *document, 30);
    VSgbComposedCommand first(TheCommandManager());
    VSgbTakeOverState state;
    ASSERT_LT(row.CopyHierarchyToDocument(*target, first, state).Type(), 120);
    // Reached again in the same run: nothing new.
    const std::size_t commands = first.Size();
    // The same command and state are used again, so this is a repeat within one run. The next test
    // makes the repeat with a new state.
    EXPECT_LT(row.CopyHierarchyToDocument(*target, first, state).Type(), 120);
    EXPECT_EQ(first.Size(), commands);

    // The source moves on to 7 while the target still holds 3 from the first run.
    VSignalGroupSignalGroupAd changed(*nested);
    ASSERT_LT(changed.SetObjectValue(7).Code(), 120);
    ASSERT_LT(document->AssignObject(*nested, changed).Type(), 120);
    SetOverwriteQuestion([](const std::string&) { return 3; });
    // Kept apart from the first command, so that the second run can be undone alone.
    VSgbComposedCommand second(TheCommandManager());
    VSgbTakeOverState again;
    again.mode = 3;
    EXPECT_LT(row.CopyHierarchyToDocument(*target, second, again).Type(), 120);
    // Still Main and Sub: the second run must match both by name and not make a second pair.
    EXPECT_EQ(TargetGroups(), 2u);
    ASSERT_EQ(TargetSubRows().size(), 1u);
    EXPECT_EQ(TargetSubRows().front()->GetObjectValue(), 7);
    EXPECT_LT(second.Undo().Type(), 120);
    // Undoing the second run gives the value 3 back and leaves the groups of the first run in
    // place.
    EXPECT_EQ(TargetSubRows().front()->GetObjectValue(), 3);
}

// A later run over a target that has everything already, the subgroup's value too, adds no command;
// a value changed since then is taken over as the one change.
TEST_F(NestedGroupCopyTest, ALaterRunWithTheSameValueAddsNothing)
{
    VSgbViewMessageSignalGroup row(*mainRow, *document, 30);
    VSgbComposedCommand first(TheCommandManager());
    VSgbTakeOverState state;
    ASSERT_LT(row.CopyHierarchyToDocument(*target, first, state).Type(), 120);
    ASSERT_EQ(TargetSubRows().size(), 1u);
    ASSERT_EQ(TargetSubRows().front()->GetObjectValue(), 3);
    SetOverwriteQuestion([](const std::string&) { return 3; });
    // The cases build on each other and must stay in this order. The target holds 3, so 3 changes
    // nothing; 5 is one change; 5 again finds the target already at 5.
    const struct
    {
        const char* name;
        int value;
        bool changes;
    } cases[] = { { "same value", 3, false }, { "new value", 5, true }, { "same again", 5, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VSignalGroupSignalGroupAd changed(*nested);
        ASSERT_LT(changed.SetObjectValue(c.value).Code(), 120);
        // An equal value is not assigned, so in the unchanged cases the source is left entirely
        // alone.
        if (changed.GetObjectValue() != nested->GetObjectValue())
            ASSERT_LT(document->AssignObject(*nested, changed).Type(), 120);
        VSgbComposedCommand later(TheCommandManager());
        // New for each pass: an empty command must then come from comparing the values and not
        // from remembering an earlier run.
        VSgbTakeOverState again;
        again.mode = 3;
        EXPECT_LT(row.CopyHierarchyToDocument(*target, later, again).Type(), 120);
        // Checks whether there was any command at all, not how many. The command is not undone,
        // since the next case needs the value it brought over.
        EXPECT_EQ(later.Size() != 0, c.changes) << later.Size();
        EXPECT_EQ(TargetGroups(), 2u);
        ASSERT_EQ(TargetSubRows().size(), 1u);
        EXPECT_EQ(TargetSubRows().front()->GetObjectValue(), c.value);
    }
}

TEST_F(NestedGroupCopyTest, ASubgroupTakesItselfOverOnlyUnderOneMainGroupOfOneMessage)
{
    // The subgroup is transferred on its own here, without a row to say where it belongs, so it
    // has to find its place from its main group and that group's message.
    VSignalGroupAd& sub = nested->GetChildGroupAd();
    struct Case
    {
        const char* name;
        // Changes the source before the case runs, through undoable steps that the end of the loop
        // takes back.
        std::function<void()> arrange;
        bool transferred;
    };
    const Case cases[] = {
        { "one main group of one message", [] {}, true },
        { "main group under two messages",
            [&] {
                // Main now hangs under M1 and M2, so there is no longer one message row for the
                // subgroup to go below.
                VMessageSignalGroupAd* second = nullptr;
                ASSERT_LT(document->CreateDataAd(*db().FindMessage("M2"), mainRow->GetSignalGroupAd(), second, Registered()).Type(), 120);
            },
            false },
        { "subgroup of two main groups",
            [&] {
                // A second main group takes the same Sub, so the subgroup no longer has a single
                // parent.
                VMessageSignalGroupAd* other = nullptr;
                ASSERT_EQ(document->CreateMessageSignalGroupAd(*db().FindMessage("M1"), 0, other, Registered()).Type(), 0);
                VSignalGroupSignalGroupAd* again = nullptr;
                ASSERT_LT(document->CreateDataAd(other->GetSignalGroupAd(), sub, again, Registered()).Type(), 120);
            },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t steps = UndoSteps();
        c.arrange();
        VSgbComposedCommand command(TheCommandManager());
        VSgbTakeOverState state;
        // The main row is there already: the subgroup's own transfer adds it below.
        VSgbViewMessageSignalGroup row(*mainRow, *document, 30);
        // The main row goes over first, because the subgroup's transfer needs it in the target to
        // hang the new row under.
        ASSERT_LT(row.CopyToDocument(*target, command, state).Type(), 120);
        VSgbViewSignalGroup view(sub, *document, 30);
        // Counted after the main row was transferred, so that a growth can only come from the
        // subgroup.
        const std::size_t before = command.Size();
        const VValidationResultSet result = view.CopyHierarchyToDocument(*target, command, state);
        // Type 0 in all three cases: an ambiguous place means that nothing is done, not that the
        // call fails.
        EXPECT_EQ(result.Type(), 0);
        EXPECT_EQ(TargetSubRows().size(), c.transferred ? 1u : 0u);
        EXPECT_EQ(command.Size() > before, c.transferred);
        if (c.transferred)
            EXPECT_NE(target->GetDatabase().FindSignalGroupSignal(TargetSubRows().front()->GetChildGroupAd(),
                          Mapping(target->GetDatabase(), "Level")),
                nullptr);
        // Empties the target again, so each case meets it without groups.
        EXPECT_LT(command.Undo().Type(), 120);
        EXPECT_EQ(TargetGroups(), 0u);
        // Takes back what the case arranged; otherwise the second message of one case would still
        // be there in the next.
        while (UndoSteps() > steps)
            Undo();
    }
}

TEST_F(NestedGroupCopyTest, ASavingTargetTakesNoNestedGroups)
{
    auto saving = std::make_unique<VSgbDatabaseDocument>();
    // The same text, opened as an ordinary file this time, which gives a provider that saves.
    ASSERT_TRUE(saving->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kNestedBody, "nested_dbc.dbc")));
    ASSERT_TRUE(saving->ProviderCanSave());
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    VSgbViewMessageSignalGroup row(*mainRow, *document, 30);
    // The main row itself is accepted by a saving target; what it does not take is the nesting.
    // This also provides the parent that the calls below need.
    ASSERT_LT(row.CopyToDocument(*saving, command, state).Type(), 120);
    VDataAdRoot* targetRow = nullptr;
    ASSERT_TRUE(row.FindInDatabase(*saving, targetRow));
    VSgbViewSignalGroup sub(nested->GetChildGroupAd(), *document, 30);
    VDataAdRoot* existing = nullptr;
    EXPECT_FALSE(sub.CanCopyLinkTo(*saving, row, existing));
    // False with a null pointer means not possible here, unlike the false with a pointer that
    // stands for a link already present.
    EXPECT_EQ(existing, nullptr);
    const std::size_t commands = command.Size();
    // All three ways in are tried: as a link, as a hierarchy and through the import. Each reports
    // type 0 and adds nothing, so a caller learns of the skip from the null result or the
    // unchanged command.
    EXPECT_EQ(sub.CopyLinkTo(*saving, row, command, state, false).Type(), 0);
    EXPECT_EQ(sub.CopyHierarchyToDocument(*saving, command, state).Type(), 0);
    VSgbViewSignalGroupSignalGroup nestedView(*nested, *document, 30);
    VDataAdRoot* created = nullptr;
    EXPECT_FALSE(nestedView.FindIn(*saving, *static_cast<VMessageSignalGroupAd*>(targetRow), existing));
    EXPECT_EQ(nestedView.ImportInto(*saving, *static_cast<VMessageSignalGroupAd*>(targetRow), command, created).Type(), 0);
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(command.Size(), commands);
    EXPECT_TRUE(saving->GetDatabase().GetSignalGroupSignalGroupList().empty());
    EXPECT_LT(command.Undo().Type(), 120);
}

TEST_F(NestedGroupCopyTest, TheImportCreatesNestedRowsAndMembersAndUpdatesExistingValues)
{
    VSgbDatabase& other = target->GetDatabase();
    VSgbComposedCommand command(TheCommandManager());
    VSgbViewMessageSignalGroup row(*mainRow, *document, 30);
    VDataAdRoot* targetRow = nullptr;
    // The import works in separate calls: look for the object, create it if it is missing, update
    // it if it is there. This test walks through them in that order.
    ASSERT_FALSE(row.FindInDatabase(*target, targetRow));
    // This step and all later ones go into the same command, so the single undo at the end has to
    // remove them together.
    ASSERT_LT(row.CreateInDatabase(*target, command, targetRow).Type(), 120);
    ASSERT_NE(targetRow, nullptr);
    auto& targetMain = static_cast<VMessageSignalGroupAd&>(*targetRow);

    VSgbViewSignalGroupSignalGroup nestedView(*nested, *document, 30);
    VDataAdRoot* found = nullptr;
    EXPECT_FALSE(nestedView.FindIn(*target, targetMain, found));
    VDataAdRoot* created = nullptr;
    // The target's main row is passed as the parent, and the new nested row comes back in the last
    // argument with value 3 already set.
    ASSERT_LT(nestedView.ImportInto(*target, targetMain, command, created).Type(), 120);
    ASSERT_NE(created, nullptr);
    auto& targetNested = static_cast<VSignalGroupSignalGroupAd&>(*created);
    EXPECT_EQ(targetNested.GetObjectValue(), 3);
    EXPECT_EQ(&targetNested.GetParentGroupAd(), &targetMain.GetSignalGroupAd());
    // Looking again must give the very object that was just created, or a second import would make
    // a duplicate.
    EXPECT_TRUE(nestedView.FindIn(*target, targetMain, found));
    EXPECT_EQ(found, created);

    // Members: found by the mapping's counterpart, made once.
    VSignalGroupSignalAd* member = db().FindSignalGroupSignal(nested->GetChildGroupAd(), Mapping(db(), "Level"));
    ASSERT_NE(member, nullptr);
    VSgbViewSignalGroupSignal memberView(*member, *document, 30);
    // Members are imported into the child group and not into the nested row, hence the step down
    // to it.
    VSignalGroupAd& targetSub = targetNested.GetChildGroupAd();
    EXPECT_FALSE(memberView.FindIn(*target, targetSub, found));
    // The source's mapping cannot be used in the target; the new membership has to refer to the
    // target's own mapping of Level.
    ASSERT_LT(memberView.ImportInto(*target, targetSub, command, created).Type(), 120);
    EXPECT_NE(created, nullptr);
    EXPECT_TRUE(memberView.FindIn(*target, targetSub, found));
    EXPECT_NE(other.FindSignalGroupSignal(targetSub, Mapping(other, "Level")), nullptr);

    // An existing nested row only takes the value.
    VSignalGroupSignalGroupAd changed(*nested);
    ASSERT_LT(changed.SetObjectValue(9).Code(), 120);
    ASSERT_LT(document->AssignObject(*nested, changed).Type(), 120);
    const std::string name = targetSub.GetName();
    // The value moves from 3 to 9 while the group's name stays as it was.
    ASSERT_LT(nestedView.UpdateInDatabase(*target, command, targetNested).Type(), 120);
    EXPECT_EQ(targetNested.GetObjectValue(), 9);
    EXPECT_EQ(targetSub.GetName(), name);

    // One undo covers the value change, the member, the nested row and the main row, in reverse
    // order of their making.
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(TargetGroups(), 0u);
    EXPECT_TRUE(other.GetSignalGroupSignalGroupList().empty());
}

TEST_F(NestedGroupCopyTest, AMemberWhoseMappingTheTargetLacksIsNotImported)
{
    // Speed is mapped into M2 of the source only: the target's M2 lacks that mapping.
    VMessageSignalAd* moved = nullptr;
    VSgbDoneCommands* done = Registered();
    // The target does map Speed, but into M1. The lookup must therefore compare message and
    // signal, or it would take that mapping for this one.
    ASSERT_LT(document->CreateDataAd(*db().FindMessage("M2"), *db().FindSignal("Speed"), true, moved, done).Type(), 120);
    ASSERT_NE(moved, nullptr);
    VSignalGroupAd& sub = nested->GetChildGroupAd();
    VSignalGroupSignalAd* member = nullptr;
    // Sub now has a member whose mapping has no counterpart in the target.
    ASSERT_LT(document->CreateDataAd(sub, *moved, member, Registered()).Type(), 120);
    ASSERT_NE(member, nullptr);

    VSgbComposedCommand command(TheCommandManager());
    VSignalGroupAd* group = nullptr;
    {
        auto* create = new VSgbCreateSignalGroupCommand(*target);
        // Run first and added afterwards, so the composed command does not run it again but can
        // take the group back.
        ASSERT_LT(create->Do(false).Type(), 120);
        command.AddCommand(*create);
        // Read while the command still holds the group; it is gone after the undo at the end.
        group = create->GetNewObject();
    }
    ASSERT_NE(group, nullptr);
    VSgbViewSignalGroupSignal memberView(*member, *document, 30);
    VDataAdRoot* found = nullptr;
    EXPECT_FALSE(memberView.FindIn(*target, *group, found));
    VDataAdRoot* created = nullptr;
    const std::size_t commands = command.Size();
    const VValidationResultSet result = memberView.ImportInto(*target, *group, command, created);
    // A result of its own and not 0, so the caller can tell a member that could not be offered
    // from one with nothing to do.
    EXPECT_EQ(result.Type(), kTakeOverNotOffered);
    EXPECT_EQ(created, nullptr);
    // The failed import must leave no half-made command, so the undo below has just the group's
    // creation to take back.
    EXPECT_EQ(command.Size(), commands);
    EXPECT_LT(command.Undo().Type(), 120);
}

} // namespace
} // namespace editor
