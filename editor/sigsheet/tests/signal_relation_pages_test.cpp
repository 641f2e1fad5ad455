// The signal's relation pages in real windows: the nodes that send and receive it directly (over the
// test provider's link tables) and the messages it is mapped into; the sheet applies them in its one
// undo step, new relations before removed ones.
#include "editor/sigsheet/signal_relation_pages.h"

#include "editor/sheets/tests/sheet_test_support.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/commands/object_command.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/database.h"
#include "editor/gui/editor_lists.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/sigsheet/signal_sheet.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"

#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/tests/refusing_database.h"

#include "mfc/tests/list_layout_words.h"
#include "editor/tests/page_layout_tables.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/button.h>

#include <algorithm>
#include <map>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Speed sits only in M1 and Other only in M2, while M3 to M5 are empty and free to take Speed.
// Node C neither sends nor receives anything, which makes it the node to add in the tests below.
// Changing names or mappings here changes the expected lists of nearly every test.
constexpr char kRelationsBody[] = R"(BU_: A B C
BO_ 100 M1: 8 A
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" B
BO_ 200 M2: 8 A
 SG_ Other : 0|8@1+ (1,0) [0|255] "" B
BO_ 300 M3: 8 A
BO_ 400 M4: 8 A
BO_ 500 M5: 8 A
)";

// Opens the small network above, with or without direct node-to-signal links, and turns nodes,
// signals and list rows into names so that tests can compare plain texts.
class SignalRelationPagesTest : public testing::ViewFixture
{
protected:
    // Writes the DBC text to a file, adds one transmit link from A to Speed and one receive link
    // from B to Speed, and opens both together. A caller may hand in its own database class to
    // refuse certain creations. The ASSERTs leave only this helper, not the calling test.
    void OpenWithLinks(std::unique_ptr<VSgbDatabase> database = std::make_unique<VSgbDatabase>(),
        const std::string& moreBody = "")
    {
        path = testing::WriteDbc(std::string(testing::kHeader) + kRelationsBody + moreBody, "relations.dbc");
        // The link rows refer to objects by id, so the ids are looked up by name in the file just
        // written; at() throws if the body no longer has that name.
        const std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        content.writable = true;
        VNodeSig tx;
        tx.first = testing::Key(ids.at("A"));
        tx.second = testing::Key(ids.at("Speed"));
        content.nodeTxSignals = { tx };
        VNodeSig rx;
        rx.first = testing::Key(ids.at("B"));
        rx.second = testing::Key(ids.at("Speed"));
        content.nodeRxSignals = { rx };
        // The database is opened while this function still owns it; only then does the document
        // take it over. After the move the pointer is empty, so later access goes through db().
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        // The sheet's transmitters page depends on this table, so a setup without it should fail
        // here rather than in a page test.
        ASSERT_TRUE(db().HasNodeTxSigTable());
    }
    // Has to return a reference, so an unknown name records a failure and yields the first signal
    // in its place.
    VSignalAd& signal(const std::string& name)
    {
        for (VSignalAd* s : db().GetSignalList())
            if (s->GetName() == name)
                return *s;
        ADD_FAILURE() << name;
        return *db().GetSignalList().front();
    }
    // Keeps the order of the nodes; a comparison with an expected list therefore checks the order
    // as well.
    std::vector<std::string> names(const std::vector<VNodeAd*>& nodes)
    {
        std::vector<std::string> texts;
        for (const VNodeAd* node : nodes)
            texts.push_back(node->GetName());
        return texts;
    }
    // Takes the first column only, which holds the object's name on these pages.
    std::vector<std::string> rows(VSgbListCtrlEx& list)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, 0));
        return texts;
    }
    /// Selects the named rows of the chooser and presses OK.
    static void choose(wxDialog* dialog, const std::vector<std::string>& wanted)
    {
        // Any other dialog gives null here, and the helper then returns without pressing a button.
        auto* chooser = dynamic_cast<VSgbDataSelectDialog*>(dialog);
        ASSERT_NE(chooser, nullptr);
        int picked = 0;
        // Matches by the object's name from the row's view data, not by the cell text, so the
        // chooser's columns do not matter.
        for (int row = 0; row < chooser->List()->GetItemCount(); ++row)
            for (const std::string& name : wanted)
                if (chooser->List()->GetViewData(row)->GetAdName() == name) {
                    chooser->List()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
                    ++picked;
                }
        // Catches a name that was not offered or was offered twice. It is an EXPECT so that OK is
        // still pressed below and the modal chooser does not stay open.
        EXPECT_EQ(picked, static_cast<int>(wanted.size())) << chooser->List()->GetItemCount() << " rows, first "
                                                           << chooser->List()->GetItemText(0, 0);
        clickButton(dialog, wxID_OK);
    }
};

// The page replaces A by C, and OK must store both changes as one undo step, leaving the receivers
// alone.
TEST_F(SignalRelationPagesTest, NewTransmittersAreCreatedBeforeOldOnesAreDeleted)
{
    OpenWithLinks();
    auto speed = std::make_unique<VSgbViewSignal>(signal("Speed"), *document, 30);
    // Taken before the sheet opens, so the difference later counts just what this sheet recorded.
    const std::size_t before = UndoSteps();
    std::vector<std::string> order;
    {
        // The inner block destroys the sheet before the database is checked and the step undone.
        VSgbSignalSheet sheet(*speed, "Signal 'Speed'", nullptr, 0, nullptr);
        ASSERT_NE(sheet.TransmittersPage(), nullptr);
        // Called once for the sheet and again, nested, for the chooser that OnAdd opens from
        // inside this same function. The chooser has to be recognised first, or the sheet's steps
        // would run a second time.
        DialogAnswerer answerer("signal-transmitters", [&](wxDialog* dialog) {
            if (dynamic_cast<VSgbDataSelectDialog*>(dialog)) {
                choose(dialog, { "C" });
                return;
            }
            ASSERT_TRUE(sheet.SetActivePage(2));
            VSgbSignalTxNodeListDialog& page = *sheet.TransmittersPage();
            EXPECT_EQ(rows(*page.List()), (std::vector<std::string> { "A" }));
            page.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            // Remove and Add change only the page's list; the database keeps A as the transmitter
            // until OK applies the sheet.
            page.OnRemove();
            page.OnAdd();
            EXPECT_EQ(rows(*page.List()), (std::vector<std::string> { "C" }));
            clickButton(dialog, wxID_OK);
        });
        ASSERT_EQ(RunObjectSheet(sheet), IDOK);
    }
    EXPECT_EQ(names(db().CollectTxNodesOfSignal(signal("Speed"))), (std::vector<std::string> { "C" }));
    EXPECT_EQ(names(db().CollectRxNodesOfSignal(signal("Speed"))), (std::vector<std::string> { "B" }));
    // Exactly one step for a creation and a deletion together, which is why the single Undo below
    // is enough to bring A back.
    EXPECT_EQ(UndoSteps(), before + 1);
    Undo();
    EXPECT_EQ(names(db().CollectTxNodesOfSignal(signal("Speed"))), (std::vector<std::string> { "A" }));
}

// Refuses every new node transmit signal with the code.
class RefusingTransmitters : public VSgbDatabase
{
public:
    // The code is returned as it is for each refused creation, so a test can tell its own refusal
    // from another error.
    explicit RefusingTransmitters(int code)
        : mCode(code)
    {
    }
    using VSgbDatabase::CreateDataAdImp;
    // Overrides one overload only; the using declaration above keeps the others visible, which
    // this one would otherwise hide.
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        // Other object types go on to the real database, so everything else the sheet creates
        // still works.
        if (request.objectType == ObjectTypeOf<VNodeTxSigAd>()) {
            // The caller's pointer is cleared so that a refusal never comes with an object left
            // from before.
            newObject = nullptr;
            return VValidationResult(mCode);
        }
        return VSgbDatabase::CreateDataAdImp(request, newObject);
    }

private:
    int mCode;
};

// A refused transmitter, from the first error code on, ends the apply before the messages page
// removes its message.
TEST_F(SignalRelationPagesTest, ARefusedTransmitterStopsTheApplyBeforeTheMessages)
{
    // Tries the lowest error code and one above it, because the rule is a threshold and not a
    // single value.
    for (const int code : { 120, 131 }) {
        SCOPED_TRACE(code);
        // Each code gets a fresh document. The view and the sheet are declared inside the loop, so
        // they are gone before the next round replaces the document they refer to.
        OpenWithLinks(std::make_unique<RefusingTransmitters>(code));
        auto speed = std::make_unique<VSgbViewSignal>(signal("Speed"), *document, 30);
        VSgbSignalSheet sheet(*speed, "Signal 'Speed'", nullptr, 0, nullptr);
        ASSERT_NE(sheet.TransmittersPage(), nullptr);
        DialogAnswerer answerer("signal-transmitter-refused", [&](wxDialog* dialog) {
            if (dynamic_cast<VSgbDataSelectDialog*>(dialog)) {
                choose(dialog, { "C" });
                return;
            }
            ASSERT_TRUE(sheet.SetActivePage(1));
            VSgbSignalMessageListDialog& messages = sheet.MessagesPage();
            ASSERT_EQ(rows(*messages.List()), (std::vector<std::string> { "M1" }));
            messages.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            // Stages the removal of M1. It would go through if the apply reached the messages
            // page, which is what makes the check on M1 below meaningful.
            messages.OnRemove();
            ASSERT_TRUE(messages.List()->GetItemCount() == 0);
            ASSERT_TRUE(sheet.SetActivePage(2));
            sheet.TransmittersPage()->OnAdd();
            // A stays listed, so the only change on this page is the creation of C, the one that
            // gets refused.
            ASSERT_EQ(rows(*sheet.TransmittersPage()->List()), (std::vector<std::string> { "A", "C" }));
            ASSERT_TRUE(sheet.SetActivePage(0));
            // Applied by a direct call instead of the OK button, so that the code of the result
            // can be read; the sheet is then closed with Cancel.
            EXPECT_EQ(sheet.ApplyChanges().Type(), code);
            EXPECT_EQ(names(db().CollectTxNodesOfSignal(signal("Speed"))), (std::vector<std::string> { "A" }));
            EXPECT_NE(db().FindMessage("M1")->FindMessageSignal(signal("Speed")), nullptr);
            clickButton(dialog, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
        // Checked again after the sheet has closed, since closing with Cancel must not carry out
        // the staged removal either.
        EXPECT_NE(db().FindMessage("M1")->FindMessageSignal(signal("Speed")), nullptr);
        EXPECT_EQ(names(db().CollectTxNodesOfSignal(signal("Speed"))), (std::vector<std::string> { "A" }));
    }
}

// Refuses every new node/received-signal relation with the code.
class RefusingReceptions : public VSgbDatabase
{
public:
    // A code of 0 refuses nothing, which gives the tests a plain successful run with the same
    // class.
    explicit RefusingReceptions(int code)
        : mCode(code)
    {
    }
    using VSgbDatabase::CreateDataAdImp;
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        // This is the relation between a node and a signal placed in a message. The direct link
        // between a node and a signal is another type, VNodeRxSigAd, and is not refused here.
        if (mCode != 0 && request.objectType == ObjectTypeOf<VNodeRxSignalAd>()) {
            newObject = nullptr;
            return VValidationResult(mCode);
        }
        return VSgbDatabase::CreateDataAdImp(request, newObject);
    }

private:
    int mCode;
};

// The receivers page of a placed signal adds first, then deletes what it no longer lists: an error
// code (120 on) from an addition ends it with the old receivers kept.
TEST_F(SignalRelationPagesTest, ARefusedReceiverOfAPlacedSignalEndsTheApplyFromCode120On)
{
    // The page's list is changed from B to C, one addition and one deletion. With code 0 both
    // happen and C remains; with 120 or 131 the addition fails, the deletion is never reached and
    // B remains.
    const struct
    {
        int code;
        int result;
        std::vector<std::string> receivers;
    } cases[] = { { 0, 0, { "C" } }, { 120, 120, { "B" } }, { 131, 131, { "B" } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        OpenWithLinks(std::make_unique<RefusingReceptions>(c.code));
        // Speed as it is placed in M1, whose receiver B comes from the DBC text and not from the
        // link tables.
        VMessageSignalAd* placed = db().FindMessage("M1")->FindMessageSignal(signal("Speed"));
        ASSERT_NE(placed, nullptr);
        ASSERT_EQ(names(db().CollectRxNodesOfMessageSignal(*placed)), (std::vector<std::string> { "B" }));
        VSgbViewMessageSignal view(*placed, *document, 14, 30);
        VSgbMessageSignalRxNodeListDialog page(view, 33426u);
        ASSERT_EQ(names(page.GetNodes()), (std::vector<std::string> { "B" }));
        VNodeAd* other = nullptr;
        for (VNodeAd* node : db().GetNodeList())
            if (node->GetName() == "C")
                other = node;
        ASSERT_NE(other, nullptr);
        // GetNodes() gives the page's own list by reference, so this assignment stands for the
        // user's edits without any window.
        page.GetNodes() = { other };
        auto list = std::make_unique<VSgbDoneCommands>(TheCommandManager());
        // The result carries the code of the refused addition unchanged.
        EXPECT_EQ(page.ApplyChanges(list.get()).Type(), c.result);
        EXPECT_EQ(names(db().CollectRxNodesOfMessageSignal(*placed)), c.receivers);
    }
}

// With two additions or two deletions to make, a refusal of the first (from code 120 on) ends the
// apply: the second is not asked and the receivers stay as they were.
TEST_F(SignalRelationPagesTest, TheFirstRefusedReceiverChangeOfAPlacedSignalIsTheLastAsked)
{
    const struct
    {
        const char* name;
        bool deletions;
        int code;
    } cases[] = { { "additions, code 120", false, 120 }, { "additions, code 131", false, 131 },
        { "deletions, code 120", true, 120 }, { "deletions, code 131", true, 131 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<testing::RefusingDatabase>();
        // Ownership moves into the document on the next line, but the object stays where it is, so
        // this reference can still switch the refusal on and off.
        testing::RefusingDatabase& refusing = *owned;
        OpenWithLinks(std::move(owned));
        VMessageSignalAd* placed = db().FindMessage("M1")->FindMessageSignal(signal("Speed"));
        ASSERT_NE(placed, nullptr);
        std::map<std::string, VNodeAd*> nodes;
        for (VNodeAd* node : db().GetNodeList())
            nodes[node->GetName()] = node;
        VSgbViewMessageSignal view(*placed, *document, 14, 30);
        // The file gives the placed signal one receiver only. For two deletions, C is first added
        // through a page of its own, while nothing is refused yet.
        if (c.deletions) {
            VSgbMessageSignalRxNodeListDialog adding(view, 33426u);
            adding.GetNodes() = { nodes.at("B"), nodes.at("C") };
            auto list = std::make_unique<VSgbDoneCommands>(TheCommandManager());
            ASSERT_EQ(adding.ApplyChanges(list.get()).Type(), 0);
        }
        const std::vector<std::string> before = names(db().CollectRxNodesOfMessageSignal(*placed));
        // Guards the setup: with fewer receivers there would be no second change whose absence
        // could be seen.
        ASSERT_EQ(before.size(), c.deletions ? 2u : 1u);
        VSgbMessageSignalRxNodeListDialog page(view, 33426u);
        // An empty list asks for the deletion of B and C. The other list keeps B and adds A and C,
        // so both branches have two changes to make.
        if (c.deletions)
            page.GetNodes().clear();
        else
            page.GetNodes() = { nodes.at("B"), nodes.at("A"), nodes.at("C") };
        // Switched on only now, because the setup above creates a relation of this very type.
        refusing.refuseType = ObjectTypeOf<VNodeRxSignalAd>();
        refusing.refuseWith = c.code;
        auto list = std::make_unique<VSgbDoneCommands>(TheCommandManager());
        EXPECT_EQ(page.ApplyChanges(list.get()).Type(), c.code);
        // Counts the refusals: 2 would mean that the page went on to the second change after the
        // first had failed.
        EXPECT_EQ(refusing.refused, 1);
        // Switched off again before the receivers are read back and the document is torn down.
        refusing.refuseWith = 0;
        EXPECT_EQ(names(db().CollectRxNodesOfMessageSignal(*placed)), before);
    }
}

// Add offers only what no row of the page shows yet.
TEST_F(SignalRelationPagesTest, AddOffersOnlyWhatNoRowShows)
{
    OpenWithLinks();
    auto speed = std::make_unique<VSgbViewSignal>(signal("Speed"), *document, 30);
    // One entry for each chooser in the order they open: messages, transmitters, receivers.
    std::vector<std::vector<std::string>> offered;
    {
        VSgbSignalSheet sheet(*speed, "Signal 'Speed'", nullptr, 0, nullptr);
        DialogAnswerer answerer("signal-offers", [&](wxDialog* dialog) {
            if (auto* chooser = dynamic_cast<VSgbDataSelectDialog*>(dialog)) {
                std::vector<std::string> names;
                // Collects every row, since an object too many matters here as much as one
                // missing.
                for (int row = 0; row < chooser->List()->GetItemCount(); ++row)
                    names.push_back(chooser->List()->GetViewData(row)->GetAdName());
                // Sorted because the test is about which objects are offered, not about their
                // order in the chooser.
                std::sort(names.begin(), names.end());
                offered.push_back(names);
                // Cancel leaves the page's list as it was; only the offer is of interest.
                clickButton(dialog, wxID_CANCEL);
                return;
            }
            ASSERT_TRUE(sheet.SetActivePage(1));
            sheet.MessagesPage().OnAdd();
            ASSERT_TRUE(sheet.SetActivePage(2));
            ASSERT_NE(sheet.TransmittersPage(), nullptr);
            sheet.TransmittersPage()->OnAdd();
            ASSERT_NE(sheet.ReceiversPage(), nullptr);
            // Finds the receivers page by its pointer, so the test does not rely on its position
            // among the tabs.
            for (int page = 0; page < sheet.GetPageCount(); ++page)
                if (sheet.GetPage(page) == sheet.ReceiversPage())
                    ASSERT_TRUE(sheet.SetActivePage(page));
            sheet.ReceiversPage()->OnAdd();
            clickButton(dialog, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
    }
    // M1 carries the signal, A sends it and B receives it.
    EXPECT_EQ(offered,
        (std::vector<std::vector<std::string>> {
            { "M2", "M3", "M4", "M5" }, { "B", "C" }, { "A", "C" } }));
}

// Applying a page nobody edited must find no difference between its list and the stored links.
TEST_F(SignalRelationPagesTest, AnUnchangedNodePageCreatesAndDeletesNothing)
{
    OpenWithLinks();
    auto speed = std::make_unique<VSgbViewSignal>(signal("Speed"), *document, 30);
    // The page is used alone, without a sheet or a window, since its list is filled when it is
    // constructed.
    VSgbSignalRxNodeListDialog page(*speed, 33578u);
    EXPECT_EQ(names(page.GetNodes()), (std::vector<std::string> { "B" }));
    std::vector<VNodeRxSigAd*> before;
    // Only the number of links is kept, to be compared after the apply.
    const std::size_t relations = db().CollectNodeRxSigsReferring(signal("Speed"), before).size();
    auto list = std::make_unique<VSgbDoneCommands>(TheCommandManager());
    EXPECT_EQ(page.ApplyNodes(list.get()).Type(), 0);
    // The equal count below would also result from deleting a link and creating it again; the
    // empty command list rules that out.
    EXPECT_EQ(list->Size(), 0u);
    EXPECT_FALSE(page.IsModified());
    std::vector<VNodeRxSigAd*> after;
    EXPECT_EQ(db().CollectNodeRxSigsReferring(signal("Speed"), after).size(), relations);
}

// A receiver added on the page: stored, the page is clean again; where the database keeps no
// receiver relations the warning comes back and the page stays modified.
TEST_F(SignalRelationPagesTest, AnAddedReceiverLeavesThePageModifiedOnlyWhenItWasNotStored)
{
    struct Case
    {
        // Whether the database is opened with the direct link tables or from the plain DBC text
        // alone.
        bool links;
        int type;
        bool modified;
        std::vector<std::string> receivers;
    };
    // With links, C joins B and the page is clean. Without them the apply returns 79, below the
    // error codes from 120 on, nothing is stored, and the page has to stay modified because the
    // user's change is still open.
    for (const Case& c : { Case { true, 0, false, { "B", "C" } }, Case { false, 79, true, {} } }) {
        SCOPED_TRACE(c.links ? "with receiver relations" : "without receiver relations");
        if (c.links)
            OpenWithLinks();
        else
            OpenBody(kRelationsBody, "relations.dbc");
        // The second case only means something if the table is really missing, so this is checked
        // before the page is built.
        ASSERT_EQ(db().HasNodeRxSigTable(), c.links);
        auto speed = std::make_unique<VSgbViewSignal>(signal("Speed"), *document, 30);
        VSgbSignalRxNodeListDialog page(*speed, 33578u);
        VNodeAd* added = nullptr;
        for (VNodeAd* node : db().GetNodeList())
            if (node->GetName() == "C")
                added = node;
        ASSERT_NE(added, nullptr);
        // Appends to the page's own list, so a receiver already listed stays and only C is new.
        page.GetNodes().push_back(added);
        auto list = std::make_unique<VSgbDoneCommands>(TheCommandManager());
        EXPECT_EQ(page.ApplyNodes(list.get()).Type(), c.type);
        EXPECT_EQ(page.IsModified(), c.modified);
        // The flag is a number beside IsModified() and has to agree with it.
        EXPECT_EQ(page.GetModifiedFlag(), c.modified ? 1 : 0);
        std::vector<VNodeRxSigAd*> stored;
        db().CollectNodeRxSigsReferring(signal("Speed"), stored);
        std::vector<std::string> receivers;
        // Reads the stored relations directly instead of asking the page, whose list holds C in
        // both cases. The node is the first object of such a relation.
        for (const VNodeRxSigAd* relation : stored)
            if (const auto* node = dynamic_cast<const VNodeAd*>(relation->GetFirstAd()))
                receivers.push_back(node->GetName());
        EXPECT_EQ(receivers, c.receivers);
    }
}

// Each chosen message goes in directly below the rows already there, so the last one chosen ends
// up nearest to M1.
TEST_F(SignalRelationPagesTest, ThreeMessagesChosenInOneAddComeBelowInReverseOrder)
{
    OpenBody(kRelationsBody, "messages.dbc");
    auto speed = std::make_unique<VSgbViewSignal>(signal("Speed"), *document, 30);
    VSgbSignalSheet sheet(*speed, "Signal 'Speed'", nullptr, 0, nullptr);
    DialogAnswerer answerer("signal-messages", [&](wxDialog* dialog) {
        if (dynamic_cast<VSgbDataSelectDialog*>(dialog)) {
            // M2 is left out, so the final check also shows that only chosen messages receive the
            // signal.
            choose(dialog, { "M3", "M4", "M5" });
            return;
        }
        ASSERT_TRUE(sheet.SetActivePage(1));
        VSgbSignalMessageListDialog& page = sheet.MessagesPage();
        EXPECT_EQ(rows(*page.List()), (std::vector<std::string> { "M1" }));
        page.OnAdd();
        // Picked as M3, M4, M5 from top to bottom of the chooser, listed as M5, M4, M3; M1 keeps
        // its place at the top.
        EXPECT_EQ(rows(*page.List()), (std::vector<std::string> { "M1", "M5", "M4", "M3" }));
        clickButton(dialog, wxID_OK);
    });
    ASSERT_EQ(RunObjectSheet(sheet), IDOK);
    std::vector<std::string> mapped;
    for (VMessageAd* message : db().CollectMessagesOfSignal(signal("Speed")))
        mapped.push_back(message->GetName());
    // The mapping order in the database is not under test, so both sides are compared sorted.
    std::sort(mapped.begin(), mapped.end());
    EXPECT_EQ(mapped, (std::vector<std::string> { "M1", "M3", "M4", "M5" }));
}

// View opens the selected message's sheet; a message removed from the list loses the signal on OK,
// the one added gets it.
TEST_F(SignalRelationPagesTest, ARemovedMessageLosesTheSignal)
{
    OpenBody(kRelationsBody, "messages_removed.dbc");
    auto speed = std::make_unique<VSgbViewSignal>(signal("Speed"), *document, 30);
    VSgbSignalSheet sheet(*speed, "Signal 'Speed'", nullptr, 0, nullptr);
    std::vector<std::string> opened;
    // Replaces the message sheet by a recorder, so View opens no real dialog and the test sees
    // which message was asked for and whether it was view only.
    SetSheetOpener<VSgbViewMessage>([&](VSgbViewMessage& view, VSgbDoneCommands*, bool viewOnly) {
        opened.push_back(view.GetAdName() + (viewOnly ? " (view only)" : ""));
    });
    DialogAnswerer answerer("signal-messages-removed", [&](wxDialog* dialog) {
        if (dynamic_cast<VSgbDataSelectDialog*>(dialog)) {
            choose(dialog, { "M3" });
            return;
        }
        EXPECT_TRUE(sheet.SetActivePage(1));
        VSgbSignalMessageListDialog& page = sheet.MessagesPage();
        // M3 is added before M1 is removed, so one OK has to store a new mapping and delete an old
        // one.
        page.OnAdd();
        EXPECT_EQ(rows(*page.List()), (std::vector<std::string> { "M1", "M3" }));
        // The button states are brought up to date by hand, here and after the selection below.
        page.UpdateButtons();
        EXPECT_TRUE(page.Button(VSgbSignalMessageListDialog::kAdd)->IsEnabled());
        EXPECT_FALSE(page.Button(VSgbSignalMessageListDialog::kRemove)->IsEnabled()) << "nothing selected";
        EXPECT_FALSE(page.Button(VSgbSignalMessageListDialog::kView)->IsEnabled()) << "nothing selected";
        page.OnView(); // nothing selected: nothing opens
        EXPECT_TRUE(opened.empty());
        // Row 0 is M1, the message already mapped in the file, so the later removal concerns a
        // stored mapping and not the one just added.
        page.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        page.UpdateButtons();
        EXPECT_TRUE(page.Button(VSgbSignalMessageListDialog::kRemove)->IsEnabled());
        EXPECT_TRUE(page.Button(VSgbSignalMessageListDialog::kView)->IsEnabled());
        page.OnView();
        EXPECT_EQ(opened, (std::vector<std::string> { "M1 (view only)" }));
        page.OnRemove();
        EXPECT_EQ(rows(*page.List()), (std::vector<std::string> { "M3" }));
        clickButton(dialog, wxID_OK);
    });
    const int answer = RunObjectSheet(sheet);
    // The recorder holds references to local variables and is registered outside this test. It is
    // taken out before the ASSERT, which could otherwise leave the test with it still installed.
    SetSheetOpener<VSgbViewMessage>(nullptr);
    ASSERT_EQ(answer, IDOK);
    std::vector<std::string> mapped;
    for (VMessageAd* message : db().CollectMessagesOfSignal(signal("Speed")))
        mapped.push_back(message->GetName());
    EXPECT_EQ(mapped, (std::vector<std::string> { "M3" }));
    // Looks from the message's side as well: M1 itself must no longer hold the signal.
    EXPECT_EQ(db().FindMessage("M1")->FindMessageSignal(signal("Speed")), nullptr);
}

// Speed is made a member of Other first, and then its relation pages have to refuse changes.
TEST_F(SignalRelationPagesTest, ASubSignalGetsReadOnlyRelationPages)
{
    OpenWithLinks();
    // The row is a copy: the new value type takes effect only when SetRow puts it back. Other
    // needs it before Speed can become its member.
    VSignal row = signal("Other").GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK);
    signal("Other").SetRow(row);
    VSignalSubsignalAd* member = nullptr;
    // The answer has to be waiting before the next call, which runs with the scripted user
    // interface and no one to reply.
    ui.answer(platform::ui::IDYES);
    // Below 120 includes warnings, so the creation may warn and still count as done.
    ASSERT_LT(document->CreateDataAd(signal("Other"), signal("Speed"), member).Type(), 120);
    ASSERT_TRUE(db().IsSubsignal(signal("Speed")));
    auto speed = std::make_unique<VSgbViewSignal>(signal("Speed"), *document, 30);
    VSgbSignalSheet sheet(*speed, "Signal 'Speed'", nullptr, 0, nullptr);
    DialogAnswerer answerer("signal-subsignal-pages", [&](wxDialog* dialog) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        // Both the page's own rule and the visible button are checked, because one could be right
        // without the other.
        EXPECT_FALSE(sheet.MessagesPage().IsPageModifiable());
        EXPECT_FALSE(sheet.MessagesPage().Button(VSgbSignalMessageListDialog::kAdd)->IsEnabled());
        ASSERT_TRUE(sheet.SetActivePage(2));
        EXPECT_FALSE(sheet.TransmittersPage()->IsPageModifiable());
        EXPECT_FALSE(sheet.TransmittersPage()->AddButton()->IsEnabled());
        clickButton(dialog, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
}

// The page made from a caption id takes the id's text (or "Messages") and may change the mappings
// only where the signal is no member of a packet; the messages come as the database maps them.
TEST_F(SignalRelationPagesTest, TheMessagesPageOfACaptionId)
{
    OpenWithLinks();
    auto speed = std::make_unique<VSgbViewSignal>(signal("Speed"), *document, 30);
    {
        // Caption id 0 has no text of its own, which leads to the default caption. Speed is still
        // an ordinary signal in this block, so the page may be changed.
        VSgbSignalMessageListDialog page(*speed, 0u);
        EXPECT_EQ(page.GetCaption(), "Messages");
        EXPECT_TRUE(page.IsPageModifiable());
        ASSERT_EQ(page.GetMessages().size(), 1u);
        EXPECT_EQ(page.GetMessages()[0]->GetName(), "M1");
    }
    // From here on Speed becomes a member of Other, by the same steps as in the sub-signal test
    // above.
    VSignal row = signal("Other").GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK);
    signal("Other").SetRow(row);
    VSignalSubsignalAd* member = nullptr;
    ui.answer(platform::ui::IDYES);
    ASSERT_LT(document->CreateDataAd(signal("Other"), signal("Speed"), member).Type(), 120);
    // A new page over the same view: the view was made before Speed became a member, yet the page
    // has to see the present state.
    VSgbSignalMessageListDialog page(*speed, 33426u);
    EXPECT_EQ(page.GetCaption(), "Receivers");
    EXPECT_FALSE(page.IsPageModifiable());
}

// The messages page lists its messages in the few columns of a short message list: no comment and
// none of the messages' attributes, each row with the message's own texts.
TEST_F(SignalRelationPagesTest, TheMessagesPageShowsTheShortMessageColumnsOnly)
{
    // M1 gets a comment and an attribute value, 250 against the default of 10, so there is
    // something the short list has to leave out.
    OpenWithLinks(std::make_unique<VSgbDatabase>(),
        "CM_ BO_ 100 \"first\";\nBA_DEF_ BO_ \"Cycle\" INT 0 1000;\nBA_DEF_DEF_ \"Cycle\" 10;\n"
        "BA_ \"Cycle\" BO_ 100 250;\n");
    VSgbColumnTitles full;
    // The full list of titles serves two checks: that the attribute would be offered as a column,
    // and that the four titles on the page are its first four.
    VSgbViewMessage(*db().FindMessage("M1"), *document, 30).GetColumnTitles(full, 30);
    ASSERT_EQ(full.back().title, "Cycle"); // the full list has the attribute
    auto speed = std::make_unique<VSgbViewSignal>(signal("Speed"), *document, 30);
    VSgbSignalSheet sheet(*speed, "Signal 'Speed'", nullptr, 0, nullptr);
    DialogAnswerer answerer("signal-messages-columns", [&](wxDialog* dialog) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        VSgbListCtrlEx& list = *sheet.MessagesPage().List();
        // Must hold before the loop, which asks for the columns 0 to 3.
        ASSERT_EQ(list.GetColumnCount(), 4);
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(column);
            EXPECT_EQ(list.GetColumnTitle(column), full[static_cast<std::size_t>(column)].title);
        }
        ASSERT_EQ(rows(list), (std::vector<std::string> { "M1" }));
        VSgbTextList texts;
        // The expected texts come from a message view made here and not from fixed strings, so the
        // check follows the message's own data.
        VSgbViewMessage(*db().FindMessage("M1"), *document, 30).GetPropertyTexts(texts, 10);
        ASSERT_EQ(texts.size(), 4u);
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(list.GetItemText(0, column), texts[static_cast<std::size_t>(column)]) << column;
        clickButton(dialog, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    // Proves that the sheet really opened once; without it a test whose checks sit inside the
    // answerer would pass without running them.
    EXPECT_EQ(answerer.count(), 1);
}

// The messages page and the transmitters page as the user sees them.
TEST_F(SignalRelationPagesTest, LayoutTables)
{
    editor::testing::ForgetSheetPlacement(); // the sheet at its own size, whatever tests ran before
    OpenWithLinks();
    auto speed = std::make_unique<VSgbViewSignal>(signal("Speed"), *document, 30);
    VSgbSignalSheet sheet(*speed, "Signal 'Speed'", nullptr, 0, nullptr);
    DialogAnswerer answerer("signal-relations-layout", [&](wxDialog* dialog) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        // The page is activated first, so the comparison with the stored table is made on the page
        // in front, with its window in place.
        EXPECT_TRUE(qor::testing::matchesLayoutTable(
            *sheet.MessagesPage().GetSafeWnd(), QOR_TEST_DATA "/layouts/signal_messages_page.txt"));
        ASSERT_TRUE(sheet.SetActivePage(2));
        // The page exists only with the link tables, so it is checked before it is used.
        ASSERT_NE(sheet.TransmittersPage(), nullptr);
        EXPECT_TRUE(qor::testing::matchesLayoutTable(
            *sheet.TransmittersPage()->GetSafeWnd(), QOR_TEST_DATA "/layouts/signal_transmitters_page.txt"));
        clickButton(dialog, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    EXPECT_EQ(answerer.count(), 1);
}

} // namespace
} // namespace editor
