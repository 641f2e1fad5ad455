// The screen library panel.
#include "trelliq/screens/gui/library_panel.h"

#include <algorithm>

#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/wrapsizer.h>
#include <wx/stattext.h>

#include "trelliq/common/cache_context_base.h"
#include "trelliq/common/help_ids.h"
#include "trelliq/screens/gui/library_tile_renderer.h"
#include "trelliq/screens/gui/tags_filter_selector.h"
#include "trelliq/screens/library/library_model.h"
#include "vork/base/format.h"
#include "vork/grid/grid_find.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/window_help.h"
#include "vork/model/hide_proxy.h"
#include "vork/model/reflow_proxy.h"
#include "vork/model/sort_policy_generic.h"
#include "vork/model/sort_proxy.h"
#include "vork/settings/settings_property.h"
#include "vork/stream/archive.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"

namespace {

// Shows the screens of a library source as tiles that can be filtered, sorted and chosen. Rows
// pass from the model through a hiding, a sorting and a reflowing proxy to the grid, while the
// chosen screens are kept as items in selected_, since positions change with each new order.
// Changes of filter or order therefore run inside keepingChosenTiles, which silences selection
// reports and then has restoreSelection find the items again. A reset of the model counts the tags
// anew and restores the selection in the same way.
int panelScaled(const wxWindow* window, int length)
{
    return static_cast<int>(vork::gui::wx::dpiScale(window, static_cast<unsigned>(length)));
}

/// The header's row, wrapped: laid out, in as many rows as the width it is given takes; measured for
/// a least size, in as many as it takes at its narrowest (its widest item's width). Measured by the
/// width it was last laid out at, a least size taken while the panel was wide counts one row, and
/// once the panel is narrowed the rows below take the grid's room.
class HeaderRowSizer final : public wxWrapSizer
{
public:
    HeaderRowSizer()
        : wxWrapSizer(wxHORIZONTAL)
    {
    }
    wxSize CalcMin() override
    {
        // The flag is clear just after a parent has announced a width, and the base class must
        // then measure for that width. Otherwise the widest shown item is announced instead: with
        // items 60, 150 and 240 wide the rows are counted for a width of 240.
        if (m_lastUsed) {
            int widest = 0;
            for (wxSizerItem* item : GetChildren())
                if (item->IsShown()) {
                    // Brings the item's minimum size up to date before it is read on the next
                    // line.
                    item->CalcMin();
                    widest = std::max(widest, item->GetMinSizeWithBorder().x);
                }
            wxWrapSizer::InformFirstDirection(wxHORIZONTAL, widest, 0);
        }
        return wxWrapSizer::CalcMin();
    }
};

} // namespace

// The header controls exist only without NoHeader, and each check box only with its own option.
// Their pointers stay null otherwise, so the other methods test them before use.
ScreenLibraryPanel::ScreenLibraryPanel(wxWindow* parent, const int& options)
    : vork::gui::wx::Panel(parent, wxTAB_TRAVERSAL), options_(options), model_(new ScreenLibraryModel),
      hide_(new vork::ModelProxyHide), sort_(new vork::ModelProxySort), reflow_(new vork::ModelProxyReflow),
      tagModel_(new TagFilterModel)
{
    trelliq_help::helpIds(); // the ids are registered before the first window asks
    const bool header = (options & NoHeader) == 0;
    const int spacing = panelScaled(this, 5);
    wxSizer* headerRow = nullptr;
    wxStaticText* sortLabel = nullptr;
    wxStaticText* tagLabel = nullptr;
    if (header) {
        headerRow = new HeaderRowSizer;
        sortLabel = new vork::gui::wx::Label(this, vork::translate("Sorting"));
        sortSelector_ = new ScreenLibrarySortSelector(this);
        tagLabel = new vork::gui::wx::Label(this, vork::translate("Tag Filter"));
        tagSelector_ = new TagsFilterSelector(this);
        tagSelector_->SetMinSize(wxSize(panelScaled(this, 240), -1));
        headerRow->Add(sortLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxBOTTOM, spacing);
        headerRow->Add(sortSelector_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * spacing);
        headerRow->Add(tagLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, spacing);
        headerRow->Add(tagSelector_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * spacing);
        if (options & HideDuplicatesBox) {
            hideDuplicates_ = new vork::gui::wx::CheckBox(this, vork::translate("Hide Duplicates"));
            hideDuplicates_->SetValue(true);
            headerRow->Add(hideDuplicates_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * spacing);
        }
        if (options & HideFullSetupsBox) {
            hideFullSetups_ = new vork::gui::wx::CheckBox(this, vork::translate("Hide full setup files"));
            hideFullSetups_->SetValue(true);
            headerRow->Add(hideFullSetups_, 0, wxALIGN_CENTER_VERTICAL);
        }
        hiddenNote_ = new vork::gui::wx::Label(this, vork::String());
        hiddenNote_->Hide();
    } else {
        fixedHideDuplicates_ = (options & HideFullSetupsBox) != 0;
        fixedHideDefaultPages_ = (options & HideDefaultPages) != 0;
    }

    grid_ = new vork::gui::wx::ModelGrid(this, wxVSCROLL | wxHSCROLL);
    if (sortSelector_) {
        std::vector<ScreenLibrarySortMode> modes { ScreenLibrarySortMode::None, ScreenLibrarySortMode::NameAsc,
            ScreenLibrarySortMode::NameDesc };
        if (options & FileSortModes)
            modes.insert(modes.end(), { ScreenLibrarySortMode::DateDesc, ScreenLibrarySortMode::DateAsc,
                                          ScreenLibrarySortMode::FileNameAsc, ScreenLibrarySortMode::FileNameDesc });
        for (ScreenLibrarySortMode mode : modes)
            sortSelector_->appendValue(vork::translate(sortModeLabel(mode)), mode);
        sortSelector_->selectValue(ScreenLibrarySortMode::None);
    }

    // Filtering comes before sorting, so the rows the sort proxy compares are rows of hide_ and
    // not of the model. The reflow comes last, as it only breaks the finished list into columns.
    hide_->setSource(model_.get());
    sort_->setSource(hide_.get());
    reflow_->setSource(sort_.get());
    grid_->setModel(reflow_.get());

    renderer_ = new ScreenLibraryModelRenderer(model_.get());
    renderer_->layout().showFileDetails = (options & FileSortModes) != 0;
    grid_->setDefaultRenderer(vork::RCPtr<vork::gui::wx::IGridCellRenderer>(renderer_.get()));
    grid_->setAxesSpacing(0);
    grid_->setColumnAxisValue(static_cast<float>(panelScaled(this, 48)));
    grid_->enableToolTips(true);
    wxFont font = grid_->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    // Four fifths of the grid's own size, cut to whole points but at least 1: 10 becomes 8, 9
    // becomes 7.
    font.SetPointSize(std::max(1, static_cast<int>(font.GetPointSize() * 0.8)));
    grid_->SetFont(font);

    const vork::gui::wx::SmartColour background = libraryColour("ScreenLibraryBackground", wxColour(0xE8, 0xE8, 0xE8));
    grid_->setBackgroundSmartColour(background);
    setBackgroundSmartColour(background);
    if (sortLabel) {
        vork::gui::wx::setWindowHelp("ScreenLibraryPanel/sortingLabel", sortLabel);
        vork::gui::wx::setWindowHelp("ScreenLibraryPanel/sortingSelector", sortSelector_);
        vork::gui::wx::setWindowHelp("ScreenLibraryPanel/tagFilterLabel", tagLabel);
        vork::gui::wx::setWindowHelp("ScreenLibraryPanel/tagFilterSelector", tagSelector_);
    }
    vork::gui::wx::setWindowHelp("ScreenLibraryPanel/hideDuplicates", hideDuplicates_);
    vork::gui::wx::setWindowHelp("ScreenLibraryPanel/hideFullSetupFiles", hideFullSetups_);
    vork::gui::wx::setWindowHelp("ScreenLibraryPanel/itemGrid", grid_);

    auto* box = new wxBoxSizer(wxVERTICAL);
    if (headerRow)
        box->Add(headerRow, 0, wxEXPAND | wxALL, spacing);
    if (hiddenNote_)
        box->Add(hiddenNote_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    box->Add(grid_, 1, wxEXPAND);
    SetSizer(box);

    grid_->sourceSelectionChanged.connect(this, [this](const vork::ModelSelection&) { onSelectionChanged(); });
    grid_->sourceIndexActivated.connect(this, [this](vork::ModelIndex index) { onTileDoubleClicked(index); });
    // The key event climbs from the focused window through its parents, so this handler sees only
    // keys pressed inside the grid.
    grid_->Bind(wxEVT_CHAR_HOOK, &ScreenLibraryPanel::onCharHook, this);
    // Return takes the chosen tile (onCharHook), letters choose one by its name
    find_ = std::make_unique<vork::gui::wx::GridKbdFindController>();
    find_->setTiles(true);
    find_->attach(grid_);
    // the keyboard arriving in the tiles marks the first one, which Return then takes
    grid_->viewport()->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        vork::Model* shown = grid_->model();
        if (grid_->selection().isEmpty() && shown && shown->rowCount() > 0)
            grid_->setSelection(vork::ModelSelection(vork::ModelIndex(0, 0)));
    });
    grid_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        relayoutTiles();
    });
    if (tagSelector_) {
        tagSelector_->filterChanged.connect(this, [this] { onFilterChanged(); });
        sortSelector_->valueChanged.connect(this, [this](ScreenLibrarySortMode) { onSortChanged(); });
    }
    for (vork::gui::wx::CheckBox* check : { hideDuplicates_, hideFullSetups_ })
        if (check)
            check->toggled.connect(this, [this](bool) { onFilterChanged(); });
    Bind(wxEVT_UPDATE_UI, &ScreenLibraryPanel::onUpdateUi, this);
    // the tags are counted again once per reset of the model, which gathers a burst of list
    // changes into one
    model_->modelReset.connect(this, [this] {
        refreshTags();
        restoreSelection();
    });
    // The proxy asks which rows to hide, hence the negation.
    hide_->setFilter([this](const vork::Model*, int row) { return !isItemVisible(row); });
    if (hiddenNote_) {
        hide_->modelReset.connect(this, [this] { updateHiddenNote(); });
        hide_->rowsInserted.connect(this, [this](const vork::ModelIndex&, int, int) { updateHiddenNote(); });
        hide_->rowsRemoved.connect(this, [this](const vork::ModelIndex&, int, int) { updateHiddenNote(); });
        // a screen read in the background can show or hide itself (its picture makes it a duplicate)
        hide_->dataChanged.connect(this, [this](const vork::ModelSelection&, const vork::Model*) { updateHiddenNote(); });
    }
    // Applies the starting state of the check boxes, which are ticked before their signals are
    // connected.
    onFilterChanged();
    relayoutTiles();
}

ScreenLibraryPanel::~ScreenLibraryPanel()
{
    // nothing is reported while the panel comes apart
    grid_->sourceSelectionChanged.disconnect(this);
    grid_->sourceIndexActivated.disconnect(this);
    model_->modelReset.disconnect(this);
    hide_->modelReset.disconnect(this);
    hide_->rowsInserted.disconnect(this);
    hide_->rowsRemoved.disconnect(this);
    hide_->dataChanged.disconnect(this);
    // The grid is a child window and is destroyed only after this class's members, so it must let
    // go of the proxies first.
    grid_->setModel(nullptr);
    model_->setSource(nullptr);
    // The sort proxy was given a bare pointer to the policy that sortPolicy_ owns, so it is
    // cleared before that owner goes.
    sort_->setSortPolicy(nullptr);
}

void ScreenLibraryPanel::setSource(ScreenLibrarySourcePtr source)
{
    grid_->clearSelection();
    selected_.clear();
    // the tags of the source before are not this one's: a filter kept over them would hide every screen
    if (source_ && source != source_ && tagSelector_ && tagSelector_->state().enabled) {
        // Only a change from one source to another clears the filter. One restored from the
        // settings before the first source is set stays.
        TagFilterState off = tagSelector_->state();
        off.enabled = false;
        off.tags.clear();
        tagSelector_->setState(off);
    }
    // Stored before the model gets it, because the handler of the model's reset reads source_.
    source_ = std::move(source);
    model_->setSource(source_); // its reset counts the tags
}

void ScreenLibraryPanel::refresh()
{
    if (source_)
        source_->refresh();
    refreshTags();
}

// The old counts are cleared before the source adds its own, or tags would be counted twice.
// Without a source the tag model is emptied.
void ScreenLibraryPanel::refreshTags()
{
    if (!tagSelector_)
        return;
    tagModel_->clearCounts();
    if (source_)
        source_->collectTags(*tagModel_);
    else
        tagModel_->reset();
    tagSelector_->setTags(*tagModel_);
}

void ScreenLibraryPanel::selectItem(const ScreenLibraryItem* item)
{
    if (!source_) {
        grid_->clearSelection();
        return;
    }
    vork::ModelSelection selection;
    // An item the source does not hold has a negative row; the selection then stays empty and the
    // grid shows nothing chosen.
    const int row = source_->rowOf(item);
    if (row >= 0)
        selection.select(model_->index(row, 0));
    grid_->selectSource(selection);
}

int ScreenLibraryPanel::selectedPageNumber() const
{
    return selected_.empty() ? -1 : static_cast<int>(selected_.front()->pageId());
}

// The negative row is ruled out before the cast, which would turn it into a huge unsigned number.
// An index outside the source gives null, and callers rely on that.
ScreenLibraryItemPtr ScreenLibraryPanel::itemForIndex(const vork::ModelIndex& index) const
{
    if (!source_ || index.row() < 0 || static_cast<std::size_t>(index.row()) >= source_->count())
        return nullptr;
    return source_->getItem(index.row());
}

bool ScreenLibraryPanel::duplicatesHidden() const
{
    return fixedHideDuplicates_ || (hideDuplicates_ && hideDuplicates_->GetValue());
}

bool ScreenLibraryPanel::fullSetupsHidden() const
{
    return hideFullSetups_ && hideFullSetups_->GetValue();
}

// Takes a row of the model, not of a proxy. The conditions add up: a screen has to pass each
// active one, and the tags are compared only if nothing before has hidden it.
bool ScreenLibraryPanel::isItemVisible(int row) const
{
    ScreenLibraryItemPtr item = model_->item(row);
    if (!item)
        return false;
    bool visible = true;
    if (duplicatesHidden() && model_->isDuplicate(*item))
        visible = false;
    if (fullSetupsHidden() && !isScreenFile(*item))
        visible = false;
    if (fixedHideDefaultPages_ && item->isDefault())
        return false;
    if (visible && tagState_.enabled)
        visible = tagState_.matches(item->pageData());
    return visible;
}

// Copies the selector's state into tagState_, which isItemVisible reads for each row, so the copy
// has to be made before the filter runs again.
void ScreenLibraryPanel::onFilterChanged()
{
    if (tagSelector_)
        tagState_ = tagSelector_->state();
    const bool active = tagState_.enabled || duplicatesHidden() || fullSetupsHidden() || fixedHideDefaultPages_;
    keepingChosenTiles([this, active] {
        hide_->setFilterEnabled(active);
        hide_->refilter();
        hide_->reset();
    });
    updateHiddenNote();
}

void ScreenLibraryPanel::updateHiddenNote()
{
    if (!hiddenNote_ || IsBeingDeleted())
        return;
    // An empty list gets no note; it is for screens that exist but are all hidden.
    const int all = model_->rowCount();
    const bool hidesAll = all > 0 && hide_->rowCount() == 0;
    vork::String text;
    if (hidesAll && tagState_.enabled)
        text = vork::FormatArgs(vork::translate("The tag filter hides every screen of this list (%1 in all): "
                                                "choose other tags or (None) to see them."))
                   .argNumber(static_cast<unsigned>(all))
                   .str();
    else if (hidesAll)
        text = vork::translate("The options above hide every screen of this list.");
    // Many signals of the proxy lead here, so an unchanged note returns before the costly layout.
    if (hiddenNote_->IsShown() == hidesAll && vork::String(hiddenNote_->GetLabel()) == text)
        return;
    hiddenNote_->SetLabel(text);
    hiddenNote_->Show(hidesAll);
    Layout();
}

void ScreenLibraryPanel::onSortChanged()
{
    const ScreenLibrarySortMode mode = sortSelector_ ? sortSelector_->value() : ScreenLibrarySortMode::None;
    const int value = static_cast<int>(mode);
    // Any mode outside the range of real sort modes, None among them, restores the order of the
    // source.
    if (value < 1 || value > 6) {
        keepingChosenTiles([this] {
            sort_->setSortMode(vork::ModelSortMode::Unsorted);
            sort_->invalidate();
            sort_->reset();
        });
        return;
    }
    // The rows come from the hiding proxy and are mapped back to the model before their items are
    // fetched. If either item is missing, the addresses are compared, so the comparison still
    // gives an answer.
    auto less = [this, mode](int, int a, int b) {
        ScreenLibraryItemPtr x = model_->item(hide_->sourceRowAt(a));
        ScreenLibraryItemPtr y = model_->item(hide_->sourceRowAt(b));
        if (x && y)
            return sortsBefore(mode, *x, *y);
        return std::less<const ScreenLibraryItem*>()(x.get(), y.get());
    };
    auto policy = std::make_unique<vork::ModelSortPolicyGeneric>(less, less);
    // The proxy switches to the new policy before the assignment below destroys the old one, so it
    // never points at a deleted policy.
    sort_->setSortPolicy(policy.get());
    sortPolicy_ = std::move(policy);
    keepingChosenTiles([this] {
        sort_->setSort(0, vork::ModelSortMode::Ascending);
        sort_->invalidate();
        sort_->reset();
    });
}

// At 100% scaling and a width of 1100: 1093 is available, the height is 160, its picture width 202
// and the tile width 505, which gives 2 columns of 546. At a width of 150 only 143 is available,
// so the height drops to 112 and one column of 143 remains.
void ScreenLibraryPanel::relayoutTiles()
{
    const int m = panelScaled(this, 5);
    const int w = grid_->GetClientSize().x;
    const int avail = w - (m + 2);
    int h = panelScaled(this, 160);
    const int t = static_cast<int>(h * 1.2666666666666666);
    if (t > avail)
        h = static_cast<int>(avail / 1.2666666666666666);
    tileWidth_ = (t * 5) / 2;
    const int columns = std::max(1, tileWidth_ > 0 ? w / tileWidth_ : 1);
    reflow_->setColumnCount(columns);
    const int cell = avail / std::max(1, reflow_->columnCount());
    // A panel not yet laid out or very narrow leaves no room; the grid then keeps its earlier
    // sizes.
    if (cell <= 0)
        return;
    cellWidth_ = cell;
    rowHeight_ = h;
    scrollStep_ = h / 4;
    grid_->setRowSize(static_cast<float>(h));
    grid_->SetScrollRate(1, std::max(1, scrollStep_));
    grid_->setDefaultColumnSize(static_cast<float>(cell));
    for (int c = 0; c < grid_->columnCount(); ++c)
        grid_->setColumnSize(c, static_cast<float>(cell));
}

void ScreenLibraryPanel::onSelectionChanged()
{
    // Selection changes made while tiles are rearranged are not the user's, and taking them over
    // would lose the items to be restored.
    if (restoring_)
        return;
    selected_.clear();
    for (const vork::ModelIndex& index : grid_->sourceSelection())
        if (ScreenLibraryItemPtr item = itemForIndex(index))
            selected_.push_back(std::move(item));
    selectionChanged.emit(selected_);
}

void ScreenLibraryPanel::onTileDoubleClicked(const vork::ModelIndex& index)
{
    ScreenLibraryItemPtr item = itemForIndex(index);
    if (!item)
        return;
    // A listener to the first signal may close the window that holds this panel, so the second is
    // sent only if the panel still exists.
    vork::GuardedPtr<ScreenLibraryPanel> self(this);
    itemDoubleClicked.emit(item);
    if (self)
        itemActivated.emit(item);
}

void ScreenLibraryPanel::onCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) {
        event.Skip();
        return;
    }
    ScreenLibraryItemPtr item = itemForIndex(grid_->sourceSelection().at(0));
    if (!item) {
        // With no tile chosen, Return goes on to whatever else handles it.
        event.Skip();
        return;
    }
    // The event is not skipped, so Return is used up here and does not also press a default
    // button.
    itemActivated.emit(item);
}

// The busy state is polled on the toolkit's regular update events and reported only when it has
// changed. A source without a context counts as idle.
void ScreenLibraryPanel::onUpdateUi(wxUpdateUIEvent& event)
{
    event.Skip();
    CacheContext* context = source_ ? source_->cacheContext() : nullptr;
    const bool busy = context && context->isBusy();
    if (busy == busy_)
        return;
    busy_ = busy;
    busyChanged.emit(busy);
}

void ScreenLibraryPanel::restoreSelection()
{
    // Noted before the selection moves: the grid scrolls to the restored tiles only if a chosen
    // one was in view, so a user who has scrolled away stays there.
    bool visible = false;
    const vork::ModelSelection& current = grid_->selection();
    for (const vork::ModelIndex& index : current)
        if (grid_->isCellVisible(index.row(), index.column()))
            visible = true;
    const bool before = restoring_;
    restoring_ = true;
    // a chosen screen that the filter now hides is no longer chosen: no command acts on a tile
    // that does not show
    std::vector<ScreenLibraryItemPtr> kept;
    try {
        vork::ModelSelection wanted;
        for (const ScreenLibraryItemPtr& item : selected_) {
            const int row = source_ ? source_->rowOf(item.get()) : -1;
            if (row >= 0 && isItemVisible(row)) {
                wanted.add(model_->index(row, 0));
                kept.push_back(item);
            }
        }
        if (!(wanted == grid_->sourceSelection())) {
            grid_->selectSource(wanted);
            if (visible)
                grid_->ensureSelectionVisible();
        }
    } catch (...) {
        restoring_ = before;
        throw;
    }
    restoring_ = before;
    // Sent after the flag is put back, and only when a screen was dropped; a mere change of
    // position is not reported.
    if (kept.size() != selected_.size()) {
        selected_ = std::move(kept);
        selectionChanged.emit(selected_);
    }
}

void ScreenLibraryPanel::keepingChosenTiles(const std::function<void()>& reorder)
{
    // the grid keeps the chosen positions across a new order; the chosen screens are put back
    // where they went
    const bool before = restoring_;
    restoring_ = true;
    try {
        reorder();
    } catch (...) {
        restoring_ = before;
        throw;
    }
    restoring_ = before;
    // In nested calls only the outermost restores, once all the rearranging is done. On an
    // exception the flag is put back and nothing is restored.
    if (!restoring_)
        restoreSelection();
}

// Reads and writes through the same calls; a control is set only while loading. Controls this
// panel does not have are passed over. The sort mode is stored by name, so renumbering the modes
// does not break stored settings.
void ScreenLibraryPanel::serialize(vork::Archive& archive)
{
    if (!archive.beginGroup(L"v")) {
        archive.endGroup();
        return;
    }
    vork::ArchiveGroupGuard guard(archive);
    if (sortSelector_) {
        vork::String name = sortModeName(sortSelector_->value());
        if (archive.exchangeElement(L"sort", name) && archive.isLoading())
            sortSelector_->selectValue(sortModeFromName(name));
    }
    if (tagSelector_) {
        TagFilterState state = tagSelector_->state();
        if (archive.exchangeGroup(L"filter", state) && archive.isLoading())
            tagSelector_->setState(state);
    }
    auto box = [&archive](const wchar_t* name, vork::gui::wx::CheckBox* check) {
        if (!check)
            return;
        bool value = check->GetValue();
        if (archive.exchangeGroup(name, value) && archive.isLoading())
            check->SetValue(value);
    };
    box(L"hide_duplicates", hideDuplicates_);
    box(L"hide_full_setups", hideFullSetups_);
    // Filters once after all values are in.
    if (archive.isLoading())
        onFilterChanged();
}

std::shared_ptr<vork::SettingsProperty> ScreenLibraryPanel::settingsProperty(const vork::String& key)
{
    // The property is given the bare panel pointer, so it must not be used after the panel is
    // gone.
    return std::make_shared<vork::SettingsPropertyXmlImpl<ScreenLibraryPanel>>(key, this);
}
