// Combo boxes with client values: the selection signals, selection by value, and the bound value of
// a chosen item, cut to the value type.
#include "vork/widgets/combo_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/testsupport.h"

#include <wx/frame.h>

namespace {

using vork::gui::wx::ComboBox;
using vork::gui::wx::DataBoundComboBoxBase;

// One byte wide, counting up from Up at 0, so Left is 2. The width matters below: a client value
// of 0x302 is cut to its lowest byte, 2, and so arrives as Left.
enum class Direction : std::uint8_t { Up, Down, Left, Right };

// A null pointer with a type of its own, passed as the guard where a test has no object to tie a
// connection to. The listeners capture locals of the test by reference, so no selection may be
// announced once the test body has returned.
const vork::GuardedObject* const kNoGuard = nullptr;

class ComboBoxes : public ::testing::Test
{
protected:
    // The boxes are made with new as children of this frame and are not deleted by the tests:
    // wxWidgets deletes child windows together with their parent.
    void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, "combo boxes"); }
    void TearDown() override { frame->Destroy(); }
    wxFrame* frame = nullptr;
};

TEST_F(ComboBoxes, SelectionSignalsCarryIndexTextAndValue)
{
    auto* box = new ComboBox(frame);
    box->appendItem("one", 11);
    box->appendItem("two", 22);
    std::vector<std::string> heard;
    box->selectionChanged.connect(kNoGuard, [&](int i) { heard.push_back("index " + std::to_string(i)); });
    box->textChosen.connect(kNoGuard, [&](vork::String t) { heard.push_back("text " + t.utf8_string()); });
    box->itemChosen.connect(kNoGuard, [&](vork::String t, std::intptr_t v) {
        heard.push_back("item " + t.utf8_string() + " " + std::to_string(v));
    });
    box->notifySelection(1);
    // An index of -1 takes the selection away. The listeners hear the new index, but no text or
    // item follows, as there is no item to read them from.
    box->notifySelection(-1);
    // The order is part of the check: first the index, then the text, then the text with its
    // client value.
    EXPECT_EQ(heard, (std::vector<std::string> { "index 1", "text two", "item two 22", "index -1" }));
    EXPECT_EQ(box->GetSelection(), -1);
    EXPECT_EQ(box->clientObject(0), 11);
    // Two items give the indexes 0 and 1, so 2 is one past the end; reading there, or at -1,
    // answers 0.
    EXPECT_EQ(box->clientObject(2), 0);
    EXPECT_EQ(box->clientObject(-1), 0);
}

// Only an index of an item announces its text and value: the first and the last do, one past the
// last and below the first announce the index alone.
TEST_F(ComboBoxes, OnlyAnItemsIndexAnnouncesItsText)
{
    const struct
    {
        int index;
        std::vector<std::string> heard;
    } cases[] = {
        { 0, { "index 0", "text one", "item one 11" } },
        { 2, { "index 2", "text three", "item three 33" } },
        { 3, { "index 3" } },
        { -1, { "index -1" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto* box = new ComboBox(frame);
        box->appendItem("one", 11);
        box->appendItem("two", 22);
        box->appendItem("three", 33);
        std::vector<std::string> heard;
        box->selectionChanged.connect(kNoGuard, [&](int i) { heard.push_back("index " + std::to_string(i)); });
        box->textChosen.connect(kNoGuard, [&](vork::String t) { heard.push_back("text " + t.utf8_string()); });
        box->itemChosen.connect(kNoGuard, [&](vork::String t, std::intptr_t v) {
            heard.push_back("item " + t.utf8_string() + " " + std::to_string(v));
        });
        box->notifySelection(c.index);
        EXPECT_EQ(heard, c.heard);
        // Destroying a child window deletes it at once. The box therefore goes before heard, which
        // its listeners hold by reference, leaves scope at the end of the round.
        box->Destroy();
    }
}

// A listener may destroy the box: the signals after it stay silent.
TEST_F(ComboBoxes, ListenerDestroyingTheBoxEndsTheAnnouncements)
{
    const struct
    {
        const char* name;
        const char* destroyer;
        std::vector<std::string> heard;
    } cases[] = {
        { "on the index", "index", { "index 1" } },
        { "on the text", "text", { "index 1", "text two" } },
        { "on the item", "item", { "index 1", "text two", "item two 22" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = new ComboBox(frame);
        box->appendItem("one", 11);
        box->appendItem("two", 22);
        box->appendItem("three", 33);
        std::vector<std::string> heard;
        bool destroyed = false;
        // A local of the round and not part of the box, so it outlives the box it destroys. The
        // line is recorded before Destroy is called, which puts the destroying signal itself into
        // the expected list.
        auto hear = [&](const std::string& what, const std::string& line) {
            heard.push_back(line);
            // The flag keeps Destroy from being called a second time on a deleted box, should a
            // signal wrongly be heard again.
            if (what == c.destroyer && !destroyed) {
                destroyed = true;
                box->Destroy();
            }
        };
        box->selectionChanged.connect(kNoGuard, [&](int i) { hear("index", "index " + std::to_string(i)); });
        box->textChosen.connect(kNoGuard, [&](vork::String t) { hear("text", "text " + t.utf8_string()); });
        box->itemChosen.connect(kNoGuard, [&](vork::String t, std::intptr_t v) {
            hear("item", "item " + t.utf8_string() + " " + std::to_string(v));
        });
        // The box is gone when this returns and must not be touched below. With "text" as the
        // destroyer, "index 1" and "text two" are heard, and the item signal that would come next
        // is not.
        box->notifySelection(1);
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(ComboBoxes, BoundValueKeepsTheLowOrderBytes)
{
    auto* bytes = new DataBoundComboBoxBase<unsigned char>(frame);
    auto* flags = new DataBoundComboBoxBase<bool>(frame);
    auto* directions = new DataBoundComboBoxBase<Direction>(frame);
    auto* words = new DataBoundComboBoxBase<std::uint16_t>(frame);
    bytes->appendItem("a", 0x102);
    // 0x100 is not zero as a whole, but its lowest byte is, so the bound bool has to be false. A
    // plain test of the whole value against zero would give true here.
    flags->appendItem("off", 0x100);
    flags->appendItem("on", 0x101);
    directions->appendItem("left", 0x302);
    words->appendItem("w", 0x10203);
    std::vector<int> values;
    bytes->valueSelected.connect(kNoGuard, [&](unsigned char v) { values.push_back(v); });
    flags->valueSelected.connect(kNoGuard, [&](bool v) { values.push_back(v ? 1 : 0); });
    directions->valueSelected.connect(kNoGuard, [&](Direction v) { values.push_back(int(v)); });
    words->valueSelected.connect(kNoGuard, [&](std::uint16_t v) { values.push_back(v); });
    bytes->notifySelection(0);
    flags->notifySelection(0);
    flags->notifySelection(1);
    directions->notifySelection(0);
    words->notifySelection(0);
    // By value type: 0x102 gives 2 as a byte, 0x100 and 0x101 give false and true, 0x302 gives
    // Left, and 0x10203 loses its third byte as a 16-bit number and leaves 0x0203.
    EXPECT_EQ(values, (std::vector<int> { 2, 0, 1, int(Direction::Left), 0x0203 }));
}

TEST_F(ComboBoxes, NoSelectionOrNoClientValues)
{
    auto* bytes = new DataBoundComboBoxBase<unsigned char>(frame);
    bytes->appendItem("a", 5);
    int heard = 0;
    bytes->valueSelected.connect(kNoGuard, [&](unsigned char) { ++heard; });
    bytes->notifySelection(-1);
    EXPECT_EQ(heard, 0);

    // Items without client data deliver the first enumerator, or false, for every choice.
    auto* plain = new DataBoundComboBoxBase<Direction>(frame);
    auto* flags = new DataBoundComboBoxBase<bool>(frame);
    // The two boxes are different instances of the template, so the list names their common base
    // to hold both. Append is the toolkit's own call and stores no client value.
    for (auto* box : std::initializer_list<ComboBox*> { plain, flags })
        for (const char* text : { "x", "y", "z" })
            box->Append(text);
    std::vector<int> values;
    plain->valueSelected.connect(kNoGuard, [&](Direction v) { values.push_back(int(v)); });
    flags->valueSelected.connect(kNoGuard, [&](bool v) { values.push_back(v ? 1 : 0); });
    for (int i = 0; i < 3; ++i) {
        plain->notifySelection(i);
        flags->notifySelection(i);
    }
    // Two boxes with three choices each make six values, each of them zero.
    EXPECT_EQ(values, std::vector<int>(6, 0));

    // While the signal is blocked nothing is emitted.
    {
        vork::SignalBlocker blocker(bytes->valueSelected);
        bytes->notifySelection(0);
    }
    EXPECT_EQ(heard, 0);
    // The same index as in the blocked call just before. It is still announced, so a repeated
    // choice of one item counts as a choice.
    bytes->notifySelection(0);
    EXPECT_EQ(heard, 1);
}

TEST_F(ComboBoxes, UserChoiceReportsTheValue)
{
    auto* bytes = new DataBoundComboBoxBase<unsigned char>(frame);
    bytes->appendItem("a", 7);
    bytes->appendItem("b", 9);
    std::vector<int> values;
    bytes->valueSelected.connect(kNoGuard, [&](unsigned char v) { values.push_back(v); });
    // Built by hand to stand for a choice made by the user; its integer is the index chosen. Such
    // an event does not move the native control, so the selection of 1 checked at the end is the
    // work of the box's own handling.
    wxCommandEvent event(wxEVT_COMBOBOX, bytes->GetId());
    event.SetInt(1);
    event.SetEventObject(bytes);
    bytes->HandleWindowEvent(event);
    EXPECT_EQ(values, std::vector<int> { 9 });
    EXPECT_EQ(bytes->GetSelection(), 1);
}

TEST_F(ComboBoxes, SelectByData)
{
    // A selection of -1 means none. The answer tells whether the value belongs to an item, not
    // whether the selection moved: "already selected" answers true and announces nothing.
    struct Case
    {
        const char* name;
        int selectedBefore;
        std::intptr_t value;
        bool answer;
        int selectedAfter;
    } cases[] = {
        { "first of two equal values", -1, 7, true, 1 },
        { "the second equal one stays", 2, 7, true, 2 },
        { "unknown value keeps the selection", 0, 99, false, 0 },
        { "unknown value without selection", -1, 99, false, -1 },
        { "already selected", 3, 4, true, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = new ComboBox(frame);
        box->appendItem(L"zero", 0);
        box->appendItem(L"seven", 7);
        box->appendItem(L"seven again", 7);
        box->appendItem(L"four", 4);
        if (c.selectedBefore >= 0)
            box->setSelection(c.selectedBefore);
        std::vector<int> changes;
        // Connected after the starting selection is made, so that this step cannot be counted as a
        // change.
        box->selectionChanged.connect(kNoGuard, [&](int i) { changes.push_back(i); });
        EXPECT_EQ(box->selectByData(c.value), c.answer);
        EXPECT_EQ(box->GetSelection(), c.selectedAfter);
        EXPECT_EQ(changes.size(), c.selectedAfter != c.selectedBefore ? 1u : 0u);
        // Skipped for -1, which as an unsigned index would become a huge number. Otherwise the
        // text shown has to be that of the selected item.
        if (c.selectedAfter >= 0) {
            EXPECT_EQ(box->GetValue(), box->GetString(static_cast<unsigned>(c.selectedAfter)));
        }
    }
}

TEST_F(ComboBoxes, ItemsWithoutDataReadAsZero)
{
    auto* box = new ComboBox(frame);
    EXPECT_FALSE(box->selectByData(0)); // empty list
    box->Append(L"a");
    box->Append(L"b");
    EXPECT_EQ(box->clientObject(1), 0);
    EXPECT_EQ(box->clientObject(5), 0);
    EXPECT_EQ(box->clientObject(-1), 0);
    // Items without data read as zero, so a search for 0 finds the first of them, whereas the
    // empty list above had nothing to find.
    EXPECT_TRUE(box->selectByData(0));
    EXPECT_EQ(box->GetSelection(), 0);
    box->setSelection(1);
    // Both items read as zero here. The selected one already matches and is kept, so the selection
    // does not jump back to index 0.
    EXPECT_TRUE(box->selectByData(0));
    EXPECT_EQ(box->GetSelection(), 1);
}

} // namespace
