/*
 * Holds the process's one explorer host pointer, runs the shared refill sequence for a list, and
 * supplies do-nothing fallbacks for the folder types that a list may leave unlisted. A view's fill
 * method calls FillListWith with itself and a small callback; the callback casts the owner back to
 * its concrete type, and that static type selects the FillObjectList overload. A list that doesn't
 * override one of the fallbacks ends up cleared and captioned, but without rows.
 */
#include "editor/viewdata/explorer_list.h"

#include "editor/shell/assertion.h"
#include "editor/viewdata/view_data_root.h"

namespace editor {

namespace {
// Not owned: nothing here deletes the host. Null until SetExplorerHost installs one.
VSgbExplorerHost* gExplorerHost = nullptr;
}

// Returning the previous host lets a caller install one temporarily and put the old one back:
// after A, installing B returns A, and passing A again restores it.
VSgbExplorerHost* SetExplorerHost(VSgbExplorerHost* host)
{
    VSgbExplorerHost* previous = gExplorerHost;
    gExplorerHost = host;
    return previous;
}

VSgbExplorerHost* GetExplorerHost()
{
    return gExplorerHost;
}

void FillListWith(VSgbExplorerList& list, VSgbViewDataRoot& owner, int (*fill)(VSgbExplorerList&, VSgbViewDataRoot&))
{
    // Compared by address. When the list refills from the owner it already holds, replacing that
    // owner would delete the very object this call is still using.
    if (list.GetListOwner() != &owner)
        list.SetListOwner(owner.Clone());
    list.DeleteAllItemsAndColumns();
    list.SetRedraw(false);
    list.PrepareRefill();
    // The callback gets the caller's view, not the clone the list holds, and its row count is
    // dropped.
    fill(list, owner);
    // The asserted expression is itself the call that sets the caption.
    if (list.ShowsCaption() && list.GetListOwner())
        SgbAssert(list.SetListCaption(list.GetListOwner()->GetDescription()), "mExplorerFrame", "View\\SgbExplList", 900);
    list.Invalidate();
    list.SetRedraw(true);
}

// This and the overloads below leave the list untouched whatever the hint says, so 0 means that no
// row was added.
int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewNodeRxSig& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewNodeTxSig& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewNodeRxSignal& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewControlUnitEnvVars& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewNodeRxMessages& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewNodeRxSignals& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewNodeTxSignals& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewNodeRxSigs& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewNodeTxSigs& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewNetworkTxMessages& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewNetworkTxSignals& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewControlUnits& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewNetworks& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewSignals& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewVehicleGateways& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewVehicleGatewaySignals& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewVehicleNetworkTxMessages& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

int VSgbExplorerList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewVehicleNetworkSignals& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    return 0;
}

} // namespace editor
