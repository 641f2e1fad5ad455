/*
 * Ties the virtual message signal to the substitute's lifetime: both constructors take a reference
 * on it and the destructor gives it back.
 */
#include "editor/adapters/message_signal_subst_ad.h"

#include "editor/adapters/vt_entry_ad.h"

namespace editor {

VMessageSignalAdSubst::VMessageSignalAdSubst(VMessageAd& message, VSignalAd& signal, VSgbRowsetMessageSignal* rowset,
    VSgbDatabase& database, VVirtMessageSignalAd& virtualSignal)
    : VMessageSignalAd(message, signal, rowset, database)
    , mVirtual(&virtualSignal)
{
    mVirtual->AddRef();
}

VMessageSignalAdSubst::VMessageSignalAdSubst(const VMessageSignalAdSubst& other)
    : VMessageSignalAd(other)
    , mVirtual(other.mVirtual)
{
    // The copy's destructor releases the same pointer, so the copy needs its own reference.
    mVirtual->AddRef();
}

VMessageSignalAdSubst::~VMessageSignalAdSubst() noexcept(false)
{
    mVirtual->Release();
}

} // namespace editor
