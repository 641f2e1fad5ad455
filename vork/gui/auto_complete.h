// The completion list of a text field: a popup under the field that lists the items of a model whose
// display text contains what was typed, picks the best match, follows the keyboard and the mouse and
// reports the chosen item. The owner of the field calls showPopup when the text changes and hands
// the field's key-down events to onKey.
#pragma once

#include "vork/base/string.h"
#include "vork/model/model_index.h"
#include "vork/signals/guarded.h"
#include "vork/signals/refcount.h"
#include "vork/signals/signal.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/weakref.h>

#include <functional>
#include <vector>

class wxWindow;

namespace vork {
class Model;
class ModelProxyIndexList;
class ModelProxySort;
class ModelProxyTree;
} // namespace vork

namespace vork::gui::wx {

class IGridCellRenderer;
class ModelGrid;
class TransientWindow;

class AutoCompleteHandler : public wxEvtHandler
{
public:
    /// Items for which it answers true are never listed.
    using ExcludeItem = std::function<bool(const ModelIndex& index)>;
    /// Replaces the built-in text match; gets the typed text unchanged.
    using MatchItem = std::function<bool(const String& typed, const ModelIndex& index)>;

    /// The popup is made as a child of popupParent (textWindow when null), owned by textWindow.
    AutoCompleteHandler(wxWindow* textWindow, wxWindow* popupParent = nullptr);
    /// Stops following the mouse, hides and destroys the popup.
    ~AutoCompleteHandler() override;
    AutoCompleteHandler(const AutoCompleteHandler&) = delete;
    AutoCompleteHandler& operator=(const AutoCompleteHandler&) = delete;

    /// Hides the popup and watches the model (not owned; null offers nothing).
    void setModel(Model* model);
    Model* model() const { return model_.get(); }
    /// Hides the popup; the grid paints its rows with the renderer from the next showPopup on.
    void setRenderer(const RCPtr<IGridCellRenderer>& renderer);
    void setExcludeItem(ExcludeItem predicate) { excludeItem_ = std::move(predicate); }
    void setMatchItem(MatchItem predicate) { matchItem_ = std::move(predicate); }
    /// The best match is the item nearest by edit distance (else the longest common prefix).
    void setMatchClosest() { matchMode_ = 1; }
    /// An empty text lists every item (else it closes the list).
    void setListAllWhenEmpty() { filterMode_ = 1; }
    /// 0: an empty text hides the list; 1: an empty text lists everything; 2: always everything.
    void setFilterMode(int mode) { filterMode_ = mode; }
    int filterMode() const { return filterMode_; }
    /// 0 longest common prefix, 1 smallest edit distance, other values pick nothing.
    void setMatchMode(int mode) { matchMode_ = mode; }
    int matchMode() const { return matchMode_; }
    /// Whether showPopup picks the best match (on at construction).
    void setAutoSelect(bool on) { autoSelect_ = on; }
    void setMaxVisibleRows(int rows) { maxVisibleRows_ = rows; }

    /// Filters by the text and shows the matches against the anchor (the text field in screen
    /// coordinates), or hides the list when nothing matches. Not re-entered while it runs.
    void showPopup(const String& text, const wxRect& anchor, void* data = nullptr);
    /// showPopup again with the stored arguments while the list is open.
    void refresh();
    void hidePopup();
    bool isPopupShown() const { return shown_; }
    /// True while the list is listed and the key is for it (onKey). F4 with no key held is the
    /// field's own: it opens the field's picker as with the list closed, so the list closes here
    /// and the key is left to the field.
    bool takesKey(const wxKeyEvent& event);
    /// The highlighted item as an index of the model, or the invalid index.
    ModelIndex currentIndex() const { return currentIndex_; }
    /// Whether the user moved the highlight to its row (a key, the wheel, the pointer moving over the
    /// list) since the list last filtered; false while it stays on the best match picked for the text.
    bool isCurrentChosen() const { return currentChosen_; }
    /// The items the last filtering kept, as indexes of the model in its order.
    const std::vector<ModelIndex>& matches() const { return matches_; }
    const String& lastText() const { return lastText_; }
    void* anchorData() const { return anchorData_; }
    int hoverRow() const { return hoverRow_; }
    TransientWindow* popup() const;
    ModelGrid* grid() const { return grid_; }

    /// The field's key-down events. While the list is open Tab and Enter accept the highlighted
    /// item, Escape hides the list, the arrow and page keys move the highlight; other keys (and
    /// every key while the list is closed) are skipped on to the field.
    void onKey(wxKeyEvent& event);
    /// Accepts the highlighted item as Tab or Enter does; nothing while the list is closed.
    void acceptCurrent();
    /// Moves the highlight by step rows, kept within the list; without a highlight a step up takes
    /// the last row and a step down the first.
    void moveSelection(int step);
    /// The height of the list for the grid's rows: min(rows, maxVisibleRows) x row height + 2.
    int popupHeight() const;

    /// An item was accepted (an index of the model).
    Signal<ModelIndex> itemChosen;
    /// The highlight was moved with the keyboard.
    Signal<> selectionMoved;

    /// The application listener while the list is open: follows the pointer over the list and
    /// accepts the row under it at a left-button release. Always -1.
    static int onAppMouse(void* handler, wxEvent& event);

private:
    /// False when the text closed the list (an empty text with filter mode 0).
    bool filter(const String& text);
    void ensureFlatModel();
    String itemText(const ModelIndex& sourceIndex) const;
    String rowText(int row) const;
    void selectBestMatch(const String& typed);
    int longestPrefixRow(const String& typed) const;
    int closestRow(const String& typed) const;
    void chooseRow(int row);
    /// Selects the grid row (or nothing for -1) and takes its item as the current index.
    void selectRow(int row);
    void trackMouse(const wxPoint& screenPoint);
    void acceptHovered();
    void onPopupDismissed();
    void listen(bool on);

    int filterMode_ = 0;
    int matchMode_ = 0;
    int maxVisibleRows_ = 12;
    int hoverRow_ = -1;
    wxWeakRef<TransientWindow> popup_;
    ModelGrid* grid_ = nullptr;
    GuardedPtr<Model> model_;
    RCPtr<IGridCellRenderer> renderer_;
    RefCountedGuardedPtr<ModelProxyIndexList> indexList_;
    RefCountedGuardedPtr<ModelProxySort> sortProxy_;
    RefCountedGuardedPtr<ModelProxyTree> flatModel_;
    ExcludeItem excludeItem_;
    MatchItem matchItem_;
    std::vector<ModelIndex> matches_;
    String lastText_;
    wxRect anchorRect_;
    void* anchorData_ = nullptr;
    bool autoSelect_ = true;
    bool shown_ = false;
    ModelIndex currentIndex_;
    bool currentChosen_ = false;
    /// Where the pointer was when the list last filtered: the list coming up under a resting pointer
    /// is no move of the user's.
    wxPoint pointerAtShow_;
    bool listening_ = false;
    bool inShowPopup_ = false;
};

/// The number of single-unit insertions, deletions and substitutions that turn a into b.
int editDistance(const String& a, const String& b);
/// The number of leading units in which a and b agree.
int commonPrefixLength(const String& a, const String& b);

} // namespace vork::gui::wx
