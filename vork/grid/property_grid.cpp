// The property grid, its panel with the description pane, and the value renderer.
#include "vork/grid/property_grid.h"

#include "vork/gui/rich_text_edit.h"
#include "vork/property/property.h"
#include "vork/property/property_model.h"
#include "vork/signals/guarded.h"
#include "vork/stream/archive.h"
#include "vork/widgets/dpi.h"

#include <wx/dc.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

namespace vork::gui::wx {

// --- editors of a property model

class PropertyGrid::Editors : public ModelEditorFactory
{
public:
    bool wantsSourceIndexes() const override { return true; }
    wxWindow* createEditor(wxWindow* parent, Model* m, const ModelIndex& index,
        const EditorAlignment& alignment, ModelEditorHost* host) override
    {
        // Without a property model there is no editor, so an edit request on such a grid opens
        // nothing.
        return model ? model->createEditor(parent, m, index, alignment, host) : nullptr;
    }
    void destroyEditor(wxWindow* editor, Model* m, const ModelIndex& index, const EditorAlignment& alignment,
        ModelEditorHost* host) override
    {
        // Once the model is gone, the base factory takes the editor, so a window that the model
        // created still gets destroyed after the model itself.
        if (model)
            model->destroyEditor(editor, m, index, alignment, host);
        else
            ModelEditorFactory::destroyEditor(editor, m, index, alignment, host);
    }
    // the grid does not own the model: one destroyed under an open editor reads null here
    GuardedPtr<PropertyModel> model;
};

// --- grid

PropertyGrid::PropertyGrid(wxWindow* parent)
    : TreeGrid(parent, wxVSCROLL | wxHSCROLL)
    , hideProxy_(new ModelProxyHide)
    , editors_(std::make_unique<Editors>())
{
    setEllipsizeText(true);
    // The value column takes the width that is left over, while the name column starts at a
    // DPI-scaled 160 and can be resized by the user.
    setStretchColumn(1);
    columnAxis()->setCount(2);
    updateRowSizeFromRenderer();
    columnAxis()->setResizable(0, true);
    setColumnSize(0, static_cast<float>(dpiScale(this, 160)));
    setAxesSpacing(1);
    setSelectionBehavior(1);
    setEndEditOnFocusLoss(true);
    setEditTriggers(0x11);
    Bind(wxEVT_NAVIGATION_KEY, &PropertyGrid::onNavigationKey, this);
    viewport()->Bind(wxEVT_SET_FOCUS, &PropertyGrid::onViewportFocus, this);
    commitRequested.connect(this, &PropertyGrid::commitAndRefocus);
}

PropertyGrid::~PropertyGrid()
{
    // The base class outlives editors_, which is destroyed as a member before ~TreeGrid runs.
    // Detaching the factory here keeps the base from calling into a dead object.
    setEditorFactory(nullptr);
}

void PropertyGrid::setModel(Model* model)
{
    TreeGrid::setModel(model);
    // The base switches models first, while editors_ still refers to the previous one, so an
    // editor closed during the switch goes back to the model that made it. For null or another
    // kind of model the cast gives null and the grid is left without a factory.
    editors_->model = dynamic_cast<PropertyModel*>(model);
    setEditorFactory(editors_->model.get() ? editors_.get() : nullptr);
}

void PropertyGrid::SetFocusFromKbd()
{
    selectFirstRowIfNone();
    TreeGrid::SetFocusFromKbd();
}

wxWindow* PropertyGrid::editCell(int row, int, bool focus)
{
    // The requested column is ignored: a call for column 0 edits column 1 of the same row, since
    // names are not editable here. The result can be null.
    wxWindow* editor = TreeGrid::editCell(row, 1, focus);
    if (editor && focus)
        editor->SetFocus();
    return editor;
}

void PropertyGrid::selectFirstRowIfNone()
{
    if (selection().isEmpty())
        setSelection(ModelSelection(ModelIndex(0, -1)));
}

void PropertyGrid::onViewportFocus(wxFocusEvent& event)
{
    selectFirstRowIfNone();
    // Skipping lets the toolkit finish its own focus handling, which it needs even when the event
    // has been handled here.
    event.Skip();
}

// Runs when commitRequested is emitted. The focus returns to the viewport, so the next keys act on
// the grid again.
void PropertyGrid::commitAndRefocus()
{
    endEdit(CloseEditorAction::Commit);
    viewport()->SetFocus();
}

// Moves by the given step and reopens the value editor there. Page Up passes -1 and Page Down 1,
// so the keys step from property to property instead of scrolling by a screenful.
void PropertyGrid::pageTo(int dy)
{
    // Moving the current cell can run code that destroys the grid. The guard then reads null and
    // no member is touched afterwards.
    GuardedPtr<PropertyGrid> self(this);
    moveCurrent(0, dy);
    if (!self)
        return;
    // The focus must move before the edit begins. Done afterwards, it would pull the focus out of
    // the new editor, and the grid ends an edit on focus loss.
    viewport()->SetFocus();
    beginEdit(true);
}

void PropertyGrid::onViewportKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_PAGEUP || key == WXK_PAGEDOWN) {
        pageTo(key == WXK_PAGEUP ? -1 : 1);
        return;
    }
    TreeGrid::onViewportKeyDown(event);
}

void PropertyGrid::onViewportCharHook(wxKeyEvent& event)
{
    // keys typed in an open editor pass here on their way up, before the editor sees them
    wxWindow* focused = wxWindow::FindFocus();
    bool inEditor = false;
    // An editor can be made of several windows with the focus in a child, so the walk goes up the
    // parents until it meets the editor. It stops at the top-level window, and without an open
    // editor it does not start.
    for (wxWindow* w = focused; w && editor() && !w->IsTopLevel(); w = w->GetParent())
        if (w == editor())
            inEditor = true;
    if (inEditor) {
        const int key = event.GetKeyCode();
        if (key == WXK_PAGEUP || key == WXK_PAGEDOWN) {
            pageTo(key == WXK_PAGEUP ? -1 : 1);
            // No Skip here: the page key is used up and the editor does not get it.
            return;
        }
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
            GuardedPtr<PropertyGrid> self(this);
            // The commit waits until this event is over, because ending the edit now could destroy
            // the editor while the key is still on its way to it. The skipped event lets the
            // editor handle Enter first; the guard covers a grid that is destroyed before the
            // deferred call runs.
            CallAfter([self] {
                if (self)
                    self->commitRequested.emit();
            });
            event.Skip();
            return;
        }
    }
    TreeGrid::onViewportCharHook(event);
}

// Tab on the grid opens the editor, and Shift+Tab in an editor commits and stays on the grid. The
// other two cases, Tab in an editor and Shift+Tab on the grid, are skipped and move the focus as
// usual.
void PropertyGrid::onNavigationKey(wxNavigationKeyEvent& event)
{
    if (event.IsFromTab()) {
        if (event.GetDirection() && !editor()) {
            beginEdit(true);
            // beginEdit may open nothing, as in a grid without a factory. Tab then falls through
            // to Skip, so the focus is not trapped in the grid.
            if (editor())
                return;
        } else if (!event.GetDirection() && editor()) {
            endEdit(CloseEditorAction::Commit);
            return;
        }
    }
    event.Skip();
}

void PropertyGrid::eraseTreeArea(GridCellPaintContext& context, const wxRect& rect)
{
    wxDC& dc = context.dc;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(context.background));
    dc.DrawRectangle(rect);
    dc.SetBrush(wxBrush(gridLineColour().colour()));
    // A square as wide as the row is high, at the left edge: a 40 by 18 area gets an 18 by 18
    // square in the grid line colour, the rest stays background.
    dc.DrawRectangle(rect.x, rect.y, rect.height, rect.height);
}

// --- panel

PropertyGridPanel::PropertyGridPanel(wxWindow* parent)
    : Panel(parent, wxBORDER_NONE | wxTAB_TRAVERSAL)
{
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    splitter_ = new Splitter(this);
    grid_ = new PropertyGrid(splitter_);
    descriptionPane_
        = new RichTextEdit(splitter_, String(), wxRE_MULTILINE | wxRE_READONLY | wxBORDER_NONE | wxVSCROLL);
    descriptionPane_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(splitter_, 1, wxEXPAND);
    SetSizer(sizer);
    splitter_->setSashFromEnd(80);
    splitter_->split(grid_, descriptionPane_, 0);
    grid_->enableToolTips(true);
    grid_->selectionChanged.connect(this, [this] { updateDescription(); });
    grid_->expansionChanged.connect(
        this, [this](const ModelIndex& index, bool on) { rememberExpansion(index, on); });
}

PropertyGridPanel::~PropertyGridPanel() = default;

void PropertyGridPanel::SetFocusFromKbd()
{
    if (grid_)
        grid_->SetFocusFromKbd();
    else
        Panel::SetFocusFromKbd();
}

void PropertyGridPanel::updateDescription()
{
    const ModelSelection& selection = grid_->selection();
    const ModelIndex index = selection.isEmpty() ? ModelIndex() : selection.at(0);
    Model* m = grid_->model();
    if (!index.isValid() || !m) {
        descriptionPane_->Clear();
        descriptionPane_->UnsetToolTip();
        return;
    }
    wxWindowUpdateLocker freeze(descriptionPane_);
    ModelIndex labelIndex = index;
    // Label and description are both read from column 0, whichever cell of the row was selected.
    labelIndex.setColumn(0);
    const String label = m->text(labelIndex, RoleDisplay);
    const String description = m->text(labelIndex, RoleDescription);
    descriptionPane_->SetToolTip(description);
    descriptionPane_->Clear();
    descriptionPane_->setValue(label + String("\n\n") + description);
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    // The style goes on after the text it applies to is in place. With the label "Width" it covers
    // the first 5 characters and leaves the blank line and description plain.
    descriptionPane_->SetStyle(0, static_cast<long>(label.length()), bold);
}

// Keeps the state of top-level rows only, keyed by their text, so it can be found again after the
// model's indexes have changed. Top-level rows with equal text share one entry, and the last
// change wins.
void PropertyGridPanel::rememberExpansion(const ModelIndex& index, bool expanded)
{
    if (grid_->depth(index) != 0)
        return;
    expansionMemory_[grid_->cellText(index.row(), std::max(index.column(), 0))] = expanded;
}

void PropertyGridPanel::restoreExpansion()
{
    Model* source = grid_->treeProxy()->sourceModel();
    Model* m = grid_->model();
    if (!source || !m)
        return;
    for (int i = 0; i < source->rowCount(ModelIndex()); ++i) {
        const ModelIndex sourceIndex = source->index(i, 0, ModelIndex());
        auto it = expansionMemory_.find(source->text(sourceIndex, RoleDisplay));
        if (it == expansionMemory_.end())
            continue;
        // If this signals back into rememberExpansion, the map is written during the loop;
        // std::map keeps the iterator valid. Rows without an entry keep the state they have.
        grid_->setExpanded(m->mapFromModel(source, sourceIndex), it->second);
    }
}

// Leaves expansionMemory_ alone, so restoreExpansion can apply it to the next model.
void PropertyGridPanel::clear()
{
    grid_->clearModel();
    updateDescription();
}

void PropertyGridPanel::serializeLayout(Archive& archive)
{
    int distance = splitter_->sashFromEnd();
    if (!archive.isLoading()) {
        archive.exchangeGroup(L"sash", distance);
        return;
    }
    // a damaged layout keeps the sash where it is
    int read = -1;
    try {
        if (!archive.exchangeGroup(L"sash", read))
            return;
    } catch (const std::exception&) {
        return;
    }
    // The starting value -1 also ends here when nothing was read into it. A stored 0 is accepted,
    // a stored -5 is ignored.
    if (read < 0)
        return;
    splitter_->setSashFromEnd(read);
    splitter_->updateMinSize();
    splitter_->updateLayout();
}

} // namespace vork::gui::wx

namespace vork {

void PropertyGridCellRenderer::paint(gui::wx::GridCellPaintContext& c)
{
    // drawCell receives this renderer and may call paint again for the standard drawing. The flag
    // sends that inner call to the base class instead of back into drawCell without end.
    if (inProperty_ || c.column != 1) {
        gui::wx::BasicGridCellRenderer::paint(c);
        return;
    }
    Model* m = c.grid->model();
    // The grid may show a proxy, so the property model is looked for at the base of the chain, or
    // is the model itself when it has no base.
    Model* root = m ? (m->baseModel() ? m->baseModel() : m) : nullptr;
    auto* properties = dynamic_cast<PropertyModel*>(root);
    PropertyNode* node = properties ? properties->nodeAt(c.grid->cellIndex(c.row, c.column)) : nullptr;
    Property* property = node ? node->property() : nullptr;
    if (!property) {
        gui::wx::BasicGridCellRenderer::paint(c);
        return;
    }
    // Resets the flag and the font on every way out, also when drawCell throws. The font is copied
    // before the bold one is set.
    struct Guard
    {
        bool& flag;
        wxDC& dc;
        wxFont font;
        ~Guard()
        {
            flag = false;
            dc.SetFont(font);
        }
    } guard { inProperty_, c.dc, c.dc.GetFont() };
    inProperty_ = true;
    if (!property->isDefault())
        c.dc.SetFont(gui::wx::AbstractGrid::boldFont(guard.font));
    property->drawCell(*this, c);
}

} // namespace vork
