/*
 * Implements the folder items of the tree and the database item above them. A caption counts the
 * objects in the database, FillListView and UpdateListView hand the rows to the explorer list, and
 * the column methods tie each folder to one VSgbColumnSet for both titles and widths. Copying runs
 * from GetDropEffect or CanPaste to Paste, where the CopyMember overload for the member view asks
 * the document for the copy. Clones go through CloneSetFolder, so a copy keeps its concrete class
 * and its document reference. The database item shares the interface but lists nothing.
 */
#include "editor/viewdata/set_folder_views.h"

#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/signal_views.h"

#include <string>

namespace editor {

namespace {

// Folder is the concrete class, so the clone has the same overrides as the original, which a copy
// made through the root class would not have.
template <typename Folder> std::unique_ptr<VSgbViewDataRoot> CloneSetFolder(const Folder& folder)
{
    // The clone is a new view over the same adapter and document; no data is duplicated. A
    // document reference held by the original is taken again for the clone, so that each view
    // accounts for its own.
    auto clone = std::make_unique<Folder>(folder.GetData(), folder.GetDocument());
    if (folder.HasDocRef())
        clone->AddDocRef();
    return clone;
}

// The document's copy of each member kind, with the text of its trace.
VValidationResultSet CopyMember(VSgbDatabaseDocument& document, VSgbViewControlUnit& pasted, VSgbDoneCommands* doneCommands)
{
    // The document sets this pointer to the new adapter. It is not used further, because the
    // caller needs only the result and the commands recorded in doneCommands.
    VControlUnitAd* copy = nullptr;
    VValidationResultSet result = document.CopyDataAd(pasted.GetData(), copy, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CopyDataAd(aViewControlUnit.GetData(), lNewControlUnit, doneCommands)", 5200);
    return result;
}
VValidationResultSet CopyMember(VSgbDatabaseDocument& document, VSgbViewNetwork& pasted, VSgbDoneCommands* doneCommands)
{
    VNetworkAd* copy = nullptr;
    VValidationResultSet result = document.CopyDataAd(pasted.GetData(), copy, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CopyDataAd(aViewNetwork.GetData(), lNewNetwork, doneCommands)", 5210);
    return result;
}
VValidationResultSet CopyMember(VSgbDatabaseDocument& document, VSgbViewSignal& pasted, VSgbDoneCommands* doneCommands)
{
    VSignalAd* copy = nullptr;
    VValidationResultSet result = document.CopyDataAd(pasted.GetData(), copy, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CopyDataAd(aViewSignal.GetData(), lNewSignal, doneCommands)", 5220);
    return result;
}

} // namespace

template <typename Ad, typename MemberView, int N>
int VSgbViewCopySet<Ad, MemberView, N>::GetDropEffect(unsigned keyState, MemberView& dragged)
{
    // Both conditions must hold: Ctrl together with another key gives DropNone, and so does Ctrl
    // alone over a folder that cannot paste.
    return CanPaste(dragged) && OnlyControlHeld(keyState) ? DropCopy : DropNone;
}

template <typename Ad, typename MemberView, int N>
VValidationResultSet VSgbViewCopySet<Ad, MemberView, N>::Drop(MemberView& dropped, VSgbDoneCommands* doneCommands)
{
    // No check is repeated here, so callers ask GetDropEffect first.
    return Paste(dropped, doneCommands);
}

template <typename Ad, typename MemberView, int N> bool VSgbViewCopySet<Ad, MemberView, N>::CanPaste(MemberView& pasted)
{
    // The documents are compared by address, so an object from a second open document is refused.
    // IsChildCreatable is virtual, which lets a folder such as VSgbViewNetworks block pasting
    // without overriding this method.
    return &pasted.GetDocument() == &this->GetDocument() && this->IsChildCreatable();
}

template <typename Ad, typename MemberView, int N>
VValidationResultSet VSgbViewCopySet<Ad, MemberView, N>::Paste(MemberView& pasted, VSgbDoneCommands* doneCommands)
{
    // Overload resolution on the type of MemberView picks the CopyMember above. A further folder
    // kind needs its own overload, or its instantiation will not compile.
    return CopyMember(this->GetDocument(), pasted, doneCommands);
}

template <typename Ad, typename MemberView, int N> VSgbExplorerList* VSgbViewCopySet<Ad, MemberView, N>::OpenView()
{
    // The qualified call opens the window through the root class. Title and rows can follow only
    // when a window came back.
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle(this->GetAdName());
    this->FillListView(*list, nullptr);
    return list;
}

// The template bodies are in this source file, so the other sources link only against the
// instantiations named here. The numbers must equal those of the base classes in the header: 28,
// 16 and 12.
template class VSgbViewCopySet<VControlUnitAd, VSgbViewControlUnit, 28>;
template class VSgbViewCopySet<VNetworkAd, VSgbViewNetwork, 16>;
template class VSgbViewCopySet<VSignalAd, VSgbViewSignal, 12>;

// Control units.

std::string VSgbViewControlUnits::GetDescription() const
{
    // The number is read on each call, so the caption follows the database: with three control
    // units the text is "3 ECU(s)".
    return VResString(33271, static_cast<int>(GetDatabase().GetControlUnitList().size())).str();
}

void VSgbViewControlUnits::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        // The cast is unchecked and relies on the owner being a control unit folder, as *this is.
        // The null hint asks for a fill that is not narrowed to one change.
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewControlUnits&>(owner), nullptr);
    });
}

void VSgbViewControlUnits::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    // Unlike FillListView, this passes the hint on and leaves out FillListWith.
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewControlUnits::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::ControlUnits, GetDocument(), titles);
}

void VSgbViewControlUnits::StoreColumnWidths(const std::vector<int>& widths)
{
    // Must name the same column set as GetAllColumnTitles, or the widths would be stored for
    // another list.
    StoreListColumnWidths(VSgbColumnSet::ControlUnits, GetDocument(), widths);
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewControlUnits::Clone() const
{
    return CloneSetFolder(*this);
}

// Networks.

std::string VSgbViewNetworks::GetDescription() const
{
    return VResString(33273, static_cast<int>(GetDatabase().GetNetworkList().size())).str();
}

void VSgbViewNetworks::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNetworks&>(owner), nullptr);
    });
}

void VSgbViewNetworks::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewNetworks::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::Networks, GetDocument(), titles);
}

void VSgbViewNetworks::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::Networks, GetDocument(), widths);
}

bool VSgbViewNetworks::IsChildCreatable()
{
    // CanPaste asks this too, so a provider that saves also turns off Ctrl-drag and paste onto the
    // folder.
    return !GetDatabase().ProviderCanSave();
}

VSgbExplorerList* VSgbViewNetworks::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    // Checked only after a window has opened; without a window the method has already returned
    // null.
    SgbAssert(GetDatabase().GetNetworksRoot() != nullptr, "mNetworksRoot", "viewData\\SgbViewdata", 5230);
    list->SetWindowTitle(GetAdName());
    FillListView(*list, nullptr);
    return list;
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewNetworks::Clone() const
{
    return CloneSetFolder(*this);
}

// Signals.

std::string VSgbViewSignals::GetDescription() const
{
    return VResString(33274, static_cast<int>(GetDatabase().GetSignalList().size())).str();
}

void VSgbViewSignals::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewSignals&>(owner), nullptr);
    });
}

void VSgbViewSignals::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewSignals::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::Signals, GetDocument(), titles);
}

void VSgbViewSignals::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::Signals, GetDocument(), widths);
}

VSgbExplorerList* VSgbViewSignals::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    SgbAssert(GetDatabase().GetSignalsRoot() != nullptr, "mSignalsRoot", "viewData\\SgbViewdata", 5240);
    list->SetWindowTitle(GetAdName());
    FillListView(*list, nullptr);
    return list;
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewSignals::Clone() const
{
    return CloneSetFolder(*this);
}

// The database item.

VSgbViewDatabase::VSgbViewDatabase(VDataAdRoot& folder, VSgbDatabaseDocument& document)
    : VSgbViewDataBranch(folder, document)
{
}

std::string VSgbViewDatabase::GetAdName() const
{
    return GetDocument().GetTitle();
}

void VSgbViewDatabase::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    // The list receives a clone of its own, so it does not depend on the lifetime of this view.
    // When this view already is the owner it stays, since replacing it would happen while its own
    // method runs.
    if (list.GetListOwner() != this)
        list.SetListOwner(Clone());
    list.DeleteAllItemsAndColumns();
    list.SetRedraw(false);
    list.PrepareRefill();
    AssertFailed("0", "viewData\\SgbViewdata", 5250);
}

void VSgbViewDatabase::UpdateListView(VSgbExplorerList& /*list*/, const VSgbUpdateHint* /*hint*/)
{
    AssertFailed("0", "viewData\\SgbViewdata", 5260);
}

void VSgbViewDatabase::GetAllColumnTitles(VSgbColumnTitles& /*titles*/)
{
    AssertFailed("0", "viewData\\SgbViewdata", 5270);
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewDatabase::Clone() const
{
    // VSgbViewDatabase is no copy set, but it has the same two-argument constructor, which is what
    // CloneSetFolder needs.
    return CloneSetFolder(*this);
}

} // namespace editor
