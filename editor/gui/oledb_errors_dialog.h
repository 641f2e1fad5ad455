// The dialog that lists the provider's error records of a failed call: the creators in a list, the
// selected record's description and GUID below, and Help for the record's help topic.
#pragma once

#include "editor/dialogs/oledb_errors.h"
#include "mfc/windows.h"

#include "platform/com/unknown.h"

#include <memory>

class wxListBox;
class wxTextCtrl;

namespace editor {

class VSgbOLEDBErrorsDialog : public CDialog
{
public:
    enum : int { kTemplateId = 127, kCreatorList = 1016, kDescription = 1013, kGuid = 1020 };

    explicit VSgbOLEDBErrorsDialog(wxWindow* parent = nullptr);
    /// The object of the failed call (a reference is held) and the interface that was called.
    void SetFailedCall(platform::com::IUnknown* object, platform::com::REFIID iid);
    const VOleDbErrorsView* View() const { return mView.get(); }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    void ShowRecord(int index);
    void OnSelChange(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    platform::com::ComPtr<platform::com::IUnknown> mObject;
    platform::com::IID mIid {};
    std::unique_ptr<VOleDbErrorsView> mView;
    wxListBox* mCreators = nullptr;
    wxTextCtrl* mDescription = nullptr;
    wxTextCtrl* mGuid = nullptr;
    wxWindow* mHelp = nullptr;
};

/// Runs the dialog for the failed call (no parent) and destroys it.
void ShowOLEDBErrors(platform::com::IUnknown* object, platform::com::REFIID iid);
/// Makes the OLE DB result check show this dialog.
void InstallOleDbErrorsDialog();

} // namespace editor
