// The Setup page.
#include "trelliq/app/configure/setup_tab.h"

#include <exception>

#include <wx/dcclient.h>
#include <wx/sizer.h>

#include "trelliq/app/setup_pages/brightness_setup_panel.h"
#include "trelliq/app/setup_pages/event_manager_pickers.h"
#include "trelliq/app/setup_pages/lap_timing_setup_panel.h"
#include "trelliq/app/setup_pages/monitor_setup_panel.h"
#include "trelliq/app/setup_pages/odometer_setup_panel.h"
#include "trelliq/app/setup_pages/page_select_setup_panel.h"
#include "trelliq/app/setup_pages/setup_panel.h"
#include "trelliq/app/setup_pages/shift_light_setup_panel.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/setup.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/tab_control.h"
#include "vork/thread/app.h"
#include "vork/widgets/dpi.h"

namespace {

// Builds the page of feature panels for the open setup. One table drives it: for each entry the
// constructor makes a panel and appends a matching row, so a row number is the same index into the
// table, the panels and the item model. A hide proxy between that model and the grid asks the
// table's predicates which rows the setup's display model lists. A new setup goes to the panels
// first, then the rows are filtered again; a selection in the grid, by the user or from a channel
// lookup, brings the matching panel to the front of the container.
template <class P> SetupPanel* makeSetupPanel(wxWindow* parent)
{
    return new P(parent);
}

// Capability flags of the display-model table.
bool listsShiftLights(const DisplayModelInfo& d) { return d.hasShiftLed(); }
bool listsOdometer(const DisplayModelInfo& d) { return d.hasOdometer(); }
// This test compares the model code, while the input variant below reads a capability flag. The
// two are independent, so a display that meets both conditions lists two rows titled "Brightness".
bool listsBrightness(const DisplayModelInfo& d) { return d.code == 8; }
bool listsBrightnessInput(const DisplayModelInfo& d) { return d.flag(3); }
bool listsNightMode(const DisplayModelInfo& d) { return d.flag(16); }
bool listsAlways(const DisplayModelInfo&) { return true; }
bool listsLapTiming(const DisplayModelInfo& d) { return d.hasLapTiming(); }

} // namespace

// The table is built on the first call and shared from then on. Its order matters beyond the look
// of the list: isItemHidden() uses a source row number as an index here, so row 2 is tested with
// listsLapTiming and shows the third panel made.
const std::vector<SetupFeature>& setupFeatures()
{
    static const std::vector<SetupFeature> features = {
        { "Shift Lights", "shift-lights.png", &makeSetupPanel<ShiftLightSetupPanel>, &listsShiftLights },
        { "Speed / Odometer", "odometer.png", &makeSetupPanel<OdometerSetupPanel>, &listsOdometer },
        { "Lap Timing / GPS", "lap-timing.png", &makeSetupPanel<LapTimingSetupPanel>, &listsLapTiming },
        { "Page Select", "page.png", &makeSetupPanel<PageSelectSetupPanel>, &listsAlways },
        { "Brightness", "brightness.png", &makeSetupPanel<BrightnessSetupPanel>, &listsBrightness },
        { "Brightness", "brightness.png", &makeSetupPanel<BrightnessInputSetupPanel>, &listsBrightnessInput },
        { "Night Mode", "night.png", &makeSetupPanel<NightModeSetupPanel>, &listsNightMode },
        { "Monitored Channels", "channels.png", &makeSetupPanel<MonitorSetupPanel>, &listsAlways },
    };
    return features;
}

// --- the list rows

SetupTabItemTraits::SetupTabItemTraits()
{
    Field& f = addField(vork::String());
    f.displayText = [](const SetupTabItem& item, const vork::ModelIndex&) { return item.title; };
    f.showsIcon = true;
    // Role 10 hands out the icon through the model; SetupTabItemRenderer takes it straight from
    // the item instead.
    f.getters[10] = [](const SetupTabItem& item, const vork::ModelIndex&) { return vork::Variant(item.icon); };
}

SetupTabItemRenderer::SetupTabItemRenderer(SetupTabItemModel* model)
    : vork::ModelTraitsRenderer<SetupTabItemModel>(model)
{
}

// Finds the row's item for its icon, paints the background over the full cell, then moves the text
// to the right of an icon square. With a row 30 high and a 16 pixel bitmap, the icon sits 7 pixels
// in from the left and top, and the text area starts 30 pixels further right.
void SetupTabItemRenderer::paint(vork::gui::wx::GridCellPaintContext& c)
{
    prepareCellText(c);
    vork::gui::wx::Icon icon;
    if (SetupTabItemModel* items = model(); items && c.grid) {
        vork::ModelIndex index = c.grid->index(c.row, c.column);
        vork::Model* shown = c.grid->model();
        // The grid shows the hide proxy, whose row numbers skip hidden features, so the index has
        // to be mapped back to the item model before the lookup.
        if (shown && shown != items)
            index = shown->mapToModel(index, items);
        if (const SetupTabItem* item = items->item(index))
            icon = item->icon;
    }
    const int side = c.cellRect.height;
    const wxRect row = c.cellRect;
    const wxBitmap bitmap = icon.source() && c.grid ? icon.bitmapForWindow(c.grid) : wxBitmap();
    policy.drawBackground(c);
    if (bitmap.IsOk())
        c.dc.DrawBitmap(bitmap, row.x + (side - bitmap.GetWidth()) / 2, row.y + (row.height - bitmap.GetHeight()) / 2, true);
    // Both rectangles shift by the same amount, and only after the background is drawn; shifted
    // earlier, the icon square would be left out of the background.
    c.cellRect.x += side;
    c.cellRect.width -= side;
    c.contentRect.x += side;
    c.contentRect.width -= side;
    policy.drawText(c);
}

// --- the page

SetupTab::SetupTab(wxWindow* parent)
    : AppPanel(parent, wxTAB_TRAVERSAL, "AppPanel")
    , items_(new SetupTabItemModel)
    , rows_(new vork::ModelProxyHide)
{
    const int gap = static_cast<int>(vork::gui::wx::dpiScale(this, 5u));
    list_ = new vork::gui::wx::ModelGridAuto(this, wxBORDER_NONE);
    list_->centreTextVertically();
    container_ = new vork::gui::wx::PageContainer(this);
    // A panel is made for every feature, even one the display lacks; the filter alone decides what
    // is listed. Appending to panels_ and items_ in the same pass keeps their indexes equal.
    for (const SetupFeature& feature : setupFeatures()) {
        SetupPanel* panel = feature.make(container_);
        container_->addPage(panel);
        panels_.push_back(panel);
        SetupTabItem item;
        item.panel = panel;
        item.icon = vork::gui::wx::App::findThemedIcon(vork::String(feature.icon));
        item.title = vork::translate(feature.title);
        items_->append(item);
    }
    items_->notifyAllChanged();
    rows_->setSource(items_.get());
    rows_->setFilter([this](const vork::Model*, int row) { return isItemHidden(row); });
    rows_->setFilterEnabled(true);
    list_->setModel(rows_.get());
    renderer_ = new SetupTabItemRenderer(items_.get());
    list_->setDefaultRenderer(vork::RCPtr<vork::gui::wx::IGridCellRenderer>(renderer_.get()));
    {
        // The list's least width is 22 capital letters in the page's font, so it grows with the
        // font; -1 leaves the height open.
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        list_->SetMinSize(wxSize(dc.GetTextExtent(wxString(22, 'A')).GetWidth(), -1));
    }

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(list_, 0, wxEXPAND | wxALL, gap);
    row->Add(container_, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, gap);
    SetSizer(row);

    list_->sourceSelectionChanged.connect(this, [this](const vork::ModelSelection&) { onSelectionChanged(); });
    if (rows_->rowCount() > 0)
        list_->selectSource(vork::ModelSelection(items_->index(rows_->sourceRowAt(0), 0)));
}

SetupTab::~SetupTab()
{
    // Disconnected before the model is taken away, so that a selection change caused by that
    // cannot reach onSelectionChanged() during destruction.
    list_->sourceSelectionChanged.disconnect(this);
    list_->setModel(nullptr);
    panels_.clear();
    setup_.reset();
}

void SetupTab::setSetup(std::shared_ptr<Setup> setup)
{
    // Stored before the rows are notified below, because isItemHidden() reads the display model
    // through this reference.
    setup_ = setup;
    // A panel that cannot take the setup is logged; the others and the list still follow it.
    for (SetupPanel* panel : panels_) {
        try {
            panel->setSetup(setup);
        } catch (const vork::Exception& e) {
            vork::logging::logError("Setup page: ", e.message());
        } catch (const std::exception& e) {
            vork::logging::logError("Setup page: ", vork::String(e.what()));
        }
    }
    // The rows hold the same data as before, but the filter's answer depends on the setup, so the
    // proxy is made to ask again.
    items_->notifyAllChanged();
    // The first setup finds the list without a selection: show its first feature.
    if (list_->sourceSelection().isEmpty() && rows_->rowCount() > 0)
        list_->selectSource(vork::ModelSelection(items_->index(rows_->sourceRowAt(0), 0)));
    list_->Refresh();
}

bool SetupTab::showItem(const void* location)
{
    // The cast from void is unchecked: the caller must pass a SetupItem or null.
    auto* item = const_cast<SetupItem*>(static_cast<const SetupItem*>(location));
    if (!item)
        return false;
    for (std::size_t row = 0; row < panels_.size(); ++row) {
        if (panels_[row]->showsChannel(*item)) {
            // The panel's index serves as a row of items_, not of the filtered list, hence the
            // selection by source row.
            list_->selectSource(vork::ModelSelection(items_->index(static_cast<int>(row), 0)));
            return true;
        }
    }
    return false;
}

void SetupTab::onSelectionChanged()
{
    const vork::ModelSelection& selection = list_->sourceSelection();
    const vork::ModelIndex first = selection.isEmpty() ? vork::ModelIndex() : selection.at(0);
    if (first.isValid() && items_->validRow(first.row()))
        container_->showPage(items_->at(first.row()).panel);
}

bool SetupTab::isItemHidden(int row) const
{
    // The lock keeps the setup alive while its display model is tested. Once the setup has gone
    // elsewhere, the lock yields null and every row counts as hidden.
    const std::shared_ptr<Setup> setup = setup_.lock();
    if (!setup || row < 0 || row >= static_cast<int>(panels_.size()))
        return true;
    const std::vector<SetupFeature>& features = setupFeatures();
    return row >= static_cast<int>(features.size()) || !features[static_cast<std::size_t>(row)].listed(setup->displayModel());
}

std::vector<vork::String> SetupTab::listedTitles() const
{
    std::vector<vork::String> titles;
    for (int row = 0; row < rows_->rowCount(); ++row) {
        // Visible rows are translated to source rows: if the first two features are hidden and the
        // third is listed, visible row 0 is source row 2.
        const int source = rows_->sourceRowAt(row);
        if (items_->validRow(source))
            titles.push_back(items_->at(source).title);
    }
    return titles;
}

SetupPanel* SetupTab::currentPanel() const
{
    // Yields null both without a current page and for a page that is not a SetupPanel.
    return dynamic_cast<SetupPanel*>(container_->currentPage());
}
