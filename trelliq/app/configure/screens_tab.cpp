// The Screens and Design pages.
#include "trelliq/app/configure/screens_tab.h"

#include <wx/app.h>
#include <wx/sizer.h>

#include "platform/ui/ui.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/configure/page_remeasure.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/common/cache_context_base.h"
#include "trelliq/screens/gui/gauge_list_panel.h"
#include "trelliq/screens/gui/gauge_property_rows.h"
#include "trelliq/screens/gui/gauge_tree_panel.h"
#include "trelliq/screens/gui/layout_locked_warning.h"
#include "trelliq/screens/gui/library_dialog.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/gui/property_form.h"
#include "trelliq/screens/gui/screen_editor.h"
#include "trelliq/screens/gui/screen_list_popup.h"
#include "trelliq/screens/library/setup_source.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/gui/menu.h"
#include "vork/gui/splitter.h"
#include "vork/gui/ui_action.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"

namespace {

// User settings keys for the states of the two splitters. The ScreensTabPanel constructor restores
// from them and its destructor writes them back, so a renamed key leaves the state stored under
// the old one unread.
constexpr const char* kMainSplitterKey = "ScreensTabPanel/splitter/main";
constexpr const char* kLeftSplitterKey = "ScreensTabPanel/splitter/left";

// Callers must expect null: without a current AppActions there is nothing to look the id up in.
vork::gui::wx::UiAction* mainAction(const char* id)
{
    AppActions* actions = AppActions::current();
    return actions ? actions->find(id) : nullptr;
}

// A plain function, so its address can serve as the saver both in exportPage and for the canvas.
// Without a main window it returns false and the package is not saved.
bool savePackageThroughMainWindow(std::shared_ptr<Setup> package)
{
    AppMainFrame* frame = AppMainFrame::instance();
    return frame && frame->saveScreenPackage(std::move(package));
}

/// Saves the page as a screen package through the main window; a failure is shown over the owner.
void exportPage(ScreenPage& page, wxWindow* owner)
{
    // Only vork::Exception becomes a message box; other exception types pass on to the caller.
    try {
        saveScreenPackage(page, &savePackageThroughMainWindow);
    } catch (const vork::Exception& error) {
        platform::ui::messageBox(vork::toUtf8(error.message()), vork::toUtf8(vork::translate("Export Screen")),
            platform::ui::MB_ICONERROR | platform::ui::MB_OK, owner);
    }
}

// Climbs the parent chain starting at window itself, so a window counts as within itself. A null
// window, as when nothing has the focus, gives false because the loop never runs.
bool windowWithin(const wxWindow* window, const wxWindow* ancestor)
{
    for (const wxWindow* w = window; w; w = w->GetParent())
        if (w == ancestor)
            return true;
    return false;
}

} // namespace

// --- the overview

ScreensTab::ScreensTab(wxWindow* parent)
    : AppPanel(parent, wxTAB_TRAVERSAL, "AppPanel")
{
    library_ = new ScreenLibraryPanel(this, 32);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(library_, 1, wxEXPAND);
    SetSizer(box);
    // Connected under this as the key, which is what the destructor hands to disconnect. An
    // activation without an item is dropped.
    library_->itemActivated.connect(this, [this](ScreenLibraryItemPtr item) {
        if (item)
            pageActivated.emit(static_cast<int>(item->pageId()));
    });
    // The other half of endUpdate(): a refresh held back while the page was hidden runs when it is
    // shown. The event also comes on hiding, hence the IsShown() test.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            runPendingRefresh();
    });
}

ScreensTab::~ScreensTab()
{
    // The setup is shared and may live longer than this page, so the listener has to be taken off
    // before the page is gone.
    if (listening_ && setup())
        setup()->removeSetupListener(this);
    library_->itemActivated.disconnect(this);
}

void ScreensTab::setSetup(std::shared_ptr<Setup> setup)
{
    // Setting the same setup again must not register the listener twice or replace the library's
    // source.
    if (setup == this->setup())
        return;
    // Has to come before AppPanel::setSetup(), while setup() still returns the old setup;
    // afterwards the old one could no longer be reached to remove the listener.
    if (listening_ && this->setup())
        this->setup()->removeSetupListener(this);
    listening_ = false;
    AppPanel::setSetup(setup);
    if (setup) {
        setup->addSetupListener(this);
        listening_ = true;
        library_->setSource(std::make_shared<ScreenLibrarySourceSetup>(CacheContext::current(), setup));
    } else {
        // Without a setup the library gets an empty source in place of the one built on the
        // previous setup.
        library_->setSource(std::make_shared<ScreenLibrarySourceNull>());
    }
}

ScreenPage* ScreensTab::selectedPage() const
{
    // A negative number means no selection. It is tested before the cast, since -1 as a 16-bit
    // unsigned value would ask for page 65535.
    const int number = library_->selectedPageNumber();
    if (!setup() || number < 0)
        return nullptr;
    return setup()->screen().page(static_cast<std::uint16_t>(number));
}

// Marks the library stale and refreshes at once only if the page is visible. Three changes while
// it is hidden set the flag three times, yet showing the page then runs one refresh and refreshes_
// rises by 1.
void ScreensTab::endUpdate(bool changed)
{
    if (!changed)
        return;
    refreshPending_ = true;
    if (IsShownOnScreen())
        runPendingRefresh();
}

void ScreensTab::runPendingRefresh()
{
    if (!refreshPending_)
        return;
    // Cleared before the refresh, so a change reported while it runs marks the library stale again
    // instead of being wiped out afterwards.
    refreshPending_ = false;
    ++refreshes_;
    library_->refresh();
}

void ScreensTab::clearScreen()
{
    ScreenPage* page = selectedPage();
    if (!page || !setup())
        return;
    // The scope must stay alive across the clear, so that the removal of all the gauges is
    // gathered under one undo entry that names the screen.
    SetupUndoScope macro(*setup(), vork::FormatArgs(vork::translate("Clear Screen %0")).arg(Screen::shortName(*setup(), page->number())).str());
    page->gaugeModel().clear();
}

void ScreensTab::duplicateScreen()
{
    // The leading :: is needed: without it the name would resolve to this member function, which
    // takes no arguments.
    if (ScreenPage* page = selectedPage())
        ::duplicateScreen(this, *page, CacheContext::current(), &UserSettings::instance());
}

void ScreensTab::importScreen()
{
    // The cache is dereferenced for the import, so both it and the page must exist; otherwise the
    // command does nothing.
    ScreenPage* page = selectedPage();
    CacheContext* cache = CacheContext::current();
    if (page && cache)
        ::importScreen(this, *page, *cache, &UserSettings::instance());
}

void ScreensTab::exportScreen()
{
    if (ScreenPage* page = selectedPage())
        exportPage(*page, this);
}

void ScreensTab::enableScreen()
{
    ScreenPage* page = selectedPage();
    if (page && page->supportsEnable())
        page->toggleEnabled();
}

bool ScreensTab::canEnableScreen()
{
    ScreenPage* page = selectedPage();
    return page && page->supportsEnable();
}

// Words the caption for what a click will do: an enabled page gives "Disable ...", a disabled one
// "Enable ...". An empty result means there is no page or it cannot be switched, and
// fillContextMenu() then leaves the entry out.
vork::String ScreensTab::enableCaption() const
{
    ScreenPage* page = selectedPage();
    if (!page || !page->supportsEnable())
        return vork::String();
    // setup() is not null here, because selectedPage() returns no page without one.
    const vork::String shown = Screen::displayName(*setup(), page->item().get(), page->number());
    return vork::FormatArgs(vork::translate(page->isEnabled() ? "Disable %0" : "Enable %0")).arg(shown).str();
}

void ScreensTab::fillContextMenu(vork::gui::wx::MenuPopup& menu, int, wxContextMenuEvent*)
{
    // The order of the ids is the order in the menu; an action that is not found is skipped.
    for (const char* id : { "actions/screenClear", "actions/screenDuplicate", "actions/screenImport", "actions/screenExport" })
        if (vork::gui::wx::UiAction* action = mainAction(id))
            action->addToPopup(menu);
    const vork::String caption = enableCaption();
    if (caption.empty())
        return;
    // The new caption goes on the item just added to this popup, not on the action.
    if (vork::gui::wx::UiAction* action = mainAction("actions/screenEnable"))
        if (vork::gui::wx::MenuItem* item = action->addToPopup(menu))
            item->SetItemLabel(wxString(caption));
}

// Only an editor page gets its title replaced, by the name of the page on its canvas; for other
// windows the cast gives null and the title stays as passed in.
void ScreensTab::transformTitle(wxWindow* page, vork::String& title)
{
    if (auto* design = dynamic_cast<ScreensTabPanel*>(page))
        title = design->editor()->canvas().pageDisplayName();
}

// --- the editor page

ScreensTabPanel::ScreensTabPanel(wxWindow* parent)
    : AppPanel(parent, wxTAB_TRAVERSAL, "AppPanel")
    , selectionModel_(new SelectionPropertyModel)
{
    // Set before the child panels are built, so a lookup made while they are constructed already
    // reaches the main window's actions.
    setScreenActionLookup([](const std::string& id) { return mainAction(id.c_str()); });
    // May be null. The layout then counts as unlocked, and later uses test for it.
    lockAction_ = mainAction("actions/lockLayout");
    editor_ = new ScreenEditor(this, &UserSettings::instance(), CacheContext::current());
    form_ = new PropertyForm(this);
    tree_ = new GaugeTreePanel(this);
    auto* top = new vork::gui::wx::Panel(this, 0);
    top->setBackgroundSmartColour(vork::gui::wx::SmartColour(vork::gui::wx::SmartColour(12).colour()));
    top_ = top;
    lock_ = new LayoutLockedWarning(top, lockAction_);
    palette_ = new GaugeListPanel(top);
    // Equal minimum and maximum heights pin the palette to one row plus one pixel, while -1 leaves
    // its greatest width open.
    const int paletteHeight = palette_->rowHeight() + 1;
    palette_->SetMinSize(wxSize(10, paletteHeight));
    palette_->SetMaxSize(wxSize(-1, paletteHeight));
    auto* topRow = new wxBoxSizer(wxHORIZONTAL);
    topRow->Add(lock_, 0, wxEXPAND);
    topRow->Add(palette_, 1, wxEXPAND);
    top->SetSizer(topRow);
    // Takes the taller of palette and warning, so the strip keeps its height, and the canvas below
    // its place, when locking hides the palette. With a row of 32 and a warning of 28 it is 33
    // high.
    top->SetMinSize(wxSize(-1, std::max(paletteHeight, lock_->GetBestSize().y)));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxEXPAND);
    column->Add(editor_, 1, wxEXPAND);
    // The splitters are nested: main_ holds the canvas column and the form, left_ holds the tree
    // and main_. From left to right that gives tree, canvas, form, and main_ must be complete
    // before left_ takes it as a pane.
    main_ = new vork::gui::wx::SplitterLayout(this);
    main_->setContentsLeast(true);
    main_->setPanes(column, form_);
    main_->setSizes(-1, static_cast<int>(vork::gui::wx::dpiScale(this, 250u)));
    // a tree narrower than this shows nothing of its names: when the page is too narrow for every
    // pane, the canvas column gives way instead (the form keeps its width too)
    tree_->SetMinSize(wxSize(static_cast<int>(vork::gui::wx::dpiScale(this, 120u)), tree_->GetMinSize().y));
    left_ = new vork::gui::wx::SplitterLayout(this);
    left_->setContentsLeast(true);
    left_->setPanes(tree_, main_, true);
    left_->setSizes(static_cast<int>(vork::gui::wx::dpiScale(this, 250u)), -1);
    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(left_, 1, wxEXPAND | wxALL, static_cast<int>(vork::gui::wx::dpiScale(this, 5u)));
    SetSizer(page);
    // Restored after the panes and their starting widths of 250 scaled units are set, so that a
    // saved state has the last word.
    main_->restoreState(UserSettings::instance().getValue(kMainSplitterKey).toString());
    left_->restoreState(UserSettings::instance().getValue(kLeftSplitterKey).toString());
    // the drop-down lists' widths below the canvas settle once the toolkit has drawn them
    measureAgainOnceDrawn(this, this);

    ScreenPanel& canvas = editor_->canvas();
    canvas.setPackageSaver(&savePackageThroughMainWindow);
    // Page changes made in the editor arrive here and are passed on to the tree and the property
    // model.
    editor_->currentPageChanged.connect(this, [this](std::uint16_t number) { onPageShown(number); });
    editor_->pageButtonClicked.connect(this, [this] { selectScreen(); });
    canvas.enterPressed.connect(this, [this] { form_->focusFirstEditor(); });
    canvas.placementDone.connect(this, [this] { palette_->clearSelection(); });
    palette_->setPlacementTarget(&canvas);
    palette_->gaugeActivated.connect(this, [this](std::uint16_t type) { editor_->addGaugeOfType(type); });
    palette_->selectionChanged.connect(this, [this] { updatePlacementType(); });
    if (lockAction_)
        lockAction_->toggled.connect(this, [this](bool locked, vork::gui::wx::ActionEventArgs&) { applyLayoutLock(locked); });
    // The signal reports only later toggles, so the state the action already has is applied once
    // by hand.
    applyLayoutLock(lockAction_ && lockAction_->isChecked());
    form_->setModel(selectionModel_.get());
}

// The smallest page size at which no pane is cut. Widths add up because the panes stand side by
// side: tree 120, sash 5, column 500, sash 5, form 200 and border 10 need 840. For the height the
// largest demand decides.
wxSize ScreensTabPanel::leastRoom() const
{
    using vork::gui::wx::SplitterLayout;
    // Both sides of the 5-unit border the constructor puts around left_; the two values must be
    // kept the same.
    const int border = 2 * static_cast<int>(vork::gui::wx::dpiScale(this, 5u));
    const wxSize tree = SplitterLayout::contentsLeastOf(tree_);
    const wxSize form = SplitterLayout::contentsLeastOf(form_);
    // the column at least as wide as its lock warning and every tile of the palette, the bar below
    // the canvas and the canvas's scroll bars: a narrower page scrolls, nothing of them is cut
    const int palette = palette_->IsShown() ? palette_->rowWidth() : 0;
    // The parts of the column lie above one another, so the widest one decides. Warning and
    // palette share a row and are summed; a hidden palette adds 0.
    const int column = std::max({ main_->minimumPane(), SplitterLayout::contentsLeastOf(top_).x,
        lock_->GetBestSize().x + palette, editor_->toolbar()->GetBestSize().x,
        SplitterLayout::contentsLeastOf(editor_->canvas().GetParent()).x });
    const int width = tree.x + left_->sashWidth() + column + main_->sashWidth() + form.x + border;
    const wxSize contents = SplitterLayout::contentsLeastOf(const_cast<ScreensTabPanel*>(this));
    return wxSize(width, std::max({ tree.y + border, form.y + border, contents.y }));
}

ScreensTabPanel::~ScreensTabPanel()
{
    // Read here because the splitters are still there; the base class destructor tears down the
    // windows and sizers after this body.
    UserSettings::instance().setValue(kMainSplitterKey, main_->saveState());
    UserSettings::instance().setValue(kLeftSplitterKey, left_->saveState());
    // The action belongs to the main window's set and can outlive this page; a toggle after that
    // would call into a destroyed panel.
    if (lockAction_)
        lockAction_->toggled.disconnect(this);
    if (ScreenListPopup* popup = popup_.get())
        popup->Destroy();
    // Members are released before the base class destroys the child windows, so form_ outlasts
    // this panel's hold on selectionModel_ and must let go of it first.
    form_->setModel(nullptr);
}

void ScreensTabPanel::setSetup(std::shared_ptr<Setup> setup)
{
    // The popup was built with the old setup. It is dropped here, and the next selectScreen()
    // makes one for the new setup.
    if (ScreenListPopup* popup = popup_.get())
        popup->Destroy();
    // Destroy() may delete the window later, so the reference is cleared now to keep
    // selectScreen() from reusing a dying popup.
    popup_ = nullptr;
    AppPanel::setSetup(setup);
    editor_->setSetup(setup);
    tree_->setSetup(setup);
    palette_->setSetup(setup);
    // The tree and the model ask the canvas for its page, so they follow only after the editor has
    // the new setup and the canvas is refreshed.
    ScreenPanel& canvas = editor_->canvas();
    canvas.refresh();
    tree_->setPage(canvas.currentPage());
    selectionModel_->setPage(canvas.page(), setup);
}

void ScreensTabPanel::onPageShown(std::uint16_t number)
{
    tree_->setPage(number);
    selectionModel_->setPage(editor_->canvas().page(), setup());
}

void ScreensTabPanel::showPage(std::uint16_t number)
{
    // The side panes are given the page the canvas reports afterwards, not the requested number,
    // so they agree with the canvas even if it did not switch.
    editor_->canvas().showPage(number);
    onPageShown(editor_->canvas().currentPage());
}

// Shows the page of a gauge and selects the gauge. location must be null or point at a SetupItem,
// as the cast checks nothing. Null, an item that is not a gauge, or a gauge without a numbered
// parent gives false and leaves the page as it is.
bool ScreensTabPanel::showItem(const void* location)
{
    auto* item = const_cast<SetupItem*>(static_cast<const SetupItem*>(location));
    if (!item || !setup() || item->tid() != TID_GAUGE)
        return false;
    SetupItemPtr parent = item->parentItem();
    // The page number is stored on the gauge's parent: a parent with 7 brings up page 7. Here 0
    // stands for both no parent and no number.
    const std::uint16_t number = parent ? parent->getValueT<std::uint16_t>(VID_IDNUM, 0) : 0;
    if (number == 0)
        return false;
    showPage(number);
    return editor_->canvas().selectGaugeOfItem(item);
}

bool ScreensTabPanel::focusInPropertyForm() const
{
    return windowWithin(wxWindow::FindFocus(), form_);
}

// Works in two steps: from the property form it only moves the focus back to the canvas and keeps
// the gauges selected; called again from there, it clears the selection.
void ScreensTabPanel::selectNone()
{
    if (focusInPropertyForm()) {
        editor_->canvas().SetFocusFromKbd();
        return;
    }
    editor_->canvas().selectNone();
}

bool ScreensTabPanel::canDelete()
{
    return focusInPropertyForm() || editor_->canvas().canDelete();
}

bool ScreensTabPanel::deleteSelection(bool checkState)
{
    // While the focus is in the form, a delete must not remove the selected gauges behind it;
    // false reports that nothing was deleted.
    if (focusInPropertyForm())
        return false;
    return editor_->canvas().deleteSelection(checkState);
}

void ScreensTabPanel::clearScreen()
{
    editor_->canvas().clearScreen();
}

void ScreensTabPanel::importScreen()
{
    ScreenPage* page = editor_->canvas().page();
    CacheContext* cache = CacheContext::current();
    if (page && cache)
        ::importScreen(this, *page, *cache, &UserSettings::instance());
}

void ScreensTabPanel::exportScreen()
{
    // whatever has the focus on the page: the page the editor shows
    editor_->canvas().exportScreenPage();
}

bool ScreensTabPanel::canExportScreen()
{
    return editor_->canvas().canExportScreen();
}

void ScreensTabPanel::duplicateScreen()
{
    editor_->canvas().duplicateScreen();
}

bool ScreensTabPanel::canDuplicateScreen()
{
    return editor_->canvas().canDuplicateScreen();
}

void ScreensTabPanel::enableScreen()
{
    editor_->canvas().enableScreen();
}

bool ScreensTabPanel::canEnableScreen()
{
    return editor_->canvas().canEnableScreen();
}

void ScreensTabPanel::selectNext()
{
    editor_->canvas().selectNext();
}

void ScreensTabPanel::selectPrevious()
{
    editor_->canvas().selectPrevious();
}

void ScreensTabPanel::cut()
{
    editor_->canvas().cut();
}

void ScreensTabPanel::copy()
{
    editor_->canvas().copy();
}

void ScreensTabPanel::paste()
{
    editor_->canvas().paste();
}

bool ScreensTabPanel::canCut()
{
    return editor_->canvas().canCut();
}

bool ScreensTabPanel::canCopy()
{
    return editor_->canvas().canCopy();
}

bool ScreensTabPanel::canPaste()
{
    return editor_->canvas().canPaste();
}

void ScreensTabPanel::selectAll() { editor_->canvas().selectAll(); }
bool ScreensTabPanel::canSelectAll() { return editor_->canvas().canSelectAll(); }
// Also true with the focus in the form, because selectNone() then has the focus to move even if no
// gauge is selected.
bool ScreensTabPanel::canSelectNone() { return focusInPropertyForm() || editor_->canvas().canSelectNone(); }
void ScreensTabPanel::group() { editor_->canvas().group(); }
void ScreensTabPanel::ungroup() { editor_->canvas().ungroup(); }
void ScreensTabPanel::raiseSelection() { editor_->canvas().raiseSelection(); }
void ScreensTabPanel::lowerSelection() { editor_->canvas().lowerSelection(); }
void ScreensTabPanel::raiseSelectionToTop() { editor_->canvas().raiseSelectionToTop(); }
void ScreensTabPanel::lowerSelectionToBottom() { editor_->canvas().lowerSelectionToBottom(); }
bool ScreensTabPanel::canGroup() { return editor_->canvas().canGroup(); }
bool ScreensTabPanel::canUngroup() { return editor_->canvas().canUngroup(); }
bool ScreensTabPanel::canRaise() { return editor_->canvas().canRaise(); }
bool ScreensTabPanel::canLower() { return editor_->canvas().canLower(); }
bool ScreensTabPanel::canRaiseToTop() { return editor_->canvas().canRaiseToTop(); }
bool ScreensTabPanel::canLowerToBottom() { return editor_->canvas().canLowerToBottom(); }

// The popup is made on first use and then reused until setSetup() drops it or it is destroyed. A
// page chosen in it comes back through showPage(), so canvas, tree and properties change together.
void ScreensTabPanel::selectScreen()
{
    if (!popup_.get()) {
        auto* popup = new ScreenListPopup(this, setup(), CacheContext::current(), &UserSettings::instance());
        popup_ = popup;
        popup->pageChosen.connect(this, [this](std::uint16_t number) { showPage(number); });
    }
    popup_->Show();
    popup_->showPage(editor_->canvas().currentPage());
}

void ScreensTabPanel::updatePlacementType()
{
    ScreenPanel& canvas = editor_->canvas();
    // A hidden palette hands the canvas 0 instead of its current type, so a gauge type picked
    // before locking does not stay ready for placement.
    canvas.setPlacementType(palette_->IsShown() ? palette_->currentGaugeType() : 0);
    canvas.Refresh();
}

// Passes the lock to the warning, the canvas and the tree each time, but shows or hides the
// palette only on a real change.
void ScreensTabPanel::applyLayoutLock(bool locked)
{
    lock_->setLocked(locked);
    editor_->canvas().setLayoutLocked(locked);
    tree_->setLayoutLocked(locked);
    const bool unlocked = !locked;
    // Repeating the same state, or starting unlocked with the palette already visible, skips the
    // layout work below.
    if (unlocked != palette_->IsShown()) {
        // The whole main window is frozen so the steps in between are not painted. There may be no
        // top window, or one already closing, and then the change is made without freezing.
        wxWindow* topWindow = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        const bool freeze = topWindow && !topWindow->IsBeingDeleted();
        if (freeze)
            topWindow->Freeze();
        palette_->Show(unlocked);
        // The page is laid out first so the strip has its final size; the strip then shares it out
        // between the warning and the palette.
        Layout();
        top_->Layout();
        // Must follow Show(), since it reads the palette's visibility to choose the type.
        updatePlacementType();
        // Tests the same flag as the Freeze(), because wxWidgets counts freezes and each needs
        // exactly one Thaw().
        if (freeze)
            topWindow->Thaw();
    }
}
