// The new-database dialog: the format (DBC or ZOD) and one template file of that format from the
// editor's templates folder.
#pragma once

#include "mfc/windows.h"

#include <string>
#include <vector>

class wxChoice;
class wxListView;
class wxListEvent;

namespace editor {

class VTemplateListDialog : public CDialog
{
public:
    enum : int { kTemplateId = 246, kFormat = 1257, kList = 1256 };
    enum Format : int { kDbc = 0, kZod = 1 };
    VTemplateListDialog(const std::string& templateFolder, wxWindow* parent);

    /// After OK: the folder, "/" and the chosen file.
    const std::string& GetTemplatePath() const { return mPath; }
    /// After OK (and after an OK that found no row): the format.
    int GetFormat() const { return mFormat; }

    /// Chooses a format as the user does.
    void ChooseFormat(int format);
    wxListView* List() const { return mList; }
    wxChoice* FormatCombo() const { return mCombo; }

    void OnOK() override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    void ShowTemplates(int format);
    int SelectedFormat() const;
    void OnItemChanged(wxListEvent& event);

    std::string mFolder;
    std::vector<std::string> mDbcNames;
    std::vector<std::string> mZodNames;
    std::string mPath;
    int mFormat = kDbc;
    wxChoice* mCombo = nullptr;
    wxListView* mList = nullptr;
};

} // namespace editor
