/*
 * Shows a sheet's related objects as list rows and lets the user add, remove and view them,
 * without storing anything in the database. The visible rows lead once the list control exists:
 * adding, removing and the saving exchange change or read the rows, and ReadRows then rebuilds
 * mItems from them, while Fill goes the other way. Sub rows are decoration that ReadRows skips and
 * RebuildSubRows regenerates after the rows change. What differs between object kinds comes in
 * through the callbacks of mKind. Adding asks one chooser shared by all pages, which can be
 * replaced.
 */
#include "editor/nodesheets/list_page.h"

#include "editor/data/data_ad.h"
#include "editor/document/sgb_document.h"
#include "editor/gui/editor_lists.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/sheets/internal/page_layout.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/view_data_root.h"

#include <wx/button.h>
#include <wx/listbase.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace editor {

namespace {

// "Choose Objects" over the offered objects with the columns of their kind (list kind 10).
std::vector<std::size_t> chooseFromList(wxWindow* parent, const std::vector<VSgbViewDataRoot*>& offered)
{
    std::vector<std::size_t> chosen;
    // The columns are taken from the first offered object, so an empty offer has to end here.
    if (offered.empty())
        return chosen;
    std::vector<std::string> names;
    std::vector<int> widths;
    GetSelectDialogColumns(*offered.front(), names, widths);
    // Some kinds' rows carry more texts than their kind's titles (node rows their attribute values):
    // untitled columns take them, as the dialog's list needs a column per text.
    VSgbTextList texts;
    offered.front()->GetItemTexts(texts, 10);
    while (names.size() < texts.size()) {
        names.emplace_back();
        widths.push_back(0);
    }
    // Only this copy is reordered; offered keeps its order, because the returned indices refer to
    // it.
    std::vector<VSgbViewDataRoot*> sorted = offered; // the dialog puts them in name order
    // Signals placed in messages are chosen in the dialog's form for them.
    std::unique_ptr<VSgbDataSelectDialog> dialog;
    if (dynamic_cast<VSgbViewMessageSignal*>(offered.front()))
        dialog = std::make_unique<VSgbMessageSignalSelectDialog>(parent, &sorted, &names, &widths);
    else
        dialog = std::make_unique<VSgbDataSelectDialog>(parent, &sorted, &names, &widths);
    // Cancelling gives the same empty answer as choosing nothing, which OnAdd takes as no change.
    if (dialog->DoModal() != IDOK)
        return chosen;
    // The chosen views are matched to the offered ones by the address of their data, not by
    // position. With B, A offered and A, B shown, picking A yields index 1.
    for (const auto& copy : dialog->GetSelectedViews())
        for (std::size_t i = 0; i < offered.size(); ++i)
            if (&offered[i]->GetData() == &copy->GetData()) {
                chosen.push_back(i);
                break;
            }
    return chosen;
}

// The static lives inside the function, so it is built with the default on first use and then
// shared by every page.
VSgbObjectChooser& theChooser()
{
    static VSgbObjectChooser chooser = chooseFromList;
    return chooser;
}

} // namespace

// An empty function brings the selection dialog back, so the stored chooser is always callable.
// Passing the returned one in again restores the earlier state.
VSgbObjectChooser SetObjectChooser(VSgbObjectChooser chooser)
{
    VSgbObjectChooser previous = std::move(theChooser());
    theChooser() = chooser ? std::move(chooser) : VSgbObjectChooser(chooseFromList);
    return previous;
}

// An empty offer still reaches an installed chooser; only the default one answers it without a
// dialog.
std::vector<std::size_t> ChooseObjects(wxWindow* parent, const std::vector<VSgbViewDataRoot*>& offered)
{
    return theChooser()(parent, offered);
}

VSgbObjectListPage::VSgbObjectListPage(VSgbDatabaseDocument& document, Kind kind,
    std::vector<VDataAdRoot*> items, bool modifiable, bool buttonsShown)
    : VSgbPropertyPage(kind.templateId)
    , mDocument(&document)
    , mKind(std::move(kind))
    , mItems(std::move(items))
    , mModifiable(modifiable)
    , mButtonsShown(buttonsShown)
{
    // The caption has to come from mKind, since kind was moved from in the initializer list;
    // templateId could still be read there because the base is initialized before the members.
    SetCaption(mKind.caption);
    AddControl(kList, kSizeX | kSizeY);
    AddControl(kAdd, kMoveY);
    AddControl(kRemove, kMoveY);
    AddControl(kView, kMoveX | kMoveY);
}

VSgbObjectListPage::~VSgbObjectListPage() = default;

void VSgbObjectListPage::SetAddAll(std::function<void()> action)
{
    // CreateControls makes the second button only if this action is set by then.
    mAddAll = std::move(action);
    AddControl(kAddAll, kMoveY);
}

void VSgbObjectListPage::SetItems(std::vector<VDataAdRoot*> items)
{
    mItems = std::move(items);
    // mList stays null until CreateControls runs, so it tells whether there are rows to refresh.
    if (mList) {
        Fill();
        UpdateButtons();
    }
}

void VSgbObjectListPage::InsertItems(const std::vector<VDataAdRoot*>& objects)
{
    if (!mList) {
        // Reversed to match what the row branch gives: inserting A, B, C into a list holding X
        // yields X, C, B, A either way.
        mItems.insert(mItems.end(), objects.rbegin(), objects.rend());
    } else {
        // The count is taken once, before the loop; each further object goes in at that same row
        // and pushes the earlier ones down.
        const int count = mList->GetItemCount();
        for (VDataAdRoot* object : objects)
            AddRow(count, *object);
        ReadRows();
        RebuildSubRows();
        UpdateButtons();
    }
    SetModified(1);
}

void VSgbObjectListPage::CreateControls()
{
    namespace layout = sheet_layout;
    wxWindow* page = GetSafeWnd();
    mList = new VSgbListCtrlEx(page, kList, layout::Position(7, 7), layout::Size(201, 88));
    mAddButton = new wxButton(page, kAdd, "&Add...", layout::Position(7, 100), layout::Size(53, 14));
    mRemoveButton = new wxButton(page, kRemove, "&Remove", layout::Position(69, 100), layout::Size(53, 14));
    mViewButton = new wxButton(page, kView, "&View...", layout::Position(155, 100), layout::Size(53, 14));
    if (mAddAll) {
        // The message-signal form: two Add buttons of two lines each, Remove and View beside them.
        mAddButton->SetLabel("&Add: individual\nsignals");
        mAddButton->SetSize(layout::Size(66, 22));
        mAddButton->Move(layout::Position(7, 98));
        mAddAllButton = new wxButton(
            page, kAddAll, "A&dd: all\nfrom one message", layout::Position(75, 98), layout::Size(82, 22));
        mRemoveButton->Move(layout::Position(160, 98));
        mRemoveButton->SetSize(layout::Size(48, 14));
        mViewButton->Move(layout::Position(160, 114));
        mViewButton->SetSize(layout::Size(48, 14));
        mAddAllButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddAll(); });
    }
    mAddButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    mRemoveButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
    mViewButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnView(); });
    // Any selection change has to re-evaluate Remove and View, which depend on it.
    mList->onItemChanged = [this](int) { UpdateButtons(); };
}

bool VSgbObjectListPage::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    if (!mKind.sortColumns.empty()) {
        // Sub rows leave before the sort and come back under their rows after it.
        for (int row = mList->GetItemCount() - 1; row >= 0; --row)
            if (IsSubRow(row))
                mList->DeleteRow(row);
        for (int column : mKind.sortColumns)
            mList->SortByColumn(column);
        RebuildSubRows();
        // mItems takes over the sorted order here.
        ReadRows();
    }
    // Hidden buttons still exist, so UpdateButtons can go on enabling them; View stays visible.
    if (!mButtonsShown) {
        mAddButton->Hide();
        mRemoveButton->Hide();
        if (mAddAllButton)
            mAddAllButton->Hide();
    }
    UpdateButtons();
    return true;
}

void VSgbObjectListPage::Fill()
{
    mList->DeleteAllItemsAndColumns();
    VSgbColumnTitles titles;
    std::vector<VDataAdRoot*> any = mItems;
    // An empty list borrows any object of the kind from the database, just to learn the column
    // titles.
    if (any.empty() && mKind.all)
        any = mKind.all();
    if (!any.empty())
        mKind.makeView(*any.front())->GetColumnTitles(titles, 10);
    if (titles.empty())
        titles.push_back({ "Name", 150 });
    std::vector<std::string> names;
    std::vector<int> widths;
    for (const VSgbColumnTitle& t : titles) {
        names.push_back(t.title);
        widths.push_back(t.width > 0 ? t.width : 100);
    }
    mList->InsertListColumns(names, widths);
    // Must be set before the first AddRow, which fits each row's texts to this count.
    mColumnCount = names.size();
    int row = 0;
    for (VDataAdRoot* item : mItems)
        AddRow(row++, *item);
    RebuildSubRows();
}

void VSgbObjectListPage::AddRow(int row, VDataAdRoot& adapter)
{
    // The row's texts cut to the list's columns: some kinds add attribute texts the titles leave out.
    std::unique_ptr<VSgbViewDataRoot> view = mKind.makeView(adapter);
    VSgbTextList texts;
    view->GetItemTexts(texts, 10);
    // Pads as well as cuts: with three columns, five texts become three and two texts get an empty
    // third. The texts are read before release() hands the view to the list.
    texts.resize(std::max<std::size_t>(mColumnCount, 1));
    mList->AddItemTexts(row, view.release(), texts);
}

void VSgbObjectListPage::ReadRows()
{
    mItems.clear();
    for (int row = 0; row < mList->GetItemCount(); ++row)
        if (VSgbViewDataRoot* view = mList->GetViewData(row); view && !IsSubRow(row))
            mItems.push_back(&view->GetData());
}

bool VSgbObjectListPage::IsSubRow(int row) const
{
    const VSgbViewDataRoot* view = mList->GetViewData(row);
    return view && mKind.isSubRow && mKind.isSubRow(*view);
}

// Does nothing unless the kind supplies both callbacks. Old sub rows go first, so calling it
// repeatedly leaves no duplicates.
void VSgbObjectListPage::RebuildSubRows()
{
    if (!mKind.subRows || !mKind.isSubRow)
        return;
    for (int row = mList->GetItemCount() - 1; row >= 0; --row)
        if (IsSubRow(row))
            mList->DeleteRow(row);
    // Working upwards keeps the rows still to be visited at their indices. With owners at 0 and 1
    // and two sub rows each, row 1 gets its own at 2 and 3, then row 0 gets its own at 1 and 2,
    // moving the second owner to 3.
    for (int row = mList->GetItemCount() - 1; row >= 0; --row) {
        VSgbViewDataRoot* owner = mList->GetViewData(row);
        if (!owner)
            continue;
        int at = row + 1;
        for (std::unique_ptr<VSgbViewDataRoot>& sub : mKind.subRows(owner->GetData())) {
            VSgbTextList texts;
            sub->GetItemTexts(texts, 10);
            texts.resize(std::max<std::size_t>(mColumnCount, 1));
            mList->AddItemTexts(at++, sub.release(), texts);
        }
    }
}

// One such sub row is enough, whatever else is selected. With an owner at 0 and sub rows at 1 and
// 2, selecting only 1 gives true, selecting 0 and 1 gives false.
bool VSgbObjectListPage::IsSubRowSelectedAlone() const
{
    if (!mKind.isSubRow)
        return false;
    int owner = -1;
    for (int row = 0; row < mList->GetItemCount(); ++row) {
        if (!IsSubRow(row)) {
            owner = row;
            continue;
        }
        if (mList->GetItemState(row, LVIS_SELECTED) != 0
            && (owner < 0 || mList->GetItemState(owner, LVIS_SELECTED) == 0))
            return true;
    }
    return false;
}

void VSgbObjectListPage::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    if (!mList)
        return;
    if (pDX->m_bSaveAndValidate)
        ReadRows();
    else
        Fill();
}

void VSgbObjectListPage::UpdateButtons()
{
    if (!mList)
        return;
    const bool selected = mList->GetSelectedCount() > 0;
    // A CanModify result of 0 means changes are allowed. View below ignores this, so read-only
    // sheets can still open objects.
    const bool editable = mDocument->CanModify() == 0 && mModifiable;
    mAddButton->Enable(editable);
    if (mAddAllButton)
        mAddAllButton->Enable(editable);
    const bool alone = selected && IsSubRowSelectedAlone();
    mRemoveButton->Enable(editable && selected && !alone);
    mViewButton->Enable(selected && !alone);
}

// Needs the list to exist and the kind's all and same to be set, as calling an empty std::function
// throws. Rows are read first so that the listed test sees the current list.
void VSgbObjectListPage::OnAdd()
{
    ReadRows();
    std::vector<std::unique_ptr<VSgbViewDataRoot>> offered;
    for (VDataAdRoot* candidate : mKind.all()) {
        const bool listed = std::any_of(mItems.begin(), mItems.end(),
            [&](const VDataAdRoot* item) { return mKind.same(*item, *candidate); });
        if (!listed)
            offered.push_back(mKind.makeView(*candidate));
    }
    std::vector<VSgbViewDataRoot*> views;
    for (const auto& v : offered)
        views.push_back(v.get());
    const std::vector<std::size_t> chosen = theChooser()(GetSafeWnd(), views);
    if (chosen.empty())
        return;
    // Each chosen row goes in at the count the list had before: the last chosen ends up first.
    const int count = mList->GetItemCount();
    std::vector<VDataAdRoot*> added;
    for (std::size_t index : chosen) {
        if (index >= offered.size())
            continue;
        VDataAdRoot& adapter = offered[index]->GetData();
        AddRow(count, adapter);
        added.push_back(&adapter);
    }
    SetModified(1);
    // Items and sub rows are brought up to date before the callback, so it sees the new list
    // through GetItems.
    ReadRows();
    RebuildSubRows();
    if (mOnAdded)
        mOnAdded(added);
    UpdateButtons();
}

void VSgbObjectListPage::OnRemove()
{
    // Collected before the rows are deleted, because the objects are reached through the rows'
    // views. Sub rows are left out, so the callback hears of listed objects only.
    std::vector<VDataAdRoot*> removed;
    int position = 0;
    for (VSgbViewDataRoot* v = mList->GetFirstSelectedViewData(position); v;
         v = mList->GetNextSelectedViewData(position))
        if (!(mKind.isSubRow && mKind.isSubRow(*v)))
            removed.push_back(&v->GetData());
    mList->DeleteSelectedItems();
    SetModified(1);
    ReadRows();
    RebuildSubRows(); // a removed row's sub rows go with it
    if (mOnRemoved)
        mOnRemoved(removed);
    UpdateButtons();
}

// Only the first selected row counts; if that is a sub row, nothing opens.
void VSgbObjectListPage::OnView()
{
    int position = 0;
    VSgbViewDataRoot* first = mList ? mList->GetFirstSelectedViewData(position) : nullptr;
    if (first && mKind.isSubRow && mKind.isSubRow(*first))
        return;
    if (first && mKind.view)
        mKind.view(first->GetData());
}

} // namespace editor
