/*
 * Shows a setup's check messages in a sortable grid and passes the subject of an activated message
 * to a navigator callback. Data runs from the setup's check model through a proxy, which accepts
 * that model type only, into the grid that the editor builds. Rows coming from the grid are mapped
 * back to the proxy before a message is read. The frame around the view is a single shared
 * instance, which loads the column layout when made, applies it with the first model and stores it
 * when destroyed.
 */
#include "trelliq/app/panels/setup_check_frame.h"

#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_check_model.h"
#include "vork/base/exception.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/header_view.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/window_help.h"
#include "vork/model/model.h"
#include "vork/model/model_selection.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"

#include <wx/sizer.h>

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace {

// Set by instance() and cleared by the frame's destructor, so it is null again once the panel is
// gone.
SetupCheckFrame* g_instance = nullptr;

} // namespace

// --- the proxy

void SetupCheckModelProxyBase::setSource(vork::Model* model)
{
    // Checked before the base class is called, so a refused model leaves the present source in
    // place.
    if (model && !dynamic_cast<SetupCheckModel*>(model))
        throw std::bad_cast();
    ModelProxyGet<SetupCheckModel>::setSource(model);
}

int SetupCheckModelProxyBase::rowCount(const vork::ModelIndex& parent) const
{
    const SetupCheckModel* s = source();
    // The list is flat: a valid parent has no rows below it.
    return s && !parent.isValid() ? s->size() : 0;
}

const std::unique_ptr<SetupCheckItem>* SetupCheckModelProxyBase::item(const vork::ModelIndex& index) const
{
    const int row = index.row();
    // Without a source the row count is 0, so this test also keeps source() from being used when
    // it is null.
    if (row < 0 || row >= rowCount())
        return nullptr;
    const std::unique_ptr<SetupCheckItem>* element = source()->item(mapToSource(index));
    if (!element)
        throw vork::InternalException(vork::String("Virtual item not supported"));
    return element;
}

std::unique_ptr<SetupCheckItem>* SetupCheckModelProxyBase::item(const vork::ModelIndex& index)
{
    // as_const selects the const overload; without it this method would call itself without end.
    return const_cast<std::unique_ptr<SetupCheckItem>*>(std::as_const(*this).item(index));
}

const SetupCheckItem& SetupCheckModelProxy::message(int row) const
{
    const std::unique_ptr<SetupCheckItem>* element = item(index(row, 0));
    // Stricter than item(): a row out of range throws here as well, where item() answers null.
    if (!element || !*element)
        throw vork::InternalException(vork::String("Virtual item not supported"));
    return **element;
}

SetupCheckRenderer* SetupCheckModelProxy::renderer()
{
    if (!renderer_)
        renderer_ = new SetupCheckRenderer();
    return renderer_.get();
}

// --- the view

SetupCheckView::SetupCheckView(wxWindow* parent)
    : vork::gui::wx::Panel(parent, wxTAB_TRAVERSAL)
    , proxy_(new SetupCheckModelProxy)
    , editor_(std::make_unique<vork::gui::wx::GenericModelEditor>())
{
    using namespace vork::gui::wx;
    // a plain grid with a header, a sort proxy and type-to-find
    const std::int32_t flags = GenericModelEditor::PlainGrid | GenericModelEditor::KeyboardFind
        | GenericModelEditor::Sorting | GenericModelEditor::Header;
    // createGrid comes first, since the grid and the header fetched below belong to the editor.
    wxBoxSizer* editorBox = editor_->createGrid(this, flags);
    grid_ = editor_->grid();
    refresh_ = new Button(this, App::findThemedIcon("refresh.png"), vork::String());
    grid_->setColumnAxisValue(float(FromDIP(48)));
    grid_->setAxesSpacing(1);
    // the grid lays its header out inside its own area: its least height holds the header whole
    // above its own least (the docked panel's least size is measured from it)
    if (wxWindow* header = editor_->header()) {
        const wxSize least = grid_->GetMinSize();
        // An unset least height is -1 in wxWidgets and counts as 0 here: with a header 24 high the
        // least becomes 24, not 23.
        grid_->SetMinSize(wxSize(least.x, std::max(least.y, 0) + header->GetBestSize().y));
    }
    // The proxy has no source yet; setModel() attaches one later without touching the grid.
    editor_->setModel(proxy_.get());
    editor_->setDefaultRenderer(vork::RCPtr<IGridCellRenderer>(proxy_->renderer()));
    setWindowHelp("SetupCheckView/grid", grid_);
    setWindowHelp("SetupCheckView/refresh", refresh_);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(editorBox, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(refresh_);
    row->AddStretchSpacer();
    column->Add(row, 0, wxEXPAND);
    SetSizer(column);

    grid_->indexActivated.connect(this, [this](vork::ModelIndex index) { activateRow(index.row()); });
    grid_->viewport()->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { onGridKey(e); });
    refresh_->clicked.connect(this, [this] { onRefresh(); });
}

SetupCheckView::~SetupCheckView()
{
    // The grid lets go of the proxy first, then the proxy lets go of the check model, which the
    // view does not own.
    grid_->setModel(nullptr);
    proxy_->setSource(nullptr);
}

vork::gui::wx::Icon SetupCheckRenderer::iconOf(vork::gui::wx::GridCellPaintContext& c)
{
    vork::Model* model = c.grid ? c.grid->model() : nullptr;
    if (!model)
        return {};
    const vork::ModelIndex index = c.grid->index(c.row, c.column);
    if (!index.isValid() || index.row() < 0 || index.row() >= model->rowCount())
        return {};
    const vork::String name = model->data(index, vork::RoleIcon).toString();
    if (name.empty())
        return {};
    // Each icon name is looked up in the theme once and its result kept, so repeated painting and
    // measuring reuse it.
    auto found = icons_.find(name);
    if (found == icons_.end())
        found = icons_.emplace(name, vork::gui::wx::App::findThemedIcon(name)).first;
    return found->second;
}

void SetupCheckRenderer::paint(vork::gui::wx::GridCellPaintContext& c)
{
    prepareCellText(c);
    drawIcon(c, iconOf(c));
}

int SetupCheckRenderer::preferredWidth(vork::gui::wx::GridCellPaintContext& c)
{
    const int margin = policy.marginX;
    int width = policy.textWidth(c) + margin;
    const vork::gui::wx::Icon icon = iconOf(c);
    const wxBitmap bitmap = icon.isNull() || !c.grid ? wxBitmap() : icon.bitmapForWindow(c.grid);
    // The text width already includes one margin, so the icon adds only what exceeds it: text 60,
    // margin 3 and icon 16 give 63 + 13 = 76. An icon narrower than the margin adds nothing.
    if (bitmap.IsOk())
        width += std::max(0, bitmap.GetWidth() - margin);
    return width;
}

void SetupCheckView::setModel(SetupCheckModel* model)
{
    // Kept beside the proxy's source because onRefresh() calls the model directly.
    model_ = model;
    proxy_->setSource(model);
}

void SetupCheckView::activateRow(int row)
{
    vork::Model* shown = grid_->model();
    if (!navigator_ || !model_ || !shown || row < 0 || row >= shown->rowCount())
        return;
    // The row is the grid's, in sorted order, while message() takes the proxy's. After sorting,
    // grid row 0 may stand for proxy row 4, and using it unmapped would open the wrong item.
    const vork::ModelIndex at = shown->mapToModel(shown->index(row, 0), proxy_.get());
    if (!at.isValid())
        return;
    navigator_(proxy_->message(at.row()).subject);
}

void SetupCheckView::onGridKey(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code != WXK_RETURN && code != WXK_NUMPAD_ENTER) {
        event.Skip();
        return;
    }
    const vork::ModelSelection& selection = grid_->selection();
    // Enter is consumed even when nothing is selected. The selection holds grid rows, as
    // activateRow() expects.
    if (!selection.isEmpty())
        activateRow(selection.at(0).row());
}

void SetupCheckView::onRefresh()
{
    if (model_)
        model_->recheck();
}

SetupCheckFrame* SetupCheckFrame::instance(wxWindow* parent)
{
    if (!g_instance) {
        g_instance = new SetupCheckFrame(parent);
        return g_instance;
    }
    g_instance->moveToParent(parent);
    return g_instance;
}

// Never creates the panel: null before the first instance() call and after the panel is destroyed.
SetupCheckFrame* SetupCheckFrame::existing()
{
    return g_instance;
}

SetupCheckFrame::SetupCheckFrame(wxWindow* parent)
    : AppPanel(parent, wxTAB_TRAVERSAL, "SetupCheckFrame")
{
    view_ = new SetupCheckView(this);
    vork::gui::wx::setWindowHelp("SetupCheckFrame/view", view_);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(view_, 1, wxEXPAND | wxALL, FromDIP(5));
    SetSizer(box);
    SetSize(FromDIP(wxSize(480, 480)));
    // the widths apply once the grid has its columns (with the first model)
    layout_ = UserSettings::instance().getValue(kGridKey, vork::String()).toString();
}

SetupCheckFrame::~SetupCheckFrame()
{
    // a panel that never showed a model keeps the stored layout (its grid has the columns anyway)
    const bool applied = layout_.empty() && view_->grid()->columnCount() > 0;
    // A layout still waiting for its first model is written back unchanged, so closing an unused
    // panel does not lose the stored widths. The view still exists here, as wxWidgets destroys
    // child windows in the base destructor.
    UserSettings::instance().setValue(kGridKey, applied ? view_->editor().saveLayout() : layout_);
    if (g_instance == this)
        g_instance = nullptr;
}

void SetupCheckFrame::setSetup(std::shared_ptr<Setup> setup)
{
    // The view gets a plain pointer to a model inside the setup, so that setup must outlive its
    // display here.
    view_->setModel(setup ? &setup->setupCheckModel() : nullptr);
    // Restored once, with the first model; clearing the text keeps later setups from undoing
    // widths changed since. A null setup leaves it waiting.
    if (view_->model() && !layout_.empty()) {
        view_->editor().restoreLayout(layout_);
        layout_.clear();
    }
    // Comes last because the move empties the pointer used above.
    AppPanel::setSetup(std::move(setup));
}
