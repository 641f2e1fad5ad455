/*
 * Lets the user pick signals to add to a packet and gives each a place among the members already
 * there. ChooseSubsignals offers the candidates in a dialog, asks about signals that already have
 * links, and appends a referenced row to the caller's list for each one accepted. PacketMembersOf
 * turns that list into the plain positions the search for a free offset works on.
 */
#include "editor/sigsheet/internal/subsignal_choice.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/database.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/sigsheet/packet_layout.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/signal_views.h"

#include "platform/ui/ui.h"

#include <algorithm>
#include <memory>

namespace editor::sigsheet {

std::vector<VPacketMember> PacketMembersOf(const std::vector<VSignalSubsignalAd*>& list)
{
    std::vector<VPacketMember> members;
    for (const VSignalSubsignalAd* member : list) {
        VPacketMember entry;
        entry.offset = member->GetBitOffset();
        entry.length = member->GetSignalAd().GetBitsize();
        entry.byteOrder = member->GetSignalAd().GetByteOrder();
        members.push_back(entry);
    }
    return members;
}

bool ChooseSubsignals(wxWindow* parent, VSgbViewSignal& packet, std::vector<VSignalSubsignalAd*>& list)
{
    VSgbDatabase& database = packet.GetDatabase();
    VSignalAd& packetSignal = packet.GetData();
    std::vector<std::unique_ptr<VSgbViewDataRoot>> candidates;
    std::vector<VSgbViewDataRoot*> offered;
    for (VSignalAd* signal : database.GetSignalList()) {
        const bool member = std::any_of(
            list.begin(), list.end(), [signal](const VSignalSubsignalAd* entry) { return &entry->GetSignalAd() == signal; });
        // Leaves out current members, signals that are packets themselves, and the packet being
        // edited.
        if (member || signal->IsPacketSignal() || signal->IsEqual(packetSignal))
            continue;
        candidates.push_back(std::make_unique<VSgbViewSignal>(*signal, packet.GetDocument(), 30));
        offered.push_back(candidates.back().get());
    }
    std::vector<std::string> titles;
    std::vector<int> widths;
    // The columns are taken from a view, so the packet's own view serves when there is nothing to
    // offer.
    if (!offered.empty())
        GetSelectDialogColumns(*offered.front(), titles, widths);
    else
        GetSelectDialogColumns(packet, titles, widths);
    VSgbDataSelectDialog dialog(parent, &offered, &titles, &widths);
    if (dialog.DoModal() != IDOK)
        return false;
    for (const auto& chosen : dialog.GetSelectedViews()) {
        auto* view = dynamic_cast<VSgbViewSignal*>(chosen.get());
        if (!view)
            continue;
        VSignalAd& signal = view->GetData();
        // Compares database IDs against the growing list, so a signal added earlier in this loop
        // is not added twice.
        const bool present = std::any_of(list.begin(), list.end(), [&signal](const VSignalSubsignalAd* entry) {
            return *entry->GetSignalAd().GetDbID() == *signal.GetDbID();
        });
        if (present)
            continue;
        std::vector<VMessageSignalAd*> mappings;
        std::vector<VNodeRxSigAd*> receivers;
        std::vector<VNodeTxSigAd*> senders;
        database.CollectReferencing(signal, mappings);
        database.CollectNodeRxSigsReferring(signal, receivers);
        database.CollectNodeTxSigsReferring(signal, senders);
        // A signal with message or node links needs a confirmation. Any answer but Yes skips this
        // signal only and the loop goes on.
        if (!mappings.empty() || !receivers.empty() || !senders.empty()) {
            const int answer = platform::ui::messageBox(VResString(33905, signal.GetName().c_str()).str(), {},
                platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
            if (answer != platform::ui::IDYES)
                continue;
        }
        // Computed anew for each signal, so the places taken by earlier picks count as occupied.
        const int offset = FindFreeOffset(PacketMembersOf(list), signal.GetBitsize(), signal.GetByteOrder());
        VSignalSubsignalAd* created = nullptr;
        database.CreateDataAdImp(packetSignal, signal, offset, created, true);
        if (!created)
            continue;
        // The list holds one reference per row, which its owner has to release.
        created->AddRef();
        list.push_back(created);
    }
    // True means the dialog was confirmed, even if no signal was added.
    return true;
}

} // namespace editor::sigsheet
