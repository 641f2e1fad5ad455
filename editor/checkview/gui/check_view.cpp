/*
 * Shows the results of the consistency check as a list in a frame and keeps them current. The
 * constructor wires up menus and keys, registers a helper as a view of the document and fills
 * once; after that each document update reaches the list through the helper and runs the check
 * again. The check results drive the filling and call back into the list for rows, images, columns
 * and title. Commands act on two pieces of state: the selected rows, and the column remembered
 * when the column menu opened. Column widths outlive the window in a shared list.
 */
#include "editor/checkview/gui/check_view.h"

#include "editor/checkview/check_results.h"
#include "editor/checkview/result_rows.h"
#include "editor/dialogs/object_status.h"
#include "editor/document/sgb_document.h"
#include "editor/gui/object_status_dialog.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/view_data_root.h"
#include "mfc/document.h"
#include "mfc/frames.h"
#include "mfc/menu_resource.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>

namespace editor {

namespace {

std::function<void(wxWindow*)>& CheckDisplaySettingsHandler()
{
    static std::function<void(wxWindow*)> handler;
    return handler;
}

// Passes the document's updates to the check view: every update refills it.
class VSgbCheckViewUpdates : public CView
{
public:
    explicit VSgbCheckViewUpdates(VSgbValidationResultListView& view)
        : mView(view)
    {
    }
    void OnUpdate(CView*, long, CObject*) override { mView.FillList(); }

private:
    VSgbValidationResultListView& mView;
};

// The frame the view sits in: an MDI child is no top-level window on every platform.
CMDIChildWnd* ChildFrameOf(wxWindow* window)
{
    // Starts with the window itself and climbs the parents, so a frame passed in directly is found
    // as well; null means the window sits in some other kind of frame.
    for (; window; window = window->GetParent())
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(window))
            return frame;
    return nullptr;
}

void AppendCheckMenuItem(wxMenu& menu, unsigned id, const char* text)
{
    menu.Append(ToToolkitId(id), wxString::FromUTF8(text));
}

} // namespace

void SetCheckDisplaySettingsHandler(std::function<void(wxWindow* parent)> handler)
{
    CheckDisplaySettingsHandler() = std::move(handler);
}

VSgbValidationResultListView::VSgbValidationResultListView(wxWindow* parent, VSgbDatabaseDocument& document)
    : VSgbListCtrlEx(parent, wxID_ANY)
    , mDocument(document)
    , mResults(std::make_unique<VSgbCheckResults>(document))
{
    SetStateImages(GetStatusImages());
    popupMenu = [this](wxMenu& menu, const wxPoint& point) { PopupMenu(&menu, point); };
    Bind(wxEVT_MENU, &VSgbValidationResultListView::OnMenu, this);
    Bind(wxEVT_CHAR_HOOK, &VSgbValidationResultListView::OnCharHook, this);
    if (CMDIChildWnd* frame = ChildFrameOf(parent))
        frame->SetAddToTitleStyle(false);
    // A first title, so that the frame is named even if the fill below stops before it sets its
    // own.
    SetTitle(VResString(1191).str());
    mUpdates = std::make_unique<VSgbCheckViewUpdates>(*this);
    document.AddView(*mUpdates);
    // An exception leaving the constructor would undo the half-built window without running its
    // destructor body, which is what removes mUpdates from the document.
    try {
        FillList();
    } catch (const VSgbAssertException&) {
        // The assertion was shown; the frame opens with what the fill left.
    }
}

VSgbValidationResultListView::~VSgbValidationResultListView()
{
    // GetDocument is null once the helper is detached, and then there is nothing to remove.
    if (mUpdates->GetDocument())
        mDocument.RemoveView(*mUpdates);
    SaveColumnWidths();
}

void VSgbValidationResultListView::FillList()
{
    wxBusyCursor wait;
    mResults->Fill(*this, CurrentCheckOptions());
}

void VSgbValidationResultListView::SaveColumnWidths()
{
    // A list without columns would store an empty width list, and the next fill would fall back to
    // the default widths.
    if (GetColumnCount() > 0)
        CheckViewColumnWidths() = GetColumnWidths();
}

int VSgbValidationResultListView::AddItem(int row, int column, const std::string& text, int image)
{
    return CListCtrlEx::AddItem(row, column, text, image);
}

bool VSgbValidationResultListView::SetItemData(int row, std::unique_ptr<VSgbViewDataRoot> data)
{
    // The row is tested while data still owns the object, so a refused row frees it; after release
    // the list is handed the raw pointer.
    if (row < 0 || row >= GetItemCount())
        return false;
    return VSgbListCtrlEx::SetViewData(row, data.release()) != 0;
}

bool VSgbValidationResultListView::SetItemStateImage(int row, int stateImage)
{
    // The value goes in unshifted, so state image 5 has to arrive as 0x5000. The mask leaves the
    // low byte alone, which holds the selection and focus bits.
    return SetItemState(row, static_cast<unsigned>(stateImage), 0xFFFFFF00u);
}

void VSgbValidationResultListView::InsertListColumns(
    const std::vector<std::string>& titles, const std::vector<int>& widths)
{
    // The qualified name picks the list's own method; a plain call would end in this override
    // again.
    VSgbListCtrlEx::InsertListColumns(titles, widths);
}

std::vector<int> VSgbValidationResultListView::GetColumnWidths() const
{
    std::vector<int> widths;
    auto& list = const_cast<VSgbValidationResultListView&>(*this);
    for (int column = 0; column < GetColumnCount(); ++column)
        widths.push_back(list.GetColumnWidth(column));
    return widths;
}

void VSgbValidationResultListView::SetTitle(const std::string& title)
{
    if (CMDIChildWnd* frame = ChildFrameOf(this))
        frame->SetTitle(wxString::FromUTF8(title));
    else if (wxWindow* top = wxGetTopLevelParent(this))
        top->SetLabel(wxString::FromUTF8(title));
}

void VSgbValidationResultListView::RedrawNow()
{
    Refresh();
    UpdateWindowNow(*this);
}

void VSgbValidationResultListView::ShowObjectStatus()
{
    const int row = GetNextSelectedItem(-1);
    if (row < 0)
        return;
    VSgbViewDataRoot* view = GetViewData(row);
    if (!view)
        return;
    // The object's whole stored result, not the row's filtered copy.
    const VValidationResultSet& result = view->GetData().GetValidationResult();
    ObjectStatusInfo info;
    info.caption = VResString(33248).Arg(view->GetQualifiedName()).str();
    for (const VValidationResult& entry : result.GetEntries()) {
        ObjectStatusRow line;
        line.type = entry.GetType();
        line.title = entry.GetExplanation(true, false);
        line.stateImage = entry.GetStatusIconIndex();
        // The closure holds its own copy of the entry, so the text can be built later without
        // relying on the stored result.
        line.explanation = [entry] { return entry.GetExplanation(false, true); };
        info.rows.push_back(std::move(line));
    }
    ShowObjectStatusDialog(info);
}

bool VSgbValidationResultListView::IsCommandEnabled(unsigned id) const
{
    switch (id) {
    // Two selected rows disable the command, although ShowObjectStatus itself would simply take
    // the first of them.
    case kObjectStatus: return GetSelectedCount() == 1;
    case kEdit: {
        const int row = GetNextSelectedItem(-1);
        VSgbViewDataRoot* view = row >= 0 ? GetViewData(row) : nullptr;
        return view && view->CanEdit();
    }
    case kMinimumWidth:
    case kOptimalWidth: return mContextColumn >= 0;
    default: return true;
    }
}

bool VSgbValidationResultListView::OnCommand(unsigned id)
{
    switch (id) {
    case kObjectStatus: ShowObjectStatus(); return true;
    case kEdit: {
        const int row = GetNextSelectedItem(-1);
        if (VSgbViewDataRoot* view = row >= 0 ? GetViewData(row) : nullptr)
            if (view->CanEdit())
                view->EditProperties();
        // True even when no row could be edited: the command belongs to this view, and false would
        // pass it on to the frame.
        return true;
    }
    case kConfigureDisplay:
        if (CheckDisplaySettingsHandler())
            CheckDisplaySettingsHandler()(this);
        return true;
    case kMinimumWidth:
    case kOptimalWidth:
    case kAllMinimumWidth:
    case kAllOptimalWidth: RunWidthCommand(id); return true;
    default: return false;
    }
}

void VSgbValidationResultListView::SizeColumn(int column, bool withTitle)
{
    if (withTitle) {
        SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
        return;
    }
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    // Texts 40, 75 and 60 pixels wide give 75 + 12 = 87; a column without rows shrinks to 12.
    int width = 0;
    for (int row = 0; row < GetItemCount(); ++row)
        width = std::max(width, dc.GetTextExtent(wxString::FromUTF8(GetItemText(row, column))).x);
    SetColumnWidth(column, width + 12);
}

void VSgbValidationResultListView::RunWidthCommand(unsigned id)
{
    wxBusyCursor wait;
    VSgbDeferredUpdates deferred(mDocument);
    if (id == kMinimumWidth || id == kOptimalWidth) {
        // The column was remembered when the menu opened, so it is checked against the present
        // count; -1 leaves the widths as they are.
        if (mContextColumn >= 0 && mContextColumn < GetColumnCount())
            SizeColumn(mContextColumn, id == kOptimalWidth);
        return;
    }
    Freeze();
    for (int column = 0; column < GetColumnCount(); ++column)
        SizeColumn(column, id == kAllOptimalWidth);
    Thaw();
    Refresh();
}

void VSgbValidationResultListView::ShowRowMenu(const wxPoint& point)
{
    const int row = GetNextSelectedItem(-1);
    VSgbViewDataRoot* object = row >= 0 ? GetViewData(row) : nullptr;
    wxMenu menu;
    AppendCheckMenuItem(menu, kEdit, "&Edit...");
    AppendCheckMenuItem(menu, kObjectStatus, "Object &Status...");
    menu.AppendSeparator();
    AppendCheckMenuItem(menu, kConfigureDisplay, "&Configure Display...");
    if (!object)
        menu.Enable(ToToolkitId(kObjectStatus), false);
    popupMenu(menu, point);
}

int VSgbValidationResultListView::ColumnAtScreenPoint(const wxPoint& screenPoint)
{
    wxWindow* area = viewport() ? static_cast<wxWindow*>(viewport()) : static_cast<wxWindow*>(this);
    // Client x plus the scroll offset gives the place in the whole row: 50 with 120 scrolled away
    // is 170, which lies in the second column at widths 100 and 250. indexAt yields the column's
    // place on screen, ColumnAtPosition its number.
    const int x = area->ScreenToClient(screenPoint).x + viewStartPixels().x;
    const int position = columnAxis()->indexAt(x);
    if (position < 0 || position >= GetColumnCount())
        return -1;
    return ColumnAtPosition(position);
}

void VSgbValidationResultListView::ShowColumnMenu(const wxPoint& screenPoint)
{
    // Stored before the menu opens, since the width commands chosen there read it.
    mContextColumn = ColumnAtScreenPoint(screenPoint);
    wxMenu menu;
    AppendCheckMenuItem(menu, kMinimumWidth, "&Minimum width");
    AppendCheckMenuItem(menu, kOptimalWidth, "&Optimal width");
    // The submenu belongs to menu once appended and is deleted with it.
    auto* all = new wxMenu;
    AppendCheckMenuItem(*all, kAllMinimumWidth, "M&inimum width");
    AppendCheckMenuItem(*all, kAllOptimalWidth, "O&ptimal width");
    menu.AppendSubMenu(all, "A&ll columns");
    popupMenu(menu, ScreenToClient(screenPoint));
}

void VSgbValidationResultListView::onCellMouseDown(vork::gui::wx::GridCellEvent& event)
{
    if (event.event && event.event->RightDown()) {
        // The right button selects the row under it unless it is selected already.
        if (event.row >= 0 && event.row < GetItemCount() && !(GetItemState(event.row, LVIS_SELECTED) & LVIS_SELECTED)) {
            // Each search goes on after the row just cleared, so clearing does not upset the walk.
            // A right click on a row that is already selected skips this and keeps a multiple
            // selection.
            for (int row = GetNextSelectedItem(-1); row >= 0; row = GetNextSelectedItem(row))
                SetItemState(row, 0, LVIS_SELECTED);
            SetItemState(event.row, LVIS_SELECTED, LVIS_SELECTED);
        }
        return;
    }
    VSgbListCtrlEx::onCellMouseDown(event);
}

void VSgbValidationResultListView::onCellDoubleClick(vork::gui::wx::GridCellEvent&)
{
    ShowObjectStatus();
}

void VSgbValidationResultListView::onContextMenu(wxContextMenuEvent& event)
{
    const wxPoint point = event.GetPosition();
    // A right click on the rows gets the row menu; one on the column titles, and the menu key, the
    // column menu.
    if (point != wxDefaultPosition && viewport()
        && wxRect(viewport()->GetScreenPosition(), viewport()->GetSize()).Contains(point)) {
        ShowRowMenu(ScreenToClient(point));
        return;
    }
    // The menu key brings no position; the list's top left corner is used instead.
    ShowColumnMenu(point == wxDefaultPosition ? ClientToScreen(wxPoint(0, 0)) : point);
}

void VSgbValidationResultListView::OnMenu(wxCommandEvent& event)
{
    if (!OnCommand(FromToolkitId(event.GetId())))
        event.Skip();
}

void VSgbValidationResultListView::OnCharHook(wxKeyEvent& event)
{
    // Delete does nothing here and must not reach the frame's accelerators.
    if (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_NUMPAD_DELETE)
        return;
    event.Skip();
}

wxWindow* CreateCheckViewWindow(wxWindow* parent, VSgbDatabaseDocument& document)
{
    // The parent window owns the new view and deletes it with itself.
    return new VSgbValidationResultListView(parent, document);
}

} // namespace editor
