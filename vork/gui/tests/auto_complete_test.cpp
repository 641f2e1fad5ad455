// The completion list: filtering by mode, exclusion and matcher, the best match by prefix and by
// edit distance, the popup height, and a real text field driven by keys and the mouse.
#include "vork/gui/auto_complete.h"

#include "testing/testsupport.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/tests/gui_test_app.h"
#include "vork/gui/transient_window.h"
#include "vork/model/standard_item_model.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using vork::ModelIndex;
using vork::RCPtr;
using vork::RefCountedGuardedPtr;
using vork::StandardItemModel;
using vork::StandardModelItem;
using vork::String;
namespace gt = vork::gui::wx::testing;

RefCountedGuardedPtr<StandardItemModel> makeModel(const std::vector<const char*>& texts)
{
    RefCountedGuardedPtr<StandardItemModel> model(new StandardItemModel);
    for (const char* t : texts)
        model->appendItem(RCPtr<StandardModelItem>(new StandardModelItem(String(t))));
    return model;
}

/// A frame with a text field whose owner wires the handler as a program would: every text change
/// shows the list again, the field's key-down events go to the handler.
struct Field : vork::GuardedObject
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "completion", wxPoint(40, 40), wxSize(320, 260));
    TextEdit* edit = nullptr;
    RefCountedGuardedPtr<StandardItemModel> model;
    std::unique_ptr<AutoCompleteHandler> handler;
    std::vector<ModelIndex> chosen;

    explicit Field(const std::vector<const char*>& texts)
        : model(makeModel(texts))
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        edit = new TextEdit(frame, String());
        sizer->Add(edit, 0, wxEXPAND | wxALL, 8);
        frame->SetSizer(sizer);
        frame->Layout();
        handler = std::make_unique<AutoCompleteHandler>(edit);
        handler->setModel(model.get());
        handler->itemChosen.connect(this, [this](const ModelIndex& i) { chosen.push_back(i); });
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
            e.Skip();
            show();
        });
        edit->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { handler->onKey(e); });
    }
    ~Field() override
    {
        handler.reset();
        frame->Destroy();
        pumpFor(10);
    }
    void show() { handler->showPopup(edit->GetValue(), edit->GetScreenRect()); }
    int selectedRow() const
    {
        const auto& s = handler->grid()->selection();
        return s.isEmpty() ? -1 : s.at(0).row();
    }
    std::vector<String> listed() const
    {
        std::vector<String> out;
        for (const ModelIndex& i : handler->matches())
            out.push_back(model->text(i, vork::RoleDisplay));
        return out;
    }
    String currentText() const { return model->text(handler->currentIndex(), vork::RoleDisplay); }
    bool focus()
    {
        frame->Show();
        return gt::focusForTyping(edit);
    }
};

void showText(Field& f, const char* text)
{
    f.handler->showPopup(String(text), f.edit->GetScreenRect());
}

std::vector<String> strings(const std::vector<const char*>& texts)
{
    return std::vector<String>(texts.begin(), texts.end());
}

TEST(AutoComplete, EmptyTextByFilterMode)
{
    struct Case
    {
        const char* name;
        int mode;
        const char* text;
        bool shown;
        std::vector<const char*> listed;
    };
    const std::vector<Case> cases = {
        { "mode 0, empty text closes", 0, "", false, {} },
        { "mode 1, empty text lists everything", 1, "", true, { "alpha", "beta", "gamma" } },
        { "mode 1, text filters", 1, "ph", true, { "alpha" } },
        { "mode 2 ignores the text", 2, "zzz", true, { "alpha", "beta", "gamma" } },
        { "mode 0, no match closes", 0, "zzz", false, {} },
    };
    Field f({ "alpha", "beta", "gamma" });
    f.frame->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.handler->setFilterMode(c.mode);
        showText(f, "a"); // open first, so that closing is seen
        ASSERT_TRUE(f.handler->isPopupShown());
        showText(f, c.text);
        EXPECT_EQ(f.handler->isPopupShown(), c.shown);
        EXPECT_EQ(f.handler->popup()->IsShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(f.listed(), strings(c.listed));
        }
    }
}

TEST(AutoComplete, MatchingIgnoresCaseAndSkipsEmptyTexts)
{
    Field f({ "xyz", "Cab", "", "abc" });
    f.frame->Show();
    for (const char* typed : { "ab", "AB", "aB" }) {
        SCOPED_TRACE(typed);
        showText(f, typed);
        EXPECT_EQ(f.listed(), strings({ "Cab", "abc" }));
    }
    f.handler->setFilterMode(1);
    showText(f, "");
    EXPECT_EQ(f.listed(), strings({ "xyz", "Cab", "", "abc" })); // listing all needs no text
}

TEST(AutoComplete, ExcludeAndMatcherDecide)
{
    Field f({ "one", "two", "three" });
    f.frame->Show();
    f.handler->setExcludeItem([](const ModelIndex& i) { return i.row() == 1; });
    f.handler->setFilterMode(2);
    showText(f, "");
    EXPECT_EQ(f.listed(), strings({ "one", "three" }));
    std::vector<String> seen;
    f.handler->setMatchItem([&](const String& typed, const ModelIndex& i) {
        seen.push_back(typed);
        return i.row() == 2;
    });
    f.handler->setFilterMode(0);
    showText(f, "ONE");
    EXPECT_EQ(f.listed(), strings({ "three" })); // no text comparison with a matcher
    EXPECT_EQ(seen, strings({ "ONE", "ONE" })); // unchanged text; the excluded item is not asked
}

TEST(AutoComplete, BestMatch)
{
    struct Case
    {
        const char* name;
        int mode;
        const char* typed;
        std::vector<const char*> items;
        const char* expected;
    };
    const std::vector<Case> cases = {
        { "prefix: first full prefix", 0, "ca", { "cab", "car", "cat" }, "cab" },
        { "prefix: later of equal partial prefixes", 0, "cx", { "ca", "cb" }, "cb" },
        { "prefix: exact match after", 0, "car", { "cart", "car" }, "car" },
        { "prefix: exact match before", 0, "car", { "car", "cart" }, "car" },
        { "prefix: case ignored", 0, "CA", { "xca", "Cat" }, "Cat" },
        { "distance: first of equal distances", 1, "cst", { "cost", "cast", "cut" }, "cost" },
        { "distance: nearest", 1, "cut", { "cost", "acute", "cut" }, "cut" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f(c.items);
        f.frame->Show();
        f.handler->setMatchMode(c.mode);
        f.handler->setFilterMode(2); // every item is a candidate
        showText(f, c.typed);
        ASSERT_TRUE(f.handler->isPopupShown());
        EXPECT_EQ(f.currentText(), c.expected);
        EXPECT_EQ(f.model->text(f.handler->grid()->sourceSelection().at(0), vork::RoleDisplay), c.expected);
    }
}

TEST(AutoComplete, EditDistanceAndPrefix)
{
    struct Case
    {
        const char* a;
        const char* b;
        int distance;
        int prefix;
    };
    const Case cases[] = { { "", "", 0, 0 }, { "cst", "cost", 1, 1 }, { "kitten", "sitting", 3, 0 },
        { "abc", "", 3, 0 }, { "flaw", "lawn", 2, 0 }, { "cart", "car", 1, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b);
        EXPECT_EQ(editDistance(c.a, c.b), c.distance);
        EXPECT_EQ(editDistance(c.b, c.a), c.distance);
        EXPECT_EQ(commonPrefixLength(c.a, c.b), c.prefix);
    }
}

TEST(AutoComplete, HeightFollowsTheVisibleRows)
{
    std::vector<std::string> many;
    for (int i = 0; i < 30; ++i)
        many.push_back("item " + std::to_string(i));
    std::vector<const char*> texts;
    for (const auto& s : many)
        texts.push_back(s.c_str());
    Field f(texts);
    f.frame->Show();
    showText(f, "item 1"); // item 1 and item 10..19: 11 rows
    const int row = int(f.handler->grid()->rowAxis()->size(0));
    ASSERT_GT(row, 0);
    EXPECT_EQ(f.handler->popupHeight(), 11 * row + 2);
    showText(f, "item");
    EXPECT_EQ(f.handler->popupHeight(), 12 * row + 2); // at most 12 rows before the list scrolls
    EXPECT_EQ(f.handler->popup()->GetSize().y, 12 * row + 2);
    showText(f, "item 29");
    EXPECT_EQ(f.handler->popupHeight(), row + 2);
}

TEST(AutoComplete, KeysMoveAcceptAndPassOn)
{
    Field f({ "cab", "car", "cat", "dog" });
    ASSERT_TRUE(f.focus());
    wxUIActionSimulator sim;
    sim.Text("ca");
    ASSERT_TRUE(pumpUntil([&] { return f.handler->isPopupShown() && f.edit->GetValue() == "ca"; }));
    pumpFor(100);
    gt::saveImage(gt::grabScreen(f.frame->GetScreenRect().Union(f.handler->popup()->GetScreenRect())),
        "auto_complete_open");
    EXPECT_EQ(f.listed(), strings({ "cab", "car", "cat" }));
    EXPECT_EQ(f.currentText(), "cab");
    int moved = 0;
    f.handler->selectionMoved.connect(&f, [&] { ++moved; });
    sim.Char(WXK_DOWN);
    ASSERT_TRUE(pumpUntil([&] { return f.selectedRow() == 1; }));
    EXPECT_EQ(f.currentText(), "car");
    sim.Char(WXK_PAGEDOWN); // stops on the last row
    ASSERT_TRUE(pumpUntil([&] { return f.selectedRow() == 2; }));
    sim.Char(WXK_PAGEUP);
    ASSERT_TRUE(pumpUntil([&] { return f.selectedRow() == 0; }));
    EXPECT_EQ(moved, 3);
    sim.Char('t'); // not the list's key: it reaches the field, which filters again
    ASSERT_TRUE(pumpUntil([&] { return f.edit->GetValue() == "cat"; }));
    EXPECT_TRUE(f.handler->isPopupShown());
    EXPECT_EQ(f.listed(), strings({ "cat" }));
    EXPECT_EQ(f.currentText(), "cat");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(pumpUntil([&] { return !f.chosen.empty(); }));
    EXPECT_EQ(f.chosen.front(), ModelIndex(2, 0));
    EXPECT_FALSE(f.handler->isPopupShown());
    EXPECT_FALSE(f.handler->popup()->IsShown());
    // closed: the keys are the field's again
    f.chosen.clear();
    sim.Char(WXK_BACK);
    ASSERT_TRUE(pumpUntil([&] { return f.handler->isPopupShown(); }));
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(pumpUntil([&] { return !f.handler->isPopupShown(); }));
    EXPECT_TRUE(f.chosen.empty());
}

TEST(AutoComplete, UpWithoutSelectionTakesTheLastRow)
{
    Field f({ "cab", "car", "cat" });
    f.frame->Show();
    f.handler->setAutoSelect(false);
    showText(f, "ca");
    ASSERT_TRUE(f.handler->isPopupShown());
    EXPECT_EQ(f.selectedRow(), -1);
    EXPECT_FALSE(f.handler->currentIndex().isValid());
    f.handler->moveSelection(-1);
    EXPECT_EQ(f.selectedRow(), 2);
    f.handler->moveSelection(1);
    EXPECT_EQ(f.selectedRow(), 2);
    f.handler->moveSelection(-10);
    EXPECT_EQ(f.selectedRow(), 0);
    f.handler->hidePopup();
    f.handler->moveSelection(1); // only while open
    EXPECT_EQ(f.selectedRow(), 0);
}

// In the open list Up and Down move the highlight a row, stopping at the ends.
TEST(AutoComplete, UpAndDownKeysStepOneRow)
{
    Field f({ "cab", "car", "cat" });
    f.frame->Show();
    showText(f, "ca");
    ASSERT_TRUE(f.handler->isPopupShown());
    f.handler->moveSelection(-10);
    ASSERT_EQ(f.selectedRow(), 0);
    const struct
    {
        int key;
        int row;
    } steps[] = { { WXK_DOWN, 1 }, { WXK_DOWN, 2 }, { WXK_DOWN, 2 }, { WXK_UP, 1 }, { WXK_UP, 0 }, { WXK_UP, 0 } };
    for (const auto& s : steps) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = s.key;
        event.SetEventObject(f.edit);
        f.handler->onKey(event);
        EXPECT_EQ(f.selectedRow(), s.row);
        EXPECT_TRUE(f.handler->isPopupShown());
    }
}

TEST(AutoComplete, DownWithoutSelectionTakesTheFirstRow)
{
    Field f({ "cab", "car", "cat" });
    f.frame->Show();
    f.handler->setAutoSelect(false);
    showText(f, "ca");
    f.handler->moveSelection(10);
    EXPECT_EQ(f.selectedRow(), 0);
}

TEST(AutoComplete, ClickOnARowChoosesItAndCloses)
{
    Field f({ "apple", "apricot", "banana", "grape" });
    ASSERT_TRUE(f.focus());
    wxUIActionSimulator sim;
    sim.Text("ap");
    ASSERT_TRUE(pumpUntil([&] { return f.handler->isPopupShown() && f.listed().size() == 3; }));
    pumpFor(100);
    ModelGrid* grid = f.handler->grid();
    const wxRect row = grid->rowRect(2);
    const wxPoint at = grid->viewport()->ClientToScreen(wxPoint(row.x + 20, row.y + row.height / 2));
    sim.MouseMove(at);
    ASSERT_TRUE(pumpUntil([&] { return f.handler->hoverRow() == 2; }));
    EXPECT_EQ(f.selectedRow(), 2); // the row under the pointer is highlighted
    sim.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return !f.chosen.empty(); }));
    EXPECT_EQ(f.model->text(f.chosen.front(), vork::RoleDisplay), "grape");
    EXPECT_TRUE(pumpUntil([&] { return !f.handler->isPopupShown(); }));
}

TEST(AutoComplete, ClickOutsideClosesWithoutChoosing)
{
    Field f({ "apple", "apricot" });
    ASSERT_TRUE(f.focus());
    wxUIActionSimulator sim;
    sim.Text("ap");
    ASSERT_TRUE(pumpUntil([&] { return f.handler->isPopupShown(); }));
    const wxRect r = f.frame->GetScreenRect();
    sim.MouseMove(r.x + r.width - 20, r.y + r.height - 20);
    pumpFor(50);
    sim.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return !f.handler->isPopupShown(); }));
    pumpFor(50);
    EXPECT_TRUE(f.chosen.empty());
}

TEST(AutoComplete, NewModelClosesTheList)
{
    Field f({ "apple", "apricot" });
    f.frame->Show();
    showText(f, "ap");
    ASSERT_TRUE(f.handler->isPopupShown());
    auto other = makeModel({ "plum", "apex" });
    f.handler->setModel(other.get());
    EXPECT_FALSE(f.handler->isPopupShown());
    f.handler->refresh(); // only while open
    EXPECT_FALSE(f.handler->isPopupShown());
    showText(f, "ap");
    ASSERT_EQ(f.handler->matches().size(), 1u);
    EXPECT_EQ(other->text(f.handler->matches()[0], vork::RoleDisplay), "apex");
}

// The pointer on the list's last pixels, below its last row, hovers over no row and highlights none;
// over a row again it hovers over that one.
TEST(AutoComplete, PointerBelowTheLastRowHoversOverNoRow)
{
    Field f({ "apple", "apricot", "banana", "grape" });
    ASSERT_TRUE(f.focus());
    wxUIActionSimulator sim;
    sim.Text("ap");
    ASSERT_TRUE(pumpUntil([&] { return f.handler->isPopupShown() && f.listed().size() == 3; }));
    pumpFor(100);
    ModelGrid* grid = f.handler->grid();
    const wxRect row = grid->rowRect(1);
    const wxPoint overRow = grid->viewport()->ClientToScreen(wxPoint(row.x + 20, row.y + row.height / 2));
    const wxRect popup = f.handler->popup()->GetScreenRect();
    const wxPoint below(overRow.x, popup.GetBottom());
    ASSERT_GT(below.y, grid->viewport()->ClientToScreen(grid->rowRect(2).GetBottomLeft()).y);
    const struct
    {
        const char* name;
        wxPoint at;
        int row;
    } steps[] = {
        { "a row", overRow, 1 },
        { "below the last row", below, -1 },
        { "the row again", overRow, 1 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        sim.MouseMove(s.at);
        ASSERT_TRUE(pumpUntil([&] { return wxGetMousePosition() == s.at; }));
        ASSERT_TRUE(pumpUntil([&] { return f.selectedRow() == s.row; })) << f.selectedRow();
        pumpFor(30);
        EXPECT_EQ(f.handler->hoverRow(), s.row);
        EXPECT_EQ(f.selectedRow(), s.row);
        EXPECT_TRUE(f.handler->isPopupShown());
    }
    EXPECT_TRUE(f.chosen.empty());
}

// The highlight is the user's choice once a key, the wheel or the pointer moved it; the best match
// the list picks for a text is not, nor is the row a pointer rests on as the list comes up under it.
TEST(AutoComplete, TheHighlightIsAChoiceOnceTheUserMovedIt)
{
    Field f({ "cab", "car", "cat" });
    ASSERT_TRUE(f.focus());
    showText(f, "ca");
    ASSERT_TRUE(f.handler->isPopupShown());
    ModelGrid* grid = f.handler->grid();
    const auto pointAt = [&](int row, int dx) {
        const wxRect r = grid->rowRect(row);
        return grid->viewport()->ClientToScreen(wxPoint(r.x + 10 + dx, r.y + r.height / 2));
    };
    // a motion the toolkit reports at that point of the screen
    const auto pointerAt = [&](const wxPoint& screenPoint) {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(grid->viewport()->ScreenToClient(screenPoint));
        motion.SetEventObject(grid->viewport());
        AutoCompleteHandler::onAppMouse(f.handler.get(), motion);
    };
    EXPECT_TRUE(f.handler->currentIndex().isValid());
    EXPECT_FALSE(f.handler->isCurrentChosen()) << "the list's own pick";
    f.handler->moveSelection(1);
    EXPECT_TRUE(f.handler->isCurrentChosen()) << "a key moved it";
    showText(f, "car");
    EXPECT_FALSE(f.handler->isCurrentChosen()) << "typed on";
    // the pointer resting over the second row as the list comes up there again
    const wxPoint resting = pointAt(1, 0);
    f.handler->hidePopup();
    wxUIActionSimulator sim;
    sim.MouseMove(resting);
    ASSERT_TRUE(pumpUntil([&] { return wxGetMousePosition() == resting; }));
    showText(f, "ca");
    ASSERT_TRUE(f.handler->isPopupShown());
    pointerAt(resting);
    EXPECT_EQ(f.handler->hoverRow(), 1);
    EXPECT_FALSE(f.handler->isCurrentChosen()) << "the list came up under the resting pointer";
    pointerAt(pointAt(2, 0));
    EXPECT_EQ(f.selectedRow(), 2);
    EXPECT_TRUE(f.handler->isCurrentChosen()) << "the pointer moved over a row";
    pointerAt(wxPoint(resting.x, f.handler->popup()->GetScreenRect().GetBottom()));
    EXPECT_FALSE(f.handler->currentIndex().isValid());
    EXPECT_FALSE(f.handler->isCurrentChosen()) << "the pointer left the rows";
    EXPECT_TRUE(f.chosen.empty());
}

// With every item listed, the best match for an empty or unmatched text: the highlight stays on the
// first row for an empty text unless an item matches it exactly (an empty item) or is nearest.
TEST(AutoComplete, BestMatchForAnEmptyOrUnmatchedText)
{
    struct Case
    {
        const char* name;
        int mode;
        const char* typed;
        std::vector<const char*> items;
        int row;
    };
    const std::vector<Case> cases = {
        { "prefix: empty text keeps the first row", 0, "", { "cab", "car", "cat" }, 0 },
        { "prefix: one item, empty text", 0, "", { "cab" }, 0 },
        { "prefix: empty text matches the empty item", 0, "", { "cab", "", "cat" }, 1 },
        { "prefix: empty item last", 0, "", { "cab", "car", "" }, 2 },
        { "prefix: nothing in common, the last of the equal prefixes", 0, "zzz", { "cab", "car" }, 1 },
        { "prefix: the last row's prefix", 0, "do", { "cab", "car", "dog" }, 2 },
        { "distance: empty text takes the shortest", 1, "", { "cart", "cab", "ca" }, 2 },
        { "distance: empty text, equal lengths take the first", 1, "", { "cab", "car" }, 0 },
        { "no matching: the first row stays", 2, "car", { "cab", "car" }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f(c.items);
        f.frame->Show();
        f.handler->setMatchMode(c.mode);
        f.handler->setFilterMode(2);
        showText(f, c.typed);
        ASSERT_TRUE(f.handler->isPopupShown());
        EXPECT_EQ(f.selectedRow(), c.row);
        ASSERT_TRUE(f.handler->currentIndex().isValid());
        EXPECT_EQ(f.handler->currentIndex().row(), c.row);
        EXPECT_EQ(f.currentText(), c.items[std::size_t(c.row)]);
    }
}

} // namespace
