/*
 * Builds the page that shows an object's attributes as a category tree with editable values,
 * working on private copies until ApplyAttributesTo hands the values to an object. Fill copies and
 * sorts the attributes, builds the mRows tree and restores the layout; RebuildGridRows then writes
 * the tree's rows into the grid, which paints its first column straight from the same tree. An
 * edit runs from the grid's callbacks through CommitValue to the copied attribute and back to the
 * row through SetRowValueText. An attribute without a value object of its own stands at its
 * default. The priority, the bus type and the initial value are also kept in step with targets
 * outside the page.
 */
#include "editor/sheets/attribute_page.h"

#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/globals/code_texts.h"
#include "editor/gui/image_lists.h"
#include "editor/plugins/modify_rights.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/sheets/internal/page_layout.h"
#include "editor/sheets/sheet_rules.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/message_format.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/user_infos.h"
#include "editor/utilities/string_util.h"
#include "editor/viewdata/view_data_root.h"

#include "mfc/grid_list_ctrl.h"
#include "platform/ui/ui.h"
#include "vork/gui/file_dialog.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <strings.h>

namespace editor {

namespace {

constexpr char kAttributePageSource[] = "Dialogs\\SgbUserAttributeListDialog";
// Compared with definition names by plain string equality, so case matters for this name and for
// the priority name.
constexpr char kBusTypeName[] = "BusType";
constexpr char kPriorityName[] = "Prio";
// These index the list treeImages builds, so the order of its loop and these numbers must stay the
// same.
enum : int { kImageCollapsed = 0, kImageExpanded = 1, kImageAttribute = 2 };

// Whether the next "reset to the default?" question has Yes as its default button.
bool& resetQuestionDefaultsToYes()
{
    // One answer is shared by all pages and lasts as long as the program runs; the first question
    // starts with Yes.
    static bool yes = true;
    return yes;
}

std::string firstLine(const std::string& text)
{
    // The carriage return is what ends the line here: "one\r\ntwo" shows as "one". A line feed on
    // its own does not count as a break.
    return StripAfterChar(text, '\r');
}

// The plus and minus boxes of the category rows and the blank of the attribute rows.
std::vector<wxBitmap> treeImages()
{
    std::vector<wxBitmap> images;
    for (int kind : { kImageCollapsed, kImageExpanded, kImageAttribute }) {
        wxBitmap bitmap(16, 16);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // The attribute entry keeps the cleared white background, so attribute rows still have an
        // image index but show no box.
        if (kind != kImageAttribute) {
            dc.SetPen(wxPen(wxColour(198, 198, 198)));
            dc.SetBrush(*wxWHITE_BRUSH);
            // The box covers pixels 3 to 13 in both directions, which puts its centre at 8, where
            // both strokes cross. The horizontal stroke alone is the minus; the collapsed image
            // adds the vertical one to make a plus.
            dc.DrawRectangle(3, 3, 11, 11);
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawLine(5, 8, 12, 8);
            if (kind == kImageCollapsed)
                dc.DrawLine(8, 5, 8, 12);
        }
        // A bitmap must be released from its memory DC before it is used elsewhere, so this comes
        // before the copy into the list.
        dc.SelectObject(wxNullBitmap);
        images.push_back(bitmap);
    }
    return images;
}

constexpr int kTreeImageSize = 16; // the width and height of a row image
// The rows show the attribute-definition picture (index 36 of the object images is a spare blank).
constexpr int kAttributeImage = 38;

// The tree column of the attribute grid drawn as a tree: per level one image width of indent, a
// plus/minus box before a category, the connecting lines, the attribute picture and the text cut to
// the column with "...".
class AttributeTreeGrid : public CGridListCtrlEx
{
public:
    AttributeTreeGrid(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, const VSgbTreeRows& rows)
        : CGridListCtrlEx(parent, id, position, size)
        , mRows(rows)
    {
    }

    // Other columns, and rows the tree has no node for, go to the base class. For the tree column
    // everything is drawn here in order: backgrounds, connecting lines, box, picture, then text.
    void paintCell(vork::gui::wx::GridCellPaintContext& context, wxDC& dc, const wxRect& rect) override
    {
        const VSgbTreeRows::Node* node = context.column == 0 ? mRows.NodeAt(context.row) : nullptr;
        if (!node) {
            CGridListCtrlEx::paintCell(context, dc, rect);
            return;
        }
        cellColours(context, &context.background, &context.foreground);
        const wxRect cell = context.cellRect;
        const int w = kTreeImageSize;
        const int h = kTreeImageSize;
        const int level = node->level;
        const int right = cell.GetRight() + 1;
        wxDCClipper clip(dc, cell);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(GetBackgroundColour()));
        // The strip under the lines and the picture takes the grid's background, and the cell's
        // own colour starts at textLeft. With level 1 and a cell starting at 0 the strip is 2 * 16
        // + 2 = 34 pixels wide; the minimum keeps it inside a narrower column.
        dc.DrawRectangle(cell.x, cell.y, std::min(cell.width, (level + 1) * w + 2), cell.height);
        const int textLeft = std::min(right, cell.x + (level + 1) * w + 2);
        dc.SetBrush(wxBrush(context.background));
        dc.DrawRectangle(textLeft, cell.y, right - textLeft, cell.height);

        const int imageTop = cell.y + (cell.height - h) / 2;
        const int middle = cell.y + w / 2 + (cell.height - h) / 2;
        // The number of pixels by which the tree part sticks out of the column. Up to one image
        // width the lines and the picture are still drawn, clipped to the cell. At level 1 from x
        // = 0 it is 34 - right, so they vanish once the column is narrower than 18 pixels.
        const int overflow = cell.x + (level + 1) * w - right + 2;
        if (overflow <= w) {
            const wxPen line(wxColour(192, 192, 192));
            dc.SetPen(line);
            // Per ancestor, the child on the way to this row: a later sibling continues its line
            // through the row; this row's own line turns into it at the middle.
            for (const VSgbTreeRows::Node* on = node; on->parent; on = on->parent) {
                const auto& siblings = on->parent->children;
                // Compares addresses: the node is the last child exactly when the parent's last
                // entry points to it.
                const bool later = !siblings.empty() && siblings.back().get() != on;
                const int x = cell.x + on->level * w - w / 2;
                if (on == node) {
                    // With a later sibling the line crosses the whole row to meet the next one;
                    // for the last child it stops at the middle and forms a corner.
                    dc.DrawLine(x, cell.y, x, later ? cell.GetBottom() + 1 : middle);
                    dc.DrawLine(x, middle, std::min(x + w / 2, right), middle);
                } else if (later) {
                    dc.DrawLine(x, cell.y, x, cell.GetBottom() + 1);
                }
            }
            if (!node->children.empty()) {
                // The box is centred on the column of the row's own connecting line. BoxRect
                // repeats this arithmetic for hit testing, so a change here has to be made there
                // as well.
                const int cx = cell.x + level * w - w / 2;
                const int cy = cell.y + (cell.height - h) / 2 + w / 2;
                const int bw = w / 2 + 3;
                const int bh = h / 2 + 3;
                dc.SetPen(wxPen(wxColour(198, 198, 198)));
                dc.SetBrush(*wxWHITE_BRUSH);
                dc.DrawRectangle(cx - bw / 2, cy - bh / 2, bw, bh);
                dc.SetPen(*wxBLACK_PEN);
                dc.DrawLine(cx - 2, cy, cx + 3, cy);
                if (node->collapsed) {
                    dc.DrawLine(cx, cy - 2, cx, cy + 3);
                } else {
                    dc.SetPen(line);
                    // The stub from below the picture to the row's bottom lies at cx + 16, the x
                    // at which a child one level deeper draws its own line, so the two join.
                    dc.DrawLine(cx + w, imageTop + h, cx + w, cell.GetBottom() + 1);
                }
            }
            const std::vector<wxBitmap>& images = GetObjectImages();
            // The object images may hold fewer entries than this index; the row is then drawn
            // without a picture.
            if (kAttributeImage < static_cast<int>(images.size())) {
                const wxBitmap& image = images[kAttributeImage];
                // Keeps the picture two pixels away from the column's right edge when the column
                // is narrow.
                wxDCClipper imageClip(dc, wxRect(cell.x, cell.y, std::max(0, right - cell.x - 2), cell.height));
                dc.DrawBitmap(image, cell.x + level * w, imageTop, true);
            }
        }
        dc.SetFont(GetFont());
        dc.SetTextForeground(context.foreground);
        const int available = right - textLeft;
        const std::string shown = TrimToWidth(node->text, available, 2,
            [&dc](const std::string& text) { return dc.GetTextExtent(wxString::FromUTF8(text)).x; });
        const wxString label = wxString::FromUTF8(shown);
        dc.DrawText(label, textLeft + 2, cell.y + (cell.height - dc.GetTextExtent(label).y) / 2);
    }

    enum TreeAction { kToggle, kExpand, kCollapse, kExpandAll };
    /// A category row is to open or close: a click on its box, a double click, or the number pad's
    /// "+", "-" and "*" keys on the selected row.
    std::function<void(int row, TreeAction action)> onTreeAction;

    /// The plus/minus box of a row with children (logical coordinates), empty for any other row.
    wxRect BoxRect(int row)
    {
        // Uses the same centre and size as paintCell. At level 1, in a cell at 0,0 with height 20,
        // the centre is 8,10 and the size 11, giving a rectangle from 3,5.
        const VSgbTreeRows::Node* node = mRows.NodeAt(row);
        if (!node || node->children.empty())
            return wxRect();
        const wxRect cell = cellRect(row, 0);
        const int w = kTreeImageSize;
        const int cx = cell.x + node->level * w - w / 2;
        const int cy = cell.y + (cell.height - kTreeImageSize) / 2 + w / 2;
        const int size = w / 2 + 3;
        return wxRect(cx - size / 2, cy - size / 2, size, size);
    }

protected:
    // The current cell in the tree column frames only the text, right of the lines and the picture.
    void paintOverlay(wxDC& dc, const wxRect& rect) override
    {
        const int row = GetFocusedRow();
        const VSgbTreeRows::Node* node = GetCurColumn() == 0 ? mRows.NodeAt(row) : nullptr;
        if (!node) {
            CGridListCtrlEx::paintOverlay(dc, rect);
            return;
        }
        // Goes past the direct base class to CListCtrlEx, because the focus frame for this column
        // is drawn below.
        CListCtrlEx::paintOverlay(dc, rect);
        const wxRect cell = cellRect(row, 0);
        // The same left edge as textLeft in paintCell, so that the frame's text falls exactly on
        // the text already painted. When the column is too narrow to leave room for text, the
        // width is zero and nothing is drawn.
        const int left = std::min(cell.GetRight() + 1, cell.x + (node->level + 1) * kTreeImageSize + 2);
        const wxRect focus(left, cell.y, cell.GetRight() + 1 - left, cell.height);
        if (focus.width <= 0)
            return;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(GetCellBackColour()));
        dc.DrawRectangle(focus);
        dc.SetFont(GetFont());
        dc.SetTextForeground(*wxBLACK);
        // The text is cut again with the same padding as in paintCell, since the filled rectangle
        // has just covered the first drawing.
        const std::string shown = TrimToWidth(node->text, focus.width, 2,
            [&dc](const std::string& text) { return dc.GetTextExtent(wxString::FromUTF8(text)).x; });
        const wxString label = wxString::FromUTF8(shown);
        {
            wxDCClipper clip(dc, focus);
            dc.DrawText(label, focus.x + 2, focus.y + (focus.height - dc.GetTextExtent(label).y) / 2);
        }
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
        dc.DrawRectangle(focus);
    }
    void onCellMouseDown(vork::gui::wx::GridCellEvent& event) override
    {
        wxRect box = event.column == 0 ? BoxRect(event.row) : wxRect();
        // Two more pixels on each side make the 11 pixel box a 15 pixel target.
        box.Inflate(2, 2);
        if (!box.IsEmpty() && box.Contains(event.position) && onTreeAction) {
            // The base class does not get to see a press on the box, so the grid takes the focus
            // here itself.
            SetFocus();
            onTreeAction(event.row, kToggle);
            return;
        }
        CGridListCtrlEx::onCellMouseDown(event);
    }
    void onCellDoubleClick(vork::gui::wx::GridCellEvent& event) override
    {
        // Works in any column of a category row. Attribute rows have no children and go on to the
        // base class.
        const VSgbTreeRows::Node* node = mRows.NodeAt(event.row);
        if (node && !node->children.empty() && onTreeAction) {
            onTreeAction(event.row, kToggle);
            return;
        }
        CGridListCtrlEx::onCellDoubleClick(event);
    }
    void onViewportKeyDown(wxKeyEvent& event) override
    {
        const int row = GetNextSelectedItem(-1);
        const int key = event.GetKeyCode();
        // Only the number pad's keys count; the same signs on the main keyboard reach the base
        // class. With a row selected these keys are consumed even on an attribute row, where the
        // page's handler then does nothing.
        if (row >= 0 && onTreeAction
            && (key == WXK_NUMPAD_ADD || key == WXK_NUMPAD_SUBTRACT || key == WXK_NUMPAD_MULTIPLY)) {
            onTreeAction(row, key == WXK_NUMPAD_ADD ? kExpand : key == WXK_NUMPAD_SUBTRACT ? kCollapse : kExpandAll);
            return;
        }
        CGridListCtrlEx::onViewportKeyDown(event);
    }

private:
    // Refers to the page's own tree, which must outlive the grid. Painting reads it live, so a
    // change in the tree's shape has to be followed by RebuildGridRows or the grid's rows and the
    // nodes no longer match.
    const VSgbTreeRows& mRows;
};

std::string valueTypeName(int type)
{
    switch (type) {
    case AttrValueType_Integer:
        return VResString(33108).str();
    case AttrValueType_Float:
        return VResString(33109).str();
    case AttrValueType_String:
        return VResString(33110).str();
    case AttrValueType_Enum:
        return VResString(33111).str();
    case AttrValueType_Hex:
        return "Hex";
    case AttrValueType_File:
        return "File";
    default:
        // Types without a case of their own share this text, so the definition line has a type
        // name even for a value it does not know.
        return VResString(33107).str();
    }
}

} // namespace

// Only a check result of type 0 makes the page editable; any other result, however mild, opens it
// for reading.
VSgbUserAttributeListDialog::VSgbUserAttributeListDialog(VSgbViewDataRoot& view, VSgbAttrCategories categories)
    : VSgbUserAttributeListDialog(view, view.CheckModifiable(-1).Type() == 0, std::move(categories))
{
}

// The attribute list exists from here on but is empty until Fill runs, so the lookups that walk it
// simply find nothing before that.
VSgbUserAttributeListDialog::VSgbUserAttributeListDialog(
    VSgbViewDataRoot& view, bool editable, VSgbAttrCategories categories)
    : VSgbPropertyPage(kTemplateId, 0, 223)
    , mView(&view)
    , mEditable(editable)
    , mCategories(std::move(categories))
    , mAttributes(std::make_unique<VSgbAttributeList>())
{
    SetCaption("Attributes");
    // The grid takes up all extra space, the definition line moves down and widens, and the
    // buttons stay in the lower right corner.
    AddControl(kGrid, kSizeX | kSizeY);
    AddControl(kDefinitionLabel, kMoveY);
    AddControl(kDefinition, kMoveY | kSizeX);
    for (int id : { kReadFromDb, kWriteToDb, kReset })
        AddControl(static_cast<unsigned>(id), kMoveX | kMoveY);
}

VSgbUserAttributeListDialog::~VSgbUserAttributeListDialog() = default;

// Creates the controls and connects their callbacks but puts in no data. The callbacks hold a
// plain pointer to the page, and OnDestroy takes the editing and selection ones off the grid
// again.
void VSgbUserAttributeListDialog::CreateControls()
{
    using sheet_layout::Position;
    using sheet_layout::Size;
    wxWindow* page = GetSafeWnd();
    auto* grid = new AttributeTreeGrid(page, kGrid, Position(7, 7), Size(220, 130), mRows);
    grid->onTreeAction = [this](int row, AttributeTreeGrid::TreeAction action) {
        VSgbTreeRows::Node* node = mRows.NodeAt(row);
        if (!node || node->children.empty())
            return;
        switch (action) {
        case AttributeTreeGrid::kToggle:
            Toggle(row);
            break;
        case AttributeTreeGrid::kExpand:
        case AttributeTreeGrid::kCollapse:
            // Toggles only when the state would change. Expand on a collapsed row compares true
            // with true and toggles; expand on an open row compares false with true and leaves it
            // alone; collapse on an open row compares false with false and toggles.
            if (node->collapsed == (action == AttributeTreeGrid::kExpand))
                Toggle(row);
            break;
        case AttributeTreeGrid::kExpandAll:
            // Changes the tree without going through Toggle, so the grid has to be rebuilt and the
            // row selected again here.
            mRows.ExpandAll(*node);
            RebuildGridRows();
            Select(row);
            break;
        }
    };
    mGrid = grid;
    new wxStaticText(page, kDefinitionLabel, "Definition:", Position(7, 144), Size(40, 8));
    new wxTextCtrl(page, kDefinition, wxEmptyString, Position(50, 141), Size(177, 14), wxTE_READONLY);
    mReadButton = new wxButton(page, kReadFromDb, "R&ead from DB...", Position(7, 160), Size(70, 14));
    mWriteButton = new wxButton(page, kWriteToDb, "&Write to DB...", Position(81, 160), Size(70, 14));
    mResetButton = new wxButton(page, kReset, "&Reset", Position(177, 160), Size(50, 14));
    mReadButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReadFromDb(); });
    mWriteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnWriteToDb(); });
    mResetButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); });
    // Keeps the buttons and the definition text in line with the selected row.
    mGrid->onItemChanged = [this](int) { OnSelectionChanged(); };
    mGrid->onBeginLabelEdit = [this](int row, int column, const std::string&) {
        // CommitValue clears this flag when it rejects a text. The next attempt to start an edit
        // is swallowed and sets the flag again, so exactly one gesture is lost after each
        // rejection.
        if (!mAcceptClick) {
            mAcceptClick = true;
            return;
        }
        VSgbTreeRows::Node* node = mRows.NodeAt(row);
        if (!node)
            return;
        // A row without data is a category, for which an edit gesture means opening or closing it.
        if (!node->data) {
            Toggle(row);
            return;
        }
        auto* attribute = static_cast<VSgbAttribute*>(node->data);
        // File values are changed through the button that writes to the database, not by typing.
        // The right to modify is asked per attribute, on top of the page's own editable state.
        if (column != 1 || !mEditable || attribute->GetAttrDefAd()->GetValueType() == AttrValueType_File
            || !MayModify(*attribute))
            return;
        // The value's full text, not the possibly shortened text in the cell. It fills the editor
        // and is what the end of the edit compares with to see whether anything changed.
        mEditStartText = attribute->GetValueText(false);
        if (attribute->GetAttrDefAd()->GetValueType() == AttrValueType_Enum)
            mGrid->StartCellChoice(row, 1, attribute->GetAttrDefAd()->GetEnumValueList(), mEditStartText);
        else
            mGrid->StartCellEdit(row, 1, mEditStartText);
    };
    // The value column is the only one to edit: every gesture on a row edits its value.
    mGrid->SetEditGestures(1, true);
    mGrid->onEndLabelEdit = [this](int row, int, const std::string* text) {
        // an edit that changed nothing leaves the value as it is and asks nothing
        if (!text || *text == mEditStartText) {
            mGrid->EndListLabelEdit();
            return;
        }
        // After a rejected text the edit is not ended here; CommitValue has already shown the
        // reason.
        if (CommitValue(row, *text))
            mGrid->EndListLabelEdit();
    };
}

bool VSgbUserAttributeListDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    mGrid->SetGridStyle();
    // The images come before Fill, whose rows refer to them by index.
    mGrid->SetImages(treeImages());
    Fill();
    // No row has been chosen yet; OnSelectionChanged enables the buttons that suit a row once one
    // is selected.
    for (wxButton* button : { mReadButton, mWriteButton, mResetButton })
        button->Disable();
    return true;
}

bool VSgbUserAttributeListDialog::MayModify(const VSgbAttribute& attribute) const
{
    return CanModifyAttribute(attribute);
}

// Rebuilds the page's data from the view. The tree's nodes keep raw pointers to entries of
// mAttributes, so the list and the tree have to be renewed together, and entries must not be
// removed while the tree is in use.
void VSgbUserAttributeListDialog::Fill()
{
    mAttributes->clear();
    for (const VSgbAttribute& attribute : mView->GetData().GetAttributeList())
        mAttributes->push_back(attribute);
    // The order is by name without regard to case, and it carries through to the rows because
    // grouping keeps the order it is given within each category.
    mAttributes->sort([](const VSgbAttribute& a, const VSgbAttribute& b) {
        return strcasecmp(a.GetAttrDefAd()->GetName().c_str(), b.GetAttrDefAd()->GetName().c_str()) < 0;
    });
    // The page edits private copies: the database's values stay as they are until the sheet applies.
    for (VSgbAttribute& attribute : *mAttributes)
        if (VAttrValAd* value = attribute.GetAttrValAd())
            attribute.SetAttrValAd(new VAttrValAd(*value));

    mGrid->DeleteAllItems();
    // Removes the columns from an earlier run, so that filling again does not add a second pair.
    while (mGrid->GetColumnCount() > 0)
        mGrid->DeleteColumn(0);
    // Starting widths only; RestoreLayout replaces them further down with the ones from the
    // profile.
    mGrid->InsertColumn(0, VResString(33233).str(), 180);
    mGrid->InsertColumn(1, VResString(33333).str(), 100);

    std::vector<VSgbAttribute*> attributes;
    for (VSgbAttribute& attribute : *mAttributes)
        attributes.push_back(&attribute);
    // Wildcard patterns are matched against the database's definitions, so the names come from
    // there and not from the object's own attributes.
    std::vector<std::string> names;
    for (VAttrDefAd* definition : mView->GetDatabase().GetAttrDefList())
        names.push_back(definition->GetName());
    VSgbUserInfos& infos = mView->GetDocument().GetUserInfos();
    const auto hidden = [&infos](const VSgbAttribute& attribute) {
        return infos.IsAttributeColumnHiddenByCategoryAnywhere(static_cast<long>(attribute.GetAttrDefAd()->GetDbID()->id));
    };
    mRows.Clear();
    for (const VSgbAttributeGroup& group :
        GroupAttributesByCategory(attributes, mCategories, names, hidden, VResString(33706).str())) {
        VSgbTreeRows::Node& category = mRows.InsertRoot(group.category);
        for (VSgbAttribute* attribute : group.attributes) {
            VSgbTreeRows::Node& row = mRows.Insert(category, attribute->GetAttrDefAd()->GetName(), false);
            // This pointer is what tells an attribute row from a category row throughout the page;
            // category nodes leave it null.
            row.data = attribute;
            const int type = attribute->GetAttrDefAd()->GetValueType();
            // File counts as the highest known type. A type above it is reported in the debug
            // output and its row gets an empty value cell, but the row itself stays.
            if (type > AttrValueType_File) {
                OutputDebugText(FormatMessageText(VResString(33167).str(), { type, "valueType", kAttributePageSource, 420 }));
                row.cells = { std::string() };
            } else {
                row.cells = { ShownValueText(attribute->GetValueText(true)) };
            }
        }
    }
    // The layout comes first because it creates the grid rows; the two sync steps then write their
    // texts into rows that already exist.
    RestoreLayout();
    SyncPriorityIn();
    SyncBusTypeIn();
}

// Applies the saved column widths and opens the categories saved as open. A category with no entry
// reads as 1, so one that is new to the profile starts open.
void VSgbUserAttributeListDialog::RestoreLayout()
{
    mGrid->SetColumnWidth(0, RestoredAttributeColumnWidth(GetAppProfileInt(kAttributeGridSection, "AttrColWidth", 180)));
    mGrid->SetColumnWidth(1, RestoredAttributeColumnWidth(GetAppProfileInt(kAttributeGridSection, "ValueColWidth", 100)));
    for (const auto& root : mRows.Roots())
        if (GetAppProfileInt(kAttributeGridSection, root->text, 1) != 0)
            mRows.Expand(*root);
    RebuildGridRows();
}

// The counterpart of RestoreLayout: same section and keys, with 1 for an open category and 0 for a
// collapsed one. It asks the grid for its widths, so it has to run while the grid still exists.
void VSgbUserAttributeListDialog::SaveLayout()
{
    WriteAppProfileInt(kAttributeGridSection, "AttrColWidth", mGrid->GetColumnWidth(0));
    WriteAppProfileInt(kAttributeGridSection, "ValueColWidth", mGrid->GetColumnWidth(1));
    for (const auto& root : mRows.Roots())
        WriteAppProfileInt(kAttributeGridSection, root->text, root->collapsed ? 0 : 1);
}

// Empties the grid and writes one item per entry of mRows.Rows(), in that order, so that a grid
// row number can be passed to NodeAt. The texts come from the nodes, which is why edited values
// survive. The selection does not, so callers that need it select the row again.
void VSgbUserAttributeListDialog::RebuildGridRows()
{
    mGrid->DeleteAllItems();
    int row = 0;
    for (const VSgbTreeRows::Node* node : mRows.Rows()) {
        const bool category = node->data == nullptr;
        const int image = category ? (node->collapsed ? kImageCollapsed : kImageExpanded) : kImageAttribute;
        mGrid->InsertItem(row, category ? node->text : "    " + node->text, image);
        mGrid->SetItemText(row, 1, node->cells.empty() ? std::string() : node->cells.front());
        ++row;
    }
}

// Looks through the current rows only and skips categories, even one with the same name as the
// attribute. The result is -1 when no row matches.
int VSgbUserAttributeListDialog::RowOf(const std::string& attributeName) const
{
    for (const VSgbTreeRows::Node* node : mRows.Rows())
        if (node->data && node->text == attributeName)
            return node->row;
    return -1;
}

// Null for a category row as well as for a row without a node, so callers need just one check
// before they touch an attribute.
VSgbAttribute* VSgbUserAttributeListDialog::AttributeAt(int row) const
{
    VSgbTreeRows::Node* node = mRows.NodeAt(row);
    return node ? static_cast<VSgbAttribute*>(node->data) : nullptr;
}

void VSgbUserAttributeListDialog::Toggle(int row)
{
    VSgbTreeRows::Node* node = mRows.NodeAt(row);
    if (!node || node->data)
        return;
    // Opening or closing changes only the rows below the category, so its own row number is still
    // right for the selection after the rebuild.
    if (node->collapsed)
        mRows.Expand(*node);
    else
        mRows.Collapse(*node);
    RebuildGridRows();
    Select(row);
}

void VSgbUserAttributeListDialog::Select(int row)
{
    if (row >= 0 && row < mGrid->GetItemCount())
        mGrid->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Called even when the row is out of range and nothing was selected, so that the buttons and
    // the definition text are brought up to date after a rebuild.
    OnSelectionChanged();
}

void VSgbUserAttributeListDialog::SetRowValueText(int row, const std::string& text)
{
    if (VSgbTreeRows::Node* node = mRows.NodeAt(row)) {
        // The node and the grid both get the text. Were only the grid changed, the next rebuild
        // would bring the old text back from the node.
        node->cells = { text };
        mGrid->SetItemText(row, 1, text);
    }
}

// Checks and stores an entered text, then updates the row and the linked targets. False means the
// text was rejected and nothing was taken over; true also covers the cases where there was nothing
// to store it in.
bool VSgbUserAttributeListDialog::CommitValue(int row, const std::string& text)
{
    VSgbAttribute* attribute = AttributeAt(row);
    if (!attribute)
        return true;
    const VAttrDefAd& definition = *attribute->GetAttrDefAd();
    const std::string defaultText = definition.GetDefaultValueText(false);
    VAttrValAd* value = attribute->GetAttrValAd();
    VAttrValAd* created = nullptr;
    // An attribute at its default has no value object, so one is made for it. Until it is handed
    // to the attribute below, this method owns it and must delete it on rejection.
    if (!value) {
        const VDataAdRoot& object = mView->GetData();
        mView->GetDocument().NewAttrValAd(
            *object.GetDbID(), *definition.GetDbID(), created, *object.GetOptID1(), *object.GetOptID2());
        if (!created)
            return true; // the document cannot make a value for the object: the text is not kept
        value = created;
    }
    const VValidationResultSet result = value->SetValue(text);
    // Results of type 120 and above reject the text; lower ones let it through without a message.
    if (result.Type() >= 120) {
        result.ShowDialog(5);
        delete created;
        mAcceptClick = false;
        return false;
    }
    // Attached only after the text was accepted, so a rejected entry leaves the attribute at its
    // default.
    if (created)
        attribute->SetAttrValAd(created);
    // The linked priority follows at once rather than when the page is saved. The cast drops any
    // fraction.
    if (mPriority && attribute == PriorityAttribute())
        *mPriority = static_cast<int>(value->GetNumberValue());
    SetModified(1);
    // Compares what the value object reads back, not what was typed, with the default. Trimming
    // keeps outer spaces from hiding a match.
    std::string shown = TrimSpaces(value->GetValueText());
    if (shown == defaultText) {
        bool& yesFirst = resetQuestionDefaultsToYes();
        const int answer = platform::ui::messageBox(
            "The value you have entered corresponds to the attribute default.\n Should the attribute be reset to the default value?",
            {}, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION | (yesFirst ? 0u : platform::ui::MB_DEFBUTTON2));
        // The answer becomes the default button of the next such question, so repeated entries can
        // be confirmed with the same key.
        yesFirst = answer == platform::ui::IDYES;
        if (yesFirst) {
            // Removing the value object is what puts the attribute back to its default, and the
            // added star marks that in the row: a default of "5" shows as "5*". The value pointer
            // from above is not used after this.
            attribute->SetAttrValAd(nullptr);
            shown = defaultText + "*";
        }
    }
    SetRowValueText(row, ShownValueText(shown));
    // Runs after the question, so the flag tells whether the attribute ended up at its default or
    // kept a value of its own.
    if (attribute == InitialValueAttribute())
        PublishInitialValue(*attribute, attribute->GetAttrValAd() == nullptr);
    return true;
}

std::string VSgbUserAttributeListDialog::ShownValueText(const std::string& text) const
{
    // A row shows just the first line of a longer text unless the page is set to whole texts. The
    // stored value is never shortened.
    return mWholeValueTexts ? text : firstLine(text);
}

void VSgbUserAttributeListDialog::OnReset()
{
    const int row = mGrid->GetNextSelectedItem(-1);
    VSgbAttribute* attribute = AttributeAt(row);
    if (!attribute)
        return;
    // Dropped first, so that the text read for the row on the next line is already that of the
    // default.
    attribute->SetAttrValAd(nullptr);
    SetRowValueText(row, ShownValueText(attribute->GetValueText(true)));
    SetModified(1);
    // The attribute no longer has a value of its own, so this turns the Reset button off.
    OnSelectionChanged();
    if (attribute == InitialValueAttribute())
        PublishInitialValue(*attribute, true);
    // With the value object gone, the number for the linked priority comes from the definition.
    if (mPriority && attribute == PriorityAttribute())
        *mPriority = static_cast<int>(attribute->GetAttrDefAd()->GetNumberValue());
}

void VSgbUserAttributeListDialog::SetInitialValuePublisher(IInitialValuePublisher* publisher)
{
    // Null is accepted and switches the link off in both directions, since InitialValueAttribute
    // finds nothing without a publisher.
    mInitialValuePublisher = publisher;
    if (publisher)
        publisher->Attach(this);
}

VSgbAttribute* VSgbUserAttributeListDialog::InitialValueAttribute() const
{
    if (!mInitialValuePublisher || !mAttributes)
        return nullptr;
    const std::string& name = GetSgbProfile().GetAttrSigInitialStartValue();
    for (const VSgbAttribute& attribute : *mAttributes) {
        const VAttrDefAd* definition = attribute.GetAttrDefAd();
        // The name comes from the profile and has to match exactly, on a definition of object type
        // 10. Null when the object has no such attribute.
        if (definition && definition->GetAttrObjectType() == 10 && definition->GetName() == name)
            return const_cast<VSgbAttribute*>(&attribute);
    }
    return nullptr;
}

// Needs a publisher to be set. Callers reach it only after matching the attribute against
// InitialValueAttribute, which returns null without one. The number is the attribute's own or,
// failing that, the definition's.
void VSgbUserAttributeListDialog::PublishInitialValue(const VSgbAttribute& attribute, bool atDefault)
{
    const VAttrValAd* value = attribute.GetAttrValAd();
    const double raw = value ? value->GetNumberValue() : attribute.GetAttrDefAd()->GetNumberValue();
    mInitialValuePublisher->PublishInitialValue(raw, this, atDefault);
}

// Takes over a value set elsewhere and does not publish it again, so the two sides cannot keep
// calling each other through here.
void VSgbUserAttributeListDialog::OnInitialValueChanged(double raw)
{
    VSgbAttribute* attribute = InitialValueAttribute();
    if (!attribute)
        return;
    VAttrValAd* value = attribute->GetAttrValAd();
    if (!value) {
        // Without a value of its own, an attribute with default 0 ignores an incoming 0 but gets a
        // value object for an incoming 5. Once it has one, a number equal to the default is stored
        // like any other.
        if (raw == attribute->GetAttrDefAd()->GetNumberValue())
            return; // the default stays the default
        VAttrValAd* created = nullptr;
        const VDataAdRoot& object = mView->GetData();
        mView->GetDocument().NewAttrValAd(
            *object.GetDbID(), *attribute->GetAttrDefAd()->GetDbID(), created, *object.GetOptID1(), *object.GetOptID2());
        if (!created)
            return;
        attribute->SetAttrValAd(created);
        value = created;
    }
    value->SetNumberValue(raw);
    // The value is updated even while there is no grid, or while the attribute has no row; only
    // the display step is left out.
    if (mGrid) {
        const int row = RowOf(attribute->GetAttrDefAd()->GetName());
        if (row >= 0)
            SetRowValueText(row, firstLine(attribute->GetValueText(true)));
    }
}

bool VSgbUserAttributeListDialog::AttachValidationObserver(IValidationObserver* observer)
{
    // There is room for one observer. A second one is refused until the first has been detached.
    if (mValidationObserver)
        return false;
    mValidationObserver = observer;
    return true;
}

bool VSgbUserAttributeListDialog::DetachValidationObserver(IValidationObserver* observer)
{
    // Only the observer that is attached can be taken off, so a refused one cannot remove another
    // by mistake.
    if (mValidationObserver != observer)
        return false;
    mValidationObserver = nullptr;
    return true;
}

void VSgbUserAttributeListDialog::OnSelectionChanged()
{
    if (!mGrid)
        return;
    const int row = mGrid->GetNextSelectedItem(-1);
    // With no row selected, the buttons and the definition text keep their last state.
    if (row < 0)
        return;
    VSgbAttribute* attribute = AttributeAt(row);
    const bool onAttribute = mEditable && attribute;
    const bool file = attribute && attribute->GetAttrDefAd()->GetValueType() == AttrValueType_File;
    const bool own = attribute && attribute->GetAttrValAd();
    const bool mayModify = attribute && MayModify(*attribute);
    // Reset needs a value of its own to remove. Reading needs a file value to save but no right to
    // modify, since the attribute stays as it is. Writing needs that right but no existing value,
    // because one can be created. A category row disables all three.
    mResetButton->Enable(onAttribute && own && mayModify);
    mReadButton->Enable(onAttribute && file && own);
    mWriteButton->Enable(onAttribute && file && mayModify);

    mDefinitionText.clear();
    if (attribute) {
        const VAttrDefAd& definition = *attribute->GetAttrDefAd();
        const int type = definition.GetValueType();
        mDefinitionText = valueTypeName(type);
        // Only numeric types have a range. With the texts 0, 255 and 10 for minimum, maximum and
        // default, a hex attribute reads "Hex [ 0 ... 255 ] - 10".
        if (type == AttrValueType_Integer || type == AttrValueType_Float || type == AttrValueType_Hex)
            mDefinitionText += " [ " + attribute->GetMinimumText() + " ... " + attribute->GetMaximumText() + " ]";
        mDefinitionText += " - " + definition.GetDefaultValueText(true);
    }
    // ChangeValue sets the text without sending a text event.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(GetSafeWnd()->FindWindow(kDefinition)))
        edit->ChangeValue(wxString::FromUTF8(mDefinitionText));
}

// Saves the selected attribute's file from the database to disk, hence the save dialog. The
// attribute's value is the file name and serves as the suggestion. The folder is remembered under
// the same key as for writing.
void VSgbUserAttributeListDialog::OnReadFromDb()
{
    VSgbAttribute* attribute = AttributeAt(mGrid->GetNextSelectedItem(-1));
    if (!attribute || !attribute->GetAttrValAd())
        return;
    const std::string folder = GetAppProfileString("Settings", "LastFileFolder", "");
    vork::gui::wx::FileDialog dialog(GetSafeWnd(), VResString(33574).str(), wxString::FromUTF8(folder),
        wxString::FromUTF8(attribute->GetValueText(false)), "All Files (*.*)|*", wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    WriteAppProfileString("Settings", "LastFileFolder", dialog.GetDirectory().utf8_string());
    const VValidationResult saved = attribute->GetAttrValAd()->SaveFileToDisk(dialog.GetPath().utf8_string(), mView->GetDatabase());
    if (saved.Code() != 0)
        VValidationResultSet(saved).ShowMessage(5);
}

// Takes a file from disk as the new value of the selected attribute. The row is looked up after
// the dialog closes, so it is the selection at that moment that counts.
void VSgbUserAttributeListDialog::OnWriteToDb()
{
    const std::string folder = GetAppProfileString("Settings", "LastFileFolder", "");
    vork::gui::wx::FileDialog dialog(GetSafeWnd(), VResString(33573).str(), wxString::FromUTF8(folder), "*.*",
        "All Files (*.*)|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    WriteAppProfileString("Settings", "LastFileFolder", dialog.GetDirectory().utf8_string());
    const int row = mGrid->GetNextSelectedItem(-1);
    VSgbAttribute* attribute = AttributeAt(row);
    if (!attribute)
        return;
    const std::filesystem::path path = dialog.GetPath().utf8_string();
    // The value holds the name without its folder: "/data/spec.pdf" becomes "spec.pdf". The full
    // path is used only to load the content.
    const std::string fileName = path.filename().string();
    VAttrValAd* created = nullptr;
    VAttrValAd* value = ValueToWrite(*attribute, created);
    if (!value)
        return;
    const VValidationResultSet set = value->SetValue(fileName);
    if (set.Type() >= 120) {
        set.ShowDialog(5);
        delete created;
        return;
    }
    // Has to happen before the content is loaded, which goes through the attribute's own value
    // object.
    if (created)
        attribute->SetAttrValAd(created);
    SetRowValueText(row, firstLine(fileName));
    SetModified(1);
    // Kept as the page has it: the content goes into the database at once, outside the sheet's apply.
    const VValidationResult stored = attribute->GetAttrValAd()->LoadFileFromDisk(path, mView->GetDatabase());
    if (stored.Code() != 0)
        VValidationResultSet(stored).ShowMessage(5);
}

// Carries the page's values over to the object, matched by definition. Attributes the object does
// not have are skipped, and a null value passes on that the attribute stands at its default.
void VSgbUserAttributeListDialog::ApplyAttributesTo(VDataAdRoot& object)
{
    object.GetAttributeList();
    for (const VSgbAttribute& attribute : *mAttributes)
        if (VSgbAttribute* target = object.FindAttribute(*attribute.GetAttrDefAd()))
            target->SetAttrValAd(attribute.GetAttrValAd());
}

bool VSgbUserAttributeListDialog::BusTypeSyncOn() const
{
    // Both directions need a target to be set and a string definition of that name for object type
    // 2 in the database; otherwise the bus type is left alone.
    return mBusTypeTarget && mView->GetDatabase().FindAttrDef(kBusTypeName, 2, AttrValueType_String);
}

// Writes the bus type attribute's text to the target. If the object has no such attribute, the
// target is set to an empty text.
void VSgbUserAttributeListDialog::SyncBusTypeOut()
{
    if (!BusTypeSyncOn())
        return;
    std::string text;
    for (const VSgbAttribute& attribute : *mAttributes) {
        const VAttrDefAd& definition = *attribute.GetAttrDefAd();
        if (definition.GetName() == kBusTypeName && definition.GetAttrObjectType() == 2
            && definition.GetValueType() == AttrValueType_String) {
            text = firstLine(attribute.GetValueText(true));
            break;
        }
    }
    *mBusTypeTarget = text;
}

void VSgbUserAttributeListDialog::SyncBusTypeIn()
{
    if (!BusTypeSyncOn())
        return;
    const std::string text = *mBusTypeTarget;
    // These texts name no particular bus type, so they must not overwrite the attribute.
    if (text.empty() || text == "*" || text == GetNetworkProtocolText(-1))
        return;
    for (const VSgbTreeRows::Node* node : mRows.Rows()) {
        auto* attribute = static_cast<VSgbAttribute*>(node->data);
        if (!attribute || attribute->GetAttrDefAd()->GetName() != kBusTypeName)
            continue;
        if (!attribute->GetAttrValAd()) {
            VAttrValAd* created = nullptr;
            const VDataAdRoot& object = mView->GetData();
            mView->GetDocument().NewAttrValAd(*object.GetDbID(), *attribute->GetAttrDefAd()->GetDbID(), created,
                *object.GetOptID1(), *object.GetOptID2());
            if (!created)
                return;
            attribute->SetAttrValAd(created);
        }
        // The comparison ignores case, so a target of "can" does not rewrite a row showing "CAN".
        if (strcasecmp(node->cells.empty() ? "" : node->cells.front().c_str(), text.c_str()) != 0) {
            attribute->GetAttrValAd()->SetValue(text);
            SetRowValueText(node->row, text);
        }
        // Stops at the first row with the name, whether or not its text had to change.
        return;
    }
}

VSgbAttribute* VSgbUserAttributeListDialog::PriorityAttribute() const
{
    if (!mAttributes)
        return nullptr;
    for (const VSgbAttribute& attribute : *mAttributes) {
        const VAttrDefAd* definition = attribute.GetAttrDefAd();
        // Object type 8 is part of the match, so an attribute of the same name on another kind of
        // object is not mistaken for it.
        if (definition && definition->GetAttrObjectType() == 8 && definition->GetName() == kPriorityName)
            return const_cast<VSgbAttribute*>(&attribute);
    }
    return nullptr;
}

// Returns the attribute's value object, or a new one if it has none. A non-null created belongs to
// the caller, who must attach it once its text is accepted or else delete it. The result is null
// when the document makes no value.
VAttrValAd* VSgbUserAttributeListDialog::ValueToWrite(VSgbAttribute& attribute, VAttrValAd*& created)
{
    created = nullptr;
    if (VAttrValAd* value = attribute.GetAttrValAd())
        return value;
    const VDataAdRoot& object = mView->GetData();
    mView->GetDocument().NewAttrValAd(*object.GetDbID(), *attribute.GetAttrDefAd()->GetDbID(), created,
        *object.GetOptID1(), *object.GetOptID2());
    return created;
}

// Brings the linked priority into its attribute and row. It runs at the end of Fill and again each
// time data is loaded into the page.
void VSgbUserAttributeListDialog::SyncPriorityIn()
{
    if (!mPriority || !mView->GetDatabase().FindAttrDefsByName(8, kPriorityName))
        return;
    VSgbAttribute* attribute = PriorityAttribute();
    if (!attribute)
        return;
    char text[24];
    const bool hex = !GetIntAttribDisplayFormat() && GetNumberFormat() == 2;
    // The number goes in as text, in the notation the settings ask for: 10 becomes "0xA" or "10".
    // The longest result, "-2147483648", fits easily into 24 characters.
    std::snprintf(text, sizeof text, hex ? "0x%X" : "%d", *mPriority);
    VAttrValAd* created = nullptr;
    VAttrValAd* value = ValueToWrite(*attribute, created);
    if (!value)
        return;
    // A priority the attribute does not accept is dropped without a message, as the user has not
    // typed anything here.
    if (value->SetValue(text).Type() >= 120) {
        delete created;
        return;
    }
    if (created)
        attribute->SetAttrValAd(created);
    SetModified(1);
    const VAttrDefAd& definition = *attribute->GetAttrDefAd();
    // A priority equal to the default shows as the default.
    const std::string shown = static_cast<int>(definition.GetNumberValue()) == *mPriority
        ? definition.GetDefaultValueText(true)
        : value->GetValueText();
    for (const VSgbTreeRows::Node* node : mRows.Rows())
        if (node->data == attribute) {
            SetRowValueText(node->row, ShownValueText(shown));
            break;
        }
}

// Loading brings in both the priority and the bus type, while saving only sends the bus type out.
// The priority needs no step there because CommitValue and OnReset write it to its target
// directly.
void VSgbUserAttributeListDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    if (!pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, kDefinition, mDefinitionText);
        SyncPriorityIn();
        SyncBusTypeIn();
        return;
    }
    SyncBusTypeOut();
}

bool VSgbUserAttributeListDialog::OnKillActive()
{
    // An open in-place editor ends and commits its text first.
    if (GetSafeWnd())
        GetSafeWnd()->SetFocus();
    return VSgbPropertyPage::OnKillActive();
}

// The layout is saved first, while the grid can still report its widths. Clearing the pointer
// afterwards makes late calls to OnSelectionChanged return at once and lets OnInitialValueChanged
// update the value alone.
void VSgbUserAttributeListDialog::OnDestroy()
{
    if (mGrid) {
        SaveLayout();
        mGrid->onItemChanged = nullptr;
        mGrid->onBeginLabelEdit = nullptr;
        mGrid->onEndLabelEdit = nullptr;
    }
    mGrid = nullptr;
    mReadButton = mWriteButton = mResetButton = nullptr;
    VSgbPropertyPage::OnDestroy();
}

} // namespace editor
