// The dialogs of the exports: the target file of each network of a DBC export with the provider
// options, the export of chosen control units into a folder, and the CSV target with its separator.
// InstallExportDialogs puts the first and the last behind the document's export questions.
#pragma once

#include "editor/options/provider_options.h"
#include "mfc/windows.h"

#include <functional>
#include <string>
#include <vector>

class wxCheckListBox;
class wxListView;

namespace editor {

class VSgbDatabase;
class VSgbDatabaseDocument;
struct VSgbDbcExportRequest;

/// The radio pair and the six option boxes both DBC dialogs share, and their enabling rule.
class VProviderOptionControls
{
public:
    enum : int { kByUnits = 1374, kByNodes = 1376, kCompatible = 1288, kEcuAttribute = 1294, kDbName = 1438,
        kGateway = 1415, kBusSpecific = 1441, kRemoveExtMux = 1493 };
    VProviderOptionControls(VSgbDatabase& database, const std::string& profilePath);
    void Create(wxWindow* parent, int x, int y);
    /// Options into the boxes (the "DBName" box follows an existing definition).
    void Load(wxWindow* parent);
    /// The boxes into the options; removeWhileCompatible: what the removal box counts as while the
    /// compatible format holds it (checked, or the user's own last choice).
    void Save(wxWindow* parent, bool checkedWhileCompatible);
    void Enable(wxWindow* parent);
    /// Checks the profile and writes the options; false when the user kept it read-only or it failed.
    bool Write();
    VProviderOptions& Options() { return mOptions; }
    bool HasDbNameDefinition() const;

private:
    VSgbDatabase* mDatabase;
    std::string mProfilePath;
    VProviderOptions mOptions;
    bool mOwnRemoveChoice = false;
};

class VSgbExportDbcNetworkDialog : public CDialog
{
public:
    enum : int { kTemplateId = 220, kList = 1166, kEnvVars = 1173, kDirectory = 1175, kFile = 1172, kRemove = 1176 };
    VSgbExportDbcNetworkDialog(
        VSgbDbcExportRequest& request, VSgbDatabase& database, const std::string& profilePath, wxWindow* parent);

    /// The folder and file choosers (tests replace them); false: cancelled.
    std::function<bool(std::string& folder)> chooseFolder;
    std::function<bool(const std::string& title, std::string& path)> chooseFile;

    wxListView* List() const { return mList; }
    VProviderOptionControls& Options() { return mOptions; }
    /// Which of the list (kList) and the environment-variable edit (kEnvVars) had the focus last; 0: none.
    void SetLastFocus(int id);
    void OnOK() override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    void FillList();
    void UpdateButtons();
    void OnDirectory();
    void OnFile();
    void OnRemove();

    VSgbDbcExportRequest* mRequest;
    VProviderOptionControls mOptions;
    wxListView* mList = nullptr;
    int mLastFocus = 0;
};

class VSgbExportECUDialog : public CDialog
{
public:
    enum : int { kTemplateId = 1464, kUnits = 34148, kFolder = 34154, kBrowse = 34153, kOverwrite = 34152,
        kWithTp = 34337, kAppendix = 34151, kSelectAll = 34150, kDeselectAll = 34149 };
    VSgbExportECUDialog(VSgbDatabase& database, VSgbDatabaseDocument& document, const std::string& profilePath,
        wxWindow* parent, const std::string& preselected = {});

    std::function<bool(std::string& folder)> chooseFolder;
    /// The export of one unit (the document's DBC export of the control unit by default, with its
    /// diagnostic partners when "Include &TP messages" is checked).
    std::function<bool(const std::string& unitName, const std::string& path)> exportUnit;
    /// Whether the running export includes the TP messages (the box's state at "Export").
    bool WithTpMessages() const { return mWithTpMessages; }

    wxCheckListBox* Units() const { return mUnits; }
    VProviderOptionControls& Options() { return mOptions; }
    /// "Export": false when the dialog stays open.
    bool Export();
    void OnOK() override { Export(); }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    VSgbDatabase* mDatabase;
    VSgbDatabaseDocument* mDocument;
    VProviderOptionControls mOptions;
    std::string mPreselected;
    std::string mAppendix;
    bool mWithTpMessages = false;
    wxCheckListBox* mUnits = nullptr;
};

/// The folder the ECU export chose last in this run.
std::string& LastEcuExportFolder();

/// Puts the network dialog and the CSV file dialog behind the document's export questions.
void InstallExportDialogs(wxWindow* parent);

} // namespace editor
