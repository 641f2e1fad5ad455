// The tab control and its page container.
#include "vork/gui/tab_control.h"

#include <wx/app.h>
#include <wx/sizer.h>

#include <algorithm>

namespace vork::gui::wx {

namespace {

// The toolkit keeps a window's keyboard order as the list of its children that could take the
// focus when the order was last built (a window inside a hidden page could not), and builds it
// again only when children come or go. A page or container shown later would stay out of it and
// Tab would pass over its controls: the windows around it and every window inside it build their
// order again at the next idle time.
#ifdef __WXGTK__
void markKeyboardOrderStale(wxWindow* window)
{
    window->m_dirtyTabOrder = true;
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            markKeyboardOrderStale(child);
}
#endif

void refreshKeyboardOrder(wxWindow* window, wxWindow* shown)
{
#ifdef __WXGTK__
    for (wxWindow* w = window; w; w = w->GetParent()) {
        w->m_dirtyTabOrder = true;
        if (w->IsTopLevel())
            break;
    }
    if (shown)
        markKeyboardOrderStale(shown);
    wxWakeUpIdle();
#else
    (void)window;
    (void)shown;
#endif
}

} // namespace

// ---- page container

PageContainer::PageContainer(wxWindow* parent)
    : Panel(parent, 0)
{
    Bind(wxEVT_SIZE, &PageContainer::onSize, this);
}

// The pages go after this, in the window's own destructor, and may still resize the window then.
PageContainer::~PageContainer()
{
    Unbind(wxEVT_SIZE, &PageContainer::onSize, this);
}

void PageContainer::addPage(wxWindow* page)
{
    if (!page || std::find(pages_.begin(), pages_.end(), page) != pages_.end())
        return;
    if (page->GetParent() != this)
        page->Reparent(this);
    pages_.push_back(page);
    if (page != current_)
        page->Hide();
}

void PageContainer::showPage(wxWindow* page)
{
    if (page)
        addPage(page);
    if (page == current_)
        return;
    if (current_)
        current_->Hide();
    current_ = page;
    placeCurrent();
    if (current_)
        current_->Show();
    refreshKeyboardOrder(this, current_);
}

bool PageContainer::Show(bool show)
{
    const bool changed = Panel::Show(show);
    if (changed && show)
        refreshKeyboardOrder(this, this);
    return changed;
}

void PageContainer::removePage(wxWindow* page)
{
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end())
        return;
    pages_.erase(it);
    if (page == current_)
        current_ = nullptr;
    page->Hide();
}

void PageContainer::placeCurrent()
{
    if (current_)
        current_->SetSize(GetClientSize());
}

void PageContainer::onSize(wxSizeEvent& event)
{
    event.Skip();
    placeCurrent();
}

// ---- tab control

TabControl::TabControl(wxWindow* parent, const int& style)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL, "panel")
    , style_(style)
{
    SetBackgroundColour(SmartColour(15).colour());
    tabBar_ = new TabBar(this);
    pageArea_ = new Panel(this, wxBORDER_NONE | wxTAB_TRAVERSAL, "panel");
    pageArea_->setBackgroundSmartColour(SmartColour(16));
    pages_ = new PageContainer(pageArea_);
    pages_->setBackgroundSmartColour(SmartColour(15));
    auto* areaSizer = new wxBoxSizer(wxVERTICAL);
    wxSizerItem* pagesItem = areaSizer->Add(pages_, 1, wxEXPAND);
    pageArea_->SetSizer(areaSizer);
    if (style & PlainBar) {
        tabBar_->disableDragReorder();
        tabBar_->hideCloseButton();
        tabBar_->hideNewGroupEntry();
        tabBar_->hideManageEntry();
        tabBar_->hideGroupButton();
        tabBar_->hideScrollButtons();
        tabBar_->hideTabsButton();
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tabBar_, 0, wxEXPAND);
    sizer->Add(pageArea_, 1, wxEXPAND);
    SetSizer(sizer);
    const bool flat = (style & Flat) != 0;
    tabBar_->setFlatStyle(flat);
    pagesItem->SetFlag(wxEXPAND | (flat ? wxALL : 0));
    pagesItem->SetBorder(flat ? 1 : 0);
    pageArea_->Layout();
    tabBar_->currentChanged.connect(this, &TabControl::onCurrentChanged);
    tabBar_->closeRequested.connect(this, &TabControl::onCloseRequested);
    tabBar_->newGroupRequested.connect(newGroupRequested);
    tabBar_->manageGroupsRequested.connect(manageGroupsRequested);
}

void TabControl::addPage(wxWindow* page, const TabInfo& info)
{
    insertPage(page, info, tabBar_->tabCount());
}

void TabControl::insertPage(wxWindow* page, const TabInfo& info, int index)
{
    GuardedPtr<TabControl> self(this);
    tabBar_->insertTab(page, info, index);
    if (!self)
        return;
    pages_->addPage(page);
    if (!tabBar_->currentPage())
        selectPage(page);
}

bool TabControl::selectPage(wxWindow* page)
{
    GuardedPtr<TabControl> self(this);
    const bool found = tabBar_->selectPage(page);
    if (self)
        Layout();
    return found;
}

void TabControl::selectIndex(int index)
{
    GuardedPtr<TabControl> self(this);
    tabBar_->selectIndex(index);
    if (self)
        Layout();
}

void TabControl::removePage(wxWindow* page)
{
    GuardedPtr<TabControl> self(this);
    tabBar_->removeTab(page);
    if (!self)
        return;
    pageRemoved.emit(page);
    if (self)
        pages_->removePage(page);
}

void TabControl::onCurrentChanged(wxWindow* page)
{
    pages_->showPage(page);
    currentChanged.emit(page);
}

void TabControl::onCloseRequested(wxWindow* page)
{
    if (closeRequested->liveSlotCount() > 0) {
        closeRequested.emit(page);
        return;
    }
    if (tabBar_->infoOf(page).closable)
        removePage(page);
}

} // namespace vork::gui::wx
