// The core library's notebook: a tab bar above a page area that shows one page window at a time.
// The control keeps the bar and the pages in step, decides what the close button does and passes
// the bar's notifications on.
#pragma once

#include "vork/gui/tab_bar.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

#include <wx/panel.h>

#include <vector>

namespace vork::gui::wx {

/// Shows one of its page windows, filling its client area; the others are hidden.
class PageContainer : public Panel
{
public:
    explicit PageContainer(wxWindow* parent);
    ~PageContainer() override;
    /// Takes the page in (reparented when it has another parent), hidden unless it is shown later.
    void addPage(wxWindow* page);
    /// Shows the page (added first when needed) and hides the one shown before; null hides all.
    void showPage(wxWindow* page);
    /// Forgets the page and hides it; the page is not destroyed.
    void removePage(wxWindow* page);
    /// Showing the container puts it back into the keyboard order of the windows around it.
    bool Show(bool show = true) override;
    wxWindow* currentPage() const { return current_; }
    const std::vector<wxWindow*>& pages() const { return pages_; }

private:
    void onSize(wxSizeEvent& event);
    void placeCurrent();

    std::vector<wxWindow*> pages_;
    wxWindow* current_ = nullptr;
};

class TabControl : public wxPanel, public GuardedObject
{
public:
    /// Style bits.
    enum Style {
        /// Without drag reordering, close, group, scroll and tabs buttons and the group menu entries.
        PlainBar = 2,
        /// The bar's flat look and a 1-pixel frame around the pages.
        Flat = 4,
    };

    TabControl(wxWindow* parent, const int& style);

    void addPage(wxWindow* page, const TabInfo& info);
    /// The first page selects itself; later ones keep the current page.
    void insertPage(wxWindow* page, const TabInfo& info, int index);
    bool selectPage(wxWindow* page);
    void selectIndex(int index);
    /// The tab goes, pageRemoved is emitted, then (while the control lives) the page area forgets
    /// the page.
    void removePage(wxWindow* page);
    TabInfo& infoOf(wxWindow* page) { return tabBar_->infoOf(page); }
    int currentIndex() const { return tabBar_->currentIndex(); }
    wxWindow* currentPage() const { return tabBar_->currentPage(); }
    int pageCount() const { return tabBar_->tabCount(); }
    int style() const { return style_; }

    void disableDragReorder() { tabBar_->disableDragReorder(); }
    void hideCloseButton() { tabBar_->hideCloseButton(); }
    void hideNewGroupEntry() { tabBar_->hideNewGroupEntry(); }
    void hideManageEntry() { tabBar_->hideManageEntry(); }
    void hideGroupButton() { tabBar_->hideGroupButton(); }
    void hideScrollButtons() { tabBar_->hideScrollButtons(); }
    void hideTabsButton() { tabBar_->hideTabsButton(); }

    TabBar* tabBar() const { return tabBar_; }
    Panel* pageArea() const { return pageArea_; }
    PageContainer* pages() const { return pages_; }

    Signal<wxWindow*> currentChanged;
    Signal<wxWindow*> pageRemoved;
    /// Emitted instead of closing when somebody listens.
    Signal<wxWindow*> closeRequested;
    Signal<> newGroupRequested;
    Signal<> manageGroupsRequested;

private:
    void onCurrentChanged(wxWindow* page);
    void onCloseRequested(wxWindow* page);

    TabBar* tabBar_;
    Panel* pageArea_;
    PageContainer* pages_;
    int style_;
};

} // namespace vork::gui::wx
