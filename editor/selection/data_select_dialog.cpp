#include "editor/selection/data_select_dialog.h"
#include "editor/gui/dialog_units.h"

#include "editor/gui/editor_lists.h"
#include "editor/selection/selection_filter.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/view_data_root.h"

#include "mfc/data_exchange.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace editor {

namespace {

constexpr char kSelectSource[] = "Dialogs\\VSgbDataSelectDialog";
constexpr int kSelectListKind = 10;

wxPoint selectAt(int x, int y)
{
    return DialogPoint(x, y);
}

wxSize selectSize(int width, int height)
{
    return DialogSize(width, height);
}

} // namespace

void GetSelectDialogColumns(VSgbViewDataRoot& sample, std::vector<std::string>& titles, std::vector<int>& widths)
{
    VSgbColumnTitles columns;
    sample.GetColumnTitles(columns, kSelectListKind);
    titles.clear();
    widths.clear();
    for (const VSgbColumnTitle& column : columns) {
        titles.push_back(column.title);
        widths.push_back(column.width);
    }
}

VSgbDataSelectDialog::VSgbDataSelectDialog(wxWindow* parent, std::vector<VSgbViewDataRoot*>* views,
    const std::vector<std::string>* titles, const std::vector<int>* widths)
    : VResizingDialog(kTemplateId, parent)
    , mViews(views)
    , mTitles(titles)
    , mWidths(widths)
{
    SgbAssert(views != nullptr, "&aViewDataList", kSelectSource, 61);
    SgbAssert(titles != nullptr, "&aColTitles", kSelectSource, 62);
    SgbAssert(widths != nullptr, "&aColWidths", kSelectSource, 63);
    SetCaption("Choose Objects");
    std::vector<std::string> names;
    names.reserve(views->size());
    for (VSgbViewDataRoot* view : *views)
        names.push_back(view->GetName());
    std::vector<VSgbViewDataRoot*> sorted;
    sorted.reserve(views->size());
    for (std::size_t index : SortedNameOrder(names))
        sorted.push_back((*views)[index]);
    *views = std::move(sorted);
    AddControl(kFilterColumn, kSizeX);
    AddControl(kFilterValue, kSizeX);
    AddControl(kList, kSizeX | kSizeY);
    AddControl(kFilterButton, kMoveX);
    for (int id : { wxID_OK, wxID_CANCEL, wxID_HELP })
        AddControl(static_cast<unsigned>(id), kMoveX | kMoveY);
}

VSgbDataSelectDialog::~VSgbDataSelectDialog()
{
    ForgetRowObjects();
    DeleteSelectedCopies();
}

void VSgbDataSelectDialog::CreateControls()
{
    SetClientSize(selectSize(250, 180));
    new wxStaticText(this, wxID_ANY, "Filter by:", selectAt(7, 10), selectSize(42, 8));
    mColumnChoice = new wxChoice(this, kFilterColumn, selectAt(50, 6), wxSize(selectSize(136, 0).x, -1));
    new wxStaticText(this, wxID_ANY, "Value:", selectAt(7, 27), selectSize(42, 8));
    mValueEdit = new wxTextCtrl(this, kFilterValue, std::string(), selectAt(50, 24), wxSize(selectSize(136, 0).x, -1));
    mFilterButton = new wxButton(this, kFilterButton, "&Filter", selectAt(193, 23), selectSize(50, 14));
    mList = new VSgbListCtrlEx(this, kList, selectAt(7, 42), selectSize(236, 112));
    auto* ok = new wxButton(this, wxID_OK, "OK", selectAt(83, 160), selectSize(50, 14));
    ok->SetDefault();
    new wxButton(this, wxID_CANCEL, "Cancel", selectAt(138, 160), selectSize(50, 14));
    new wxButton(this, wxID_HELP, "Help", selectAt(193, 160), selectSize(50, 14));

    // the rows show the caller's objects: removing a row must not delete one
    mList->onDeleteItem = nullptr;
    mFilterButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyFilter(); });
    mValueEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        if (mFilterButton)
            mFilterButton->SetDefault(); // Enter filters
    });
    mList->cellClicked.connect(mList, [this](vork::gui::wx::GridCellEvent& event) { OnRowClicked(event.row); });
    mList->cellDoubleClicked.connect(mList, [this](vork::gui::wx::GridCellEvent&) { OnOK(); });
    // Return in the list takes the chosen rows as OK does (the list itself keeps the key)
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers() && mList
            && (wxWindow::FindFocus() == mList || mList->IsDescendant(wxWindow::FindFocus()))) {
            OnOK();
            return;
        }
        event.Skip();
    });
}

void VSgbDataSelectDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kFilterValue, mFilterValue);
    DDV_MaxChars(pDX, mFilterValue, static_cast<int>(kSelectFilterMaxChars));
}

bool VSgbDataSelectDialog::OnInitDialog()
{
    LimitText(kFilterValue, static_cast<int>(kSelectFilterMaxChars));
    {
        wxBusyCursor wait;
        ForgetRowObjects();
        mList->DeleteAllItemsAndColumns();
        mList->InsertListColumns(*mTitles, *mWidths);
        FillList(*mViews);
    }
    for (std::size_t i = 0; i < mTitles->size(); ++i) {
        const int index = mColumnChoice->Append((*mTitles)[i]);
        SgbAssert(index != -1, "lIndex != (-1)", kSelectSource, 118);
    }
    if (!mTitles->empty()) {
        mColumnChoice->SetSelection(0);
        SgbAssert(mColumnChoice->GetSelection() == 0, "lIndex != (-2)", kSelectSource, 121);
    }
    VResizingDialog::OnInitDialog();
    if (!mMultipleSelection)
        mList->setSelectionMode(1);
    return true;
}

std::string VSgbDataSelectDialog::FirstColumnText(VSgbViewDataRoot& view) const
{
    return view.GetName();
}

std::string VSgbMessageSignalSelectDialog::FirstColumnText(VSgbViewDataRoot& view) const
{
    if (auto* placed = dynamic_cast<VSgbViewMessageSignal*>(&view))
        return placed->GetData().GetSignalAd().GetName();
    return view.GetName();
}

std::vector<std::string> VSgbDataSelectDialog::RowTexts(VSgbViewDataRoot& view) const
{
    VSgbTextList texts;
    view.GetItemTexts(texts, kSelectListKind);
    if (texts.empty())
        texts.emplace_back();
    texts[0] = FirstColumnText(view);
    return texts;
}

void VSgbDataSelectDialog::FillList(const std::vector<VSgbViewDataRoot*>& views)
{
    for (VSgbViewDataRoot* view : views) {
        const int row = mList->GetItemCount();
        mList->AddItemTexts(row, view, RowTexts(*view));
        mList->SetSubItemText(row, 0, FirstColumnText(*view));
    }
}

int VSgbDataSelectDialog::ChosenColumn() const
{
    return mColumnChoice ? mColumnChoice->GetSelection() : -1;
}

void VSgbDataSelectDialog::ApplyFilter()
{
    const int column = ChosenColumn();
    SgbAssert(column != -1, "lColSel != (-1)", kSelectSource, 170);
    if (!UpdateData(true))
        return;
    wxBusyCursor wait;
    ForgetRowObjects();
    mList->DeleteAllItems();
    for (VSgbViewDataRoot* view : *mViews) {
        const std::vector<std::string> texts = RowTexts(*view);
        if (!PassesSelectFilter(texts, column, mFilterValue))
            continue;
        const int row = mList->GetItemCount();
        mList->AddItemTexts(row, view, texts);
        mList->SetSubItemText(row, 0, texts[0]);
    }
    mList->Refresh();
}

void VSgbDataSelectDialog::FindMatches()
{
    const int column = ChosenColumn();
    if (column < 0 || !UpdateData(true))
        return;
    int first = -1;
    for (int row = 0; row < mList->GetItemCount(); ++row) {
        std::vector<std::string> texts;
        for (int c = 0; c < mList->GetColumnCount(); ++c)
            texts.push_back(mList->GetItemText(row, c));
        const bool match = PassesSelectFilter(texts, column, mFilterValue);
        mList->SetItemState(row, match ? LVIS_SELECTED : 0u, LVIS_SELECTED);
        if (match && first < 0)
            first = row;
    }
    if (first >= 0)
        mList->ensureIndexVisible(mList->index(first, 0));
    mList->SetFocus();
}

void VSgbDataSelectDialog::OnRowClicked(int row)
{
    if (row < 0 || row >= mList->GetItemCount() || !mValueEdit)
        return;
    mValueEdit->ChangeValue(mList->GetItemText(row, 0));
    mFilterValue = mList->GetItemText(row, 0);
}

void VSgbDataSelectDialog::OnOK()
{
    {
        wxBusyCursor wait;
        DeleteSelectedCopies();
        int position = 0;
        for (VSgbViewDataRoot* view = mList->GetFirstSelectedViewData(position); view;
             view = mList->GetNextSelectedViewData(position)) {
            std::unique_ptr<VSgbViewDataRoot> copy = view->Clone();
            SgbAssert(copy != nullptr, "lViewData->CanCloneView()", kSelectSource, 250);
            mSelected.push_back(std::move(copy));
            if (!mMultipleSelection)
                break;
        }
    }
    EndDialog(IDOK);
}

void VSgbDataSelectDialog::OnDestroy()
{
    ForgetRowObjects();
    VResizingDialog::OnDestroy();
}

void VSgbDataSelectDialog::ForgetRowObjects()
{
    if (!mList)
        return;
    for (int row = 0; row < mList->GetItemCount(); ++row)
        mList->SetItemData(row, 0);
}

void VSgbDataSelectDialog::DeleteSelectedCopies()
{
    wxBusyCursor wait;
    mSelected.clear();
}

} // namespace editor
