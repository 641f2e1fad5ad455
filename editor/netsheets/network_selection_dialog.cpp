/*
 * Lets the user pick networks from a sorted multiple-selection list. The networks are set before
 * the dialog runs, travel through the list box as client data, and are collected again when the
 * dialog is confirmed.
 */
#include "editor/netsheets/network_selection_dialog.h"

#include "editor/adapters/network_ad.h"
#include "editor/netsheets/internal/page_places.h"
#include "editor/shell/assertion.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

namespace editor {

namespace {

constexpr char kSelectionSource[] = "Dialogs\\SgbNetworkSelectionDialog";

} // namespace

VSgbNetworkSelectionDialog::VSgbNetworkSelectionDialog(wxWindow* parent)
    : CDialog(kTemplateId, parent)
{
}

void VSgbNetworkSelectionDialog::CreateControls()
{
    using netsheet_layout::Position;
    using netsheet_layout::Size;
    SetTitle("Networks");
    SetClientSize(Size(184, 227));
    new wxStaticText(this, wxID_ANY, "Select Network(s):", Position(7, 5), Size(164, 10));
    mList = new wxListBox(this, kList, Position(7, 18), Size(164, 165), 0, nullptr, wxLB_SORT | wxLB_EXTENDED);
    auto* all = new wxButton(this, kSelectAll, "Select &all", Position(7, 188), Size(164, 14));
    auto* ok = new wxButton(this, wxID_OK, "OK", Position(7, 209), Size(50, 14));
    ok->SetDefault();
    new wxButton(this, wxID_CANCEL, "Cancel", Position(66, 209), Size(50, 14));
    new wxButton(this, wxID_HELP, "Help", Position(123, 209), Size(50, 14));
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(); });
    mList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnOK(); });
    wxAcceleratorEntry ctrlA(wxACCEL_CTRL, 'A', kSelectAll);
    SetAcceleratorTable(wxAcceleratorTable(1, &ctrlA));
    // The button sends a button event but the Ctrl+A accelerator a menu event with the same id, so
    // each needs its own binding.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { SelectAll(); }, kSelectAll);
}

bool VSgbNetworkSelectionDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (VNetworkAd* network : mNetworks) {
        // The list box sorts its entries, so a position there says nothing about the position in
        // mNetworks. The pointer stored with the entry is what leads back to the network.
        const int index = mList->Append(network->GetName(), static_cast<void*>(network));
        SgbAssert(index != wxNOT_FOUND, "(-1) != nIndex", kSelectionSource, 80);
    }
    // Selects the first entry in sorted order, which need not be the first network given.
    if (!mNetworks.empty())
        mList->SetSelection(0);
    return true;
}

void VSgbNetworkSelectionDialog::SelectAll()
{
    // In a multiple-selection list box, SetSelection adds to the selection, so the loop ends with
    // every entry selected.
    for (unsigned i = 0; i < mList->GetCount(); ++i)
        mList->SetSelection(static_cast<int>(i));
}

void VSgbNetworkSelectionDialog::OnOK()
{
    wxArrayInt selected;
    mList->GetSelections(selected);
    mChosenNetworks.clear();
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping, and
    // an empty selection skips the loop. Selected positions 0, 2 and 5 are stored as 5, 2, 0.
    for (std::size_t i = selected.size(); i-- > 0;) {
        auto* network = static_cast<VNetworkAd*>(mList->GetClientData(static_cast<unsigned>(selected[i])));
        SgbAssert(network != nullptr, "pNetwork != 0", kSelectionSource, 120);
        mChosenNetworks.push_back(network);
    }
    CDialog::OnOK();
}

} // namespace editor
