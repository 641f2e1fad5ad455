// Two panes with a draggable sash between them: the sash window, the sizer that lays the panes of an
// ordinary panel out around it (remembering the division as pane sizes), and the splitter panel
// built on that sizer. Divisions are saved as the text "first,second" (-1 for a free pane).
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <memory>

#include <wx/panel.h>
#include <wx/sizer.h>

namespace vork {
class SettingsPropertyLambda;
}

namespace vork::gui::wx {

/// The thin window the user drags. While dragged it moves itself to the proposed place and emits
/// positionDragged (the receiver may clamp the position in place); at the release it emits
/// dragFinished.
class SplitterSash : public wxWindow, public GuardedObject
{
public:
    explicit SplitterSash(wxWindow* parent);
    ~SplitterSash() override;

    /// True for a vertical sash between left and right panes.
    void setOrientation(bool vertical) { vertical_ = vertical; }
    bool orientation() const { return vertical_; }
    /// Length of the first pane.
    void setPosition(int position) { position_ = position; }
    int position() const { return position_; }
    bool isDragging() const { return dragging_; }
    /// The mouse moves the sash; the keyboard's Tab passes it by.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    Signal<int&> positionDragged;
    Signal<> dragFinished;

private:
    void onLeftDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void finishDrag();

    bool vertical_ = false;
    int position_ = 0;
    bool dragging_ = false;
    int grabOffset_ = 0; ///< pointer distance from the sash's start at the press
    int origin_ = 0; ///< where position 0 is in the parent, along the split
};

/// A sizer putting two panes (windows or sizers of owner) side by side or one above the other with
/// a SplitterSash between them. With both sizes set the panes keep their proportion, with one set
/// that pane keeps its length, with none the length is halved. When the panes' minimums do not fit,
/// the panes still lie inside the length: a pane of a set length keeps its minimum and the free one
/// gives way; with both or neither set they share in proportion to their minimums.
class SplitterLayout : public wxSizer, public GuardedObject
{
public:
    explicit SplitterLayout(wxWindow* owner);
    ~SplitterLayout() override;

    void setPanes(wxSizer* first, wxSizer* second, bool horizontal);
    void setPanes(wxWindow* first, wxSizer* second, bool horizontal);
    /// Always side by side.
    void setPanes(wxSizer* first, wxWindow* second);
    /// Either pane may be null.
    void setPanes(wxWindow* first, wxWindow* second, bool horizontal);
    /// -1 for "not set".
    void setSizes(int first, int second);
    int firstSize() const { return firstSize_; }
    int secondSize() const { return secondSize_; }
    void setMinimumPane(int pixels) { minimumPane_ = pixels; }
    /// The least length a pane is laid out at.
    int minimumPane() const { return minimumPane_; }
    /// The sash's thickness between the panes.
    int sashWidth() const { return sashWidth_; }
    /// With it on, a pane that is a window with a sizer gets at least what its contents need: the
    /// sizer's least size with each scrolling window inside it (a grid, a list) counted at its own
    /// least size, or at room for its scroll bars when it has none, instead of its whole contents.
    /// Off by default: a pane's least size is then its window's.
    void setContentsLeast(bool on);
    bool contentsLeast() const { return contentsLeast_; }
    /// The least size of a window's contents as the rule above counts it (its own least size for a
    /// window without a sizer).
    static wxSize contentsLeastOf(wxWindow* window);

    /// "first,second" in decimal, e.g. "250,-1".
    String saveState() const;
    /// Empty text, both sizes missing or -1, or a damaged text (a part that does not read as an
    /// integer, a size below -1) change nothing.
    void restoreState(const String& text);
    /// A settings property over saveState / restoreState (the layout must outlive its use).
    std::shared_ptr<SettingsPropertyLambda> settingsProperty(const String& key);

    SplitterSash* sash() const { return sash_; }
    wxRect firstRect() const { return firstRect_; }
    wxRect secondRect() const { return secondRect_; }
    int available() const { return available_; }

    wxSize CalcMin() override;
    void RepositionChildren(const wxSize& minSize) override;

    void updateLayout();
    /// The sash's drag: position is the proposed first-pane length, clamped in place.
    void onSashDragged(int& position);

    Signal<> sizesChanged;

private:
    void addPanes(wxSizerItem* first, wxSizerItem* second, bool horizontal);
    void calcMinSize();
    void doLayout();
    void clampPanes(int& first, int& second) const;
    /// True when the panes' minimums and the sash do not fit the length.
    bool squeezed() const;
    int minAlong(wxSizerItem* item) const;
    wxSize itemLeast(wxSizerItem* item) const;
    static void place(wxSizerItem* item, const wxRect& rect);

    wxWindow* owner_;
    wxSizerItem* firstItem_ = nullptr;
    wxSizerItem* secondItem_ = nullptr;
    SplitterSash* sash_;
    bool horizontal_ = false;
    int minimumPane_ = 24;
    int firstSize_ = -1;
    int secondSize_ = -1;
    int sashWidth_;
    int available_ = 0;
    int notifiedFirst_ = 0;
    int notifiedSecond_ = 0;
    wxRect firstRect_;
    wxRect secondRect_;
    wxSize minSize_;
    bool inLayout_ = false;
    bool contentsLeast_ = false;
};

/// A two-pane splitter panel: its sizer is a SplitterLayout.
class Splitter : public wxPanel, public GuardedObject
{
public:
    explicit Splitter(wxWindow* parent);
    ~Splitter() override;

    /// mode 0 one above the other, 1 side by side; the panes become children of the splitter.
    void split(wxWindow* first, wxWindow* second, int mode);
    /// -1 for a free pane.
    void setSizes(int first, int second);
    int firstSize() const { return layout_->firstSize(); }
    int secondSize() const { return layout_->secondSize(); }
    /// Keeps the second pane `distance` pixels long (-1: halves the space).
    void setSashFromEnd(int distance) { setSizes(-1, distance); }
    /// The second pane's remembered length.
    int sashFromEnd() const { return layout_->secondSize(); }
    String saveState() const { return layout_->saveState(); }
    /// Damaged texts change nothing (SplitterLayout::restoreState).
    void restoreState(const String& text);
    std::shared_ptr<SettingsPropertyLambda> settingsProperty(const String& key);
    void updateMinSize();
    /// SplitterLayout::setContentsLeast.
    void setContentsLeast(bool on) { layout_->setContentsLeast(on); }
    /// Lays the panes out again (frozen meanwhile); sashMoved follows a change of the sizes.
    void updateLayout();
    SplitterLayout* layout() const { return layout_; }

    Signal<> sashMoved;

private:
    SplitterLayout* layout_;
};

} // namespace vork::gui::wx
