// The tab bar above the pages of a tab control: self-painted tabs with animated widths, positions and
// hover fades, reordering by dragging, scrolling when the tabs do not fit, and up to five buttons
// (group, scroll left and right, the list of all tabs, close the selected tab). It only manages its
// strip; pages, closing and groups belong to its owner, which it tells through signals.
#pragma once

#include "vork/base/string.h"
#include "vork/gui/anim_timer.h"
#include "vork/gui/drag_drop.h"
#include "vork/signals/signal.h"
#include "vork/sys/uuid.h"
#include "vork/value/datetime.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/panel.h"

#include <functional>
#include <memory>
#include <vector>

namespace vork::gui::wx {

class MenuPopup;
class TabGroup;

/// What the owner tells about a tab.
struct TabInfo
{
    String title;
    Icon icon;
    /// The icon stands at the right end of the tab.
    bool iconAtRight = false;
    String toolTip;
    /// Kept for the owner; the bar never reads them.
    String extra;
    bool extraFlag = false;
    /// Whether the tab control may close the page on its own (true by default).
    bool closable = true;
};

/// A tab or a button of the bar.
struct TabBarItem
{
    wxWindow* page = nullptr; ///< not owned; null for buttons
    TabInfo info;
    bool hidden = false;
    int x = 0;
    int width = 0;
    int startX = 0;
    int targetX = 0;
    int startWidth = 0;
    int targetWidth = 0;
    float xProgress = 1.0f;
    float widthProgress = 1.0f;
    bool hovered = false;
    float hoverFade = 0.0f;
    bool dragging = false;
    bool pressed = false;
    TabGroup* group = nullptr;
    bool showIcon = true;
    bool accent = false;
    int order = 0;
    std::function<void()> action;
};

class TabGroup
{
public:
    TabGroup(const String& name, const Uuid& id);
    String name;
    Uuid id;
    std::vector<TabBarItem*> tabs;
    TabBarItem* current = nullptr;
    int firstVisible = 0;
};

/// Rewrites a page's title and tool tip for display.
class TabBarTransformer
{
public:
    virtual ~TabBarTransformer() = default;
    virtual void transformTitle(wxWindow* page, String& title) = 0;
    virtual void transformToolTip(wxWindow* page, String& toolTip) = 0;
};

class TabBar : public Panel, public IDragHandler
{
public:
    /// Kinds of the bar's elements (0: a tab or nothing).
    enum Kind {
        KindTab = 0,
        KindTabs = 1,
        KindClose = 2,
        KindGroup = 3,
        KindScrollLeft = 4,
        KindScrollRight = 5
    };
    struct Hit
    {
        int index = -1;
        int kind = KindTab;
    };

    explicit TabBar(wxWindow* owner);
    ~TabBar() override;

    /// Adds a tab to the current group at the index (-1 or past the end appends); it grows in.
    void insertTab(wxWindow* page, const TabInfo& info, int index = -1);
    void removeTab(wxWindow* page);
    /// Clamped into the current group; -1 only for an empty group.
    void selectIndex(int index);
    /// False when the page has no tab; a page of another group makes that group current first.
    bool selectPage(wxWindow* page);
    /// Index in the current group, or -1.
    int indexOf(wxWindow* page) const;
    int currentIndex() const;
    wxWindow* currentPage() const;
    /// Tabs of the current group.
    int tabCount() const;
    /// The page's tab description (a shared empty one when the page has no tab). Call layoutButtons
    /// after changing it.
    TabInfo& infoOf(wxWindow* page);
    void setFlatStyle(bool flat);
    bool flatStyle() const { return flatStyle_; }
    void layoutButtons();
    void setTransformer(TabBarTransformer* transformer) { transformer_ = transformer; }

    void disableDragReorder() { dragReorder_ = false; }
    void hideCloseButton();
    void hideNewGroupEntry() { showNewGroupEntry_ = false; }
    void hideManageEntry() { showManageEntry_ = false; }
    void hideGroupButton();
    void hideScrollButtons();
    void hideTabsButton();
    void showNaturalWidths(bool on);

    /// Adds an empty named group with a new id; it becomes current only when selected.
    TabGroup* addGroup(const String& name);
    const std::vector<std::unique_ptr<TabGroup>>& groups() const { return groups_; }
    TabGroup& ungrouped() { return ungrouped_; }
    TabGroup& newGroupEntry() { return newGroupEntry_; }
    TabGroup* currentGroup() const { return currentGroup_; }
    void setCurrentGroup(TabGroup* group);
    /// "New Group..." asks for a group; a known id makes its group current; other ids do nothing.
    void selectGroupById(const Uuid& id);

    void scrollLeft();
    void scrollRight();
    void ensureTabVisible(TabBarItem* tab);
    /// Lays the tabs out again, animated or at once.
    void relayout(bool animate);

    /// The tab area between the buttons, in client pixels.
    int tabAreaLeft() const;
    int tabAreaRight() const;
    /// The width a tab asks for: title, icon and padding within minTabWidth .. maxTabWidth.
    int naturalWidth(const TabBarItem& tab);
    /// The rectangle hit testing and painting use for an element.
    wxRect elementRect(const TabBarItem& item) const;
    Hit hitTest(const wxPoint& client);
    void updateHover(const Hit& hit);

    /// One tick of the shared clock: advances every animation by the time since the last tick.
    void onAnimationTick();
    /// Replaces the millisecond timer behind the animation clock (tests drive it); null: the system's.
    void setClockTimer(DayClock::Timer timer);
    /// Whether the shared clock is held (something moves).
    bool animating() const { return timerConnected_; }

    /// Shows a built menu at a client point; the default pops it up modally. Tests replace it.
    using MenuShower = std::function<void(MenuPopup& menu, const wxPoint& at)>;
    void setMenuShower(MenuShower shower) { menuShower_ = std::move(shower); }
    std::unique_ptr<MenuPopup> buildGroupMenu();
    std::unique_ptr<MenuPopup> buildTabsMenu();
    void showGroupMenu();
    void showTabsMenu();
    /// The close button's action: closeRequested with the current page, when there is one.
    void requestCloseCurrent();

    /// Paints the bar as the screen shows it into any device context of the client size.
    void paintTo(wxDC& dc);

    const std::vector<std::unique_ptr<TabBarItem>>& items() const { return items_; }
    TabBarItem* current() const { return current_; }
    TabBarItem& button(int kind);
    int minTabWidth() const { return minTabWidth_; }
    int maxTabWidth() const { return maxTabWidth_; }
    int firstVisible() const { return currentGroup_ ? currentGroup_->firstVisible : 0; }
    int lastFirstVisible() const { return lastFirstVisible_; }
    int autoScrollDirection() const { return autoScrollDirection_; }
    int pressedKind() const { return pressedKind_; }

    // the drag handler's operations
    void onDragStart(const DragState& state) override;
    void onDragMove(const DragState& state) override;
    bool onDrop(bool cancelled, const DragState& state) override;
    void onDragEnd(bool nothingDropped, const DragState& state) override;
    bool startsAtOnce(const DragState&) override { return false; }

    Signal<wxWindow*> currentChanged;
    Signal<wxWindow*> tabRemoved;
    Signal<wxWindow*> tabAdded;
    Signal<wxWindow*> closeRequested;
    Signal<> newGroupRequested;
    Signal<> manageGroupsRequested;

protected:
    void onEraseBackground(wxEraseEvent& event) override;
    void onPaint(wxPaintEvent& event) override;

private:
    void onSize(wxSizeEvent& event);
    void onMouseDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void updateHeight();
    void updateFirstVisibleLimit();
    void updateAnimationTimer();
    void autoScrollStep(double elapsed);
    void rebuildOrder();
    void endTabDrag();
    void releasePressed();
    std::vector<TabBarItem*> shownButtons();
    String displayTitle(const TabBarItem& tab);
    int iconWidth(const TabBarItem& item);
    TabBarItem* findTab(wxWindow* page) const;
    void paintClassic(wxDC& dc);
    void paintFlat(wxDC& dc);
    void paintTab(wxDC& dc, TabBarItem& item, bool flat);
    void paintContent(wxDC& dc, TabBarItem& item, const wxColour& text, bool flat);
    void paintShadow(wxDC& dc, const TabBarItem& item);
    const wxBitmap& shadowImage(int height);
    void initButton(TabBarItem& button, const char* path, std::function<void()> action);

    std::vector<std::unique_ptr<TabBarItem>> items_;
    RefCountedGuardedPtr<AnimTimer> animation_;
    bool timerConnected_ = false;
    int maxTabWidth_ = 190;
    int minTabWidth_ = 10;
    TabBarItem* current_ = nullptr;
    int dragStartX_ = 0;
    bool flatStyle_ = false;
    bool hoverAnimating_ = false;
    bool layoutAnimating_ = false;
    DayClock clock_;
    std::int64_t lastTick_ = 0;
    TabBarItem scrollLeftButton_;
    TabBarItem scrollRightButton_;
    TabBarItem tabsButton_;
    TabBarItem closeButton_;
    TabBarItem groupButton_;
    int pressedKind_ = 0;
    TabBarTransformer* transformer_ = nullptr;
    wxBitmap shadow_;
    int shadowHeight_ = -1;
    int leftMargin_ = 2;
    int lastFirstVisible_ = 0;
    int autoScrollDirection_ = 0;
    double autoScrollAccumulator_ = 0;
    bool dragReorder_ = true;
    bool showCloseButton_ = true;
    bool showNewGroupEntry_ = true;
    bool showManageEntry_ = true;
    bool showGroupButton_ = true;
    bool showScrollButtons_ = true;
    bool showTabsButton_ = true;
    bool naturalWidths_ = true;
    bool pressedOnTab_ = false;
    TabGroup ungrouped_;
    TabGroup newGroupEntry_;
    std::vector<std::unique_ptr<TabGroup>> groups_;
    TabGroup* currentGroup_ = nullptr;
    String toolTip_;
    MenuShower menuShower_;
};

} // namespace vork::gui::wx
