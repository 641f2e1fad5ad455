#include "vork/gui/splitter.h"

#include "vork/axis/gui/layout_metrics.h"
#include "vork/settings/settings_property.h"
#include "vork/widgets/toolkit_theme.h"
#include "vork/value/variant.h"

#include <algorithm>
#include <cwctype>
#include <utility>
#include <vector>

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/wupdlock.h>

namespace vork::gui::wx {

// --- sash

SplitterSash::SplitterSash(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(4, 4), wxBORDER_NONE)
{
    Bind(wxEVT_LEFT_DOWN, &SplitterSash::onLeftDown, this);
    Bind(wxEVT_MOTION, &SplitterSash::onMotion, this);
    Bind(wxEVT_LEFT_UP, &SplitterSash::onLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &SplitterSash::onCaptureLost, this);
}

SplitterSash::~SplitterSash()
{
    if (HasCapture())
        ReleaseMouse();
}

void SplitterSash::onLeftDown(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    grabOffset_ = vertical_ ? at.x : at.y;
    const wxPoint place = GetPosition();
    origin_ = (vertical_ ? place.x : place.y) - position_;
    dragging_ = true;
    if (!HasCapture())
        CaptureMouse();
}

void SplitterSash::onMotion(wxMouseEvent& event)
{
    if (!dragging_ || !event.LeftIsDown())
        return;
    const wxPoint inParent = GetParent()->ScreenToClient(ClientToScreen(event.GetPosition()));
    int proposed = (vertical_ ? inParent.x : inParent.y) - grabOffset_ - origin_;
    positionDragged.emit(proposed);
    position_ = proposed;
    // the sash itself shows where the division will be; the panes follow at the release
    const wxPoint place = GetPosition();
    if (vertical_)
        Move(origin_ + proposed, place.y);
    else
        Move(place.x, origin_ + proposed);
    Raise();
}

void SplitterSash::onLeftUp(wxMouseEvent&)
{
    if (HasCapture())
        ReleaseMouse();
    finishDrag();
}

void SplitterSash::onCaptureLost(wxMouseCaptureLostEvent&)
{
    finishDrag();
}

void SplitterSash::finishDrag()
{
    if (!dragging_)
        return;
    dragging_ = false;
    dragFinished.emit();
}

// --- sizer

namespace {

// A whole decimal or 0x-prefixed hexadecimal integer (the reader alone would take the leading
// digits of "12abc").
bool readSize(const std::vector<String>& parts, std::size_t index, int& out)
{
    const std::wstring text = parts[index].ToStdWstring();
    std::size_t i = 0;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        ++i;
    bool hex = false;
    if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
        hex = true;
        i += 2;
    }
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (!(hex ? std::iswxdigit(text[i]) : std::iswdigit(text[i])))
            return false;
    return intAt(parts, index, out);
}

} // namespace

SplitterLayout::SplitterLayout(wxWindow* owner)
    : owner_(owner)
    , sash_(new SplitterSash(owner))
    , sashWidth_(defaultSpacing())
{
    sash_->Hide();
    sash_->positionDragged.connect(this, &SplitterLayout::onSashDragged);
    sash_->dragFinished.connect(this, &SplitterLayout::updateLayout);
}

SplitterLayout::~SplitterLayout() = default;

void SplitterLayout::setPanes(wxSizer* first, wxSizer* second, bool horizontal)
{
    Clear(false);
    firstItem_ = secondItem_ = nullptr;
    addPanes(first ? Add(first) : nullptr, second ? Add(second) : nullptr, horizontal);
}

void SplitterLayout::setPanes(wxWindow* first, wxSizer* second, bool horizontal)
{
    Clear(false);
    firstItem_ = secondItem_ = nullptr;
    addPanes(first ? Add(first) : nullptr, second ? Add(second) : nullptr, horizontal);
}

void SplitterLayout::setPanes(wxSizer* first, wxWindow* second)
{
    Clear(false);
    firstItem_ = secondItem_ = nullptr;
    addPanes(first ? Add(first) : nullptr, second ? Add(second) : nullptr, true);
}

void SplitterLayout::setPanes(wxWindow* first, wxWindow* second, bool horizontal)
{
    Clear(false);
    firstItem_ = secondItem_ = nullptr;
    addPanes(first ? Add(first) : nullptr, second ? Add(second) : nullptr, horizontal);
}

void SplitterLayout::addPanes(wxSizerItem* first, wxSizerItem* second, bool horizontal)
{
    firstItem_ = first;
    secondItem_ = second;
    for (wxSizerItem* item : { first, second })
        if (item)
            item->SetFlag(wxEXPAND);
    horizontal_ = horizontal;
    sash_->Show(first && second);
    sash_->setOrientation(horizontal);
    sash_->SetCursor(wxCursor(horizontal ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
    calcMinSize();
    updateLayout();
}

void SplitterLayout::setSizes(int first, int second)
{
    firstSize_ = first;
    secondSize_ = second;
    calcMinSize();
    updateLayout();
}

String SplitterLayout::saveState() const
{
    return String::number(firstSize_) + L"," + String::number(secondSize_);
}

void SplitterLayout::restoreState(const String& text)
{
    if (text.IsEmpty())
        return;
    const std::vector<String> parts = splitCommaList(text);
    int first = -1;
    int second = -1;
    // a size that does not read as a whole, or one below -1, marks the text as damaged: nothing
    // changes
    if ((parts.size() > 0 && !readSize(parts, 0, first)) || (parts.size() > 1 && !readSize(parts, 1, second)))
        return;
    if (first < -1 || second < -1 || (first == -1 && second == -1))
        return;
    setSizes(first, second);
}

std::shared_ptr<SettingsPropertyLambda> SplitterLayout::settingsProperty(const String& key)
{
    return std::make_shared<SettingsPropertyLambda>(
        key, [this] { return Variant(saveState()); },
        [this](const Variant& value) { restoreState(value.toString()); });
}

void SplitterLayout::setContentsLeast(bool on)
{
    contentsLeast_ = on;
    calcMinSize();
    updateLayout();
}

namespace {

bool scrolls(wxWindow* w)
{
    return dynamic_cast<wxScrollHelperBase*>(w) != nullptr || w->HasFlag(wxVSCROLL) || w->HasFlag(wxHSCROLL);
}

// While a sizer measures, the shown windows below a window or in a sizer's tree get the least size
// their contents need: a scrolling window without one of its own room for its scroll bars, a panel
// that places its children itself the largest of theirs. The scope puts their least sizes back.
class ContentsMeasure
{
public:
    explicit ContentsMeasure(wxWindow* reference)
    {
        const int bar = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, reference),
            wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, reference));
        const int least = std::max(reference->FromDIP(48), 4 * std::max(bar, 1));
        room_ = wxSize(least, least);
    }
    ~ContentsMeasure()
    {
        for (auto it = changed_.rbegin(); it != changed_.rend(); ++it)
            it->first->SetMinSize(it->second);
    }
    ContentsMeasure(const ContentsMeasure&) = delete;
    ContentsMeasure& operator=(const ContentsMeasure&) = delete;

    /// The window's least size when it scrolls: its own where set, else room for its scroll bars;
    /// never less than the toolkit lays its scroll bars out at.
    wxSize scrolledLeast(wxWindow* w) const
    {
        const wxSize own = w->GetMinSize();
        const ScrollBarsRoom bars = scrollBarsLeastRoom(w);
        return wxSize(std::max(own.x > 0 ? own.x : room_.x, bars.width),
            std::max(own.y > 0 ? own.y : room_.y, bars.height));
    }
    void window(wxWindow* w)
    {
        if (w->IsTopLevel() || !w->IsShown())
            return;
        const wxSize own = w->GetMinSize();
        if (scrolls(w)) {
            if (const wxSize least = scrolledLeast(w); least != own)
                lower(w, least);
            return; // what it scrolls needs no room of its own
        }
        // a panel's best size kept from before a change of its contents (a text, a font) would
        // count; a control's own stays (a text box's grows with its width)
        if (w->GetSizer() && !dynamic_cast<wxControl*>(w))
            w->InvalidateBestSize();
        for (wxWindow* child : w->GetChildren())
            window(child);
        // a panel that places its children itself (a page host) needs what each of them needs
        if (w->GetSizer() || dynamic_cast<wxControl*>(w) || w->GetChildren().empty())
            return;
        wxSize least(std::max(own.x, 0), std::max(own.y, 0));
        for (wxWindow* child : w->GetChildren()) {
            if (child->IsTopLevel() || !child->IsShown())
                continue;
            wxSize need = child->GetEffectiveMinSize();
            if (wxSizer* s = child->GetSizer()) {
                const wxSize contents = s->CalcMin() + child->GetWindowBorderSize();
                need = wxSize(std::max(need.x, contents.x), std::max(need.y, contents.y));
            }
            least = wxSize(std::max(least.x, need.x), std::max(least.y, need.y));
        }
        if (least != own)
            lower(w, least);
    }
    void sizer(wxSizer* s)
    {
        for (wxSizerItem* item : s->GetChildren()) {
            if (wxWindow* w = item->GetWindow())
                window(w);
            else if (wxSizer* inner = item->GetSizer())
                sizer(inner);
        }
    }

private:
    /// Gives the window a least size for the measuring, remembering its own.
    void lower(wxWindow* w, const wxSize& least)
    {
        changed_.emplace_back(w, w->GetMinSize());
        w->SetMinSize(least);
    }

    wxSize room_;
    std::vector<std::pair<wxWindow*, wxSize>> changed_;
};

} // namespace

wxSize SplitterLayout::contentsLeastOf(wxWindow* window)
{
    const wxSize own = window->GetMinSize();
    if (scrolls(window))
        return ContentsMeasure(window).scrolledLeast(window);
    wxSize contents;
    {
        ContentsMeasure measuring(window);
        measuring.window(window);
        if (wxSizer* sizer = window->GetSizer())
            contents = sizer->CalcMin() + window->GetWindowBorderSize();
        else
            contents = window->GetMinSize(); // what its children need, while measuring
    }
    return wxSize(std::max({ own.x, contents.x, 0 }), std::max({ own.y, contents.y, 0 }));
}

wxSize SplitterLayout::itemLeast(wxSizerItem* item) const
{
    if (!contentsLeast_)
        return item->GetMinSizeWithBorder();
    const wxSize withBorder = item->GetMinSizeWithBorder();
    if (wxWindow* w = item->GetWindow())
        return contentsLeastOf(w) + (withBorder - item->GetMinSize());
    if (wxSizer* s = item->GetSizer()) {
        ContentsMeasure measuring(owner_);
        measuring.sizer(s);
        return s->CalcMin() + (withBorder - item->GetMinSize());
    }
    return withBorder;
}

wxSize SplitterLayout::CalcMin()
{
    calcMinSize();
    return minSize_;
}

void SplitterLayout::RepositionChildren(const wxSize&)
{
    calcMinSize();
    updateLayout();
}

void SplitterLayout::calcMinSize()
{
    if (firstItem_ && secondItem_) {
        wxSize a = contentsLeast_ ? itemLeast(firstItem_) : firstItem_->CalcMin();
        wxSize b = contentsLeast_ ? itemLeast(secondItem_) : secondItem_->CalcMin();
        // counted as the panes are laid out: neither shorter than the least pane length, or an
        // empty pane's length would come out of its neighbour's contents
        if (contentsLeast_) {
            int& alongA = horizontal_ ? a.x : a.y;
            int& alongB = horizontal_ ? b.x : b.y;
            alongA = std::max(alongA, minimumPane_);
            alongB = std::max(alongB, minimumPane_);
        }
        if (horizontal_)
            minSize_ = wxSize(a.x + b.x + sashWidth_, std::max(a.y, b.y));
        else
            minSize_ = wxSize(std::max(a.x, b.x), a.y + b.y + sashWidth_);
    } else if (wxSizerItem* item = firstItem_ ? firstItem_ : secondItem_) {
        minSize_ = contentsLeast_ ? itemLeast(item) : item->CalcMin();
    } else {
        return;
    }
    SetMinSize(minSize_);
}

void SplitterLayout::updateLayout()
{
    if (inLayout_)
        return;
    inLayout_ = true;
    {
        std::unique_ptr<wxWindowUpdateLocker> freeze;
        if (owner_ && !owner_->IsFrozen())
            freeze = std::make_unique<wxWindowUpdateLocker>(owner_);
        wxWindow* container = GetContainingWindow();
        wxWindow::ChildrenRepositioningGuard batch(container ? container : owner_);
        doLayout();
    }
    inLayout_ = false;
    if (firstSize_ != notifiedFirst_ || secondSize_ != notifiedSecond_) {
        notifiedFirst_ = firstSize_;
        notifiedSecond_ = secondSize_;
        sizesChanged.emit();
    }
}

void SplitterLayout::doLayout()
{
    const wxPoint at = GetPosition();
    const wxSize size = GetSize();
    if (size.x == 0 || size.y == 0)
        return;
    if (!(firstItem_ && secondItem_)) {
        wxSizerItem* item = firstItem_ ? firstItem_ : secondItem_;
        if (!item)
            return;
        const wxRect all(at, size);
        (firstItem_ ? firstRect_ : secondRect_) = all;
        place(item, all);
        return;
    }
    available_ = std::max(2, (horizontal_ ? size.x : size.y) - sashWidth_);
    double r = 0.5;
    if (firstSize_ >= 0) {
        const int whole = secondSize_ >= 0 ? firstSize_ + secondSize_ : available_;
        // two zero sizes have no proportion: halve
        r = whole > 0 ? double(firstSize_) / whole : 0.5;
    } else if (secondSize_ >= 0) {
        r = 1.0 - double(secondSize_) / available_;
    }
    r = std::clamp(r, 0.0, 1.0);
    int first = int(available_ * r);
    int second = available_ - first;
    clampPanes(first, second);
    sash_->setPosition(first);
    wxRect sashRect;
    if (horizontal_) {
        sashRect = wxRect(at.x + first, at.y, sashWidth_, size.y);
        firstRect_ = wxRect(at.x, at.y, first, size.y);
        secondRect_ = wxRect(at.x + first + sashWidth_, at.y, second, size.y);
    } else {
        sashRect = wxRect(at.x, at.y + first, size.x, sashWidth_);
        firstRect_ = wxRect(at.x, at.y, size.x, first);
        secondRect_ = wxRect(at.x, at.y + first + sashWidth_, size.x, second);
    }
    sash_->SetSize(sashRect, wxSIZE_AUTO);
    place(firstItem_, firstRect_);
    place(secondItem_, secondRect_);
}

void SplitterLayout::place(wxSizerItem* item, const wxRect& rect)
{
    if (wxWindow* w = item->GetWindow()) {
        if (w->GetPosition() != rect.GetPosition() || w->GetSize() != rect.GetSize())
            w->SetSize(rect);
        w->Layout();
    } else if (wxSizer* s = item->GetSizer()) {
        if (s->GetPosition() != rect.GetPosition() || s->GetSize() != rect.GetSize())
            s->SetDimension(rect.GetPosition(), rect.GetSize());
        else
            s->Layout();
    }
}

int SplitterLayout::minAlong(wxSizerItem* item) const
{
    const wxSize m = itemLeast(item);
    return horizontal_ ? m.x : m.y;
}

bool SplitterLayout::squeezed() const
{
    if (!(firstItem_ && secondItem_))
        return false;
    const int min1 = std::max(minimumPane_, minAlong(firstItem_));
    const int min2 = std::max(minimumPane_, minAlong(secondItem_));
    return min1 + min2 > available_;
}

void SplitterLayout::clampPanes(int& first, int& second) const
{
    if (!(firstItem_ && secondItem_))
        return;
    const int min1 = std::max(minimumPane_, minAlong(firstItem_));
    const int min2 = std::max(minimumPane_, minAlong(secondItem_));
    if (min1 + min2 <= available_) {
        first = std::clamp(first, min1, available_ - min2);
        second = available_ - first;
        return;
    }
    // The minimums do not fit: the panes share what there is. A pane of a set length keeps its
    // minimum and the free one gives way; with both or neither set, each gets its minimum's share.
    // Neither goes below the least pane length (or half the space, when even that does not fit).
    const int least = std::min(minimumPane_, available_ / 2);
    if (firstSize_ >= 0 && secondSize_ < 0)
        first = min1;
    else if (secondSize_ >= 0 && firstSize_ < 0)
        first = available_ - min2;
    else
        first = static_cast<int>(static_cast<long long>(available_) * min1 / (min1 + min2));
    first = std::clamp(first, least, available_ - least);
    second = available_ - first;
}

void SplitterLayout::onSashDragged(int& position)
{
    position = std::clamp(position, 0, available_);
    int first = position;
    int second = available_ - position;
    clampPanes(first, second);
    position = first;
    // a division forced by minimums that do not fit is not the user's: the remembered one stays
    if (squeezed())
        return;
    if (firstSize_ < 0) {
        if (secondSize_ < 0)
            firstSize_ = position;
        secondSize_ = available_ - position;
    } else {
        const bool secondSet = secondSize_ >= 0;
        firstSize_ = position;
        if (secondSet)
            secondSize_ = available_ - position;
    }
}

// --- splitter panel

Splitter::Splitter(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
    , layout_(new SplitterLayout(this))
{
    SetSizer(layout_);
    layout_->sizesChanged.connect(sashMoved);
}

Splitter::~Splitter() = default;

void Splitter::split(wxWindow* first, wxWindow* second, int mode)
{
    // the panes' best sizes would otherwise count as their minimums and hold the sash back;
    // the layout's least pane length still applies
    for (wxWindow* pane : { first, second })
        if (pane)
            pane->SetMinSize(wxSize(1, 1));
    layout_->setPanes(first, second, mode == 1);
}

void Splitter::setSizes(int first, int second)
{
    layout_->setSizes(first, second);
}

void Splitter::restoreState(const String& text)
{
    layout_->restoreState(text);
}

std::shared_ptr<SettingsPropertyLambda> Splitter::settingsProperty(const String& key)
{
    return layout_->settingsProperty(key);
}

void Splitter::updateMinSize()
{
    SetMinSize(wxDefaultSize);
    SetMinSize(layout_->CalcMin());
}

void Splitter::updateLayout()
{
    wxWindowUpdateLocker freeze(this);
    Layout();
}

} // namespace vork::gui::wx
