/*
 * Fills a two-column list from a copy of the validation result and shows the long explanation of
 * the selected row. Each list row carries a pointer to a row copy owned by the dialog, which keeps
 * row and entry together however the list is sorted. The copies must therefore outlive the list's
 * items, and closing takes things down in that order.
 */
#include "editor/gui/object_status_dialog.h"

#include "editor/gui/report_lists.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace editor {

namespace {

constexpr const char* kSource = "Dialogs\\SgbObjectStatusInfoDialog";

std::vector<wxBitmap>& statusImages()
{
    static std::vector<wxBitmap> images;
    return images;
}

} // namespace

void SetStatusImages(std::vector<wxBitmap> images)
{
    // Replaces the whole set. A dialog fetches the images while it initialises, so they have to be
    // set before it opens.
    statusImages() = std::move(images);
}

const std::vector<wxBitmap>& GetStatusImages()
{
    return statusImages();
}

VSgbObjectStatusInfoDialog::VSgbObjectStatusInfoDialog(const ObjectStatusInfo& info, wxWindow* parent)
    : VResizingDialog(kTemplateId, parent)
    , mInfo(info)
{
    SetCaption(info.caption);
    // Controls are named by id because CreateControls cannot have run yet: a virtual call from the
    // base constructor would not reach this class. On resizing the list grows both ways, the
    // explanation moves down and widens, and the buttons keep to the bottom right corner.
    AddControl(kStatusList, kSizeX | kSizeY);
    AddControl(kExplanation, kMoveY | kSizeX);
    AddControl(wxID_OK, kMoveX | kMoveY);
    AddControl(wxID_HELP, kMoveX | kMoveY);
}

VSgbObjectStatusInfoDialog::~VSgbObjectStatusInfoDialog() = default;

void VSgbObjectStatusInfoDialog::CreateControls()
{
    SetClientSize(440, 330);
    mList = new CListCtrlEx(this, kStatusList, wxPoint(8, 8), wxSize(424, 200));
    mExplanation = new wxTextCtrl(this, kExplanation, wxEmptyString, wxPoint(8, 216), wxSize(424, 70),
        wxTE_MULTILINE | wxTE_READONLY);
    auto* close = new wxButton(this, wxID_OK, "Close", wxPoint(264, 294), wxSize(80, 28));
    close->SetDefault();
    auto* help = new wxButton(this, wxID_HELP, "Help", wxPoint(352, 294), wxSize(80, 28));
    help->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxHelpEvent request(wxEVT_HELP, GetId());
        request.SetEventObject(this);
        ProcessWindowEvent(request);
    });
    // F1 asks for the same help as the button
    Bind(wxEVT_CHAR_HOOK, [help](wxKeyEvent& key) {
        // Other keys, and F1 with a modifier, are skipped so that they still reach the controls.
        if (key.GetKeyCode() != WXK_F1 || key.HasAnyModifiers()) {
            key.Skip();
            return;
        }
        wxCommandEvent click(wxEVT_BUTTON, wxID_HELP);
        click.SetEventObject(help);
        help->ProcessWindowEvent(click);
    });
    // There is no Cancel button, so Escape is tied to Close.
    SetEscapeId(wxID_OK);
    mList->onItemChanged = [this](int row) { OnItemChanged(row); };
    mList->onColumnClick = [this](int column) { SortByColumn(column); };
}

bool VSgbObjectStatusInfoDialog::OnInitDialog()
{
    VResizingDialog::OnInitDialog();
    mList->SetStateImages(GetStatusImages());
    SgbAssert(mList->AddColumn(VResString(33311).str(), 0) != -1,
        "mObjectStatusListCtrl.AddColumn(VResString(33311), 0) != -1", kSource, 120);
    SgbAssert(mList->AddColumn(VResString(33341).str(), 1) != -1,
        "mObjectStatusListCtrl.AddColumn(VResString(33341), 1) != -1", kSource, 122);
    int row = 0;
    for (const ObjectStatusRow& entry : mInfo.rows) {
        SgbAssert(mList->AddItem(row, 0, entry.type) == row, "mObjectStatusListCtrl.AddItem(i, 0, type) == i",
            kSource, 130);
        SgbAssert(mList->AddItem(row, 1, entry.title) != 0, "mObjectStatusListCtrl.AddItem(i, 1, text)", kSource, 132);
        mList->SetItemState(row, static_cast<unsigned>(entry.stateImage), LVIS_STATEIMAGEMASK);
        // Each copy has its own heap allocation, so its address stays valid when the vector grows;
        // the item data set next relies on that.
        mRowCopies.push_back(std::make_unique<ObjectStatusRow>(entry));
        mList->SetItemData(row, reinterpret_cast<std::intptr_t>(mRowCopies.back().get()));
        ++row;
    }
    mList->SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    mList->SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    return true;
}

void VSgbObjectStatusInfoDialog::OnItemChanged(int row)
{
    const auto* entry = reinterpret_cast<const ObjectStatusRow*>(mList->GetItemData(row));
    // A row that loses the selection is ignored, so the last text stays. The explanation is built
    // only when its row is selected, and an entry without a function shows an empty text.
    if (entry && mList->GetItemState(row, LVIS_SELECTED))
        mExplanation->ChangeValue(wxString::FromUTF8(entry->explanation ? entry->explanation() : std::string()));
}

void VSgbObjectStatusInfoDialog::SortByColumn(int column)
{
    wxBusyCursor wait;
    // Column 0 sorts ascending on its first click and descending on the second; a click on column
    // 1 then sorts descending too.
    if (column == mSortColumn)
        mAscending = !mAscending;
    else
        mSortColumn = column;
    SortListCtrlByColumn(*mList, column, mAscending);
}

void VSgbObjectStatusInfoDialog::OnDestroy()
{
    for (int row = 0; row < mList->GetItemCount(); ++row)
        SgbAssert(mList->GetItemData(row) != 0, "valRes", kSource, 200);
    // The callback goes first, as deleting rows could otherwise call OnItemChanged. The copies go
    // last, once no item points to them.
    mList->onItemChanged = nullptr;
    mList->DeleteAllItems();
    mRowCopies.clear();
    VResizingDialog::OnDestroy();
}

void InstallObjectStatusDialog()
{
    // The dialog has no parent and runs modally, so the caller waits until it is closed.
    SetObjectStatusDialogHandler([](const ObjectStatusInfo& info) {
        VSgbObjectStatusInfoDialog dialog(info, nullptr);
        dialog.DoModal();
    });
}

} // namespace editor
