// The pane above a difference list: the database, the reference (both shortened to fit), the path of
// the shown record in the object hierarchy and how messages are paired.
#pragma once

#include <wx/panel.h>

#include <string>

class wxStaticText;

namespace editor {

class VSgbDiffListViewDialog : public wxPanel
{
public:
    enum : int { kDatabase = 1144, kDisplayPath = 1145, kReference = 1146, kCompareMode = 34797 };

    explicit VSgbDiffListViewDialog(wxWindow* parent);

    void SetDatabaseText(const std::string& text);
    void SetReferenceText(const std::string& text);
    void SetDisplayPath(const std::string& text);
    /// The texts as the value labels show them.
    std::string GetShownText(int id) const;

private:
    void ShowTexts();
    void ShowShortened(wxStaticText* label, const std::string& text);

    std::string mDatabaseText;
    std::string mReferenceText;
    std::string mDisplayPath;
    wxStaticText* mDatabase = nullptr;
    wxStaticText* mReference = nullptr;
    wxStaticText* mPath = nullptr;
    wxStaticText* mMode = nullptr;
};

} // namespace editor
