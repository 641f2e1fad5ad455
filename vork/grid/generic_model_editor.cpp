/*
 * Builds a grid with its optional header, sort proxy, find controller and buttons from one set of
 * flags, then keeps them in step. The create call must come before the methods that use the grid,
 * since it sets the pointers they share. Button clicks go through virtual handlers that first
 * commit an open cell edit and then change the model, mapping indexes down to the base model for
 * adding and removing. Header sorting drives the proxy and also decides whether Up and Down are
 * enabled. Saving and restoring the layout run through one routine that asks the archive for its
 * direction.
 */
#include "vork/grid/generic_model_editor.h"

#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/header_view.h"
#include "vork/grid/model_grid.h"
#include "vork/model/sort_proxy.h"
#include "vork/settings/settings_property.h"
#include "vork/stream/archive.h"
#include "vork/widgets/controls.h"
#include "vork/xml/archive_xml.h"

#include <wx/sizer.h>

#include <sstream>

namespace vork::gui::wx {

namespace {

// One set for the whole process, made on first use. Editors copy it when constructed, so a later
// change of the defaults reaches only editors made after it.
std::array<Icon, 5>& defaultIcons()
{
    static std::array<Icon, 5> icons;
    return icons;
}

// The grid's column widths under a group of their own.
void exchangeColumns(Archive& archive, AbstractModelGrid* grid, const wchar_t* name)
{
    // The group is ended even when it could not be begun, here as in restoreLayout.
    if (!archive.beginGroup(name)) {
        archive.endGroup();
        return;
    }
    GridAxis* axis = grid->columnAxis();
    if (!archive.isLoading()) {
        int total = axis->totalSize();
        archive.exchangeElement(L"total", total);
        // Widths are written as one text, for example "80;120;45".
        std::wostringstream text;
        for (int c = 0; c < axis->count(); ++c)
            text << (c ? L";" : L"") << axis->size(c);
        String widths(text.str());
        archive.exchangeElement(L"widths", widths);
    } else {
        int total = 0;
        String widths;
        // Nothing is applied unless both elements were read. The total goes first, so that the
        // axis has its extent before the single widths are set.
        if (archive.exchangeElement(L"total", total) && archive.exchangeElement(L"widths", widths) && total >= 0) {
            axis->setAvailableSize(total);
            std::wistringstream in(widths.ToStdWstring());
            std::wstring item;
            // Ends at the shorter of the two: surplus widths are ignored, and columns without a
            // saved width keep theirs.
            for (int c = 0; std::getline(in, item, L';') && c < axis->count(); ++c) {
                bool ok = false;
                const float width = String(item).toFloat(&ok);
                // A bad or negative item is skipped but still counts as a column, so the widths
                // after it stay with their own columns.
                if (ok && width >= 0.0f)
                    grid->setColumnSize(c, width);
            }
        }
    }
    archive.endGroup();
}

} // namespace

GenericModelEditor::GenericModelEditor()
    : icons_(defaultIcons())
{
}

GenericModelEditor::~GenericModelEditor() = default;

void GenericModelEditor::setDefaultAddRemoveIcons(const Icon& add, const Icon& remove)
{
    defaultIcons()[Add] = add;
    defaultIcons()[Remove] = remove;
}

void GenericModelEditor::setDefaultMoveIcons(const Icon& up, const Icon& down)
{
    defaultIcons()[Up] = up;
    defaultIcons()[Down] = down;
}

wxBoxSizer* GenericModelEditor::createGrid(wxWindow* parent, std::int32_t flags)
{
    const long style = static_cast<long>(0xD0000000u);
    AbstractModelGrid* grid = nullptr;
    if (!(flags & (ResizableColumns | PlainGrid))) {
        grid = new ModelGridAuto(parent, style);
    } else {
        // ResizableColumns decides the kind of column axis also when PlainGrid is set.
        GridAxis* columns = (flags & ResizableColumns) ? static_cast<GridAxis*>(new GridAxisVariableResize)
                                                       : static_cast<GridAxis*>(new GridAxisVariable);
        GridAxis* rows = new GridAxisFixed;
        if (flags & PlainGrid)
            rows->setUniformSize(-2.0f);
        grid = new ModelGrid(parent, columns, rows, style);
    }
    return create(parent, grid, flags);
}

// The order matters: the header is made before the sorting block, which connects to it, and the
// buttons exist before updateButtons sets their state.
wxBoxSizer* GenericModelEditor::create(wxWindow* parent, AbstractModelGrid* grid, std::int32_t flags)
{
    flags_ = flags;
    grid_ = grid;
    if (flags & Header)
        header_ = createHeaderView(grid_)->view();
    if (flags & Sorting) {
        sortProxy_ = RefCountedGuardedPtr<ModelProxySort>(new ModelProxySort);
        // The grid shows the proxy from the start; setModel later only gives the proxy its source.
        grid_->setModel(sortProxy_.get());
        if (header_) {
            header_->enableClickSorting();
            header_->sortOrderChanged.connect(sortProxy_.get(), &ModelProxySort::setSort);
            header_->sortOrderChanged.connect(this, [this] { grid_->invalidateAll(); });
            // Up and Down depend on the sort arrows, so a changed arrow must refresh the buttons.
            header_->sortIndicatorChanged.connect(this, [this] { updateButtons(); });
            header_->setSortIndicator(0, VorkWxHeaderSortNone);
        } else {
            // Without a header there is nothing to click, so column 0 is sorted from the
            // beginning.
            sortProxy_->setSort(0, ModelSortMode(1));
            sortProxy_->ensureSorted();
        }
    }
    // When both find flags are given, GridStyleFind wins and the find controller is not attached.
    if (flags & GridStyleFind)
        grid_->setEditTriggers(grid_->editTriggers() | 0x80); // typing edits the current cell
    else if (flags & KeyboardFind)
        find_.attach(grid_);

    static const wchar_t* const labels[] = { L"&Add", L"&Remove", L"&Up", L"&Down", L"?" };
    static const wchar_t* const tips[] = { L"Add", L"Remove", L"Up", L"Down" };
    static const std::int32_t bits[] = { AddButton, RemoveButton, UpButton, DownButton, HelpButton };
    for (int i = 0; i < 5; ++i) {
        if (!(flags & bits[i]))
            continue;
        Button* button = icons_[std::size_t(i)].isNull()
            ? new Button(parent, translate(labels[i]))
            : new Button(parent, icons_[std::size_t(i)], String());
        buttons_[std::size_t(i)] = button;
        // Help gets no tooltip and no handler here; the owner can connect to it through
        // button(Help). Leaving now also keeps the index inside tips, which has four entries.
        if (i == Help)
            continue;
        button->SetToolTip(translate(tips[i]));
        switch (i) {
        case Add: button->clicked.connect(this, [this] { onAdd(); }); break;
        case Remove: button->clicked.connect(this, [this] { onRemove(); }); break;
        case Up: button->clicked.connect(this, [this] { onUp(); }); break;
        default: button->clicked.connect(this, [this] { onDown(); }); break;
        }
    }

    const bool below = (flags & ButtonsBelow) != 0;
    sizer_ = new wxBoxSizer(below ? wxVERTICAL : wxHORIZONTAL);
    sizer_->Add(grid_, 1, wxEXPAND);
    bool any = false;
    for (Button* b : buttons_)
        any = any || b;
    // Without buttons there is no second sizer and no gap beside the grid.
    if (any) {
        auto* column = new wxBoxSizer(below ? wxHORIZONTAL : wxVERTICAL);
        buttonSizer_ = column;
        sizer_->AddSpacer(grid_->FromDIP(5));
        sizer_->Add(column, below ? 0 : 0, below ? wxEXPAND : 0);
        bool first = true;
        for (Button* b : buttons_) {
            if (!b)
                continue;
            // Spacing goes before each button but the first, so a missing button leaves no double
            // gap.
            if (!first)
                column->AddSpacer(defaultSpacing());
            first = false;
            column->Add(b, 0, wxEXPAND);
        }
    }
    updateButtons();
    return sizer_;
}

void GenericModelEditor::setModel(Model* model)
{
    if (sortProxy_) {
        sortProxy_->setSource(model);
        grid_->setModel(sortProxy_.get());
    } else {
        grid_->setModel(model);
    }
}

void GenericModelEditor::setDefaultRenderer(const RCPtr<IGridCellRenderer>& renderer)
{
    grid_->setDefaultRenderer(renderer);
}

void GenericModelEditor::sortByColumn1()
{
    // Does nothing unless the editor was created with Sorting. Columns count from 0, so this sorts
    // by the second one.
    if (!sortProxy_)
        return;
    sortProxy_->setSort(1, ModelSortMode(1));
    sortProxy_->ensureSorted();
}

// While a header column shows a sort arrow, the row order comes from the sort and not from the
// user, so moving is off. Without a header only the enabled field counts.
bool GenericModelEditor::moveAllowed() const
{
    if (!enabled)
        return false;
    if (header_)
        for (int c = 0; c < static_cast<int>(header_->GetItemCount()); ++c)
            if (header_->GetSortArrow(c) != VorkWxHeaderSortNone)
                return false;
    return true;
}

// The permission fields are plain public members, so call this after changing one. The states
// stand in the order of ButtonIndex, and buttons that were not created are skipped.
void GenericModelEditor::updateButtons()
{
    const bool states[] = { enabled && addAllowed, enabled && removeAllowed, moveAllowed(), moveAllowed(),
        enabled && helpAllowed };
    for (int i = 0; i < 5; ++i)
        if (buttons_[std::size_t(i)])
            buttons_[std::size_t(i)]->Enable(states[i]);
}

// The open edit is committed even when AddToModel is missing, so an override can call this first
// and then add an item its own way.
void GenericModelEditor::onAdd()
{
    grid_->endEdit(CloseEditorAction::Commit);
    if (!(flags_ & AddToModel))
        return;
    Model* model = grid_->model();
    if (!model)
        return;
    // With a sort proxy in between, the item goes to the model below it and the index is mapped to
    // match; a model without a base is used directly.
    Model* base = model->baseModel() ? model->baseModel() : model;
    base->insertNewItem(ModelSelection(model->mapToBase(grid_->currentIndex())));
}

void GenericModelEditor::onRemove()
{
    grid_->endEdit(CloseEditorAction::Commit);
    if (!(flags_ & RemoveFromModel))
        return;
    Model* model = grid_->model();
    // Without a current cell there is nothing to remove.
    if (!model || !grid_->currentIndex().isValid())
        return;
    Model* base = model->baseModel() ? model->baseModel() : model;
    // Removes at the current index only, not the grid's whole selection.
    base->removeSelection(ModelSelection(model->mapToBase(grid_->currentIndex())));
}

// A step of -1 moves up and 1 moves down. Unlike adding and removing, this works on the grid's own
// model with the grid's own selection, without mapping.
void GenericModelEditor::move(int step)
{
    grid_->endEdit(CloseEditorAction::Commit);
    if (flags_ & NoMoving)
        return;
    Model* model = grid_->model();
    if (!model)
        return;
    // The current cell follows only when the model reports a move, so at a refused move it stays
    // where it was.
    if (model->moveSelection(grid_->currentSelection(), step))
        grid_->moveCurrent(0, step);
}

void GenericModelEditor::onUp()
{
    move(-1);
}

void GenericModelEditor::onDown()
{
    move(1);
}

void GenericModelEditor::serializeLayout(Archive& archive)
{
    // The tagged widths are taken from the grid just before saving; when loading they come from
    // the archive instead.
    if (!archive.isLoading())
        taggedWidths_.capture(grid_);
    exchangeColumns(archive, grid_, L"gridcols");
    taggedWidths_.serialize(L"tagged_gridcols", grid_, archive);
    if (!(flags_ & Sorting) || !header_)
        return;
    if (!archive.isLoading()) {
        for (int c = 0; c < static_cast<int>(header_->GetItemCount()); ++c) {
            const VorkWxHeaderSort sort = header_->GetSortArrow(c);
            // The first column with an arrow is saved. If none has one, neither element is
            // written.
            if (sort == VorkWxHeaderSortUp || sort == VorkWxHeaderSortDown) {
                int column = c;
                int mode = sort;
                archive.exchangeElement(L"sortcol", column);
                archive.exchangeElement(L"sortmode", mode);
                break;
            }
        }
        return;
    }
    // A column of -1 stands for no saved sort.
    int column = -1;
    int mode = 0;
    archive.exchangeElement(L"sortcol", column);
    archive.exchangeElement(L"sortmode", mode);
    // One column at most shows an indicator.
    for (int c = 0; c < static_cast<int>(header_->GetItemCount()); ++c)
        header_->setSortIndicator(c, VorkWxHeaderSortNone);
    if (column == -1) {
        header_->setSortIndicator(0, VorkWxHeaderSortNone);
        if (sortProxy_)
            sortProxy_->setSort(0, ModelSortMode::Unsorted);
    } else {
        // Any mode other than 1 or 2 is read as unsorted.
        const VorkWxHeaderSort sort
            = mode == 1 ? VorkWxHeaderSortUp : (mode == 2 ? VorkWxHeaderSortDown : VorkWxHeaderSortNone);
        header_->setSortIndicator(column, sort);
        // The proxy is set directly as well, so the rows match the restored arrow.
        if (sortProxy_)
            sortProxy_->setSort(column, HeaderView::toSortMode(sort));
    }
    updateButtons();
}

String GenericModelEditor::saveLayout()
{
    try {
        ArchiveXml archive(ArchiveMode(0));
        archive.beginGroup(L"ge");
        serializeLayout(archive);
        archive.endGroup();
        String out;
        archive.toString(out, false);
        return out;
    } catch (...) {
        return String();
    }
}

void GenericModelEditor::restoreLayout(const String& text)
{
    // saveLayout returns an empty text on failure, so restoring such a result keeps the present
    // layout.
    if (text.empty())
        return;
    try {
        std::istringstream input(std::string(text.utf8_str()));
        ArchiveXml archive(&input, ArchiveLoad);
        if (archive.beginGroup(L"ge")) {
            serializeLayout(archive);
            grid_->relayout();
        }
        archive.endGroup();
    } catch (...) {
    }
}

std::shared_ptr<SettingsProperty> GenericModelEditor::createSettingsProperty(const String& key)
{
    // Both lambdas hold a bare this pointer, so the property must not be read or written after the
    // editor is gone.
    return std::make_shared<SettingsPropertyLambda>(
        key, [this] { return Variant(saveLayout()); }, [this](const Variant& v) { restoreLayout(v.toString()); });
}

} // namespace vork::gui::wx
