// Display::DeviceModel: the list of displays the program sees now, one row per listed display (or
// the placeholder row when none is connected). It refreshes itself when a catalogued USB display
// arrives or leaves, keeps the rows of displays still present, chooses the current display and
// draws its rows (Display::DeviceModelTraits).
#pragma once

#include "trelliq/devices/detector.h"
#include "trelliq/devices/device_task.h"
#include "trelliq/devices/driver_factory.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/model/field_traits.h"
#include "vork/model/list_model.h"

#include <wx/font.h>
#include <wx/gdicmn.h>

#include <functional>
#include <memory>

namespace Display {

class DriverService;
class RefreshCommand;

/// Row layout in device pixels, remade whenever the DPI of the window drawn into changes.
class DeviceModelTraits : public vork::FieldTraits<DriverFactoryPtr>
{
public:
    DeviceModelTraits();

    /// Lays the rows out again when the window's scale differs from the stored one.
    void updateLayout(const DriverFactoryPtr& factory, const wxWindow* window);
    int height(const DriverFactoryPtr& factory, const wxWindow* window);
    /// Draws a row: the icon square, the name in bold and the description below it.
    bool paint(const DriverFactoryPtr& factory, vork::gui::wx::GridCellPaintContext& context);

    int scalePercent = 0;
    int rowHeight = 1;
    wxPoint namePosition;
    wxPoint descriptionPosition;
    wxRect iconBox;
    wxPoint iconPosition;
    wxFont nameFont;
    wxFont descriptionFont;

private:
    void layOut(const DriverFactoryPtr& factory);
};

/// GUI thread only; held by a counted guarded pointer.
class DeviceModel final : public vork::DequeModel<DriverFactoryPtr, DeviceModelTraits>,
                          public vork::gui::wx::ModelEditorFactory,
                          public vork::ModelSortPolicy
{
public:
    /// Refreshes run as commands of the service. The model connects to its detector; the owner
    /// calls refresh once after building it.
    explicit DeviceModel(DriverService& service);
    ~DeviceModel() override;

    /// Starts a refresh, or marks one to follow the running one.
    void refresh();
    /// Posts the refresh command through the owner (a plain task of the driver controller); without
    /// one the command goes to the service directly.
    void setRefreshPoster(std::function<void(std::shared_ptr<Command>)> poster) { poster_ = std::move(poster); }
    const DriverFactoryPtr& currentDevice() const { return currentDevice_; }
    bool isRefreshing() const { return refreshTask_ != nullptr; }
    const Error& lastError() const { return lastError_; }
    /// The first row that is a real display; empty when there is none.
    vork::ModelSelection firstDeviceSelection() const;
    /// The row height for the window's DPI.
    int rowHeight(const wxWindow* window);
    Detector& detector() { return detector_; }

    /// Kind 5 the name, kind 8 the description, other kinds nothing.
    vork::String text(const vork::ModelIndex& index, int kind) const override;
    /// The first row whose text of the kind equals text (ignoring case unless exact).
    vork::ModelIndex find(const vork::String& text, int kind, bool exact) const override;
    int columnCount(const vork::ModelIndex& = vork::ModelIndex()) const override { return 1; }
    /// 7 for a real display's row, 0 for the placeholder and outside the rows.
    std::uint32_t flags(const vork::ModelIndex& index) const override;
    /// A renderer that paints rows through the traits while the model lives (an empty cell once it
    /// is gone). The grid does not own its renderer: keep the pointer while the grid uses it.
    vork::RCPtr<vork::gui::wx::IGridCellRenderer> createRenderer();
    /// The renderer the model keeps for its lists: made by createRenderer on first use.
    const vork::RCPtr<vork::gui::wx::IGridCellRenderer>& sharedRenderer();

    wxWindow* createEditor(wxWindow*, vork::Model*, const vork::ModelIndex&, const vork::EditorAlignment&,
        vork::ModelEditorHost*) override
    {
        return nullptr;
    }
    /// Mode 1 by name ascending ignoring case, 2 descending.
    void sort(vork::Model* source, vork::ModelRowMap& rowMap, int column, vork::ModelSortMode mode) override;

    vork::Signal<DriverFactoryPtr> currentDeviceChanged;
    vork::Signal<bool> refreshingChanged;

private:
    friend class RefreshCommand;
    void applyEnumeration(const Error& error, const std::shared_ptr<DriverFactoryList>& list);
    void merge(const DriverFactoryList& list);
    void chooseCurrentDevice();

    DriverService* service_;
    std::function<void(std::shared_ptr<Command>)> poster_;
    Detector detector_;
    std::shared_ptr<Command> refreshTask_;
    Error lastError_;
    bool refreshAgain_ = false;
    std::shared_ptr<NoDriverFactory> placeholder_;
    DriverFactoryPtr currentDevice_;
    vork::RCPtr<vork::gui::wx::IGridCellRenderer> renderer_;
};

} // namespace Display
