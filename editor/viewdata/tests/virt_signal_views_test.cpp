// Virtual signal views: the column set by list kind and stored widths, the description, the empty
// list with its caption, what may change, and the refused delete of a received virtual signal.
#include "editor/viewdata/virt_signal_views.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

// Part has an explicit "Scale" of 3 while "Mode" is left to its default, so the signal's attribute
// texts read {"3", "Off"} in the tests below. The start bits and lengths differ on purpose of
// comparison: Part is bit 0, length 4, and Carrier is bit 12, length 16, so a result shows which
// of the two it was taken from.
constexpr char kPacketBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Part : 0|4@1+ (1,0) [0|15] "" N2
BO_ 200 M2: 8 N1
 SG_ Carrier : 12|16@1+ (1,0) [0|65535] "" N2
BA_DEF_ SG_ "Scale" INT 0 100;
BA_DEF_ SG_ "Mode" ENUM "Off","On";
BA_DEF_DEF_ "Scale" 1;
BA_DEF_DEF_ "Mode" "Off";
BA_ "Scale" SG_ 100 Part 3;
)";

// Drops the widths, so a comparison covers the wording and order of the headers alone.
std::vector<std::string> TitlesOf(const VSgbColumnTitles& titles)
{
    std::vector<std::string> texts;
    for (const VSgbColumnTitle& title : titles)
        texts.push_back(title.title);
    return texts;
}

TEST(VirtSignalColumnsTest, ColumnsByListKindAndStoredWidths)
{
    VSgbColumnTitles narrow;
    BuildVirtSignalColumns(narrow, {}, 9);
    EXPECT_EQ(TitlesOf(narrow), (std::vector<std::string> { "Subsignal", "Packet signal", "Multiplexing/Group", "Startbit", "Length [Bit]" }));
    // The column set grows at thresholds of the list kind: 5 columns at 9, 7 at 10, 13 at 20 and
    // 14 at 30.
    const std::pair<int, std::size_t> counts[] = { { 10, 7u }, { 20, 13u }, { 30, 14u } };
    for (const auto& count : counts) {
        SCOPED_TRACE(count.first);
        VSgbColumnTitles titles;
        BuildVirtSignalColumns(titles, {}, count.first);
        EXPECT_EQ(titles.size(), count.second);
    }
    VSgbColumnTitles full;
    // An empty width list selects the built-in widths, here 100 for the third column and 150 for
    // the comment.
    BuildVirtSignalColumns(full, {}, 30);
    EXPECT_EQ(full.back().title, "Comment");
    EXPECT_EQ(full.back().width, 150);
    EXPECT_EQ(full[2].width, 100);
    VSgbColumnTitles stored;
    // Once widths are stored the built-in ones no longer apply: {11, 22} covers columns 0 and 1,
    // and the remaining twelve get -1 instead of falling back to 100, 150 and so on.
    BuildVirtSignalColumns(stored, { 11, 22 }, 30);
    ASSERT_EQ(stored.size(), 14u);
    EXPECT_EQ(stored[0].width, 11);
    EXPECT_EQ(stored[1].width, 22);
    for (std::size_t i = 2; i < stored.size(); ++i)
        EXPECT_EQ(stored[i].width, -1) << i;
}

// Each test starts with Part already mapped into Carrier, which gives message M2 one virtual
// signal. SetUp makes that mapping through the views, after OpenFile has put a document in place,
// so subclasses vary the file or the way it is opened and inherit the rest.
class VirtSignalViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenFile();
        VSignalAd& carrier = *db().FindSignal("Carrier");
        // The row is changed as a local copy and takes effect through SetRow. This has to come
        // before the drop, which works on the carrier as it then is.
        VSignal row = carrier.GetRow();
        row.valuetype.Set(8, DBSTATUS_S_OK);
        carrier.SetRow(row);
        VSgbViewSignal packet(carrier, *document, 30);
        VSgbViewSignal part(*db().FindSignal("Part"), *document, 30);
        // The answer is queued before the drop, since the question is put while Drop runs. Should
        // the mapping fail, the assertion below prints the texts that the scripted UI collected.
        ui.answer(platform::ui::IDYES);
        // The dragged side: the target is asked for the kind of the dragged view.
        ASSERT_LT(part.Drop(static_cast<VSgbViewDataRoot&>(packet), nullptr).Type(), 120);
        ASSERT_TRUE(db().IsSubsignal(*db().FindSignal("Part"))) << ::testing::PrintToString(ui.texts());
        ASSERT_TRUE(carrier.IsPacketSignal());
        // Part is the one member of the packet, so M2 must hold exactly one virtual signal. The
        // vector is local, but the pointer taken from it is kept for the tests.
        std::vector<VVirtMessageSignalAd*> virtuals;
        db().CollectVirtMessageSignalsOfMessage(*db().FindMessage("M2"), virtuals);
        ASSERT_EQ(virtuals.size(), 1u);
        virt = virtuals.front();
    }

    // Called by OpenFile during SetUp, when the object is fully constructed, so an override in a
    // derived fixture is reached.
    virtual std::string Body() const { return kPacketBody; }
    virtual void OpenFile() { OpenBody(Body(), "packets.dbc"); }

    // Set at the end of SetUp and not released by the fixture. It must not be used after TearDown
    // has reset the document.
    VVirtMessageSignalAd* virt = nullptr;
};

/// The packet file with a definition for receptions: a received virtual signal has one attribute of its own.
class VirtSignalOwnAttributeTest : public VirtSignalViewTest
{
protected:
    // Edits the shared body in place of repeating it, so that Scale and Mode stay the same as in
    // the other tests.
    std::string Body() const override
    {
        std::string body = kPacketBody;
        // The first match is the first default line, which puts the new definition after the other
        // definitions and ahead of its own default.
        body.insert(body.find("BA_DEF_DEF_"), "BA_DEF_REL_ BU_SG_REL_ \"Gain\" INT 0 10;\n");
        // The trailing space matters: "BA_DEF_" has a D after "BA_" and does not match, so the
        // search lands on the value line and the default goes in just before it.
        body.insert(body.find("BA_ "), "BA_DEF_DEF_REL_ \"Gain\" 4;\n");
        return body;
    }
};

// Past its own attributes, a received virtual signal's columns are the signal's, counted from the first.
TEST_F(VirtSignalOwnAttributeTest, TheSignalsAttributesFollowItsOwn)
{
    // The test holds a reference of its own on the adapter. The inner block ends the view, which
    // was built on the adapter, before Release gives that reference up.
    auto* received = new VVirtNodeRxSignalAd(*virt, *db().FindNode("N2"));
    received->AddRef();
    {
        VSgbViewVirtNodeRxSignal view(*received, *document, 30);
        VSgbTextList texts;
        view.GetAttributeValueTexts(texts, 30);
        // "4" is the default of Gain, the reception's own attribute, and "3" and "Off" are Part's.
        // With one own attribute, index 1 is the signal's index 0 and index 2 is its index 1.
        ASSERT_EQ(texts, (VSgbTextList { "4", "3", "Off" }));
        EXPECT_EQ(view.GetAttributeValueText(0), "4");
        EXPECT_EQ(view.GetAttributeValueText(1), "3");
        EXPECT_EQ(view.GetAttributeValueText(2), "Off");
    }
    received->Release();
}

TEST_F(VirtSignalViewTest, DescriptionNamesTheMapping)
{
    VSgbViewVirtMessageSignal view(*virt, *document, 30);
    // The start bit matches Carrier's 12, not Part's 0 in M1, while the length is Part's 4 and not
    // Carrier's 16.
    EXPECT_EQ(view.GetStartBitText(), "12");
    EXPECT_EQ(view.GetLengthText(), "4");
    // The value type text is asked of the view, so the test fixes the layout of the description
    // without fixing that wording.
    const std::string tail = ",     Startbit: 12,     Value Type: " + view.GetValueTypeText() + ",     Length [Bit]: 4";
    const std::string description = view.GetDescription();
    ASSERT_GE(description.size(), tail.size());
    EXPECT_EQ(description.substr(description.size() - tail.size()), tail);
    // rfind with position 0 can match at the very start only, which makes this a prefix test.
    // Whatever stands between this head and the tail checked above is left open.
    EXPECT_EQ(description.rfind("Message Signal: Part [M2]", 0), 0u);
    VSgbTextList texts;
    view.GetPropertyTexts(texts, 9);
    EXPECT_EQ(texts, (VSgbTextList { "Part", "M2", "Carrier", "12", "4" }));
    // byte order and value type from list kind 10 on, the value columns from 20, the comment at 30
    for (const auto& [listKind, count] : { std::pair { 10, 7u }, std::pair { 19, 7u }, std::pair { 20, 13u },
             std::pair { 29, 13u }, std::pair { 30, 14u } }) {
        SCOPED_TRACE(listKind);
        VSgbTextList shown;
        view.GetPropertyTexts(shown, listKind);
        EXPECT_EQ(shown.size(), count);
    }
    // The count covers the fixed columns at the widest list kind. The attribute columns are not
    // part of it, as the indexes in the owner tests show.
    EXPECT_EQ(view.GetPropertyColumnCount(), 14);
    EXPECT_EQ(view.GetIconIndex(false), 64);
}

TEST_F(VirtSignalViewTest, ShownInTheListItLeavesItEmpty)
{
    VSgbViewVirtMessageSignal view(*virt, *document, 30);
    testing::RecordingList list;
    // Filling records no call that begins with "fill", yet the caption is set, so the list names
    // the virtual signal even though it has no rows.
    view.FillListView(list, nullptr);
    for (const std::string& call : list.calls)
        EXPECT_EQ(call.rfind("fill", 0), std::string::npos) << call;
    EXPECT_EQ(list.caption, view.GetDescription());
}

TEST_F(VirtSignalViewTest, OnlyTheMultiplexingColumnIsModifiable)
{
    VSgbViewVirtMessageSignal view(*virt, *document, 30);
    struct Case
    {
        int column;
        int code;
    };
    // Column 2 is the multiplexing column and passes with 0. The subsignal name (0) and the start
    // bit (3) are refused with 205.
    for (const Case& c : { Case { 2, 0 }, Case { 0, 205 }, Case { 3, 205 } }) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(view.CheckModifiable(c.column).Type(), c.code);
    }
    // The two setters refuse differently: setting text by column returns a result with code 282,
    // while the start bit setter throws.
    EXPECT_EQ(view.SetColumnText(0, "x", nullptr).Type(), 282);
    EXPECT_THROW(view.SetStartBitText("3", nullptr), VSgbAssertException);
    // Being editable and being deletable are separate answers here, and the second is no even
    // though the first is yes.
    EXPECT_FALSE(view.CanDelete(true));
    EXPECT_TRUE(view.CanEdit());
}

TEST_F(VirtSignalViewTest, HeadersAndCellsLineUp)
{
    VSgbViewVirtMessageSignal view(*virt, *document, 30);
    VSgbColumnTitles titles;
    // Headers and cells come from separate calls and are matched by position, so a column added on
    // one side alone would shift the cells after it. Comparing the counts catches that.
    view.GetColumnTitles(titles, 30);
    VSgbTextList cells;
    view.GetItemTexts(cells, 30);
    EXPECT_EQ(titles.size(), cells.size());
}

TEST_F(VirtSignalViewTest, AReceivedVirtualSignalIsNotDeleted)
{
    auto* received = new VVirtNodeRxSignalAd(*virt, *db().FindNode("N2"));
    received->AddRef();
    {
        VSgbViewVirtNodeRxSignal view(*received, *document, 30);
        // Counted before the refused call, so the check after it shows that the exception came
        // without a virtual signal being lost.
        const std::size_t virtuals = db().GetMessageSignalList().size();
        EXPECT_THROW(view.Delete(nullptr), VSgbAssertException);
        EXPECT_EQ(db().GetMessageSignalList().size(), virtuals);
        // The description and the member name give the receiving node N2, whereas the second
        // property text further down is still the message M2.
        EXPECT_EQ(view.GetDescription().rfind("Node Rx Signal: Part [N2],     Startbit: 12", 0), 0u);
        EXPECT_EQ(view.GetIconIndex(false), 68);
        EXPECT_EQ(view.GetMemberName(), "N2");
        VSgbTextList texts;
        view.GetPropertyTexts(texts, 9);
        EXPECT_EQ(texts, (VSgbTextList { "Part", "M2", "Carrier", "12", "4" }));
    }
    received->Release();
}

// The attribute columns of a virtual signal are its signal's: read, listed for choice and written
// there, never edited in place, and only in lists wider than the narrow one.
TEST_F(VirtSignalViewTest, TheAttributeColumnsAreTheSignals)
{
    VSgbViewVirtMessageSignal view(*virt, *document, 30);
    VSgbViewSignal part(*db().FindSignal("Part"), *document, 30);
    VSgbTextList own;
    part.GetAttributeValueTexts(own, 30);
    // Guards the comparison below: were the signal's own list empty, equal lists would prove
    // nothing.
    ASSERT_EQ(own, (VSgbTextList { "3", "Off" }));
    VSgbTextList texts;
    view.GetAttributeValueTexts(texts, 9);
    EXPECT_TRUE(texts.empty());
    // The list is still empty after kind 9, so the same object can be passed on without old texts
    // mixing in.
    view.GetAttributeValueTexts(texts, 10);
    EXPECT_EQ(texts, own);
    EXPECT_EQ(view.GetAttributeValueText(0), "3");
    EXPECT_EQ(view.GetAttributeValueText(1), "Off");
    VSgbTextList modes;
    // Scale is an INT and has no texts to choose from. Mode is an ENUM and lists its two.
    EXPECT_FALSE(view.GetAttributeEnumTexts(0, modes));
    EXPECT_TRUE(view.GetAttributeEnumTexts(1, modes));
    EXPECT_EQ(modes, (VSgbTextList { "Off", "On" }));
    // In-place editing is refused for both columns, yet SetAttributeValueText further down accepts
    // a value for column 0. The two answers are independent.
    EXPECT_FALSE(view.CanEditAttribute(0));
    EXPECT_FALSE(view.CanEditAttribute(1));
    struct Owner
    {
        unsigned column;
        int owner;
    };
    // Columns 0 and 3 belong to the virtual signal. Column 4, the length, belongs to the member
    // signal, as do 13, the last fixed column, and the attribute columns 14 and 15.
    for (const Owner& c : { Owner { 0, ColumnOwnerSelf }, Owner { 3, ColumnOwnerSelf }, Owner { 4, ColumnOwnerMember },
             Owner { 13, ColumnOwnerMember }, Owner { 14, ColumnOwnerMember }, Owner { 15, ColumnOwnerMember } }) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(view.GetColumnOwner(c.column), c.owner);
    }
    // The value is written with the virtual signal's ids but arrives at Part, so both views read 7
    // afterwards.
    EXPECT_LT(view.SetAttributeValueText(*virt->GetDbID(), 0, "7", *virt->GetOptID1(), *virt->GetOptID2(), nullptr)
                  .Type(),
        120);
    EXPECT_EQ(part.GetAttributeValueText(0), "7");
    EXPECT_EQ(view.GetAttributeValueText(0), "7");
}

/// The packet file read without a saving provider: definitions for message signals may be made.
class VirtSignalFileDatabaseTest : public VirtSignalViewTest
{
protected:
    // Replaces the provider-based opening of the base fixture. The database is filled first and
    // then moved into the document, which owns it from there on.
    void OpenFile() override
    {
        path = testing::WriteDbc(std::string(testing::kHeader) + Body(), "packets_read_only.dbc");
        auto database = std::make_unique<VSgbDatabase>();
        testing::TestTableContent content;
        // Set before the database is opened with this content. The definition created below is a
        // change to that database.
        content.writable = true;
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        // before the packet gets its member, so that the virtual signal reads it
        ASSERT_LT(db().CreateDataAdImp(definition, 9).Type(), 120);
        ASSERT_NE(definition, nullptr);
    }

    // Set by OpenFile, which SetUp calls before it makes the mapping.
    VAttrDefAd* definition = nullptr;
};

// A definition for message signals gives the virtual signal a column of its own: the first past the
// fixed ones, before the signal's.
TEST_F(VirtSignalFileDatabaseTest, AMessageSignalAttributeIsTheFirstColumnPastTheFixedOnes)
{
    ASSERT_EQ(definition->GetAttrObjectType(), 9);
    VSgbViewVirtMessageSignal view(*virt, *document, 30);
    VSgbTextList texts;
    view.GetAttributeValueTexts(texts, 30);
    // One text belongs to the new definition and two are Scale and Mode of Part.
    ASSERT_EQ(texts.size(), 3u) << "one of its own and the signal's two";
    // past its own one, the indexes are the signal's counted from its first
    EXPECT_EQ(view.GetAttributeValueText(1), "3");
    EXPECT_EQ(view.GetAttributeValueText(2), "Off");
    VSgbTextList modes;
    EXPECT_FALSE(view.GetAttributeEnumTexts(1, modes));
    EXPECT_TRUE(view.GetAttributeEnumTexts(2, modes));
    EXPECT_EQ(modes, (VSgbTextList { "Off", "On" }));
    EXPECT_FALSE(view.CanEditAttribute(1));
    EXPECT_FALSE(view.CanEditAttribute(2));
    // Index 1 here is the signal's index 0: the one own attribute is subtracted, and Part's Scale
    // becomes 7.
    EXPECT_LT(view.SetAttributeValueText(*virt->GetDbID(), 1, "7", *virt->GetOptID1(), *virt->GetOptID2(), nullptr)
                  .Type(),
        120);
    VSgbViewSignal part(*db().FindSignal("Part"), *document, 30);
    EXPECT_EQ(part.GetAttributeValueText(0), "7");
    const unsigned fixed = static_cast<unsigned>(view.GetPropertyColumnCount());
    ASSERT_EQ(fixed, 14u);
    struct Owner
    {
        unsigned column;
        int owner;
    };
    // The owner changes more than once along the row: column 3 is the virtual signal's, 4 to 13
    // are the member's, 14 is the virtual signal's new attribute, and 15 and 16 are the member's
    // again.
    for (const Owner& c : { Owner { 3, ColumnOwnerSelf }, Owner { 4, ColumnOwnerMember },
             Owner { fixed - 1, ColumnOwnerMember }, Owner { fixed, ColumnOwnerSelf },
             Owner { fixed + 1, ColumnOwnerMember }, Owner { fixed + 2, ColumnOwnerMember } }) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(view.GetColumnOwner(c.column), c.owner);
    }
}

TEST_F(VirtSignalViewTest, AReceivedVirtualSignalShowsAndWritesTheSignalsAttributes)
{
    auto* received = new VVirtNodeRxSignalAd(*virt, *db().FindNode("N2"));
    received->AddRef();
    {
        VSgbViewVirtNodeRxSignal view(*received, *document, 30);
        // Attribute headers join above kind 10. Kind 10 has the 7 fixed columns, kind 11 has those
        // 7 plus Scale and Mode, which makes 9, and kind 30 has 14 plus 2, which makes 16.
        const std::pair<int, std::size_t> counts[] = { { 9, 5u }, { 10, 7u }, { 11, 9u }, { 20, 15u }, { 30, 16u } };
        // Each column keeps its own width at every list kind that shows it.
        const std::map<std::string, int> widths { { "Subsignal", 250 }, { "Packet signal", 250 },
            { "Multiplexing/Group", 100 }, { "Startbit", 50 }, { "Length [Bit]", 50 }, { "Byte Order", 100 },
            { "Value Type", 100 }, { "Initial Value", 50 }, { "Factor", 50 }, { "Offset", 50 }, { "Minimum", 50 },
            { "Maximum", 50 }, { "Unit", 100 }, { "Comment", 150 }, { "Scale", 50 }, { "Mode", 100 } };
        for (const auto& [kind, count] : counts) {
            SCOPED_TRACE(kind);
            VSgbColumnTitles titles;
            view.GetColumnTitles(titles, kind);
            EXPECT_EQ(titles.size(), count);
            for (const VSgbColumnTitle& title : titles) {
                // Looked up by title because positions move: Scale follows 7 fixed columns at kind
                // 11 but 14 at kind 30.
                const auto width = widths.find(title.title);
                ASSERT_NE(width, widths.end()) << title.title;
                EXPECT_EQ(title.width, width->second) << title.title;
            }
            // The size check above does not stop the test on failure, so the size is tested again
            // before indexes up to 15 are used.
            if (kind == 30 && titles.size() == count) {
                EXPECT_EQ(titles[13].title, "Comment");
                EXPECT_EQ(titles[14].title, "Scale");
                EXPECT_EQ(titles[15].title, "Mode");
            }
        }
        VSgbTextList texts;
        view.GetAttributeValueTexts(texts, 30);
        EXPECT_EQ(texts, (VSgbTextList { "3", "Off" }));
        EXPECT_EQ(view.GetAttributeValueText(1), "Off");
        VSgbTextList modes;
        EXPECT_TRUE(view.GetAttributeEnumTexts(1, modes));
        EXPECT_EQ(modes, (VSgbTextList { "Off", "On" }));
        EXPECT_FALSE(view.CanEditAttribute(1));
        // Writing through the received signal also lands on Part, which a newly made signal view
        // then confirms.
        EXPECT_LT(view.SetAttributeValueText(
                          *received->GetDbID(), 1, "On", *received->GetOptID1(), *received->GetOptID2(), nullptr)
                      .Type(),
            120);
        EXPECT_EQ(VSgbViewSignal(*db().FindSignal("Part"), *document, 30).GetAttributeValueText(1), "On");
        // The factory must choose the view for a received virtual signal from the adapter's type.
        // An equal description shows that it did.
        EXPECT_EQ(CreateViewFor(*document, *received, 30)->GetDescription(), view.GetDescription());
    }
    received->Release();
}

// A change to the message that carries the packet keeps one virtual signal per member.
TEST_F(VirtSignalViewTest, ARenamedMessageKeepsOneVirtualSignalPerMember)
{
    VSgbViewMessage carrier(*db().FindMessage("M2"), *document, 30);
    ASSERT_LT(carrier.SetName("M2b", true, nullptr).Type(), 120);
    ASSERT_NE(db().FindMessage("M2b"), nullptr);
    // Collected afresh from the renamed message instead of going through virt, so the test does
    // not depend on the same object surviving the rename.
    std::vector<VVirtMessageSignalAd*> virtuals;
    db().CollectVirtMessageSignalsOfMessage(*db().FindMessage("M2b"), virtuals);
    ASSERT_EQ(virtuals.size(), 1u);
    EXPECT_EQ(virtuals.front()->GetSignalAd().GetName(), "Part");
    std::vector<VVirtMessageSignalAd*> elsewhere;
    // M1 is where Part is sent directly. The virtual signal belongs to the carrying message, so
    // none may turn up here.
    db().CollectVirtMessageSignalsOfMessage(*db().FindMessage("M1"), elsewhere);
    EXPECT_TRUE(elsewhere.empty());
}

} // namespace
} // namespace editor
