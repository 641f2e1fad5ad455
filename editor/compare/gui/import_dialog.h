// The question of a copy into another database when the object exists there already: overwrite it,
// optionally for every further object of the same copy.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxCheckBox;

namespace editor {

class VSgbDiffListViewImportDialog : public wxDialog
{
public:
    enum : int { kYes = 1380, kQuestion = 1381, kApplyToAll = 1382, kNo = 1383 };

    VSgbDiffListViewImportDialog(const std::string& objectName, wxWindow* parent);

    /// True after "Yes"; false after "No" or when the dialog was closed otherwise.
    bool GetAnswer() const { return mAnswer; }
    /// The check box as it was when Yes or No ended the dialog; false otherwise.
    bool IsApplyToAll() const { return mApplyToAll; }
    /// 0 Yes, 1 No, 2 Yes to all, 3 No to all.
    int GetAnswerState() const;

private:
    void Answer(bool yes);

    std::string mObjectName;
    wxCheckBox* mApply = nullptr;
    bool mAnswer = false;
    bool mApplyToAll = false;
};

/// Makes the copies between databases ask with this dialog (over parent, which may be null).
void InstallImportQuestion(wxWindow* parent);

} // namespace editor
