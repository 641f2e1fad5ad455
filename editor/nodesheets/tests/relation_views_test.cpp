// The view data of a node's relation rows: own columns, then plug-in columns ("<n.a.>" where no
// plug-in answers), then attribute columns; no in-place edit of an own cell; editing judged by the
// far end; identity by every key of the row; clipboard rows always allowed.
#include "editor/nodesheets/relation_lists.h"
#include "editor/nodesheets/tests/relation_fixture.h"

#include "editor/clipboard/clipboard_manager.h"
#include "editor/sheets/sheet_done_commands.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/node_rx_signal_views.h"
#include "editor/viewdata/node_sig_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/signal_views.h"

#include "mfc/archive.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

namespace editor {
namespace {

// Checks four kinds of relation rows by the same rules: Rows gives a factory for each kind's view,
// and most tests loop over it. SetUp links N3 to A and B as received signals and to D as a sent
// one, so the two direct signal kinds have rows to show, while the other two kinds use a reception
// and a sending from the file. A kind added to Rows is covered by the column, edit, copy and
// clipboard tests at once, but it needs its object type and its exact serialized size.
class RelationViewsTest : public testing::NodeSheetFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to be ready before a file is opened on it.
        NodeSheetFixture::SetUp();
        OpenWithTables();
        VSgbSheetDoneCommands holder(*document, nullptr);
        // The flag chooses received links with true and sent links with false. Two received links
        // are made because a later test compares two rows of the same node.
        ASSERT_EQ(ApplyNodeSignals(
                      *document, Node("N3"), true, { &Signal("A"), &Signal("B") }, &holder.GetDoneCommands())
                      .Type(),
            0);
        ASSERT_EQ(ApplyNodeSignals(*document, Node("N3"), false, { &Signal("D") }, &holder.GetDoneCommands())
                      .Type(),
            0);
    }
    struct Row
    {
        const char* name;
        // Picks the column manager of this kind in the document's user data; plug-in columns are
        // added to that manager.
        int objectType;
        // Builds a new view on each call, so a test can hold one from before and one from after a
        // change of the columns.
        std::function<std::unique_ptr<VSgbViewDataRoot>()> make;
        // Exact number of bytes that Serialize writes. The received signal has 32 where the others
        // have 16; its row has keys for node, message, signal and transmitter.
        std::size_t keyBytes;
    };
    // The lambdas look up their row when they are called and not here, so a view is built from the
    // database as it is at that time.
    std::vector<Row> Rows()
    {
        return {
            { "node/Rx-signal", 33,
                [this] {
                    return std::make_unique<VSgbViewNodeRxSig>(
                        *db().CollectNodeRxSigsMatching(Node("N3")).front(), *document, 30);
                },
                16 },
            { "node/Tx-signal", 34,
                [this] {
                    return std::make_unique<VSgbViewNodeTxSig>(
                        *db().CollectNodeTxSigsMatching(Node("N3")).front(), *document, 30);
                },
                16 },
            { "node/received-signal", 7,
                [this] {
                    return std::make_unique<VSgbViewNodeRxSignal>(Reception("N2", "M1", "A"), *document, 30);
                },
                32 },
            { "node/transmitted-message", 35,
                [this] { return std::make_unique<VSgbViewNodeTxMsg>(TxMsg("N1", "M1"), *document, 30); },
                16 },
        };
    }
};

TEST_F(RelationViewsTest, OwnColumnsThenPlugInColumnsThenAttributes)
{
    int withPlugIns = 0;
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<VSgbViewDataRoot> plain = r.make();
        const unsigned own = static_cast<unsigned>(plain->GetPropertyColumnCount());
        ASSERT_GT(own, 0u);
        EXPECT_EQ(plain->GetPlugInColumnCount(), 0);
        // Without plug-in columns the attributes follow the own columns directly.
        const std::string firstAttribute = plain->GetColumnText(own);
        VSgbColumnManager* columns = document->GetUserInfos().GetColumnManager(r.objectType);
        if (columns == nullptr)
            continue; // a kind without a column set of its own never has plug-in columns
        ++withPlugIns;
        // The text of the first attribute was read before this call, because afterwards its index
        // belongs to the plug-in column. With 3 own columns, index 3 becomes Extra and the
        // attribute moves to 4.
        columns->AddPlugInColumn("Extra", false);
        std::unique_ptr<VSgbViewDataRoot> view = r.make();
        EXPECT_EQ(view->GetPropertyColumnCount(), static_cast<int>(own));
        ASSERT_EQ(view->GetPlugInColumnCount(), 1);
        EXPECT_EQ(view->GetColumnText(0), plain->GetColumnText(0));
        EXPECT_EQ(view->GetColumnText(own), "<n.a.>");
        EXPECT_EQ(view->GetColumnText(own + 1), firstAttribute);
        EXPECT_FALSE(view->CanEditColumn(own));
        VSgbTextList texts;
        // The texts of a whole row come from another call than a single cell, and both must put
        // the plug-in column at the same index.
        view->GetItemTexts(texts, 30);
        ASSERT_GT(texts.size(), own);
        EXPECT_EQ(texts[own], "<n.a.>");
    }
    // Kinds without a column manager are skipped above, so this keeps the test from passing with
    // hardly anything checked.
    EXPECT_GE(withPlugIns, 2);
}

TEST_F(RelationViewsTest, AnOwnCellRefusesAnInPlaceEditWith282AndChangesNothing)
{
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<VSgbViewDataRoot> view = r.make();
        const std::string before = view->GetColumnText(0);
        const std::size_t steps = UndoSteps();
        // The refusal has to come back as the result and leave both the cell's text and the undo
        // steps as they were.
        EXPECT_EQ(view->SetColumnText(0, "Renamed", nullptr).Type(), 282);
        EXPECT_EQ(view->GetColumnText(0), before);
        EXPECT_EQ(UndoSteps(), steps);
    }
}

TEST_F(RelationViewsTest, RowsAreCopiedWithTheirKeysAndKnownByEveryKey)
{
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<VSgbViewDataRoot> view = r.make();
        EXPECT_TRUE(view->CanCopy());
        EXPECT_TRUE(view->CanSerialize());
        CArchive archive;
        view->Serialize(archive);
        // The size is compared exactly, so a field added to or dropped from the written data shows
        // up here.
        EXPECT_EQ(archive.GetBuffer().size(), r.keyBytes);
        std::unique_ptr<VSgbViewDataRoot> clone = view->Clone();
        ASSERT_NE(clone, nullptr);
        // The clone is a second view of the same row, so identity cannot rest on the address of
        // the view.
        EXPECT_TRUE(view->IsSameObject(*clone));
    }
    // Two rows of one node are two objects.
    const std::vector<VNodeRxSigAd*> rows = db().CollectNodeRxSigsMatching(Node("N3"));
    // These are the links to A and B: same node, different signal. A comparison by node alone
    // would take them for one object.
    ASSERT_EQ(rows.size(), 2u);
    VSgbViewNodeRxSig first(*rows[0], *document, 30);
    VSgbViewNodeRxSig second(*rows[1], *document, 30);
    EXPECT_FALSE(first.IsSameObject(second));
    VSgbViewNodeTxSig sent(*db().CollectNodeTxSigsMatching(Node("N3")).front(), *document, 30);
    EXPECT_FALSE(first.IsSameObject(sent));
}

TEST_F(RelationViewsTest, CopiedRowsGoToTheClipboardWithTheirKeyBlocks)
{
    VSgbClipboardManager manager;
    std::vector<std::uint8_t> copied;
    // The sink keeps the bytes that Copy hands out, so the test can read the snapshot.
    manager.SetClipboardSink([&](const std::vector<std::uint8_t>& snapshot) { copied = snapshot; });
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<VSgbViewDataRoot> view = r.make();
        CArchive own;
        view->Serialize(own);
        // One manager serves the whole loop, so the row of the former pass has to leave the list
        // before the next is added.
        manager.ClearCopyList();
        manager.CopyList().AddObject(view.get());
        ASSERT_EQ(manager.CopyList().Size(), 1u);
        // Emptied so that a Copy that delivers nothing cannot pass on the bytes of the row before.
        copied.clear();
        manager.Copy();
        // The comparison below runs backwards over the length of the row's own data and would run
        // past the front of a shorter snapshot.
        ASSERT_GE(copied.size(), own.GetBuffer().size());
        // The snapshot ends with the row's own data.
        EXPECT_TRUE(std::equal(own.GetBuffer().rbegin(), own.GetBuffer().rend(), copied.rbegin()));
    }
}

TEST_F(RelationViewsTest, EditingIsJudgedByTheFarEnd)
{
    // The far end of this row is signal D. The row must answer as the view of D itself does, with
    // the default argument and with either value.
    VSgbViewNodeTxSig sent(*db().CollectNodeTxSigsMatching(Node("N3")).front(), *document, 30);
    VSgbViewSignal signal(Signal("D"), *document, 30);
    EXPECT_EQ(sent.CanEdit(), signal.CanEdit());
    EXPECT_EQ(sent.CanEdit(true), signal.CanEdit(true));
    EXPECT_EQ(sent.CanEdit(false), signal.CanEdit(false));
}

} // namespace
} // namespace editor
