// The substitute message signal: a message-signal adapter that stands for a virtual message signal
// (a packet signal's subsignal as mapped into the packet's message) wherever a message signal is
// expected. It is told apart from a plain message signal by its class.
#pragma once

#include "editor/adapters/message_signal_ad.h"

namespace editor {

class VVirtMessageSignalAd;

class VMessageSignalAdSubst : public VMessageSignalAd
{
public:
    /// A mapping of the subsignal's signal into the message; holds a reference on the virtual signal.
    VMessageSignalAdSubst(VMessageAd& message, VSignalAd& signal, VSgbRowsetMessageSignal* rowset,
        VSgbDatabase& database, VVirtMessageSignalAd& virtualSignal);
    VMessageSignalAdSubst(const VMessageSignalAdSubst& other);
    ~VMessageSignalAdSubst() noexcept(false) override;
    VMessageSignalAdSubst& operator=(const VMessageSignalAdSubst&) = delete;

    /// The virtual message signal the substitute stands for.
    VVirtMessageSignalAd* GetVirtMessageSignalAd() const { return mVirtual; }

private:
    VVirtMessageSignalAd* mVirtual;
};

} // namespace editor
