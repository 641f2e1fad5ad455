// CanReceiveTab: the "CAN Receive" page. For one CAN port at a time it shows the port settings, the
// port mode, the M800 data-set choice, the address mask, the bit layout of the current signal's
// message and the receive signals in a grid (the OBD-II grid for a port in OBD-II mode), with the
// DBC and OBD-II imports. Setup changes arrive as node events and are applied on the next update-UI
// pass; the page writes the setup only through its commands.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "trelliq/can/can_items.h"
#include "trelliq/dock/app_panel.h"
#include "trelliq/setup/setup_node.h"

class AppCanIdEdit;
class CanMessageView;
class CanPortPanel;
class CanSignalsModel;
class ChannelFilterModel;
class ImportDbcDialog;
class ImportObdiiDialog;
class ImportObdiiModel;
class M800DataSets;
class ObdiiSignalsModel;
class ReceiveSignalsModel;
class SettingsChangedEvent;
class wxUpdateUIEvent;

namespace vork {
class SettingsProperty;
}

namespace vork::gui::wx {
class AbstractModelGrid;
class Button;
class CheckBox;
class ComboBox;
class GenericModelEditor;
class Label;
class PageContainer;
class RadioButton;
class Splitter;
class UiAction;
} // namespace vork::gui::wx

/// A file dialog request of the import commands.
struct CanFileRequest
{
    vork::String folder;
    vork::String title;
    vork::String wildcard;
};

class CanReceiveTab : public AppPanel, public SetupNodeListener
{
public:
    explicit CanReceiveTab(wxWindow* parent);
    ~CanReceiveTab() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    /// The location is a SetupItem*: shows the receive channel that owns it.
    bool showItem(const void* location) override;
    bool showSetupItem(SetupItem* item);
    void onNodeEvent(const SetupNodeEvent& event) override;

    // --- commands (can_receive_commands.cpp)
    /// Deletes the port's channels and leaves OBD-II mode, one undo step.
    void clearPort();
    void showImportMenu();
    /// The file dialog, then importCanFile.
    void importCan();
    void importObdiiScan();
    void importObdiiDatabase();
    /// Opens the DBC import dialog on a file (also for files dropped on the main window).
    void importCanFile(const vork::String& path);
    /// Opens the OBD-II import dialog on a scan log, on the port the log names (also for dropped
    /// logs and for the scan task's log).
    void importObdiiScanFile(const vork::String& path);
    void insertSignal();
    void deleteSignals();
    /// 0 "Off", 1 "Set 1", 3 "Set 3".
    void onM800DataSet(int dataSet);
    void onM800CanId(std::uint32_t id);
    void onAddressMaskEnabled(bool enabled);
    void writeAddressMask(std::uint32_t id);

    // --- view synchronisation
    /// One update-UI pass.
    void refresh();
    void reloadSignals();
    void updatePortMode();
    void updateMessageLayout();
    /// The layout view is rebuilt at the next update.
    void forgetLayoutSignal() { layoutSignal_ = CanSetupSignal(); }
    void applyHexPreference();

    /// Replaces the file dialogs (tests); an empty function restores them. An empty answer cancels.
    static void setFileChooser(std::function<vork::String(const CanFileRequest&)> chooser);

    CanPortPanel* portPanel() const { return portPanel_; }
    CanSignalsModel& signalsModel() const { return *signalsModel_; }
    ObdiiSignalsModel& obdiiModel() const { return *obdiiModel_; }
    vork::gui::wx::AbstractModelGrid* signalsGrid() const;
    vork::gui::wx::AbstractModelGrid* obdiiGrid() const;
    vork::gui::wx::GenericModelEditor& signalsEditor() const { return *signalsEditor_; }
    CanMessageView* messageView() const { return view_; }
    vork::gui::wx::Label* modeLabel() const { return modeLabel_; }
    vork::gui::wx::RadioButton* dataSetButton(int index) const { return dataSetButtons_[std::size_t(index)]; }
    AppCanIdEdit* baseIdEdit() const { return baseIdEdit_; }
    AppCanIdEdit* maskEdit() const { return maskEdit_; }
    vork::gui::wx::CheckBox* maskEnabledBox() const { return maskEnabled_; }
    vork::gui::wx::CheckBox* hexBox() const { return hexBox_; }
    vork::gui::wx::ComboBox* multiplexorSelector() const { return multiplexorSelector_; }
    vork::gui::wx::UiAction& importAction(int index) const { return *actions_[std::size_t(index)]; }
    ImportDbcDialog* dbcDialog() const;
    ImportObdiiDialog* obdiiDialog() const;
    M800DataSets* m800() const { return m800_.get(); }
    bool showsObdiiPage() const;
    const CanSetupSignal& layoutSignal() const { return layoutSignal_; }
    const std::vector<CanSetupSignal>& layoutSignals() const { return drawn_; }
    bool reloadPending() const { return reloadPending_; }

private:
    void buildSettings(wxWindow* parent);
    void buildLayoutPanel(wxWindow* parent);
    void buildGrids(wxWindow* parent);
    void connectControls();
    void onPortChanged(int port);
    void onHexToggled(bool on);
    void onSettingsChanged(SettingsChangedEvent& event);
    void onUpdateUi(wxUpdateUIEvent& event);
    void onLayoutSignalClicked(int index);
    void onMultiplexorSelected();
    void showSignalPage();
    void loadAddressMask();
    void loadM800DataSet();
    void updateMaskEnabling();
    /// keepChoice: the entry chosen before stays chosen; otherwise the layout signal's own index.
    void fillMultiplexorSelector(bool keepChoice);
    std::vector<CanSetupSignal> layoutSignals(const CanSetupSignal& signal) const;
    CanSetupSignal currentSignal() const;
    ReceiveSignalsModel& activeModel() const;
    vork::gui::wx::AbstractModelGrid* activeGrid() const;
    void closeEditors();
    void selectRow(vork::gui::wx::AbstractModelGrid* grid, int modelRow, int column);
    bool isObdiiMode() const;
    void unsetObdiiMode();
    bool confirmObdiiRemoval();
    bool confirmMaskOverM800();
    /// The port an OBD-II import may start on; -1 without a setup, when the port cannot take one, or
    /// when that port's import is open already (brought to the front).
    int obdiiImportPort();
    void showObdiiImport(const vork::RefCountedGuardedPtr<ImportObdiiModel>& model, int port);
    void updateActions();
    /// Whether the receive channel list holds other channels than at the last look (then noted).
    bool channelListChanged();
    /// Notes which row each signal's items belong to (after the rows changed).
    void mapRowItems();
    /// The texts of the rows whose items changed are read again (all rows when that is not known).
    void refreshChangedRows();
    vork::String chooseFile(const CanFileRequest& request);

    std::shared_ptr<Setup> setup_;
    vork::GuardedPtr<ChannelFilterModel> channels_;
    std::vector<const void*> listed_;
    std::unordered_map<const SetupItem*, int> rowOfItem_;
    const ReceiveSignalsModel* mappedModel_ = nullptr;
    std::vector<SetupItemPtr> changedItems_;
    bool allRowsChanged_ = false;
    vork::RefCountedGuardedPtr<CanSignalsModel> signalsModel_;
    vork::RefCountedGuardedPtr<ObdiiSignalsModel> obdiiModel_;
    std::unique_ptr<M800DataSets> m800_;
    CanSetupSignal layoutSignal_;
    std::vector<CanSetupSignal> drawn_;
    vork::GuardedPtr<ImportDbcDialog> dbcDialog_;
    vork::GuardedPtr<ImportObdiiDialog> obdiiDialog_;
    std::array<std::unique_ptr<vork::gui::wx::UiAction>, 3> actions_;

    vork::gui::wx::Splitter* outerSplitter_ = nullptr;
    vork::gui::wx::Splitter* mainSplitter_ = nullptr;
    vork::gui::wx::Splitter* topSplitter_ = nullptr;
    CanPortPanel* portPanel_ = nullptr;
    wxWindow* modeBox_ = nullptr;
    vork::gui::wx::Label* modeLabel_ = nullptr;
    wxWindow* m800Box_ = nullptr;
    std::array<vork::gui::wx::RadioButton*, 3> dataSetButtons_ {};
    wxWindow* idLabel_ = nullptr;
    AppCanIdEdit* baseIdEdit_ = nullptr;
    wxWindow* maskBox_ = nullptr;
    vork::gui::wx::CheckBox* maskEnabled_ = nullptr;
    wxWindow* maskLabel_ = nullptr;
    AppCanIdEdit* maskEdit_ = nullptr;
    vork::gui::wx::CheckBox* hexBox_ = nullptr;
    vork::gui::wx::Button* importButton_ = nullptr;
    vork::gui::wx::Button* clearButton_ = nullptr;
    CanMessageView* view_ = nullptr;
    wxWindow* multiplexorLabel_ = nullptr;
    vork::gui::wx::ComboBox* multiplexorSelector_ = nullptr;
    vork::gui::wx::PageContainer* pages_ = nullptr;
    wxWindow* signalsPage_ = nullptr;
    wxWindow* obdiiPage_ = nullptr;
    std::unique_ptr<vork::gui::wx::GenericModelEditor> signalsEditor_;
    std::unique_ptr<vork::gui::wx::GenericModelEditor> obdiiEditor_;
    std::vector<std::shared_ptr<vork::SettingsProperty>> properties_;

    bool updating_ = false;
    bool dirty_ = false;
    bool reloadPending_ = false;
    bool modelBusy_ = false;
    bool inLayoutUpdate_ = false;
    bool choosingMultiplexor_ = false;
};
