// Message-signal rows: the relation's columns beside the mapped signal's, edits that change the
// signal in every message, what may change, packet icons and the nodes linked as receivers.
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor {
namespace {

// The shared database for the tests: M1 carries two 8-bit signals, M2 one 16-bit signal; N1 sends
// both messages, N2 receives every signal, and N3 has no link at all, which the receiver test
// relies on. No attribute is defined, so rows show their fixed columns alone unless a test appends
// definitions. The text ends in a line break so that further lines can be appended directly.
constexpr char kMappingBody[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
 SG_ Mapped : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N1
 SG_ Carrier : 0|16@1+ (1,0) [0|65535] "" N2
)";

class MessageSignalViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kMappingBody, "mappings.dbc");
    }
    // Finds a relation by walking the whole list and comparing both names. ADD_FAILURE is used
    // because ASSERT macros cannot appear in a function that returns a value; the first relation
    // is then returned so that the reference stays valid and the test goes on, already marked as
    // failed. The list must therefore hold at least one mapping.
    VMessageSignalAd& Mapping(const std::string& message, const std::string& signal)
    {
        for (VMessageSignalAd* relation : db().GetMessageSignalList())
            if (relation->GetMessageAd().GetName() == message && relation->GetSignalAd().GetName() == signal)
                return *relation;
        ADD_FAILURE() << "no mapping " << message << "::" << signal;
        return *db().GetMessageSignalList().front();
    }
    // Makes a new view over the relation in whatever document is current at the time of the call.
    // Tests that load another body or add definitions do so first and ask for the view afterwards.
    std::unique_ptr<VSgbViewMessageSignal> View(const std::string& message, const std::string& signal)
    {
        return std::make_unique<VSgbViewMessageSignal>(Mapping(message, signal), *document, 14, 30);
    }
    /// A definition of the message-signal relation itself (no file format carries one); before any
    /// mapping reads its attributes, so each row gets one own attribute column.
    void AddMappingDefinition()
    {
        VAttrDef row;
        row.dbId = testing::Key(9009);
        // Each value is stored together with DBSTATUS_S_OK, the OLE DB status for a column that
        // holds a real value.
        row.name.Set("MappingDelay", DBSTATUS_S_OK);
        row.objectType = { 9, DBSTATUS_S_OK };
        row.valueType = { 0, DBSTATUS_S_OK };
        // The definition goes straight into the database's list, not through a document command,
        // so the tests do not count it among their edits.
        db().GetAttrDefList().AddDataAd(*new VAttrDefAd(row, nullptr, db()));
    }
};

TEST_F(MessageSignalViewTest, RowTextsJoinTheRelationAndTheSignal)
{
    // Column 3 holds the start bit, which belongs to the relation, and column 4 the length, which
    // belongs to the signal. For Speed, written as 0|8 in the body, they read "0" and "8", and the
    // owner checks below tell the two apart.
    auto view = View("M1", "Speed");
    EXPECT_EQ(view->GetCaption(), "M1::Speed");
    EXPECT_EQ(view->GetQualifiedName(), "M1::Speed");
    EXPECT_EQ(view->GetPropertyColumnCount(), 14);
    VSgbTextList texts;
    view->GetPropertyTexts(texts, 30);
    ASSERT_EQ(texts.size(), 14u);
    EXPECT_EQ(texts[0], "Speed");
    EXPECT_EQ(texts[1], "M1");
    EXPECT_EQ(texts[3], "0");
    EXPECT_EQ(texts[4], "8");
    EXPECT_EQ(texts[12], "km/h");
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // beginning of the description and leaves the rest open.
    EXPECT_EQ(view->GetDescription().rfind("Message Signal: Speed [M1],     Startbit: 0", 0), 0u);
    EXPECT_EQ(view->GetColumnOwner(3), ColumnOwnerSelf);
    EXPECT_EQ(view->GetColumnOwner(4), ColumnOwnerMember);
    EXPECT_EQ(view->GetIconIndex(false), 14);
    EXPECT_EQ(view->GetIconIndex(true), 15);
    EXPECT_EQ(view->GetTreeMenuId(), 128);
    // The Tx and Rx variants are built over the same relation as the plain row: the Tx one differs
    // by its icon, 20 instead of 14, and the Rx one refuses deletion.
    EXPECT_EQ(VSgbViewMessageSignalTx(Mapping("M1", "Speed"), *document).GetIconIndex(false), 20);
    EXPECT_FALSE(VSgbViewMessageSignalRx(Mapping("M1", "Speed"), *document).CanDelete());
    struct Case
    {
        int listKind;
        int columns;
    };
    // The view was built with 30, yet the list kind passed to each call decides the columns. The
    // body defines no attributes, so the title count equals the fixed count even for the kinds
    // above 10, which would otherwise add attribute columns.
    for (const Case& c : { Case { 5, 5 }, Case { 10, 7 }, Case { 15, 7 }, Case { 20, 13 }, Case { 25, 13 },
             Case { 30, 14 } }) {
        SCOPED_TRACE(c.listKind);
        VSgbColumnTitles titles;
        view->GetColumnTitles(titles, c.listKind);
        EXPECT_EQ(titles.size(), static_cast<std::size_t>(c.columns));
        // A row has one text per column.
        VSgbTextList texts;
        view->GetPropertyTexts(texts, c.listKind);
        EXPECT_EQ(texts.size(), static_cast<std::size_t>(c.columns));
    }
}

TEST_F(MessageSignalViewTest, WhatMayChange)
{
    auto view = View("M1", "Speed");
    struct Case
    {
        int column;
        int code;
    };
    // Code 0 is expected for the start bit (3), the length (4) and columns 8 and 13, and 205 for
    // the signal name (0), the message name (1), column 2 and the unit (12). Column 14 lies just
    // past the fixed columns, which run from 0 to 13, and also gives 0.
    for (const Case& c : { Case { 0, 205 }, Case { 1, 205 }, Case { 2, 205 }, Case { 3, 0 }, Case { 4, 0 },
             Case { 8, 0 }, Case { 12, 205 }, Case { 13, 0 }, Case { 14, 0 } }) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(view->CheckModifiable(c.column).Type(), c.code);
    }
}

TEST_F(MessageSignalViewTest, EditsOfTheSignalShowInEveryMessage)
{
    VMessageSignalAd* second = nullptr;
    // Maps the one Speed signal into M2 as well, so two relations share a single signal object.
    // Results below 120 count as success here; the fatal checks stop the test before a null
    // relation could be dereferenced.
    ASSERT_LT(document->CreateDataAd(*db().FindMessage("M2"), Mapping("M1", "Speed").GetSignalAd(), false, second, nullptr)
                  .Type(),
        120);
    ASSERT_NE(second, nullptr);
    auto first = View("M1", "Speed");
    VSgbViewMessageSignal other(*second, *document, 14, 30);
    // Counted after the second mapping was made, so that the difference of one below is the factor
    // edit alone.
    const std::size_t before = UndoSteps();
    EXPECT_EQ(first->SetFactorText("2", nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_EQ(other.GetFactorText(), "2");
    EXPECT_EQ(first->SetCommentText("Vehicle speed", nullptr).Type(), 0);
    EXPECT_EQ(other.GetComment(), "Vehicle speed");
    // Saved before the undo steps, so the file must hold the edited factor 2.
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    bool found = false;
    for (VSignalAd* signal : reopened->GetSignalList())
        if (signal->GetName() == "Speed") {
            found = true;
            EXPECT_EQ(signal->GetFactor(), 2);
        }
    EXPECT_TRUE(found);
    // Steps come back in reverse order: the first undo takes back the comment, the second the
    // factor, which returns to the 1 of the body. The mapping into M2 was an earlier step and
    // stays, so the other row can still be read.
    Undo();
    Undo();
    EXPECT_EQ(other.GetFactorText(), "1");
}

// The attribute columns after the relation's own are the mapped signal's: a value typed there is the
// signal's, seen in its own row too.
TEST_F(MessageSignalViewTest, TheSignalsAttributeColumnsWriteTheSignal)
{
    // Scale is defined for signals with the default 1; the 7 typed later differs from it, so
    // reading 7 back proves that the value was stored.
    OpenBody(std::string(kMappingBody) + "BA_DEF_ SG_ \"Scale\" INT 0 100;\nBA_DEF_DEF_ \"Scale\" 1;\n",
        "mapping_attributes.dbc");
    AddMappingDefinition();
    VMessageSignalAd& mapping = Mapping("M1", "Speed");
    auto view = View("M1", "Speed");
    VSgbTextList texts;
    view->GetAttributeValueTexts(texts, 30);
    // One column for the relation's MappingDelay and one for the signal's Scale.
    ASSERT_EQ(texts.size(), 2u);
    const unsigned scale = 1; // the signal's only attribute, after the relation's own
    EXPECT_TRUE(view->CanEditAttribute(0));
    // The index counts attribute columns only, not the fixed ones, so 1 means Scale. The row is
    // identified by the relation's own keys although the value ends up at the signal.
    EXPECT_LT(view->SetAttributeValueText(
                      *mapping.GetDbID(), scale, "7", *mapping.GetOptID1(), *mapping.GetOptID2(), nullptr)
                  .Type(),
        120);
    EXPECT_EQ(view->GetAttributeValueText(scale), "7");
    VSgbViewSignal signal(mapping.GetSignalAd(), *document, 30);
    // The same attribute has index 0 here, because the signal's own row has no relation attributes
    // in front of it.
    EXPECT_EQ(signal.GetAttributeValueText(0), "7");
}

// The signal's attribute columns of the row offer the signal's choices; they are not edited in place and
// belong to the signal.
TEST_F(MessageSignalViewTest, TheSignalsAttributeColumnsOfferItsChoicesAndBelongToIt)
{
    // The enumeration second, then first among the signal's attributes.
    const char* const scale = "BA_DEF_ SG_ \"Scale\" INT 0 100;\n";
    const char* const mode = "BA_DEF_ SG_ \"Mode\" ENUM \"off\",\"on\";\n";
    // Both orders are tried so that a wrong offset between the row's index and the signal's cannot
    // pass by chance. With the enumeration second the row's attributes are MappingDelay, Scale,
    // Mode; with it first they are MappingDelay, Mode, Scale.
    for (const bool enumerationFirst : { false, true }) {
        SCOPED_TRACE(enumerationFirst ? "enumeration first" : "enumeration second");
        const std::string definitions
            = enumerationFirst ? std::string(mode) + scale : std::string(scale) + mode;
        OpenBody(std::string(kMappingBody) + definitions
                + "BA_DEF_DEF_ \"Scale\" 1;\nBA_DEF_DEF_ \"Mode\" \"off\";\n",
            enumerationFirst ? "mapping_choices_enum_first.dbc" : "mapping_choices.dbc");
        AddMappingDefinition();
        VMessageSignalAd& mapping = Mapping("M1", "Speed");
        auto view = View("M1", "Speed");
        VSgbTextList texts;
        view->GetAttributeValueTexts(texts, 30);
        ASSERT_EQ(texts.size(), 3u);
        const unsigned own = 1; // the relation's own first, the signal's two last
        VSgbViewSignal signal(mapping.GetSignalAd(), *document, 30);
        // Owners are asked by column number over the whole row, while attribute calls count from
        // the first attribute. With 14 fixed columns and one attribute of the relation, the
        // signal's two attributes are columns 15 and 16.
        const unsigned fixed = static_cast<unsigned>(view->GetPropertyColumnCount());
        int enumerations = 0;
        for (unsigned i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            VSgbTextList fromSignal;
            const bool listed = signal.GetAttributeEnumTexts(i, fromSignal);
            enumerations += listed ? 1 : 0;
            VSgbTextList fromRow;
            // The row must agree with the signal both in the returned flag and in the texts, for
            // the integer attribute as well as for the enumeration.
            EXPECT_EQ(view->GetAttributeEnumTexts(own + i, fromRow), listed);
            EXPECT_EQ(fromRow, fromSignal);
            EXPECT_FALSE(view->CanEditAttribute(own + i));
            EXPECT_EQ(view->GetColumnOwner(fixed + own + i), ColumnOwnerMember);
        }
        // Guards the comparisons above: had neither attribute offered choices, the row and the
        // signal would agree without proving anything.
        EXPECT_EQ(enumerations, 1);
        VSgbTextList first;
        // Shows that the signal's attributes keep the order of their definitions: index 0 offers
        // choices only when Mode is defined first.
        EXPECT_EQ(signal.GetAttributeEnumTexts(0, first), enumerationFirst);
    }
}

// The attribute columns follow the fixed ones from list kind 11 on: the relation's own definitions,
// then the signal's; the message's and the node's definitions are not the row's.
TEST_F(MessageSignalViewTest, TheAttributeColumnsAreTheRelationsThenTheSignals)
{
    // The message's Cycle stands between the two signal definitions and the node's Addr after
    // them, so a list that failed to filter by object type would show them. Speed has its own
    // Scale of 7, while Mode is left to its default "on".
    OpenBody(std::string(kMappingBody) + "BA_DEF_ SG_ \"Scale\" INT 0 100;\nBA_DEF_ BO_ \"Cycle\" INT 0 1000;\n"
            + "BA_DEF_ SG_ \"Mode\" ENUM \"off\",\"on\";\nBA_DEF_ BU_ \"Addr\" HEX 0 255;\n"
            + "BA_DEF_DEF_ \"Scale\" 1;\nBA_DEF_DEF_ \"Cycle\" 10;\nBA_DEF_DEF_ \"Mode\" \"on\";\n"
            + "BA_DEF_DEF_ \"Addr\" 0;\nBA_ \"Scale\" SG_ 100 Speed 7;\n",
        "mapping_columns.dbc");
    AddMappingDefinition();
    auto view = View("M1", "Speed");
    const std::vector<std::string> none;
    const std::vector<std::string> all { "MappingDelay", "Scale", "Mode" };
    // Kinds 10 and 11 share the same 7 fixed columns and differ only in the attributes, which pins
    // the boundary. For kind 30 the total is 14 + 3 = 17.
    const struct
    {
        int listKind;
        std::size_t fixed;
        const std::vector<std::string>* attributes;
    } cases[] = { { 5, 5, &none }, { 10, 7, &none }, { 11, 7, &all }, { 20, 13, &all }, { 30, 14, &all } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listKind);
        VSgbColumnTitles titles;
        // Titles can be asked for without a row, from the document alone; the row's own titles
        // must then match them in number.
        VSgbViewMessageSignal::GetMessageSignalColumns(*document, titles, c.listKind);
        ASSERT_EQ(titles.size(), c.fixed + c.attributes->size());
        EXPECT_EQ(titles[0].title, "Signal");
        std::vector<std::string> tail;
        for (std::size_t i = c.fixed; i < titles.size(); ++i)
            tail.push_back(titles[i].title);
        EXPECT_EQ(tail, *c.attributes);
        VSgbColumnTitles fromRow;
        view->GetColumnTitles(fromRow, c.listKind);
        EXPECT_EQ(fromRow.size(), titles.size());
    }
    // One text per column in the row, the signal's values under the signal's titles.
    VSgbTextList texts;
    view->GetItemTexts(texts, 30);
    // Index 14 is MappingDelay, 15 is Scale with the value set for Speed, and 16 is Mode with its
    // default.
    ASSERT_EQ(texts.size(), 17u);
    EXPECT_EQ(texts[15], "7");
    EXPECT_EQ(texts[16], "on");
}

TEST_F(MessageSignalViewTest, StartBitEditsTheRelationOnly)
{
    auto view = View("M1", "Mapped");
    EXPECT_EQ(view->SetStartBitText("16", nullptr).Type(), 0);
    EXPECT_EQ(view->GetStartBitText(), "16");
    // An unchanged start bit makes no command.
    const std::size_t steps = UndoSteps();
    EXPECT_EQ(view->SetStartBitText("16", nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), steps);
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    // Mapped occurs in M1 alone, so the name is enough to pick the relation in the saved database.
    for (VMessageSignalAd* relation : reopened->GetMessageSignalList()) {
        if (relation->GetSignalAd().GetName() == "Mapped") {
            EXPECT_EQ(relation->GetStartBit(), 16);
        }
    }
    // A single undo is enough to return from 16 to 8, because the repeated edit added no step of
    // its own.
    Undo();
    EXPECT_EQ(view->GetStartBitText(), "8");
}

TEST_F(MessageSignalViewTest, ANodeThatAlreadyReceivesItIsRefused)
{
    auto view = View("M1", "Speed");
    VSgbViewNode receiver(*db().FindNode("N2"), *document, 30);
    const std::size_t steps = UndoSteps();
    // The drop effect still offers a link for a node that is already linked. The refusal comes
    // only with the drop itself, as result 3, one message to the user and no undo step.
    EXPECT_EQ(receiver.GetDropEffect(0, *view), DropLink);
    EXPECT_EQ(view->Drop(receiver, nullptr).Type(), 3);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("'M1::Speed' is already being used"), std::string::npos);
    EXPECT_EQ(UndoSteps(), steps);

    // N3 receives nothing in the body, so the link is new, and one undo must remove it again.
    VSgbViewNode newcomer(*db().FindNode("N3"), *document, 30);
    EXPECT_LT(view->InsertLink(newcomer, nullptr).Type(), 120);
    EXPECT_NE(db().FindSubObject(newcomer.GetData(), view->GetData()), nullptr);
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    VNodeAd* saved = reopened->FindNode("N3");
    ASSERT_NE(saved, nullptr);
    // The flag is set anew for each relation of Speed, which is enough as Speed is mapped only in
    // M1.
    bool receives = false;
    for (VMessageSignalAd* relation : reopened->GetMessageSignalList())
        if (relation->GetSignalAd().GetName() == "Speed")
            receives = reopened->FindSubObject(*saved, *relation) != nullptr;
    EXPECT_TRUE(receives);
    Undo();
    EXPECT_EQ(db().FindSubObject(newcomer.GetData(), view->GetData()), nullptr);
}

TEST_F(MessageSignalViewTest, PacketIcons)
{
    // The row is changed as a copy and has to be written back with SetRow. With this value type
    // the mapping of Carrier shows the icons 62 and 63 instead of 14 and 15.
    VSignal row = Mapping("M2", "Carrier").GetSignalAd().GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK);
    Mapping("M2", "Carrier").GetSignalAd().SetRow(row);
    auto packet = View("M2", "Carrier");
    EXPECT_EQ(packet->GetIconIndex(false), 62);
    EXPECT_EQ(packet->GetIconIndex(true), 63);

    // A member of the packet signal mapped into a message.
    ui.answer(platform::ui::IDYES);
    VSgbViewSignal member(Mapping("M1", "Speed").GetSignalAd(), *document, 30);
    VSgbViewSignal carrier(Mapping("M2", "Carrier").GetSignalAd(), *document, 30);
    VSignalAd& speed = member.GetData();
    ASSERT_EQ(member.Drop(static_cast<VSgbViewDataRoot&>(carrier), nullptr).Type(), 0) << (ui.texts().empty() ? "" : ui.texts().back());
    // The icons below depend on Speed now being a member of a packet signal, so the test stops
    // here if the drop did not make it one.
    ASSERT_TRUE(db().IsSubsignal(speed));
    VMessageSignalAd* mapping = nullptr;
    // The relation is created after the drop and returned through the pointer, so the view is
    // built over exactly this one and not over one looked up by name.
    ASSERT_LT(document->CreateDataAd(*db().FindMessage("M1"), speed, false, mapping, nullptr).Type(), 120);
    ASSERT_NE(mapping, nullptr);
    VSgbViewMessageSignal subsignal(*mapping, *document, 14, 30);
    EXPECT_EQ(subsignal.GetIconIndex(false), 64);
    EXPECT_EQ(subsignal.GetIconIndex(true), 65);
}

TEST_F(MessageSignalViewTest, TheListIsTheMessagesSignals)
{
    auto view = View("M1", "Speed");
    testing::RecordingList list;
    view->FillListView(list, nullptr);
    EXPECT_NE(std::find(list.calls.begin(), list.calls.end(), "fill message signal"), list.calls.end());
    VSgbColumnTitles titles;
    view->GetAllColumnTitles(titles);
    // The full title list has to be longer than the 14 fixed columns of the row, although this
    // database defines no attributes.
    ASSERT_GE(titles.size(), 15u);
    EXPECT_EQ(titles[2].title, "Multiplexing/Group");
}

TEST_F(MessageSignalViewTest, DeletingAMappingKeepsTheSignal)
{
    // The precondition for deleting without an answer prepared: the question about the senders,
    // covered by the next test, belongs to databases that have the table of sent signals.
    ASSERT_FALSE(db().HasNodeTxSigTable());
    const std::size_t signals = db().GetSignalList().size();
    const std::size_t mappings = db().GetMessageSignalList().size();
    {
        auto view = View("M1", "Mapped");
        EXPECT_LT(view->Delete(nullptr).Type(), 120);
    }
    EXPECT_EQ(db().GetMessageSignalList().size(), mappings - 1);
    EXPECT_EQ(db().GetSignalList().size(), signals);
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    EXPECT_EQ(reopened->GetMessageSignalList().size(), mappings - 1);
    Undo();
    EXPECT_EQ(db().GetMessageSignalList().size(), mappings);
}

TEST_F(MessageSignalViewTest, DeletingAMappingAsksWhetherItsSendersStop)
{
    // No DLC question and no deletion confirmation in between: only the senders' question.
    app.Settings().automaticDlcAdaption = false;
    app.Settings().noConfirmForObjectsDeletion = false;
    struct Case
    {
        const char* name;
        bool mappedElsewhere;
        int answer;
        bool stillSent;
    };
    // The third case answers Yes just like the first, yet N1 keeps sending: with Mapped also in
    // M2, the signal is still carried by a message after the one in M1 is gone.
    for (const Case& c : { Case { "Yes stops the sender", false, platform::ui::IDYES, false },
             Case { "No keeps it", false, platform::ui::IDNO, true },
             Case { "another message still carries it", true, platform::ui::IDYES, true } }) {
        SCOPED_TRACE(c.name);
        // The old document is released before the fixture's path and database are replaced. Each
        // case starts from a fresh database, so no link or undo step carries over.
        document.reset();
        path = testing::WriteDbc(std::string(testing::kHeader) + kMappingBody, std::string("senders_") + c.name + ".dbc");
        testing::TestTableContent content;
        content.writable = true;
        // An empty list, as opposed to none at all, gives the database a table of sent signals
        // without rows; the check on HasNodeTxSigTable confirms it.
        content.nodeTxSignals = std::vector<VNodeSig> {};
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0) << ::testing::PrintToString(ui.texts());
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        ASSERT_TRUE(db().HasNodeTxSigTable());
        VSignalAd& signal = Mapping("M1", "Mapped").GetSignalAd();
        VNodeAd& n1 = *db().FindNode("N1");
        // Each case must start with N1 sending Mapped. The link is created only when loading has
        // not already made it, which avoids a duplicate.
        if (!db().FindNodeTxSig(n1, signal)) {
            VNodeTxSigAd* sent = nullptr;
            ASSERT_LT(document->CreateDataAd(n1, signal, sent, nullptr).Type(), 120);
        }
        if (c.mappedElsewhere) {
            VMessageSignalAd* second = nullptr;
            ASSERT_LT(document->CreateDataAd(*db().FindMessage("M2"), signal, false, second, nullptr).Type(), 120);
        }
        // Texts from the preparation are dropped, so that the count of one below covers the
        // deletion alone.
        ui.clear();
        ui.answer(c.answer);
        {
            auto view = View("M1", "Mapped");
            EXPECT_LT(view->Delete(nullptr).Type(), 120);
        }
        // The question appears in all three cases, even where another message still carries the
        // signal; only the outcome differs.
        ASSERT_EQ(ui.texts().size(), 1u) << ::testing::PrintToString(ui.texts());
        EXPECT_NE(ui.texts().back().find("remove the unmapped Tx signals of 'Mapped'"), std::string::npos);
        EXPECT_EQ(db().FindNodeTxSig(n1, signal) != nullptr, c.stillSent);
        // One undo brings back both the mapping and, where it was removed, the sender link, so the
        // deletion and its consequence form a single step. The references to the node and the
        // signal stay usable because neither object was deleted.
        Undo();
        EXPECT_NE(db().FindNodeTxSig(n1, signal), nullptr);
        EXPECT_NE(db().FindItem(*db().FindMessage("M1")->GetDbID(), *signal.GetDbID()), nullptr);
    }
}

// A placed signal is found in another document as the counterpart of its signal in the message of
// the same name; without that message it is not found.
TEST_F(MessageSignalViewTest, APlacedSignalIsFoundInAnotherDocumentThroughItsMessagesName)
{
    struct Case
    {
        const char* name;
        std::string body;
        bool found;
    };
    std::string renamed = kMappingBody;
    // Only the name changes; the identifier 100 and the signals stay as they were. Not finding the
    // mapping then shows that messages are matched by name and not by identifier.
    renamed.replace(renamed.find(" M1:"), 4, " M7:");
    const Case cases[] = { { "a copy", kMappingBody, true }, { "the message renamed", renamed, false } };
    auto view = View("M1", "Speed");
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(target->OnOpenDocument(
            testing::WriteDbc(std::string(testing::kHeader) + c.body, "find_target" + std::to_string(++file) + ".dbc")));
        VDataAdRoot* found = nullptr;
        EXPECT_EQ(view->FindInDatabase(*target, found), c.found);
        if (c.found) {
            auto* mapping = dynamic_cast<VMessageSignalAd*>(found);
            ASSERT_NE(mapping, nullptr);
            // Comparing addresses proves that the relation found belongs to the target document
            // and not to the one the view came from.
            EXPECT_EQ(target->GetDatabase().FindMessage("M1"), &mapping->GetMessageAd());
            EXPECT_EQ(mapping->GetMessageAd().GetName(), "M1");
            EXPECT_EQ(mapping->GetSignalAd().GetName(), "Speed");
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
}

// A mapping's link is missing in another document unless that document has the message with the
// signal in it; with the message or the signal missing nothing is looked up.
TEST_F(MessageSignalViewTest, ALinkIsMissingWhereTheOtherDocumentLacksTheMessageOrTheSignal)
{
    struct Case
    {
        const char* name;
        std::string body;
        bool missing;
    };
    // The last case is the decisive one: M1 and Speed both exist in the target, but Speed is
    // placed in M3. Finding each end by itself is not enough, the mapping between them must exist.
    const Case cases[] = {
        { "a copy", kMappingBody, false },
        { "the message without signals", "BU_: N1 N2\nBO_ 100 M1: 8 N1\n", true },
        { "the signal in another message", "BU_: N1 N2\nBO_ 300 M3: 8 N1\n SG_ Speed : 0|8@1+ (1,0) [0|255] \"\" N2\n", true },
        { "both, apart", "BU_: N1 N2\nBO_ 100 M1: 8 N1\nBO_ 300 M3: 8 N1\n SG_ Speed : 0|8@1+ (1,0) [0|255] \"\" N2\n",
            true },
    };
    auto view = View("M1", "Speed");
    VSgbViewMessage message(*db().FindMessage("M1"), *document, 30);
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(target->OnOpenDocument(
            testing::WriteDbc(std::string(testing::kHeader) + c.body, "link_target" + std::to_string(++file) + ".dbc")));
        // A non-null marker that is never dereferenced. It shows that the call itself writes null
        // when the link is missing, which a pointer starting at null could not prove.
        VDataAdRoot* existing = reinterpret_cast<VDataAdRoot*>(1);
        EXPECT_EQ(view->CanCopyLinkTo(*target, message, existing), c.missing);
        if (c.missing)
            EXPECT_EQ(existing, nullptr);
        else
            EXPECT_EQ(existing, target->GetDatabase().FindItem(*target->GetDatabase().FindMessage("M1")->GetDbID(),
                                    *target->GetDatabase().FindSignal("Speed")->GetDbID()));
    }
}

// Copied as a link alone (the signal not brought along), a mapping whose message or signal the
// other document lacks makes nothing there and is marked handled.
TEST_F(MessageSignalViewTest, ALinkCopiedAloneWithAnEndMissingThereMakesNothing)
{
    struct Case
    {
        const char* name;
        const char* body;
    };
    const Case cases[] = {
        { "the message without signals", "BU_: N1 N2\nBO_ 100 M1: 8 N1\n" },
        { "the signal in another message", "BU_: N1 N2\nBO_ 300 M3: 8 N1\n SG_ Speed : 0|8@1+ (1,0) [0|255] \"\" N2\n" },
    };
    auto view = View("M1", "Speed");
    VSgbViewMessage message(*db().FindMessage("M1"), *document, 30);
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(target->OnOpenDocument(
            testing::WriteDbc(std::string(testing::kHeader) + c.body, "alone_target" + std::to_string(++file) + ".dbc")));
        // Taken before the copy, so that the comparison afterwards shows neither a mapping nor a
        // signal was added to the target.
        const std::size_t mappings = target->GetDatabase().GetMessageSignalList().size();
        const std::size_t signals = target->GetDatabase().GetSignalList().size();
        VSgbComposedCommand command(TheCommandManager());
        VSgbTakeOverState state;
        // The missing end is not reported as a failure: the result stays below 120 and the
        // composed command remains empty.
        EXPECT_LT(view->CopyLinkTo(*target, message, command, state, true).Type(), 120);
        EXPECT_EQ(command.Size(), 0u);
        EXPECT_EQ(target->GetDatabase().GetMessageSignalList().size(), mappings);
        EXPECT_EQ(target->GetDatabase().GetSignalList().size(), signals);
        // The entry is the source document's mapping, the object being copied, as nothing was made
        // in the target that could be recorded.
        EXPECT_EQ(state.handled.count(&Mapping("M1", "Speed")), 1u);
    }
}

} // namespace
} // namespace editor
