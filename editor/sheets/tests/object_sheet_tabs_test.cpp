// An object sheet is as wide as its tab strip asks for: however many and long its tabs, none hides
// behind the strip's arrows or is cut at its edge, in the light and the dark theme.
#include "editor/sheets/object_sheet.h"

#include "editor/sheets/tests/tab_places.h"
#include "editor/tests/page_layout_tables.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;
using vork::gui::wx::testing::ThemeScope;

// Empty pages with the given captions; nothing is applied.
class TabsSheet : public VSgbObjectSheet
{
public:
    explicit TabsSheet(const std::vector<std::string>& captions)
        : VSgbObjectSheet("Tabs", nullptr, 0)
    {
        for (const std::string& caption : captions) {
            mPages.push_back(std::make_unique<CPropertyPage>(0u, caption));
            AddPage(mPages.back().get());
        }
    }
    VValidationResultSet ApplyChanges() override { return VValidationResultSet(); }

private:
    std::vector<std::unique_ptr<CPropertyPage>> mPages;
};

struct TabsCase
{
    const char* name;
    std::vector<std::string> captions;
};

TEST(ObjectSheetTabs, EveryTabShowsInsideTheStripInBothThemes)
{
    const TabsCase cases[] = {
        { "two short tabs", { "One", "Two" } },
        { "nine long tabs",
            { "Definition", "Messages", "Transmitters", "Receivers", "Mapped Receivers", "Attributes",
                "Value Descriptions", "Comment", "Relations of the signal" } },
    };
    for (const int theme : { 0, 1 }) {
        ThemeScope scope(theme);
        for (const TabsCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (theme ? ", dark" : ", light"));
            testing::ForgetSheetPlacement();
            TabsSheet sheet(c.captions);
            int pages = 0;
            DialogAnswerer answerer(theme ? "object-sheet-tabs-dark" : "object-sheet-tabs-light", [&](wxDialog* dialog) {
                wxBookCtrlBase* book = sheet.GetBookCtrl();
                ASSERT_NE(book, nullptr);
                pages = static_cast<int>(book->GetPageCount());
                testing::ExpectEveryTabInsideTheStrip(*book);
                clickButton(dialog, wxID_CANCEL);
            });
            RunObjectSheet(sheet);
            testing::ForgetSheetPlacement(); // later sheets open at their own size
            EXPECT_EQ(pages, static_cast<int>(c.captions.size()));
        }
    }
}

} // namespace
} // namespace editor
