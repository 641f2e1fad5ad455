// The signal view: property texts, typed edits (each one undo step, saved and read back), the
// value-type change with its length and range rules, and linking signals into packet signals; the
// subsignal row.
#include "editor/viewdata/signal_views.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/subsignal_view.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "mfc/archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

// The starting database of the SignalViewTest cases. Speed and Mapped lie side by side in bytes 0
// and 1 of M1, so a Speed longer than 8 bits runs into Mapped. Carrier has M2 to itself and
// becomes the packet signal where one is needed. The three are unsigned Intel signals with factor
// 1 and offset 0, and many expected texts and values below rest on exactly these numbers, so a
// change here shifts them.
constexpr char kSignalBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
 SG_ Mapped : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N1
 SG_ Carrier : 0|16@1+ (1,0) [0|65535] "" N2
)";

/// A drag and drop as the explorer runs it: through the dragged object's dispatcher.
VValidationResultSet DropOn(VSgbViewDataRoot& dragged, VSgbViewDataRoot& target)
{
    return dragged.Drop(target, nullptr);
}

// gtest builds a new fixture for each test, so edits, links and undo steps of one test do not
// reach the next. Signal and View look the signal up by name on each call, in the database db()
// gives at that moment; tests with two documents rely on this when they exchange the document
// member.
class SignalViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kSignalBody, "signals.dbc");
    }
    // Finds the adapter by its exact, case-sensitive name. A missing name records a non-fatal
    // failure and answers the first signal, so that a reference can still be returned; the test
    // then goes on with that other signal, and later failures may only be the echo of this one.
    // The list must hold at least one signal.
    VSignalAd& Signal(const std::string& name)
    {
        for (VSignalAd* signal : db().GetSignalList())
            if (signal->GetName() == name)
                return *signal;
        ADD_FAILURE() << "no signal " << name;
        return *db().GetSignalList().front();
    }
    // Makes a new view on each call, owned by the caller, with list kind 30, the one that shows
    // the full row including the comment. The signal must be in the database of the current
    // document, since both are handed to the view together.
    std::unique_ptr<VSgbViewSignal> View(const std::string& name)
    {
        return std::make_unique<VSgbViewSignal>(Signal(name), *document, 30);
    }
    /// Sets the row values straight on the adapter, as a fixture does.
    void Prepare(const std::string& name, const std::function<void(VSignal&)>& change)
    {
        // Works on a copy of the row and puts it back whole, without passing through the view's
        // typed setters. Their questions and follow-up changes therefore stay out: type 8 can be
        // set on Carrier while its length stays 16.
        VSignal row = Signal(name).GetRow();
        change(row);
        Signal(name).SetRow(row);
    }
};

TEST_F(SignalViewTest, PropertyTexts)
{
    struct Case
    {
        const char* name;
        std::function<void(VSignal&)> change;
        std::function<std::string(const VSgbViewSignal&)> text;
        const char* shown;
    };
    // The factor is shown with six significant digits, the other numbers with fifteen. 1234567 has
    // seven digits, so as a factor it becomes 1.23457e+06 but as an offset it stays whole. 1e15
    // has sixteen whole digits and so turns to exponent form, while -999999999999999 just fits.
    // 0.1 + 0.2 is stored slightly above 0.3, and the excess lies past the fifteenth digit.
    const Case cases[] = {
        { "factor in six digits", [](VSignal& r) { r.factor.Set(1234567, DBSTATUS_S_OK); },
            [](const VSgbViewSignal& v) { return v.GetFactorText(); }, "1.23457e+06" },
        { "offset in fifteen digits", [](VSignal& r) { r.offset.Set(1234567, DBSTATUS_S_OK); },
            [](const VSgbViewSignal& v) { return v.GetOffsetText(); }, "1234567" },
        { "small factor", [](VSignal& r) { r.factor.Set(0.1, DBSTATUS_S_OK); },
            [](const VSgbViewSignal& v) { return v.GetFactorText(); }, "0.1" },
        { "factor of six whole digits", [](VSignal& r) { r.factor.Set(-999999, DBSTATUS_S_OK); },
            [](const VSgbViewSignal& v) { return v.GetFactorText(); }, "-999999" },
        { "negative zero offset", [](VSignal& r) { r.offset.Set(-0.0, DBSTATUS_S_OK); },
            [](const VSgbViewSignal& v) { return v.GetOffsetText(); }, "-0" },
        { "offset of sixteen digits in fifteen",
            [](VSignal& r) { r.offset.Set(1.000000000000001, DBSTATUS_S_OK); },
            [](const VSgbViewSignal& v) { return v.GetOffsetText(); }, "1" },
        { "offset of fifteen digits", [](VSignal& r) { r.offset.Set(1.00000000000001, DBSTATUS_S_OK); },
            [](const VSgbViewSignal& v) { return v.GetOffsetText(); }, "1.00000000000001" },
        { "minimum of fifteen whole digits", [](VSignal& r) { r.minimum.Set(-999999999999999.0, DBSTATUS_S_OK); },
            [](const VSgbViewSignal& v) { return v.GetMinimumText(); }, "-999999999999999" },
        { "maximum of sixteen whole digits", [](VSignal& r) { r.maximum.Set(1e15, DBSTATUS_S_OK); },
            [](const VSgbViewSignal& v) { return v.GetMaximumText(); }, "1e+15" },
        { "initial value past fifteen digits", [](VSignal& r) { r.initialValue.Set(0.1 + 0.2, DBSTATUS_S_OK); },
            [](const VSgbViewSignal& v) { return v.GetInitialValueText(); }, "0.3" },
        { "BCD maximum in hexadecimal digits",
            [](VSignal& r) {
                // Type 6 is BCD, whose range is shown by its hexadecimal digits: 4660 is 1 * 4096
                // + 2 * 256 + 3 * 16 + 4, hence the text 1234. The type must be set along with the
                // maximum, as the same number under another type is shown in decimal.
                r.valuetype.Set(6, DBSTATUS_S_OK);
                r.maximum.Set(4660, DBSTATUS_S_OK);
            },
            [](const VSgbViewSignal& v) { return v.GetMaximumText(); }, "1234" },
        { "Motorola", [](VSignal& r) { r.byteorder.Set(1, DBSTATUS_S_OK); },
            [](const VSgbViewSignal& v) { return v.GetByteOrderText(); }, "Motorola" },
        { "value type outside the table", [](VSignal& r) { r.valuetype.Set(42, DBSTATUS_S_OK); },
            [](const VSgbViewSignal& v) { return v.GetValueTypeName(); }, "Unspecified" },
        { "no value table", [](VSignal&) {}, [](const VSgbViewSignal& v) { return v.GetValueTableText(); }, "<none>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share Speed, so the row is kept as a copy and put back at the end of each
        // round. Otherwise the BCD type or the odd scaling of one case would still be there for
        // the next.
        const VSignal saved = Signal("Speed").GetRow();
        Prepare("Speed", c.change);
        EXPECT_EQ(c.text(*View("Speed")), c.shown);
        Signal("Speed").SetRow(saved);
    }
}

// Each list kind shows the first texts of the full row: layout and type from 10, scaling from 20,
// the comment at 30.
TEST_F(SignalViewTest, TheRowTextsOfEachListKind)
{
    Prepare("Speed", [](VSignal& r) { r.comment.Set("fast", DBSTATUS_S_OK); });
    // The order of these texts is also the column numbering used by CheckModifiable in the tests
    // below: 0 name, 1 length, 2 byte order, 3 value type, 4 initial value, 5 factor, 6 offset, 7
    // minimum, 8 maximum, 9 unit, 10 comment.
    const std::vector<std::string> full
        = { "Speed", "8", "Intel", "Unsigned", "0", "1", "0", "0", "255", "km/h", "fast" };
    struct Case
    {
        int listKind;
        std::size_t count;
    };
    // The count is the length of the prefix taken from the full row: 4 ends at the value type, 10
    // at the unit, and 11 adds the comment.
    for (const Case& c : { Case { 10, 4 }, Case { 20, 10 }, Case { 30, 11 } }) {
        SCOPED_TRACE(c.listKind);
        VSgbViewSignal view(Signal("Speed"), *document, c.listKind);
        VSgbTextList texts;
        view.GetPropertyTexts(texts, c.listKind);
        EXPECT_EQ(texts, std::vector<std::string>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.count)));
    }
}

// The status line names the signal, its value type and its length; its list window lists the
// message signals of the signal under its name.
TEST_F(SignalViewTest, TheDescriptionAndTheListWindowNameTheSignal)
{
    // Type 8 is the packet type. It is set on the adapter here, so the length in the status line
    // is still the 16 bits of the file.
    Prepare("Carrier", [](VSignal& r) { r.valuetype.Set(8, DBSTATUS_S_OK); });
    EXPECT_EQ(View("Carrier")->GetDescription(), "Signal: Carrier,     Value Type: Packet,     Length [Bit]: 16");
    testing::RecordingHost host;
    // The host is a local object while the explorer host is set globally. The previous one is put
    // back before the first ASSERT, because a failing ASSERT leaves the test at once and would
    // leave the global pointer on a destroyed host.
    VSgbExplorerHost* previous = SetExplorerHost(&host);
    auto view = View("Speed");
    EXPECT_NE(view->OpenView(), nullptr);
    SetExplorerHost(previous);
    ASSERT_EQ(host.lists.size(), 1u);
    EXPECT_EQ(host.lists.back()->title, "Message signals of Signal 'Speed'");
    EXPECT_FALSE(host.lists.back()->calls.empty()) << "filled";
}

TEST_F(SignalViewTest, PacketSignalsHideTheirScaling)
{
    // The row still holds factor 1 and the range 0 to 65535 after this change; the dashes come
    // from the view, which hides these values for a packet. Length, byte order and value type keep
    // their texts, since a packet still has a layout.
    Prepare("Carrier", [](VSignal& r) { r.valuetype.Set(8, DBSTATUS_S_OK); });
    auto view = View("Carrier");
    EXPECT_EQ(view->GetInitialValueText(), "-");
    EXPECT_EQ(view->GetFactorText(), "-");
    EXPECT_EQ(view->GetOffsetText(), "-");
    EXPECT_EQ(view->GetMinimumText(), "-");
    EXPECT_EQ(view->GetMaximumText(), "-");
    EXPECT_EQ(view->GetUnitText(), "-");
    EXPECT_EQ(view->GetLengthText(), "16");
    EXPECT_EQ(view->GetByteOrderText(), "Intel");
    EXPECT_EQ(view->GetValueTypeName(), "Packet");
    // A packet has a pair of icons, chosen by the argument: 54 for false and 55 for true. The
    // plain signal below answers 12 for false.
    EXPECT_EQ(view->GetIconIndex(false), 54);
    EXPECT_EQ(view->GetIconIndex(true), 55);
    EXPECT_EQ(View("Speed")->GetIconIndex(false), 12);
}

// Runs the typed edits one after the other on the same Speed. An edit that changes the value is
// undone at the end of its round and a refused one changes nothing, so each case starts from the
// values of the file.
TEST_F(SignalViewTest, TypedEditsAreOneUndoStepEach)
{
    struct Case
    {
        const char* name;
        std::function<VValidationResultSet(VSgbViewSignal&)> edit;
        std::function<double(const VSignalAd&)> value;
        int code;
        double stored;
    };
    // Result 0 is an accepted text, 190 a text that is no number, and 167 a factor of zero. Byte
    // order names match by their exact spelling: "motorola" and "Motorola " return 0 but leave
    // Speed in Intel order, which is 0, while "Motorola" stores 1.
    const Case cases[] = {
        { "fraction factor", [](VSgbViewSignal& v) { return v.SetFactorText("1/4", nullptr); },
            [](const VSignalAd& s) { return s.GetFactor(); }, 0, 0.25 },
        // a text that is no number is refused as one, not read as its leading number or as 0
        { "factor with trailing text", [](VSgbViewSignal& v) { return v.SetFactorText("12abc", nullptr); },
            [](const VSignalAd& s) { return s.GetFactor(); }, 190, 1 },
        { "factor without a number", [](VSgbViewSignal& v) { return v.SetFactorText("abc", nullptr); },
            [](const VSignalAd& s) { return s.GetFactor(); }, 190, 1 },
        { "factor 0", [](VSgbViewSignal& v) { return v.SetFactorText("0", nullptr); },
            [](const VSignalAd& s) { return s.GetFactor(); }, 167, 1 },
        { "lower-case byte order", [](VSgbViewSignal& v) { return v.SetByteOrderText("motorola", nullptr); },
            [](const VSignalAd& s) { return s.GetByteOrder(); }, 0, 0 },
        { "byte order with a blank", [](VSgbViewSignal& v) { return v.SetByteOrderText("Motorola ", nullptr); },
            [](const VSignalAd& s) { return s.GetByteOrder(); }, 0, 0 },
        // Speed keeps its byte in Motorola: no layout question
        { "byte order", [](VSgbViewSignal& v) { return v.SetByteOrderText("Motorola", nullptr); },
            [](const VSignalAd& s) { return s.GetByteOrder(); }, 0, 1 },
        { "offset", [](VSgbViewSignal& v) { return v.SetOffsetText("-40", nullptr); },
            [](const VSignalAd& s) { return s.GetOffset(); }, 0, -40 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = View("Speed");
        // Must be read before the edit, as it decides whether a step is expected. For "1/4" the
        // factor goes from 1 to 0.25, so one step is added and undone again; for "12abc" it stays
        // 1, so the undo stack must keep its size.
        const double before = c.value(Signal("Speed"));
        const std::size_t steps = UndoSteps();
        ui.clear();
        EXPECT_EQ(c.edit(*view).Type(), c.code);
        // A refused text is reported through the result alone. No message box may appear, neither
        // for the refusals nor for the accepted edits.
        EXPECT_TRUE(ui.boxes().empty()) << ::testing::PrintToString(ui.texts());
        EXPECT_EQ(c.value(Signal("Speed")), c.stored);
        const bool changed = c.stored != before;
        EXPECT_EQ(UndoSteps(), steps + (changed ? 1 : 0));
        if (changed) {
            Undo();
            EXPECT_EQ(c.value(Signal("Speed")), before);
        }
    }
}

TEST_F(SignalViewTest, UnchangedTextsMakeNoCommand)
{
    auto view = View("Speed");
    const std::size_t steps = UndoSteps();
    // Each of the three texts equals what the row already holds. The setter then answers 0, the
    // same as for a real edit, so the undo stack is what tells the two apart.
    EXPECT_EQ(view->SetUnitText("km/h", nullptr).Type(), 0);
    EXPECT_EQ(view->SetByteOrderText("Intel", nullptr).Type(), 0);
    EXPECT_EQ(view->SetLengthText("8", nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(SignalViewTest, EditsAreSaved)
{
    auto view = View("Speed");
    ASSERT_EQ(view->SetFactorText("0.5", nullptr).Type(), 0);
    ASSERT_EQ(view->SetUnitText("mph", nullptr).Type(), 0);
    // The reopened database has adapters of its own, so Speed has to be searched there and not
    // through Signal, which reads the open document. The pointer found belongs to that database
    // and is valid only as long as it lives.
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    const VSignalAd* saved = nullptr;
    for (VSignalAd* signal : reopened->GetSignalList())
        if (signal->GetName() == "Speed")
            saved = signal;
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetFactor(), 0.5);
    EXPECT_EQ(saved->GetUnit(), "mph");
}

// A typed initial value where the file keeps it in an attribute makes the definition at the first
// edit only; each value is saved and read back.
TEST_F(SignalViewTest, TypedInitialValuesMakeTheirDefinitionOnceAndAreSaved)
{
    // Whether the initial value lives in an attribute depends on the database. Where it does, the
    // definition count may rise by one in total over the whole loop; where it does not, it may not
    // rise at all and no definition may be found.
    const bool attribute = db().KeepsInitialValueInAttribute();
    const std::size_t definitions = db().GetAttrDefList().size();
    const struct
    {
        const char* text;
        double stored;
    } cases[] = { { "7", 7 }, { "9", 9 }, { "9", 9 }, { "0", 0 } };
    // The repeated "9" checks that an unchanged value makes no second definition, and the closing
    // "0" that going back to the starting value does not take the definition away again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A result below 120 is no error, but it does not prove that the change was made: a
        // refused drop answers 3, for instance. That is why the stored value is checked as well.
        EXPECT_LT(View("Speed")->SetInitialValueText(c.text, nullptr).Type(), 120);
        EXPECT_EQ(Signal("Speed").GetInitialValue(), c.stored);
        EXPECT_EQ(db().GetAttrDefList().size(), definitions + (attribute ? 1 : 0));
        EXPECT_EQ(db().InitialValueAttrDef() != nullptr, attribute);
    }
    ASSERT_LT(View("Speed")->SetInitialValueText("12", nullptr).Type(), 120);
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    // Mapped was never edited, so it must come back with 0. This shows that the value typed for
    // Speed is saved for Speed alone and does not reach other signals through the attribute
    // definition.
    for (VSignalAd* signal : reopened->GetSignalList())
        if (signal->GetName() == "Speed" || signal->GetName() == "Mapped")
            EXPECT_EQ(signal->GetInitialValue(), signal->GetName() == "Speed" ? 12 : 0) << signal->GetName();
}

TEST_F(SignalViewTest, BcdRangesAreTypedInHexadecimalDigits)
{
    Prepare("Speed", [](VSignal& r) {
        r.valuetype.Set(6, DBSTATUS_S_OK);
        r.bitsize.Set(16, DBSTATUS_S_OK);
        r.minimum.Set(0, DBSTATUS_S_OK);
        r.maximum.Set(4660, DBSTATUS_S_OK);
    });
    auto view = View("Speed");
    // The typed digits are read as hexadecimal, the reverse of how they are shown: "99" is 9 * 16
    // + 9 = 153 in the row, and the view turns 153 back into "99". Read as decimal, 99 would be
    // shown as 63.
    EXPECT_EQ(view->SetMinimumText("99", nullptr).Type(), 0);
    EXPECT_EQ(Signal("Speed").GetMinimum(), 153);
    EXPECT_EQ(view->GetMinimumText(), "99");
}

TEST_F(SignalViewTest, ValueTypeChangesKeepTheUnits)
{
    // The chain starts at 4 bits, and each type takes the length left by the one before. The 4 is
    // carried along as a number of units: 4 characters of 8 bits are 32, 4 of 16 bits are 64, 4
    // digits of 4 bits are 16, and back at Signed 4 bits remain.
    Prepare("Speed", [](VSignal& r) {
        r.valuetype.Set(1, DBSTATUS_S_OK);
        r.bitsize.Set(4, DBSTATUS_S_OK);
    });
    struct Step
    {
        const char* type;
        int length;
    };
    for (const Step& step : { Step { "Ascii", 32 }, Step { "Unicode", 64 }, Step { "BCD", 16 }, Step { "Signed", 4 } }) {
        SCOPED_TRACE(step.type);
        // a Speed longer than 8 bits lies over Mapped: the question is answered OK
        if (step.length > 8)
            ui.answer(platform::ui::IDOK);
        EXPECT_EQ(View("Speed")->SetValueTypeName(step.type, nullptr).Type(), 0);
        EXPECT_EQ(View("Speed")->GetValueTypeName(), step.type);
        EXPECT_EQ(Signal("Speed").GetBitsize(), step.length);
    }
    // The same rule without a document: 64 bits of Ascii are 8 characters and so 8 bits as an
    // integer. 16 bits taken as 16 characters would need 128 and are cut to 64. A boolean has 1
    // bit whatever came before, and the unknown new type 9 leaves the length alone.
    EXPECT_EQ(VSgbViewSignal::AdaptedLength(64, 5, 0), 8);
    EXPECT_EQ(VSgbViewSignal::AdaptedLength(16, 1, 5), 64);
    EXPECT_EQ(VSgbViewSignal::AdaptedLength(12, 9, 4), 1);
    EXPECT_EQ(VSgbViewSignal::AdaptedLength(12, 1, 9), 12);

    const std::size_t steps = UndoSteps();
    // The value type names must match too: the table knows "IEEE Float" but not "float". An
    // unknown name is not refused; it is stored as an unspecified type, which is a real change and
    // so makes one undo step.
    EXPECT_EQ(View("Speed")->SetValueTypeName("float", nullptr).Type(), 0);
    EXPECT_EQ(View("Speed")->GetValueTypeName(), "Unspecified");
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    EXPECT_EQ(View("Speed")->GetValueTypeName(), "Signed");
}

// The length a signal keeps when its value type changes: fixed lengths for the floating and boolean
// types, the digits and characters converted between the text types, at most 64 bits.
TEST(SignalLengthTest, ALengthFollowsTheNewValueType)
{
    struct Case
    {
        int length;
        int oldType;
        int newType;
        int expected;
    };
    // Between text types the bits are scaled and not first rounded to whole units: 10 bits of BCD
    // are 2.5 digits and give 20 bits of Ascii. From an integer each bit counts as one unit, so 3
    // bits become 3 Unicode characters or 48 bits. The pairs around the limit, such as 15 to 60
    // and 17 to 64 for BCD, pin the cut at 64 bits.
    const Case cases[] = {
        { 12, 1, 1, 12 }, { 12, 1, -1, 12 }, { 12, 1, 8, 12 }, // unchanged, unknown
        { 40, 5, 0, 5 }, { 40, 6, 1, 10 }, { 64, 7, 0, 4 }, { 12, 2, 1, 12 }, { 12, 0, 1, 12 }, // to integers
        { 12, 1, 2, 32 }, { 12, 1, 3, 64 }, { 12, 1, 4, 1 }, // float, double, boolean
        { 10, 6, 5, 20 }, { 40, 6, 5, 64 }, { 32, 7, 5, 16 }, { 7, 1, 5, 56 }, { 8, 1, 5, 64 }, { 9, 1, 5, 64 },
        { 40, 5, 6, 20 }, { 64, 7, 6, 16 }, { 15, 1, 6, 60 }, { 16, 1, 6, 64 }, { 17, 1, 6, 64 },
        { 32, 5, 7, 64 }, { 40, 5, 7, 64 }, { 8, 6, 7, 32 }, { 16, 6, 7, 64 }, { 17, 6, 7, 64 }, { 3, 1, 7, 48 },
        { 4, 1, 7, 64 }, { 5, 1, 7, 64 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.length << " bits from type " << c.oldType << " to " << c.newType);
        EXPECT_EQ(VSgbViewSignal::AdaptedLength(c.length, c.oldType, c.newType), c.expected);
    }
}

// With the automatic range on, the range becomes the whole span of the new type; a boolean's initial
// value becomes 0 or 1 either way.
TEST_F(SignalViewTest, TheRangeFollowsTheValueType)
{
    struct Case
    {
        int type;
        int length;
        bool automatic;
        double minimum;
        double maximum;
        double initial;
    };
    // The span of 64 bits is the largest one calculated: at 65 bits the old range 3 to 9 stays
    // even with the setting on. The two floating types get fixed rounded limits. For a boolean the
    // initial value 5 becomes 1 with the setting on or off, but the range becomes 0 to 1 only when
    // it is on.
    const Case cases[] = {
        { 0, 8, true, -128, 127, 5 },
        { 1, 8, true, 0, 255, 5 },
        { 1, 64, true, 0, 18446744073709551615.0, 5 },
        { 1, 65, true, 3, 9, 5 },
        { 1, 8, false, 3, 9, 5 },
        { 2, 32, true, -3.4e38, 3.4e38, 5 },
        { 2, 32, false, 3, 9, 5 },
        { 3, 64, true, -1.7e308, 1.7e308, 5 },
        { 3, 64, false, 3, 9, 5 },
        { 4, 1, true, 0, 1, 1 },
        { 4, 1, false, 3, 9, 1 },
    };
    // The setting is changed in each round and put back after the loop. The checks in between are
    // EXPECTs, which do not leave the test, so a failing case still reaches that line.
    const bool automatic = app.Settings().automaticMinMaxCalc;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << ", " << c.length << " bits"
                                          << (c.automatic ? ", automatic" : ""));
        app.Settings().automaticMinMaxCalc = c.automatic;
        Prepare("Speed", [&](VSignal& r) {
            r.valuetype.Set(c.type, DBSTATUS_S_OK);
            r.bitsize.Set(c.length, DBSTATUS_S_OK);
            // The values 3, 9 and 5 are not among the calculated limits, so a range left alone can
            // be told from a range set anew.
            r.minimum.Set(3, DBSTATUS_S_OK);
            r.maximum.Set(9, DBSTATUS_S_OK);
            r.initialValue.Set(5, DBSTATUS_S_OK);
        });
        // The adaptation is run on a copied adapter and not on the one in the database. No view
        // holds this copy, so it may live on the stack, unlike the adapters given to views in the
        // archive test.
        VSignalAd signal(Signal("Speed"));
        AdaptRangeToValueType(signal);
        EXPECT_EQ(signal.GetMinimum(), c.minimum);
        EXPECT_EQ(signal.GetMaximum(), c.maximum);
        EXPECT_EQ(signal.GetInitialValue(), c.initial);
    }
    app.Settings().automaticMinMaxCalc = automatic;
}

TEST_F(SignalViewTest, AutomaticRangeFollowsLengthFactorAndOffset)
{
    struct Case
    {
        double factor;
        double minimum;
        double maximum;
    };
    // Eight unsigned bits hold raw values from 0 to 255. With factor 0.5 and offset 10 the ends
    // are 0 * 0.5 + 10 = 10 and 255 * 0.5 + 10 = 137.5. With factor -1 they are 10 and -245, so
    // the raw maximum gives the minimum and the two ends must be swapped.
    for (const Case& c : { Case { 0.5, 10, 137.5 }, Case { -1, -245, 10 } }) {
        SCOPED_TRACE(c.factor);
        Prepare("Speed", [&](VSignal& r) {
            r.valuetype.Set(1, DBSTATUS_S_OK);
            // Starts at 4 bits so that typing "8" is a real change in each round. An unchanged
            // length makes no command, and then there would be no occasion to work out the range.
            r.bitsize.Set(4, DBSTATUS_S_OK);
            r.factor.Set(c.factor, DBSTATUS_S_OK);
            r.offset.Set(10, DBSTATUS_S_OK);
        });
        EXPECT_EQ(View("Speed")->SetLengthText("8", nullptr).Type(), 0);
        EXPECT_EQ(Signal("Speed").GetMinimum(), c.minimum);
        EXPECT_EQ(Signal("Speed").GetMaximum(), c.maximum);
    }
    app.Settings().automaticMinMaxCalc = false;
    EXPECT_EQ(View("Speed")->SetLengthText("4", nullptr).Type(), 0);
    EXPECT_EQ(Signal("Speed").GetMaximum(), 10);
}

TEST_F(SignalViewTest, ModifiableColumnsByValueType)
{
    Prepare("Speed", [](VSignal& r) { r.valuetype.Set(4, DBSTATUS_S_OK); });
    auto view = View("Speed");
    // A boolean has a fixed length and no scaling to edit, so columns 1 and 5 answer 205. Name and
    // unit stay open. Column 4, the initial value, depends on whether this database can write one
    // at all, and column 11 is the first one past the property columns.
    EXPECT_EQ(view->CheckModifiable(1).Type(), 205);
    EXPECT_EQ(view->CheckModifiable(0).Type(), 0);
    EXPECT_EQ(view->CheckModifiable(5).Type(), 205);
    EXPECT_EQ(view->CheckModifiable(9).Type(), 0);
    EXPECT_EQ(view->CheckModifiable(4).Type(), db().CanWriteSignalInitialValue() ? 0 : 205);
    EXPECT_EQ(view->CheckModifiable(11).Type(), 0);
}

// A packet link is found in another document only as the same packet holding the same member: the
// packet holding another member there is no counterpart.
TEST_F(SignalViewTest, APacketLinkElsewhereNeedsBothEnds)
{
    // Makes a one-member packet in the current document. Carrier must be a packet before the drop,
    // and the Yes answers the question whether the member may lose its links with nodes and
    // messages. A failing ASSERT leaves only the lambda, so the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    const auto linkInto = [this](const std::string& member) {
        Prepare("Carrier", [](VSignal& r) { r.valuetype.Set(8, DBSTATUS_S_OK); });
        ui.answer(platform::ui::IDYES);
        ASSERT_LT(DropOn(*View(member), *View("Carrier")).Type(), 120);
        ASSERT_EQ(db().GetSignalSubsignalAds().size(), 1u);
    };
    ASSERT_NO_FATAL_FAILURE(linkInto("Mapped"));
    VSgbViewSignalSubsignal row(*db().GetSignalSubsignalAds().front(), *document, 56, 30);
    // Parks the first document so that OpenBody can fill the member with a second one, which the
    // helpers then work on. Moving the unique_ptr does not move the document itself, so the row
    // made above still refers to a living object.
    auto source = std::move(document);
    OpenBody(kSignalBody, "other_member.dbc");
    ASSERT_NO_FATAL_FAILURE(linkInto("Speed"));
    auto target = std::move(document);
    document = std::move(source);
    // A pointer that is not null and is never followed. It shows that a failed search sets its
    // output to null itself, instead of leaving the caller with an old value.
    VDataAdRoot* found = reinterpret_cast<VDataAdRoot*>(1);
    EXPECT_FALSE(row.FindInDatabase(*target, found));
    EXPECT_EQ(found, nullptr);
    VSgbViewSignal packetView(Signal("Carrier"), *document, 30);
    VDataAdRoot* existing = reinterpret_cast<VDataAdRoot*>(1);
    // The target holds Carrier with Speed, which is a different link from Carrier with Mapped. It
    // therefore does not stand in the way, and no existing link is reported.
    EXPECT_TRUE(row.CanCopyLinkTo(*target, packetView, existing));
    EXPECT_EQ(existing, nullptr);
    // Here, with both ends, it is itself.
    EXPECT_TRUE(row.FindInDatabase(*document, found));
    EXPECT_EQ(found, db().GetSignalSubsignalAds().front());
}

// A target that lacks one end of the link (or both) but holds a link of its own: the row is neither
// found nor made there, a take-over leaves the target's link alone.
TEST_F(SignalViewTest, ALinkMissingAnEndInTheTargetIsNeitherFoundNorMade)
{
    struct Case
    {
        const char* name;
        const char* packet; // the target's packet
        const char* member; // the target's member of it
    };
    // The source link is Carrier with Mapped. The cases give the target a link that shares its
    // packet, its member, or neither of them, so that matching on one end alone would be noticed.
    const Case cases[] = {
        { "the packet with another member", "Carrier", "Speed" },
        { "the member in another packet", "Box", "Mapped" },
        { "neither end", "Box", "Alpha" },
    };
    Prepare("Carrier", [](VSignal& r) { r.valuetype.Set(8, DBSTATUS_S_OK); });
    ui.answer(platform::ui::IDYES);
    ASSERT_LT(DropOn(*View("Mapped"), *View("Carrier")).Type(), 120);
    ASSERT_EQ(db().GetSignalSubsignalAds().size(), 1u);
    VSgbViewSignalSubsignal row(*db().GetSignalSubsignalAds().front(), *document, 56, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::move(document);
        const std::string packet = c.packet;
        const std::string member = c.member;
        // Builds the target with the member in byte 0 of one message and the packet in another
        // message. The index of the case goes into the file name, so each round writes a file of
        // its own.
        OpenBody("BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ " + member + " : 0|8@1+ (1,0) [0|255] \"\" N2\nBO_ 200 M2: 8 N1\n SG_ "
                + packet + " : 0|16@1+ (1,0) [0|65535] \"\" N2\n",
            std::string("one_end") + std::to_string(&c - cases) + ".dbc");
        if (document) {
            Prepare(packet, [](VSignal& r) { r.valuetype.Set(8, DBSTATUS_S_OK); });
            ui.answer(platform::ui::IDYES);
            EXPECT_LT(DropOn(*View(member), *View(packet)).Type(), 120);
        }
        auto target = std::move(document);
        document = std::move(source);
        // Checked only after the source document is back in its place, so that a failed opening
        // ends the test with the fixture holding its own document again.
        ASSERT_NE(target, nullptr);
        VSgbDatabase& other = target->GetDatabase();
        ASSERT_EQ(other.GetSignalSubsignalAds().size(), 1u);
        VSignalSubsignalAd* theirs = other.GetSignalSubsignalAds().front();

        VDataAdRoot* found = reinterpret_cast<VDataAdRoot*>(1);
        EXPECT_FALSE(row.FindInDatabase(*target, found));
        EXPECT_EQ(found, nullptr);
        VSgbViewSignal packetView(Signal("Carrier"), *document, 30);
        VDataAdRoot* existing = reinterpret_cast<VDataAdRoot*>(1);
        EXPECT_TRUE(row.CanCopyLinkTo(*target, packetView, existing));
        EXPECT_EQ(existing, nullptr);
        VSgbComposedCommand command(TheCommandManager());
        VDataAdRoot* created = reinterpret_cast<VDataAdRoot*>(1);
        // Creating the link directly is an error when an end is missing, whereas the take-over
        // below passes without one and simply adds nothing to the command. Both must leave the
        // target's link as it was, down to the same adapter object.
        EXPECT_EQ(row.CreateInDatabase(*target, command, created).Type(), VValidationResult::RuntimeError_UnexpectedCase);
        EXPECT_EQ(created, nullptr);
        VSgbTakeOverState state;
        EXPECT_LT(row.CopyLinkTo(*target, packetView, command, state, true).Type(), 120);
        EXPECT_EQ(command.Size(), 0u);
        ASSERT_EQ(other.GetSignalSubsignalAds().size(), 1u);
        EXPECT_EQ(other.GetSignalSubsignalAds().front(), theirs);
        EXPECT_EQ(theirs->GetPacketSignalAd().GetName(), packet);
        EXPECT_EQ(theirs->GetSignalAd().GetName(), member);
    }
}

TEST_F(SignalViewTest, LinkingIntoPacketSignals)
{
    Prepare("Carrier", [](VSignal& r) { r.valuetype.Set(8, DBSTATUS_S_OK); });
    auto packet = View("Carrier");
    auto plain = View("Speed");
    auto mapped = View("Mapped");

    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(*plain).GetDropEffect(0, *packet), DropLink);
    // A refused drop answers 3 and gives its reason in a message box. Speed is refused because it
    // is no packet, and Carrier dropped on itself because a packet may not hold another packet.
    EXPECT_EQ(DropOn(*mapped, *plain).Type(), 3);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts().back().find("is not a packet signal"), std::string::npos);
    EXPECT_EQ(DropOn(*packet, *packet).Type(), 3);
    EXPECT_NE(ui.texts().back().find("Packet signals cannot be defined hierarchically"), std::string::npos);

    // Both counts are taken before the first accepted drop. They serve as the baseline for the
    // declined drop, for the accepted one and, with the mappings, for the state after the two
    // undos at the end.
    const std::size_t steps = UndoSteps();
    const std::size_t mappings = db().GetMessageSignalList().size();
    ui.answer(platform::ui::IDNO);
    EXPECT_EQ(DropOn(*mapped, *packet).Type(), 3);
    EXPECT_NE(ui.texts().back().find("is linked with nodes and messages"), std::string::npos) << ui.texts().back();
    EXPECT_EQ(UndoSteps(), steps);

    ui.answer(platform::ui::IDYES);
    const VValidationResultSet linked = DropOn(*mapped, *packet);
    ASSERT_LT(linked.Type(), 120);
    EXPECT_EQ(UndoSteps(), steps + 1);
    // A member no longer sits in a message by itself, so linking removes the message signal of
    // Mapped from M1. That removal, the new link and the new packet length belong to a single undo
    // step.
    EXPECT_EQ(db().GetMessageSignalList().size(), mappings - 1);
    EXPECT_TRUE(db().IsSubsignal(Signal("Mapped")));
    EXPECT_EQ(View("Mapped")->GetIconIndex(false), 56);
    // The packet's length follows its contents: with Mapped's 8 bits at start bit 0, the 16 bits
    // from the file shrink to 8.
    EXPECT_EQ(Signal("Carrier").GetBitsize(), 8);

    // A second drop of the member is refused.
    EXPECT_EQ(DropOn(*mapped, *packet).Type(), 3);
    EXPECT_NE(ui.texts().back().find("already"), std::string::npos);

    // The subsignal row: the start bit alone may change.
    ASSERT_FALSE(db().GetSignalSubsignalAds().empty());
    VSgbViewSignalSubsignal row(*db().GetSignalSubsignalAds().front(), *document, 56, 30);
    VSgbTextList texts;
    row.GetPropertyTexts(texts, 30);
    EXPECT_EQ(texts, (VSgbTextList { "Mapped", "Carrier", "0", "8" }));
    VSgbColumnTitles titles;
    row.GetColumnTitles(titles, 30);
    std::vector<std::pair<std::string, int>> columns;
    for (const VSgbColumnTitle& title : titles)
        columns.emplace_back(title.title, title.width);
    EXPECT_EQ(columns, (std::vector<std::pair<std::string, int>> {
                           { "Subsignal", 250 }, { "Packet signal", 250 }, { "Startbit", 50 }, { "Length [Bit]", 50 } }));
    EXPECT_EQ(row.CheckModifiable(2).Type(), 0);
    for (int column : { 0, 1, 3 })
        EXPECT_EQ(row.CheckModifiable(column).Type(), 205);
    EXPECT_EQ(row.GetIconIndex(false), 56);
    {
        // Another database with the member but without the packet: the link has no end to go to.
        auto source = std::move(document);
        // This target has Mapped but no Carrier. The document is exchanged in the same way as in
        // the tests above, and the row keeps pointing into the source.
        OpenBody("BU_: N1\nBO_ 300 M3: 8 N1\n SG_ Alpha : 0|8@1+ (1,0) [0|255] \"\" N1\n SG_ Mapped : 8|8@1+ (1,0) "
                 "[0|255] \"\" N1\n",
            "no_packet.dbc");
        auto target = std::move(document);
        document = std::move(source);
        VDataAdRoot* found = nullptr;
        EXPECT_FALSE(row.FindInDatabase(*target, found));
        // There the link may be made; where it is already, it is answered instead.
        VSgbViewSignal packetView(Signal("Carrier"), *document, 30);
        VDataAdRoot* existing = reinterpret_cast<VDataAdRoot*>(1);
        EXPECT_TRUE(row.CanCopyLinkTo(*target, packetView, existing));
        EXPECT_EQ(existing, nullptr);
        EXPECT_FALSE(row.CanCopyLinkTo(*document, packetView, existing));
        EXPECT_EQ(existing, db().GetSignalSubsignalAds().front());
        VSgbComposedCommand command(TheCommandManager());
        VDataAdRoot* created = reinterpret_cast<VDataAdRoot*>(1);
        // Refused before anything is asked of the target: no undo step there.
        const std::size_t stepsBefore = UndoSteps();
        EXPECT_EQ(row.CreateInDatabase(*target, command, created).Type(), VValidationResult::RuntimeError_UnexpectedCase);
        EXPECT_EQ(created, nullptr);
        EXPECT_EQ(UndoSteps(), stepsBefore);
        // Nor is one made by a take-over of the row.
        VSgbTakeOverState state;
        EXPECT_LT(row.CopyLinkTo(*target, packetView, command, state, true).Type(), 120);
        EXPECT_EQ(command.Size(), 0u);
        EXPECT_TRUE(target->GetDatabase().GetSignalSubsignalAds().empty());
    }
    const std::size_t before = UndoSteps();
    // The member already starts at bit 0, so the first edit makes no step and the second makes
    // one. The two undos that follow depend on this count.
    EXPECT_EQ(row.SetStartBitText("0", nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), before);
    EXPECT_EQ(row.SetStartBitText("4", nullptr).Type(), 0);
    EXPECT_EQ(row.GetStartBitText(), "4");

    // The first undo takes back the start bit, the second the whole drop: the link goes and the
    // message signal it removed from M1 returns. An extra step in between would leave the link
    // standing here.
    Undo();
    Undo();
    EXPECT_FALSE(db().IsSubsignal(Signal("Mapped")));
    EXPECT_EQ(db().GetMessageSignalList().size(), mappings);
}

// A signal made a packet drops its scaling and leaves the packets it was a member of; a packet made a
// plain signal asks first, and only a yes lets its members go and gives it eight bits in Intel order.
TEST_F(SignalViewTest, ValueTypeChangesToAndFromAPacket)
{
    Prepare("Carrier", [](VSignal& r) { r.valuetype.Set(8, DBSTATUS_S_OK); });
    // The values differ from the defaults 1 and 0, so the reset can be seen when Mapped becomes a
    // packet and its reversal when that is undone.
    Prepare("Mapped", [](VSignal& r) {
        r.factor.Set(2.5, DBSTATUS_S_OK);
        r.offset.Set(3, DBSTATUS_S_OK);
    });
    ui.answer(platform::ui::IDYES);
    ASSERT_LT(DropOn(*View("Mapped"), *View("Carrier")).Type(), 120);
    ASSERT_TRUE(db().IsSubsignal(Signal("Mapped")));
    // An answer is prepared before each drop, as each member is still linked with nodes and
    // messages and raises a question of its own.
    ui.answer(platform::ui::IDYES);
    ASSERT_LT(DropOn(*View("Speed"), *View("Carrier")).Type(), 120);
    ASSERT_EQ(db().GetSignalSubsignalAds().size(), 2u);

    // Mapped becomes a packet: out of Carrier, its scaling reset; Speed stays Carrier's member.
    const std::size_t steps = UndoSteps();
    // Resetting the scaling and leaving Carrier are one step with the type change, so the single
    // undo below must bring back both the link and the factor 2.5.
    EXPECT_EQ(View("Mapped")->SetValueTypeName("Packet", nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Signal("Mapped").GetValueType(), 8);
    EXPECT_EQ(Signal("Mapped").GetFactor(), 1);
    EXPECT_EQ(Signal("Mapped").GetOffset(), 0);
    EXPECT_FALSE(db().IsSubsignal(Signal("Mapped")));
    EXPECT_TRUE(db().IsSubsignal(Signal("Speed")));
    Undo();
    EXPECT_TRUE(db().IsSubsignal(Signal("Mapped")));
    EXPECT_EQ(Signal("Mapped").GetFactor(), 2.5);

    // Carrier back to a plain signal: a no changes nothing, a yes drops both members.
    Prepare("Carrier", [](VSignal& r) { r.byteorder.Set(1, DBSTATUS_S_OK); });
    // Empties the recorded boxes of the two drops, so that the count below sees just the question
    // of the type change. Carrier was put into Motorola order above to make the return to Intel
    // visible.
    ui.clear();
    ui.answer(platform::ui::IDNO);
    // A No to this question still answers 0, unlike a declined drop, which answers 3. The value
    // type and the links have to be checked to see that the change was not made.
    EXPECT_EQ(View("Carrier")->SetValueTypeName("Signed", nullptr).Type(), 0);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_EQ(Signal("Carrier").GetValueType(), 8);
    EXPECT_EQ(db().GetSignalSubsignalAds().size(), 2u);
    ui.answer(platform::ui::IDYES);
    EXPECT_EQ(View("Carrier")->SetValueTypeName("Signed", nullptr).Type(), 0);
    EXPECT_EQ(View("Carrier")->GetValueTypeName(), "Signed");
    EXPECT_EQ(Signal("Carrier").GetBitsize(), 8);
    EXPECT_EQ(Signal("Carrier").GetByteOrder(), 0);
    EXPECT_TRUE(db().GetSignalSubsignalAds().empty());
    Undo();
    EXPECT_EQ(Signal("Carrier").GetValueType(), 8);
    EXPECT_EQ(db().GetSignalSubsignalAds().size(), 2u);
}

// Declining to let a packet's members go leaves no undo step behind. Fails: the declined change
// registers an empty step with the command manager (signal_views.cpp, SetValueTypeName).
TEST_F(SignalViewTest, ADeclinedPacketChangeLeavesNoUndoStep)
{
    Prepare("Carrier", [](VSignal& r) { r.valuetype.Set(8, DBSTATUS_S_OK); });
    ui.answer(platform::ui::IDYES);
    ASSERT_LT(DropOn(*View("Speed"), *View("Carrier")).Type(), 120);
    const std::size_t steps = UndoSteps();
    ui.answer(platform::ui::IDNO);
    EXPECT_EQ(View("Carrier")->SetValueTypeName("Signed", nullptr).Type(), 0);
    EXPECT_EQ(Signal("Carrier").GetValueType(), 8);
    EXPECT_EQ(UndoSteps(), steps);
}

// A subsignal row taken over into a database with both signals: the link is made there with the
// member's offset, once per take-over; where the link is already, the overwrite answer decides.
TEST_F(SignalViewTest, ASubsignalLinkIsTakenOverOntoTheTargetsPacket)
{
    const auto packetOf = [](VSignal& r) { r.valuetype.Set(8, DBSTATUS_S_OK); };
    std::unique_ptr<VSgbDatabaseDocument> target;
    {
        // The target is built first, while the source is parked: inside this block Prepare works
        // on the new document. Its Carrier is made a packet here so that the target has both ends,
        // but no link between them yet.
        auto source = std::move(document);
        OpenBody(kSignalBody, "packet_target.dbc");
        Prepare("Carrier", packetOf);
        target = std::move(document);
        document = std::move(source);
    }
    Prepare("Carrier", packetOf);
    ui.answer(platform::ui::IDYES);
    ASSERT_LT(DropOn(*View("Mapped"), *View("Carrier")).Type(), 120);
    ASSERT_EQ(db().GetSignalSubsignalAds().size(), 1u);
    VSignalSubsignalAd& link = *db().GetSignalSubsignalAds().front();
    VSgbViewSignalSubsignal row(link, *document, 56, 30);
    ASSERT_EQ(row.SetStartBitText("4", nullptr).Type(), 0);
    // The factory's row of the link: the subsignal icon, the full list.
    const VSgbViewPtr made = CreateViewFor(*document, link, 10);
    auto* madeRow = dynamic_cast<VSgbViewSignalSubsignal*>(made.get());
    ASSERT_NE(madeRow, nullptr);
    EXPECT_EQ(madeRow->GetIconIndex(false), 56);
    // The factory was asked for list kind 10, yet the subsignal row comes with kind 30: its list
    // has one form, the full one.
    EXPECT_EQ(madeRow->GetListKind(), 30);
    VSgbViewSignal packetView(Signal("Carrier"), *document, 30);

    // The command gathers the changes of the take-overs in this test, while the state records what
    // a single run has handled. Reusing the state means the same run; a new state starts a later
    // one.
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    // The member comes first: the target's own signal of that name is kept.
    SetOverwriteQuestion([](const std::string&) { return 1; });
    EXPECT_LT(row.CopyLinkTo(*target, packetView, command, state, false).Type(), 120);
    SetOverwriteQuestion(nullptr);
    VSgbDatabase& other = target->GetDatabase();
    ASSERT_EQ(other.GetSignalSubsignalAds().size(), 1u);
    const VSignalSubsignalAd& copied = *other.GetSignalSubsignalAds().front();
    EXPECT_EQ(copied.GetPacketSignalAd().GetName(), "Carrier");
    EXPECT_EQ(copied.GetSignalAd().GetName(), "Mapped");
    EXPECT_EQ(copied.GetBitOffset(), 4);
    // The handled set is keyed by the link's adapter in the source. This entry is what lets the
    // second call below stop early without adding to the command.
    EXPECT_EQ(state.handled.count(&link), 1u);
    VDataAdRoot* found = nullptr;
    EXPECT_TRUE(row.FindInDatabase(*target, found));
    EXPECT_EQ(found, &copied);
    // Reached again in the same take-over: nothing more.
    const std::size_t steps = command.Size();
    EXPECT_LT(row.CopyLinkTo(*target, packetView, command, state, false).Type(), 120);
    EXPECT_EQ(command.Size(), steps);

    // A later take-over finds the link: No keeps the target's offset, Yes takes this one.
    ASSERT_EQ(row.SetStartBitText("2", nullptr).Type(), 0);
    struct Case
    {
        int answer;
        int offset;
    };
    // The order matters, as both rounds work on the same target link. Answer 1 means No and leaves
    // the offset 4 from the first take-over; answer 0 means Yes and replaces it with 2. The other
    // way round, the first round would already have changed the 4.
    for (const Case& c : { Case { 1, 4 }, Case { 0, 2 } }) {
        SCOPED_TRACE(c.answer);
        std::vector<std::string> asked;
        SetOverwriteQuestion([&](const std::string& name) {
            asked.push_back(name);
            return c.answer;
        });
        // A new state for each round. With the one used above, the link would count as handled, so
        // no question would be asked and the answer would have no effect.
        VSgbTakeOverState later;
        EXPECT_LT(row.CopyLinkTo(*target, packetView, command, later, true).Type(), 120);
        // The question is set globally and refers to locals of this round, so it has to be removed
        // before they go out of scope.
        SetOverwriteQuestion(nullptr);
        EXPECT_EQ(asked, std::vector<std::string> { "Carrier - Mapped" });
        EXPECT_EQ(other.GetSignalSubsignalAds().size(), 1u);
        EXPECT_EQ(other.GetSignalSubsignalAds().front()->GetBitOffset(), c.offset);
    }
    // Yes to all overwrites too.
    ASSERT_EQ(row.SetStartBitText("6", nullptr).Type(), 0);
    SetOverwriteQuestion([](const std::string&) { return 2; });
    VSgbTakeOverState all;
    EXPECT_LT(row.CopyLinkTo(*target, packetView, command, all, true).Type(), 120);
    SetOverwriteQuestion(nullptr);
    EXPECT_EQ(other.GetSignalSubsignalAds().front()->GetBitOffset(), 6);
    target.reset();
}

TEST_F(SignalViewTest, RenamesCheckOtherSignalsOfTheDatabase)
{
    auto view = View("Speed");
    const std::size_t steps = UndoSteps();
    EXPECT_EQ(view->SetName("Speed", true, nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), steps);
    // The clash is reported with the taken name as its parameter, for use in the message. Neither
    // the name nor the undo stack may change.
    const VValidationResultSet taken = view->SetName("Mapped", true, nullptr);
    EXPECT_EQ(taken.Type(), 193);
    ASSERT_EQ(taken.ValidationResult().Params().size(), 1u);
    EXPECT_EQ(taken.ValidationResult().Params()[0], "Mapped");
    EXPECT_EQ(Signal("Speed").GetName(), "Speed");
    EXPECT_EQ(UndoSteps(), steps);
    // Names are compared with regard to case, so "mapped" is free although Mapped exists. The
    // rename is one step, and the view shows the old name again once it is undone.
    EXPECT_LT(view->SetName("mapped", true, nullptr).Type(), 120);
    EXPECT_EQ(view->GetAdName(), "mapped");
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    EXPECT_EQ(view->GetAdName(), "Speed");
    // A name with blanks is no valid symbol and is refused even with the second argument false.
    EXPECT_GE(view->SetName("not a symbol", false, nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(SignalViewTest, TheInternalPlugInServesItsColumns)
{
    ASSERT_NE(document->GetInternalPlugIn(), nullptr);
    auto view = View("Speed");
    ASSERT_GE(view->GetPlugInColumnCount(), 1);
    VSgbTextList texts;
    view->GetPlugInColumnTexts(texts, 30);
    ASSERT_EQ(static_cast<int>(texts.size()), view->GetPlugInColumnCount());
    // The internal plug-in's first column shows the message that carries the signal, here M1 for
    // Speed.
    EXPECT_EQ(texts[0], "M1");
    // Plug-in columns follow directly after the property columns, so the property column count is
    // the index of the first plug-in column. It can be read like any other column but not edited.
    EXPECT_EQ(view->GetColumnText(static_cast<unsigned>(view->GetPropertyColumnCount())), "M1");
    EXPECT_FALSE(view->CanEditColumn(static_cast<unsigned>(view->GetPropertyColumnCount())));
    // Starts with an entry of its own, so the check shows that a refused value list leaves the
    // caller's list alone rather than emptying it.
    VSgbTextList untouched { "kept" };
    EXPECT_FALSE(view->GetColumnValueList(static_cast<unsigned>(view->GetPropertyColumnCount()), untouched, false));
    EXPECT_EQ(untouched, (VSgbTextList { "kept" }));

    // A column the internal plug-in claims on a kind it has no cells for.
    document->GetUserInfos().GetColumnManager(4)->AddPlugInColumn("Internal", true);
    VSgbViewControlUnit unit(*db().GetControlUnitList().front(), *document, 30);
    EXPECT_EQ(unit.GetColumnText(2), "<n.a.>");
}

TEST_F(SignalViewTest, RowsTravelThroughArchives)
{
    // The half factor and the quoted comment set Speed clearly apart from Mapped, which receives
    // the data below. The quotes also check that the text passes through the archive unchanged.
    Prepare("Speed", [](VSignal& r) {
        r.factor.Set(0.5, DBSTATUS_S_OK);
        r.comment.Set("with \"quotes\"", DBSTATUS_S_OK);
    });
    auto source = View("Speed");
    ASSERT_TRUE(source->CanSerialize());
    CArchive out;
    source->Serialize(out);

    // adapters are counted and freed by the last view that holds them: made on the heap
    VSignalAd& copy = *new VSignalAd(Signal("Mapped"));
    VSgbViewSignal target(copy, *document, 30);
    CArchive in(out.GetBuffer());
    target.Serialize(in);
    // Reading must consume exactly the bytes that writing produced. Bytes left over would be taken
    // as the start of the next row when several are stored one after the other.
    EXPECT_EQ(in.Remaining(), 0u);
    // The whole row is replaced, the name included, so the copy of Mapped is now equal to Speed.
    EXPECT_EQ(copy.GetRow(), Signal("Speed").GetRow());
    EXPECT_EQ(copy.GetComment(), "with \"quotes\"");

    // A cut archive changes nothing.
    std::vector<std::uint8_t> cut = out.GetBuffer();
    // Only the last three bytes are missing, so most of the values can be read before the
    // exception comes. The row must therefore be set after reading has finished, not value by
    // value.
    cut.resize(cut.size() - 3);
    VSignalAd& untouched = *new VSignalAd(Signal("Mapped"));
    VSgbViewSignal partial(untouched, *document, 30);
    CArchive shortArchive(cut);
    EXPECT_THROW(partial.Serialize(shortArchive), CArchiveException);
    EXPECT_EQ(untouched.GetRow(), Signal("Mapped").GetRow());
}

TEST_F(SignalViewTest, ReadOnlyDocumentsRefuseEveryPropertyColumn)
{
    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kSignalBody, "locked.dbc"), true));
    VSgbViewSignal view(*readOnly->GetDatabase().GetSignalList().front(), *readOnly, 30);
    // Columns 0 to 10 are the property columns and are refused with 205, while column 11 behind
    // them gives 204. A typed edit on the locked document is refused with 204 too.
    for (int column = 0; column <= 10; ++column)
        EXPECT_EQ(view.CheckModifiable(column).Type(), 205);
    EXPECT_EQ(view.CheckModifiable(11).Type(), 204);
    EXPECT_EQ(view.SetUnitText("V", nullptr).Type(), 204);
}

// The layout leaves room in chosen places. Flag is bit 0 and Beside fills byte 1, with byte 2 free
// behind it. Cross is Motorola and takes byte 3 and the upper five bits of byte 4, while Low has
// bits 32 to 34 below it. Next fills byte 5, and Alone is a single bit with nothing near it.
constexpr char kLayoutBody[] = R"(BU_: N1 N2
BO_ 300 Tight: 8 N1
 SG_ Flag : 0|1@1+ (1,0) [0|1] "" N2
 SG_ Beside : 8|8@1+ (1,0) [0|255] "" N2
 SG_ Cross : 31|13@0+ (1,0) [0|8191] "" N2
 SG_ Low : 32|3@1+ (1,0) [0|7] "" N2
 SG_ Next : 40|8@1+ (1,0) [0|255] "" N2
 SG_ Alone : 60|1@0+ (1,0) [0|1] "" N2
)";

// A list edit that lays a signal out anew over a neighbour (IEEE Float over the next byte, a byte
// order that moves a signal crossing a byte onto the next one, a longer signal) asks first, as the
// message signal's sheet does: Cancel, the default, keeps the signal and records nothing; OK takes
// the edit. An edit that adds no overlap asks nothing.
TEST_F(SignalViewTest, AListEditThatWouldOverlapANeighbourAsksFirst)
{
    struct Case
    {
        const char* name;
        const char* signal;
        std::function<VValidationResultSet(VSgbViewSignal&)> edit;
        std::function<int(const VSignalAd&)> value;
        const char* neighbour; // the one the question names; null: no question
        int answer;
        int before, after;
    };
    const auto bits = [](const VSignalAd& s) { return s.GetBitsize(); };
    const auto order = [](const VSignalAd& s) { return s.GetByteOrder(); };
    // Flag as a 32-bit float covers bits 0 to 31 and so hits Beside. Beside with 20 bits covers 8
    // to 27 and reaches Cross at bit 24. Cross is clear of Low only in Motorola order. Alone has
    // one bit, which stays in its place in either order, and a shorter Beside frees bits, so these
    // two raise no question.
    const Case cases[] = {
        { "float over the next byte, cancelled", "Flag", [](VSgbViewSignal& v) { return v.SetValueTypeName("IEEE Float", nullptr); },
            bits, "Beside", platform::ui::IDCANCEL, 1, 1 },
        { "float over the next byte, taken", "Flag", [](VSgbViewSignal& v) { return v.SetValueTypeName("IEEE Float", nullptr); },
            bits, "Beside", platform::ui::IDOK, 1, 32 },
        { "Motorola to Intel across a byte, cancelled", "Cross",
            [](VSgbViewSignal& v) { return v.SetByteOrderText("Intel", nullptr); }, order, "Low", platform::ui::IDCANCEL, 1, 1 },
        { "Motorola to Intel across a byte, taken", "Cross",
            [](VSgbViewSignal& v) { return v.SetByteOrderText("Intel", nullptr); }, order, "Low", platform::ui::IDOK, 1, 0 },
        { "a longer signal, cancelled", "Beside", [](VSgbViewSignal& v) { return v.SetLengthText("20", nullptr); },
            bits, "Cross", platform::ui::IDCANCEL, 8, 8 },
        { "a byte order inside its own byte", "Alone", [](VSgbViewSignal& v) { return v.SetByteOrderText("Intel", nullptr); },
            order, nullptr, 0, 1, 0 },
        { "a shorter signal", "Beside", [](VSgbViewSignal& v) { return v.SetLengthText("4", nullptr); }, bits, nullptr, 0, 8, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the layout afresh, so an edit taken in one case cannot cause or hide an
        // overlap in the next.
        OpenBody(kLayoutBody, "layout.dbc");
        ui.clear();
        if (c.neighbour)
            ui.answer(c.answer);
        ASSERT_EQ(c.value(Signal(c.signal)), c.before);
        const std::size_t steps = UndoSteps();
        auto view = View(c.signal);
        // Cancel is not an error either: the result stays below 120, and the kept value and the
        // unchanged undo stack show that the edit was dropped.
        EXPECT_LT(c.edit(*view).Type(), 120);
        EXPECT_EQ(c.value(Signal(c.signal)), c.after);
        EXPECT_EQ(UndoSteps(), steps + (c.after != c.before ? 1 : 0));
        if (!c.neighbour) {
            EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
            continue;
        }
        ASSERT_EQ(ui.boxes().size(), 1u) << ::testing::PrintToString(ui.texts());
        EXPECT_NE(ui.texts().front().find("Overlapping with the message signal"), std::string::npos) << ui.texts().front();
        EXPECT_NE(ui.texts().front().find(c.neighbour), std::string::npos) << ui.texts().front();
        // The low four bits of the style hold the set of buttons; the icon and the default button
        // are coded above them and are masked out here.
        EXPECT_EQ(ui.boxes().front().style & 0xF, platform::ui::MB_OKCANCEL);
        if (c.after != c.before) {
            Undo();
            EXPECT_EQ(c.value(Signal(c.signal)), c.before);
        }
    }
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// The source of the copy tests. It defines the table Levels with two descriptions but links no
// signal to it; each case makes that link itself.
constexpr char kTabledSignalBody[] = R"(BU_: N1 N2
VAL_TABLE_ Levels 1 "high" 0 "low" ;
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
BO_ 200 M2: 8 N1
 SG_ Carrier : 0|16@1+ (1,0) [0|65535] "" N2
)";

// The target has no value table and no Carrier, and its Speed has a different unit. Copying
// Carrier therefore meets a missing signal, and copying Speed an existing one.
constexpr char kUntabledTargetBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "mph" N2
)";

// Keeps two databases open side by side: the fixture's document is the source and target receives
// the copies. Changes to the source go through the document's undo, those to the target through
// the command made in the test, so each side is taken back separately.
class SignalCopyTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kTabledSignalBody, "tabled.dbc");
        target = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(target->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kUntabledTargetBody, "untabled.dbc")));
    }
    void TearDown() override
    {
        // The question set by a test refers to that test's locals, and a failing ASSERT can leave
        // the test without clearing it. It is removed first, before the target document is
        // released.
        SetOverwriteQuestion(nullptr);
        target.reset();
        ViewFixture::TearDown();
    }
    // Takes the database as a parameter, so it serves both source and target. It answers null for
    // a missing name, because a signal absent from the target is an expected state here and no
    // failure.
    static VSignalAd* SignalNamed(VSgbDatabase& database, const std::string& name)
    {
        for (VSignalAd* signal : database.GetSignalList())
            if (signal->GetName() == name)
                return signal;
        return nullptr;
    }
    /// The name of the table the target's signal is linked to, "" for none or no signal.
    std::string TargetTableOf(const std::string& signal)
    {
        VSgbDatabase& other = target->GetDatabase();
        const VSignalAd* found = SignalNamed(other, signal);
        const VValueTableAd* table = found ? other.FindValueTableOfObject(*found) : nullptr;
        return table ? table->GetName() : std::string();
    }

    std::unique_ptr<VSgbDatabaseDocument> target;
};

TEST_F(SignalCopyTest, ACopiedSignalBringsItsValueTableAndTheLinkWhereItIsTakenOver)
{
    struct Case
    {
        const char* name;
        const char* signal;
        int answer;
        const char* linked;
    };
    // Answer 0 overwrites and 1 keeps the target's signal. Carrier does not exist there, so it is
    // copied despite the 1. A kept Speed gets no link, and then the table is not brought along
    // either.
    const Case cases[] = {
        { "missing signal", "Carrier", 1, "Levels" },
        { "existing signal overwritten", "Speed", 0, "Levels" },
        { "existing signal kept", "Speed", 1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbViewSignal view(*SignalNamed(db(), c.signal), *document, 30);
        // Makes the link in the source as an ordinary edit with its own undo step, which the Undo
        // at the end of the round takes back so that the next case starts without a link.
        ASSERT_LT(view.SetValueTableText("Levels", nullptr).Type(), 120);
        SetOverwriteQuestion([&](const std::string&) { return c.answer; });
        VSgbComposedCommand command(TheCommandManager());
        VSgbTakeOverState state;
        EXPECT_LT(view.CopyToDocument(*target, command, state).Type(), 120);
        // Reached again in the same run: nothing more.
        const std::size_t steps = command.Size();
        // Called with the same state, so the signal already counts as handled, and the copy with
        // its hierarchy must not add to the command.
        EXPECT_LT(view.CopyHierarchyToDocument(*target, command, state).Type(), 120);
        EXPECT_EQ(command.Size(), steps);
        EXPECT_EQ(TargetTableOf(c.signal), c.linked);
        VValueTableAd* copied = target->GetDatabase().FindValueTableByName("Levels");
        EXPECT_EQ(copied != nullptr, std::string(c.linked) == "Levels");
        if (copied) {
            std::vector<VValueDescriptionAd*> descriptions;
            target->GetDatabase().CollectValueDescriptionsSorted(*copied, descriptions);
            EXPECT_EQ(descriptions.size(), 2u);
        }
        // Undoing the command must take the link and the table out of the target again. For
        // Carrier the empty text also covers the signal itself being gone, as TargetTableOf
        // answers the same for both.
        EXPECT_LT(command.Undo().Type(), 120);
        EXPECT_EQ(TargetTableOf(c.signal), "");
        EXPECT_EQ(target->GetDatabase().FindValueTableByName("Levels"), nullptr);
        Undo();
    }
}

} // namespace
} // namespace editor
