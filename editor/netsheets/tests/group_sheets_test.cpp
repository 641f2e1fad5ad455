// The group placement sheets in real windows: a group of kind 0 offers no multiplexor, a multiplexor
// group's choice moves the flag, "-- No Multiplexor --" clears it, and a multiplexed child's value
// that a sibling uses is warned about and stored.
#include "editor/netsheets/group_sheets.h"

#include "editor/netsheets/multiplexing_apply.h"
#include "editor/netsheets/tests/undo_probe.h"
#include "editor/sheets/comment_page.h"
#include "editor/tests/page_layout_tables.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/viewdata/signal_group_views.h"

#include "mfc/tests/list_layout_words.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

constexpr char kGroups[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 8|8@1+ (1,0) [0|255] "" N2
 SG_ C : 16|8@1+ (1,0) [0|255] "" N2
SIG_GROUP_ 100 G1 1 : C;
)";

class GroupSheetsTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kGroups, "group_sheets.dbc");
    }
    VMessageAd& message() { return *db().GetMessageList().front(); }
    VMessageSignalAd* signal(const char* name) { return FindMultiplexorByName(message(), name); }
    VMessageSignalGroupAd& placement() { return *db().GetMessageSignalGroupList().front(); }
    VSgbDoneCommands& registeredList()
    {
        auto* done = new VSgbDoneCommands(TheCommandManager());
        done->RegisterWithManager();
        return *done;
    }
    void setKind(VSignalGroupAd& group, int kind)
    {
        VSignalGroupAd copy(group);
        copy.SetGroupKind(kind);
        ASSERT_LT(document->AssignObject(group, copy).Type(), 120);
    }
    /// Opens the message sheet, chooses the multiplexor entry and presses OK.
    void chooseMultiplexor(int index, const char* shot)
    {
        VSgbViewMessageSignalGroup view(placement(), *document, 30);
        VSgbMessageSignalGroupSheet sheet(view, "Multiplexor Signal Group 'G1'", nullptr, 0, nullptr);
        DialogAnswerer answerer(shot, [&](wxDialog* shown) {
            const std::vector<std::string> texts = sheet.DefinitionPage().MultiplexorTexts();
            ASSERT_EQ(texts.size(), 4u);
            EXPECT_EQ(texts[0], "-- No Multiplexor --");
            EXPECT_TRUE(shown->FindWindow(VSgbGroupPlacementPage::kMultiplexor)->IsEnabled());
            sheet.DefinitionPage().ChooseMultiplexor(index);
            clickButton(shown, wxID_OK);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    }
};

// A placement sheet's title names the group's kind and the group.
TEST_F(GroupSheetsTest, ThePlacementCaptionNamesTheGroupsKind)
{
    VSignalGroupAd& group = placement().GetSignalGroupAd();
    const struct {
        int kind;
        const char* caption;
    } cases[] = {
        { 2, "Multiplexor Signal Group 'G1'" },
        { 3, "Multiplexed Signal Group 'G1'" },
        { 0, "Signal Group 'G1'" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NO_FATAL_FAILURE(setKind(group, c.kind));
        EXPECT_EQ(GroupPlacementCaption(group), c.caption);
    }
}

// Every page of the placed group's sheet as a person sees it, one table per page.
TEST_F(GroupSheetsTest, LayoutTablesOfEveryPage)
{
    testing::ForgetSheetPlacement();
    VSgbViewMessageSignalGroup view(placement(), *document, 30);
    VSgbMessageSignalGroupSheet sheet(view, "Signal Group 'G1'", nullptr, 0, nullptr);
    DialogAnswerer answerer("group-sheet-layout", [&](wxDialog* shown) {
        testing::ExpectPageLayoutTables(sheet, QOR_TEST_DATA "/layouts", "group_sheet");
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
    EXPECT_EQ(answerer.count(), 1);
}

// A name typed on the placement page renames the group.
TEST_F(GroupSheetsTest, ANameTypedOnThePlacementPageRenamesTheGroup)
{
    VSgbViewMessageSignalGroup view(placement(), *document, 30);
    VSgbMessageSignalGroupSheet sheet(view, "Signal Group 'G1'", nullptr, 0, nullptr);
    DialogAnswerer answerer("group-sheet-rename", [&](wxDialog* shown) {
        dynamic_cast<wxTextCtrl*>(shown->FindWindow(VSgbGroupPlacementPage::kName))->SetValue("Lights");
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    EXPECT_EQ(placement().GetSignalGroupAd().GetName(), "Lights");
}

TEST_F(GroupSheetsTest, APlainGroupOffersNoMultiplexorAndNoValue)
{
    VSgbViewMessageSignalGroup view(placement(), *document, 30);
    VSgbMessageSignalGroupSheet sheet(view, "Signal Group 'G1'", nullptr, 0, nullptr);
    const VSgbCommand* before = testing::NewestStep();
    DialogAnswerer answerer("group-sheet-plain", [&](wxDialog* shown) {
        EXPECT_FALSE(shown->FindWindow(VSgbGroupPlacementPage::kMultiplexor)->IsEnabled());
        EXPECT_FALSE(shown->FindWindow(VSgbGroupPlacementPage::kKind)->IsEnabled());
        EXPECT_FALSE(shown->FindWindow(VSgbGroupPlacementPage::kValue)->IsShown());
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    EXPECT_EQ(testing::NewestStep(), before); // unchanged: nothing recorded
}

// The group's kind decides the placement page: a multiplexor only for a multiplexor group (2),
// the value and its label only for a value group (3).
TEST_F(GroupSheetsTest, TheGroupsKindDecidesWhichFieldsThePlacementPageOffers)
{
    struct Case
    {
        int kind;
        bool multiplexor, value;
    };
    const Case cases[] = { { 1, false, false }, { 2, true, false }, { 3, false, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        setKind(placement().GetSignalGroupAd(), c.kind);
        VSgbViewMessageSignalGroup view(placement(), *document, 30);
        VSgbMessageSignalGroupSheet sheet(view, "Signal Group 'G1'", nullptr, 0, nullptr);
        DialogAnswerer answerer("group-sheet-kind", [&](wxDialog* shown) {
            EXPECT_FALSE(shown->FindWindow(VSgbGroupPlacementPage::kKind)->IsEnabled());
            EXPECT_EQ(shown->FindWindow(VSgbGroupPlacementPage::kMultiplexor)->IsEnabled(), c.multiplexor);
            EXPECT_EQ(shown->FindWindow(VSgbGroupPlacementPage::kValue)->IsShown(), c.value);
            EXPECT_EQ(shown->FindWindow(VSgbGroupPlacementPage::kValueLabel)->IsShown(), c.value);
            EXPECT_EQ(shown->FindWindow(VSgbGroupPlacementPage::kValue)->IsEnabled(), c.value);
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
        EXPECT_EQ(answerer.count(), 1);
    }
}

// The placement page's four fields stand in one column of one width, right of their labels.
TEST_F(GroupSheetsTest, ThePlacementFieldsLineUp)
{
    VSgbViewMessageSignalGroup view(placement(), *document, 30);
    VSgbMessageSignalGroupSheet sheet(view, "Signal Group 'G1'", nullptr, 0, nullptr);
    DialogAnswerer answerer("group-sheet-columns", [&](wxDialog* shown) {
        const wxRect name = shown->FindWindow(VSgbGroupPlacementPage::kName)->GetRect();
        for (int id : { int(VSgbGroupPlacementPage::kKind), int(VSgbGroupPlacementPage::kMultiplexor),
                 int(VSgbGroupPlacementPage::kValue) }) {
            SCOPED_TRACE(id);
            const wxRect field = shown->FindWindow(id)->GetRect();
            EXPECT_EQ(field.GetLeft(), name.GetLeft());
            EXPECT_EQ(field.GetRight(), name.GetRight());
            EXPECT_GT(field.GetTop(), name.GetBottom());
        }
        for (wxWindow* child : shown->FindWindow(VSgbGroupPlacementPage::kName)->GetParent()->GetChildren())
            if (dynamic_cast<wxStaticText*>(child) && child->IsShown())
                EXPECT_LT(child->GetRect().GetRight(), name.GetLeft()) << child->GetLabel();
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDOK);
}

// What a person changes on the placement page marks it modified: the name typed, the multiplexor
// chosen; the sheet filling the controls does not.
TEST_F(GroupSheetsTest, ChangesMadeOnThePlacementPageMarkItModified)
{
    setKind(placement().GetSignalGroupAd(), 2);
    VSgbViewMessageSignalGroup view(placement(), *document, 30);
    VSgbMessageSignalGroupSheet sheet(view, "Multiplexor Signal Group 'G1'", nullptr, 0, nullptr);
    DialogAnswerer answerer("group-sheet-modified", [&](wxDialog* shown) {
        VSgbPropertyPage& page = sheet.DefinitionPage();
        EXPECT_FALSE(page.IsModified());
        {
            SCOPED_TRACE("name");
            dynamic_cast<wxTextCtrl*>(shown->FindWindow(VSgbGroupPlacementPage::kName))->SetValue("Lights");
            EXPECT_TRUE(page.IsModified());
        }
        page.SetModified(0);
        {
            SCOPED_TRACE("multiplexor");
            auto* choice = dynamic_cast<wxChoice*>(shown->FindWindow(VSgbGroupPlacementPage::kMultiplexor));
            ASSERT_NE(choice, nullptr);
            choice->SetSelection(1);
            wxCommandEvent chosen(wxEVT_CHOICE, VSgbGroupPlacementPage::kMultiplexor);
            chosen.SetEventObject(choice);
            chosen.SetInt(1);
            choice->GetEventHandler()->ProcessEvent(chosen);
            EXPECT_TRUE(page.IsModified());
        }
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
    EXPECT_EQ(answerer.count(), 1);
}

TEST_F(GroupSheetsTest, TheMultiplexorMovesFromAToBAndNoMultiplexorClearsIt)
{
    setKind(placement().GetSignalGroupAd(), 2);
    chooseMultiplexor(1, "group-sheet-mux-a"); // A
    EXPECT_TRUE(signal("A")->IsMultiplexor());
    const VSgbCommand* before = testing::NewestStep();
    chooseMultiplexor(2, "group-sheet-mux-b"); // B
    EXPECT_NE(testing::NewestStep(), before);
    EXPECT_FALSE(signal("A")->IsMultiplexor());
    EXPECT_TRUE(signal("B")->IsMultiplexor());
    chooseMultiplexor(0, "group-sheet-mux-none");
    EXPECT_FALSE(signal("B")->IsMultiplexor());
    EXPECT_EQ(placement().LookupMultiplexorSignal(db()), nullptr);
}

TEST_F(GroupSheetsTest, TwoMultiplexedChildrenWithOneValueAreWarnedAboutAndStored)
{
    VSignalGroupAd& parent = placement().GetSignalGroupAd();
    setKind(parent, 2);
    VSignalGroupSignalGroupAd* first = nullptr;
    VSignalGroupSignalGroupAd* second = nullptr;
    ASSERT_LT(document->CreateSignalGroupSignalGroupAd(parent, 3, first, &registeredList()).Type(), 120);
    ASSERT_LT(document->CreateSignalGroupSignalGroupAd(parent, 3, second, &registeredList()).Type(), 120);
    VSignalGroupSignalAd* member = nullptr;
    ASSERT_LT(document->CreateDataAd(first->GetChildGroupAd(), *signal("A"), member, &registeredList()).Type(), 120);
    for (VSignalGroupSignalGroupAd* child : { second, first }) {
        VSgbViewSignalGroupSignalGroup view(*child, *document, 30);
        VSgbSignalGroupSignalGroupSheet sheet(view, "Multiplexed Signal Group", nullptr, 0, nullptr);
        ui.clear();
        DialogAnswerer answerer("group-in-group-sheet", [&](wxDialog* shown) {
            EXPECT_TRUE(shown->FindWindow(VSgbGroupPlacementPage::kValue)->IsEnabled());
            EXPECT_FALSE(shown->FindWindow(VSgbGroupPlacementPage::kMultiplexor)->IsEnabled());
            dynamic_cast<wxTextCtrl*>(shown->FindWindow(VSgbGroupPlacementPage::kValue))->SetValue("5");
            clickButton(shown, wxID_OK);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDOK);
        EXPECT_EQ(child->GetObjectValue(), 5);
        if (child == first) {
            ASSERT_EQ(ui.boxes().size(), 1u);
            EXPECT_NE(ui.boxes()[0].text.find("still being used"), std::string::npos) << ui.boxes()[0].text;
        } else {
            EXPECT_TRUE(ui.boxes().empty());
        }
    }
    EXPECT_EQ(signal("A")->GetMultiplexValue(), 5);
}

// A child group's sheet shows, greyed, the multiplexor of the group it sits in, or "-- No Multiplexor --".
TEST_F(GroupSheetsTest, AChildGroupsSheetShowsItsParentsMultiplexor)
{
    VSignalGroupAd& parent = placement().GetSignalGroupAd();
    setKind(parent, 2);
    VSignalGroupSignalGroupAd* child = nullptr;
    ASSERT_LT(document->CreateSignalGroupSignalGroupAd(parent, 3, child, &registeredList()).Type(), 120);
    const struct {
        int choice; // entry chosen on the parent's sheet first
        const char* shown;
    } cases[] = { { 0, "-- No Multiplexor --" }, { 2, "B" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        chooseMultiplexor(c.choice, "group-sheet-mux-for-child");
        VSgbViewSignalGroupSignalGroup view(*child, *document, 30);
        VSgbSignalGroupSignalGroupSheet sheet(view, "Multiplexed Signal Group", nullptr, 0, nullptr);
        DialogAnswerer answerer("group-in-group-parent-mux", [&](wxDialog* shown) {
            auto* list = dynamic_cast<wxChoice*>(shown->FindWindow(VSgbGroupPlacementPage::kMultiplexor));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->GetStringSelection().utf8_string(), c.shown);
            EXPECT_FALSE(list->IsEnabled());
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
    }
}

// A child group's sheet writes a new name and a new value onto the child; OK without a change
// records nothing.
TEST_F(GroupSheetsTest, AChildGroupsSheetRenamesTheChild)
{
    VSignalGroupAd& parent = placement().GetSignalGroupAd();
    setKind(parent, 2);
    VSignalGroupSignalGroupAd* child = nullptr;
    ASSERT_LT(document->CreateSignalGroupSignalGroupAd(parent, 3, child, &registeredList()).Type(), 120);
    const std::string before = child->GetChildGroupAd().GetName();
    ASSERT_NE(before, "Renamed");
    {
        VSgbViewSignalGroupSignalGroup view(*child, *document, 30);
        VSgbSignalGroupSignalGroupSheet sheet(view, "Multiplexed Signal Group", nullptr, 0, nullptr);
        DialogAnswerer answerer("group-in-group-rename", [&](wxDialog* shown) {
            auto* name = dynamic_cast<wxTextCtrl*>(shown->FindWindow(VSgbGroupPlacementPage::kName));
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->GetValue().utf8_string(), before);
            name->SetValue("Renamed");
            clickButton(shown, wxID_OK);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    }
    EXPECT_EQ(child->GetChildGroupAd().GetName(), "Renamed");
    const VSgbCommand* renamed = testing::NewestStep();
    {
        VSgbViewSignalGroupSignalGroup view(*child, *document, 30);
        VSgbSignalGroupSignalGroupSheet sheet(view, "Multiplexed Signal Group", nullptr, 0, nullptr);
        DialogAnswerer answerer("group-in-group-unchanged", [&](wxDialog* shown) { clickButton(shown, wxID_OK); });
        EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    }
    EXPECT_EQ(child->GetChildGroupAd().GetName(), "Renamed");
    EXPECT_EQ(testing::NewestStep(), renamed);
}

// A child group may not take the name of a group placed in its parent's message.
TEST_F(GroupSheetsTest, AChildGroupCannotTakeTheNameOfAGroupInItsMessage)
{
    VSignalGroupAd& parent = placement().GetSignalGroupAd();
    setKind(parent, 2);
    VSignalGroupSignalGroupAd* child = nullptr;
    ASSERT_LT(document->CreateSignalGroupSignalGroupAd(parent, 3, child, &registeredList()).Type(), 120);
    const std::string before = child->GetChildGroupAd().GetName();
    ASSERT_NE(before, "G1");
    VSgbViewSignalGroupSignalGroup view(*child, *document, 30);
    VSgbSignalGroupSignalGroupSheet sheet(view, "Multiplexed Signal Group", nullptr, 0, nullptr);
    DialogAnswerer answerer("group-in-group-taken-name", [&](wxDialog* shown) {
        auto* name = dynamic_cast<wxTextCtrl*>(shown->FindWindow(VSgbGroupPlacementPage::kName));
        ASSERT_NE(name, nullptr);
        name->SetValue("G1");
        clickButton(shown, wxID_OK);
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("G1"), std::string::npos) << ui.boxes()[0].text;
    EXPECT_EQ(child->GetChildGroupAd().GetName(), before);
}

// The kind list cannot be changed: OK keeps a kind it does not offer ("Variant Group" 1, -1) on both sheets.
TEST_F(GroupSheetsTest, OkKeepsAKindTheListDoesNotOffer)
{
    VSignalGroupAd& parent = placement().GetSignalGroupAd();
    for (const int kind : { -1, 1 }) {
        SCOPED_TRACE(kind);
        setKind(parent, 2);
        VSignalGroupSignalGroupAd* child = nullptr;
        ASSERT_LT(document->CreateSignalGroupSignalGroupAd(parent, 3, child, &registeredList()).Type(), 120);
        setKind(child->GetChildGroupAd(), kind);
        ASSERT_EQ(child->GetChildGroupAd().GetGroupType(), kind);
        {
            VSgbViewSignalGroupSignalGroup view(*child, *document, 30);
            VSgbSignalGroupSignalGroupSheet sheet(view, "Signal Group", nullptr, 0, nullptr);
            const VSgbCommand* before = testing::NewestStep();
            DialogAnswerer answerer("group-in-group-unlisted-kind", [&](wxDialog* shown) {
                auto* kinds = dynamic_cast<wxChoice*>(shown->FindWindow(VSgbGroupPlacementPage::kKind));
                ASSERT_NE(kinds, nullptr);
                EXPECT_EQ(kinds->GetSelection(), 0);
                EXPECT_FALSE(kinds->IsEnabled());
                clickButton(shown, wxID_OK);
            });
            EXPECT_EQ(RunObjectSheet(sheet), IDOK);
            EXPECT_EQ(testing::NewestStep(), before); // unchanged: nothing recorded
        }
        EXPECT_EQ(child->GetChildGroupAd().GetGroupType(), kind);

        setKind(parent, kind);
        {
            VSgbViewMessageSignalGroup view(placement(), *document, 30);
            VSgbMessageSignalGroupSheet sheet(view, "Signal Group 'G1'", nullptr, 0, nullptr);
            DialogAnswerer answerer(
                "group-sheet-unlisted-kind", [&](wxDialog* shown) { clickButton(shown, wxID_OK); });
            EXPECT_EQ(RunObjectSheet(sheet), IDOK);
        }
        EXPECT_EQ(placement().GetSignalGroupAd().GetGroupType(), kind);
    }
}

// A comment typed on the Comment page of either placement sheet is the group's comment after OK (the
// placed group's page takes input where the provider does not save the file itself).
TEST_F(GroupSheetsTest, ACommentTypedOnTheCommentPageIsStored)
{
    document.reset();
    auto database = std::make_unique<VSgbDatabase>();
    testing::TestTableContent content;
    content.writable = true;
    ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
    document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    ASSERT_FALSE(db().ProviderCanSave());
    const auto typeComment = [](VSgbEntitySheet& sheet, wxDialog* shown, const char* text) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        auto* edit = dynamic_cast<wxTextCtrl*>(shown->FindWindow(VSgbCommentDialog::kCommentEdit));
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->IsEditable());
        edit->SetValue(text);
    };
    {
        VSgbViewMessageSignalGroup view(placement(), *document, 30);
        VSgbMessageSignalGroupSheet sheet(view, "Signal Group 'G1'", nullptr, 0, nullptr);
        DialogAnswerer answerer("group-sheet-comment", [&](wxDialog* shown) {
            typeComment(sheet, shown, "Lamps of the rear");
            clickButton(shown, wxID_OK);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    }
    EXPECT_EQ(placement().GetSignalGroupAd().GetComment(), "Lamps of the rear");

    VSignalGroupAd& parent = placement().GetSignalGroupAd();
    setKind(parent, 2);
    VSignalGroupSignalGroupAd* child = nullptr;
    ASSERT_LT(document->CreateSignalGroupSignalGroupAd(parent, 3, child, &registeredList()).Type(), 120);
    {
        VSgbViewSignalGroupSignalGroup view(*child, *document, 30);
        VSgbSignalGroupSignalGroupSheet sheet(view, "Multiplexed Signal Group", nullptr, 0, nullptr);
        DialogAnswerer answerer("group-in-group-comment", [&](wxDialog* shown) {
            typeComment(sheet, shown, "Only in gear");
            clickButton(shown, wxID_OK);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    }
    EXPECT_EQ(child->GetChildGroupAd().GetComment(), "Only in gear");
    EXPECT_EQ(placement().GetSignalGroupAd().GetComment(), "Lamps of the rear");
}

} // namespace
} // namespace editor
