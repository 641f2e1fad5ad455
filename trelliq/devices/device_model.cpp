/*
 * Keeps the list of connected displays up to date and draws its rows. A USB arrival or removal
 * calls refresh, which posts a RefreshCommand; that command enumerates the displays and hands the
 * result to applyEnumeration, which merges it into the rows and then picks the current display.
 * refreshTask_ marks a refresh as running, and refreshAgain_ remembers requests made in the
 * meantime. Painting goes from DeviceRowRenderer through the model to its traits, which hold one
 * layout shared by the rows.
 */
#include "trelliq/devices/device_model.h"

#include "trelliq/devices/driver_info.h"
#include "trelliq/devices/driver_service.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/grid/abstract_grid.h"
#include "vork/grid/cell_renderer.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/icon.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>

namespace Display {

namespace {

// Gives an invalid bitmap for a missing factory, a null icon or a lookup that throws, so callers
// must test IsOk before using its size or drawing it.
wxBitmap iconBitmap(const DriverFactoryPtr& factory, int scalePercent)
{
    if (!factory)
        return wxBitmap();
    try {
        const vork::gui::wx::Icon icon = vork::gui::wx::App::findThemedIcon(factory->icon());
        return icon.isNull() ? wxBitmap() : icon.bitmap(scalePercent);
    } catch (const vork::Exception&) {
        return wxBitmap(); // no icon: the row is drawn without one
    }
}

// Mixes a colour a fraction of the way toward another.
wxColour mixToward(const wxColour& from, const wxColour& to, double fraction)
{
    auto channel = [fraction](unsigned char a, unsigned char b) {
        // Adding 0.5 rounds to the nearest value instead of cutting off: from 255 toward 0 by 0.03
        // gives 247.85, stored as 247.
        return static_cast<unsigned char>(a + (b - a) * fraction + 0.5);
    };
    return wxColour(channel(from.Red(), to.Red()), channel(from.Green(), to.Green()), channel(from.Blue(), to.Blue()));
}

} // namespace

// Rows

DeviceModelTraits::DeviceModelTraits()
{
    Field& field = addField(vork::translate("Display"));
    field.displayText = [](const DriverFactoryPtr& factory, const vork::ModelIndex&) {
        return factory ? factory->name() : vork::String();
    };
    field.texts[vork::RoleDescription] = [](const DriverFactoryPtr& factory, const vork::ModelIndex&) {
        return factory ? factory->description() : vork::String();
    };
}

void DeviceModelTraits::updateLayout(const DriverFactoryPtr& factory, const wxWindow* window)
{
    // 96 DPI gives 100 and 144 DPI gives 150. scalePercent starts at 0, so the first call lays the
    // rows out.
    const int scale = int(vork::gui::wx::getDpi(window) * 100 / 96);
    if (scale == scalePercent)
        return;
    scalePercent = scale;
    layOut(factory);
}

void DeviceModelTraits::layOut(const DriverFactoryPtr& factory)
{
    // The layout is measured with the icon of the factory passed in when the scale changes, then
    // reused for the other rows until the next change.
    const wxBitmap icon = iconBitmap(factory, scalePercent);
    const int iconWidth = icon.IsOk() ? icon.GetWidth() : 0;
    const int iconHeight = icon.IsOk() ? icon.GetHeight() : 0;
    descriptionFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    nameFont = descriptionFont;
    nameFont.SetWeight(wxFONTWEIGHT_BOLD);
    nameFont.SetPointSize(int(descriptionFont.GetPointSize() * 1.2));
    // A memory DC needs a bitmap selected before it can measure text; one pixel is enough.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(nameFont);
    const int n = dc.GetCharHeight();
    dc.SetFont(descriptionFont);
    const int d = dc.GetCharHeight();
    const int block = n + d + d / 5;
    // The taller of icon and text decides, each with some air. With a 32-pixel icon, n = 20 and d
    // = 15, block is 38 and the row is max(38, 53) = 53. The icon then sits at (10, 10), the
    // margin is 7, the name starts at (60, 7) and the description at (60, 30).
    rowHeight = std::max(int(iconHeight * 1.2), int(block * 1.4));
    iconBox = wxRect(0, 0, rowHeight, rowHeight);
    iconPosition = wxPoint((rowHeight - iconWidth) / 2, (rowHeight - iconHeight) / 2);
    const int margin = (rowHeight - block) / 2;
    namePosition = wxPoint(rowHeight + margin, margin);
    descriptionPosition = wxPoint(rowHeight + margin, margin + n + d / 5);
}

int DeviceModelTraits::height(const DriverFactoryPtr& factory, const wxWindow* window)
{
    updateLayout(factory, window);
    return rowHeight;
}

bool DeviceModelTraits::paint(const DriverFactoryPtr& factory, vork::gui::wx::GridCellPaintContext& c)
{
    updateLayout(factory, c.grid);
    wxColour row = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    if (c.grid) {
        row = c.grid->backgroundColour().colour();
        text = c.grid->textColour().colour();
    }
    // Taken from the row colour before the selection replaces it, so the icon square keeps its
    // faint tint on a selected row.
    const wxColour square = mixToward(row, vork::gui::wx::contrastColour(row), 0.03);
    if (!factory || !factory->isDevice())
        text = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    // Comes after the grey text is chosen, so a selected row gets readable contrast even when it
    // is not a real device.
    if (c.state & vork::gui::wx::CellSelected) {
        row = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        text = vork::gui::wx::contrastColour(row);
    }
    const wxRect& r = c.cellRect;
    c.dc.SetPen(*wxTRANSPARENT_PEN);
    c.dc.SetBrush(wxBrush(square));
    c.dc.DrawRectangle(r.x, r.y, iconBox.width, r.height);
    c.dc.SetBrush(wxBrush(row));
    c.dc.DrawRectangle(r.x + iconBox.width, r.y, r.width - iconBox.width, r.height);
    // Without a factory the background is still painted, which clears whatever the cell showed
    // before.
    if (!factory)
        return true;
    c.dc.SetTextForeground(text);
    c.dc.SetFont(nameFont);
    c.dc.DrawText(factory->name(), r.x + namePosition.x, r.y + namePosition.y);
    c.dc.SetFont(descriptionFont);
    c.dc.DrawText(factory->description(), r.x + descriptionPosition.x, r.y + descriptionPosition.y);
    const wxBitmap icon = iconBitmap(factory, scalePercent);
    if (icon.IsOk())
        c.dc.DrawBitmap(icon, r.x + iconPosition.x, r.y + iconPosition.y, true);
    return true;
}

// The renderer

namespace {

// Paints cells by passing them to the model's traits. It holds the model through a guarded pointer
// because the renderer is reference counted and may outlive the model.
class DeviceRowRenderer final : public vork::gui::wx::TemplateGridCellRenderer<vork::gui::wx::BasicGridCellRenderPolicy>
{
public:
    explicit DeviceRowRenderer(DeviceModel* model)
        : model_(model)
    {
    }

    void paint(vork::gui::wx::GridCellPaintContext& c) override
    {
        DeviceModel* model = model_.get();
        // The grid may ask for a row the model no longer has, or the model may be gone; the cell
        // is then filled with the background colour only.
        if (!model || c.row < 0 || c.row >= model->size()) {
            c.dc.SetPen(*wxTRANSPARENT_PEN);
            c.dc.SetBrush(wxBrush(c.grid ? c.grid->backgroundColour().colour()
                                         : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
            c.dc.DrawRectangle(c.cellRect);
            return;
        }
        model->traits().paint(model->at(c.row), c);
    }
    int preferredHeight(wxWindow& grid) override
    {
        DeviceModel* model = model_.get();
        return model ? model->rowHeight(&grid) : vork::gui::wx::rendererPreferredHeight(grid, policy.marginY);
    }

private:
    vork::GuardedPtr<DeviceModel> model_;
};

} // namespace

// Refreshing

class RefreshCommand final : public Command
{
public:
    explicit RefreshCommand(DeviceModel* model)
        : model_(model)
    {
    }
    void execute() override
    {
        auto enumerator = driverEnumerator();
        // Without an enumerator the result is an empty list, which merge shows as the placeholder
        // row.
        list_ = enumerator ? enumerator->enumerate() : std::make_shared<DriverFactoryList>();
        error_ = Error {};
    }
    void fail(const Error& error) override
    {
        error_ = error;
        // Dropping the list makes applyEnumeration merge an empty one, so after a failure the
        // placeholder replaces the old rows and lastError tells why.
        list_.reset();
    }
    void complete() override
    {
        // The model may have been destroyed while the command ran; the result is then dropped.
        if (DeviceModel* model = model_.get())
            model->applyEnumeration(error_, list_);
    }

private:
    vork::GuardedPtr<DeviceModel> model_;
    Error error_;
    std::shared_ptr<DriverFactoryList> list_;
};

DeviceModel::DeviceModel(DriverService& service)
    : service_(&service)
    , placeholder_(std::make_shared<NoDriverFactory>())
{
    // The handlers ignore which display came or went and enumerate afresh, so the rows depend on
    // the enumeration alone.
    detector_.deviceArrived.connect(this, [this] { refresh(); });
    detector_.deviceRemoved.connect(this, [this] { refresh(); });
}

DeviceModel::~DeviceModel() = default;

void DeviceModel::refresh()
{
    // Only one refresh runs at a time. Three requests during a run set the same flag and lead to
    // one further run, not three.
    if (refreshTask_) {
        refreshAgain_ = true;
        return;
    }
    refreshAgain_ = false;
    // Stored before posting, because refreshTask_ is what isRefreshing and the check above go by.
    refreshTask_ = std::make_shared<RefreshCommand>(this);
    if (poster_)
        poster_(refreshTask_);
    else
        service_->post(refreshTask_);
    refreshingChanged.emit(isRefreshing());
}

void DeviceModel::applyEnumeration(const Error& error, const std::shared_ptr<DriverFactoryList>& list)
{
    // This method is called from the command's own complete, so the local pointer keeps the
    // command alive until the return. refreshTask_ must be empty before refresh is called below,
    // or that call would only set refreshAgain_ once more.
    const std::shared_ptr<Command> finished = std::move(refreshTask_);
    refreshTask_.reset();
    lastError_ = error;
    merge(list ? *list : DriverFactoryList {});
    // With another run due, the current display is not chosen from a list that may be out of date,
    // and refreshingChanged(false) waits for the last run.
    if (refreshAgain_) {
        refreshAgain_ = false;
        refresh();
        return;
    }
    chooseCurrentDevice();
    refreshingChanged.emit(false);
}

// Changes the rows to match the list while leaving displays that are still present in place. With
// rows A and B and a list of B and C, A is removed, B keeps its old factory object and C is
// appended.
void DeviceModel::merge(const DriverFactoryList& list)
{
    if (list.empty()) {
        clear();
        append(placeholder_);
        notifyAllChanged();
        return;
    }
    // Walks from the end so that a removal does not shift the rows still to be visited.
    for (int row = size() - 1; row >= 0; --row)
        if (at(row) == placeholder_)
            removeAt(row);
    notifyAllChanged();
    for (int row = size() - 1; row >= 0; --row) {
        const DriverFactory& shown = *at(row);
        const bool present = std::any_of(list.begin(), list.end(),
            [&shown](const DriverFactoryPtr& found) { return shown.isSameDevice(*found); });
        // The reference shown points into this row's factory and must not be used after the
        // removal.
        if (!present)
            removeRow(row);
    }
    for (const DriverFactoryPtr& found : list) {
        const bool shown = std::any_of(elements_.begin(), elements_.end(),
            [&found](const DriverFactoryPtr& row) { return row->isSameDevice(*found); });
        // Checked against the rows as they grow, so a display listed twice is added once.
        if (!shown) {
            append(found);
            notifyAllChanged();
        }
    }
}

void DeviceModel::chooseCurrentDevice()
{
    DriverFactoryPtr chosen;
    for (const DriverFactoryPtr& row : elements_) {
        DriverInfoRef info = row->driverInfo();
        if (info && info->selectableAsCurrent()) {
            chosen = row;
            break;
        }
    }
    // Compares pointers. merge keeps the factory object of a display that stays connected, so an
    // unchanged choice emits nothing; when no row qualifies, the change is to a null pointer.
    if (chosen == currentDevice_)
        return;
    currentDevice_ = chosen;
    currentDeviceChanged.emit(currentDevice_);
}

vork::ModelSelection DeviceModel::firstDeviceSelection() const
{
    for (int row = 0; row < size(); ++row)
        if (at(row)->isDevice())
            return vork::ModelSelection(vork::ModelIndex(row, 0));
    return vork::ModelSelection();
}

int DeviceModel::rowHeight(const wxWindow* window)
{
    // Passes the placeholder so that a height is available even while the model has no rows.
    return traits().height(placeholder_, window);
}

vork::String DeviceModel::text(const vork::ModelIndex& index, int kind) const
{
    if (!validRow(index.row()))
        return {};
    if (kind == vork::RoleDisplay)
        return at(index.row())->name();
    if (kind == vork::RoleDescription)
        return at(index.row())->description();
    return {};
}

vork::ModelIndex DeviceModel::find(const vork::String& text, int kind, bool exact) const
{
    for (int row = 0; row < size(); ++row) {
        const vork::String value = this->text(vork::ModelIndex(row, 0), kind);
        if (exact ? value == text : value.CmpNoCase(text) == 0)
            return vork::ModelIndex(row, 0);
    }
    return vork::ModelIndex();
}

std::uint32_t DeviceModel::flags(const vork::ModelIndex& index) const
{
    return validRow(index.row()) && at(index.row())->isDevice() ? std::uint32_t(vork::ItemPlain) : 0u;
}

vork::RCPtr<vork::gui::wx::IGridCellRenderer> DeviceModel::createRenderer()
{
    return vork::RCPtr<vork::gui::wx::IGridCellRenderer>(new DeviceRowRenderer(this));
}

const vork::RCPtr<vork::gui::wx::IGridCellRenderer>& DeviceModel::sharedRenderer()
{
    // Made on first use and kept in the model, so lists that share it use the same renderer and do
    // not have to hold one themselves.
    if (!renderer_)
        renderer_ = createRenderer();
    return renderer_;
}

void DeviceModel::sort(vork::Model* source, vork::ModelRowMap& rowMap, int, vork::ModelSortMode mode)
{
    if (mode == vork::ModelSortMode::Unsorted || !source)
        return;
    const bool descending = mode == vork::ModelSortMode::Descending;
    // rowMap holds source row numbers, and only their order changes. Descending tests c > 0 rather
    // than negating the ascending test, since equal names must compare false both ways; the stable
    // sort then keeps their existing order.
    std::stable_sort(rowMap.begin(), rowMap.end(), [source, descending](std::int32_t a, std::int32_t b) {
        const vork::String na = source->text(source->index(a, 0), vork::RoleDisplay);
        const vork::String nb = source->text(source->index(b, 0), vork::RoleDisplay);
        const int c = na.CmpNoCase(nb);
        return descending ? c > 0 : c < 0;
    });
}

} // namespace Display
