// The Signals page of the message sheet: Add places new signals at free bytes, Remove takes mappings
// out of the lists and their multiplex groups.
#include "editor/msgsheet/signals_page.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/gui/editor_lists.h"
#include "editor/msgsheet/layout_page.h"
#include "editor/msgsheet/message_sheet.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "mfc/list_ctrl.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/button.h>
#include <wx/dialog.h>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

constexpr char kSignals[] = R"(BU_: A B
BO_ 100 Empty: 8 A
BO_ 200 Full: 8 A
 SG_ X8 : 0|8@1+ (1,0) [0|255] "" B
 SG_ Y8 : 8|8@1+ (1,0) [0|255] "" B
BO_ 300 Muxed: 8 A
 SG_ Mux M : 0|8@1+ (1,0) [0|0] "" B
 SG_ P m1 : 8|8@1+ (1,0) [0|0] "" B
 SG_ Q m1 : 16|8@1+ (1,0) [0|0] "" B
)";

class SignalsPageTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kSignals, "signals.dbc");
    }
    static std::vector<std::string> Names(const std::vector<VMessageSignalAd*>& signals)
    {
        std::vector<std::string> names;
        for (const VMessageSignalAd* signal : signals)
            names.push_back(signal->GetSignalAd().GetName() + "@" + std::to_string(signal->GetLinearStartBit()));
        return names;
    }
};

TEST_F(SignalsPageTest, TwoEightBitSignalsTakeTheFirstTwoFreeBytes)
{
    ASSERT_TRUE(GetCheckLargeSignalsByteBorder());
    VSgbViewMessage view(*db().FindMessage("Empty"), *document, 30);
    VSgbMessageSheet sheet(view, "Message 'Empty'", nullptr, 1, nullptr);
    std::vector<std::string> offered;
    DialogAnswerer answerer("message-signals", [&](wxDialog* shown) {
        if (shown->GetTitle() == "Choose Objects") {
            auto* list = dynamic_cast<CListCtrl*>(shown->FindWindow(VSgbDataSelectDialog::kList));
            for (int row = 0; row < list->GetItemCount(); ++row) {
                offered.push_back(list->GetItemText(row, 0));
                if (list->GetItemText(row, 0) == "X8" || list->GetItemText(row, 0) == "Y8")
                    list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            }
            clickButton(shown, wxID_OK);
            return;
        }
        VSgbMessageSignalListSignalsDialog& page = sheet.SignalsPage();
        EXPECT_TRUE(page.AddButton()->IsEnabled());
        EXPECT_FALSE(page.RemoveButton()->IsEnabled());
        page.OnAdd();
        EXPECT_TRUE(page.IsModified());
        EXPECT_EQ(Names(sheet.MessageSignals()), (std::vector<std::string> { "X8@0", "Y8@8" }));
        EXPECT_EQ(page.List()->GetItemCount(), 2);
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(offered.size(), 5u); // every signal: those of other messages too
    EXPECT_TRUE(db().FindMessage("Empty")->GetMessageSignals().empty()); // cancelled
}

TEST_F(SignalsPageTest, RemovingAMultiplexedSignalTakesItOutOfItsGroup)
{
    VSgbViewMessage view(*db().FindMessage("Muxed"), *document, 30);
    VSgbMessageSheet sheet(view, "Message 'Muxed'", nullptr, 1, nullptr);
    DialogAnswerer answerer("message-signals-remove", [&](wxDialog* shown) {
        VSgbMessageSignalListSignalsDialog& page = sheet.SignalsPage();
        VSgbListCtrlEx& list = *page.List();
        ASSERT_EQ(list.GetItemCount(), 3);
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, 0) == "P")
                list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        page.UpdateButtons();
        EXPECT_TRUE(page.RemoveButton()->IsEnabled());
        page.OnRemove();
        EXPECT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(Names(sheet.MessageSignals()), (std::vector<std::string> { "Mux@0", "Q@16" }));
        sheet.SetActivePage(4);
        VSgbMessageLayoutDialog& layout = sheet.LayoutPage();
        for (int choice = 0; choice < 3; ++choice) { // whatever is chosen, P is not drawn
            if (layout.UsesExtendedMultiplexing())
                break;
            layout.SelectMultiplexGroup(choice);
            for (const VMessageSignalAd* shownSignal : layout.GetShownSignals())
                EXPECT_NE(shownSignal->GetSignalAd().GetName(), "P");
        }
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    EXPECT_EQ(db().FindMessage("Muxed")->GetMessageSignals().size(), 2u);
}

} // namespace
} // namespace editor
