// The file address bar: a one-line control that shows a shell location as breadcrumbs, with a
// menu of sub-folders behind each chevron, a drop-down list of the location's neighbourhood and an
// edit mode that completes a typed path. The owner sets the location with setPath and hears of the
// user's choices through pathSelected.
#pragma once

#include "vork/gui/transient_frame.h"
#include "vork/model/model_index.h"
#include "vork/shell/shell_path.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <memory>
#include <vector>

class wxDC;

namespace vork {
class Model;
}

namespace vork::gui::wx {

class FileAddressBarPrivate;
class ModelGrid;
class ScrolledMenu;
class TextEdit;

/// The parts of the bar a hit test reports; only Label and Chevron carry a segment index.
enum class FileAddressBarPartKind {
    None = 0,
    Icon = 1,
    RootChevron = 2,
    Label = 3,
    Chevron = 4,
    DropArrow = 5
};

struct FileAddressBarPart
{
    FileAddressBarPartKind kind = FileAddressBarPartKind::None;
    int index = -1;
    friend bool operator==(const FileAddressBarPart&, const FileAddressBarPart&) = default;
};

/// One folder of the shown path.
struct FileAddressBarCrumb
{
    ShellPath path;
    String label; ///< in-folder name
    int x = -1; ///< left edge; -1 while hidden
    int textWidth = 0;
    int width = 0; ///< textWidth + 20
    bool visible = false;
    double labelHover = 0.0;
    double labelActive = 0.0;
    double chevronHover = 0.0;
    double chevronActive = 0.0;
};

/// The segments, their bitmaps and mouse states, and how they are laid out, drawn and hit.
struct FileAddressBarCrumbs
{
    /// Makes the chevron and drop arrow bitmaps for the current theme.
    FileAddressBarCrumbs();

    /// One segment per folder of the path, outermost first (the Desktop only for the Desktop).
    void setPath(const ShellPath& path, const wxBitmap& icon);
    /// Measures the labels in the DC's font and shows the innermost folders that fit the width
    /// (at least the innermost one).
    void layout(wxDC& dc, int width);
    void paint(wxDC& dc, const wxSize& size);
    FileAddressBarPart hitTest(const wxPoint& point, const wxSize& size) const;
    void setActive(const FileAddressBarPart& part);
    /// The hover or pressed look over the rectangle; nothing when both amounts are 0.
    static void paintHighlight(wxDC& dc, const wxRect& rect, double hover, double active);

    std::vector<FileAddressBarCrumb> segments;
    wxBitmap folderIcon;
    wxBitmap chevron; ///< 4 x 7, pointing right
    wxBitmap dropArrow; ///< 7 x 4, pointing down
    int iconWidth = 19;
    FileAddressBarPart hover;
    FileAddressBarPart pressed;
    FileAddressBarPart active;
};

/// The drop-down list of the bar: a list in a transient frame that follows the pointer and the
/// keys and reports the chosen row.
class FileAddressBarDropWindow : public TransientFrame
{
public:
    explicit FileAddressBarDropWindow(wxWindow* parent);

    ModelGrid* grid() const { return grid_; }
    /// Row height x (rows clamped to 1..12) + 4.
    int preferredHeight() const;
    int hoveredRow() const { return hoveredRow_; }
    const ModelIndex& current() const { return current_; }
    /// Keys while shown (skipped otherwise): Enter chooses, Escape closes, the arrows and pages move.
    void onKey(wxKeyEvent& event);
    /// Moves the current row by delta, kept in the list; without one, up takes the last row.
    void moveCurrent(int delta);

    /// The chosen row (an index of the grid's model).
    Signal<ModelIndex> activated;

protected:
    int filterMouseEvent(wxMouseEvent& event) override;
    /// Tab closes and goes on; other keys go to onKey and are consumed.
    int filterKeyDown(wxKeyEvent& event) override;
    int filterKeyUp(wxKeyEvent& event) override;

private:
    void trackHover(const wxPoint& screenPoint);
    void activateHovered();

    ModelGrid* grid_;
    int hoveredRow_ = -1;
    ModelIndex current_;
};

class FileAddressBar : public wxPanel, public GuardedObject
{
public:
    explicit FileAddressBar(wxWindow* parent);
    /// Stops the listing threads first.
    ~FileAddressBar() override;

    /// Shows the location without announcing it; ends edit mode.
    void setPath(const ShellPath& path);
    /// setPath, then announces the location through pathSelected.
    void selectPath(const ShellPath& path);
    const ShellPath& path() const { return path_; }

    /// Enters edit mode.
    void SetFocusFromKbd() override;
    /// The edit in edit mode; otherwise nothing (a click goes to the part under the pointer and
    /// Tab reaches the bar through its focus stop).
    void SetFocus() override;
    /// The bar is a stop of Tab and Shift+Tab also while its edit is hidden.
    bool AcceptsFocusFromKeyboard() const override { return true; }
    /// Edit mode: the edit shows the path's file-system path, selected.
    void beginEdit();
    void endEdit();
    bool isEditing() const;
    TextEdit* edit() const { return edit_; }

    /// Opens the drop-down list and asks for its rows.
    void openDropDown();
    /// The menu of a segment's sub-folders below it; false (and no menu) for a folder without
    /// sub-folders or an index beyond the segments.
    bool showSegmentMenu(int index);
    /// Goes to the target (see the source); always ends edit mode.
    void goToPath(const ShellPath& target);
    /// goToPath with the edit's text.
    void goToTypedText();

    // State, for the owner's views and for tests.
    const FileAddressBarCrumbs& crumbs() const;
    FileAddressBarPart activePart() const;
    int openMenuIndex() const;
    ScrolledMenu* openMenu() const;
    FileAddressBarDropWindow* dropWindow() const;
    /// Ids of the latest listing requests (-1 before the first).
    int dropDownRequest() const;
    int completionRequest() const;
    /// The two list models (vork::Model) behind the drop-down list and the completion popup.
    Model* dropDownModel() const;
    Model* completionModel() const;

    /// Emitted with the bar's new path each time the user picks a location.
    Signal<ShellPath> pathSelected;

protected:
    wxSize DoGetBestSize() const override;

private:
    friend class FileAddressBarPrivate;
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onMouse(wxMouseEvent& event);
    void onTextChanged(wxCommandEvent& event);
    void onSetFocus(wxFocusEvent& event);

    ShellPath path_;
    TextEdit* edit_;
    wxWindow* focusStop_ = nullptr; ///< takes Tab and Shift+Tab outside edit mode
    bool focusFromEdit_ = false; ///< the edit is handing the focus back
    std::unique_ptr<FileAddressBarPrivate> d_;
    wxBitmap buffer_;
};

/// The action of a sub-folder menu row: the bar selects the path.
struct FileAddressBarSelectPath
{
    GuardedPtr<FileAddressBar> bar;
    ShellPath path;
    void operator()() const;
};

} // namespace vork::gui::wx
