// The multiplexing writes over DBC files with extended and with standard multiplexing: the rows made
// anew with the storage form, the flags and the first value, all in one undo step; the common
// multiplexing the dialogs open with; the circle check; a read-only document.
#include "editor/netsheets/multiplexing_apply.h"

#include "editor/netsheets/tests/undo_probe.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/command.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"

namespace editor {
namespace {

// Checks the multiplexing writes and the lookups behind the dialogs directly on one small message
// parsed from DBC text, with no window involved. The tests find their signals by name, pass them
// to the function under test and read rows, flags and values back from the data objects. A write
// also needs a command list that is already registered with the command manager. The tests that
// undo take a single step back and expect the whole former state, so a write split over several
// steps would fail them.
constexpr char kExtended[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mux M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ A m0 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ B m1 : 16|8@1+ (1,0) [0|255] "" N2
 SG_ Sel : 24|8@1+ (1,0) [0|255] "" N2
SG_MUL_VAL_ 100 A Mux 0-3;
SG_MUL_VAL_ 100 B Mux 1-1;
)";

// The same four signals without the SG_MUL_VAL_ lines. The database then counts as not extended,
// and the values stand only in the m0 and m1 marks: 0 for A, 1 for B.
constexpr char kStandard[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mux M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ A m0 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ B m1 : 16|8@1+ (1,0) [0|255] "" N2
 SG_ Sel : 24|8@1+ (1,0) [0|255] "" N2
)";

// No helper keeps a pointer between calls. Signals and rows are looked up anew each time, so the
// same calls also work after an undo or once the document has been replaced.
class MultiplexingApplyTest : public testing::ViewFixture
{
protected:
    VMessageAd& message() { return *db().GetMessageList().front(); }
    VMessageSignalAd& signal(const std::string& name)
    {
        // The result is handed out as a reference, so the name has to be one of the signals in the
        // opened body.
        VMessageSignalAd* found = FindMultiplexorByName(message(), name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    std::string rowText(const std::string& name)
    {
        const VMultiplexExtAd* row = signal(name).GetMultiplexExtAd();
        return row ? row->GetValueRangesText() : "<none>";
    }
    VSgbDoneCommands& registeredList()
    {
        // Made on the heap and registered before it is handed out, because the list has to outlive
        // this helper and the write takes it by reference.
        auto* done = new VSgbDoneCommands(TheCommandManager());
        done->RegisterWithManager();
        return *done;
    }
};

TEST_F(MultiplexingApplyTest, ExtendedRowsAreMadeAnewWithTheStorageFormInOneUndoStep)
{
    OpenBody(kExtended, "ext.dbc");
    ASSERT_TRUE(db().HasExtendedMultiplexing());
    VMultiplexValueRanges ranges;
    // The ranges are given out of order on purpose. The rows below read "1-1;2-2;5-7": sorted,
    // with a single value stored as a range of equal ends.
    ASSERT_EQ(VMultiplexValueRanges::Parse("5-7;2;1", ranges), 0);
    const VSgbCommand* before = testing::NewestStep();
    const VMessageSignalList edited = { &signal("A"), &signal("B") };
    EXPECT_EQ(ApplyExtendedMultiplexing(*document, &signal("Sel"), edited, ranges, registeredList()).Type(), 0);
    EXPECT_NE(testing::NewestStep(), before);
    for (const char* name : { "A", "B" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(rowText(name), "1-1;2-2;5-7");
        EXPECT_TRUE(signal(name).IsMultiplexedSignal());
        // The signal's own value is the start of the lowest range, 1, and not 5, which came first
        // in the text.
        EXPECT_EQ(signal(name).GetMultiplexValue(), 1);
        EXPECT_EQ(signal(name).GetMultiplexor(), &signal("Sel"));
    }
    EXPECT_TRUE(signal("Sel").IsMultiplexor());
    // One undo has to bring back both rows, the link to Mux and the plain state of Sel; that is
    // what proves they were written as one step.
    Undo();
    EXPECT_EQ(rowText("A"), "0-3");
    EXPECT_EQ(rowText("B"), "1-1");
    EXPECT_EQ(signal("A").GetMultiplexor(), &signal("Mux"));
    EXPECT_FALSE(signal("Sel").IsMultiplexor());
}

TEST_F(MultiplexingApplyTest, WithoutAMultiplexorOrOnAReadOnlyDocumentNothingIsWritten)
{
    OpenBody(kExtended, "ext_none.dbc");
    VMultiplexValueRanges ranges;
    ranges.Add(3, 3);
    const VMessageSignalList edited = { &signal("A") };
    EXPECT_EQ(ApplyExtendedMultiplexing(*document, nullptr, edited, ranges, registeredList()).Type(), 241);

    // The former document ends here and the pointers in the first list belong to it, so the
    // signals are looked up again in the reopened one.
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, true));
    const VMessageSignalList readOnlyEdited = { &signal("A") };
    EXPECT_EQ(ApplyExtendedMultiplexing(*document, &signal("Sel"), readOnlyEdited, ranges, registeredList()).Type(), 204);
    EXPECT_EQ(rowText("A"), "0-3");
    EXPECT_EQ(ApplySimpleMultiplexing(*document, message(), &signal("Sel"), readOnlyEdited, 3, registeredList()).Type(), 204);
    EXPECT_FALSE(signal("Sel").IsMultiplexor());
}

TEST_F(MultiplexingApplyTest, CommonMultiplexingOfTheEditedSignals)
{
    OpenBody(kExtended, "ext_common.dbc");
    VMultiplexValueRanges ranges;
    // Multiplexor and ranges are judged separately. A has 0-3 and B has 1-1 under the same Mux, so
    // Mux is returned although no ranges are shared.
    EXPECT_EQ(FindCommonMultiplexing({ &signal("A"), &signal("B") }, true, 0, ranges), &signal("Mux"));
    EXPECT_TRUE(ranges.IsEmpty()); // different values
    EXPECT_EQ(FindCommonMultiplexing({ &signal("A") }, true, 0, ranges), &signal("Mux"));
    EXPECT_EQ(ranges.FormatDisplayText(0), "0-3");
    // Sel has no multiplexor, and one such signal is enough to leave the whole selection without a
    // common one.
    EXPECT_EQ(FindCommonMultiplexing({ &signal("A"), &signal("Sel") }, true, 0, ranges), nullptr);
    EXPECT_EQ(FindCommonMultiplexing({}, true, 0, ranges), nullptr);
}

// Extended rows of equal ranges written in another order and spacing: the dialog opens with them.
TEST_F(MultiplexingApplyTest, EditedSignalsWithEqualExtendedRangesOpenWithThoseRanges)
{
    OpenBody(R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mux M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ A m0 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ B m0 : 16|8@1+ (1,0) [0|255] "" N2
 SG_ C m0 : 24|8@1+ (1,0) [0|255] "" N2
SG_MUL_VAL_ 100 A Mux 0-3, 6-6;
SG_MUL_VAL_ 100 B Mux 6-6, 0-3;
SG_MUL_VAL_ 100 C Mux 0-3, 6-6;
)",
        "ext_equal.dbc");
    VMultiplexValueRanges ranges;
    EXPECT_EQ(FindCommonMultiplexing({ &signal("A"), &signal("B"), &signal("C") }, true, 0, ranges), &signal("Mux"));
    // The display form shortens 6-6 to 6, unlike the row text, which keeps both ends.
    EXPECT_EQ(ranges.FormatDisplayText(0), "0-3;6");
    // Starting with B, whose row names 6-6 first, gives the same text, so the answer does not
    // depend on which signal leads the list.
    EXPECT_EQ(FindCommonMultiplexing({ &signal("B"), &signal("A") }, true, 0, ranges), &signal("Mux"));
    EXPECT_EQ(ranges.FormatDisplayText(0), "0-3;6");
}

// Standard multiplexing: the edited signals share their multiplexor and, when all have it, their value.
TEST_F(MultiplexingApplyTest, CommonStandardMultiplexingOfTheEditedSignals)
{
    OpenBody(kStandard, "std_common.dbc");
    const struct {
        const char* name;
        std::vector<const char*> edited;
        const char* multiplexor; ///< null: none in common
        const char* ranges;
    } cases[] = {
        { "one signal", { "A" }, "Mux", "0" },
        { "another value", { "B" }, "Mux", "1" },
        { "different values", { "A", "B" }, "Mux", "" },
        { "a plain signal among them", { "A", "Sel" }, nullptr, "" },
        { "the multiplexor itself", { "Mux" }, nullptr, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VMessageSignalList edited;
        for (const char* name : c.edited)
            edited.push_back(&signal(name));
        VMultiplexValueRanges ranges;
        ranges.Add(9, 9); // replaced by the answer
        EXPECT_EQ(FindCommonMultiplexing(edited, false, 0, ranges), c.multiplexor ? &signal(c.multiplexor) : nullptr);
        // The output is replaced even when no multiplexor is found: for A with Sel the 9 added
        // above is gone and the text is empty.
        EXPECT_EQ(ranges.FormatDisplayText(0), c.ranges);
    }
}

TEST_F(MultiplexingApplyTest, ChoosingASignalTheEditedOneMultiplexesMakesACircle)
{
    OpenBody(kExtended, "ext_circle.dbc");
    // Mux already multiplexes A, so placing Mux under A would make each depend on the other. A
    // under Sel, or A and B under Mux again, closes no such loop.
    EXPECT_TRUE(MakesMultiplexCircle(message(), { &signal("Mux") }, signal("A")));
    EXPECT_FALSE(MakesMultiplexCircle(message(), { &signal("A") }, signal("Sel")));
    EXPECT_FALSE(MakesMultiplexCircle(message(), { &signal("A"), &signal("B") }, signal("Mux")));
}

TEST_F(MultiplexingApplyTest, StandardMultiplexingMovesTheFlagsAndSetsTheValue)
{
    OpenBody(kStandard, "std.dbc");
    ASSERT_FALSE(db().HasExtendedMultiplexing());
    EXPECT_EQ(MessageMultiplexor(message()), &signal("Mux"));
    const VSgbCommand* before = testing::NewestStep();
    // Every multiplexed signal is edited, so no multiplexing row is left to speak for the old one.
    EXPECT_EQ(ApplySimpleMultiplexing(*document, message(), &signal("Sel"), { &signal("A"), &signal("B") }, 5,
                  registeredList()).Type(), 0);
    EXPECT_NE(testing::NewestStep(), before);
    // Choosing Sel also takes the flag away from Mux, so the message is not left with two
    // multiplexors.
    EXPECT_FALSE(signal("Mux").IsMultiplexor());
    EXPECT_TRUE(signal("Sel").IsMultiplexor());
    EXPECT_FALSE(signal("Sel").IsMultiplexedSignal());
    EXPECT_TRUE(signal("A").IsMultiplexedSignal());
    EXPECT_EQ(signal("A").GetMultiplexValue(), 5);
    EXPECT_EQ(signal("B").GetMultiplexValue(), 5);
    EXPECT_EQ(rowText("A"), "<none>");
    Undo();
    EXPECT_TRUE(signal("Mux").IsMultiplexor());
    EXPECT_FALSE(signal("Sel").IsMultiplexor());
    EXPECT_EQ(signal("A").GetMultiplexValue(), 0);
}

TEST_F(MultiplexingApplyTest, ChoosingTheOldMultiplexorAgainKeepsIt)
{
    OpenBody(kStandard, "std_again.dbc");
    // The old and the new multiplexor are the same signal here, so clearing the old one's flag
    // must not leave Mux without it. Only B is edited, from 1 to 7.
    EXPECT_EQ(ApplySimpleMultiplexing(*document, message(), &signal("Mux"), { &signal("B") }, 7, registeredList()).Type(), 0);
    EXPECT_TRUE(signal("Mux").IsMultiplexor());
    EXPECT_EQ(signal("B").GetMultiplexValue(), 7);
}

} // namespace
} // namespace editor
