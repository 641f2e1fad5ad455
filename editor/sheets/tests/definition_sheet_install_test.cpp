// The definition sheets behind their views' Edit: installed, a view's EditProperties opens its sheet
// with the object's caption; removed, nothing opens.
#include "editor/sheets/definition_sheet_install.h"

#include "editor/sheets/tests/sheet_test_support.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/value_table_views.h"

#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <string>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Checks that a view's Edit depends on the sheets being installed. The same two edits, of an
// attribute definition and a value table, run before installing, after it and after removal. Each
// run collects the captions of the dialogs that appear and cancels them, so an empty list means
// that no dialog opened.
constexpr char kDefinitionsBody[] = R"(BU_: N1
VAL_TABLE_ Gear 0 "park" 1 "drive" ;
BO_ 100 M1: 8 N1
 SG_ Lever : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ BO_ "Cycle" INT 0 1000;
BA_DEF_DEF_ "Cycle" 100;
)";

class DefinitionSheetInstallTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kDefinitionsBody, "definitions.dbc");
    }
    void TearDown() override
    {
        // Removing here as well covers a test that stops early; otherwise the sheets would stay
        // installed for the next one. After a full run it is a second removal.
        RemoveDefinitionSheets();
        ViewFixture::TearDown();
    }
    /// The captions of the sheets that opened while run ran, each cancelled.
    std::vector<std::string> captionsWhile(const std::function<void()>& run)
    {
        std::vector<std::string> captions;
        // The answerer is in place before run starts and lasts until the captions are returned, so
        // each sheet that opens is cancelled and the next edit can follow.
        DialogAnswerer answerer("definition-sheet-install", [&](wxDialog* shown) {
            captions.push_back(shown->GetTitle().utf8_string());
            clickButton(shown, wxID_CANCEL);
        });
        run();
        return captions;
    }
};

TEST_F(DefinitionSheetInstallTest, EditOpensTheSheetOfItsClassOnlyWhileInstalled)
{
    VSgbViewAttrDef cycle(*db().FindAttrDef("Cycle"), *document, 30);
    VSgbViewValueTable gear(*db().GetValueTableList().front(), *document, 30);
    const std::function<void()> editBoth = [&] {
        cycle.EditProperties();
        gear.EditProperties();
    };

    EXPECT_TRUE(captionsWhile(editBoth).empty()) << "nothing installed";

    InstallDefinitionSheets();
    EXPECT_EQ(captionsWhile(editBoth),
        (std::vector<std::string> { "Attribute Definition 'Cycle'", "Value Table 'Gear'" }));

    RemoveDefinitionSheets();
    EXPECT_TRUE(captionsWhile(editBoth).empty()) << "removed";
}

} // namespace
} // namespace editor
