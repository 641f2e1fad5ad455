// The timing analysis on screen: the options dialog that starts a run, the results, the considered
// messages and the status text. The runs themselves are the headless Start of editor/busload.
#pragma once

#include "editor/busload/busload_computation.h"
#include "editor/busload/busload_list.h"
#include "editor/busload/busload_results_file.h"
#include "editor/scenarios/scenario_set.h"
#include "editor/scenarios/scenarios.h"

#include "mfc/data_exchange.h"

#include <wx/dialog.h>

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
class VNetworkAd;
class VVehicleAd;

/// A caption and a read-only text.
class VTextMessageDialog : public wxDialog
{
public:
    /// An empty caption keeps "Timing Analysis - Status".
    VTextMessageDialog(wxWindow* parent, const std::string& caption, const std::string& text);
    std::string Text() const;

private:
    wxTextCtrl* mText;
};

/// The considered messages: the fast list over the run's results; its layout is kept in the profile
/// section "Busload Estimation Message List" under the window title.
class VSgbBusloadMessageListDialog : public wxDialog
{
public:
    VSgbBusloadMessageListDialog(wxWindow* parent, const std::vector<VBusloadMessageResult>& results);
    ~VSgbBusloadMessageListDialog() override;
    VFastListCtrl& List() { return *mList; }
    /// Writes the layout back (also done when the dialog ends).
    void SaveLayout();

private:
    VFastListModel mModel;
    std::vector<std::unique_ptr<VBusloadResultLine>> mLines;
    VFastListCtrl* mList;
};

/// The outcome of a run: loads, phases, periods and inversions, with the message list and the file.
class VSgbBusloadResultsDialog : public wxDialog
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

private:
    void OnSave(wxCommandEvent& event);

    VBusloadComputation& mComputation;
    VBusloadOptions mOptions;
    VBusloadReportContext mContext;
    std::vector<VBusloadMessageResult>& mResults;
    std::map<int, wxStaticText*> mFields;
    wxChoice* mSeparator;
};

/// The options of a run and its scenarios; Start runs the analysis and shows what it found.
class VSgbBusloadOptionsDialog : public wxDialog, public CDataExchangeWindow
{
public:
    VSgbBusloadOptionsDialog(wxWindow* parent, VSgbDatabase& database, VNetworkAd& network, VVehicleAd* vehicle,
        const VBusloadOptions& options);
    const VBusloadOptions& Options() const { return mOptions; }
    wxListBox& Scenarios() { return *mScenarios; }
    /// What Start does; false when a field was out of range (nothing ran).
    bool Start();
    /// The scenario set of the current selection (and the remembered names it leaves).
    VSgbScenarioSet SelectedScenarios();

    std::string GetControlText(int controlId) const override;
    void SetControlText(int controlId, const std::string& text) override;
    void LimitText(int controlId, int maxChars) override;

private:
    VSgbDatabase& mDatabase;
    VNetworkAd& mNetwork;
    VVehicleAd* mVehicle;
    VBusloadOptions mOptions;
    std::vector<VSgbScenarioManager> mUserScenarios;
    std::map<int, wxTextCtrl*> mEdits;
    wxListBox* mScenarios;
};

/// The "&Timing Analysis..." command: the options dialog over the application's options, which get
/// the dialog's options back however it closed.
void RunTimingAnalysisCommand(wxWindow* parent, VSgbDatabase& database, VNetworkAd& network, VVehicleAd* vehicle);

} // namespace editor
