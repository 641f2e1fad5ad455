// The string and value description choice lists in a real window.
#include "editor/gui/combo_boxes.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/data/database.h"
#include "editor/shell/settings.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>

namespace {

std::vector<std::string> entriesOf(const wxComboBox& box)
{
    std::vector<std::string> entries;
    for (unsigned i = 0; i < box.GetCount(); ++i)
        entries.push_back(box.GetString(i).utf8_string());
    return entries;
}

TEST(ComboBoxes, AddStringsKeepsListOrderOrTheBoxSorts)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "choices", wxPoint(50, 50), wxSize(300, 120));
    auto* plain = new editor::VSgbComboBoxEx(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(200, 32));
    plain->Append("first");
    plain->AddStrings(std::vector<std::string> {});
    EXPECT_EQ(entriesOf(*plain), (std::vector<std::string> { "first" }));
    plain->AddStrings(std::vector<std::string> { "pear", "apple" });
    EXPECT_EQ(entriesOf(*plain), (std::vector<std::string> { "first", "pear", "apple" }));

    auto* sorted = new editor::VSgbComboBoxEx(
        frame, wxID_ANY, "", wxPoint(10, 50), wxSize(200, 32), 0, nullptr, wxCB_SORT | wxCB_READONLY);
    const std::string pear = "pear";
    const std::string apple = "apple";
    const std::string fig = "fig";
    sorted->AddStrings(std::vector<const std::string*> { &pear, &apple, &fig });
    EXPECT_EQ(entriesOf(*sorted), (std::vector<std::string> { "apple", "fig", "pear" }));
    frame->Destroy();
}

TEST(ComboBoxes, ValueDescriptionsInTheNumberFormat)
{
    editor::VSgbDatabase database;
    std::vector<std::unique_ptr<editor::VValueDescriptionAd>> owned;
    std::vector<editor::VValueDescriptionAd*> descriptions;
    for (const auto& [value, text] : std::vector<std::pair<int, std::string>> { { 31, "Error" }, { -1, "Not available" } }) {
        owned.push_back(std::make_unique<editor::VValueDescriptionAd>(nullptr, database));
        owned.back()->SetValue(value);
        owned.back()->SetDescription(text);
        descriptions.push_back(owned.back().get());
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "values", wxPoint(50, 50), wxSize(300, 120));
    const int previous = editor::GetNumberFormat();
    const struct
    {
        int format;
        std::vector<std::string> entries;
    } cases[] = {
        { 2, { "0x1F (Error)", "0xFFFFFFFF (Not available)" } },
        { 0, { "31 (Error)", "-1 (Not available)" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        editor::SetNumberFormat(c.format);
        auto* box = new editor::VValueDescrCombo(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(240, 32));
        box->AddValueDescriptions(descriptions);
        EXPECT_EQ(entriesOf(*box), c.entries);
    }
    editor::SetNumberFormat(previous);
    frame->Destroy();
}

} // namespace
