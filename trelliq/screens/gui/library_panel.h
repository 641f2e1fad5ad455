// ScreenLibraryPanel: the screens of one library source as a grid of preview tiles, with the sort
// selector, the tag filter and the hide options above it; it keeps the selection across reloads
// and reports selection, activation and busy state. It never changes a setup itself.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "trelliq/screens/library/library_sort.h"
#include "trelliq/screens/library/library_source.h"
#include "trelliq/screens/library/tag_filter.h"
#include "vork/model/model_selection.h"
#include "vork/signals/signal.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/panel.h"

class ScreenLibraryModel;
class ScreenLibraryModelRenderer;
class TagsFilterSelector;
class wxKeyEvent;
class wxStaticText;
class wxUpdateUIEvent;

namespace vork {
class Archive;
class ModelProxyHide;
class ModelProxyReflow;
class ModelProxySort;
class ModelSortPolicy;
class SettingsProperty;
} // namespace vork

namespace vork::gui::wx {
class CheckBox;
class GridKbdFindController;
class ModelGrid;
} // namespace vork::gui::wx

using ScreenLibrarySortSelector = vork::gui::wx::DataBoundComboBoxNative<ScreenLibrarySortMode>;

class ScreenLibraryPanel : public vork::gui::wx::Panel
{
public:
    enum Option : int {
        FileSortModes = 1,
        NoHeader = 4,
        HideDuplicatesBox = 8,
        HideFullSetupsBox = 16,
        HideDefaultPages = 32,
    };

    ScreenLibraryPanel(wxWindow* parent, const int& options);
    ~ScreenLibraryPanel() override;

    /// Clears the selection and shows the source (empty: nothing).
    void setSource(ScreenLibrarySourcePtr source);
    const ScreenLibrarySourcePtr& source() const { return source_; }
    /// The source's refresh, then refreshTags.
    void refresh();
    /// Recounts the tags of the source into the tag filter selector.
    void refreshTags();
    /// Selects the item's tile (nothing for an item the source does not hold).
    void selectItem(const ScreenLibraryItem* item);
    /// The page id of the first selected item, or -1.
    int selectedPageNumber() const;
    const std::vector<ScreenLibraryItemPtr>& selectedItems() const { return selected_; }
    bool isBusy() const { return busy_; }

    /// The stored settings within the element "v": "sort", "filter", "hide_duplicates",
    /// "hide_full_setups" (each only with its control).
    void serialize(vork::Archive& archive);
    /// A settings property over serialize under the key.
    std::shared_ptr<vork::SettingsProperty> settingsProperty(const vork::String& key);

    // --- parts, for holders and tests
    ScreenLibraryModel& model() const { return *model_; }
    vork::ModelProxyHide& hideProxy() const { return *hide_; }
    vork::ModelProxySort& sortProxy() const { return *sort_; }
    vork::ModelProxyReflow& reflowProxy() const { return *reflow_; }
    vork::gui::wx::ModelGrid* grid() const { return grid_; }
    ScreenLibrarySortSelector* sortSelector() const { return sortSelector_; }
    TagsFilterSelector* tagFilterSelector() const { return tagSelector_; }
    vork::gui::wx::CheckBox* hideDuplicatesBox() const { return hideDuplicates_; }
    vork::gui::wx::CheckBox* hideFullSetupsBox() const { return hideFullSetups_; }
    /// The line that says that the filter hides every screen of the list; null without a header.
    wxStaticText* hiddenNote() const { return hiddenNote_; }
    ScreenLibraryModelRenderer& renderer() const { return *renderer_; }
    const TagFilterState& tagFilterState() const { return tagState_; }
    int tileWidth() const { return tileWidth_; }
    int cellWidth() const { return cellWidth_; }
    int rowHeight() const { return rowHeight_; }
    int scrollStep() const { return scrollStep_; }

    /// Tile size and columns for the grid's width.
    void relayoutTiles();
    /// Whether a row of the library model passes the hide options and the tag filter.
    bool isItemVisible(int row) const;
    void onFilterChanged();
    void onSortChanged();
    void onCharHook(wxKeyEvent& event);
    void onUpdateUi(wxUpdateUIEvent& event);
    void onTileDoubleClicked(const vork::ModelIndex& index);
    /// A name typed on the tiles chooses the next tile whose screen's name starts with it.
    vork::gui::wx::GridKbdFindController& finder() const { return *find_; }

    vork::Signal<const std::vector<ScreenLibraryItemPtr>&> selectionChanged;
    vork::Signal<ScreenLibraryItemPtr> itemDoubleClicked;
    vork::Signal<ScreenLibraryItemPtr> itemActivated;
    vork::Signal<bool> busyChanged;

private:
    void onSelectionChanged();
    void restoreSelection();
    /// Runs a change of the tiles' order or filter with the chosen screens kept chosen.
    void keepingChosenTiles(const std::function<void()>& reorder);
    ScreenLibraryItemPtr itemForIndex(const vork::ModelIndex& index) const;
    bool duplicatesHidden() const;
    bool fullSetupsHidden() const;
    /// Shows the hidden note while the list has screens and the filter shows none of them.
    void updateHiddenNote();

    int options_;
    int tileWidth_ = 100;
    int cellWidth_ = 0;
    int rowHeight_ = 0;
    int scrollStep_ = 0;
    ScreenLibrarySourcePtr source_;
    vork::RefCountedGuardedPtr<ScreenLibraryModel> model_;
    vork::RefCountedGuardedPtr<vork::ModelProxyHide> hide_;
    vork::RefCountedGuardedPtr<vork::ModelProxySort> sort_;
    vork::RefCountedGuardedPtr<vork::ModelProxyReflow> reflow_;
    std::unique_ptr<vork::ModelSortPolicy> sortPolicy_;
    vork::RefCountedGuardedPtr<TagFilterModel> tagModel_;
    TagFilterState tagState_;
    ScreenLibrarySortSelector* sortSelector_ = nullptr;
    TagsFilterSelector* tagSelector_ = nullptr;
    vork::gui::wx::CheckBox* hideDuplicates_ = nullptr;
    vork::gui::wx::CheckBox* hideFullSetups_ = nullptr;
    wxStaticText* hiddenNote_ = nullptr;
    bool fixedHideDuplicates_ = false;
    bool fixedHideDefaultPages_ = false;
    vork::gui::wx::ModelGrid* grid_ = nullptr;
    std::unique_ptr<vork::gui::wx::GridKbdFindController> find_;
    vork::RCPtr<ScreenLibraryModelRenderer> renderer_;
    std::vector<ScreenLibraryItemPtr> selected_;
    bool busy_ = false;
    bool restoring_ = false;
};
