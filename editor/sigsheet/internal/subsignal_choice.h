// Adding sub-signals to a packet's working list, shared by the "Packets" and "Layout" pages: the
// database's signals that may join are offered in "Choose Objects"; a chosen signal linked to messages
// or nodes joins only after Yes; each new member goes to the next free offset.
#pragma once

#include <vector>

class wxWindow;

namespace editor {

class VSgbViewSignal;
class VSignalSubsignalAd;
struct VPacketMember;

namespace sigsheet {

/// The members of the list as the packet rules see them.
std::vector<VPacketMember> PacketMembersOf(const std::vector<VSignalSubsignalAd*>& list);
/// Runs the chooser; false when it was cancelled. The new members are appended with one reference.
bool ChooseSubsignals(wxWindow* parent, VSgbViewSignal& packet, std::vector<VSignalSubsignalAd*>& list);

} // namespace sigsheet
} // namespace editor
