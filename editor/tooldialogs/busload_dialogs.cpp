// The timing analysis dialogs: plain dialogs laid out with sizers over the headless run.
#include "editor/tooldialogs/busload_dialogs.h"

#include "editor/adapters/network_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/busload/busload_run.h"
#include "editor/data/database.h"
#include "editor/settings/accessors.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/tooldialogs/fast_list_ctrl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdio>

namespace editor {

namespace {

constexpr char kMessageListSection[] = "Busload Estimation Message List";

wxString wxText(const std::string& text) { return wxString::FromUTF8(text); }

std::string hundredths(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", std::floor(value * 100 + 0.5) / 100);
    return text;
}

std::string percentOf(double load)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %%", load * 100);
    return text;
}

VBusloadReportContext reportContextOf(VSgbDatabase& database, VNetworkAd& network, VVehicleAd* vehicle,
    const VSgbScenarioSet& scenarios)
{
    VBusloadReportContext context;
    context.databaseName = database.GetName();
    context.dataSourceFile = database.GetFilePath();
    context.networkName = network.GetName();
    if (vehicle)
        context.vehicleName = vehicle->GetName();
    context.scenarioNames = GetSelectedScenarioNames(scenarios);
    return context;
}

} // namespace

// ---- VTextMessageDialog

VTextMessageDialog::VTextMessageDialog(wxWindow* parent, const std::string& caption, const std::string& text)
    : wxDialog(parent, wxID_ANY, wxText(caption.empty() ? VResString(36986).str() : caption), wxDefaultPosition,
          wxSize(460, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    mText = new wxTextCtrl(this, wxID_ANY, wxText(text), wxDefaultPosition, wxSize(420, 200),
        wxTE_MULTILINE | wxTE_READONLY);
    sizer->Add(mText, 1, wxEXPAND | wxALL, 8);
    sizer->Add(CreateButtonSizer(wxOK), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
}

std::string VTextMessageDialog::Text() const { return mText->GetValue().utf8_string(); }

// ---- VSgbBusloadMessageListDialog

VSgbBusloadMessageListDialog::VSgbBusloadMessageListDialog(
    wxWindow* parent, const std::vector<VBusloadMessageResult>& results)
    : wxDialog(parent, 312, wxText(VResString(36985).str()), wxDefaultPosition, wxSize(900, 400),
          wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , mModel(VFastListModel::kNoSortColumn, false)
{
    mLines = FillBusloadList(mModel, results);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    mList = new VFastListCtrl(this, 1316, mModel, BusloadListColumns(), false);
    mList->SetWindowStyleFlag(mList->GetWindowStyleFlag() | wxLC_HRULES);
    mList->RestoreLayout(GetAppProfileString(kMessageListSection, GetTitle().utf8_string(), ""));
    sizer->Add(mList, 1, wxEXPAND | wxALL, 8);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizer(sizer);
    SetSize(wxSize(900, 400));
}

VSgbBusloadMessageListDialog::~VSgbBusloadMessageListDialog() { SaveLayout(); }

void VSgbBusloadMessageListDialog::SaveLayout()
{
    WriteAppProfileString(kMessageListSection, GetTitle().utf8_string(), mList->SaveLayout());
}

// ---- VSgbBusloadResultsDialog

VSgbBusloadResultsDialog::VSgbBusloadResultsDialog(wxWindow* parent, VBusloadComputation& computation,
    const VBusloadOptions& options, const VBusloadReportContext& context, std::vector<VBusloadMessageResult>& results)
    : wxDialog(parent, 311, wxText(VResString(36984).str()))
    , mComputation(computation)
    , mOptions(options)
    , mContext(context)
    , mResults(results)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(5, wxSize(12, 6));
    auto field = [&](int id, const std::string& text) {
        auto* label = new wxStaticText(this, id, wxText(text));
        mFields[id] = label;
        return label;
    };
    auto label = [&](const std::string& text) { return new wxStaticText(this, wxID_ANY, wxText(text)); };

    grid->Add(label("Bus load (worst case):"));
    grid->Add(field(1307, percentOf(computation.mBusload)));
    grid->Add(label("optimistic:"));
    grid->Add(field(1393, percentOf(computation.mOptimisticBusload)));
    grid->AddSpacer(1);
    grid->Add(label(""));
    for (const char* heading : { "min [ms]", "average [ms]", "median [ms]", "max [ms]" })
        grid->Add(label(heading));
    const VHistogramChart* charts[2] = { &computation.mIdlePhases, &computation.mBusyPhases };
    const char* names[2] = { "Idle phases:", "Busy phases:" };
    for (int row = 0; row < 2; ++row) {
        const VHistogramChart& chart = *charts[row];
        const bool any = chart.Count() > 0;
        grid->Add(label(names[row]));
        const int base = row == 0 ? 1308 : 1312;
        grid->Add(field(base, any ? hundredths(chart.Min()) : "0.00"));
        grid->Add(field(base + 1, any ? hundredths(chart.Mean()) : "0.00"));
        grid->Add(field(base + 2, any ? hundredths(chart.Median()) : "0.00"));
        grid->Add(field(base + 3, any ? hundredths(chart.Max()) : "0.00"));
    }
    sizer->Add(grid, 0, wxALL, 10);

    auto* period = new wxBoxSizer(wxHORIZONTAL);
    period->Add(label("Considered period [s]: "));
    period->Add(field(1328, FormatChartNumber(computation.mConsideredPeriod)));
    auto* hyperLabel = new wxStaticText(this, 1413, "  (hyper period: ");
    period->Add(hyperLabel);
    char hyper[64];
    std::snprintf(hyper, sizeof hyper, "%0.2fs)", computation.mHyperPeriod);
    period->Add(field(1414, hyper));
    const bool hideHyper = computation.mHyperPeriod == computation.mConsideredPeriod || computation.mConsideredPeriod == 0;
    hyperLabel->Show(!hideHyper);
    mFields[1414]->Show(!hideHyper);
    sizer->Add(period, 0, wxLEFT | wxRIGHT, 10);

    auto* inversions = new wxBoxSizer(wxHORIZONTAL);
    inversions->Add(label("Observed priority inversions: "));
    inversions->Add(field(1395, std::to_string(computation.mPriorityInversions.Count())));
    sizer->Add(inversions, 0, wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* list = new wxButton(this, 1317, "&Message list...");
    auto* save = new wxButton(this, 1390, "&Save...");
    mSeparator = new wxChoice(this, wxID_ANY);
    for (const char* choice : { ";", ",", "Tab" })
        mSeparator->Append(choice);
    mSeparator->SetSelection(0);
    buttons->Add(list, 0, wxRIGHT, 8);
    buttons->Add(save, 0, wxRIGHT, 4);
    buttons->Add(new wxStaticText(this, wxID_ANY, "Separator:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    buttons->Add(mSeparator, 0, wxRIGHT, 16);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
    sizer->Add(buttons, 0, wxALL, 10);
    SetSizerAndFit(sizer);
    SetEscapeId(wxID_CANCEL);

    list->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowMessageList(); });
    save->Bind(wxEVT_BUTTON, &VSgbBusloadResultsDialog::OnSave, this);
}

std::string VSgbBusloadResultsDialog::FieldText(int id) const
{
    const auto found = mFields.find(id);
    return found == mFields.end() ? std::string() : found->second->GetLabel().utf8_string();
}

bool VSgbBusloadResultsDialog::HyperPeriodShown() const
{
    const auto found = mFields.find(1414);
    return found != mFields.end() && found->second->IsShown();
}

bool VSgbBusloadResultsDialog::SaveTo(const std::string& path, const std::string& separatorChoice)
{
    return SaveBusloadResults(path, mComputation, mOptions, mContext, mResults, BusloadSeparatorOfChoice(separatorChoice));
}

void VSgbBusloadResultsDialog::ShowMessageList()
{
    VSgbBusloadMessageListDialog dialog(this, mResults);
    dialog.ShowModal();
}

void VSgbBusloadResultsDialog::OnSave(wxCommandEvent&)
{
    wxFileDialog chooser(this, "Save in CSV format", wxEmptyString, "results.csv",
        wxText(VResString(33881).str()) + "|*.csv|All Files (*.*)|*.*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (chooser.ShowModal() != wxID_OK)
        return;
    SaveTo(chooser.GetPath().utf8_string(), mSeparator->GetStringSelection().utf8_string());
}

// ---- VSgbBusloadOptionsDialog

VSgbBusloadOptionsDialog::VSgbBusloadOptionsDialog(
    wxWindow* parent, VSgbDatabase& database, VNetworkAd& network, VVehicleAd* vehicle, const VBusloadOptions& options)
    : wxDialog(parent, 266, wxText(VResString(36983).str()), wxDefaultPosition, wxDefaultSize,
          wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , mDatabase(database)
    , mNetwork(network)
    , mVehicle(vehicle)
    , mOptions(options)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, wxSize(8, 6));
    auto edit = [&](int id, const char* label, const char* unit) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* text = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(100, -1));
        mEdits[id] = text;
        grid->Add(text);
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(unit)), 0, wxALIGN_CENTER_VERTICAL);
    };
    edit(kIdcBaudRate, "Baud rate:", "bit/s");
    edit(kIdcSenderDelay, "Sender processing time:", "µs");
    edit(kIdcReceiverDelay, "Receiver processing time:", "µs");
    sizer->Add(grid, 0, wxALL, 10);
    auto* purgeable = new wxCheckBox(this, 1394, "Send register &accessible (=no prio.inversion)");
    purgeable->SetValue(mOptions.mSendRegPurgeable);
    sizer->Add(purgeable, 0, wxLEFT | wxRIGHT, 10);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Scenarios");
    mScenarios = new wxListBox(box->GetStaticBox(), 1432, wxDefaultPosition, wxSize(360, 120), 0, nullptr, wxLB_MULTIPLE);
    box->Add(mScenarios, 1, wxEXPAND | wxALL, 4);
    auto* cycles = new wxFlexGridSizer(3, wxSize(8, 6));
    auto cycleEdit = [&](int id, const char* label) {
        cycles->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* text = new wxTextCtrl(box->GetStaticBox(), id, "", wxDefaultPosition, wxSize(80, -1));
        mEdits[id] = text;
        cycles->Add(text);
        cycles->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "ms"), 0, wxALIGN_CENTER_VERTICAL);
    };
    cycleEdit(kIdcNmCycleTime, "Cycle time &network management scenario:");
    cycleEdit(kIdcDefCycleTime, "Default cycle time s&poradic scenario:");
    box->Add(cycles, 0, wxALL, 4);
    sizer->Add(box, 1, wxEXPAND | wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* start = new wxButton(this, 1, "Start");
    buttons->Add(start, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(sizer);
    SetEscapeId(wxID_CANCEL);

    // The list: the four built-in scenarios, then the database's own; the remembered names are selected.
    const std::set<std::string>& remembered = RememberedScenarioNames(&mDatabase);
    for (int i = 0; i < 4; ++i)
        mScenarios->Append(wxText(GetBuiltInScenarioName(i)));
    LoadScenarios(mDatabase, mUserScenarios);
    for (const VSgbScenarioManager& scenario : mUserScenarios)
        mScenarios->Append(wxText(scenario.GetName()));
    for (unsigned i = 0; i < mScenarios->GetCount(); ++i)
        if (remembered.count(mScenarios->GetString(i).utf8_string()))
            mScenarios->SetSelection(static_cast<int>(i));

    CDataExchange load(false, this);
    ExchangeBusloadOptions(&load, mOptions);
    start->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Start(); });
    purgeable->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { mOptions.mSendRegPurgeable = e.IsChecked(); });
}

std::string VSgbBusloadOptionsDialog::GetControlText(int controlId) const
{
    const auto found = mEdits.find(controlId);
    return found == mEdits.end() ? std::string() : found->second->GetValue().utf8_string();
}

void VSgbBusloadOptionsDialog::SetControlText(int controlId, const std::string& text)
{
    const auto found = mEdits.find(controlId);
    if (found != mEdits.end())
        found->second->ChangeValue(wxText(text));
}

void VSgbBusloadOptionsDialog::LimitText(int controlId, int maxChars)
{
    const auto found = mEdits.find(controlId);
    if (found != mEdits.end())
        found->second->SetMaxLength(static_cast<unsigned long>(maxChars));
}

VSgbScenarioSet VSgbBusloadOptionsDialog::SelectedScenarios()
{
    VSgbScenarioSet set;
    set.nmCycleTime = mOptions.mNMCycleTime;
    set.defCycleTime = mOptions.mDefCycleTime;
    std::set<std::string>& remembered = RememberedScenarioNames(&mDatabase);
    remembered.clear();
    wxArrayInt selections;
    mScenarios->GetSelections(selections);
    for (std::size_t n = selections.size(); n-- > 0;) {
        const int item = selections[n];
        remembered.insert(mScenarios->GetString(static_cast<unsigned>(item)).utf8_string());
        if (item < 4)
            set.builtIns |= 1u << item;
        else
            set.userScenarios.insert(set.userScenarios.begin(), &mUserScenarios[static_cast<std::size_t>(item - 4)]);
    }
    return set;
}

bool VSgbBusloadOptionsDialog::Start()
{
    try {
        CDataExchange save(true, this);
        ExchangeBusloadOptions(&save, mOptions);
    } catch (const VDataExchangeFailure& failure) {
        const auto found = mEdits.find(failure.ControlId());
        if (found != mEdits.end())
            found->second->SetFocus();
        return false;
    }
    const VSgbScenarioSet scenarios = SelectedScenarios();
    VBusloadStartOutcome outcome;
    {
        wxBusyCursor wait;
        outcome = RunBusloadStart(mDatabase, mNetwork, mVehicle, mOptions, scenarios);
    }
    const VBusloadReportContext context = reportContextOf(mDatabase, mNetwork, mVehicle, scenarios);
    auto showResults = [&] {
        VSgbBusloadResultsDialog results(this, *outcome.computation, mOptions, context, outcome.results);
        results.ShowModal();
    };
    auto showList = [&] {
        if (outcome.results.empty())
            return;
        VSgbBusloadMessageListDialog list(this, outcome.results);
        list.ShowModal();
    };
    auto showStatus = [&](const std::string& text) {
        VTextMessageDialog status(this, std::string(), text);
        status.ShowModal();
    };
    switch (outcome.show) {
    case VBusloadShow::kResults:
        showResults();
        break;
    case VBusloadShow::kStatusThenResults:
        showStatus(outcome.status);
        showResults();
        break;
    case VBusloadShow::kStatusThenList:
        showStatus(outcome.status);
        showList();
        break;
    case VBusloadShow::kList:
        showList();
        break;
    case VBusloadShow::kFailure:
        showStatus(BusloadFailureText(outcome.status));
        break;
    }
    return true;
}

void RunTimingAnalysisCommand(wxWindow* parent, VSgbDatabase& database, VNetworkAd& network, VVehicleAd* vehicle)
{
    VSgbEditorSettings& settings = GetEditorAppSettings().Settings();
    VSgbBusloadOptionsDialog dialog(parent, database, network, vehicle, VBusloadOptions::FromSettings(settings));
    dialog.ShowModal();
    dialog.Options().ToSettings(settings);
}

} // namespace editor
