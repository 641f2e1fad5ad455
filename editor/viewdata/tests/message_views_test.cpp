// Message rows: captions and keys by the settings, column levels, the identifier, DLC and
// transmitter edits (each saved, read back and undone), icons, the node links and the copies into
// another document (with extended multiplexing).
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/view_factory.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/signal_group_views.h"

#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/dialogs/confirm_questions.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/globals/code_texts.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor {
namespace {

// 2147486396 is 0x80000ABC: in a DBC file bit 31 marks an extended identifier, so M2 is the
// extended message 0xABC, while 291 (0x123) and 100 are standard ones. M3 has four bytes, no
// signals and a sender that the BU_ line does not list, so it starts without a transmitting node.
// Many expected texts below rest on these values.
constexpr char kMessageBody[] = R"(BU_: N1 N2 N3
BO_ 291 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 2147486396 M2: 8 N2
 SG_ S2 : 0|8@1+ (1,0) [0|255] "" N1
BO_ 100 M3: 4 Korvid__XXX
)";

/// A view as the target of a drag: the dispatcher, not the handler of its kind, is called.
VSgbViewDataRoot& AsTarget(VSgbViewDataRoot& view)
{
    // It is the same object, merely seen as its base class. In calls such as AsTarget(*View("M2"))
    // the view is a temporary that lives until the end of the full expression, so the returned
    // reference must not be kept beyond it.
    return view;
}

class MessageViewTest : public testing::ViewFixture
{
protected:
    // The base set-up has to run before a body can be opened. The number format is noted at the
    // end, before a test has had a chance to change it, so that TearDown can put it back.
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kMessageBody, "messages.dbc");
        mFormat = GetNumberFormat();
    }
    void TearDown() override
    {
        SetNumberFormat(mFormat);
        ViewFixture::TearDown();
    }
    // The name must exist in the open document: a missing one is reported by the check, but the
    // function returns a value and so cannot stop the test there, and the pointer is dereferenced
    // next. The default level 30 shows the full set of fixed columns.
    std::unique_ptr<VSgbViewMessage> View(const std::string& name, int listKind = 30)
    {
        VMessageAd* message = db().FindMessage(name);
        EXPECT_NE(message, nullptr) << name;
        return std::make_unique<VSgbViewMessage>(*message, *document, listKind);
    }
    VMessageAd* Reopened(VSgbDatabase& database, const std::string& name) { return database.FindMessage(name); }

    // The number format in force before the test body; it lives outside the document, so a test
    // that sets it would otherwise change the identifier texts of the tests after it.
    int mFormat = 0;
};

TEST_F(MessageViewTest, CaptionsFollowTheCaptionAndNumberFormats)
{
    SetNumberFormat(2);
    auto view = View("M2");
    // Format 1 is what bit 31 of 2147486396 turns into; it is the reason for the x at the end of
    // 0xABCx in the expected texts.
    ASSERT_EQ(view->GetData().GetIdFormat(), 1);
    struct Case
    {
        int captionFormat;
        const char* expected;
    };
    // One view serves all the cases, so caption and tree text have to be built from the setting at
    // each call and not kept from construction. Format 7 stands for a value without a caption form
    // and gives an empty text.
    for (const Case& c : { Case { 1, "M2" }, Case { 2, "0xABCx" }, Case { 3, "M2 (0xABCx)" }, Case { 4, "0xABCx [M2]" },
             Case { 7, "" } }) {
        SCOPED_TRACE(c.captionFormat);
        app.Settings().captionFormat = c.captionFormat;
        EXPECT_EQ(view->GetCaption(), c.expected);
        EXPECT_EQ(view->GetTreeText(), c.expected);
    }
    // A standard identifier has no suffix; decimal without number format 2.
    app.Settings().captionFormat = 3;
    SetNumberFormat(0);
    EXPECT_EQ(View("M1")->GetCaption(), "M1 (291)");
    // The name of the identifier format is taken from the view instead of being spelled out, so
    // this line checks the layout of the description and not that wording.
    EXPECT_EQ(View("M1")->GetDescription(), "Message: M1,     ID: 291,     ID-Format: " + View("M1")->GetIdFormatText()
            + ",     DLC [Byte]: 8");
}

TEST_F(MessageViewTest, AMessagesWindowListsItsSignals)
{
    testing::RecordingHost host;
    // The host is a local object, so the previous one has to be set again before the function
    // ends; otherwise a later view would open its window through a host that is gone.
    VSgbExplorerHost* previous = SetExplorerHost(&host);
    auto view = View("M1");
    ASSERT_NE(view->OpenView(), nullptr);
    // The title embeds the caption. The test sets neither format, so the fixture's defaults must
    // already give the name followed by the hexadecimal identifier.
    EXPECT_EQ(host.lists.back()->title, "Signals from message 'M1 (0x123)'");
    EXPECT_FALSE(host.lists.back()->calls.empty()) << "filled";
    SetExplorerHost(previous);
}

// A message's counterpart in another document is the one of its identifier when messages are
// compared by identifier, else the one of its name.
TEST_F(MessageViewTest, TheCounterpartFollowsHowMessagesAreCompared)
{
    auto view = View("M1");
    // OpenBody fills the fixture's document member, so the first document is moved out and later
    // moved back to have two open at once. Moving the pointer leaves the document object where it
    // is, which keeps the view made above usable.
    auto source = std::move(document);
    OpenBody("BU_: N1\nBO_ 291 Other: 8 N1\nBO_ 555 M1: 8 N1\n", "counterparts.dbc");
    auto target = std::move(document);
    document = std::move(source);
    // The target holds the identifier 291 under another name and the name M1 under another
    // identifier (555), so the two ways of comparing cannot find the same message. Mode 2 compares
    // identifiers and gives Other; modes 1 and 0 compare names and give M1.
    for (const auto& [mode, name] : { std::pair { 2, "Other" }, std::pair { 1, "M1" }, std::pair { 0, "M1" } }) {
        SCOPED_TRACE(mode);
        app.Settings().compareMessages = mode;
        VDataAdRoot* counterpart = nullptr;
        // The return value is false although a counterpart is found; the found object comes back
        // through the second argument, which is why the pointer is what gets tested.
        EXPECT_FALSE(view->FindCounterpart(*target, counterpart));
        ASSERT_NE(counterpart, nullptr);
        EXPECT_EQ(static_cast<VMessageAd*>(counterpart)->GetName(), name);
    }
}

TEST_F(MessageViewTest, LongCaptionIsTheKeyOfTheComparison)
{
    auto view = View("M1");
    app.Settings().compareMessages = 2;
    // The identifier is right-aligned with blanks to eleven characters. With such padding the text
    // order follows the numeric order: a padded 99 sorts before 291, while the bare text "99"
    // would sort after "291".
    EXPECT_EQ(view->GetQualifiedName(), "        291");
    app.Settings().compareMessages = 1;
    EXPECT_EQ(view->GetQualifiedName(), "M1");
}

TEST_F(MessageViewTest, ColumnLevelsChooseTheFixedColumns)
{
    struct Case
    {
        int listKind;
        int columns;
        const char* last;
    };
    // A level works as a threshold, so neighbouring levels can share their columns: 10 and 15 both
    // end with the DLC, 20 and 25 both with the transmitter. The last title is checked along with
    // the count to show that columns are added at the end.
    for (const Case& c : { Case { 5, 2, "ID" }, Case { 10, 4, "DLC [Byte]" }, Case { 15, 4, "DLC [Byte]" },
             Case { 20, 7, "Transmitter" }, Case { 25, 7, "Transmitter" }, Case { 30, 8, "Comment" } }) {
        SCOPED_TRACE(c.listKind);
        auto view = View("M1", c.listKind);
        EXPECT_EQ(view->GetPropertyColumnCount(), c.columns);
        // The factory keeps the caller's level.
        EXPECT_EQ(CreateViewFor(*document, *db().FindMessage("M1"), c.listKind)->GetPropertyColumnCount(), c.columns);
        VSgbColumnTitles titles;
        view->GetColumnTitles(titles, c.listKind);
        // Titles may go on after the fixed columns, so there need only be enough of them, and the
        // last fixed one is looked up by index. The texts below must match the fixed count
        // exactly.
        ASSERT_GE(titles.size(), static_cast<std::size_t>(c.columns));
        EXPECT_EQ(titles[c.columns - 1].title, c.last);
        VSgbTextList texts;
        view->GetPropertyTexts(texts, c.listKind);
        EXPECT_EQ(texts.size(), static_cast<std::size_t>(c.columns));
    }
    VSgbColumnTitles titles;
    View("M1")->GetColumnTitles(titles, 30);
    EXPECT_EQ(titles[0].width, 250);
    EXPECT_EQ(titles[1].width, 55);
    EXPECT_EQ(titles[7].width, 150);
    VSgbColumnTitles signalList;
    // These are the columns of the signal list inside the message window, not those of the message
    // row itself: their second title is Message, where a row at level 5 already has ID.
    View("M1")->GetAllColumnTitles(signalList);
    ASSERT_GE(signalList.size(), 15u);
    EXPECT_EQ(signalList[1].title, "Message");
    EXPECT_EQ(signalList[14].title, "Comment");
    // the default widths of the signal list's fixed columns, in order
    const int widths[] = { 250, 250, 100, 50, 50, 100, 100, 50, 50, 50, 50, 50, 100, 100, 150 };
    // The loop runs over all 15 widths; the size check on the list above keeps every index in
    // range.
    for (std::size_t i = 0; i < std::size(widths); ++i)
        EXPECT_EQ(signalList[i].width, widths[i]) << i << " " << signalList[i].title;
}

// The signal list of a message has a column per signal definition after its fixed ones; message
// definitions are not among them.
TEST_F(MessageViewTest, TheSignalListOfAMessageEndsWithTheSignalDefinitions)
{
    // The fixture's document is replaced by one that adds a signal definition (Scale) and a
    // message definition (Level). With 15 fixed columns the expected total is 16, so a Level
    // column would already break the count.
    OpenBody(std::string(kMessageBody)
            + "BA_DEF_ SG_ \"Scale\" INT 0 100;\nBA_DEF_ BO_ \"Level\" INT 0 10;\n"
              "BA_DEF_DEF_ \"Scale\" 1;\nBA_DEF_DEF_ \"Level\" 2;\n",
        "message_signal_list.dbc");
    VSgbColumnTitles titles;
    View("M1")->GetAllColumnTitles(titles);
    ASSERT_EQ(titles.size(), 16u);
    EXPECT_EQ(titles[14].title, "Comment");
    EXPECT_EQ(titles[15].title, "Scale");
}

TEST_F(MessageViewTest, TransmitterTexts)
{
    auto view = View("M1");
    // The accessor returns a reference, which lets the tests below switch the database between two
    // ways of keeping senders: a relation table with any number of nodes per message, or the
    // single transmitter column of the message.
    ASSERT_TRUE(db().HasNodeTxMsgTable());
    EXPECT_EQ(view->GetTransmitterText(), "N1");
    VSgbTextList texts;
    view->GetPropertyTexts(texts, 30);
    // At level 30 the row has eight cells. Cell 3 is the DLC and cell 6 the transmitter, in line
    // with the titles checked at levels 10 and 20.
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0], "M1");
    EXPECT_EQ(texts[3], "8");
    EXPECT_EQ(texts[6], "N1");

    // With the relation table a second sender makes two, without a question.
    VSgbViewNode n2(*db().FindNode("N2"), *document, 30);
    // A type below 120 counts as carried out, but type 3, which refusals and cancelled questions
    // return, lies below 120 too. The relation and the transmitter text are therefore checked as
    // well to prove that the link was made.
    EXPECT_LT(view->AddTransmitterNode(n2, nullptr).Type(), 120);
    EXPECT_TRUE(ui.texts().empty());
    EXPECT_NE(db().FindRelationByIds(n2.GetData(), view->GetData()), nullptr);
    EXPECT_EQ(view->GetTransmitterText(), "-- Multiple Transmitters --");
    Undo();
    EXPECT_EQ(view->GetTransmitterText(), "N1");

    // Without it the transmitter column decides.
    db().HasNodeTxMsgTable() = false;
    // The undo above took back only the relation of N2; the message's own transmitter column still
    // names N1, and with the flag off that column alone gives the text.
    EXPECT_EQ(view->GetTransmitterText(), "N1");
    EXPECT_LT(view->RemoveTransmitter(nullptr).Type(), 120);
    EXPECT_EQ(view->GetTransmitterText(), "-- No Transmitter --");
    // The flag is set directly on the database and not through a command, so no undo would bring
    // it back.
    db().HasNodeTxMsgTable() = true;
}

TEST_F(MessageViewTest, IdentifierAndDlcEditsAreSavedAndUndone)
{
    SetNumberFormat(2);
    auto view = View("M1");
    EXPECT_EQ(view->GetIdText(), "0x123");
    // Steps are counted relative to this point, so the test does not depend on what opening the
    // document left in the undo list.
    const std::size_t before = UndoSteps();
    EXPECT_EQ(view->SetIdText("0x124", nullptr).Type(), 0);
    EXPECT_EQ(view->SetDlcText("4", nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), before + 2);
    EXPECT_EQ(view->GetData().GetCanId(), 0x124);
    // An unchanged value makes no command.
    EXPECT_EQ(view->SetDlcText("4", nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), before + 2);

    // Saving comes before the undo: the file must hold the edited values, and the undo steps must
    // still work on the open document after the save.
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    ASSERT_NE(Reopened(*reopened, "M1"), nullptr);
    EXPECT_EQ(Reopened(*reopened, "M1")->GetCanId(), 0x124);
    EXPECT_EQ(Reopened(*reopened, "M1")->GetDlc(), 4);

    // Two edits made two steps, undone in reverse: first the DLC goes from 4 to 8, then the
    // identifier from 0x124 to 0x123, which is 291.
    Undo();
    Undo();
    EXPECT_EQ(view->GetData().GetCanId(), 291);
    EXPECT_EQ(view->GetData().GetDlc(), 8);
}

TEST_F(MessageViewTest, ASecondTransmitterIsAskedForFirst)
{
    auto view = View("M1");
    // Without the relation table a message has room for one transmitter, so setting N2 would
    // replace N1, and that needs the user's consent. With the table a second sender is simply
    // added without a question.
    db().HasNodeTxMsgTable() = false;
    ui.answer(platform::ui::IDNO);
    const std::size_t before = UndoSteps();
    // Answering No gives type 3 and leaves N1 in place; exactly one question must have been shown,
    // and it names both the message and its present sender.
    EXPECT_EQ(view->SetTransmitterText("N2", nullptr).Type(), 3);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("'M1' has already been sent by network node 'N1'"), std::string::npos);
    EXPECT_EQ(view->GetTransmitterText(), "N1");

    ui.answer(platform::ui::IDYES);
    EXPECT_LT(view->SetTransmitterText("N2", nullptr).Type(), 120);
    EXPECT_EQ(view->GetTransmitterText(), "N2");
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    // A new view is built on the same message, so the text has to come from the stored data and
    // not from something the first view remembers.
    EXPECT_EQ(VSgbViewMessage(*db().FindMessage("M1"), *document, 30).GetTransmitterText(), "N2");
    VMessageAd* saved = Reopened(*reopened, "M1");
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(saved->GetTransmitterAd(*reopened), nullptr);
    EXPECT_EQ(saved->GetTransmitterAd(*reopened)->GetName(), "N2");

    // Kept as designed: a name that is no node removes the transmitter.
    EXPECT_LT(view->SetTransmitterText("nobody", nullptr).Type(), 120);
    EXPECT_EQ(view->GetTransmitterText(), "-- No Transmitter --");
    // Undoing goes by the count taken at the start and not by a fixed number of calls, so the loop
    // stays right however many steps the accepted edits made.
    while (UndoSteps() > before)
        Undo();
    EXPECT_EQ(view->GetTransmitterText(), "N1");
    db().HasNodeTxMsgTable() = true;
}

TEST_F(MessageViewTest, ANodeDroppedOnAMessageSendsIt)
{
    auto view = View("M3");
    VSgbViewNode node(*db().FindNode("N3"), *document, 30);
    // The node view is called through its base class, as a drag would do it: neither side is known
    // by its kind, and the dispatcher has to find the link of a node with a message by itself.
    VSgbViewDataRoot& dragged = node;
    EXPECT_EQ(dragged.GetDropEffect(0, AsTarget(*view)), DropLink);
    EXPECT_TRUE(dragged.CanInsertLink(AsTarget(*view)));
    EXPECT_LT(dragged.Drop(AsTarget(*view), nullptr).Type(), 120);
    EXPECT_NE(db().FindRelationByIds(node.GetData(), view->GetData()), nullptr);
    EXPECT_TRUE(ui.texts().empty());
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    VMessageAd* saved = Reopened(*reopened, "M3");
    ASSERT_NE(saved, nullptr);
    // Node and message are both looked up in the reopened database, since the relation to find
    // there is between its own objects, not those of the open document.
    EXPECT_NE(reopened->FindRelationByIds(*reopened->FindNode("N3"), *saved), nullptr);
    // The link has to be taken back before the second half; otherwise the relation would exist
    // already and linking from the message's side would prove nothing.
    Undo();
    EXPECT_EQ(db().FindRelationByIds(node.GetData(), view->GetData()), nullptr);

    // The other way round: the message linked onto the node.
    EXPECT_EQ(view->GetDropEffect(0, node), DropLink);
    EXPECT_LT(view->InsertLink(node, nullptr).Type(), 120);
    EXPECT_NE(db().FindRelationByIds(node.GetData(), view->GetData()), nullptr);
}

TEST_F(MessageViewTest, IconsMenusAndListOwnership)
{
    auto view = View("M1");
    EXPECT_EQ(view->GetIconIndex(false), 8);
    EXPECT_EQ(view->GetIconIndex(true), 9);
    // A CAN FD message has a picture of its own, selected or not.
    for (int format : { 14, 15 }) {
        SCOPED_TRACE(format);
        VMessageAd& fd = view->GetData();
        // The whole cell, value and status, is copied. The format is written straight into the row
        // without a command, so it has to be put back by hand; the check of icon 8 after the loop
        // shows that the message is an ordinary one again.
        const auto saved = fd.GetRow().messageFormat;
        fd.GetRow().messageFormat.Set(format, DBSTATUS_S_OK);
        EXPECT_EQ(view->GetIconIndex(false), 70);
        EXPECT_EQ(view->GetIconIndex(true), 70);
        fd.GetRow().messageFormat = saved;
    }
    EXPECT_EQ(view->GetIconIndex(false), 8);
    EXPECT_EQ(view->GetTreeMenuId(), 130);
    VSgbViewNodeTxMessage tx(view->GetData(), *document, 30);
    EXPECT_EQ(tx.GetIconIndex(true), 10);
    EXPECT_EQ(tx.GetTreeMenuId(), 133);
    EXPECT_FALSE(tx.IsCreatable());
    // A received message row needs its node as well as its message, since a message can have
    // several receivers. The row can be neither deleted nor edited.
    VSgbViewNodeRxMessage rx(view->GetData(), *db().FindNode("N2"), *document, 30);
    EXPECT_EQ(rx.GetListMenuId(), 155);
    EXPECT_FALSE(rx.CanDelete());
    EXPECT_FALSE(rx.CanEdit());
    // The clone is made through the base class, yet it must be a received message row again and
    // refer to the very same node object, hence the comparison of addresses.
    std::unique_ptr<VSgbViewDataRoot> clone = rx.Clone();
    ASSERT_NE(dynamic_cast<VSgbViewNodeRxMessage*>(clone.get()), nullptr);
    EXPECT_EQ(&static_cast<VSgbViewNodeRxMessage&>(*clone).GetNode(), &rx.GetNode());

    testing::RecordingList list;
    view->FillListView(list, nullptr);
    // The list must end up with an owner that is a message view. Only its class is checked, not
    // that it is the same object as the view that filled the list.
    EXPECT_NE(dynamic_cast<const VSgbViewMessage*>(list.GetListOwner()), nullptr);
    EXPECT_NE(std::find(list.calls.begin(), list.calls.end(), "fill message"), list.calls.end());
    EXPECT_EQ(list.caption, view->GetDescription());
}

TEST_F(MessageViewTest, DeletingATransmittedMessageRowStopsTheNodeSendingIt)
{
    // With the relation table switched off, the transmitter column decides, so the effect of
    // deleting the row can be read from the transmitter text.
    db().HasNodeTxMsgTable() = false;
    VSgbViewNodeTxMessage tx(*db().FindMessage("M1"), *document, 30);
    const std::size_t messages = db().GetMessageList().size();
    EXPECT_LT(tx.Delete(nullptr).Type(), 120);
    // Deleting the row under a node removes the sending, not the message: the number of messages
    // is unchanged while the transmitter text turns to none, and one undo brings N1 back.
    EXPECT_EQ(db().GetMessageList().size(), messages);
    EXPECT_EQ(tx.GetTransmitterText(), "-- No Transmitter --");
    Undo();
    EXPECT_EQ(tx.GetTransmitterText(), "N1");
    db().HasNodeTxMsgTable() = true;
}

// Under a node a message row names its kind and sender; a CAN FD message has its own picture there too.
TEST_F(MessageViewTest, MessageRowsUnderANodeShowTheirKindAndTheFdPicture)
{
    VMessageAd& message = *db().FindMessage("M1");
    VSgbViewNodeTxMessage tx(message, *document, 30);
    VSgbViewNodeRxMessage rx(message, *db().FindNode("N2"), *document, 30);
    EXPECT_EQ(tx.GetDescription(), "Node - Tx Message: M1 [N1]");
    // Both rows look at the same message, so changing its format once must change both icons. The
    // cell is written without a command and is restored after the loop.
    const auto saved = message.GetRow().messageFormat;
    for (int format : { 14, 15 }) {
        SCOPED_TRACE(format);
        message.GetRow().messageFormat.Set(format, DBSTATUS_S_OK);
        for (bool selected : { false, true }) {
            EXPECT_EQ(tx.GetIconIndex(selected), 70);
            EXPECT_EQ(rx.GetIconIndex(selected), 70);
        }
    }
    message.GetRow().messageFormat = saved;
    // Back in its ordinary format the received row has one picture for both states, unlike a
    // message row outside a node, which uses 8 and 9.
    EXPECT_EQ(rx.GetIconIndex(false), 10);
    EXPECT_EQ(rx.GetIconIndex(true), 10);
}

// A member of a packet is linked through its packet only: the refusal names the packet.
TEST_F(MessageViewTest, ASubsignalIsRefusedNamingItsPacket)
{
    VSignalAd& carrier = *db().FindSignal("S1");
    // The row is a copy, changed and then set back as a whole. Value type 8 makes S1 a packet
    // signal, the role in which the refusal below names it.
    VSignal row = carrier.GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK);
    carrier.SetRow(row);
    VSignalSubsignalAd* member = nullptr;
    // S2 becomes a member of the packet S1. The next check makes sure that the database sees it as
    // a subsignal, since without that the link to M3 would be made and not refused.
    ASSERT_LT(document->CreateDataAd(carrier, *db().FindSignal("S2"), member).Type(), 120);
    ASSERT_TRUE(db().IsSubsignal(*db().FindSignal("S2")));
    VSgbViewSignal s2(*db().FindSignal("S2"), *document, 30);
    const std::size_t mappings = db().GetMessageSignalList().size();
    // Texts from the preparation are dropped so that the count below covers the refusal alone.
    ui.clear();
    EXPECT_EQ(View("M3")->InsertLink(s2, nullptr).Type(), 3);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("is a subsignal of the packet signal 'S1'"), std::string::npos) << ui.texts()[0];
    EXPECT_EQ(db().GetMessageSignalList().size(), mappings);
}

TEST_F(MessageViewTest, TxMethodAndCycleTimeAreFixedWhereTheProviderSaves)
{
    auto view = View("M1");
    ASSERT_TRUE(document->ProviderCanSave());
    // Fields 4 and 5 are the Tx method and the cycle time; 205 means that the field cannot be
    // changed here, 0 that it can. Field 1, the identifier, shows that the refusal concerns these
    // two and not the message as a whole.
    EXPECT_EQ(view->CheckModifiable(4).Type(), 205);
    EXPECT_EQ(view->CheckModifiable(5).Type(), 205);
    EXPECT_EQ(view->CheckModifiable(1).Type(), 0);
}

// Without a saving provider the two cells are written where the database keeps them: a DBC file has
// no column for them (the provider's are read-only), only its send-type and cycle-time attributes.
TEST_F(MessageViewTest, WithoutASavingProviderTxMethodAndCycleTimeNeedAnAttributeToKeepThem)
{
    // Every definition goes ahead of the defaults.
    const std::string cycleTime = "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\n";
    const std::string sendType = "BA_DEF_ BO_ \"GenMsgSendType\" ENUM \"Cyclic\",\"Spontaneous\";\n";
    const std::string cycleDefault = "BA_DEF_DEF_ \"GenMsgCycleTime\" 0;\n";
    const std::string sendDefault = "BA_DEF_DEF_ \"GenMsgSendType\" \"Cyclic\";\n";
    // Each case names the definitions put into the file and the answer expected for each cell. The
    // two cells are independent: with the cycle time definition alone, the cycle time is open (0)
    // and the Tx method stays closed (205).
    struct Case
    {
        const char* name;
        std::string definitions;
        int txMethod;
        int cycleTime;
        bool attributeMode = true;
    };
    const std::vector<Case> cases = {
        { "both attributes", cycleTime + sendType + cycleDefault + sendDefault, 0, 0 },
        { "the cycle time only", cycleTime + cycleDefault, 205, 0 },
        { "the send type only", sendType + sendDefault, 0, 205 },
        { "neither", "", 205, 205 },
        { "both attributes outside attribute mode", cycleTime + sendType + cycleDefault + sendDefault, 205, 205, false },
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.reset();
        // Send type and cycle time are read from attributes only in attribute mode.
        std::optional<testing::TestProfile> profile;
        // The profile is created before the database is opened and lives until the end of the
        // round. The last case has both definitions but no profile, which shows that the
        // definitions alone are not enough.
        if (c.attributeMode)
            profile.emplace("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
        const std::string path = testing::WriteDbc(
            std::string(testing::kHeader) + kMessageBody + c.definitions, "nosave" + std::to_string(++file) + ".dbc");
        auto database = std::make_unique<VSgbDatabase>();
        testing::TestTableContent content;
        // The content can be written although its provider cannot save, so an answer of 205 comes
        // from the missing attribute and not from a database closed to changes; field 1 answering
        // 0 confirms it.
        content.writable = true;
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0) << ::testing::PrintToString(ui.texts());
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        ASSERT_FALSE(document->ProviderCanSave());
        auto view = View("M1");
        EXPECT_EQ(view->CheckModifiable(4).Type(), c.txMethod);
        EXPECT_EQ(view->CheckModifiable(5).Type(), c.cycleTime);
        EXPECT_EQ(view->CheckModifiable(1).Type(), 0);
        view.reset();
    }
}

TEST_F(MessageViewTest, ATxMethodTextIsReadFromTheTableTheColumnShows)
{
    // Without Tx methods kept as attributes the column shows the send-type texts.
    auto view = View("M1");
    const std::size_t steps = UndoSteps();
    int made = 0;
    for (int type : { 1, 5, 3, 0 }) {
        const std::string text = GetSendTypeText(type);
        SCOPED_TRACE(text);
        ASSERT_FALSE(text.empty());
        // Setting the text that is already shown makes no command. Whether a step is expected is
        // therefore decided by comparing the texts before the edit, and the total is checked after
        // the loop.
        const bool changes = view->GetTxMethodText() != text;
        EXPECT_EQ(view->SetTxMethodText(text, nullptr).Type(), 0);
        EXPECT_EQ(view->GetTxMethodText(), text);
        EXPECT_EQ(view->GetData().GetTxType(), type);
        made += changes ? 1 : 0;
    }
    EXPECT_EQ(UndoSteps(), steps + made);
    // A text of no send type stores the first.
    ASSERT_EQ(view->SetTxMethodText(GetSendTypeText(2), nullptr).Type(), 0);
    // The loop ended with type 0, the very value an unknown text falls back to. Type 2 is set
    // first so that the fallback is a real change with an undo step of its own, which the undo
    // below then takes back to type 2.
    EXPECT_EQ(view->SetTxMethodText("Sometimes", nullptr).Type(), 0);
    EXPECT_EQ(view->GetTxMethodText(), GetSendTypeText(0));
    Undo();
    EXPECT_EQ(view->GetTxMethodText(), GetSendTypeText(2));
}

// A signal whose name the message maps already (another signal of that name) is linked only after
// the user agrees to the warning; a signal of another name is linked without a question.
TEST_F(MessageViewTest, ASecondSignalOfTheSameNameAsksFirst)
{
    // The file holds two different signals named S1, one in each message, and S9 in M2 alone. This
    // replaces the fixture's document, in which all signal names differ.
    OpenBody(R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N1
 SG_ S9 : 8|8@1+ (1,0) [0|255] "" N1
)", "same_names.dbc");
    VMessageAd* m2 = db().FindMessage("M2");
    // The signal is searched among the mappings of M2, because its name does not tell the two S1
    // apart in the database as a whole.
    const auto signalOfM2 = [&](const std::string& name) -> VSignalAd* {
        for (VMessageSignalAd* mapped : m2->GetMessageSignals())
            if (mapped->GetSignalAd().GetName() == name)
                return &mapped->GetSignalAd();
        return nullptr;
    };
    struct Case
    {
        const char* signal;
        int answer;
        std::size_t boxes;
        bool linked;
    };
    // In the last case the answer No is prepared but must never be used: S9 meets no signal of its
    // name in M1, so no question comes and the link is made all the same.
    for (const Case& c : { Case { "S1", platform::ui::IDNO, 1, false }, Case { "S1", platform::ui::IDYES, 1, true },
             Case { "S9", platform::ui::IDNO, 0, true } }) {
        SCOPED_TRACE(std::string(c.signal) + (c.answer == platform::ui::IDYES ? " yes" : " no"));
        VSignalAd* signal = signalOfM2(c.signal);
        ASSERT_NE(signal, nullptr);
        VSgbViewSignal linked(*signal, *document, 30);
        ui.clear();
        ui.answer(c.answer);
        const VValidationResultSet result = View("M1")->InsertLink(linked, nullptr);
        // Only texts holding this warning are counted, so another message box shown on the way
        // does not disturb the result.
        std::size_t warnings = 0;
        for (const std::string& text : ui.texts())
            warnings += text.find("A signal with the same name is already mapped on the message.") != std::string::npos;
        EXPECT_EQ(warnings, c.boxes) << ::testing::PrintToString(ui.texts());
        // Type 3 has to be excluded explicitly: it is the answer to a declined question, yet it
        // lies below the limit of 120 that counts as carried out.
        EXPECT_EQ(result.Type() < 120 && result.Type() != 3, c.linked) << result.Type();
        // The mapping is looked up by the identifiers of message and signal. A lookup by name
        // could take M1's own S1 for the one from M2.
        const bool mapped = db().FindItem(*db().FindMessage("M1")->GetDbID(), *signal->GetDbID()) != nullptr;
        EXPECT_EQ(mapped, c.linked);
        // The link is undone so that the next case starts again with M1 mapping its own S1 alone;
        // in the refused case there is nothing to undo.
        if (mapped)
            Undo();
    }
}

TEST_F(MessageViewTest, SignalsLinkedIntoAMessage)
{
    auto target = View("M3");
    // A mapping is found by two database identifiers, the message's first and then the signal's;
    // the result is null where the message does not map the signal.
    VMessageSignalAd* s1 = db().FindItem(*db().FindMessage("M1")->GetDbID(), *db().FindSignal("S1")->GetDbID());
    ASSERT_NE(s1, nullptr);
    VSgbViewSignal mapped(s1->GetSignalAd(), *document, 30);
    // A signal the message maps already is refused.
    EXPECT_EQ(View("M1")->InsertLink(mapped, nullptr).Type(), 3);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("The signal 'S1' is already being used \nby the message 'M1'"), std::string::npos);

    // A signal taken from the signal list is linked, so the effect is DropLink. A row that stands
    // for a mapping inside a message gives a move or a copy instead, as the tests further down
    // show.
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(mapped).GetDropEffect(0, static_cast<VSgbViewDataRoot&>(*target)), DropLink);
    const std::size_t steps = UndoSteps();
    EXPECT_LT(static_cast<VSgbViewDataRoot&>(mapped).Drop(static_cast<VSgbViewDataRoot&>(*target), nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_NE(db().FindItem(*target->GetData().GetDbID(), *mapped.GetData().GetDbID()), nullptr);
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    VMessageAd* saved = Reopened(*reopened, "M3");
    ASSERT_NE(saved, nullptr);
    // M3 has no signals in the file, so a single entry after reopening can only be the mapping
    // just made.
    EXPECT_EQ(saved->GetMessageSignals().size(), 1u);
    Undo();
    EXPECT_EQ(db().FindItem(*target->GetData().GetDbID(), *mapped.GetData().GetDbID()), nullptr);
}

TEST_F(MessageViewTest, AMessageSignalMovesOnlyBetweenMessagesOfOneSender)
{
    VMessageSignalAd& source = *db().FindItem(*db().FindMessage("M1")->GetDbID(), *db().FindSignal("S1")->GetDbID());
    // The signal is fetched up front because it outlives its mapping: once the move succeeds the
    // source mapping is gone, and the lookups at the end need the signal's identifier.
    VSignalAd& signal = source.GetSignalAd();
    const std::size_t mappings = db().GetMessageSignalList().size();
    {
        VSgbViewMessageSignal dragged(source, *document, 14, 30);
        // Onto a message sent by another node: refused, nothing deleted.
        EXPECT_EQ(static_cast<VSgbViewDataRoot&>(dragged).GetDropEffect(0, AsTarget(*View("M2"))), DropMove);
        // The drop effect above does not look at the senders and shows a move; the refusal comes
        // only with the drop itself, because M1 is sent by N1 and M2 by N2.
        EXPECT_EQ(static_cast<VSgbViewDataRoot&>(dragged).Drop(AsTarget(*View("M2")), nullptr).Type(), 3);
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_NE(ui.texts()[0].find("The message 'M2' is not transmitted by the same node"), std::string::npos);
        // Onto the message that maps it: refused before anything is deleted.
        EXPECT_EQ(static_cast<VSgbViewDataRoot&>(dragged).Drop(AsTarget(*View("M1")), nullptr).Type(), 3);
        // A move consists of a deletion and a creation. An unchanged count after both refused
        // drops shows that the checks come before the deletion, so the signal is not lost from M1.
        EXPECT_EQ(db().GetMessageSignalList().size(), mappings);
    }

    // Without the sending table the messages' transmitters decide: still refused.
    db().HasNodeTxMsgTable() = false;
    {
        // The same refusal must come from the transmitter columns now, which still name N1 for M1
        // and N2 for M2. The texts are cleared so that exactly one new refusal can be counted.
        VSgbViewMessageSignal dragged(source, *document, 14, 30);
        ui.clear();
        EXPECT_EQ(static_cast<VSgbViewDataRoot&>(dragged).Drop(AsTarget(*View("M2")), nullptr).Type(), 3);
        EXPECT_EQ(ui.texts().size(), 1u);
        EXPECT_EQ(db().GetMessageSignalList().size(), mappings);
    }
    // A source message without a transmitter lets the signal move.
    ASSERT_LT(View("M1")->RemoveTransmitter(nullptr).Type(), 120);
    // Removing the transmitter made an undo step of its own, so the count is taken after it and
    // covers the move alone.
    const std::size_t steps = UndoSteps();
    {
        VSgbViewMessageSignal dragged(source, *document, 14, 30);
        EXPECT_LT(static_cast<VSgbViewDataRoot&>(dragged).Drop(AsTarget(*View("M2")), nullptr).Type(), 120);
    }
    // Deleting the mapping in M1 and creating the one in M2 must be a single step; otherwise one
    // undo would leave the signal in both messages or in neither.
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(db().FindItem(*db().FindMessage("M1")->GetDbID(), *signal.GetDbID()), nullptr);
    EXPECT_NE(db().FindItem(*db().FindMessage("M2")->GetDbID(), *signal.GetDbID()), nullptr);
    Undo();
    EXPECT_NE(db().FindItem(*db().FindMessage("M1")->GetDbID(), *signal.GetDbID()), nullptr);
    EXPECT_EQ(db().FindItem(*db().FindMessage("M2")->GetDbID(), *signal.GetDbID()), nullptr);
    db().HasNodeTxMsgTable() = true;
}

// Gear has two receivers, N2 and N3, so losing one of them shows as well as losing both. Other has
// N4 as a control that must stay unchanged, and M4 is an empty message of another sender, N2.
constexpr char kReceiversBody[] = R"(BU_: N1 N2 N3 N4
BO_ 100 M1: 8 N1
 SG_ Gear : 0|8@1+ (1,0) [0|255] "" N2,N3
BO_ 300 M3: 8 N1
 SG_ Other : 8|8@1+ (1,0) [0|255] "" N4
BO_ 400 M4: 8 N2
)";

/// The receivers of the signal's line in the message's block of a saved file; empty without it.
std::string SavedReceivers(const std::string& saved, const std::string& message, const std::string& signal)
{
    // The blank before the name and the colon after it keep M1 from matching a longer name that
    // begins with M1, such as that of a copy.
    const std::size_t at = saved.find(" " + message + ": ");
    if (at == std::string::npos)
        return {};
    // The start of the next message bounds the block: a signal line found behind it belongs to
    // another message and counts as missing. For the last message there is no next block and the
    // search runs to the end of the text.
    const std::size_t next = saved.find("\nBO_ ", at);
    const std::size_t line = saved.find(" SG_ " + signal + " :", at);
    if (line == std::string::npos || (next != std::string::npos && line > next))
        return {};
    const std::string text = saved.substr(line, saved.find('\n', line) - line);
    // The receivers follow the last quote, the one that closes the unit. From ' SG_ Gear : 0|8@1+
    // (1,0) [0|255] "" N2,N3' the remainder is ' N2,N3', and dropping the leading blank gives
    // 'N2,N3'.
    const std::size_t quote = text.rfind('"');
    std::string receivers = text.substr(quote + 1);
    receivers.erase(0, receivers.find_first_not_of(' '));
    return receivers;
}

// A signal mapped into another message (from the Signals list, dropped or pasted, whoever sends the
// target), a copied message and a message whose layout is copied from another: the new mapping is
// received by the nodes that receive the signal, not by the placeholder node; one undo step each.
TEST_F(MessageViewTest, CopiesOfASignalKeepItsReceivers)
{
    // The functions look up the document and its messages when they are called, not when the table
    // is built. That matters because each round opens a fresh document after the table exists.
    const struct
    {
        const char* name;
        const char* message; // where the copy is
        std::function<VValidationResultSet()> copy;
    } cases[] = {
        { "signal linked into a message of its sender", "M3",
            [this] {
                VSgbViewSignal linked(*db().FindSignal("Gear"), *document, 30);
                return View("M3")->InsertLink(linked, nullptr);
            } },
        { "signal dropped onto a message of another sender", "M4",
            [this] {
                VSgbViewSignal dragged(*db().FindSignal("Gear"), *document, 30);
                return static_cast<VSgbViewDataRoot&>(dragged).Drop(AsTarget(*View("M4")), nullptr);
            } },
        { "message copied", "M1_",
            [this] {
                // the copy gets an identifier of its own, as a file needs one, in the same step
                auto* done = new VSgbDoneCommands(TheCommandManager());
                done->RegisterWithManager();
                VMessageAd* copy = nullptr;
                // The copy and the change of its identifier are handed the same command object,
                // which makes them one undo step, as the test expects of every case.
                VValidationResultSet result = document->CopyDataAd(*db().FindMessage("M1"), copy, done);
                // Without a copy there is nothing to edit, so the result of the failed attempt is
                // returned for the check of its type.
                if (!copy)
                    return result;
                // The new identifier is set on a working object and then assigned to the copy
                // through the document, so the change goes through a command. 0x1FF is 511, which
                // none of the file's messages (100, 300, 400) uses.
                VMessageAd edited(*copy);
                result.Append(VValidationResultSet(edited.SetCanId(0x1FF, db())));
                result.Append(document->AssignObject(*copy, edited, done));
                return result;
            } },
        { "layout copied into another message", "M4",
            [this] { return document->CopyMessageSignals(*db().FindMessage("M1"), *db().FindMessage("M4"), nullptr); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBody(kReceiversBody, "receivers.dbc");
        const std::size_t steps = UndoSteps();
        EXPECT_LT(c.copy().Type(), 120);
        EXPECT_EQ(UndoSteps(), steps + 1);
        ASSERT_TRUE(document->DoFileSave()) << ::testing::PrintToString(ui.texts());
        // The text of the saved file is examined directly, because the receivers have to stand on
        // the signal's own line, whatever a reopened database would make of them.
        const std::string saved = qor::testing::readFile(path);
        EXPECT_EQ(SavedReceivers(saved, "M1", "Gear"), "N2,N3") << saved;
        std::string copyMessage = c.message;
        if (copyMessage == "M1_") {
            // the copy's own name, whatever it is: the message block after M4's
            const std::size_t last = saved.rfind("\nBO_ ");
            ASSERT_NE(last, std::string::npos);
            // The name lies between the colon and the blank before it: in 'BO_ 511 Name: 8 N1'
            // this yields 'Name'. The check that it is not M4 makes sure that the copy really was
            // written as the last message.
            const std::size_t colon = saved.find(':', last);
            copyMessage = saved.substr(saved.rfind(' ', colon) + 1, colon - saved.rfind(' ', colon) - 1);
            ASSERT_NE(copyMessage, "M4") << saved;
        }
        EXPECT_EQ(SavedReceivers(saved, copyMessage, "Gear"), "N2,N3") << saved;
        EXPECT_EQ(SavedReceivers(saved, "M3", "Other"), "N4") << saved;
        document.reset();
    }
}

// A file keeps no cycle time column: the Cycle Time column shows what GenMsgCycleTime gives, the
// definition's default marked as inherited, a value of the message's own as it is; nothing without
// the definition.
TEST_F(MessageViewTest, TheCycleTimeColumnShowsWhatTheAttributeGives)
{
    const struct
    {
        const char* name;
        const char* definitions;
        const char* m1;
        const char* m2;
    } cases[] = {
        { "own value and default", "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\nBA_DEF_DEF_ \"GenMsgCycleTime\" 100;\n"
            "BA_ \"GenMsgCycleTime\" BO_ 291 50;\n", "50", "100*" },
        { "a hexadecimal definition", "BA_DEF_ BO_ \"GenMsgCycleTime\" HEX 0 65535;\nBA_DEF_DEF_ \"GenMsgCycleTime\" 20;\n",
            "20*", "20*" },
        { "no definition", "", "", "" },
        { "a text definition of that name", "BA_DEF_ BO_ \"GenMsgCycleTime\" STRING ;\nBA_DEF_DEF_ \"GenMsgCycleTime\" \"x\";\n",
            "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBody(std::string(kMessageBody) + c.definitions, "cycles.dbc");
        // The message has no cycle time stored in its own column, so whatever text appears must
        // come from the attribute. The asterisk marks an inherited default: M1 with a value of its
        // own gives 50, M2 without one gives 100*.
        ASSERT_FALSE(View("M1")->GetData().HasCycleTime());
        EXPECT_EQ(View("M1")->GetCycleTimeText(), c.m1);
        EXPECT_EQ(View("M2")->GetCycleTimeText(), c.m2);
    }
}

// A signal dropped from one message of a node onto another of the same node: the copy/move
// question, its answer and the stored settings.
class CopyMoveDropTest : public MessageViewTest
{
protected:
    void SetUp() override
    {
        // The set-up of the grandparent is called, skipping the one in between, so that only the
        // body below is opened. The number format must then be noted here as well, because the
        // inherited TearDown restores it.
        ViewFixture::SetUp();
        // Both messages are sent by N1, so a drop between them is not refused over the sender and
        // reaches the question of copy or move.
        OpenBody(R"(BU_: N1 N2
BO_ 291 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 300 M4: 8 N1
)", "copymove.dbc");
        mFormat = GetNumberFormat();
    }
    void TearDown() override
    {
        // The handler captures variables of the test by reference, so it must be removed before
        // anything could call it after the test has ended.
        SetCopyMoveConfirmHandler(nullptr);
        MessageViewTest::TearDown();
    }
    // Tells whether the message maps S1 in the open document at this moment. The message and the
    // signal must both exist, as their pointers are dereferenced.
    bool Maps(const std::string& message) const
    {
        VSgbDatabase& database = document->GetDatabase();
        return database.FindItem(*database.FindMessage(message)->GetDbID(), *database.FindSignal("S1")->GetDbID())
            != nullptr;
    }
};

TEST_F(CopyMoveDropTest, TheQuestionDecidesBetweenCopyMoveAndNothing)
{
    enum Choice { Keep, Copy, Move };
    struct Case {
        const char* name;
        bool ask;         // the question is switched on
        bool storedCopy;  // the stored choice before the drop
        Choice clicked;   // the radio button the user clicks in the question
        bool ok;          // OK, else Cancel
        // The effect follows the choice stored before the drop, as the question comes only at the
        // drop: with a move stored and copy clicked, the drag still shows a move and the signal is
        // then copied.
        int effect;       // the drop effect shown while dragging
        bool asked;
        bool sourceKept;
        bool targetMaps;
    };
    // Cancelling wins over the clicked button: in the fourth case copy is clicked, but the target
    // gets nothing. With the question switched off the stored choice alone decides, and the values
    // for the click and for OK are not used.
    const Case cases[] = {
        { "asked, copy clicked", true, false, Copy, true, DropMove, true, true, true },
        { "asked, move clicked", true, true, Move, true, DropCopy, true, false, true },
        { "asked, move kept", true, false, Keep, true, DropMove, true, false, true },
        { "asked, cancelled", true, false, Copy, false, DropMove, true, true, false },
        { "switched off, copy stored", false, true, Keep, true, DropCopy, false, true, true },
        { "switched off, move stored", false, false, Keep, true, DropMove, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Here true means that the question is asked, although the name of the setting reads the
        // other way round.
        GetEditorAppSettings().Settings().noConfirmForCopyMoveObjects = c.ask;
        SetRadioCopyMoveConfirmOff(c.storedCopy);
        std::vector<std::string> questions;
        // The handler stands in for the dialog: it records the text, stores the clicked choice as
        // the radio button would, and returns true for OK. Keep leaves the stored choice as it
        // was, like a user who confirms without clicking.
        SetCopyMoveConfirmHandler([&](const std::string& text) {
            questions.push_back(text);
            if (c.clicked != Keep)
                SetRadioCopyMoveConfirmOff(c.clicked == Copy);
            return c.ok;
        });
        const std::size_t steps = UndoSteps();
        // The mapping is looked up anew in every round, because a move deletes it and an undo
        // brings it back.
        VMessageSignalAd& source = *db().FindItem(*db().FindMessage("M1")->GetDbID(), *db().FindSignal("S1")->GetDbID());
        VValidationResultSet result;
        {
            VSgbViewMessageSignal dragged(source, *document, 14, 30);
            EXPECT_EQ(static_cast<VSgbViewDataRoot&>(dragged).GetDropEffect(0, AsTarget(*View("M4"))), c.effect);
            result = static_cast<VSgbViewDataRoot&>(dragged).Drop(AsTarget(*View("M4")), nullptr);
        }
        if (c.asked) {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_EQ(questions[0], "The signal 'S1' is transmitted on message 'M1' at the moment.");
        } else {
            EXPECT_TRUE(questions.empty());
        }
        EXPECT_EQ(Maps("M1"), c.sourceKept);
        EXPECT_EQ(Maps("M4"), c.targetMaps);
        // After a cancelled question there must be neither a change nor an undo step. The round
        // ends here, since an undo would take back something that does not belong to this drop.
        if (!c.targetMaps) {
            EXPECT_EQ(result.Type(), 3);
            EXPECT_EQ(UndoSteps(), steps);
            continue;
        }
        EXPECT_LT(result.Type(), 120);
        ASSERT_EQ(UndoSteps(), steps + 1);
        std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
        VSgbDatabase& saved = *reopened;
        EXPECT_EQ(saved.FindItem(*saved.FindMessage("M1")->GetDbID(), *saved.FindSignal("S1")->GetDbID()) != nullptr,
            c.sourceKept);
        // For a copy as well as a move, one undo must restore the starting state with S1 in M1
        // alone, which the next round relies on.
        Undo();
        EXPECT_TRUE(Maps("M1"));
        EXPECT_FALSE(Maps("M4"));
    }
    // no refusal on the way (the DLC question of the first edit may come)
    for (const std::string& text : ui.texts())
        EXPECT_EQ(text.find("signal"), std::string::npos) << text;
}

TEST_F(MessageViewTest, AJ1939IdentifierEditKeepsPriorityAndSourceAddress)
{
    SetNumberFormat(2);
    // 2566844705 is 0x98FEF121: bit 31 marks it as extended, and the identifier proper is
    // 0x18FEF121, with priority 6, parameter group 0xFEF1 and source address 0x21.
    OpenBody("BU_: N1\nBO_ 2566844705 PG: 8 N1\n", "j1939.dbc");
    // A J1939 database: its extended identifiers are parameter groups.
    SetGlobalProtocolKind(3);
    auto view = View("PG");
    // With the protocol set to kind 3 the extended identifier reads as format 3, where the
    // extended message of the captions test has format 1. The identifier text then shows the
    // parameter group alone.
    ASSERT_EQ(view->GetData().GetIdFormat(), 3);
    EXPECT_EQ(view->GetIdText(), "0xFEF1");
    EXPECT_EQ(view->SetIdText("0xFEF2", nullptr).Type(), 0);
    // Only the middle part is replaced by the entered 0xFEF2: the leading 0x18 and the trailing
    // source address 0x21 stay. Taking the text as a full identifier would have lost both.
    EXPECT_EQ(static_cast<std::uint32_t>(view->GetData().GetCanId()), 0x18FEF221u);
    EXPECT_EQ(view->GetIdText(), "0xFEF2");
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    ASSERT_NE(Reopened(*reopened, "PG"), nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(Reopened(*reopened, "PG")->GetCanId()), 0x18FEF221u);
    Undo();
    EXPECT_EQ(static_cast<std::uint32_t>(view->GetData().GetCanId()), 0x18FEF121u);
}

TEST_F(MessageViewTest, AMessageCopiedIntoAnotherDatabaseLeavesItsTransmitterBehind)
{
    const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1 N9\n", "copy_target.dbc");
    auto target = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(target->OnOpenDocument(targetPath));
    // This command collects everything the copy does in the target, so the whole copy can be
    // undone at the end by one call on it.
    VSgbComposedCommand command(TheCommandManager());
    // The state remembers what has been taken over in this run. Both calls must be given the same
    // object, or the second would not know that M1 has been copied already.
    VSgbTakeOverState state;
    auto view = View("M1");
    // Reached twice in one run, copied once.
    EXPECT_LT(view->CopyToDocument(*target, command, state).Type(), 120);
    // The number of collected commands is noted between the two calls; an unchanged count proves
    // that the second call did nothing.
    const std::size_t commands = command.Size();
    EXPECT_LT(view->CopyToDocument(*target, command, state).Type(), 120);
    EXPECT_EQ(command.Size(), commands);
    VMessageAd* copy = target->GetDatabase().FindMessage("M1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(target->GetDatabase().GetMessageList().size(), 1u);
    EXPECT_EQ(copy->GetCanId(), 291);
    // The target does have a node N1, yet the copy gets no transmitter: this way of copying takes
    // the message alone. The source keeps its own sender.
    EXPECT_EQ(copy->GetTransmitterAd(target->GetDatabase()), nullptr);
    EXPECT_EQ(view->GetTransmitterText(), "N1");
    ASSERT_TRUE(target->DoFileSave());
    VSgbDatabase reopened;
    // The saved text is opened from a second file with a database of its own, while the target
    // document stays open for the undo that follows.
    ASSERT_EQ(reopened.Open(DescribeDataSource(testing::WriteDbc(qor::testing::readFile(targetPath), "copy_saved.dbc")), true)
                  .Type(),
        0);
    ASSERT_NE(reopened.FindMessage("M1"), nullptr);
    EXPECT_EQ(reopened.FindMessage("M1")->GetCanId(), 291);
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(target->GetDatabase().FindMessage("M1"), nullptr);
}

TEST_F(MessageViewTest, TheImportKeepsTheTransmitterWhereTheTargetHasTheNode)
{
    struct Case
    {
        const char* name;
        const char* nodes;
        const char* transmitter;
    };
    // The two targets differ only in whether they know N1, the sender of M1. A null transmitter
    // means that the message is expected without one.
    const Case cases[] = { { "NodeThere", "BU_: N1 N9\n", "N1" }, { "NodeMissing", "BU_: N9\n", nullptr } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + c.nodes, std::string(c.name) + ".dbc");
        auto target = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(target->OnOpenDocument(targetPath));
        VSgbDatabase& other = target->GetDatabase();
        VSgbComposedCommand command(TheCommandManager());
        VDataAdRoot* created = nullptr;
        auto view = View("M1");
        // The new message comes back through the last argument as a general object, so it is cast
        // and checked before its fields are read.
        EXPECT_LT(view->CreateInDatabase(*target, command, created).Type(), 120);
        auto* copy = dynamic_cast<VMessageAd*>(created);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetCanId(), 291);
        VDataAdRoot* sender = copy->GetTransmitterAd(other);
        if (c.transmitter) {
            ASSERT_NE(sender, nullptr);
            EXPECT_EQ(sender->GetName(), c.transmitter);
        } else {
            EXPECT_EQ(sender, nullptr);
        }
        // Onto an existing message: the data and the transmitter the same way.
        auto m2 = View("M2");
        EXPECT_LT(m2->UpdateInDatabase(*target, command, *copy).Type(), 120);
        EXPECT_EQ(copy->GetDlc(), db().FindMessage("M2")->GetDlc());
        // M2 is sent by N2, which neither target has. The update therefore also clears N1, which
        // the copy had in the first case: an old sender does not survive the data of another
        // message.
        EXPECT_EQ(copy->GetTransmitterAd(other), nullptr);
        // Creating and updating went into the same command, so one undo takes back both and leaves
        // the target without messages, as it was opened.
        EXPECT_LT(command.Undo().Type(), 120);
        EXPECT_EQ(other.GetMessageList().size(), 0u);
    }
}

TEST_F(MessageViewTest, AHierarchyCopyBringsTheSignalsAndTheirMappings)
{
    const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1 N2\n", "hierarchy_target.dbc");
    auto target = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(target->OnOpenDocument(targetPath));
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    auto view = View("M1");
    EXPECT_LT(view->CopyHierarchyToDocument(*target, command, state).Type(), 120);
    VSgbDatabase& other = target->GetDatabase();
    VMessageAd* copy = other.FindMessage("M1");
    ASSERT_NE(copy, nullptr);
    VSignalAd* signal = other.FindSignal("S1");
    ASSERT_NE(signal, nullptr);
    // Message and signal alone would not be enough; the mapping between them carries the position
    // in the frame, so it is looked up in the target and its start bit compared.
    VMessageSignalAd* mapping = other.FindItem(*copy->GetDbID(), *signal->GetDbID());
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->GetStartBit(), 0);
    // Once per run.
    const std::size_t commands = command.Size();
    EXPECT_LT(view->CopyHierarchyToDocument(*target, command, state).Type(), 120);
    EXPECT_EQ(command.Size(), commands);
    ASSERT_TRUE(target->DoFileSave());
    VSgbDatabase reopened;
    ASSERT_EQ(reopened.Open(DescribeDataSource(testing::WriteDbc(qor::testing::readFile(targetPath), "hierarchy_saved.dbc")), true)
                  .Type(),
        0);
    ASSERT_NE(reopened.FindMessage("M1"), nullptr);
    ASSERT_NE(reopened.FindSignal("S1"), nullptr);
    // The mapping has to be found again through the identifiers of the reopened database, which
    // shows that the file holds the connection and not just the two objects.
    EXPECT_NE(reopened.FindItem(*reopened.FindMessage("M1")->GetDbID(), *reopened.FindSignal("S1")->GetDbID()), nullptr);
    // One undo must remove the message and its signal alike, although the copy built several
    // objects.
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(other.FindMessage("M1"), nullptr);
    EXPECT_EQ(other.FindSignal("S1"), nullptr);
}

// The message's signal groups come along with a hierarchy copy.
TEST_F(MessageViewTest, AHierarchyCopyBringsTheSignalGroupsOfTheMessage)
{
    OpenBody(std::string(kMessageBody) + "SIG_GROUP_ 291 G1 1 : S1;\n", "grouped.dbc");
    // Makes sure that the source really has its one group, so that a missing group in the target
    // can only come from the copy.
    ASSERT_EQ(db().CollectGroupsContaining(*db().FindMessage("M1")).size(), 1u);
    const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1 N2\n", "grouped_target.dbc");
    auto target = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(target->OnOpenDocument(targetPath));
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    EXPECT_LT(View("M1")->CopyHierarchyToDocument(*target, command, state).Type(), 120);
    VSgbDatabase& other = target->GetDatabase();
    VMessageAd* copy = other.FindMessage("M1");
    ASSERT_NE(copy, nullptr);
    std::vector<std::string> groups;
    // The rows connect a message with its groups, and the names come from the groups behind them.
    // The expected list is exactly G1, so a group copied twice would fail too.
    for (VMessageSignalGroupAd* row : other.CollectGroupsContaining(*copy))
        groups.push_back(row->GetSignalGroupAd().GetName());
    EXPECT_EQ(groups, std::vector<std::string> { "G1" });
    EXPECT_LT(command.Undo().Type(), 120);
}

TEST_F(MessageViewTest, ANewMessageSignalIsOneUndoStep)
{
    VMessageAd& m3 = *db().FindMessage("M3");
    ASSERT_TRUE(m3.GetMessageSignals().empty());
    // Creating the signal adds both a signal and its mapping in M3. Both lists are watched, as the
    // single undo has to shorten both again.
    const std::size_t signals = db().GetSignalList().size();
    const std::size_t steps = UndoSteps();
    auto view = View("M3");
    EXPECT_LT(view->CreateNewMessageSignal().Type(), 120);
    ASSERT_EQ(m3.GetMessageSignals().size(), 1u);
    EXPECT_EQ(db().GetSignalList().size(), signals + 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    const std::string name = m3.GetMessageSignals().front()->GetSignalAd().GetName();
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    ASSERT_NE(Reopened(*reopened, "M3"), nullptr);
    EXPECT_EQ(Reopened(*reopened, "M3")->GetMessageSignals().size(), 1u);
    Undo();
    EXPECT_TRUE(m3.GetMessageSignals().empty());
    EXPECT_EQ(db().GetSignalList().size(), signals);

    // Nothing, and no undo step, where the document cannot change.
    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kMessageBody, "locked.dbc"), true));
    VSgbViewMessage locked(*readOnly->GetDatabase().FindMessage("M3"), *readOnly, 30);
    const std::size_t before = UndoSteps();
    // Type 204 is the answer of a document opened read-only. The refusal must come before a
    // command is made, hence the unchanged step count and the message that is still empty.
    EXPECT_EQ(locked.CreateNewMessageSignal().Type(), 204);
    EXPECT_EQ(UndoSteps(), before);
    EXPECT_TRUE(readOnly->GetDatabase().FindMessage("M3")->GetMessageSignals().empty());
}

TEST_F(MessageViewTest, NewSignalGroupsUnderAMessage)
{
    struct Case
    {
        int type;
        int menu;
    };
    // The type decides the kind of row, visible in its menu: 194 for a group of type 0 and 506 for
    // one of type 2, the type that multiplexor groups have in the last test.
    for (const Case& c : { Case { 0, 194 }, Case { 2, 506 } }) {
        SCOPED_TRACE(c.type);
        const std::size_t groups = db().GetSignalGroupList().size();
        VValidationResultSet result;
        // The outcome comes back in two ways: the result set through the first argument and the
        // view of the new group as the return value.
        VSgbViewPtr made = View("M1")->CreateMessageSignalGroup(result, c.type, nullptr);
        EXPECT_EQ(result.Type(), 0);
        auto* row = dynamic_cast<VSgbViewMessageSignalGroup*>(made.get());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetTreeMenuId(), c.menu);
        EXPECT_EQ(&static_cast<VMessageSignalGroupAd&>(row->GetData()).GetMessageAd(), db().FindMessage("M1"));
        EXPECT_EQ(db().GetSignalGroupList().size(), groups + 1);
        // The view is released before the undo, which removes the group that the view shows.
        made.reset();
        Undo();
        EXPECT_EQ(db().GetSignalGroupList().size(), groups);
    }
    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kMessageBody, "locked_groups.dbc"), true));
    VSgbViewMessage locked(*readOnly->GetDatabase().FindMessage("M1"), *readOnly, 30);
    VValidationResultSet result;
    // In a read-only document there is no view to return, so the pointer is null, and the reason,
    // 204, stands in the result set.
    EXPECT_EQ(locked.CreateMessageSignalGroup(result, 0, nullptr), nullptr);
    EXPECT_EQ(result.Type(), 204);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// Both databases keep extended multiplexing by their attribute.
constexpr char kExtendedSource[] = R"(BU_: N1 N2
BO_ 300 MX: 8 N1
 SG_ Sel M : 0|4@1+ (1,0) [0|15] "" N2
 SG_ V0 m0 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ V1 m1 : 16|8@1+ (1,0) [0|255] "" N2
BA_DEF_ "MultiplexExtEnabled" ENUM "No","Yes";
BA_DEF_DEF_ "MultiplexExtEnabled" "Yes";
SG_MUL_VAL_ 300 V0 Sel 0-0;
SG_MUL_VAL_ 300 V1 Sel 3-4, 7-7;
)";

// Works on a source with extended multiplexing, where a signal may answer to several ranges of
// multiplexor values. Its helpers take a database as argument, so the same question can be put to
// source, target and reopened file.
class ExtendedMultiplexingCopyTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kExtendedSource, "ext_source.dbc");
    }
    // Turns each row into a text such as 'V1<Sel:3-4;7-7': the multiplexed signal, its multiplexor
    // and the ranges. Sorting makes the comparison independent of the order in which a database
    // lists its rows.
    static std::vector<std::string> RowsOf(VSgbDatabase& database)
    {
        std::vector<std::string> rows;
        for (VMultiplexExtAd* row : database.GetMultiplexExtList())
            rows.push_back(row->GetMultiplexedSignalAd().GetSignalAd().GetName() + "<"
                + row->GetMultiplexorAd().GetSignalAd().GetName() + ":" + row->GetValueRangesText());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Gives null when the message or the signal is missing as well as when there is no mapping
    // between them.
    static VMessageSignalAd* MappingOf(VSgbDatabase& database, const std::string& signal)
    {
        VMessageAd* message = database.FindMessage("MX");
        VSignalAd* found = database.FindSignal(signal);
        return message && found ? database.FindItem(*message->GetDbID(), *found->GetDbID()) : nullptr;
    }
};

TEST_F(ExtendedMultiplexingCopyTest, TheCounterpartsRowsGiveWayToTheSourcesAsOneStep)
{
    ASSERT_TRUE(db().IsExtMultiplexing());
    // The target has the same signals and multiplexor but other ranges, 2-2 and 5-5 instead of 0-0
    // and 3-4, 7-7, so rows that stayed, were merged or were replaced can be told apart.
    const std::string targetBody = R"(BU_: N1 N2
BO_ 300 MX: 8 N1
 SG_ Sel M : 0|4@1+ (1,0) [0|15] "" N2
 SG_ V0 m2 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ V1 m1 : 16|8@1+ (1,0) [0|255] "" N2
BA_DEF_ "MultiplexExtEnabled" ENUM "No","Yes";
BA_DEF_DEF_ "MultiplexExtEnabled" "Yes";
SG_MUL_VAL_ 300 V0 Sel 2-2;
SG_MUL_VAL_ 300 V1 Sel 5-5;
)";
    const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + targetBody, "ext_target.dbc");
    auto target = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(target->OnOpenDocument(targetPath));
    VSgbDatabase& other = target->GetDatabase();
    ASSERT_TRUE(other.IsExtMultiplexing());
    const std::vector<std::string> before { "V0<Sel:2-2", "V1<Sel:5-5" };
    ASSERT_EQ(RowsOf(other), before);

    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    state.mode = 3; // existing objects keep their data: only the multiplexing step changes them
    VSgbViewMessage view(*db().FindMessage("MX"), *document, 30);
    EXPECT_LT(view.CopyHierarchyToDocument(*target, command, state).Type(), 120);
    // The ranges of the source stand alone: 2-2 and 5-5 are gone, not joined with the new ones.
    EXPECT_EQ(RowsOf(other), (std::vector<std::string> { "V0<Sel:0-0", "V1<Sel:3-4;7-7" }));
    // Each multiplexed signal takes the first value of its ranges.
    ASSERT_NE(MappingOf(other, "V1"), nullptr);
    EXPECT_TRUE(MappingOf(other, "V1")->IsMultiplexedSignal());
    // From the ranges 3-4 and 7-7 the first value is 3. It is neither the 1 of the signal's m1 nor
    // the 5 the target had before.
    EXPECT_EQ(MappingOf(other, "V1")->GetMultiplexValue(), 3);
    EXPECT_EQ(MappingOf(other, "V0")->GetMultiplexValue(), 0);
    {
        ASSERT_TRUE(target->DoFileSave());
        VSgbDatabase reopened;
        ASSERT_EQ(reopened.Open(DescribeDataSource(testing::WriteDbc(qor::testing::readFile(targetPath), "ext_saved.dbc")), true).Type(), 0);
        // The reopened file must give the same rows, so the replaced ranges are in the saved text
        // and not only in memory.
        EXPECT_EQ(RowsOf(reopened), RowsOf(other));
    }

    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(RowsOf(other), before);
    EXPECT_EQ(MappingOf(other, "V0")->GetMultiplexValue(), 2);
    // V1 returns to 5, the start of its range 5-5, although its line in the target says m1: the
    // value follows the range there as well.
    EXPECT_EQ(MappingOf(other, "V1")->GetMultiplexValue(), 5);
    EXPECT_TRUE(MappingOf(other, "V1")->IsMultiplexedSignal());
}

TEST_F(ExtendedMultiplexingCopyTest, ATargetWithoutExtendedMultiplexingKeepsItsPlainMultiplexing)
{
    const std::string targetBody = R"(BU_: N1 N2
BO_ 300 MX: 8 N1
 SG_ Sel M : 0|4@1+ (1,0) [0|15] "" N2
 SG_ V0 m0 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ V1 m1 : 16|8@1+ (1,0) [0|255] "" N2
)";
    auto target = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(target->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + targetBody, "plain_target.dbc")));
    VSgbDatabase& other = target->GetDatabase();
    // Without the attribute definition the target does not use extended multiplexing, while the
    // source does; this difference is what the test is about.
    ASSERT_FALSE(other.IsExtMultiplexing());
    const std::vector<std::string> before = RowsOf(other);
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    state.mode = 3;
    VSgbViewMessage view(*db().FindMessage("MX"), *document, 30);
    EXPECT_LT(view.CopyHierarchyToDocument(*target, command, state).Type(), 120);
    EXPECT_EQ(RowsOf(other), before);
    // The value stays at the 1 of the target's own m1. Had the ranges of the source been taken
    // over, it would be 3, the first value of 3-4.
    EXPECT_EQ(MappingOf(other, "V1")->GetMultiplexValue(), 1);
    // A file database into another file database: multiplexing stays on the mappings.
    EXPECT_TRUE(other.GetSignalGroupList().empty());
    EXPECT_LT(command.Undo().Type(), 120);
}

TEST_F(ExtendedMultiplexingCopyTest, IntoADatabaseWithoutSavingProviderMultiplexingBecomesSignalGroups)
{
    // Two signals share value 1; V0 arrives before its multiplexor.
    OpenBody(R"(BU_: N1 N2
BO_ 300 MX: 8 N1
 SG_ V0 m0 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ Sel M : 0|4@1+ (1,0) [0|15] "" N2
 SG_ V1 m1 : 16|8@1+ (1,0) [0|255] "" N2
 SG_ V2 m1 : 24|8@1+ (1,0) [0|255] "" N2
)",
        "mux_source.dbc");
    // The message exists in the target already but has no signals, so the signals and groups found
    // there later all come from the copy.
    const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1 N2\nBO_ 300 MX: 8 N1\n", "mux_target.dbc");
    testing::TestTableContent content;
    content.writable = true;
    // Both group tables are given as empty lists, so the target starts without groups and the
    // layout collected below holds just what the copy made.
    content.groups = std::vector<VGroup> {};
    content.groupObjects = std::vector<VGroupObject> {};
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, targetPath, content), 0);
    auto target = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    ASSERT_FALSE(target->ProviderCanSave());
    VSgbDatabase& other = target->GetDatabase();

    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    VSgbViewMessage view(*db().FindMessage("MX"), *document, 30);
    EXPECT_LT(view.CopyHierarchyToDocument(*target, command, state).Type(), 120);
    // "<group>: <members>" per subgroup of the multiplexor group, with its value.
    std::vector<std::string> layout;
    // The groups are flattened into lines: one for each group of the message, with its type and
    // multiplexor, followed by one for each subgroup with its type, value and members. A group
    // without a multiplexor would show a dash.
    for (VMessageSignalGroupAd* row : other.GetMessageSignalGroupList()) {
        const VMessageSignalAd* multiplexor = row->LookupMultiplexorSignal(other);
        layout.push_back(row->GetSignalGroupAd().GetName() + " (" + std::to_string(row->GetSignalGroupAd().GetGroupType())
            + ") by " + (multiplexor ? multiplexor->GetSignalAd().GetName() : "-"));
        for (VSignalGroupSignalGroupAd* nested : other.CollectGroupsOf(row->GetSignalGroupAd())) {
            std::string text = nested->GetChildGroupAd().GetName() + " (" + std::to_string(nested->GetChildGroupAd().GetGroupType())
                + ") = " + std::to_string(nested->GetObjectValue()) + ":";
            std::vector<VMessageSignalAd*> members;
            other.CollectSignalGroupSignals(nested->GetChildGroupAd(), members);
            for (VMessageSignalAd* member : members)
                text += " " + member->GetSignalAd().GetName();
            layout.push_back(text);
        }
    }
    // There is one multiplexor group of type 2, and below it one subgroup of type 3 per value, not
    // per signal: V1 and V2 share value 1 and so one subgroup, named after V1. V0 lands under
    // value 0 although its line comes before that of Sel.
    EXPECT_EQ(layout, (std::vector<std::string> { "Sel_MUX (2) by Sel", "V0_MUX_0 (3) = 0: V0", "V1_MUX_1 (3) = 1: V1 V2" }));
    // The undo has to clear the subgroups, the rows that tie the group to the message and the
    // copied signals, leaving the target as it was opened.
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_TRUE(other.GetSignalGroupList().empty());
    EXPECT_TRUE(other.GetMessageSignalGroupList().empty());
    EXPECT_EQ(other.FindSignal("Sel"), nullptr);
}

} // namespace
} // namespace editor
