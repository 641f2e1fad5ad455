// "Networks": the user picks one or more of the given networks from a sorted list; OK hands them
// back in the reverse of the list's order.
#pragma once

#include "mfc/windows.h"

#include <vector>

class wxListBox;

namespace editor {

class VNetworkAd;

class VSgbNetworkSelectionDialog : public CDialog
{
public:
    enum : int { kTemplateId = 1275, kList = 1276, kSelectAll = 1473 };
    explicit VSgbNetworkSelectionDialog(wxWindow* parent = nullptr);

    /// Before DoModal.
    void SetNetworks(const std::vector<VNetworkAd*>& networks) { mNetworks = networks; }
    /// After IDOK: the chosen ones, last list entry first; none chosen gives an empty list.
    void GetChosenNetworks(std::vector<VNetworkAd*>& chosen) const { chosen = mChosenNetworks; }

    void SelectAll();
    wxListBox* List() const { return mList; }
    void OnOK() override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    wxListBox* mList = nullptr;
    std::vector<VNetworkAd*> mNetworks;
    std::vector<VNetworkAd*> mChosenNetworks;
};

} // namespace editor
