// The address rules of the assignment, removal and node-copy events over a document read from a DBC
// file, with the dialogs answered by a script.
#include "plugins/j1939/j1939_events.h"

#include "plugins/j1939/j1939_id.h"

#include "editor/automation/automation.h"
#include "editor/automation/internal/objects.h"
#include "editor/automation/internal/relation_data.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/commands/command.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "platform/com/bstr.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace j1939 {
namespace {

using editor::ISigbaseNodeData;
using editor::ISigbaseNodeRxMappedSignalData;
using editor::ISigbaseNodeTxMessageData;
using editor::VSgbDatabaseDocument;

/// Answers the questions in order and records them.
class ScriptedDialogs : public J1939Dialogs
{
public:
    // Written in the tests as a short list in this order: {true, 2} confirms choice 2 with the box
    // clear and the proposed texts kept, and {false} cancels. Fields left out keep the defaults
    // given here.
    struct Answer
    {
        bool ok = true;
        int choice = 0;
        bool checkBox = false;
        std::string name; ///< empty: keep the proposed one
        std::string address; ///< empty: keep the proposed one
    };

    bool ShiftHeld() override { return shift; }
    bool ShowTxAssign(AssignQuestion& question) override { return assign("tx", question); }
    bool ShowRxAssign(AssignQuestion& question) override { return assign("rx", question); }
    // The question is recorded before the answer is written into it, so inserts holds what the
    // event proposed and not what the script replied.
    bool ShowInsertNode(InsertNodeQuestion& question) override
    {
        asked.push_back("insert");
        inserts.push_back(question);
        const Answer answer = next();
        question.choice = answer.choice;
        question.onlyWithShift = answer.checkBox;
        if (!answer.name.empty())
            question.newName = answer.name;
        if (!answer.address.empty())
            question.addressText = answer.address;
        return answer.ok;
    }
    // Notes the side and the case in one word, such as "remove-tx-2", so a test can compare the
    // whole course of questions with a list of strings. The two names are not recorded.
    bool ShowRemoval(bool receiveSide, int removalCase, const std::string&, const std::string&, bool& dontShow) override
    {
        asked.push_back(std::string(receiveSide ? "remove-rx-" : "remove-tx-") + std::to_string(removalCase));
        const Answer answer = next();
        dontShow = answer.checkBox;
        return answer.ok;
    }
    // The note can only be acknowledged, so just the check box of the answer is used. It still
    // takes one answer from the queue.
    void ShowUnusedMessage(bool receiveSide, const std::string&, const std::string&, bool& dontShow) override
    {
        asked.push_back(receiveSide ? "unused-rx" : "unused-tx");
        dontShow = next().checkBox;
    }

    bool shift = false;
    std::deque<Answer> answers;
    std::vector<std::string> asked;
    std::vector<AssignQuestion> questions;
    std::vector<InsertNodeQuestion> inserts;

private:
    // Writes the choice and the box into the question even when the answer is a cancel. The event
    // code therefore has to look at the result before it uses or remembers anything from the
    // question.
    bool assign(const char* kind, AssignQuestion& question)
    {
        asked.push_back(kind);
        questions.push_back(question);
        const Answer answer = next();
        question.choice = answer.choice;
        question.onlyWithShift = answer.checkBox;
        if (!answer.name.empty())
            question.newName = answer.name;
        return answer.ok;
    }
    // Hands out the answers in order. An empty queue counts as a cancel, so an unexpected question
    // changes nothing in the document; it still shows, because the callers record it in asked
    // before they come here.
    Answer next()
    {
        if (answers.empty())
            return Answer{false, 0, false, {}, {}};
        Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Sets bit 31, the DBC mark of an extended frame, and writes the number in decimal as the file
// format wants it: 0x18FEF100 becomes "2566844672".
std::string Extended(std::uint32_t id)
{
    return std::to_string(id | 0x80000000u);
}

// Eng (0x21) sends EEC1 (PDU2, source 0); Brake (0x10) sends the request RQST (PDU1, addresses 0)
// with four signals nobody receives yet; Gauge (0x30) receives EEC1's Speed; Std is a standard frame.
std::string EventBody(const std::string& moreMessages = "")
{
    // The extra messages are inserted between the built-in ones and the attribute definitions,
    // since a DBC file lists its messages before its attributes. Spare (64, which is 0x40) neither
    // sends nor receives anything at first, so the cases can give it messages of their own. The
    // taken addresses are 16, 33, 48 and 64.
    return "BU_: Eng Brake Gauge Spare\n"
        "BO_ " + Extended(0x18FEF100) + " EEC1: 8 Eng\n"
        " SG_ Speed : 0|16@1+ (1,0) [0|0] \"\" Gauge\n"
        "BO_ " + Extended(0x18EA0000) + " RQST: 8 Brake\n"
        " SG_ A : 0|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
        " SG_ B : 8|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
        " SG_ C : 16|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
        " SG_ D : 24|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
        "BO_ 100 Std: 8 Eng\n"
        " SG_ S : 0|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
        + moreMessages
        + "BA_DEF_ \"ProtocolType\" STRING ;\n"
          "BA_DEF_ BU_ \"NmStationAddress\" INT 0 255;\n"
          "BA_DEF_DEF_ \"ProtocolType\" \"\";\n"
          "BA_DEF_DEF_ \"NmStationAddress\" 254;\n"
          "BA_ \"ProtocolType\" \"J1939\";\n"
          "BA_ \"NmStationAddress\" BU_ Eng 33;\n"
          "BA_ \"NmStationAddress\" BU_ Brake 16;\n"
          "BA_ \"NmStationAddress\" BU_ Gauge 48;\n"
          "BA_ \"NmStationAddress\" BU_ Spare 64;\n";
}

// Plays the editor's part around the event handlers. A helper builds the event data, calls the
// handler with the scripted dialogs and reads Succeeded: after 0 the assignment helpers carry out
// the editor's own step, and any other value means the handler has dealt with the event, by doing
// the work or by refusing it. Each test opens its own file, and many open one for every case.
class J1939EventTest : public editor::testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // Remembered answers outlive a document, so they are cleared before and after each test; a
        // choice kept by one test would otherwise answer the next one unseen.
        ResetMemory();
        // The handlers read the time from now, so the time between two drags is exactly what a
        // test adds to it and does not depend on how fast the test runs.
        SetTickSource([this] { return now; });
    }
    void TearDown() override
    {
        // The document goes while the base fixture is still set up. The tick source is then taken
        // back, because its function holds a pointer to this fixture.
        Close();
        SetTickSource({});
        ResetMemory();
        DatabaseFixture::TearDown();
    }
    // Replaces the document that is open, which lets a test call this once for each of its cases.
    // It does not clear the remembered answers; tests with several cases reset those themselves.
    void Open(const std::string& body)
    {
        Close();
        const std::string path = editor::testing::WriteDbc(std::string(editor::testing::kHeader) + body, "events.dbc");
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OnOpenDocument(path));
        database = editor::CreateDatabaseObject(document->GetDatabase(), *document);
        ASSERT_TRUE(database);
        // The file's placeholder receiver goes: RQST's signals start without receivers.
        if (Db().FindNode("Korvid__XXX")) {
            com::LONG deleted = 0;
            // Deleting the placeholder node also takes away the relations it had, so a message
            // listed with it as sender has no sender at all afterwards.
            ASSERT_EQ(database->DeleteNode(NodeObject("Korvid__XXX").get(), &deleted), com::S_OK);
            ASSERT_TRUE(deleted);
        }
    }
    // Can be called with nothing open, as the first Open() does: only the document's commands need
    // a document, and they are skipped without one. The automation object is released before the
    // document it was made from.
    void Close()
    {
        editor::automation::ResetSequenceForTests();
        database.reset();
        if (document)
            editor::TheCommandManager().RemoveCommandsOf(*document);
        document.reset();
    }
    editor::VSgbDatabase& Db() { return document->GetDatabase(); }
    // Returns the identifier without the extended mark, so it compares directly with values such
    // as 0x18FEF100. A missing message is a failure that names it and gives 0.
    std::uint32_t CanId(const std::string& name)
    {
        editor::VMessageAd* message = Db().FindMessage(name);
        EXPECT_NE(message, nullptr) << name;
        return message ? static_cast<std::uint32_t>(message->GetCanId()) : 0;
    }
    // Both names have to exist, because the results of the two lookups are dereferenced; only the
    // relation between them may be absent.
    bool Transmits(const std::string& node, const std::string& message)
    {
        return Db().FindRelationByIds(*Db().FindNode(node), *Db().FindMessage(message)) != nullptr;
    }
    std::size_t RxSignalCount(const std::string& node)
    {
        return Db().CollectNodeRxSignalsOfNode(*Db().FindNode(node)).size();
    }

    /// Event 40; when no handler took the assignment over, the editor's own (the relation).
    com::LONG AssignTx(const std::string& node, const std::string& message)
    {
        // The data is made from a message and a node without a relation, since at the time of an
        // assignment there is none yet.
        auto data = editor::automation::MakeObject<editor::automation::VSgbCOMNodeTxMessageData, ISigbaseNodeTxMessageData>(
            "test", Db().FindMessage(message), Db().FindNode(node), &Db(), document.get());
        OnAssignTxMessage(data.get(), true, dialogs);
        // Begins at a value the handlers are not expected to give, so a read that stores nothing
        // is not mistaken for 0.
        com::LONG succeeded = -1;
        EXPECT_EQ(data->get_Succeeded(&succeeded), com::S_OK);
        // With 0 the handler may have changed the identifier, but it leaves the new relation to
        // the editor, which this line stands for. After 1 nothing is added: the handler either
        // refused or made its own copy together with its relation.
        if (succeeded == 0)
            AddTransmission(node, message);
        return succeeded;
    }
    void AddTransmission(const std::string& node, const std::string& message)
    {
        ComPtr<ISigbaseNodeTxMessage> relation;
        com::LONG created = 0;
        ASSERT_EQ(database->CreateNodeTxMessage(NodeObject(node).get(), MessageObject(message).get(), relation.put(), &created),
            com::S_OK);
        ASSERT_TRUE(created);
    }
    // Raises the event with the existing relation and returns the answer, but does not delete the
    // relation afterwards. The node therefore still sends the message in the document, and a test
    // can raise the same removal again.
    com::LONG RemoveTx(const std::string& node, const std::string& message, bool protocolType = true)
    {
        editor::VNodeTxMsgAd* relation = Db().FindRelationByIds(*Db().FindNode(node), *Db().FindMessage(message));
        EXPECT_NE(relation, nullptr);
        auto data = editor::automation::MakeObject<editor::automation::VSgbCOMNodeTxMessageData, ISigbaseNodeTxMessageData>(
            "test", relation, &Db(), document.get());
        OnRemoveTxMessage(data.get(), protocolType, dialogs);
        com::LONG succeeded = -1;
        data->get_Succeeded(&succeeded);
        return succeeded;
    }
    /// Event 45 once per signal of the message, as a drag does; the editor maps where no handler did.
    std::vector<com::LONG> DragRx(const std::string& node, const std::string& message, bool protocolType = true)
    {
        std::vector<com::LONG> results;
        // A copy of the list, made before the first event, so that the loop visits the original
        // signals whatever the handler does to the document in between.
        const std::vector<editor::VMessageSignalAd*> placements = Db().FindMessage(message)->GetMessageSignals();
        for (editor::VMessageSignalAd* placement : placements) {
            auto data = editor::automation::MakeObject<editor::automation::VSgbCOMNodeRxMappedSignalData,
                ISigbaseNodeRxMappedSignalData>("test", placement, Db().FindNode(node), &Db(), document.get());
            OnAssignRxSignal(data.get(), protocolType, dialogs);
            com::LONG succeeded = -1;
            data->get_Succeeded(&succeeded);
            results.push_back(succeeded);
            // Decided for each signal on its own, as every signal has an event and an answer of
            // its own. Whether the mapping worked is left to the tests, which count the received
            // signals.
            if (succeeded == 0) {
                ComPtr<ISigbaseNodeRxMappedSignal> relation;
                com::LONG created = 0;
                database->CreateNodeRxMappedSignal(NodeObject(node).get(),
                    editor::automation::MessageSignalObject(*placement, document.get(), "test").get(), relation.put(),
                    &created);
            }
        }
        return results;
    }
    /// Event 47 for the mapping of the message's signal; the editor then deletes the mapping.
    void RemoveRx(const std::string& node, const std::string& message, std::size_t signalIndex,
        bool protocolType = true)
    {
        editor::VMessageSignalAd* placement = Db().FindMessage(message)->GetMessageSignals().at(signalIndex);
        // Looked up before the event, because the handler has to find the mapping still in place
        // in order to tell whether it is the node's last one for the message.
        editor::VNodeRxSignalAd* relation = Db().FindSubObject(*Db().FindNode(node), *placement);
        ASSERT_NE(relation, nullptr);
        auto data = editor::automation::MakeObject<editor::automation::VSgbCOMNodeRxMappedSignalData,
            ISigbaseNodeRxMappedSignalData>("test", relation, &Db(), document.get());
        OnRemoveRxSignal(data.get(), protocolType, dialogs);
        // The mapping to delete is taken from the event data again, so the deletion concerns
        // exactly the object the handler was given.
        ComPtr<ISigbaseNodeRxMappedSignal> object;
        ASSERT_EQ(data->get_NodeRxMappedSignal(object.put()), com::S_OK);
        com::LONG deleted = 0;
        database->DeleteNodeRxMappedSignal(object.get(), &deleted);
        EXPECT_TRUE(deleted);
    }
    // Only raises the event and returns the answer. The editor's own copy is not played here, so
    // after a result of 0 no new node exists.
    com::LONG InsertNode(const std::string& node)
    {
        auto data = editor::automation::MakeObject<editor::automation::VSgbCOMNodeData, ISigbaseNodeData>(
            "test", Db().FindNode(node), &Db(), document.get());
        OnInsertNode(data.get(), true, dialogs);
        com::LONG succeeded = -1;
        data->get_Succeeded(&succeeded);
        return succeeded;
    }
    // Wraps a node for the calls of the automation interface, such as DeleteNode and
    // CreateNodeTxMessage, which take objects and not the document's internal ones.
    ComPtr<ISigbaseNode> NodeObject(const std::string& name)
    {
        ComPtr<ISigbaseNode> node;
        EXPECT_EQ(editor::CreateObjectOfType(6, *Db().FindNode(name), *document).as(node), com::S_OK);
        return node;
    }
    ComPtr<ISigbaseMessage> MessageObject(const std::string& name)
    {
        return editor::automation::MessageObject(*Db().FindMessage(name), document.get(), "test");
    }

    std::unique_ptr<VSgbDatabaseDocument> document;
    ComPtr<editor::ISigbaseDatabase2> database;
    ScriptedDialogs dialogs;
    platform::ui::ScriptedUi ui;
    std::uint64_t now = 100000;
};

TEST_F(J1939EventTest, TxAssignmentActsOnTheChoice)
{
    struct Case
    {
        const char* name;
        const char* node;
        const char* message;
        bool asked;
        ScriptedDialogs::Answer answer;
        com::LONG succeeded;
        std::uint32_t eec1;
        bool engStillSends;
    };
    // The first two rows need no question: Std is no J1939 message, and Own already has the
    // address of the node it is given to. In the cancelled row the script still delivers choice 2,
    // which must have no effect. The last row puts Brake's address 0x10 in the lowest byte,
    // turning 0x18FEF100 into 0x18FEF110, and ends Eng's transmission.
    const Case cases[] = {
        {"standard message", "Brake", "Std", false, {}, 0, 0x18FEF100, true},
        {"source is the node's address", "Eng", "Own", false, {}, 0, 0x18FEF100, true},
        {"unchanged", "Brake", "EEC1", true, {true, 1}, 0, 0x18FEF100, true},
        {"cancelled", "Brake", "EEC1", true, {false, 2}, 1, 0x18FEF100, true},
        {"source set, other sender dropped", "Brake", "EEC1", true, {true, 2}, 0, 0x18FEF110, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Own carries Eng's address (0x21) but Brake sends it.
        Open(EventBody("BO_ " + Extended(0x18FEF221) + " Own: 8 Brake\n"));
        // The cases share one fixture, so an answer remembered from the row before could keep a
        // dialog from appearing.
        ResetMemory();
        dialogs.asked.clear();
        dialogs.answers = {c.answer};
        EXPECT_EQ(AssignTx(c.node, c.message), c.succeeded);
        EXPECT_EQ(!dialogs.asked.empty(), c.asked);
        // Checks both directions at once: the relation is there after 0 and absent after the
        // cancel.
        EXPECT_EQ(Transmits(c.node, c.message), c.succeeded == 0);
        EXPECT_EQ(CanId("EEC1"), c.eec1);
        EXPECT_EQ(Transmits("Eng", "EEC1"), c.engStillSends);
    }
}

TEST_F(J1939EventTest, AMessageOnlyReceivedElsewhereMovesToItsNewSender)
{
    // Free has no sender; Gauge receives it.
    Open(EventBody("BO_ " + Extended(0x18FEF300) + " Free: 8 Korvid__XXX\n"
        " SG_ F : 0|8@1+ (1,0) [0|0] \"\" Gauge\n"));
    ResetMemory();
    dialogs.asked.clear();
    dialogs.answers = {{true, 2}};
    // The answer is 0 although the identifier changes: the handler sets the source and leaves the
    // relation to the editor, so the message itself goes to Brake and no copy is made.
    EXPECT_EQ(AssignTx("Brake", "Free"), 0);
    EXPECT_FALSE(dialogs.asked.empty()) << "used elsewhere: asked";
    EXPECT_TRUE(Transmits("Brake", "Free"));
    EXPECT_EQ(CanId("Free"), 0x18FEF310u) << "Brake's address as the source";
    // The change must stay with the assigned message. EEC1, which has a sender of its own, keeps
    // its identifier and that sender.
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
    EXPECT_TRUE(Transmits("Eng", "EEC1"));
}

TEST_F(J1939EventTest, AMessageIsUsedElsewhereWhenAnotherNodeSendsOrReceivesIt)
{
    struct Case
    {
        const char* message;
        bool usedElsewhere;
    };
    const Case cases[] = {
        {"Lone", true}, // Eng sends it, nobody receives it
        {"Free", true}, // nobody sends it, Gauge receives it
        {"Orphan", false}, // neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // One file holds all three messages, so the rows differ only in which one is assigned.
        // Orphan is left with neither a sender nor a receiver once the placeholder node is
        // deleted.
        Open(EventBody("BO_ " + Extended(0x18FEF400) + " Lone: 8 Eng\n"
            "BO_ " + Extended(0x18FEF300) + " Free: 8 Korvid__XXX\n"
            " SG_ F : 0|8@1+ (1,0) [0|0] \"\" Gauge\n"
            "BO_ " + Extended(0x18FEF500) + " Orphan: 8 Korvid__XXX\n"));
        ResetMemory();
        dialogs.questions.clear();
        // Cancelling is enough here, because the question is recorded with its facts before it is
        // answered, and the document stays as it was.
        dialogs.answers = {{false, 2}};
        EXPECT_EQ(AssignTx("Brake", c.message), 1);
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].usedElsewhere, c.usedElsewhere);
        EXPECT_FALSE(Transmits("Brake", c.message));
    }
}

TEST_F(J1939EventTest, TxAssignmentOffersTheCopyAndDisablesTheUnchangedChoiceForAUsedMessage)
{
    Open(EventBody());
    dialogs.answers = {{true, 0}};
    // The result is 1 because the handler creates the copy and its relation by itself; a 0 would
    // make the editor assign the original message as well.
    EXPECT_EQ(AssignTx("Brake", "EEC1"), 1);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    const AssignQuestion& question = dialogs.questions[0];
    EXPECT_EQ(question.messageName, "'EEC1'");
    EXPECT_EQ(question.nodeName, "'Brake'");
    // The proposed name joins the message and the node with an underline. The script gives no
    // name, so this is also the name the copy gets.
    EXPECT_EQ(question.newName, "EEC1_Brake");
    EXPECT_TRUE(question.usedElsewhere); // Eng sends it, Gauge receives it
    EXPECT_TRUE(question.sourceSet); // source 0, not the null address: the dialog offers no unchanged choice
    // The copy is Brake's with its address as source; the original stays with Eng.
    EXPECT_EQ(CanId("EEC1_Brake"), 0x18FEF110u);
    EXPECT_TRUE(Transmits("Brake", "EEC1_Brake"));
    EXPECT_FALSE(Transmits("Brake", "EEC1"));
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
}

TEST_F(J1939EventTest, RememberedTxAnswerIsReusedUntilShiftIsHeld)
{
    Open(EventBody(
        "BO_ " + Extended(0x18FECA00) + " DM1: 8 Eng\nBO_ " + Extended(0x18FECB00) + " DM2: 8 Eng\n"));
    // The third value ticks the box that limits the dialog to assignments made with Shift held.
    // From here on choice 2 applies without a question.
    dialogs.answers = {{true, 2, true}};
    EXPECT_EQ(AssignTx("Brake", "EEC1"), 0);
    EXPECT_EQ(CanId("EEC1"), 0x18FEF110u);
    // No question: the stored choice moves the next message too.
    EXPECT_EQ(AssignTx("Brake", "DM1"), 0);
    // Still one question in all. DM1 has nevertheless changed from 0x18FECA00 to 0x18FECA10, so
    // the stored choice was carried out and the dialog was not simply skipped.
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(CanId("DM1"), 0x18FECA10u);
    // Shift brings the dialog back with the box ticked.
    dialogs.shift = true;
    // Confirms a different choice and clears the box, which replaces what was remembered on both
    // counts.
    dialogs.answers = {{true, 1, false}};
    EXPECT_EQ(AssignTx("Brake", "DM2"), 0);
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_TRUE(dialogs.questions[1].onlyWithShift);
    // The dialog opens on the choice remembered from the first answer, not on a fixed default.
    EXPECT_EQ(dialogs.questions[1].choice, 2);
    EXPECT_EQ(CanId("DM2"), 0x18FECB00u);
    EXPECT_FALSE(Memory().tx.onlyWithShift);
}

// One drag raises an event for each of the four signals, but only the first may ask; the other
// three follow its answer.
TEST_F(J1939EventTest, DraggingAMessageAsksOnceForAllItsSignals)
{
    Open(EventBody());
    dialogs.answers = {{true, 3}};
    // Four zeros: the handler changes the identifier and leaves all four mappings to the editor.
    EXPECT_EQ(DragRx("Eng", "RQST"), (std::vector<com::LONG>{0, 0, 0, 0}));
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"rx"}));
    // In a PDU1 identifier the second lowest byte is the destination. Eng's 0x21 goes there, so
    // 0x18EA0000 becomes 0x18EA2100 while the source in the lowest byte stays 0.
    EXPECT_EQ(CanId("RQST"), 0x18EA2100u);
    EXPECT_EQ(RxSignalCount("Eng"), 4u);
    // Brake sends RQST, but for a receiver's question that does not count as use elsewhere.
    EXPECT_FALSE(dialogs.questions[0].usedElsewhere);
    // The recorded question still holds the proposal, so this is the choice the dialog would open
    // on when nothing has been remembered.
    EXPECT_EQ(dialogs.questions[0].choice, 3);
}

// Moving the received message to the node fails when its new identifier is taken: every signal
// of the drag is refused and the message keeps its identifier.
TEST_F(J1939EventTest, ADragMovingTheMessageToATakenIdentifierIsRefusedForEachSignal)
{
    Open(EventBody("BO_ " + Extended(0x18EA2100) + " Taken: 8 Spare\n"));
    dialogs.answers = {{true, 3}};
    // The failure of the first signal is kept for the rest of the drag. With any 0 among the
    // results the editor would map that signal to a message that was never moved.
    EXPECT_EQ(DragRx("Eng", "RQST"), (std::vector<com::LONG>{1, 1, 1, 1}));
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"rx"}));
    EXPECT_EQ(CanId("RQST"), 0x18EA0000u);
    EXPECT_EQ(RxSignalCount("Eng"), 0u);
    // Reported once for the drag and not once for each of its four signals.
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_EQ(ui.texts()[0],
        "Message ID '" + IdentifierText(database.get(), 0x18EA2100)
            + "' is already used by message 'Taken'. Cannot assign new messsge ID.");
}

TEST_F(J1939EventTest, ACancelledDragAsksAgainAfterASecond)
{
    Open(EventBody());
    dialogs.answers = {{false}};
    // The single cancel answers all four signals, so no part of the message is mapped.
    EXPECT_EQ(DragRx("Eng", "RQST"), (std::vector<com::LONG>{1, 1, 1, 1}));
    EXPECT_EQ(RxSignalCount("Eng"), 0u);
    EXPECT_EQ(dialogs.asked.size(), 1u);
    // Within a second of the last drag it is the same drag: cancelled again unseen.
    now += 999;
    // No answer is left in the queue, and a question would also end as a cancel, so the results
    // alone prove little; it is the unchanged number of questions below that shows nobody was
    // asked.
    EXPECT_EQ(DragRx("Eng", "RQST"), (std::vector<com::LONG>{1, 1, 1, 1}));
    EXPECT_EQ(dialogs.asked.size(), 1u);
    // Exactly 1000 after the drag before it, which no longer counts as the same drag. The step of
    // 999 above is the last value that still does.
    now += 1000;
    dialogs.answers = {{true, 1}};
    EXPECT_EQ(DragRx("Eng", "RQST"), (std::vector<com::LONG>{0, 0, 0, 0}));
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(RxSignalCount("Eng"), 4u);
    EXPECT_EQ(CanId("RQST"), 0x18EA0000u);
    // The cancelled answer carried choice 0, which the script wrote into the question. Seeing 3
    // again shows that it was not taken over.
    EXPECT_EQ(dialogs.questions[1].choice, 3); // a cancel is not remembered as a choice
}

TEST_F(J1939EventTest, RxAnswerIsReusedWithoutShiftButACancelIsNot)
{
    Open(EventBody());
    // Confirms the unchanged choice with the box ticked, so drags without Shift should repeat it
    // from now on.
    dialogs.answers = {{true, 1, true}};
    EXPECT_EQ(DragRx("Eng", "RQST"), (std::vector<com::LONG>{0, 0, 0, 0}));
    EXPECT_EQ(dialogs.asked.size(), 1u);
    // Shift shows the dialog again (with the box cleared, as the Rx dialog always starts); Cancel.
    now += 2000;
    dialogs.shift = true;
    dialogs.answers = {{false}};
    // A different node receives this drag, and more than a second has passed, so it is a new drag
    // and not a repeat of the first one.
    EXPECT_EQ(DragRx("Spare", "RQST"), (std::vector<com::LONG>{1, 1, 1, 1}));
    EXPECT_FALSE(dialogs.questions[1].onlyWithShift);
    // The cancel is not repeated unseen: the dialog comes back.
    now += 2000;
    dialogs.shift = false;
    dialogs.answers = {{true, 1, true}};
    EXPECT_EQ(DragRx("Spare", "RQST"), (std::vector<com::LONG>{0, 0, 0, 0}));
    // The dialog appears here without Shift although the box had been ticked before the cancel.
    EXPECT_EQ(dialogs.asked.size(), 3u);
    // A confirmed answer is repeated unseen.
    now += 2000;
    // With the queue empty a question would be cancelled and the results below would be 1, so the
    // zeros can come only from the remembered answer.
    dialogs.answers.clear();
    EXPECT_EQ(DragRx("Brake", "RQST"), (std::vector<com::LONG>{0, 0, 0, 0}));
    EXPECT_EQ(dialogs.asked.size(), 3u);
    EXPECT_EQ(RxSignalCount("Brake"), 4u);
}

TEST_F(J1939EventTest, DraggedCopyIsMadeOnceAndReceivedWhole)
{
    Open(EventBody());
    dialogs.answers = {{true, 0, false, "RQST_Eng"}};
    // Every event answers 1, because the handler makes the copy and maps all its signals on the
    // first one. A 0 would let the editor map the original RQST to Eng as well.
    EXPECT_EQ(DragRx("Eng", "RQST"), (std::vector<com::LONG>{1, 1, 1, 1}));
    EXPECT_EQ(CanId("RQST_Eng"), 0x18EA2100u);
    EXPECT_EQ(RxSignalCount("Eng"), 4u);
    // The later signals of the drag must find the copy already made; a second copy would need
    // another name.
    EXPECT_EQ(Db().FindMessage("RQST_Eng_0000"), nullptr);
    EXPECT_EQ(CanId("RQST"), 0x18EA0000u);
}

// A PDU2 identifier, whose third lowest byte is 240 or more, has no destination address, and a
// standard frame has no J1939 addresses at all. There is nothing to ask, so the editor maps them
// alone. EEC1 has 0xFE in that byte, RQST only 0xEA.
TEST_F(J1939EventTest, PduTwoAndStandardReceiversAreNeverAsked)
{
    Open(EventBody());
    EXPECT_EQ(DragRx("Eng", "Std"), (std::vector<com::LONG>{0}));
    EXPECT_EQ(DragRx("Brake", "EEC1"), (std::vector<com::LONG>{0}));
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(RxSignalCount("Eng"), 1u);
    EXPECT_EQ(RxSignalCount("Brake"), 1u);
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
    // These events leave no trace of a drag in the memory either, so they cannot be taken for the
    // start of one.
    EXPECT_EQ(Memory().rxMessageId, 0);
}

TEST_F(J1939EventTest, GlobalDestinationIsSetOnce)
{
    Open(EventBody());
    dialogs.answers = {{true, 2}};
    EXPECT_EQ(DragRx("Eng", "RQST"), (std::vector<com::LONG>{0, 0, 0, 0}));
    // 0xFF is the global address, and it replaces only the destination byte.
    EXPECT_EQ(CanId("RQST"), 0x18EAFF00u);
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

TEST_F(J1939EventTest, AGlobalDestinationAlreadyTakenIsReportedAndNothingChanges)
{
    // RQST_All already has the identifier that RQST would get with the global destination.
    Open(EventBody("BO_ " + Extended(0x18EAFF00) + " RQST_All: 8 Spare\n"));
    dialogs.answers = {{true, 2}};
    EXPECT_EQ(DragRx("Eng", "RQST"), (std::vector<com::LONG>{1, 1, 1, 1}));
    EXPECT_EQ(CanId("RQST"), 0x18EA0000u);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_EQ(ui.texts()[0],
        "Message ID '" + IdentifierText(database.get(), 0x18EAFF00)
            + "' is already used by message 'RQST_All'. Cannot assign new messsge ID.");
}

TEST_F(J1939EventTest, RemovingTheLastSenderOffersTheNullAddresses)
{
    struct Case
    {
        const char* name;
        std::string more;
        bool spareSendsToo;
        const char* node;
        const char* message;
        std::vector<std::string> asked;
        std::uint32_t expected;
    };
    // 0xFE is the J1939 null address. This is RQST's identifier with both address bytes set to it:
    // 0x18EA0000 becomes 0x18EAFEFE.
    const std::string nullRequest = "BO_ " + Extended(0x18EAFEFE) + " RQST_Null: 8 Spare\n";
    // What is asked depends on who is left. With a receiver only the source is concerned (case 0),
    // without one both addresses are (case 2), and with another sender nothing is asked. When the
    // null identifier already belongs to another message, RQST cannot take it, so the user gets a
    // note and the identifier stays.
    const Case cases[] = {
        // Gauge still receives EEC1: only the source goes.
        {"received elsewhere", "", false, "Eng", "EEC1", {"remove-tx-0"}, 0x18FEF1FEu},
        // Nobody receives RQST: both addresses.
        {"nobody receives", "", false, "Brake", "RQST", {"remove-tx-2"}, 0x18EAFEFEu},
        // A default message of the null addresses exists: only a note.
        {"default message exists", nullRequest, false, "Brake", "RQST", {"unused-tx"}, 0x18EA0000u},
        // Nobody receives it and only its source is null already: both addresses still.
        {"source already null", "BO_ " + Extended(0x18EA21FE) + " RQST_Src: 8 Brake\n", false, "Brake", "RQST_Src",
            {"remove-tx-2"}, 0x18EAFEFEu},
        {"another sender is left", "", true, "Eng", "EEC1", {}, 0x18FEF100u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(EventBody(c.more));
        // The second sender is added through the automation interface, since the file text names
        // only one sender for each message.
        if (c.spareSendsToo)
            AddTransmission("Spare", "EEC1");
        ResetMemory();
        dialogs.asked.clear();
        // One confirmed answer serves every row: the note takes it as its acknowledgement, and the
        // row with another sender leaves it unused.
        dialogs.answers = {{true}};
        // The result is 0 whatever was asked, so the removal itself is always left to the editor;
        // the handler only adjusts the addresses.
        EXPECT_EQ(RemoveTx(c.node, c.message), 0);
        EXPECT_EQ(dialogs.asked, c.asked);
        EXPECT_EQ(CanId(c.message), c.expected);
    }
}

// A removal event whose data holds no relation (only the message or signal and the node, as an
// assignment's does) is no removal: nothing is asked, answered or changed.
// The event data of another host that answers one of its pieces with success and nothing: the
// rest comes from the editor's own data.
class DataWithoutAPiece : public ISigbaseNodeTxMessageData, public com::ObjectRoot
{
public:
    // The flag picks the missing piece: the database when true, the message when false. The other
    // one is passed through, so each object lacks exactly one.
    DataWithoutAPiece(ComPtr<ISigbaseNodeTxMessageData> inner, bool withoutDatabase)
        : mInner(std::move(inner))
        , mWithoutDatabase(withoutDatabase)
    {
    }
    // Offers the event data interface and the dispatch interface. The dispatch calls below are not
    // implemented, so only callers that use the interface's own methods are served.
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<ISigbaseNodeTxMessageData, com::IDispatch>(this, iid); }
    com::HRESULT GetTypeInfoCount(com::UINT*) override { return com::E_NOTIMPL; }
    com::HRESULT GetTypeInfo(com::UINT, com::LCID, com::ITypeInfo**) override { return com::E_NOTIMPL; }
    com::HRESULT GetIDsOfNames(com::REFIID, com::OLECHAR**, com::UINT, com::LCID, com::DISPID*) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT Invoke(com::DISPID, com::REFIID, com::LCID, std::uint16_t, com::DISPPARAMS*, com::VARIANT*,
        com::EXCEPINFO*, com::UINT*) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT get_Database(ISigbaseDatabase** database) override
    {
        // Success together with a null pointer is the point of this class: a caller that looks
        // only at the result code would go on to use the null.
        if (!mWithoutDatabase)
            return mInner->get_Database(database);
        *database = nullptr;
        return com::S_OK;
    }
    com::HRESULT get_Node(ISigbaseNode** node) override { return mInner->get_Node(node); }
    com::HRESULT get_Message(ISigbaseMessage** message) override
    {
        if (mWithoutDatabase)
            return mInner->get_Message(message);
        *message = nullptr;
        return com::S_OK;
    }
    com::HRESULT get_NodeTxMessage(ISigbaseNodeTxMessage** relation) override
    {
        return mInner->get_NodeTxMessage(relation);
    }
    // Passed on to the inner data, so an answer given by the handler would be visible to the test
    // through get_Succeeded.
    com::HRESULT put_Succeeded(com::LONG succeeded) override { return mInner->put_Succeeded(succeeded); }
    com::HRESULT get_Succeeded(com::LONG* succeeded) override { return mInner->get_Succeeded(succeeded); }

private:
    // Holds a reference, so the editor's data lives at least as long as this object.
    ComPtr<ISigbaseNodeTxMessageData> mInner;
    bool mWithoutDatabase;
};

// A removal whose event data lacks its database or its message changes nothing and asks nothing.
TEST_F(J1939EventTest, ARemovalWithoutItsDatabaseOrMessageDoesNothing)
{
    Open(EventBody());
    for (const bool withoutDatabase : { true, false }) {
        SCOPED_TRACE(withoutDatabase ? "no database" : "no message");
        dialogs.answers = {{true}};
        editor::VNodeTxMsgAd* relation = Db().FindRelationByIds(*Db().FindNode("Eng"), *Db().FindMessage("EEC1"));
        ASSERT_NE(relation, nullptr);
        // Built on the real relation of EEC1's only sender, a removal that would be asked about if
        // the data were complete. The missing piece is then the only reason for silence.
        auto inner = editor::automation::MakeObject<editor::automation::VSgbCOMNodeTxMessageData,
            ISigbaseNodeTxMessageData>("test", relation, &Db(), document.get());
        ComPtr<ISigbaseNodeTxMessageData> data;
        ASSERT_EQ(com::Object<DataWithoutAPiece>::CreateInstance(
                      nullptr, ISigbaseNodeTxMessageData::iid, data.putVoid(), inner, withoutDatabase),
            com::S_OK);
        // The value from before the event is kept and compared, so the test does not depend on
        // what fresh data starts with; it only demands that the handler leaves it alone.
        com::LONG before = -1;
        ASSERT_EQ(data->get_Succeeded(&before), com::S_OK);
        OnRemoveTxMessage(data.get(), true, dialogs);
        com::LONG after = -1;
        ASSERT_EQ(data->get_Succeeded(&after), com::S_OK);
        EXPECT_EQ(after, before);
        // The record is not cleared between the two rounds, so in the second one this still covers
        // the first.
        EXPECT_TRUE(dialogs.asked.empty());
        EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
    }
}

TEST_F(J1939EventTest, ARemovalWithoutItsRelationDoesNothing)
{
    Open(EventBody());
    dialogs.answers = {{true}};
    // The message and node of a true last sender, but given separately as an assignment gives
    // them, so no relation is behind them.
    auto data = editor::automation::MakeObject<editor::automation::VSgbCOMNodeTxMessageData,
        ISigbaseNodeTxMessageData>("test", Db().FindMessage("EEC1"), Db().FindNode("Eng"), &Db(),
        document.get());
    com::LONG before = -1;
    ASSERT_EQ(data->get_Succeeded(&before), com::S_OK);
    OnRemoveTxMessage(data.get(), true, dialogs);
    com::LONG after = -1;
    ASSERT_EQ(data->get_Succeeded(&after), com::S_OK);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
    // The same message and node with their relation: the last sender's removal is asked.
    EXPECT_EQ(RemoveTx("Eng", "EEC1"), 0);
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"remove-tx-0"}));

    // The same for the last received signal of a message.
    dialogs.answers = {{true, 1}};
    // Answered with the unchanged choice, so RQST keeps destination 0 while Eng receives all four
    // signals.
    DragRx("Eng", "RQST");
    // Leaves only the fourth mapping. Its removal is the one that asks, which makes the silence
    // below depend on the absent relation and not on other signals that remain.
    for (std::size_t i = 0; i < 3; ++i)
        RemoveRx("Eng", "RQST", i);
    dialogs.asked.clear();
    dialogs.answers = {{true}};
    editor::VMessageSignalAd* last = Db().FindMessage("RQST")->GetMessageSignals().at(3);
    auto signal = editor::automation::MakeObject<editor::automation::VSgbCOMNodeRxMappedSignalData,
        ISigbaseNodeRxMappedSignalData>("test", last, Db().FindNode("Eng"), &Db(), document.get());
    ASSERT_EQ(signal->get_Succeeded(&before), com::S_OK);
    OnRemoveRxSignal(signal.get(), true, dialogs);
    ASSERT_EQ(signal->get_Succeeded(&after), com::S_OK);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(CanId("RQST"), 0x18EA0000u);
    // The counterpart with the mapping in the event data: same signal, same node, and now the
    // question comes.
    RemoveRx("Eng", "RQST", 3);
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"remove-rx-0"}));
}

TEST_F(J1939EventTest, RemovalAnswerIsKeptWhenTheDialogIsSwitchedOff)
{
    // TP is a PDU1 message like RQST, sent by Brake and received by nobody, so its removal falls
    // under the same case and a remembered answer applies to it.
    Open(EventBody("BO_ " + Extended(0x18EB0000) + " TP: 8 Brake\n"));
    // Answers No and ticks the box, so a refusal is what gets remembered.
    dialogs.answers = {{false, 0, true}};
    RemoveTx("Brake", "RQST");
    EXPECT_EQ(CanId("RQST"), 0x18EA0000u);
    // The same case answers No without a dialog.
    RemoveTx("Brake", "TP");
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(CanId("TP"), 0x18EB0000u);
    // Shift shows it again.
    dialogs.shift = true;
    dialogs.answers = {{true}};
    RemoveTx("Brake", "TP");
    // The same removal of TP can be raised a second time because RemoveTx leaves the relation in
    // place. Now the Yes sets both address bytes of 0x18EB0000 to 0xFE.
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(CanId("TP"), 0x18EBFEFEu);
}

TEST_F(J1939EventTest, AddressChangeToATakenIdentifierIsRefused)
{
    // Without its sender EEC1 would get the source 0xFE, which Taken already has.
    Open(EventBody("BO_ " + Extended(0x18FEF1FE) + " Taken: 8 Spare\n"));
    dialogs.answers = {{true}};
    RemoveTx("Eng", "EEC1");
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"remove-tx-0"}));
    // The Yes was given, but the identifier is taken, so the message keeps its old one and the
    // reason is reported. Eng's removal itself is not prevented by this.
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_EQ(ui.texts()[0],
        "Message ID '" + IdentifierText(database.get(), 0x18FEF1FE)
            + "' is already used by message 'Taken'. Message ID of 'EEC1' cannot be changed.");
}

TEST_F(J1939EventTest, RemovingTheLastReceivedSignalOffersTheNullDestination)
{
    Open(EventBody());
    dialogs.answers = {{true, 1}};
    DragRx("Eng", "RQST"); // unchanged: destination 0
    // Makes sure the node receives all four signals, since the three silent removals below prove
    // nothing unless a fourth is left.
    ASSERT_EQ(RxSignalCount("Eng"), 4u);
    dialogs.asked.clear();
    // Not the last signal: nothing asked.
    RemoveRx("Eng", "RQST", 0);
    RemoveRx("Eng", "RQST", 1);
    RemoveRx("Eng", "RQST", 2);
    EXPECT_TRUE(dialogs.asked.empty());
    dialogs.answers = {{true}};
    RemoveRx("Eng", "RQST", 3);
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"remove-rx-0"}));
    // Only the destination byte becomes 0xFE. The source stays 0, as Brake still sends the
    // message.
    EXPECT_EQ(CanId("RQST"), 0x18EAFE00u);
}

TEST_F(J1939EventTest, RemovingAReceivedSignalWithTheNullDestinationAsksNothing)
{
    Open(EventBody());
    com::LONG accepted = 0;
    // Gives RQST the null destination before anyone receives it, so there is nothing left for the
    // last removal to change. The call reports refusal through accepted, which is why both results
    // are checked.
    ASSERT_EQ(MessageObject("RQST")->SetCanId(0x18EAFE00, &accepted), com::S_OK);
    ASSERT_TRUE(accepted);
    dialogs.answers = {{true, 1}};
    // Choice 1 keeps the identifier, so the null destination is still in place when the signals
    // are removed.
    DragRx("Spare", "RQST");
    dialogs.asked.clear();
    // Removes all four, because only the last one could ask.
    for (std::size_t i = 0; i < 4; ++i)
        RemoveRx("Spare", "RQST", i);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(CanId("RQST"), 0x18EAFE00u);
}

TEST_F(J1939EventTest, RemovingAReceivedSignalOfAPduTwoOrStandardMessageAsksNothing)
{
    // Each message here has a single signal, so removing it is at once the removal of the node's
    // last one. What keeps the question away is the kind of message.
    const struct
    {
        const char* node;
        const char* message;
        bool drag;
        std::uint32_t canId;
    } cases[] = {
        {"Gauge", "EEC1", false, 0x18FEF100u}, // PDU2, received from the file on
        {"Brake", "EEC1", true, 0x18FEF100u},  // PDU2, received by dragging
        {"Spare", "Std", true, 100u},          // a standard frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " " + c.message);
        Open(EventBody());
        // Gauge receives Speed from the file on, so only the other nodes need a drag first. That
        // drag has to go through unasked as well.
        if (c.drag)
            ASSERT_EQ(DragRx(c.node, c.message), (std::vector<com::LONG>{0}));
        dialogs.asked.clear();
        dialogs.answers = {{true}, {true}};
        RemoveRx(c.node, c.message, 0);
        EXPECT_TRUE(dialogs.asked.empty());
        EXPECT_EQ(RxSignalCount(c.node), 0u);
        EXPECT_EQ(CanId(c.message), c.canId);
        EXPECT_TRUE(ui.texts().empty());
    }
}

TEST_F(J1939EventTest, InsertNodeCopiesWithTheDialogsNameAndAddress)
{
    Open(EventBody());
    dialogs.answers = {{true, 0, false, "", "0x7F"}};
    // The handler made the copy itself, so the editor must not make another: the answer is 1.
    EXPECT_EQ(InsertNode("Eng"), 1);
    ASSERT_EQ(dialogs.inserts.size(), 1u);
    EXPECT_EQ(dialogs.inserts[0].newName, "Eng_Copy_1");
    EXPECT_EQ(dialogs.inserts[0].addressText, IdentifierText(database.get(), 0)); // the lowest free address
    EXPECT_EQ(dialogs.inserts[0].nodeName, "'Eng'");
    ASSERT_NE(Db().FindNode("Eng_Copy_1"), nullptr);
    // The copied node gets its own copy of each J1939 message the node sends, named after message
    // and node, with the new address 0x7F in the source byte.
    EXPECT_EQ(CanId("EEC1_Eng_Copy_1"), 0x18FEF17Fu);
    // A standard frame has no source address to change, so it is not copied; the new node becomes
    // a further sender of Std itself.
    EXPECT_TRUE(Transmits("Eng_Copy_1", "Std"));
}

// An address typed above 255 keeps its low 8 bits: 1000 gives 232 (0xE8).
TEST_F(J1939EventTest, InsertNodeKeepsTheLowEightBitsOfTheAddress)
{
    Open(EventBody());
    dialogs.answers = {{true, 0, false, "", "1000"}};
    EXPECT_EQ(InsertNode("Eng"), 1);
    ASSERT_NE(Db().FindNode("Eng_Copy_1"), nullptr);
    // Only the source byte differs from EEC1. The upper bits of 1000, which is 0x3E8, must not run
    // over into the byte before it, which would change the message's number.
    EXPECT_EQ(CanId("EEC1_Eng_Copy_1"), 0x18FEF1E8u);
}

TEST_F(J1939EventTest, InsertNodeCancelledOrUnchangedLeavesTheCopyToTheEditor)
{
    Open(EventBody());
    dialogs.answers = {{false}, {true, 1}};
    // A cancel gives 1, which stops the whole insertion, so the editor makes no copy either.
    EXPECT_EQ(InsertNode("Eng"), 1);
    EXPECT_EQ(Db().FindNode("Eng_Copy_1"), nullptr);
    // The unchanged choice gives 0 and leaves the copying to the editor. The node is still missing
    // below only because the helper does not play that step.
    EXPECT_EQ(InsertNode("Eng"), 0);
    EXPECT_EQ(Db().FindNode("Eng_Copy_1"), nullptr);
    EXPECT_EQ(Memory().insertNode.lastChoice, 1);
}

// An insert event that hands no node asks nothing and copies nothing.
TEST_F(J1939EventTest, InsertNodeWithoutANodeAsksNothing)
{
    Open(EventBody());
    // A confirmed copy is ready in the queue, so the handler would create a node if it asked.
    dialogs.answers = {{true, 0, false, "", "0x7F"}};
    const std::size_t nodes = Db().GetNodeAds().size();
    auto data = editor::automation::MakeObject<editor::automation::VSgbCOMNodeData, ISigbaseNodeData>(
        "test", nullptr, &Db(), document.get());
    OnInsertNode(data.get(), true, dialogs);
    com::LONG succeeded = -1;
    data->get_Succeeded(&succeeded);
    // The event is left to the editor, as it is when the handler has no part in it.
    EXPECT_EQ(succeeded, 0);
    EXPECT_TRUE(dialogs.inserts.empty());
    EXPECT_EQ(Db().GetNodeAds().size(), nodes);
}

TEST_F(J1939EventTest, InsertNodeChecksNameAndAddress)
{
    Open(EventBody());
    struct Case
    {
        const char* name;
        const char* nodeName;
        const char* address;
        int expected;
    };
    // A result of 0 accepts the entry, and any other is the number of the text to show. Each
    // refused row has one fault and is otherwise good. Addresses 254 and 255 pass because they are
    // the null and the global address, not one node's own. 1000 is compared whole, so its low byte
    // plays no part, and 0x10000 is the first value beyond 16 bits. The long name has 34
    // characters.
    const Case cases[] = {
        {"free hexadecimal", "Copy", "0x7F", 0},
        {"free octal", "Copy", "017", 0},
        {"null address is not checked", "Copy", "254", 0},
        {"global address is not checked", "Copy", "255", 0},
        {"taken address", "Copy", "0x21", 2015},
        {"above 8 bits: checked as typed, no node has it", "Copy", "1000", 0},
        {"largest 16-bit value", "Copy", "0xFFFF", 0},
        {"does not fit 16 bits", "Copy", "0x10000", 2016},
        {"negative", "Copy", "-1", 2016},
        {"no number", "Copy", "zz", 2016},
        {"empty address", "Copy", "", 2016},
        {"name taken in any case", "eng", "0x7F", 2012},
        {"empty name", "", "0x7F", 2013},
        {"digit first", "1Copy", "0x7F", 2014},
        {"too long", "N234567890123456789012345678901234", "0x7F", 2011},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckInsertNode(database.get(), c.nodeName, c.address), c.expected);
        // Only refusals are looked up, since 0 stands for no text.
        if (c.expected != 0)
            EXPECT_NE(EnglishText(c.expected), "") << "the refusal is shown with its text";
    }
}

TEST_F(J1939EventTest, NewMessageNameChecks)
{
    Open(EventBody());
    struct Case
    {
        const char* name;
        int expected;
    };
    const Case cases[] = {
        {"EEC1_Brake", 0},
        {"_x", 0},
        {"eec1", 2007},
        {"???", 2009},
        {"", 2008},
        {"M2345678901234567890123456789012X", 2006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckNewMessageName(database.get(), c.name), c.expected);
    }
}

TEST_F(J1939EventTest, NothingHappensOutsideTheProtocolTypeMode)
{
    Open(EventBody());
    auto data = editor::automation::MakeObject<editor::automation::VSgbCOMNodeTxMessageData, ISigbaseNodeTxMessageData>(
        "test", Db().FindMessage("EEC1"), Db().FindNode("Brake"), &Db(), document.get());
    // The second argument is the protocol type mode. With it off, an assignment that would
    // otherwise ask, as EEC1 belongs to Eng, passes in silence, and so does the copying of a node.
    OnAssignTxMessage(data.get(), false, dialogs);
    auto node = editor::automation::MakeObject<editor::automation::VSgbCOMNodeData, ISigbaseNodeData>(
        "test", Db().FindNode("Eng"), &Db(), document.get());
    OnInsertNode(node.get(), false, dialogs);
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(J1939EventTest, OutsideTheProtocolTypeModeRemovalsAndMappingsAskNothing)
{
    Open(EventBody());
    // This preparation runs in the mode: Eng receives RQST unchanged and then loses three of its
    // four signals, so the next removal is one that would ask.
    dialogs.answers = {{true, 1}};
    DragRx("Eng", "RQST");
    for (std::size_t i = 0; i < 3; ++i)
        RemoveRx("Eng", "RQST", i);
    const std::uint32_t rqst = CanId("RQST");
    dialogs.asked.clear();
    // Enough answers for all three events, so a handler that asked would also be free to act, and
    // the identifiers below would show it.
    dialogs.answers = {{true, 1}, {true, 1}, {true, 1}};
    // In the mode each of these asks: the last received signal, a PDU1 mapping, the last sender.
    RemoveRx("Eng", "RQST", 3, false);
    DragRx("Gauge", "RQST", false);
    EXPECT_EQ(RemoveTx("Eng", "EEC1", false), 0);
    EXPECT_TRUE(dialogs.asked.empty());
    // Compared with the value read before the three events, so it covers the removed mapping and
    // the new one together.
    EXPECT_EQ(CanId("RQST"), rqst);
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
}

} // namespace
} // namespace j1939
