// The "Image Selectors" page.
#include "trelliq/app/configure/graphic_selector_panel.h"

#include <set>

#include <wx/sizer.h>

#include "trelliq/screens/gui/graphic_selector_editor.h"
#include "trelliq/screens/gui/graphic_settings.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/splitter.h"
#include "vork/settings/settings.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"

namespace {

// The constructor reads both keys and the destructor writes them, so a renamed key loses the sash
// position already stored under the old one.
const char* const kMainSashKey = "GraphicSelectorPanel/splitter/main";
const char* const kEditorSashKey = "GraphicSelectorPanel/splitter/editor";

// An empty stored value, as on a first run, leaves the splitter as it is, so the caller must split
// it and set default sizes beforehand.
void restoreSash(vork::gui::wx::Splitter* splitter, const char* key)
{
    const vork::String stored = graphicSettings().getValue(vork::String(key)).toString();
    if (!stored.IsEmpty())
        splitter->restoreState(stored);
}

} // namespace

GraphicSelectorPanel::GraphicSelectorPanel(wxWindow* parent)
    : AppPanel(parent, wxTAB_TRAVERSAL, "GraphicSelectorPanel")
{
    using namespace vork::gui::wx;
    main_ = new Splitter(this);
    main_->setContentsLeast(true);
    auto* listPane = new Panel(main_, wxTAB_TRAVERSAL, "selectorList");
    list_ = new ModelGridAuto(listPane, wxVSCROLL | wxBORDER_THEME);
    list_->setSelectionBehavior(1);
    list_->setSelectionMode(4);
    add_ = new Button(listPane, vork::translate("Add"));
    delete_ = new Button(listPane, vork::translate("Delete"));
    const int gap = defaultSpacing();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(add_, 1, wxRIGHT, gap);
    buttons->Add(delete_, 1);
    auto* listColumn = new wxBoxSizer(wxVERTICAL);
    listColumn->Add(list_, 1, wxEXPAND);
    listColumn->Add(buttons, 0, wxEXPAND | wxTOP, gap);
    listPane->SetSizer(listColumn);

    editorSplitter_ = new Splitter(main_);
    editorSplitter_->setContentsLeast(true);
    editor_ = new GraphicSelectorEditor(editorSplitter_);
    // The empty second pane takes the width the editor does not need, so the editor's pane can be
    // sized on its own.
    auto* spare = new Panel(editorSplitter_, wxTAB_TRAVERSAL);
    editorSplitter_->split(editor_, spare, 1);
    editorSplitter_->setSizes(static_cast<int>(dpiScale(this, 640)), -1);
    main_->split(listPane, editorSplitter_, 1);
    main_->setSizes(static_cast<int>(dpiScale(this, 140)), -1);
    // Restoring comes after the default sizes; the other way round the defaults would overwrite
    // the stored positions.
    restoreSash(main_, kMainSashKey);
    restoreSash(editorSplitter_, kEditorSashKey);

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(main_, 1, wxEXPAND | wxALL, gap);
    SetSizer(page);

    // The handlers use the editor, the list and the splitters, so they are connected once all of
    // these exist.
    list_->selectionChanged.connect(this, [this] { onSelectionChanged(); });
    add_->clicked.connect(this, [this] { addSelector(); });
    delete_->clicked.connect(this, [this] { deleteSelected(); });
}

GraphicSelectorPanel::~GraphicSelectorPanel()
{
    graphicSettings().setValue(vork::String(kMainSashKey), vork::Variant(main_->saveState()));
    graphicSettings().setValue(vork::String(kEditorSashKey), vork::Variant(editorSplitter_->saveState()));
    // The grid is a child window and outlives this body and the model_ member: wxWidgets destroys
    // children in the base destructor. Detaching here keeps the grid from holding a model that
    // model_ has let go.
    list_->setModel(nullptr);
}

ChannelFilterModel* GraphicSelectorPanel::selectors() const
{
    return model_.get();
}

void GraphicSelectorPanel::setSetup(std::shared_ptr<Setup> setup)
{
    AppPanel::setSetup(setup);
    // The grid lets go of the old model before model_ is reassigned, since that assignment may
    // drop the last reference held here.
    list_->clearSelection();
    list_->setModel(nullptr);
    model_ = setup ? vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup->channelFilterModel(kSelectorFilter))
                   : vork::RefCountedGuardedPtr<ChannelFilterModel>();
    if (ChannelFilterModel* model = model_.get()) {
        model->onSourceChanged();
        list_->setModel(model);
    }
    editor_->setSetup(setup);
    // Both buttons depend only on there being a model, not on a selection; deleteSelected()
    // returns early when nothing is selected.
    add_->Enable(model_.get() != nullptr);
    delete_->Enable(model_.get() != nullptr);
}

// Rows without an object are skipped, so the result can be shorter than the selection; without a
// model it is empty.
std::vector<vork::GuardedPtr<Channel>> GraphicSelectorPanel::selectedSelectors() const
{
    std::vector<vork::GuardedPtr<Channel>> out;
    ChannelFilterModel* model = selectors();
    if (!model)
        return out;
    for (int row : list_->selection().sortedRows())
        if (UnifiedChannel* channel = model->objectAt(row))
            out.push_back(model->sourcePassing(*channel));
    return out;
}

void GraphicSelectorPanel::onSelectionChanged()
{
    const std::vector<vork::GuardedPtr<Channel>> selected = selectedSelectors();
    if (selected.size() > 1)
        editor_->showMultiple();
    else
        editor_->setSelector(selected.empty() ? vork::GuardedPtr<Channel>() : selected.front());
    // the editor's pane grows to show every column of the shown selector whole
    const int fitting = editor_->fittingWidth();
    // The pane is only widened: with a fitting width of 620, a pane of 500 becomes 620 and one of
    // 700 stays. The width is asked for after the editor got its selector, because it depends on
    // what is shown.
    if (editorSplitter_->firstSize() >= 0 && editorSplitter_->firstSize() < fitting)
        editorSplitter_->setSizes(fitting, -1);
}

bool GraphicSelectorPanel::showItem(const void* location)
{
    ChannelFilterModel* model = selectors();
    if (!model || !location)
        return false;
    // The cast from void is unchecked, so callers must pass a pointer that was converted from a
    // SetupItem pointer.
    auto* item = const_cast<SetupItem*>(static_cast<const SetupItem*>(location));
    UnifiedChannel* channel = model->findByItem(item);
    if (!channel)
        return false;
    const vork::ModelIndex index = model->indexOf(vork::GuardedPtr<UnifiedChannel>(channel));
    if (!index.isValid())
        return false;
    list_->setSelection(vork::ModelSelection(index));
    list_->ensureIndexVisible(index);
    onSelectionChanged();
    return true;
}

void GraphicSelectorPanel::addSelector()
{
    ChannelFilterModel* model = selectors();
    if (!model || !setup())
        return;
    // These pointers are only compared later, never dereferenced, so a rebuild of the list during
    // the add does no harm here.
    std::set<UnifiedChannel*> before;
    for (int row = 0, n = model->rowCount(); row < n; ++row)
        before.insert(model->objectAt(row));
    vork::ModelIndex index;
    {
        // The inner block ends the undo scope right after the add, which keeps the row search and
        // the selection outside it.
        SetupUndoScope scope(*setup(), vork::translate("Add Graphic Selector"));
        index = model->addChannel(kSelectorKind);
    }
    // With rows A, B before and A, C, B after, row 1 is chosen, as C is the first object not in
    // the earlier set.
    if (!index.isValid()) // the list was rebuilt after the add: the row that is new
        for (int row = 0, n = model->rowCount(); row < n && !index.isValid(); ++row)
            if (!before.count(model->objectAt(row)))
                index = model->index(row, 0);
    if (!index.isValid())
        return;
    list_->setSelection(vork::ModelSelection(index));
    onSelectionChanged();
}

void GraphicSelectorPanel::deleteSelected()
{
    ChannelFilterModel* model = selectors();
    if (!model || list_->selection().isEmpty())
        return;
    model->removeSelection(list_->selection());
    list_->clearSelection();
    // With the selection now empty, this hands the editor an empty pointer, so it stops showing
    // the removed selector.
    onSelectionChanged();
}
