// Fast list sorting, marks and layout texts.
#include "editor/fastlist/fast_list.h"

#include "editor/shell/assertion.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// Name is column 0 and value answers for every other column, so a test can build rows that tie on
// one column and differ on the other.
struct Line : VFastListControlInterface
{
    Line(std::string name, int value, int state = 0)
        : name(std::move(name))
        , value(value)
        , state(state)
    {
    }
    // Descending swaps the operands instead of negating the ascending answer. Equal lines are then
    // less in neither direction, which a stable sort needs to leave ties in place.
    bool Less(const VFastListControlInterface& other, int column, bool ascending) const override
    {
        // Valid because the tests put nothing but Line objects into a model.
        const auto& o = static_cast<const Line&>(other);
        if (column == 0)
            return ascending ? name < o.name : o.name < name;
        return ascending ? value < o.value : o.value < value;
    }
    std::string Text(int column) const override { return column == 0 ? name : std::to_string(value); }
    // State 2 goes to 1 and any other state goes to 2, so a line with state 0 would gain a mark if
    // it were activated.
    void Activate() override { state = state == 2 ? 1 : 2; }
    int CheckState() const override { return state; }
    std::string name;
    int value;
    int state;
};

// Joins the names in display order, so that one string comparison checks the whole sequence.
std::string order(const VFastListModel& model)
{
    std::string names;
    for (std::size_t i = 0; i < model.Count(); ++i)
        names += static_cast<const Line&>(model.Line(i)).name;
    return names;
}

TEST(VFastListModel, ClickingSortsStablyAndTheSameColumnReverses)
{
    Line a("a", 2), b("b", 1), c("c", 2), d("d", 1);
    VFastListModel model(VFastListModel::kNoSortColumn, false);
    for (Line* line : { &a, &b, &c, &d })
        model.AddLine(*line);
    model.Sort();
    EXPECT_EQ(order(model), "abcd") << "no sort column: list order";
    model.ClickColumn(1);
    EXPECT_TRUE(model.Ascending());
    // With a=2, b=1, c=2, d=1 the ones come first as b, d and the twos follow as a, c.
    EXPECT_EQ(order(model), "bdac") << "equal values keep their order";
    // The second sort starts from bdac: the twos a, c move ahead as a pair and b, d follow. Merely
    // reversing the list would give cadb.
    model.ClickColumn(1);
    EXPECT_FALSE(model.Ascending());
    EXPECT_EQ(order(model), "acbd");
    model.ClickColumn(0);
    EXPECT_TRUE(model.Ascending());
    EXPECT_EQ(order(model), "abcd");
}

TEST(VFastListModel, FilteredSubsetShowsNoStaleRows)
{
    Line a("a", 1), b("b", 2), c("c", 3);
    VFastListModel model;
    for (Line* line : { &a, &b, &c })
        model.AddLine(*line);
    // The model drops only its pointers, so a and c can be added again, while b must not reappear.
    model.ClearLines();
    model.AddLine(c);
    model.AddLine(a);
    model.Sort();
    EXPECT_EQ(model.Count(), 2u);
    EXPECT_EQ(order(model), "ca") << "initial direction is descending";
}

TEST(VFastListModel, MarksAndActivation)
{
    Line marked("m", 1, 2), unmarked("u", 1, 1), none("n", 1, 0);
    VFastListModel model;
    for (Line* line : { &marked, &unmarked, &none })
        model.AddLine(*line);
    EXPECT_EQ(model.CellText(0, 0), "X m");
    EXPECT_EQ(model.CellText(1, 0), "O u");
    EXPECT_EQ(model.CellText(2, 0), "n");
    EXPECT_EQ(model.CellText(0, 1), "1");
    model.Activate({ 0, 1 });
    EXPECT_EQ(model.CellText(0, 0), "O m");
    EXPECT_EQ(model.CellText(1, 0), "X u");
    VFastListModel plain(0, false);
    plain.AddLine(marked);
    EXPECT_EQ(plain.CellText(0, 0), "m");
    platform::ui::ScriptedUi ui;
    // Three lines make 2 the last valid item, so 3 and -1 are the nearest values outside on either
    // side.
    EXPECT_THROW(model.CellText(3, 0), VSgbAssertException);
    EXPECT_THROW(model.CellText(-1, 0), VSgbAssertException);
}

TEST(FastListLayout, SaveAndRestore)
{
    const std::vector<std::string> titles = { "Message", "ID", "Note" };
    EXPECT_EQ(SaveFastListLayout(titles, { 2, 0, 1 }, { 250, 55, 100 }), "Message;2;250|ID;0;55|Note;1;100|");
    // Columns past the order keep their own place, past the widths a width of 0.
    EXPECT_EQ(SaveFastListLayout(titles, { 1 }, { 250, 55 }), "Message;1;250|ID;1;55|Note;2;0|");
    EXPECT_EQ(SaveFastListLayout(titles, {}, {}), "Message;0;0|ID;1;0|Note;2;0|");

    struct Case
    {
        const char* name;
        std::string text;
        std::vector<int> order;
        std::vector<int> widths;
    };
    // Order and width are accepted separately: in "ID;3;40|" the 3 is not below the three columns,
    // so the order stays 1, while 40 still replaces 20.
    const Case cases[] = {
        { "round trip", "Message;2;250|ID;0;55|Note;1;100|", { 2, 0, 1 }, { 250, 55, 100 } },
        { "width 0 keeps the width", "Message;1;0|", { 1, 1, 2 }, { 10, 20, 30 } },
        { "width 500 keeps the width", "Message;0;500|Note;2;499|", { 0, 1, 2 }, { 10, 20, 499 } },
        { "order not below the count is ignored", "ID;3;40|", { 0, 1, 2 }, { 10, 40, 30 } },
        { "missing titles keep everything", "Other;1;77|", { 0, 1, 2 }, { 10, 20, 30 } },
        { "empty text", "", { 0, 1, 2 }, { 10, 20, 30 } },
        { "garbage numbers", "Message;x;y|", { 0, 1, 2 }, { 10, 20, 30 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> order = { 0, 1, 2 };
        std::vector<int> widths = { 10, 20, 30 };
        RestoreFastListLayout(c.text, titles, order, widths);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(widths, c.widths);
    }
}

// Reads process-wide settings, so it holds only while no earlier test in the same run has left
// other colours behind through SetListColours.
TEST(FastListColours, SharedSettings)
{
    EXPECT_EQ(GetListTextColour(), (VListColour{ 0, 0, 0 }));
    EXPECT_EQ(GetListBackgroundColour(), (VListColour{ 0xFF, 0xFF, 0xFF }));
}

} // namespace
} // namespace editor
