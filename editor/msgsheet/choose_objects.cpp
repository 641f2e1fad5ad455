#include "editor/msgsheet/choose_objects.h"

#include "mfc/list_ctrl.h"
#include "mfc/windows.h"

#include <wx/button.h>
#include <wx/sizer.h>

namespace editor {
namespace {

class VChooseObjectsDialog : public CDialog
{
public:
    VChooseObjectsDialog(wxWindow* parent, const std::vector<VSgbViewDataRoot*>& candidates,
        const VSgbColumnTitles& titles, int listKind)
        : CDialog(0, parent)
        , mCandidates(candidates)
        , mTitles(titles)
        , mListKind(listKind)
    {
        SetCaption("Choose Objects");
        mCreateStyle |= wxRESIZE_BORDER;
    }

    std::vector<std::size_t> chosen;

protected:
    void CreateControls() override
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        mList = new CListCtrlEx(this, 1000, wxDefaultPosition, wxSize(420, 260));
        mList->SetMinSize(wxSize(420, 260));
        sizer->Add(mList, 1, wxEXPAND | wxALL, 7);
        auto* buttons = new wxStdDialogButtonSizer();
        buttons->AddButton(new wxButton(this, wxID_OK));
        buttons->AddButton(new wxButton(this, wxID_CANCEL));
        buttons->Realize();
        sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
        SetSizerAndFit(sizer);
    }
    bool OnInitDialog() override
    {
        for (std::size_t i = 0; i < mTitles.size(); ++i) {
            const int column = mList->AddColumn(mTitles[i].title, static_cast<int>(i));
            mList->SetColumnWidth(column, mTitles[i].width >= 0 ? mTitles[i].width : LVSCW_AUTOSIZE_USEHEADER);
        }
        for (std::size_t row = 0; row < mCandidates.size(); ++row) {
            VSgbTextList texts;
            mCandidates[row]->GetItemTexts(texts, mListKind);
            const int item = mList->InsertItem(static_cast<int>(row), texts.empty() ? std::string() : texts[0]);
            for (std::size_t column = 1; column < texts.size(); ++column)
                mList->SetItemText(item, static_cast<int>(column), texts[column]);
            mList->SetItemData(item, static_cast<std::intptr_t>(row));
        }
        return CDialog::OnInitDialog();
    }
    void OnOK() override
    {
        chosen.clear();
        for (int row = mList->GetNextSelectedItem(-1); row >= 0; row = mList->GetNextSelectedItem(row))
            chosen.push_back(static_cast<std::size_t>(mList->GetItemData(row)));
        CDialog::OnOK();
    }

private:
    const std::vector<VSgbViewDataRoot*>& mCandidates;
    const VSgbColumnTitles& mTitles;
    int mListKind;
    CListCtrlEx* mList = nullptr;
};

} // namespace

std::optional<std::vector<std::size_t>> ChooseObjects(wxWindow* parent,
    const std::vector<VSgbViewDataRoot*>& candidates, const VSgbColumnTitles& titles, int listKind)
{
    VChooseObjectsDialog dialog(parent, candidates, titles, listKind);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return dialog.chosen;
}

} // namespace editor
