// The timing analysis dialogs over the headless run: the options, the considered messages and the
// status on the editor's resizable dialog, the results on its plain dialog.
#include "editor/tooldialogs/busload_dialogs.h"

#include "editor/adapters/network_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/busload/busload_run.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/settings/accessors.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/tooldialogs/fast_list_ctrl.h"
#include "editor/tooldialogs/scenario_dialog.h"
#include "editor/utilities/filename_util.h"

#include "platform/ui/ui.h"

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
#include <filesystem>
#include <cstdio>

namespace editor {

namespace {

constexpr char kMessageListSection[] = "Busload Estimation Message List";
constexpr char kNotMeasured[] = "-";

wxString wxText(const std::string& text) { return wxString::FromUTF8(text); }

// The Help button asks for the dialog's own topic, as F1 does.
void bindHelpButton(wxWindow* dialog, wxWindow* button)
{
    button->Bind(wxEVT_BUTTON, [dialog](wxCommandEvent&) {
        wxHelpEvent request(wxEVT_HELP, dialog->GetId());
        request.SetEventObject(dialog);
        dialog->ProcessWindowEvent(request);
    });
}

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
    : VResizingDialog(kTemplateId, parent)
    , mInitialText(text)
{
    SetCaption(caption.empty() ? VResString(36986).str() : caption);
    AddControl(kText, kSizeX | kSizeY);
    AddControl(static_cast<unsigned>(wxID_OK), kMoveX | kMoveY);
    CreateModeless();
}

void VTextMessageDialog::CreateControls()
{
    SetClientSize(460, 300);
    mText = new wxTextCtrl(this, kText, wxText(mInitialText), wxPoint(8, 8), wxSize(444, 246), wxTE_MULTILINE | wxTE_READONLY);
    auto* ok = new wxButton(this, wxID_OK, "OK", wxPoint(372, 264), wxSize(80, 28));
    ok->SetDefault();
    SetEscapeId(wxID_OK);
}

std::string VTextMessageDialog::Text() const { return mText->GetValue().utf8_string(); }

// ---- VSgbBusloadMessageListDialog

VSgbBusloadMessageListDialog::VSgbBusloadMessageListDialog(
    wxWindow* parent, const std::vector<VBusloadMessageResult>& results)
    : VResizingDialog(kTemplateId, parent)
    , mModel(VFastListModel::kNoSortColumn, false)
{
    SetCaption(VResString(36985).str());
    mLines = FillBusloadList(mModel, results);
    AddControl(kList, kSizeX | kSizeY);
    for (int id : { wxID_OK, wxID_CANCEL })
        AddControl(static_cast<unsigned>(id), kMoveX | kMoveY);
    CreateModeless();
}

void VSgbBusloadMessageListDialog::CreateControls()
{
    SetClientSize(900, 400);
    mList = new VFastListCtrl(this, kList, mModel, BusloadListColumns(), false);
    mList->SetSize(8, 8, 884, 346);
    mList->SetWindowStyleFlag(mList->GetWindowStyleFlag() | wxLC_HRULES);
    mList->RestoreLayout(GetAppProfileString(kMessageListSection, GetTitle().utf8_string(), ""));
    auto* ok = new wxButton(this, wxID_OK, "OK", wxPoint(726, 364), wxSize(80, 28));
    ok->SetDefault();
    new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(812, 364), wxSize(80, 28));
}

VSgbBusloadMessageListDialog::~VSgbBusloadMessageListDialog() { SaveLayout(); }

void VSgbBusloadMessageListDialog::SaveLayout()
{
    WriteAppProfileString(kMessageListSection, GetTitle().utf8_string(), mList->SaveLayout());
}

// ---- VSgbBusloadResultsDialog

VSgbBusloadResultsDialog::VSgbBusloadResultsDialog(wxWindow* parent, VBusloadComputation& computation,
    const VBusloadOptions& options, const VBusloadReportContext& context, std::vector<VBusloadMessageResult>& results)
    : CDialog(311, parent)
    , mComputation(computation)
    , mOptions(options)
    , mContext(context)
    , mResults(results)
{
    SetCaption(VResString(36984).str());
    CreateModeless();
}

void VSgbBusloadResultsDialog::CreateControls()
{
    VBusloadComputation& computation = mComputation;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(5, wxSize(12, 6));
    auto field = [&](int id, const std::string& text) {
        auto* label = new wxStaticText(this, id, wxText(text));
        mFields[id] = label;
        return label;
    };
    auto label = [&](const std::string& text) { return new wxStaticText(this, wxID_ANY, wxText(text)); };
    // Nothing simulated (the estimate was above 100 %): no figure of the simulation is shown.
    auto measured = [&](const std::string& text) { return computation.mSimulated ? text : std::string(kNotMeasured); };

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
        grid->Add(field(base, measured(any ? hundredths(chart.Min()) : "0.00")));
        grid->Add(field(base + 1, measured(any ? hundredths(chart.Mean()) : "0.00")));
        grid->Add(field(base + 2, measured(any ? hundredths(chart.Median()) : "0.00")));
        grid->Add(field(base + 3, measured(any ? hundredths(chart.Max()) : "0.00")));
    }
    sizer->Add(grid, 0, wxALL, 10);

    auto* period = new wxBoxSizer(wxHORIZONTAL);
    period->Add(label("Considered period [s]: "));
    period->Add(field(1328, measured(FormatChartNumber(computation.mConsideredPeriod))));
    auto* hyperLabel = new wxStaticText(this, 1413, "  (hyper period: ");
    period->Add(hyperLabel);
    char hyper[64];
    std::snprintf(hyper, sizeof hyper, "%0.2fs)", computation.mHyperPeriod);
    period->Add(field(1414, hyper));
    const bool hideHyper = !computation.mSimulated || computation.mHyperPeriod == computation.mConsideredPeriod
        || computation.mConsideredPeriod == 0;
    hyperLabel->Show(!hideHyper);
    mFields[1414]->Show(!hideHyper);
    sizer->Add(period, 0, wxLEFT | wxRIGHT, 10);

    auto* inversions = new wxBoxSizer(wxHORIZONTAL);
    inversions->Add(label("Observed priority inversions: "));
    inversions->Add(field(1395, measured(std::to_string(computation.mPriorityInversions.Count()))));
    sizer->Add(inversions, 0, wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* list = new wxButton(this, 1317, "&Message list...");
    auto* save = new wxButton(this, 1390, "&Save...");
    buttons->Add(list, 0, wxRIGHT, 8);
    buttons->Add(save, 0, wxRIGHT, 16);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
    sizer->Add(buttons, 0, wxALL, 10);
    SetSizerAndFit(sizer);
    SetEscapeId(wxID_CANCEL);

    list->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowMessageList(); });
    save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Save(); });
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
    dialog.DoModal();
}

bool VSgbBusloadResultsDialog::Save()
{
    std::string separator = GetEditorAppSettings().Settings().exportDiffNetworkDelimiterString;
    if (separator.empty())
        separator = ";";
    VSgbFileDialog question;
    question.open = false;
    question.title = VResString(33922).str();
    question.filters = { { VResString(33881).str(), "*.csv" }, { VResString(61442).str(), "*.*" } };
    question.path = "results.csv";
    question.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    question.separator = &separator;
    const bool chosen = ShowFileDialog(question);
    // The choice is kept as the CSV export keeps it, a tab as "Tab".
    GetEditorAppSettings().Settings().exportDiffNetworkDelimiterString = separator == "\t" ? std::string("Tab") : separator;
    if (!chosen)
        return false;
    std::string path = question.path;
    if (std::filesystem::path(path).extension().empty())
        path += ".csv";
    return SaveTo(path, separator);
}

// ---- VSgbBusloadOptionsDialog

VSgbBusloadOptionsDialog::VSgbBusloadOptionsDialog(wxWindow* parent, VSgbDatabase& database, VNetworkAd& network,
    VVehicleAd* vehicle, const VBusloadOptions& options, VSgbScenarioDocument* scenarios)
    : VResizingDialog(kTemplateId, parent)
    , mDatabase(database)
    , mNetwork(network)
    , mVehicle(vehicle)
    , mOptions(options)
    , mScenarioStore(scenarios)
{
    SetCaption(VResString(36983).str());
    AddControl(kScenarioList, kSizeX | kSizeY);
    AddControl(kScenarioGroup, kSizeX | kSizeY);
    for (int id : { static_cast<int>(kStart), static_cast<int>(wxID_CANCEL), static_cast<int>(wxID_HELP) })
        AddControl(static_cast<unsigned>(id), kMoveX | kMoveY);
    for (unsigned id : { unsigned(kIdcNmCycleTime), unsigned(kIdcDefCycleTime), unsigned(kDefineScenarios), 1440u, 1441u, 1442u, 1443u })
        AddControl(id, kMoveY);
    CreateModeless();
}

void VSgbBusloadOptionsDialog::CreateControls()
{
    SetClientSize(460, 452);
    int y = 10;
    auto edit = [&](int id, const char* label, const char* unit) {
        new wxStaticText(this, wxID_ANY, label, wxPoint(10, y + 4), wxSize(210, 20));
        new wxTextCtrl(this, id, "", wxPoint(226, y), wxSize(110, -1));
        new wxStaticText(this, wxID_ANY, wxString::FromUTF8(unit), wxPoint(344, y + 4), wxSize(60, 20));
        y += 32;
    };
    edit(kIdcBaudRate, "&Baud rate:", "bit/s");
    edit(kIdcSenderDelay, "S&ender processing time:", "µs");
    edit(kIdcReceiverDelay, "&Receiver processing time:", "µs");
    auto* purgeable = new wxCheckBox(this, 1394, "Send register &accessible (=no prio.inversion)", wxPoint(10, y), wxSize(440, 22));
    purgeable->SetValue(mOptions.mSendRegPurgeable);

    new wxStaticBox(this, kScenarioGroup, "Scenarios", wxPoint(8, 136), wxSize(444, 268));
    mScenarios = new wxListBox(this, kScenarioList, wxPoint(18, 158), wxSize(424, 130), 0, nullptr, wxLB_MULTIPLE);
    y = 298;
    auto cycleEdit = [&](int id, int labelId, const char* label, int unitId) {
        new wxStaticText(this, labelId, label, wxPoint(18, y + 4), wxSize(286, 20));
        new wxTextCtrl(this, id, "", wxPoint(306, y), wxSize(80, -1));
        new wxStaticText(this, unitId, "ms", wxPoint(392, y + 4), wxSize(40, 20));
        y += 32;
    };
    cycleEdit(kIdcNmCycleTime, 1440, "Cycle time &network management scenario:", 1441);
    cycleEdit(kIdcDefCycleTime, 1442, "Default cycle time s&poradic scenario:", 1443);
    auto* define = new wxButton(this, kDefineScenarios, "Define s&cenarios...", wxPoint(18, 364), wxSize(170, 28));
    define->Enable(mScenarioStore != nullptr);

    auto* start = new wxButton(this, kStart, "Start", wxPoint(200, 414), wxSize(80, 28));
    start->SetDefault();
    new wxButton(this, wxID_CANCEL, "Close", wxPoint(286, 414), wxSize(80, 28));
    bindHelpButton(this, new wxButton(this, wxID_HELP, "Help", wxPoint(372, 414), wxSize(80, 28)));
    SetEscapeId(wxID_CANCEL);

    start->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Start(); });
    define->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DefineScenarios(); });
    purgeable->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { mOptions.mSendRegPurgeable = e.IsChecked(); });
}

bool VSgbBusloadOptionsDialog::OnInitDialog()
{
    VResizingDialog::OnInitDialog();
    FillScenarioList();
    CDataExchange load(false, this);
    ExchangeBusloadOptions(&load, mOptions);
    return true;
}

void VSgbBusloadOptionsDialog::FillScenarioList()
{
    // The four built-in scenarios, then the database's own; the remembered names are selected.
    const std::set<std::string>& remembered = RememberedScenarioNames(&mDatabase);
    mScenarios->Clear();
    mUserScenarios.clear();
    for (int i = 0; i < 4; ++i)
        mScenarios->Append(wxText(GetBuiltInScenarioName(i)));
    LoadScenarios(mDatabase, mUserScenarios);
    for (const VSgbScenarioManager& scenario : mUserScenarios)
        mScenarios->Append(wxText(scenario.GetName()));
    for (unsigned i = 0; i < mScenarios->GetCount(); ++i)
        if (remembered.count(mScenarios->GetString(i).utf8_string()))
            mScenarios->SetSelection(static_cast<int>(i));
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

bool VSgbBusloadOptionsDialog::DefineScenarios()
{
    if (!mScenarioStore)
        return false;
    VBusloadComputation computation(&mNetwork, mVehicle);
    std::string status;
    std::vector<VBusloadMessageResult> results;
    VBusloadSimInput input;
    computation.Prepare(mDatabase, mOptions, true, status, results, input, nullptr);
    if (results.empty()) {
        platform::ui::messageBox(status, {}, platform::ui::MB_OK);
        return false;
    }
    RunScenarioEditor(*mScenarioStore, results, this);
    FillScenarioList();
    CDataExchange load(false, this);
    ExchangeBusloadOptions(&load, mOptions);
    return true;
}

bool VSgbBusloadOptionsDialog::Start()
{
    if (!RunDataExchange(*this, this, true, [this](CDataExchange* pDX) { ExchangeBusloadOptions(pDX, mOptions); }))
        return false;
    const VSgbScenarioSet scenarios = SelectedScenarios();
    VBusloadStartOutcome outcome;
    {
        wxBusyCursor wait;
        outcome = RunBusloadStart(mDatabase, mNetwork, mVehicle, mOptions, scenarios);
    }
    const VBusloadReportContext context = reportContextOf(mDatabase, mNetwork, mVehicle, scenarios);
    auto showResults = [&] {
        VSgbBusloadResultsDialog results(this, *outcome.computation, mOptions, context, outcome.results);
        results.DoModal();
    };
    auto showList = [&] {
        if (outcome.results.empty())
            return;
        VSgbBusloadMessageListDialog list(this, outcome.results);
        list.DoModal();
    };
    auto showStatus = [&](const std::string& text) {
        VTextMessageDialog status(this, std::string(), text);
        status.DoModal();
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

void RunTimingAnalysisCommand(wxWindow* parent, VSgbDatabaseDocument& document, VNetworkAd& network, VVehicleAd* vehicle)
{
    VSgbEditorSettings& settings = GetEditorAppSettings().Settings();
    VBusloadOptions options = VBusloadOptions::FromSettings(settings);
    options.mBaudRate = BusloadStartBaudRate(network, options.mBaudRate);
    VSgbDocumentScenarioStore store(document);
    VSgbBusloadOptionsDialog dialog(parent, document.GetDatabase(), network, vehicle, options, &store);
    dialog.DoModal();
    dialog.Options().ToSettings(settings);
}

} // namespace editor
