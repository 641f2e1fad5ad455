// The combo box's selection by carried value.
#include "vork/widgets/combo_box.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <vector>

namespace {

using vork::gui::wx::ComboBox;

struct Window
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "combo");
    ~Window() { frame->Destroy(); }
};

TEST(ComboBox, SelectByData)
{
    struct Case
    {
        const char* name;
        int selectedBefore;
        std::int32_t value;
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
        Window w;
        auto* box = new ComboBox(w.frame);
        box->append(L"zero", 0);
        box->append(L"seven", 7);
        box->append(L"seven again", 7);
        box->append(L"four", 4);
        if (c.selectedBefore >= 0)
            box->setSelection(c.selectedBefore);
        std::vector<int> changes;
        box->selectionChanged.connect(box, [&](int i) { changes.push_back(i); });
        EXPECT_EQ(box->selectByData(c.value), c.answer);
        EXPECT_EQ(box->currentIndex(), c.selectedAfter);
        EXPECT_EQ(changes.size(), c.selectedAfter != c.selectedBefore ? 1u : 0u);
        if (c.selectedAfter >= 0) {
            EXPECT_EQ(box->GetValue(), box->GetString(static_cast<unsigned>(c.selectedAfter)));
        }
    }
}

TEST(ComboBox, ItemsWithoutDataReadAsZero)
{
    Window w;
    auto* box = new ComboBox(w.frame);
    EXPECT_FALSE(box->selectByData(0)); // empty list
    box->append(L"a");
    box->append(L"b");
    EXPECT_EQ(box->clientObject(1), 0);
    EXPECT_EQ(box->clientObject(5), 0);
    EXPECT_EQ(box->clientObject(-1), 0);
    EXPECT_TRUE(box->selectByData(0));
    EXPECT_EQ(box->currentIndex(), 0);
    box->setSelection(1);
    EXPECT_TRUE(box->selectByData(0));
    EXPECT_EQ(box->currentIndex(), 1);
}

} // namespace
