// The import dialog of "Import Database...": per object kind whether objects and attribute values
// are taken, whether existing data is replaced; its OK runs the import as one undo step and shows
// the results window, which the attribute-definition import may use on its own too.
#pragma once

#include "editor/options/import_choices.h"
#include "editor/options/import_log.h"
#include "mfc/windows.h"

class wxTextCtrl;

namespace editor {

class VSgbDatabaseDocument;
class VSgbImportConfigurationDialog;

class VSgbImportLogDialog : public CDialog
{
public:
    enum : int { kTemplateId = 249, kLog = 1270 };
    /// owner: the import dialog to close with OK when this window goes (none: it only goes).
    VSgbImportLogDialog(VSgbImportConfigurationDialog* owner, wxWindow* parent);

    VSgbImportLog& Log() { return mLog; }
    void AppendText(const std::string& text) { mLog.AppendText(text); }
    /// "Import completed." and the OK button enabled.
    void ReportCompleted();
    const std::string& Text() const { return mLog.Text(); }
    /// Ends the owner's wait for it (the owner then closes itself with OK); without an owner the main
    /// window is enabled again and this window destroyed.
    void OnOK() override;

protected:
    void CreateControls() override;

private:
    VSgbImportConfigurationDialog* mOwner;
    VSgbImportLog mLog;
    wxTextCtrl* mEdit = nullptr;
};

class VSgbImportConfigurationDialog : public CDialog
{
public:
    enum : int { kTemplateId = 248, kSelectObjects = 1254, kSelectAttributes = 1255, kReplaceObjects = 1251,
        kReplaceValues = 1253 };
    /// The object box of a kind (1234 ...) and its attribute box (1242 ...).
    static int ObjectBox(ImportKind kind) { return 1234 + static_cast<int>(kind); }
    static int AttributeBox(ImportKind kind) { return 1242 + static_cast<int>(kind); }

    /// The choices come from the application's saved list.
    VSgbImportConfigurationDialog(VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source, wxWindow* parent);
    ~VSgbImportConfigurationDialog() override;

    const VImportChoices& Choices() const { return mChoices; }
    /// The results window of the run, while it is up.
    VSgbImportLogDialog* Results() const { return mResults; }
    /// Reads and saves the choices, runs the import into the results window and waits for its OK,
    /// then closes with OK.
    void OnOK() override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    void ReadBoxes();
    void WriteBoxes();
    void OnSelectAll(bool objects);
    void ResultsClosed();

    VSgbDatabaseDocument& mDestination;
    VSgbDatabaseDocument& mSource;
    VImportChoices mChoices;
    bool mDbcDestination;
    bool mHasEnvVars;
    bool mSelectObjects = true;
    bool mSelectAttributes = true;
    VSgbImportLogDialog* mResults = nullptr;
};

/// Puts the dialog behind the document's "Import Database..." command.
void InstallImportDialog(wxWindow* parent);

} // namespace editor
