// The math page: checking a text as it changes, the tokens and text it stores, the input rows and
// the references they write, refused texts, older sensors that hold only tokens, and the layout
// kept across pages.
#include "trelliq/channels/channel_editor_page_math.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_check_model.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/grid/standard_item_grid.h"
#include "vork/gui/splitter.h"
#include "vork/model/model_selection.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

namespace {

using editortest::Fixture;

// Types scripts into the math page and compares what arrives in the setup: the text, one child per
// token, and the inputs. Inputs are stored twice: the TID_CHANNEL children stand in the order of
// the input numbers, while the channel item's own references, counted from 1, follow the
// occurrences in the text. The fixture adds the channel to edit and two to pick as inputs; show
// must come before type, since without a channel there is no sensor to write to. Tests flush the
// node events before they read the results of typing and picking.
struct MathFixture : Fixture
{
    // Members are initialized in the order they are declared, so this stands before page: the
    // splitter layouts are dealt with before the page's constructor runs.
    editortest::ForgetLayouts forget { L"ChannelEditorPageMath/splitter/main", L"ChannelEditorPageMath/splitter/editor",
        L"ChannelEditorPageMath/splitter/inputs" };
    ChannelEditorPageMath* page = new ChannelEditorPageMath(frame);
    UnifiedChannel* channel = add(L"Result");
    UnifiedChannel* speed = add(L"Speed");
    UnifiedChannel* rpm = add(L"Rpm");

    MathFixture() { host(page); }
    void show() { page->setChannel(guard(channel)); }
    void type(const wchar_t* text)
    {
        // Setting the text takes the same path as typing: the page checks it and, if it passes,
        // stores it. The flush then delivers the resulting events, so callers can read rows and
        // tokens at once.
        page->codeEdit()->setValue(vork::String(text));
        doc.setup->flushNodeEvents();
    }
    SetupItemPtr item() { return channel->getMainChannel()->item(); }
    static SetupItemPtr itemOf(UnifiedChannel* c) { return c->getMainChannel()->item(); }
    /// The stored tokens: "o<code>" for VID_OPERATOR, "d<value>" for VID_DOUBLE, "-" for neither.
    std::string stored()
    {
        std::string out;
        SetupItem& sensor = *page->sensorItem();
        for (int i = 0; i < sensor.childCount(TID_GROUP); ++i) {
            SetupItemPtr child = sensor.childAt(TID_GROUP, i);
            // The flags tell whether a value is present. The value alone would not do, since
            // operator code 0 and the number 0 are both valid and equal the defaults.
            bool op = false;
            bool number = false;
            const auto code = child->getValueT<std::uint16_t>(VID_OPERATOR, 0, &op);
            const double value = child->getValueT<double>(VID_DOUBLE, 0, &number);
            std::string token = op ? "o" + std::to_string(code) : "";
            // The number is appended rather than assigned, so a child that wrongly held both
            // values would show up as something like "o3d2" instead of passing unnoticed.
            if (number)
                token += "d" + vork::String::number(value).utf8_string();
            out += (out.empty() ? "" : " ") + (token.empty() ? std::string("-") : token);
        }
        return out;
    }
    std::string lastMessage()
    {
        const auto messages = page->checkMessages();
        // The result line, "OK: ..." for an accepted text, stands last in the list; with no
        // message at all the result is empty.
        return messages.empty() ? std::string() : messages.back().utf8_string();
    }
};

TEST(ChannelEditorPageMath, ATextThatPassesIsStoredWithItsTokens)
{
    MathFixture f;
    f.show();
    EXPECT_EQ(f.page->sensorItem()->tid(), TID_MATHS);
    const int before = f.commands();
    f.type(L"$1 + $1 * 2");
    // The message shows how the text was understood: multiplication binds tighter, so brackets are
    // put around it although none were typed.
    EXPECT_EQ(f.lastMessage(), "OK: $1 + ($1 * 2)");
    EXPECT_EQ(f.commands(), before + 1);
    EXPECT_EQ(f.lastUndo(), "Changed Maths Script");
    EXPECT_EQ(f.page->sensorItem()->getString(VID_LONG_VARSTR).utf8_string(), "$1 + $1 * 2");
    // Read in order: input (0), plus (1), opening bracket (5), input, times (3), the number 2,
    // closing bracket (6). The added brackets are stored as tokens, so seven children are needed
    // for five typed parts.
    EXPECT_EQ(f.stored(), "o0 o1 o5 o0 o3 d2 o6");
    ASSERT_EQ(f.page->inputRowCount(), 1u);
    ASSERT_NE(f.page->inputPicker(0), nullptr);
    EXPECT_EQ(f.page->inputLabel(0)->GetLabel().utf8_string(), "Input $1");
    // $1 occurs twice but has one row: rows go by input number, occurrenceInputs by place in the
    // text.
    EXPECT_EQ(f.page->occurrenceInputs().size(), 2u);

    // Picking a channel for $1 points both occurrences at it.
    f.page->inputPicker(0)->setChannel(f.guard(f.speed));
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(f.lastUndo(), "Changed Maths Channel Input");
    // One child for the one input number, but two references on the item, one for each occurrence,
    // both leading to Speed.
    ASSERT_EQ(f.item()->childCount(TID_CHANNEL), 1);
    EXPECT_EQ(f.item()->childAt(TID_CHANNEL, 0)->getReference(1), MathFixture::itemOf(f.speed));
    EXPECT_EQ(f.item()->getReference(1), MathFixture::itemOf(f.speed));
    EXPECT_EQ(f.item()->getReference(2), MathFixture::itemOf(f.speed));
    vork::gui::wx::testing::saveScreenshot(f.frame, "math_page");
}

// An input's picker stands one gap to the right of its label.
TEST(ChannelEditorPageMath, EachPickerStandsBesideItsLabel)
{
    MathFixture f;
    f.show();
    f.type(L"$1 + $2");
    ASSERT_EQ(f.page->inputRowCount(), 2u);
    f.frame->Layout();
    f.page->Layout();
    const int gap = static_cast<int>(vork::gui::wx::dpiScale(f.page, 5));
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        wxWindow* label = f.page->inputLabel(i);
        wxWindow* picker = f.page->inputPicker(i);
        // The picker may get its size only while events are handled, so its position is compared
        // after its width has become positive.
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return picker->GetSize().x > 0; }));
        // Screen positions allow label and picker to be compared whatever their parent windows
        // are.
        const int labelRight = label->GetScreenPosition().x + label->GetSize().x;
        EXPECT_GE(picker->GetScreenPosition().x, labelRight);
        EXPECT_LE(picker->GetScreenPosition().x, labelRight + gap + 1);
    }
}

TEST(ChannelEditorPageMath, OnlyTheInputsUsedGetRows)
{
    MathFixture f;
    f.show();
    f.type(L"$3 * 2");
    // The row count follows the highest input number, not the number of pickers. $3 alone gives
    // three rows, of which the first two hold no picker.
    ASSERT_EQ(f.page->inputRowCount(), 3u);
    EXPECT_EQ(f.page->inputPicker(0), nullptr);
    EXPECT_EQ(f.page->inputPicker(1), nullptr);
    ASSERT_NE(f.page->inputPicker(2), nullptr);
    EXPECT_EQ(f.page->inputLabel(2)->GetLabel().utf8_string(), "Input $3");
    EXPECT_EQ(f.page->maxInputIndex(), 2);
    f.page->inputPicker(2)->setChannel(f.guard(f.rpm));
    f.doc.setup->flushNodeEvents();
    // The children are found by position, so $1 and $2 get empty ones to keep $3 at index 2.
    ASSERT_EQ(f.item()->childCount(TID_CHANNEL), 3);
    EXPECT_FALSE(f.item()->childAt(TID_CHANNEL, 0)->getReference(1));
    EXPECT_EQ(f.item()->childAt(TID_CHANNEL, 2)->getReference(1), MathFixture::itemOf(f.rpm));
    // Counted by occurrence, $3 is the first input in the text, so the item's reference 1 holds
    // Rpm although its child is the third.
    EXPECT_EQ(f.item()->getReference(1), MathFixture::itemOf(f.rpm));
}

TEST(ChannelEditorPageMath, ARemovedInputLosesItsRowAndItsReference)
{
    MathFixture f;
    f.show();
    f.type(L"$1 + $2");
    ASSERT_EQ(f.page->inputRowCount(), 2u);
    f.page->inputPicker(0)->setChannel(f.guard(f.speed));
    f.page->inputPicker(1)->setChannel(f.guard(f.rpm));
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(f.item()->getReference(2), MathFixture::itemOf(f.rpm));
    f.type(L"$1 * 3");
    // $2 had the highest number; with it gone the count falls back to 1 and no picker answers for
    // index 1.
    EXPECT_EQ(f.page->inputRowCount(), 1u);
    EXPECT_EQ(f.page->inputPicker(1), nullptr);
    // The next pick writes the occurrences again: the second one is gone.
    f.page->inputPicker(0)->setChannel(f.guard(f.rpm));
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(f.item()->getReference(1), MathFixture::itemOf(f.rpm));
    EXPECT_FALSE(f.item()->getReference(2));
}

// Clearing a picker takes its input away from the stored input children; the other input stays.
TEST(ChannelEditorPageMath, AClearedPickerLeavesItsInputEmpty)
{
    MathFixture f;
    f.show();
    f.type(L"$1 + $2");
    ASSERT_EQ(f.page->inputRowCount(), 2u);
    f.page->inputPicker(0)->setChannel(f.guard(f.speed));
    f.page->inputPicker(1)->setChannel(f.guard(f.rpm));
    f.doc.setup->flushNodeEvents();
    ASSERT_EQ(f.item()->childAt(TID_CHANNEL, 0)->getReference(1), MathFixture::itemOf(f.speed));
    f.page->inputPicker(0)->clearChannel();
    f.doc.setup->flushNodeEvents();
    // The child itself stays and loses only its reference. Removing it would move Rpm to index 0
    // and turn it into $1.
    EXPECT_FALSE(f.item()->childAt(TID_CHANNEL, 0)->hasReference(1));
    EXPECT_EQ(f.item()->childAt(TID_CHANNEL, 1)->getReference(1), MathFixture::itemOf(f.rpm));
    EXPECT_FALSE(f.item()->getReference(1));
    EXPECT_EQ(f.item()->getReference(2), MathFixture::itemOf(f.rpm));
}

TEST(ChannelEditorPageMath, RefusedTextsWriteNothing)
{
    const struct
    {
        const char* name;
        const wchar_t* text;
        const char* message;
    } cases[] = {
        { "channel by name", L"'Speed' + 1",
            "Channels may not be referenced by name.  Use argument variables (e.g. $1, $2...$N)" },
        { "unit expression", L"$1 [km/h]", "Unit expressions are not supported: [km/h]" },
        { "unknown function", L"foo($1)", "Undefined function: foo" },
        { "input beyond 64", L"$65 + 1", "Only function argument variables ($1, $2...$N) are supported" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MathFixture f;
        f.show();
        // An accepted text goes in first, so there are tokens, a row and a command count that a
        // refused text could damage.
        f.type(L"$1 + 1");
        const std::string before = f.stored();
        const int steps = f.commands();
        f.type(c.text);
        const auto messages = f.page->checkMessages();
        ASSERT_FALSE(messages.empty());
        bool found = false;
        // One text can give several messages, so the expected one may stand anywhere in the list.
        for (const vork::String& m : messages)
            found = found || m.utf8_string() == c.message;
        EXPECT_TRUE(found) << f.lastMessage();
        EXPECT_NE(f.lastMessage().rfind("OK: ", 0), 0u);
        EXPECT_EQ(f.commands(), steps);
        EXPECT_EQ(f.stored(), before);
        EXPECT_EQ(f.page->inputRowCount(), 1u); // the rows stay as they were
    }
}

TEST(ChannelEditorPageMath, ReloadingAnUnchangedTextWritesNothing)
{
    MathFixture f;
    f.show();
    f.type(L"$1 / 4");
    const int before = f.commands();
    f.page->refresh();
    // Showing the same channel again loads the text a second time. The stored text and tokens
    // already match it, so neither this nor the refresh may add an undo step.
    f.page->setChannel(f.guard(f.channel));
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(f.commands(), before);
    EXPECT_EQ(f.page->codeEdit()->getValue().utf8_string(), "$1 / 4");
    EXPECT_EQ(f.lastMessage(), "OK: $1 / 4");
}

TEST(ChannelEditorPageMath, ASeparatorKeepsNeitherValue)
{
    MathFixture f;
    f.show();
    f.type(L"$1 * 2 * 3 * 4");
    // A chain of one operator needs no brackets, so none are stored: input, times, 2, times, 3,
    // times, 4.
    EXPECT_EQ(f.stored(), "o0 o3 d2 o3 d3 o3 d4");
    f.type(L"pow($1, 2)");
    // The comma between the arguments becomes a child with neither an operator nor a number, shown
    // as "-". It must still be there as a child, as it keeps the two arguments apart.
    EXPECT_EQ(f.stored(), "o18 o5 o0 - d2 o6");
}

// The token children are rewritten in place: an edit adds or removes only the children its token
// count needs, so a text of the same length touches no child list.
TEST(ChannelEditorPageMath, AnEditGrowsOrShrinksTheTokenListOnlyAsNeeded)
{
    MathFixture f;
    f.show();
    f.type(L"$1 + 1");
    ASSERT_EQ(f.stored(), "o0 o1 d1");
    SetupGroupPtr tokens = f.page->sensorItem()->childGroup(TID_GROUP);
    ASSERT_TRUE(tokens);
    setuptest::NodeRecorder recorder;
    // The recorder listens to the token list itself, so that children added to or removed from it
    // are reported.
    tokens->addListener(&recorder);
    const struct
    {
        const wchar_t* text;
        const char* stored;
        // The lengths go from the initial 3 to 3, 7, 7, 1 and 1, so one step inserts and one
        // removes. The last step changes $1 to $2 without changing a token, since an input is
        // stored as code 0 whatever its number is.
        std::uint32_t listChange; // NodeInserted / NodeRemoved seen on the list
    } steps[] = {
        { L"$1 * 3", "o0 o3 d3", 0 },
        { L"$1 * 3 - 2", "o5 o0 o3 d3 o6 o2 d2", NodeInserted },
        { L"$1 / 7 + $1", "o5 o0 o4 d7 o6 o1 o0", 0 },
        { L"$1", "o0", NodeRemoved },
        { L"$2", "o0", 0 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(vork::String(step.text).utf8_string());
        // Each step looks at its own events only, so those of the step before are dropped first.
        recorder.events.clear();
        f.type(step.text);
        EXPECT_EQ(f.stored(), step.stored);
        std::uint32_t seen = 0;
        for (const SetupNodeEvent& e : recorder.events)
            if (e.flags & NodeGroup)
                seen |= e.flags & (NodeInserted | NodeRemoved);
        EXPECT_EQ(seen, step.listChange);
    }
    // The recorder is declared after the fixture and so is destroyed before it. Left registered,
    // it would leave the list with a pointer to a dead object.
    tokens->removeListener(&recorder);
}

TEST(ChannelEditorPageMath, AnOlderSensorGainsTheTextAndTheInputChildren)
{
    MathFixture f;
    {
        // The block builds the sensor as older setups hold it, tokens and references but neither
        // text nor input children, and closes its undo scope before the page is shown.
        SetupUndoScope scope(*f.doc.setup, L"older");
        SetupItemPtr sensor = f.channel->setSensorType(TID_MATHS);
        const struct
        {
            int code; // -1: a number
            double value;
        } tokens[] = { { 0, 0 }, { 1, 0 }, { 0, 0 }, { 3, 0 }, { -1, 2 } };
        for (const auto& t : tokens) {
            SetupItemPtr child = sensor->insertChild(TID_GROUP, -1);
            if (t.code >= 0)
                child->insertValueT<std::uint16_t>(VID_OPERATOR, static_cast<std::uint16_t>(t.code));
            else
                child->insertValueT<double>(VID_DOUBLE, t.value);
        }
        // Inputs by occurrence: the first is Speed, the second Rpm.
        f.item()->createReference(1, VID_NAME, MathFixture::itemOf(f.speed).get());
        f.item()->createReference(2, VID_NAME, MathFixture::itemOf(f.rpm).get());
    }
    EXPECT_TRUE(f.page->loadScriptText().empty()); // no channel shown yet
    f.show();
    f.doc.setup->flushNodeEvents();
    // The display reads the tokens left to right: the sum comes first.
    EXPECT_EQ(f.page->codeEdit()->getValue().utf8_string(), "($1 + $2) * 2");
    EXPECT_EQ(f.page->sensorItem()->getString(VID_LONG_VARSTR).utf8_string(), "($1 + $2) * 2");
    // The five old tokens have become seven, because the brackets that keep the left to right
    // order are now written out.
    EXPECT_EQ(f.stored(), "o5 o0 o1 o0 o6 o3 d2");
    // The references by occurrence are turned into one child per input, so Speed becomes $1 and
    // Rpm $2.
    ASSERT_EQ(f.item()->childCount(TID_CHANNEL), 2);
    EXPECT_EQ(f.item()->childAt(TID_CHANNEL, 0)->getReference(1), MathFixture::itemOf(f.speed));
    EXPECT_EQ(f.item()->childAt(TID_CHANNEL, 1)->getReference(1), MathFixture::itemOf(f.rpm));
    EXPECT_EQ(f.page->inputPicker(0)->channel().get(), static_cast<Channel*>(f.speed));
    EXPECT_EQ(f.page->inputPicker(1)->channel().get(), static_cast<Channel*>(f.rpm));
    // The stored form reads otherwise than it looks: the interpretation is noted.
    SetupCheckModel& checks = f.doc.setup->setupCheckModel();
    std::vector<std::string> infos;
    for (int r = 0; r < checks.size(); ++r)
        if (checks.at(r)->severity == SetupCheckItem::Info)
            infos.push_back(checks.at(r)->message.utf8_string());
    // The two readings differ in value: for $1 = 1 and $2 = 2 the old text looks like 1 + 2 * 2 =
    // 5, while the sensor means (1 + 2) * 2 = 6. One note for one conversion is expected.
    EXPECT_EQ(infos, std::vector<std::string> { "Interpreted legacy Maths script \"$1 + $2 * 2\" as \"($1 + $2) * 2\"" });
}

TEST(ChannelEditorPageMath, AnOlderSensorReadAsItIsNotesNothing)
{
    MathFixture f;
    {
        SetupUndoScope scope(*f.doc.setup, L"older");
        SetupItemPtr sensor = f.channel->setSensorType(TID_MATHS);
        sensor->insertChild(TID_GROUP, -1)->insertValueT<std::uint16_t>(VID_OPERATOR, 0);
        sensor->insertChild(TID_GROUP, -1)->insertValueT<std::uint16_t>(VID_OPERATOR, 4);
        sensor->insertChild(TID_GROUP, -1)->insertValueT<double>(VID_DOUBLE, 8);
    }
    f.show();
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(f.page->codeEdit()->getValue().utf8_string(), "$1 / 8");
    EXPECT_EQ(f.stored(), "o0 o4 d8");
    // With a single operator, left to right and the usual order agree, so there is nothing to
    // note.
    EXPECT_EQ(f.doc.setup->setupCheckModel().size(), 0);
}

TEST(ChannelEditorPageMath, LegacyTokensReadFromTheChildren)
{
    // Children: an operator code, a number, or neither (a separator). Codes below 1 are inputs,
    // numbered by occurrence as 0, -1, -2, ...
    using zdm::CalbrinMath::DisplayScriptToken;
    using zdm::CalbrinMath::TokenNumber;
    using zdm::CalbrinMath::TokenSeparator;
    struct Child
    {
        int code; ///< -1: a number; -2: neither
        double value;
    };
    const struct
    {
        const char* name;
        std::vector<Child> children;
        // The expected return value is false only for a sensor without children; a lone separator
        // already counts as tokens found.
        bool found;
        std::vector<DisplayScriptToken> tokens;
    } cases[] = {
        { "no child", {}, false, {} },
        { "a separator", { { -2, 0 } }, true, { { TokenSeparator, 0.0 } } },
        { "one input", { { 0, 0 } }, true, { { 0, 0.0 } } },
        { "inputs by occurrence", { { 0, 0 }, { 1, 0 }, { 0, 0 }, { 4, 0 }, { -1, 2.5 }, { 0, 0 } }, true,
            { { 0, 0.0 }, { 1, 0.0 }, { -1, 0.0 }, { 4, 0.0 }, { TokenNumber, 2.5 }, { -2, 0.0 } } },
        { "a number of 0", { { -1, 0 } }, true, { { TokenNumber, 0.0 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MathFixture f;
        // Declared outside the block, as the sensor is read after the undo scope has closed.
        SetupItemPtr sensor;
        {
            SetupUndoScope scope(*f.doc.setup, L"older");
            sensor = f.channel->setSensorType(TID_MATHS);
            ASSERT_EQ(sensor->childCount(TID_GROUP), 0);
            for (const Child& child : c.children) {
                SetupItemPtr item = sensor->insertChild(TID_GROUP, -1);
                // A code of -2 matches neither branch, which leaves the child without a value and
                // thus makes it a separator.
                if (child.code >= 0)
                    item->insertValueT<std::uint16_t>(VID_OPERATOR, static_cast<std::uint16_t>(child.code));
                else if (child.code == -1)
                    item->insertValueT<double>(VID_DOUBLE, child.value);
            }
        }
        std::vector<DisplayScriptToken> tokens { { 7, 7.0 } }; // replaced, never appended to
        // In the fourth case the zeros at positions 1, 3 and 6 become 0, -1 and -2, while the
        // operators 1 and 4 keep their codes. The numbering counts inputs, not children.
        EXPECT_EQ(readLegacyDisplayTokens(*sensor, tokens), c.found);
        EXPECT_EQ(tokens, c.tokens);
    }
}

TEST(ChannelEditorPageMath, ALostChannelLeavesNoInputs)
{
    MathFixture f;
    f.show();
    f.type(L"$2 - $1");
    ASSERT_EQ(f.page->inputRowCount(), 2u);
    // An empty pointer stands for a channel that is gone. Text and rows of the former channel must
    // go with it, or they would seem to belong to nothing.
    f.page->setChannel(vork::GuardedPtr<Channel>());
    EXPECT_TRUE(f.page->codeEdit()->getValue().empty());
    EXPECT_EQ(f.page->inputRowCount(), 0u);
}

TEST(ChannelEditorPageMath, SplittersAndFont)
{
    MathFixture f;
    const wxFont font = f.page->codeEdit()->GetFont();
    // Either the named font is in use or, where it is not available, one of the fixed-width
    // family.
    EXPECT_TRUE(font.GetFaceName().CmpNoCase("Consolas") == 0 || font.GetFamily() == wxFONTFAMILY_TELETYPE);
    EXPECT_EQ(font.GetPointSize(), f.page->GetFont().GetPointSize());
    f.page->mainSplitter()->setSizes(300, -1);
    f.page->editorSplitter()->setSizes(90, -1);
    f.page->inputsSplitter()->setSizes(140, -1);
    // The first page is destroyed before the second is made, so the three sizes checked below can
    // come only from the remembered layout.
    f.page->Destroy();
    auto* again = new ChannelEditorPageMath(f.frame);
    EXPECT_EQ(again->mainSplitter()->firstSize(), 300);
    EXPECT_EQ(again->editorSplitter()->firstSize(), 90);
    EXPECT_EQ(again->inputsSplitter()->firstSize(), 140);
}

} // namespace

// "1 + (1 * 1) + ..." has six tokens per four characters: a text the editor takes can need more
// children than a store item holds. It is refused like any other text instead of filling the store.
TEST(ChannelEditorPageMath, AScriptWithMoreTokensThanTheStoreHoldsIsRefused)
{
    MathFixture f;
    f.show();
    f.type(L"$1 + 1");
    const std::string before = f.stored();
    const int steps = f.commands();
    std::wstring text = L"$1";
    // Each "+1*1" becomes plus, opening bracket, 1, times, 1, closing bracket. With the leading $1
    // that makes 1 + 6 x 11000 = 66001 tokens.
    for (int i = 0; i < 11000; ++i)
        text += L"+1*1";
    f.type(text.c_str());
    EXPECT_EQ(f.lastMessage(), "The script is too long: 66001 tokens, at most 65535");
    EXPECT_EQ(f.commands(), steps);
    // The tokens of "$1 + 1" are still complete, so the length is checked before the first child
    // is changed.
    EXPECT_EQ(f.stored(), before);
    vork::gui::wx::testing::saveScreenshot(f.frame, "math_page_too_long");

    // 1 + 6 x 10922 + 2 tokens fit exactly
    text.resize(2 + 4 * 10922);
    // The resize keeps "$1" and 10922 whole groups of four characters, so no group is cut apart.
    // The "+1" adds the last two tokens, which reaches 65535 exactly: the limit itself is still
    // accepted.
    text += L"+1";
    f.type(text.c_str());
    EXPECT_EQ(f.lastMessage().rfind("OK: $1 + (1 * 1)", 0), 0u);
    EXPECT_EQ(f.page->sensorItem()->childCount(TID_GROUP), 65535);
}

// The check list's rows, errors and the OK line alike, can be selected (to copy a message), and
// each alone: selecting one leaves the others unselected.
TEST(ChannelEditorPageMath, EveryCheckRowCanBeSelected)
{
    const struct
    {
        const char* name;
        const wchar_t* text;
    } cases[] = {
        { "accepted", L"$1 + 1" },
        { "refused", L"foo($1)" },
        { "two errors", L"'Speed' + $1 [km/h]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MathFixture f;
        f.show();
        f.type(c.text);
        vork::gui::wx::StandardItemGrid* grid = f.page->checkList();
        ASSERT_NE(grid, nullptr);
        vork::Model* model = grid->model();
        ASSERT_NE(model, nullptr);
        const int rows = model->rowCount(vork::ModelIndex());
        ASSERT_GE(rows, 1);
        // Each message has a row of its own, so the loop below covers them all.
        EXPECT_EQ(static_cast<std::size_t>(rows), f.page->checkMessages().size());
        for (int r = 0; r < rows; ++r) {
            SCOPED_TRACE(r);
            grid->setSelection(vork::ModelSelection(model->index(r, 0, vork::ModelIndex())));
            EXPECT_TRUE(grid->isCellSelected(r, 0));
            // The other rows are checked after each selection, including the row selected just
            // before, which must have been released.
            for (int other = 0; other < rows; ++other)
                if (other != r) {
                    EXPECT_FALSE(grid->isCellSelected(other, 0));
                }
            // A row that can be selected must not be marked as disabled in the model either.
            EXPECT_EQ(model->flags(model->index(r, 0, vork::ModelIndex())) & vork::ItemDisabled, 0u);
        }
    }
}
