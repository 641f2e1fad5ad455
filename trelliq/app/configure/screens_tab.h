// The two screen pages of the configure tab. ScreensTab: the setup's screen pages as library tiles,
// where a page is picked and cleared, duplicated, imported, exported, enabled or disabled.
// ScreensTabPanel: the editor of one page, with the gauge palette and the layout lock above it, the
// gauge tree at the left and the property form of the selection at the right.
#pragma once

#include <cstdint>
#include <memory>

#include "trelliq/dock/app_panel.h"
#include "trelliq/setup/setup_node.h"
#include "vork/gui/tab_bar.h"
#include "vork/signals/guarded.h"

class GaugeListPanel;
class GaugeTreePanel;
class LayoutLockedWarning;
class PropertyForm;
class ScreenEditor;
class ScreenLibraryPanel;
class ScreenListPopup;
class ScreenPage;
class SelectionPropertyModel;

namespace vork::gui::wx {
class SplitterLayout;
class UiAction;
} // namespace vork::gui::wx

class ScreensTab : public AppPanel, public vork::gui::wx::TabBarTransformer, public SetupUpdateListener
{
public:
    explicit ScreensTab(wxWindow* parent);
    ~ScreensTab() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    /// The page of the first selected tile, or null.
    ScreenPage* selectedPage() const;
    ScreenLibraryPanel* libraryPanel() const { return library_; }
    bool refreshPending() const { return refreshPending_; }
    int refreshCount() const { return refreshes_; }

    void clearScreen() override;
    void duplicateScreen() override;
    void importScreen() override;
    void exportScreen() override;
    void enableScreen() override;
    bool canClearScreen() override { return selectedPage() != nullptr; }
    bool canDuplicateScreen() override { return selectedPage() != nullptr; }
    bool canImportScreen() override { return selectedPage() != nullptr; }
    bool canExportScreen() override { return selectedPage() != nullptr; }
    bool canEnableScreen() override;
    void fillContextMenu(vork::gui::wx::MenuPopup& menu, int second, wxContextMenuEvent* event) override;
    /// The caption of the enable item for the selected page ("Disable %0" / "Enable %0"); empty when
    /// no page that may be toggled is selected.
    vork::String enableCaption() const;

    // --- TabBarTransformer: a design page is titled by the page it shows
    void transformTitle(wxWindow* page, vork::String& title) override;
    void transformToolTip(wxWindow*, vork::String&) override { }

    // --- SetupUpdateListener
    void beginUpdate() override { }
    void endUpdate(bool changed) override;

    /// The page number of an activated tile.
    vork::Signal<int> pageActivated;

private:
    void runPendingRefresh();

    ScreenLibraryPanel* library_ = nullptr;
    bool refreshPending_ = false;
    bool listening_ = false;
    int refreshes_ = 0;
};

class ScreensTabPanel : public AppPanel
{
public:
    explicit ScreensTabPanel(wxWindow* parent);
    ~ScreensTabPanel() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    /// Shows the page in the editor and the gauge tree.
    void showPage(std::uint16_t number);
    bool showItem(const void* location) override;

    void selectNone() override;
    bool canDelete() override;
    bool deleteSelection(bool checkState) override;
    void clearScreen() override;
    void importScreen() override;
    void exportScreen() override;
    void selectScreen() override;
    bool canClearScreen() override { return true; }
    bool canImportScreen() override { return true; }
    /// The editor's page, whatever has the focus on the page.
    bool canExportScreen() override;
    // The commands of the canvas run on it wherever the focus is on the page, or nowhere (a script's
    // call): a screen's duplicate and enabling, the next or previous gauge, the clipboard's commands
    // (a form field's own keys still copy and paste its text).
    void duplicateScreen() override;
    bool canDuplicateScreen() override;
    void enableScreen() override;
    bool canEnableScreen() override;
    void selectNext() override;
    void selectPrevious() override;
    bool canSelectNextPrevious() override { return true; }
    void cut() override;
    void copy() override;
    void paste() override;
    bool canCut() override;
    bool canCopy() override;
    bool canPaste() override;
    // the canvas's selection and order commands too
    void selectAll() override;
    bool canSelectAll() override;
    bool canSelectNone() override;
    void group() override;
    void ungroup() override;
    void raiseSelection() override;
    void lowerSelection() override;
    void raiseSelectionToTop() override;
    void lowerSelectionToBottom() override;
    bool canGroup() override;
    bool canUngroup() override;
    bool canRaise() override;
    bool canLower() override;
    bool canRaiseToTop() override;
    bool canLowerToBottom() override;

    /// Applies the lock action's state: the warning when locked, the palette when not.
    void applyLayoutLock(bool locked);
    /// The palette's type while it is shown, else 0, to the canvas.
    void updatePlacementType();
    bool focusInPropertyForm() const;

    ScreenEditor* editor() const { return editor_; }
    PropertyForm* propertyForm() const { return form_; }
    LayoutLockedWarning* lockWarning() const { return lock_; }
    GaugeListPanel* palette() const { return palette_; }
    GaugeTreePanel* gaugeTree() const { return tree_; }
    ScreenListPopup* popup() const { return popup_.get(); }
    SelectionPropertyModel& selectionModel() const { return *selectionModel_; }
    vork::gui::wx::SplitterLayout* mainSplitter() const { return main_; }
    vork::gui::wx::SplitterLayout* leftSplitter() const { return left_; }
    /// The room the page needs at least: the gauge tree and the form whole, the canvas column at
    /// its least (the column gives way first), the height its contents need.
    wxSize leastRoom() const;

private:
    void onPageShown(std::uint16_t number);

    ScreenEditor* editor_ = nullptr;
    PropertyForm* form_ = nullptr;
    LayoutLockedWarning* lock_ = nullptr;
    GaugeListPanel* palette_ = nullptr;
    GaugeTreePanel* tree_ = nullptr;
    wxWindow* top_ = nullptr;
    vork::gui::wx::SplitterLayout* main_ = nullptr;
    vork::gui::wx::SplitterLayout* left_ = nullptr;
    vork::GuardedPtr<ScreenListPopup> popup_;
    vork::RefCountedGuardedPtr<SelectionPropertyModel> selectionModel_;
    vork::gui::wx::UiAction* lockAction_ = nullptr;
};
