// The tab bar.
#include "vork/gui/tab_bar.h"

#include "vork/gui/menu.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vork::gui::wx {

namespace {

// The button icons are SVG path strings drawn on a 16-unit grid. initButton turns each into an
// icon in a fixed theme colour, so hover and press change the fill behind an icon and not the icon
// itself.
const char* const scrollLeftPath = "M 10,12 10,4 6,8 Z";
const char* const scrollRightPath = "M 6,12 10,8 6,4 Z";
const char* const dropDownPath = "m 4,6 4,4 4,-4 z";
const char* const closePath = "M 4.7089844,3.2949219 3.2929688,4.7050781 6.5878906,8 3.2929688,11.291016 "
                              "4.7089844,12.707031 8,9.4121094 11.294922,12.707031 12.705078,11.291016 "
                              "9.4140625,8 12.705078,4.7050781 11.294922,3.2949219 8,6.5859375 Z";

// The shadow picture is 18 columns wide: a 12-column bar with 3 empty columns on each side for the
// blur to spread into. paintShadow uses just the outer 6 columns of each side, since the element
// covers the middle.
constexpr int shadowWidth = 18;
constexpr int shadowSlice = 6;
constexpr int shadowBlur = 6;

// One bitmap serves as the back buffer for all tab bars. Being local to the function, it is
// created on the first call, not during static initialisation, when wx may not be ready for
// bitmaps.
wxBitmap& sharedPaintBuffer()
{
    static wxBitmap buffer;
    return buffer;
}

wxColour grey(int v)
{
    return wxColour(v, v, v);
}

/// a + (b - a) x f per channel, opaque.
wxColour mix(const wxColour& a, const wxColour& b, double f)
{
    auto ch = [f](int x, int y) { return (unsigned char)std::lround(x + (y - x) * f); };
    return wxColour(ch(a.Red(), b.Red()), ch(a.Green(), b.Green()), ch(a.Blue(), b.Blue()));
}

/// 20% towards black.
wxColour darker(const wxColour& c)
{
    return mix(c, *wxBLACK, 0.2);
}

/// Top colour at the first row, bottom colour at the last.
void verticalGradient(wxDC& dc, const wxRect& rect, const wxColour& top, const wxColour& bottom)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    // Each row is a one-pixel line. DrawLine leaves out its end point, so ending at x + width
    // fills exactly width pixels.
    for (int i = 0; i < rect.height; ++i) {
        // Dividing by height - 1 makes the last row reach the bottom colour exactly. A single row
        // would divide by zero, so it takes the top colour.
        const double f = rect.height > 1 ? double(i) / (rect.height - 1) : 0.0;
        dc.SetPen(wxPen(mix(top, bottom, f)));
        dc.DrawLine(rect.x, rect.y + i, rect.x + rect.width, rect.y + i);
    }
}

/// One blur pass along a line with a triangle of weights (what a stack blur does).
void blurLine(const std::vector<int>& in, std::vector<int>& out, int radius)
{
    const int n = int(in.size());
    for (int i = 0; i < n; ++i) {
        int sum = 0;
        int weights = 0;
        for (int d = -radius; d <= radius; ++d) {
            const int w = radius + 1 - std::abs(d);
            const int j = i + d;
            // Cells beyond the ends count as 0 but their weight still goes into the divisor, so
            // values fade out towards the ends of the line.
            sum += w * (j >= 0 && j < n ? in[std::size_t(j)] : 0);
            weights += w;
        }
        out[std::size_t(i)] = sum / weights;
    }
}

} // namespace

TabGroup::TabGroup(const String& groupName, const Uuid& groupId)
    : name(groupName)
    , id(groupId)
{
}

// The order matters here: the buttons get their icons and updateHeight sets the left margin before
// setCurrentGroup runs the first layout, which reads both. That call also replaces the "Group"
// title with the name of the ungrouped group.
TabBar::TabBar(wxWindow* owner)
    : Panel(owner, 0)
    , ungrouped_("Ungrouped", uuidOne)
    , newGroupEntry_("New Group...", Uuid(true))
{
    // This style tells wx not to clear the window before a paint event. Clearing first would show
    // as flicker ahead of the buffered drawing.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    maxTabWidth_ = int(dpiScale(this, 190));
    minTabWidth_ = int(dpiScale(this, 10));
    initButton(scrollLeftButton_, scrollLeftPath, {});
    initButton(scrollRightButton_, scrollRightPath, {});
    initButton(tabsButton_, dropDownPath, [this] { showTabsMenu(); });
    initButton(closeButton_, closePath, [this] { requestCloseCurrent(); });
    initButton(groupButton_, dropDownPath, [this] { showGroupMenu(); });
    groupButton_.info.title = "Group";
    groupButton_.info.iconAtRight = true;
    groupButton_.accent = true;
    groupButton_.width = int(dpiScale(this, 100));
    updateHeight();
    Bind(wxEVT_SIZE, &TabBar::onSize, this);
    Bind(wxEVT_LEFT_DOWN, &TabBar::onMouseDown, this);
    // The second press of a quick pair arrives as a double click and not as a button-down event.
    // Without this binding, fast clicking on a scroll button would lose every other press.
    Bind(wxEVT_LEFT_DCLICK, &TabBar::onMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &TabBar::onMouseDown, this);
    Bind(wxEVT_LEAVE_WINDOW, &TabBar::onLeave, this);
    Bind(wxEVT_MOTION, &TabBar::onMotion, this);
    setCurrentGroup(&ungrouped_);
}

TabBar::~TabBar()
{
    // A running drag calls back into this object, so it is ended while the members still exist.
    // The timer connection is cut next, before the hold on the timer is dropped, so that no tick
    // can reach a destroyed bar.
    if (DragEventHandler::isDragging(this))
        DragEventHandler::endDragNow(true);
    if (animation_)
        animation_->tick.disconnect(static_cast<const GuardedObject*>(this));
    animation_ = nullptr;
}

// The scroll buttons pass an empty action because they act on mouse down. The other buttons run
// their action from onDragEnd, when the mouse is released over them.
void TabBar::initButton(TabBarItem& button, const char* path, std::function<void()> action)
{
    button.info.icon = iconFromSvgPath(path, SmartColour(18).colour());
    button.action = std::move(action);
    button.width = iconWidth(button) + int(dpiScale(this, 4));
}

TabBarItem& TabBar::button(int kind)
{
    switch (kind) {
    case KindTabs:
        return tabsButton_;
    case KindClose:
        return closeButton_;
    case KindGroup:
        return groupButton_;
    case KindScrollLeft:
        return scrollLeftButton_;
    default:
        return scrollRightButton_;
    }
}

// The last tick is read again from the new clock, because a reading from the old one could not be
// compared with it and would give a false elapsed time.
void TabBar::setClockTimer(DayClock::Timer timer)
{
    clock_ = DayClock(timer);
    lastTick_ = clock_.start();
}

// ---- geometry

void TabBar::updateHeight()
{
    int textHeight = 0;
    GetTextExtent("Ag", nullptr, &textHeight);
    const int height = int(dpiScale(this, 4)) + (flatStyle_ ? 0 : 2) + std::max(textHeight, 16) + 2;
    SetMinSize(wxSize(-1, height));
    leftMargin_ = flatStyle_ ? 0 : 2;
    groupButton_.x = groupButton_.targetX = leftMargin_;
}

int TabBar::iconWidth(const TabBarItem& item)
{
    if (item.info.icon.isNull())
        return 0;
    const wxBitmap bitmap = item.info.icon.bitmapForWindow(this);
    return bitmap.IsOk() ? bitmap.GetWidth() : 0;
}

// Places the buttons from the right edge inwards: close, tabs, scroll right. Scroll left goes
// beside the group button. With a client width of 500, a margin of 2 and buttons 20 wide, their
// left edges are 478, 458 and 438. A hidden button takes no space and keeps its old position, so
// code that uses positions must check the show flags first.
void TabBar::layoutButtons()
{
    const int client = GetClientSize().x;
    int textWidth = 0;
    // The group button is sized from a fixed sample text and not from the group's name. Switching
    // groups therefore doesn't move the tabs, and a longer name is clipped.
    GetTextExtent("Ungrouped12345", &textWidth, nullptr);
    groupButton_.width = groupButton_.targetWidth = textWidth;
    int right = client - leftMargin_;
    for (TabBarItem* b : { &scrollLeftButton_, &scrollRightButton_, &tabsButton_, &closeButton_ })
        b->width = b->targetWidth = iconWidth(*b) + int(dpiScale(this, 4));
    if (showCloseButton_) {
        closeButton_.x = right - closeButton_.width;
        right = closeButton_.x;
    }
    if (showTabsButton_) {
        tabsButton_.x = right - tabsButton_.width;
        right = tabsButton_.x;
    }
    if (showScrollButtons_) {
        scrollLeftButton_.x = showGroupButton_ ? groupButton_.x + groupButton_.width : 0;
        scrollRightButton_.x = right - scrollRightButton_.width;
    }
    // Targets are set equal to the positions so that buttons jump to their place on a resize. Only
    // tabs slide.
    for (TabBarItem* b :
        { &scrollLeftButton_, &scrollRightButton_, &tabsButton_, &closeButton_, &groupButton_ })
        b->targetX = b->x;
    updateFirstVisibleLimit();
    relayout(false);
}

// The left edge of the space for tabs is the right edge of the innermost visible button on that
// side. It reads positions set by layoutButtons, so it is out of date until that has run after a
// change.
int TabBar::tabAreaLeft() const
{
    if (showScrollButtons_)
        return scrollLeftButton_.x + scrollLeftButton_.width;
    if (showGroupButton_)
        return groupButton_.x + groupButton_.width;
    return leftMargin_;
}

int TabBar::tabAreaRight() const
{
    if (showScrollButtons_)
        return scrollRightButton_.x;
    if (showTabsButton_)
        return tabsButton_.x;
    return GetClientSize().x;
}

// The transformer works on a copy, so the stored title stays as the caller gave it. Measuring,
// painting and the tabs menu all go through here, which keeps widths in step with the text shown.
String TabBar::displayTitle(const TabBarItem& tab)
{
    String title = tab.info.title;
    if (transformer_ && tab.page)
        transformer_->transformTitle(tab.page, title);
    return title;
}

int TabBar::naturalWidth(const TabBarItem& tab)
{
    int textWidth = 0;
    GetTextExtent(displayTitle(tab), &textWidth, nullptr);
    const int icon = iconWidth(tab);
    // Text, icon with a gap of 2, padding on both sides and a small allowance. Text of 60 with an
    // icon of 16 in classic style, with dpiScale giving 4, comes to 60 + 18 + 1 + 8 + 2 = 89.
    int width = textWidth + (icon > 0 ? icon + 2 : 0) + (flatStyle_ ? 0 : 1) + 2 * int(dpiScale(this, 4)) + 2;
    // std::clamp is undefined when its lower bound is above its upper one, so the limits apply
    // just when they are in order.
    if (minTabWidth_ < maxTabWidth_)
        width = std::clamp(width, minTabWidth_, maxTabWidth_);
    return width;
}

// Finds how far the group can scroll before space would be left empty at the right. It adds widths
// from the last tab backwards until they no longer fit. Four tabs of 100 in an area of 250
// overflow at index 1, so the limit is 2 and tabs 2 and 3 fill the end. The group's firstVisible
// is then clamped to it, which the scroll methods rely on.
void TabBar::updateFirstVisibleLimit()
{
    lastFirstVisible_ = 0;
    if (!currentGroup_)
        return;
    const int area = tabAreaRight() - tabAreaLeft();
    int sum = 0;
    const auto& tabs = currentGroup_->tabs;
    for (int i = int(tabs.size()) - 1; i >= 0; --i) {
        if (tabs[std::size_t(i)]->hidden)
            continue;
        sum += naturalWidth(*tabs[std::size_t(i)]);
        if (sum > area) {
            lastFirstVisible_ = i + 1;
            break;
        }
    }
    currentGroup_->firstVisible = std::clamp(currentGroup_->firstVisible, 0, lastFirstVisible_);
}

namespace {

/// Moves an animated value's target: from where it stands (animated) or at once.
void retarget(int& value, int& start, int& target, float& progress, int newTarget, bool animate)
{
    // An animated request for the target already set leaves a running move alone; restarting it on
    // every relayout would keep it from finishing. A request without animation still goes through
    // while a move is running, so that it can end at once.
    if (newTarget == target && (animate || progress >= 1.0f))
        return;
    target = newTarget;
    if (animate) {
        start = value;
        progress = 0.0f;
    } else {
        value = start = newTarget;
        progress = 1.0f;
    }
}

} // namespace

// Gives each tab of the current group a target position and width, which onAnimationTick then
// moves towards. With animate false the values are set at once. Call it after any change to tabs,
// widths, options or scroll position.
void TabBar::relayout(bool animate)
{
    updateFirstVisibleLimit();
    TabGroup* group = currentGroup_;
    if (!group || group->tabs.empty()) {
        layoutAnimating_ = false;
        updateAnimationTimer();
        Refresh();
        return;
    }
    const int left = tabAreaLeft();
    const int right = tabAreaRight();
    double equal = double(right - left) / double(group->tabs.size());
    if (minTabWidth_ < maxTabWidth_)
        equal = std::clamp(equal, double(minTabWidth_), double(maxTabWidth_));
    double p = left;
    // Scrolling works by starting left of the tab area by the widths of the tabs scrolled past. In
    // equal-width mode there is no such offset, so firstVisible doesn't move the tabs there.
    if (naturalWidths_)
        for (int i = 0; i < group->firstVisible && i < int(group->tabs.size()); ++i)
            if (!group->tabs[std::size_t(i)]->hidden)
                p -= naturalWidth(*group->tabs[std::size_t(i)]);
    for (TabBarItem* tab : group->tabs) {
        // The tab being dragged follows the mouse, so its position is left alone while the others
        // make room. Its width is still updated.
        if (!tab->dragging)
            retarget(tab->x, tab->startX, tab->targetX, tab->xProgress, int(p), animate);
        // A hidden tab shrinks to zero, and its present width still counts, so the tabs after it
        // close up instead of jumping over the gap.
        if (tab->hidden) {
            retarget(tab->width, tab->startWidth, tab->targetWidth, tab->widthProgress, 0, animate);
            p += tab->width;
            continue;
        }
        const double width = naturalWidths_ ? double(naturalWidth(*tab)) : equal;
        // Positions are kept as fractions and the width is the difference of two truncated edges,
        // so rounding leaves no gaps or overlaps. Four tabs sharing 250 pixels from 0 have an
        // exact width of 62.5 and get 62, 63, 62 and 63.
        const int target = int(p + width) - int(p);
        retarget(tab->width, tab->startWidth, tab->targetWidth, tab->widthProgress, target, animate);
        p += width;
    }
    layoutAnimating_ = false;
    // Looks at the tabs of all groups, since a tab can still be moving when the user switches to
    // another group.
    for (const auto& item : items_)
        if (item->xProgress < 1.0f || item->widthProgress < 1.0f)
            layoutAnimating_ = true;
    updateAnimationTimer();
    Refresh();
}

// The drawn and clickable area of an element. In flat style it starts at -1 with the full height
// and so ends one row above the bottom, leaving that row to the separator line. In classic style
// it is a pixel narrower than the slot, which leaves a gap between neighbours.
wxRect TabBar::elementRect(const TabBarItem& item) const
{
    const int height = GetClientSize().y;
    if (flatStyle_)
        return wxRect(item.x, -1, item.width, height);
    return wxRect(item.x, 3, item.width - 1, height - 4);
}

std::vector<TabBarItem*> TabBar::shownButtons()
{
    std::vector<TabBarItem*> out;
    if (showTabsButton_)
        out.push_back(&tabsButton_);
    if (showCloseButton_)
        out.push_back(&closeButton_);
    if (showGroupButton_)
        out.push_back(&groupButton_);
    if (showScrollButtons_) {
        out.push_back(&scrollLeftButton_);
        out.push_back(&scrollRightButton_);
    }
    return out;
}

// Buttons are tested before tabs. A point over the tab area but not on a tab comes back with the
// tab kind and no index set, so callers must check the index as well as the kind.
TabBar::Hit TabBar::hitTest(const wxPoint& point)
{
    Hit hit;
    const std::pair<bool, int> buttons[]
        = { { showTabsButton_, KindTabs }, { showCloseButton_, KindClose }, { showGroupButton_, KindGroup },
              { showScrollButtons_, KindScrollLeft }, { showScrollButtons_, KindScrollRight } };
    for (auto [shown, kind] : buttons)
        if (shown && elementRect(button(kind)).Contains(point))
            hit.kind = kind;
    if (hit.kind != KindTab || !currentGroup_)
        return hit;
    // Scrolled tabs can lie partly or wholly under the buttons. Without this check a click beside
    // a button could select a tab that isn't visible there.
    if (point.x < tabAreaLeft() || point.x >= tabAreaRight())
        return hit;
    const auto& tabs = currentGroup_->tabs;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (elementRect(*tabs[i]).Contains(point)) {
            hit.index = int(i);
            break;
        }
    return hit;
}

// ---- animation

void TabBar::updateAnimationTimer()
{
    const bool needed = hoverAnimating_ || layoutAnimating_ || autoScrollDirection_ != 0;
    if (needed && !timerConnected_) {
        if (!animation_)
            animation_ = AnimTimer::addClient();
        animation_->tick.connect(this, &TabBar::onAnimationTick);
        timerConnected_ = true;
        // Without this reset the first tick would count the whole idle time as elapsed, and the
        // animation would jump straight to its end.
        lastTick_ = clock_.now();
    } else if (!needed && timerConnected_) {
        animation_->tick.disconnect(static_cast<const GuardedObject*>(this));
        animation_ = nullptr;
        timerConnected_ = false;
    }
}

namespace {

/// One step of an eased move: from start to target as progress runs to 1.
void advance(int& value, int start, int target, float& progress, double step)
{
    if (progress >= 1.0f) {
        value = target;
        return;
    }
    progress = float(std::min(double(progress) + step, 1.0));
    if (progress >= 1.0f) {
        value = target;
        return;
    }
    // A sine curve makes the move start fast and slow down towards the target. From 0 to 100 at
    // half progress, sin(pi/4) is about 0.707, so the value is already 70.
    value = int(target + (start - target) * (1 - std::sin(double(progress) * std::numbers::pi / 2)));
}

// Moves the fade towards its goal by one step and stops exactly on 0 or 1. The callers compare
// with those exact values to decide whether the animation is finished.
void fade(TabBarItem& item, double step)
{
    const float goal = item.hovered ? 1.0f : 0.0f;
    if (item.hoverFade < goal)
        item.hoverFade = float(std::min(double(item.hoverFade) + step, 1.0));
    else if (item.hoverFade > goal)
        item.hoverFade = float(std::max(double(item.hoverFade) - step, 0.0));
}

} // namespace

// Advances all tabs and buttons by the time passed since the last tick and works out afresh
// whether anything still moves. That answer goes to updateAnimationTimer, which disconnects the
// bar once all is at rest.
void TabBar::onAnimationTick()
{
    const std::int64_t now = clock_.now();
    // A clock that steps backwards counts as no time passed, so an animation can pause but not run
    // in reverse.
    const double elapsed = double(std::max<std::int64_t>(now - lastTick_, 0));
    lastTick_ = now;
    // A full move or fade takes 200 clock units however often ticks come: 50 units advance it by a
    // quarter.
    const double step = elapsed / 200.0;
    layoutAnimating_ = false;
    hoverAnimating_ = false;
    for (const auto& tab : items_) {
        if (!tab->dragging)
            advance(tab->x, tab->startX, tab->targetX, tab->xProgress, step);
        advance(tab->width, tab->startWidth, tab->targetWidth, tab->widthProgress, step);
        if (tab->xProgress < 1.0f || tab->widthProgress < 1.0f)
            layoutAnimating_ = true;
        // The current tab is drawn in its selected colour, so it has no hover fade. Holding it at
        // 0 also lets it start from the normal colour when it loses the selection.
        if (tab.get() == current_)
            tab->hoverFade = 0.0f;
        else
            fade(*tab, step);
        if (tab->hoverFade != (tab->hovered && tab.get() != current_ ? 1.0f : 0.0f))
            hoverAnimating_ = true;
    }
    std::vector<TabBarItem*> buttons = shownButtons();
    if (!showGroupButton_)
        buttons.push_back(&groupButton_);
    for (TabBarItem* b : buttons) {
        // A pressed button is painted as selected whatever its fade, so the fade stands still
        // until release. updateHover skips pressed buttons as well, or the timer would run for a
        // fade that doesn't change.
        if (b->pressed)
            continue;
        fade(*b, step);
        if (b->hoverFade != (b->hovered ? 1.0f : 0.0f))
            hoverAnimating_ = true;
    }
    GuardedPtr<TabBar> self(this);
    updateAnimationTimer();
    if (autoScrollDirection_ != 0)
        autoScrollStep(elapsed);
    if (!self)
        return;
    Refresh();
    // Paints now instead of waiting for the event queue, so each step is seen even when other
    // events keep the loop busy.
    Update();
}

// Scrolls one tab for each 400 clock units and carries the rest over. Ticks of 150 give 150, 300,
// 450, then a scroll with 50 left. After a long stall of 900 units there is one scroll, and the
// remaining 500 is dropped so that the bar doesn't race to catch up.
void TabBar::autoScrollStep(double elapsed)
{
    autoScrollAccumulator_ += elapsed;
    if (autoScrollAccumulator_ >= 400) {
        autoScrollAccumulator_ -= 400;
        if (autoScrollDirection_ < 0)
            scrollLeft();
        else
            scrollRight();
        if (autoScrollAccumulator_ >= 400)
            autoScrollAccumulator_ = 0;
    }
}

// firstVisible may briefly become -1 here; updateFirstVisibleLimit clamps it to the valid range
// straight away. scrollRight relies on the same clamp at the other end.
void TabBar::scrollLeft()
{
    if (currentGroup_)
        --currentGroup_->firstVisible;
    updateFirstVisibleLimit();
    relayout(true);
}

void TabBar::scrollRight()
{
    if (currentGroup_)
        ++currentGroup_->firstVisible;
    updateFirstVisibleLimit();
    relayout(true);
}

// ---- tabs and groups

void TabBar::rebuildOrder()
{
    int order = 0;
    for (TabBarItem* tab : ungrouped_.tabs)
        tab->order = order++;
    for (const auto& group : groups_)
        for (TabBarItem* tab : group->tabs)
            tab->order = order++;
    std::stable_sort(items_.begin(), items_.end(),
        [](const std::unique_ptr<TabBarItem>& a, const std::unique_ptr<TabBarItem>& b) {
            return a->order < b->order;
        });
}

// Adds the tab to the current group without selecting it. An index that is negative or past the
// end appends. With no current group the call does nothing and tabAdded is not sent.
void TabBar::insertTab(wxWindow* page, const TabInfo& info, int index)
{
    TabGroup* group = currentGroup_;
    if (!group)
        return;
    auto owned = std::make_unique<TabBarItem>();
    TabBarItem* tab = owned.get();
    tab->page = page;
    tab->info = info;
    tab->group = group;
    const bool append = index < 0 || index >= int(group->tabs.size());
    if (append)
        index = int(group->tabs.size());
    // The new tab starts at minimum width against the right edge of the one before it, so the
    // animated relayout below makes it grow out of that place.
    if (index > 0) {
        const TabBarItem* previous = group->tabs[std::size_t(index - 1)];
        tab->x = previous->x + previous->width;
    } else {
        tab->x = tabAreaLeft();
    }
    tab->startX = tab->targetX = tab->x;
    tab->width = tab->startWidth = tab->targetWidth = minTabWidth_;
    // in the global list: after the group's last tab, or before the tab it displaces
    auto position = items_.end();
    if (append) {
        if (!group->tabs.empty()) {
            const TabBarItem* last = group->tabs.back();
            position = std::find_if(
                items_.begin(), items_.end(), [last](const auto& p) { return p.get() == last; });
            if (position != items_.end())
                ++position;
        }
    } else {
        const TabBarItem* displaced = group->tabs[std::size_t(index)];
        position = std::find_if(
            items_.begin(), items_.end(), [displaced](const auto& p) { return p.get() == displaced; });
    }
    items_.insert(position, std::move(owned));
    group->tabs.insert(group->tabs.begin() + index, tab);
    rebuildOrder();
    // A listener may destroy the bar while the signal is sent. The guarded pointer shows this, and
    // no member may be touched until it has been checked. The same pattern recurs wherever a
    // signal or action runs.
    GuardedPtr<TabBar> self(this);
    tabAdded.emit(page);
    if (self)
        relayout(true);
}

// Searches the tabs of all groups, unlike indexOf, which looks in the current group alone.
TabBarItem* TabBar::findTab(wxWindow* page) const
{
    for (const auto& item : items_)
        if (item->page == page)
            return item.get();
    return nullptr;
}

void TabBar::removeTab(wxWindow* page)
{
    TabBarItem* tab = findTab(page);
    if (!tab)
        return;
    const bool wasCurrent = tab == current_;
    // The index must be read before the tab leaves its group's list, as it decides which tab is
    // selected next.
    const int oldIndex = currentIndex();
    for (const auto& group : groups_) {
        std::erase(group->tabs, tab);
        if (group->current == tab)
            group->current = nullptr;
    }
    std::erase(ungrouped_.tabs, tab);
    if (ungrouped_.current == tab)
        ungrouped_.current = nullptr;
    if (wasCurrent)
        current_ = nullptr;
    // This frees the tab, so every list and current pointer has to be cleared first. After it the
    // tab pointer may not be followed, and the signals below use the page instead.
    std::erase_if(items_, [tab](const auto& p) { return p.get() == tab; });
    rebuildOrder();
    GuardedPtr<TabBar> self(this);
    // the tab that moves into the removed one's place (or the new last) is selected; removing
    // another tab keeps the selection
    if (wasCurrent) {
        selectIndex(oldIndex);
        // When the group is now empty, selectIndex finds no tab. Its choice equals the already
        // cleared current_, so it returns without a signal, and listeners have to be told from
        // here.
        if (self && !current_)
            currentChanged.emit(nullptr); // the last tab went
    }
    if (!self)
        return;
    tabRemoved.emit(page);
    if (self)
        relayout(true);
}

int TabBar::indexOf(wxWindow* page) const
{
    if (!currentGroup_)
        return -1;
    const auto& tabs = currentGroup_->tabs;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]->page == page)
            return int(i);
    return -1;
}

int TabBar::currentIndex() const
{
    if (!current_ || !currentGroup_)
        return -1;
    const auto& tabs = currentGroup_->tabs;
    const auto it = std::find(tabs.begin(), tabs.end(), current_);
    return it == tabs.end() ? -1 : int(it - tabs.begin());
}

wxWindow* TabBar::currentPage() const
{
    return current_ ? current_->page : nullptr;
}

int TabBar::tabCount() const
{
    return currentGroup_ ? int(currentGroup_->tabs.size()) : 0;
}

// The reference gives direct access to the stored data and is valid until the tab is removed. An
// unknown page gets a shared blank entry that is reset at each failed lookup, so anything written
// to it is lost. Changing a title this way doesn't by itself lay out or repaint the bar.
TabInfo& TabBar::infoOf(wxWindow* page)
{
    static TabInfo empty;
    TabBarItem* tab = findTab(page);
    if (!tab) {
        empty = TabInfo();
        return empty;
    }
    return tab->info;
}

// Out-of-range values are clamped: in a group of three, index 7 selects the last tab and -1 the
// first. An empty group clears the selection. currentChanged is sent just when the current tab
// really changes.
void TabBar::selectIndex(int index)
{
    TabGroup* group = currentGroup_;
    if (!group)
        return;
    const int n = int(group->tabs.size());
    index = n == 0 ? -1 : std::clamp(index, 0, n - 1);
    TabBarItem* tab = index >= 0 ? group->tabs[std::size_t(index)] : nullptr;
    if (tab) {
        tab->hoverFade = 0.0f;
        // Remembered for each group, so that coming back to the group restores its tab. It is set
        // even when the selection stays the same.
        group->current = tab;
    }
    if (tab == current_)
        return;
    // The new state is complete before the signal goes out, so a listener asking for the current
    // page gets the new one.
    current_ = tab;
    if (tab)
        ensureTabVisible(tab);
    GuardedPtr<TabBar> self(this);
    currentChanged.emit(tab ? tab->page : nullptr);
    if (self)
        Refresh();
}

// indexOf knows just the current group, so the group has to be switched first. That switch selects
// the group's own remembered tab, so listeners may hear of that page before the requested one.
bool TabBar::selectPage(wxWindow* page)
{
    TabBarItem* tab = findTab(page);
    if (!tab)
        return false;
    if (tab->group != currentGroup_)
        setCurrentGroup(tab->group);
    selectIndex(indexOf(page));
    return true;
}

void TabBar::ensureTabVisible(TabBarItem* tab)
{
    if (!tab || !tab->group)
        return;
    if (tab->group != currentGroup_) {
        setCurrentGroup(tab->group);
        return; // selecting there has made it visible
    }
    TabGroup* group = currentGroup_;
    const auto& tabs = group->tabs;
    const int index = int(std::find(tabs.begin(), tabs.end(), tab) - tabs.begin());
    const int left = tabAreaLeft();
    const int right = tabAreaRight();
    // Targets are compared and not present positions, so a tab that is still sliding is judged by
    // where it will come to rest.
    if (tab->targetX < left) {
        group->firstVisible = index;
    } else if (tab->targetX + tab->targetWidth > right) {
        // Walks back from the tab to find the earliest one that can come first while this one
        // still fits whole. With widths of 100, an area of 250 and index 4, the sum passes the
        // area at index 2, so tab 3 becomes the first.
        int sum = 0;
        for (int i = index; i >= 0; --i) {
            sum += naturalWidth(*tabs[std::size_t(i)]);
            if (sum > right - left) {
                // the tab itself stays first when it alone is wider than the area
                group->firstVisible = std::min(i + 1, index);
                break;
            }
        }
    }
    relayout(true);
}

// Selects the tab the group last had, or its first if there is none. The layout is not animated,
// because the tabs of another group have no earlier position on screen worth sliding from.
void TabBar::setCurrentGroup(TabGroup* group)
{
    if (!group)
        return;
    currentGroup_ = group;
    groupButton_.info.title = group->name;
    int index = 0;
    if (group->current) {
        const auto it = std::find(group->tabs.begin(), group->tabs.end(), group->current);
        if (it != group->tabs.end())
            index = int(it - group->tabs.begin());
    }
    GuardedPtr<TabBar> self(this);
    selectIndex(index);
    if (self)
        relayout(false);
}

void TabBar::selectGroupById(const Uuid& id)
{
    // The "New Group..." menu entry carries an id of its own and comes through the same path as
    // real groups. It just sends a request, and the listener has to create the group. An id that
    // matches nothing is ignored.
    if (id == newGroupEntry_.id) {
        newGroupRequested.emit();
        return;
    }
    if (id == ungrouped_.id) {
        setCurrentGroup(&ungrouped_);
        return;
    }
    for (const auto& group : groups_)
        if (group->id == id) {
            setCurrentGroup(group.get());
            return;
        }
}

// The vector holds owning pointers, so the returned pointer and currentGroup_ stay valid when
// later groups make the vector grow. The new group is empty and not selected.
TabGroup* TabBar::addGroup(const String& name)
{
    groups_.push_back(std::make_unique<TabGroup>(name, Uuid(true)));
    return groups_.back().get();
}

// ---- options

void TabBar::setFlatStyle(bool flat)
{
    flatStyle_ = flat;
    // updateHeight must come first, as it sets the margin that layoutButtons places the buttons
    // by.
    updateHeight();
    layoutButtons();
    Refresh();
}

void TabBar::hideCloseButton()
{
    showCloseButton_ = false;
    layoutButtons();
}

void TabBar::hideGroupButton()
{
    showGroupButton_ = false;
    layoutButtons();
}

void TabBar::hideScrollButtons()
{
    showScrollButtons_ = false;
    layoutButtons();
}

void TabBar::hideTabsButton()
{
    showTabsButton_ = false;
    layoutButtons();
}

void TabBar::showNaturalWidths(bool on)
{
    naturalWidths_ = on;
    relayout(false);
}

// ---- mouse

void TabBar::onSize(wxSizeEvent& event)
{
    event.Skip();
    layoutButtons();
}

void TabBar::releasePressed()
{
    if (pressedKind_ != 0)
        button(pressedKind_).pressed = false;
    pressedKind_ = 0;
}

// Tabs are selected and scrolling starts on press, while the other buttons wait for release. For
// that the press is handed to the drag handler, even on a button, and onDragEnd finishes the
// click.
void TabBar::onMouseDown(wxMouseEvent& event)
{
    const Hit hit = hitTest(event.GetPosition());
    GuardedPtr<TabBar> self(this);
    if (hit.kind == KindTab && hit.index >= 0) {
        selectIndex(hit.index);
        if (!self)
            return;
    }
    // Any press ends earlier auto-scrolling. A scroll button then moves one tab at once, and
    // further steps follow from the ticks for as long as the direction stays set.
    autoScrollDirection_ = 0;
    autoScrollAccumulator_ = 0;
    if (hit.kind == KindScrollLeft) {
        scrollLeft();
        autoScrollDirection_ = -1;
    } else if (hit.kind == KindScrollRight) {
        scrollRight();
        autoScrollDirection_ = 1;
    }
    if (event.LeftDown() || event.LeftDClick()) {
        if (hit.kind != pressedKind_) {
            releasePressed();
            if (hit.kind != KindTab) {
                pressedKind_ = hit.kind;
                button(hit.kind).pressed = true;
            }
            Refresh();
        }
        // Without this flag, a drag begun on a button or in empty space would carry the current
        // tab along.
        pressedOnTab_ = hit.kind == KindTab && hit.index >= 0;
        DragEventHandler::beginDrag(this, 1, ClientToScreen(event.GetPosition()), nullptr);
    }
    updateHover(hit);
    updateAnimationTimer();
}

void TabBar::onMotion(wxMouseEvent& event)
{
    event.Skip();
    updateHover(hitTest(event.GetPosition()));
}

void TabBar::onLeave(wxMouseEvent& event)
{
    event.Skip();
    relayout(true);
    // An index of -1 matches no tab, so this clears the hover of the tabs, which then fade back.
    updateHover(Hit { -1, -1 });
}

// Sets the hover flags and the tooltip from one hit result, then starts the timer if any fade has
// to run. The current tab still gets its tooltip, although its fade is held at 0.
void TabBar::updateHover(const Hit& hit)
{
    String tip;
    if (currentGroup_) {
        const auto& tabs = currentGroup_->tabs;
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            TabBarItem* tab = tabs[i];
            tab->hovered = hit.kind == KindTab && hit.index == int(i);
            if (tab == current_)
                tab->hoverFade = 0.0f;
            if (tab->hovered) {
                tip = tab->info.toolTip;
                if (transformer_)
                    transformer_->transformToolTip(tab->page, tip);
            }
        }
    }
    // This loop, like the one further down, needs the button kinds to be consecutive values from
    // KindTabs to KindScrollRight. A new kind must be placed inside that range and added to
    // button().
    for (int kind = KindTabs; kind <= KindScrollRight; ++kind)
        button(kind).hovered = hit.kind == kind;
    switch (hit.kind) {
    case KindTabs:
        tip = "Tabs...";
        break;
    case KindScrollLeft:
        tip = "Scroll Left";
        break;
    case KindScrollRight:
        tip = "Scroll Right";
        break;
    case KindClose:
        tip = "Close Selected Tab";
        break;
    default:
        break;
    }
    // The tooltip is touched just when its text changes. Setting it again on every mouse move
    // would disturb the one being shown.
    if (tip != toolTip_) {
        toolTip_ = tip;
        if (tip.empty())
            UnsetToolTip();
        else
            SetToolTip(tip);
    }
    // These conditions must match the ones in onAnimationTick. If they differed, the timer could
    // be started for nothing or a fade could stop halfway.
    hoverAnimating_ = false;
    for (const auto& tab : items_)
        if (tab.get() != current_ && tab->hoverFade != (tab->hovered ? 1.0f : 0.0f))
            hoverAnimating_ = true;
    for (int kind = KindTabs; kind <= KindScrollRight; ++kind) {
        const TabBarItem& b = button(kind);
        if (!b.pressed && b.hoverFade != (b.hovered ? 1.0f : 0.0f))
            hoverAnimating_ = true;
    }
    updateAnimationTimer();
}

// ---- dragging

void TabBar::onDragStart(const DragState&)
{
    if (!dragReorder_ || !current_)
        return;
    dragStartX_ = current_->x;
    if (pressedOnTab_)
        current_->dragging = true;
}

void TabBar::onDragMove(const DragState& state)
{
    if (!current_ || !current_->dragging || !currentGroup_)
        return;
    TabBarItem* tab = current_;
    // Just the distance moved counts, so screen coordinates need no conversion. A tab that started
    // at 100 with the mouse going from 300 to 350 is placed at 150.
    int x = state.position.x - state.startPosition.x + dragStartX_;
    const int left = tabAreaLeft();
    const int right = tabAreaRight();
    if (x < left)
        x = left;
    if (x + tab->width > right)
        x = right - tab->width;
    // startX follows too, so that the layout after the drop animates from where the tab was let
    // go.
    tab->x = tab->startX = x;
    auto& tabs = currentGroup_->tabs;
    const int centre = x + tab->width / 2;
    const int from = int(std::find(tabs.begin(), tabs.end(), tab) - tabs.begin());
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const TabBarItem* other = tabs[i];
        if (other == tab)
            continue;
        // The dragged tab changes places with another once its centre enters that one's slot.
        // Target values are used because the other tab may still be sliding, and its moving edges
        // could make the two swap back and forth.
        if (centre >= other->targetX && centre < other->targetX + other->targetWidth) {
            if (int(i) != from) {
                // The swap is made in the group's list, and rebuildOrder carries it over to
                // items_. The indices are out of date after this, so the loop ends.
                std::swap(tabs[i], tabs[std::size_t(from)]);
                rebuildOrder();
                relayout(true);
            }
            break;
        }
    }
    Refresh();
}

// Clearing the flags before the layout matters, since relayout doesn't position a tab that is
// marked as dragging. Both onDrop and onDragEnd call this, and a second call does no harm.
void TabBar::endTabDrag()
{
    autoScrollDirection_ = 0;
    for (const auto& tab : items_)
        tab->dragging = false;
    relayout(true);
}

bool TabBar::onDrop(bool, const DragState&)
{
    endTabDrag();
    updateAnimationTimer();
    return true;
}

void TabBar::onDragEnd(bool, const DragState& state)
{
    endTabDrag();
    GuardedPtr<TabBar> self(this);
    if (pressedKind_ != 0) {
        TabBarItem& pressed = button(pressedKind_);
        const wxPoint at = ScreenToClient(state.position);
        // The action may destroy the bar and with it the button that holds the function. The copy
        // keeps the function alive while it runs. The pressed state is reset beforehand for the
        // same reason.
        std::function<void()> action = pressed.action;
        releasePressed();
        Refresh();
        // Letting go outside the button cancels the click, as users expect. The scroll buttons
        // have no action, and for them the release just ends the scrolling.
        if (elementRect(pressed).Contains(at) && action)
            action();
    }
    if (self)
        updateAnimationTimer();
}

// ---- actions and menus

void TabBar::requestCloseCurrent()
{
    if (current_)
        closeRequested.emit(current_->page);
}

std::unique_ptr<MenuPopup> TabBar::buildGroupMenu()
{
    auto menu = std::make_unique<MenuPopup>();
    GuardedPtr<TabBar> self(this);
    // The entries hold a guarded pointer and the group's id, not a plain pointer to either. An
    // entry chosen after the bar or the group has gone then does nothing.
    auto choose = [self](const Uuid& id) {
        return [self, id] {
            if (TabBar* bar = self.get())
                bar->selectGroupById(id);
        };
    };
    if (showNewGroupEntry_)
        menu->append("New Group...", choose(newGroupEntry_.id));
    if (showManageEntry_)
        menu->append("Manage...", [self] {
            if (TabBar* bar = self.get())
                bar->manageGroupsRequested.emit();
        });
    if (menu->GetMenuItemCount() > 0)
        menu->appendSeparator();
    std::vector<TabGroup*> all { &ungrouped_ };
    for (const auto& group : groups_)
        all.push_back(group.get());
    for (TabGroup* group : all) {
        // the platform makes a check item only from an item that is checkable when it goes in
        auto* item = new MenuItem(menu.get(), wxID_ANY, group->name);
        item->SetCheckable(true);
        item->action = choose(group->id);
        // The menu takes ownership of the item, which is why it is created with plain new and not
        // deleted here.
        menu->Append(item);
        item->Check(group == currentGroup_);
    }
    return menu;
}

namespace {

/// The icon in a bitmap 4 pixels larger each way, centred; the current tab's gets a translucent blue
/// square with an opaque frame behind it.
wxBitmap menuIconBitmap(const wxBitmap& icon, int size, bool current)
{
    const int side = size + 4;
    wxImage image(side, side);
    image.InitAlpha();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool frame = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            image.SetRGB(x, y, 50, 94, 168);
            // For other tabs the square is fully transparent but keeps its size, so icons and
            // titles line up down the whole menu.
            image.SetAlpha(x, y, current ? (frame ? 255 : 128) : 0);
        }
    if (icon.IsOk()) {
        wxImage picture = icon.ConvertToImage();
        if (!picture.HasAlpha())
            picture.InitAlpha();
        const int ox = (side - picture.GetWidth()) / 2;
        const int oy = (side - picture.GetHeight()) / 2;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x) {
                const int tx = x + ox;
                const int ty = y + oy;
                if (tx < 0 || ty < 0 || tx >= side || ty >= side)
                    continue;
                const double a = picture.GetAlpha(x, y) / 255.0;
                const double b = image.GetAlpha(tx, ty) / 255.0;
                // Draws the icon over the square by its alpha. An icon pixel of alpha 128 over the
                // inner alpha of 128 gives 128 + 128 x 127 / 255, about 192. Where both are
                // transparent the result is 0, and blend then avoids dividing by it.
                const double out = a + b * (1 - a);
                auto blend = [&](int top, int bottom) {
                    return out > 0 ? (unsigned char)std::lround((top * a + bottom * b * (1 - a)) / out) : 0;
                };
                image.SetRGB(tx, ty, blend(picture.GetRed(x, y), image.GetRed(tx, ty)),
                    blend(picture.GetGreen(x, y), image.GetGreen(tx, ty)),
                    blend(picture.GetBlue(x, y), image.GetBlue(tx, ty)));
                image.SetAlpha(tx, ty, (unsigned char)std::lround(out * 255));
            }
    }
    return wxBitmap(image);
}

} // namespace

// Lists the current group's tabs first. If there are other groups, a submenu for each follows,
// including the ungrouped one and the current one. Entries find their tab by page when chosen, so
// a tab removed in the meantime is simply not found.
std::unique_ptr<MenuPopup> TabBar::buildTabsMenu()
{
    auto menu = std::make_unique<MenuPopup>();
    if (showGroupButton_ && currentGroup_)
        menu->setTitle(currentGroup_->name);
    GuardedPtr<TabBar> self(this);
    auto select = [self](wxWindow* page) {
        return [self, page] {
            if (TabBar* bar = self.get())
                bar->selectPage(page);
        };
    };
    const int size = int(dpiScale(this, 16));
    auto addTab = [&](MenuPopup& to, TabBarItem* tab) {
        const wxBitmap icon = tab->info.icon.isNull() ? wxBitmap() : tab->info.icon.bitmapForWindow(this);
        // the platform takes an item's picture when the item goes in
        auto* item = new MenuItem(&to, wxID_ANY, displayTitle(*tab));
        // A tab without an icon gets an empty picture of the usual size, so its title stays in
        // line and the mark for the current tab still shows.
        item->SetBitmap(menuIconBitmap(icon, icon.IsOk() ? icon.GetWidth() : size, tab == current_));
        item->action = select(tab->page);
        to.Append(item);
    };
    if (currentGroup_)
        for (TabBarItem* tab : currentGroup_->tabs)
            addTab(*menu, tab);
    if (!groups_.empty()) {
        menu->appendSeparator();
        std::vector<TabGroup*> all { &ungrouped_ };
        for (const auto& group : groups_)
            all.push_back(group.get());
        for (TabGroup* group : all) {
            MenuPopup* sub = menu->appendSubMenu(group->name);
            for (TabBarItem* tab : group->tabs)
                addTab(*sub, tab);
        }
    }
    return menu;
}

// Opens the menu just below the button. The menu is owned here and PopupMenu returns after it
// closes, so its items exist while it is open. A menuShower_ that is set takes the place of the
// popup and must not keep the menu after returning.
void TabBar::showGroupMenu()
{
    std::unique_ptr<MenuPopup> menu = buildGroupMenu();
    const wxPoint at(groupButton_.x, GetClientSize().y);
    if (menuShower_)
        menuShower_(*menu, at);
    else
        PopupMenu(menu.get(), at);
}

void TabBar::showTabsMenu()
{
    if (!showTabsButton_)
        return;
    std::unique_ptr<MenuPopup> menu = buildTabsMenu();
    const wxPoint at(tabsButton_.x, GetClientSize().y);
    if (menuShower_)
        menuShower_(*menu, at);
    else
        PopupMenu(menu.get(), at);
}

// ---- painting

void TabBar::onEraseBackground(wxEraseEvent&) { }

void TabBar::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(sharedPaintBuffer(), this);
    paintTo(dc);
}

void TabBar::paintTo(wxDC& dc)
{
    dc.SetFont(GetFont());
    if (flatStyle_)
        paintFlat(dc);
    else
        paintClassic(dc);
}

// Keeps the last shadow built and makes a new one just when the height changes. The returned
// reference shows another picture after a call with a different height, so it should be used at
// once.
const wxBitmap& TabBar::shadowImage(int height)
{
    if (height == shadowHeight_ && shadow_.IsOk())
        return shadow_;
    shadowHeight_ = height;
    const int h = std::max(height, 1);
    // a black bar 12 pixels wide, as high as the element, blurred by 6 pixels both ways
    std::vector<std::vector<int>> alpha(std::size_t(h), std::vector<int>(shadowWidth, 0));
    // The bar leaves 6 rows free at the top and bottom for the blur. An element of 20 rows asks
    // for 32, and the bar fills rows 6 to 25, exactly 20. A height of 12 or less leaves no bar and
    // gives a transparent picture.
    for (int y = shadowBlur; y < h - shadowBlur; ++y)
        for (int x = 3; x < 15; ++x)
            alpha[std::size_t(y)][std::size_t(x)] = 255;
    std::vector<int> line(shadowWidth);
    // The triangle blur can be split by direction, so blurring all rows and then all columns gives
    // the two-dimensional result at far less cost.
    for (auto& row : alpha) {
        blurLine(row, line, shadowBlur);
        row = line;
    }
    std::vector<int> column(static_cast<std::size_t>(h));
    std::vector<int> blurred(static_cast<std::size_t>(h));
    for (int x = 0; x < shadowWidth; ++x) {
        for (int y = 0; y < h; ++y)
            column[std::size_t(y)] = alpha[std::size_t(y)][std::size_t(x)];
        blurLine(column, blurred, shadowBlur);
        for (int y = 0; y < h; ++y)
            alpha[std::size_t(y)][std::size_t(x)] = blurred[std::size_t(y)];
    }
    wxImage image(shadowWidth, h);
    image.InitAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < shadowWidth; ++x) {
            image.SetRGB(x, y, 0, 0, 0);
            // Two fifths of the blurred value, so even a full 255 becomes just 102 and the shadow
            // stays soft.
            image.SetAlpha(x, y, (unsigned char)(alpha[std::size_t(y)][std::size_t(x)] * 2 / 5));
        }
    shadow_ = wxBitmap(image);
    return shadow_;
}

void TabBar::paintShadow(wxDC& dc, const TabBarItem& item)
{
    if (item.width <= 0)
        return;
    const wxRect element = elementRect(item);
    const wxBitmap& shadow = shadowImage(element.height + 12);
    const wxBitmap left = shadow.GetSubBitmap(wxRect(0, 0, shadowSlice, shadow.GetHeight()));
    const wxBitmap right
        = shadow.GetSubBitmap(wxRect(shadowWidth - shadowSlice, 0, shadowSlice, shadow.GetHeight()));
    // The left strip ends on the element's first column and the right one starts in the gap column
    // after its last. The element must be painted afterwards to cover the overlap.
    dc.DrawBitmap(left, item.x - 5, 0, true);
    dc.DrawBitmap(right, item.x + item.width - 1, 0, true);
}

void TabBar::paintContent(wxDC& dc, TabBarItem& item, const wxColour& text, bool flat)
{
    const wxRect element = elementRect(item);
    const int padX = int(dpiScale(this, 4));
    const int padY = int(dpiScale(this, 2));
    wxRect content(element.x + padX, element.y + padY, element.width - 2 * padX, element.height - 2 * padY);
    wxBitmap icon;
    if (!item.info.icon.isNull())
        icon = item.info.icon.bitmapForWindow(this);
    if (icon.IsOk()) {
        const int iw = icon.GetWidth();
        int ix;
        if (item.info.iconAtRight) {
            ix = content.x + content.width - iw - 5 + padX;
            // The text loses the icon's width even when showIcon is false, so a title doesn't
            // shift when an icon comes or goes.
            content.width -= iw + 4;
        } else {
            ix = content.x + 2;
            content.x += iw + 4;
            content.width -= iw + 4;
        }
        if (item.showIcon) {
            const int iy = element.y + (element.height - icon.GetHeight()) / 2;
            wxDCClipper clip(dc, element);
            dc.DrawBitmap(icon, ix, iy, false);
        }
    }
    if (content.width <= 0 || item.info.title.empty())
        return;
    // Buttons have no page and show their title as it is; tabs show the transformed one. The
    // clipping below cuts off whatever doesn't fit.
    const String title = item.page ? displayTitle(item) : item.info.title;
    int tw = 0;
    int th = 0;
    dc.GetTextExtent(title, &tw, &th);
    wxDCClipper clip(dc, content);
    dc.SetTextForeground(text);
    const int y = flat ? content.y + content.height - 1 - th : content.y;
    dc.DrawText(title, content.x, y);
}

void TabBar::paintTab(wxDC& dc, TabBarItem& item, bool flat)
{
    if (item.width <= 0)
        return;
    // A pressed button shares the look of the selected tab, so the same code draws both.
    const bool selected = &item == current_ || item.pressed;
    const double f = item.hoverFade;
    const wxRect element = elementRect(item);
    if (flat) {
        const wxColour background = GetBackgroundColour();
        const wxColour highlight = SmartColour(13).colour();
        const wxColour e0 = background;
        const wxColour e1 = mix(background, highlight, 0.5);
        const wxColour e2 = highlight;
        const wxColour e3 = SmartColour(14).colour();
        wxColour fill;
        if (selected)
            fill = item.accent ? darker(e2) : e2;
        else
            fill = item.accent ? mix(darker(e0), darker(e1), f) : mix(e0, e1, f);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(fill));
        dc.DrawRectangle(element);
        paintContent(dc, item, selected && !item.accent ? e3 : contrastColour(fill), true);
        return;
    }
    // Entries 5 to 9 are entries 0 to 4 darkened by a fifth, for accented elements: 204 becomes
    // 163 and 255 becomes 204. An accented colour is found five places after its plain one, and
    // new shades must keep that pairing.
    const wxColour palette[10] = { grey(204), grey(221), grey(221), grey(238), grey(255), darker(grey(204)),
        darker(grey(221)), darker(grey(221)), darker(grey(238)), darker(grey(255)) };
    wxColour top;
    wxColour bottom;
    if (selected) {
        top = bottom = item.accent ? palette[9] : palette[4];
    } else if (item.accent) {
        top = mix(palette[8], palette[6], f);
        bottom = mix(palette[7], palette[5], f);
    } else {
        top = mix(palette[3], palette[1], f);
        bottom = mix(palette[2], palette[0], f);
    }
    // The middle has the full height, while the outer columns start one row lower. This leaves out
    // the two upper corner pixels, so the tab looks slightly rounded.
    verticalGradient(dc, wxRect(element.x + 1, element.y, element.width - 2, element.height), top, bottom);
    verticalGradient(dc, wxRect(element.x, element.y + 1, 1, element.height - 1), top, bottom);
    verticalGradient(
        dc, wxRect(element.x + element.width - 1, element.y + 1, 1, element.height - 1), top, bottom);
    paintContent(dc, item, contrastColour(mix(top, bottom, 0.5)), false);
}

// The painting order gives the depth: shadows of the other tabs, those tabs, the current tab with
// its shadow over its neighbours, and the buttons last. All shadows of the other tabs come before
// the first of them, or a shadow would fall on the tab beside it.
void TabBar::paintClassic(wxDC& dc)
{
    const wxSize client = GetClientSize();
    verticalGradient(dc, wxRect(0, 0, client.x, client.y), grey(187), grey(170));
    dc.SetTextForeground(*wxBLACK);
    const int left = tabAreaLeft();
    const int right = tabAreaRight();
    const wxRect area(left, 0, std::max(right - left, 0), client.y);
    // An arrow shows just when there is something to scroll to on its side. The button keeps its
    // place and its fill either way.
    scrollLeftButton_.showIcon = firstVisible() > 0;
    scrollRightButton_.showIcon = firstVisible() < lastFirstVisible_;
    auto visible = [&](const TabBarItem* tab) {
        return tab->x + tab->width > left && tab->x < right && tab->width > 0;
    };
    std::vector<TabBarItem*> others;
    if (currentGroup_)
        for (TabBarItem* tab : currentGroup_->tabs)
            if (tab != current_ && visible(tab))
                others.push_back(tab);
    {
        wxDCClipper clip(dc, area);
        for (TabBarItem* tab : others)
            paintShadow(dc, *tab);
        for (TabBarItem* tab : others)
            paintTab(dc, *tab, false);
    }
    if (showGroupButton_)
        paintShadow(dc, groupButton_);
    if (showScrollButtons_)
        paintShadow(dc, scrollLeftButton_);
    if (current_ && visible(current_)) {
        wxDCClipper clip(dc, area);
        paintShadow(dc, *current_);
        paintTab(dc, *current_, false);
    }
    if (showTabsButton_)
        paintShadow(dc, tabsButton_);
    if (showCloseButton_)
        paintShadow(dc, closeButton_);
    if (showScrollButtons_)
        paintShadow(dc, scrollRightButton_);
    if (showTabsButton_)
        paintTab(dc, tabsButton_, false);
    if (showCloseButton_)
        paintTab(dc, closeButton_, false);
    if (showGroupButton_)
        paintTab(dc, groupButton_, false);
    if (showScrollButtons_) {
        paintTab(dc, scrollLeftButton_, false);
        paintTab(dc, scrollRightButton_, false);
    }
    const int last = client.y - 1;
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(0, last, client.x, last);
    dc.SetPen(wxPen(grey(170)));
    // The grey line above the bottom row is left open below the current tab, so the tab seems
    // joined to the page. With the tab at 100, 80 wide and inside the tab area, the line runs from
    // 0 to 100 and from 180 to the end.
    if (current_ && visible(current_)) {
        dc.DrawLine(0, last - 1, std::max(left, current_->x), last - 1);
        const int end = std::clamp(current_->x + current_->width, left, right);
        dc.DrawLine(end, last - 1, client.x, last - 1);
    } else {
        dc.DrawLine(0, last - 1, client.x, last - 1);
    }
}

// Works like paintClassic but without shadows, and the scroll arrows are shown at all times. The
// current tab is still drawn after the others and the buttons come last, so a partly scrolled tab
// is cut off at the tab area.
void TabBar::paintFlat(wxDC& dc)
{
    const wxSize client = GetClientSize();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetTextForeground(GetForegroundColour());
    const int left = tabAreaLeft();
    const int right = tabAreaRight();
    const wxRect area(left, 0, std::max(right - left, 0), client.y);
    scrollLeftButton_.showIcon = true;
    scrollRightButton_.showIcon = true;
    if (currentGroup_) {
        wxDCClipper clip(dc, area);
        for (TabBarItem* tab : currentGroup_->tabs)
            if (tab != current_ && tab->width > 0)
                paintTab(dc, *tab, true);
    }
    if (current_) {
        wxDCClipper clip(dc, area);
        paintTab(dc, *current_, true);
    }
    for (TabBarItem* b : shownButtons())
        paintTab(dc, *b, true);
    // Uses the same theme colour as the fill of a selected tab, so the current tab and the bottom
    // line read as one shape.
    dc.SetPen(wxPen(SmartColour(13).colour()));
    dc.DrawLine(0, client.y - 1, client.x, client.y - 1);
}

} // namespace vork::gui::wx
