// The timing analysis on screen: the options dialog that starts a run, the results, the considered
// messages and the status text. The runs themselves are the headless Start of editor/busload.
#pragma once

#include "editor/busload/busload_computation.h"
#include "editor/busload/busload_list.h"
#include "editor/busload/busload_results_file.h"
#include "editor/scenarios/scenario_set.h"
#include "editor/scenarios/scenarios.h"

#include "editor/gui/resize_window.h"

#include "mfc/data_exchange.h"
#include "mfc/windows.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class wxListBox;
class wxStaticText;
class wxTextCtrl;
class wxChoice;

namespace editor {

class VFastListCtrl;
class VSgbDatabase;
class VSgbDatabaseDocument;
class VNetworkAd;
class VVehicleAd;

/// A caption and a read-only text.
class VTextMessageDialog : public VResizingDialog
{
public:
    enum : int { kTemplateId = 34166, kText = 1445 };
    /// An empty caption keeps "Timing Analysis - Status".
    VTextMessageDialog(wxWindow* parent, const std::string& caption, const std::string& text);
    std::string Text() const;

protected:
    void CreateControls() override;

private:
    std::string mInitialText;
    wxTextCtrl* mText = nullptr;
};

/// The considered messages: the fast list over the run's results; its layout is kept in the profile
/// section "Busload Estimation Message List" under the window title.
class VSgbBusloadMessageListDialog : public VResizingDialog
{
public:
    enum : int { kTemplateId = 312, kList = 1316 };
    VSgbBusloadMessageListDialog(wxWindow* parent, const std::vector<VBusloadMessageResult>& results);
    ~VSgbBusloadMessageListDialog() override;
    VFastListCtrl& List() { return *mList; }
    /// Writes the layout back (also done when the dialog ends).
    void SaveLayout();

protected:
    void CreateControls() override;

private:
    VFastListModel mModel;
    std::vector<std::unique_ptr<VBusloadResultLine>> mLines;
    VFastListCtrl* mList = nullptr;
};

/// The outcome of a run: loads, phases, periods and inversions, with the message list and the file.
class VSgbBusloadResultsDialog : public CDialog
{
public:
    VSgbBusloadResultsDialog(wxWindow* parent, VBusloadComputation& computation, const VBusloadOptions& options,
        const VBusloadReportContext& context, std::vector<VBusloadMessageResult>& results);
    /// The text of a field by its id (1307 worst-case load ... 1395 inversions).
    std::string FieldText(int id) const;
    bool HyperPeriodShown() const;
    /// Writes the results file with the separator choice ("Tab" for a tab); false after the error box.
    bool SaveTo(const std::string& path, const std::string& separatorChoice);
    void ShowMessageList();
    /// "&Save...": the file question with the separator choice, then the file; false when cancelled
    /// or not written.
    bool Save();

protected:
    void CreateControls() override;

private:

    VBusloadComputation& mComputation;
    VBusloadOptions mOptions;
    VBusloadReportContext mContext;
    std::vector<VBusloadMessageResult>& mResults;
    std::map<int, wxStaticText*> mFields;
};

/// The options of a run and its scenarios; Start runs the analysis and shows what it found.
class VSgbBusloadOptionsDialog : public VResizingDialog
{
public:
    enum : int { kTemplateId = 266, kScenarioList = 1432, kScenarioGroup = 1435, kDefineScenarios = 1436, kStart = 1 };
    /// scenarios: where the scenario editor stores what it defines; null offers no editing.
    VSgbBusloadOptionsDialog(wxWindow* parent, VSgbDatabase& database, VNetworkAd& network, VVehicleAd* vehicle,
        const VBusloadOptions& options, VSgbScenarioDocument* scenarios = nullptr);
    const VBusloadOptions& Options() const { return mOptions; }
    wxListBox& Scenarios() { return *mScenarios; }
    /// What Start does; false when a field was out of range (nothing ran).
    bool Start();
    /// The scenario set of the current selection (and the remembered names it leaves).
    VSgbScenarioSet SelectedScenarios();
    /// "Define s&cenarios...": the scenario editor over the messages the current options find, then
    /// the scenario list again; false when nothing was found (after the box with the status).
    bool DefineScenarios();

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    void FillScenarioList();

    VSgbDatabase& mDatabase;
    VNetworkAd& mNetwork;
    VVehicleAd* mVehicle;
    VBusloadOptions mOptions;
    VSgbScenarioDocument* mScenarioStore;
    std::vector<VSgbScenarioManager> mUserScenarios;
    wxListBox* mScenarios = nullptr;
};

/// The "&Timing Analysis..." command: the options dialog over the application's options, which get
/// the dialog's options back however it closed; the baud rate starts at the network's.
void RunTimingAnalysisCommand(wxWindow* parent, VSgbDatabaseDocument& document, VNetworkAd& network, VVehicleAd* vehicle);

} // namespace editor
