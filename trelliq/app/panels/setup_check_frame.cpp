#include "trelliq/app/panels/setup_check_frame.h"

#include "trelliq/app/setup_check_model.h"
#include "trelliq/app/user_settings.h"
#include "trelliq/setup/setup.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/window_help.h"
#include "vork/model/model_selection.h"
#include "vork/model/model.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

SetupCheckFrame* g_instance = nullptr;

} // namespace

SetupCheckView::SetupCheckView(wxWindow* parent)
    : vork::gui::wx::Panel(parent, wxTAB_TRAVERSAL)
{
    using namespace vork::gui::wx;
    grid_ = new ModelGridAuto(this, wxVSCROLL | wxHSCROLL | wxBORDER_THEME);
    refresh_ = new Button(this, App::findThemedIcon("refresh.png"), vork::String());
    renderer_ = new SetupCheckRenderer();
    grid_->setRenderer(renderer_.get());
    grid_->setColumnAxisValue(float(FromDIP(48)));
    grid_->setAxesSpacing(1);
    setWindowHelp("SetupCheckView/grid", grid_);
    setWindowHelp("SetupCheckView/refresh", refresh_);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid_, 1, wxEXPAND);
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
    grid_->setRenderer(nullptr);
    grid_->setModel(nullptr);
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
    if (bitmap.IsOk())
        width += std::max(0, bitmap.GetWidth() - margin);
    return width;
}

void SetupCheckView::setModel(SetupCheckModel* model)
{
    model_ = model;
    grid_->setModel(model); // the grid holds the setup's model by a counted reference
}

void SetupCheckView::activateRow(int row)
{
    if (!navigator_ || !model_ || !model_->validRow(row))
        return;
    navigator_(model_->at(row)->subject);
}

void SetupCheckView::onGridKey(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code != WXK_RETURN && code != WXK_NUMPAD_ENTER) {
        event.Skip();
        return;
    }
    const vork::ModelSelection& selection = grid_->selection();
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
    // a panel that never showed a model keeps the stored layout
    UserSettings::instance().setValue(
        kGridKey, view_->grid()->columnCount() > 0 ? view_->grid()->saveColumnWidths() : layout_);
    if (g_instance == this)
        g_instance = nullptr;
}

void SetupCheckFrame::setSetup(std::shared_ptr<Setup> setup)
{
    view_->setModel(setup ? &setup->setupCheckModel() : nullptr);
    if (view_->model() && !layout_.empty()) {
        view_->grid()->loadColumnWidths(layout_);
        layout_.clear();
    }
    AppPanel::setSetup(std::move(setup));
}
