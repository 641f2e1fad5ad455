/*
 * Builds one check box row per attribute category and a last row for the definitions that no
 * category claims, then shows or hides the matching columns in the column managers. OnInitDialog
 * fills mRows from the visibility each definition has at that moment, clicks change only the state
 * held in a row, and OnOK writes the rows back through mInfos. A list row and its index in mRows
 * are the same number throughout, so both must be filled in the same order.
 */
#include "editor/sheets/categories_dialog.h"

#include "editor/sheets/tree_rows.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/user_infos.h"

#include "mfc/grid_list_ctrl.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>

#include <set>

namespace editor {

namespace {

// The position in the vector is the check state: 0 the empty box, 1 the black tick, 2 the grey
// tick. ShowState relies on this order.
std::vector<wxBitmap> categoryStateImages()
{
    std::vector<wxBitmap> images;
    for (int state = 0; state < 3; ++state) {
        wxBitmap bitmap(16, 16);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(2, 2, 12, 12);
        if (state > 0) {
            dc.SetPen(wxPen(state == 1 ? *wxBLACK : wxColour(128, 128, 128), 2));
            dc.DrawLine(4, 8, 7, 11);
            dc.DrawLine(7, 11, 12, 4);
        }
        // The bitmap has to leave the memory DC before it is used elsewhere, so this comes ahead
        // of the copy into the vector.
        dc.SelectObject(wxNullBitmap);
        images.push_back(bitmap);
    }
    return images;
}

} // namespace

VSgbAttrCategoriesDialog::VSgbAttrCategoriesDialog(
    VSgbUserInfos& infos, VSgbAttrCategories categories, std::vector<Definition> definitions, wxWindow* parent)
    : VResizingDialog(kTemplateId, parent)
    , mInfos(&infos)
    , mCategories(std::move(categories))
    , mDefinitions(std::move(definitions))
{
    SetCaption("Show category attributes");
    AddControl(kList, kSizeX | kSizeY);
    for (int id : { wxID_OK, wxID_CANCEL, wxID_HELP })
        AddControl(static_cast<unsigned>(id), kMoveX | kMoveY);
}

VSgbAttrCategoriesDialog::~VSgbAttrCategoriesDialog() = default;

void VSgbAttrCategoriesDialog::CreateControls()
{
    SetClientSize(300, 300);
    mList = new CGridListCtrlEx(this, kList, wxPoint(8, 8), wxSize(284, 250));
    auto* ok = new wxButton(this, wxID_OK, "OK", wxPoint(52, 266), wxSize(76, 28));
    ok->SetDefault();
    new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(134, 266), wxSize(76, 28));
    new wxButton(this, wxID_HELP, "Help", wxPoint(216, 266), wxSize(76, 28));
    // The list's begin-edit callback serves as the click on the box; no cell editor is opened
    // here.
    mList->onBeginLabelEdit = [this](int row, int, const std::string&) { ClickCheckBox(row); };
}

bool VSgbAttrCategoriesDialog::OnInitDialog()
{
    VResizingDialog::OnInitDialog();
    mList->SetStateImages(categoryStateImages());
    std::vector<std::string> names;
    for (const Definition& definition : mDefinitions)
        names.push_back(definition.name);
    std::set<std::string> assigned;
    // Membership is decided by name while the rows keep ids. A definition that belongs to two
    // categories is listed in both rows, and one click on either row then governs its column.
    for (const auto& category : mCategories) {
        const std::set<std::string> members = CategoryMembers(category.second, names);
        Row row { category.first, {}, -1, -1 };
        std::vector<int> states;
        for (const Definition& definition : mDefinitions) {
            if (!members.count(definition.name))
                continue;
            assigned.insert(definition.name);
            row.definitions.push_back(definition.id);
            states.push_back(mInfos->GetAttributeColumnVisibilityEverywhere(definition.id));
        }
        row.initial = row.state = CombineShowStates(states);
        // A category whose combined state is -1 gets no row. Its members have already gone into
        // assigned, so they do not turn up in the last row either.
        if (row.state != -1)
            mRows.push_back(row);
    }
    Row rest { VResString(33706).str(), {}, -1, -1 };
    std::vector<int> states;
    for (const Definition& definition : mDefinitions) {
        if (assigned.count(definition.name))
            continue;
        rest.definitions.push_back(definition.id);
        states.push_back(mInfos->GetAttributeColumnVisibilityEverywhere(definition.id));
    }
    rest.initial = rest.state = CombineShowStates(states);
    // Added without the -1 test, so the list has at least this row.
    mRows.push_back(rest);
    mList->InsertColumn(0, VResString(33707).str(), mList->GetClientSize().x);
    for (int row = 0; row < RowCount(); ++row) {
        mList->InsertItem(row, mRows[static_cast<std::size_t>(row)].text);
        ShowState(row);
    }
    return true;
}

void VSgbAttrCategoriesDialog::ShowState(int row)
{
    const int state = mRows[static_cast<std::size_t>(row)].state;
    // The state image index is one-based and sits in bits 12 to 15: state 0 gives 0x1000, state 2
    // gives 0x3000, and -1 gives 0, which means no image.
    mList->SetItemState(row, static_cast<unsigned>(state + 1) << 12, LVIS_STATEIMAGEMASK);
}

void VSgbAttrCategoriesDialog::ClickCheckBox(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    Row& entry = mRows[static_cast<std::size_t>(row)];
    // The next state depends on the opening state too, so entry.initial must stay as OnInitDialog
    // set it.
    entry.state = NextCheckState(entry.initial, entry.state);
    ShowState(row);
}

// Rows in state 2 or -1 match neither pass and keep their columns as they are. The state is not
// compared with the initial one, so a row nobody clicked is applied as well.
void VSgbAttrCategoriesDialog::OnOK()
{
    // Hiding first, then showing: a column of a checked and of an unchecked category ends up shown.
    for (const Row& row : mRows)
        if (row.state == 0)
            for (long id : row.definitions)
                mInfos->HideAttributeColumnEverywhere(id, true);
    for (const Row& row : mRows) {
        if (row.state != 1)
            continue;
        for (long id : row.definitions) {
            for (VSgbColumnManager* manager : mInfos->GetAllColumnManagers()) {
                // A column hidden by a category loses that mark first: the manager keeps it hidden.
                if (manager->IsAttributeColumnHiddenByCategory(id))
                    manager->HideColumn(manager->AttributeColumnIndex(id), false);
                manager->ShowAttributeColumn(id);
            }
        }
    }
    EndDialog(IDOK);
}

} // namespace editor
