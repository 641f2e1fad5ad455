// The signal predicates of the iterators.
#include "zorov/db/iterators.h"

// Decides which signals a filtered iterator keeps, by multiplexing role or by presence in a block
// of message data. The byte count turns a signal's position into the number of leading data bytes
// it reaches. The two data predicates share one check, which compares these counts with the block
// length before the mode value is read from the data, because that read is given no length.
unsigned SigbaseSignalByteCount(const sigblk& signal)
{
    // Without this exit, length 0 at start bit 0 would wrap the unsigned subtraction below to a
    // huge last bit.
    if (signal.length == 0)
        return 0;
    unsigned start = signal.start_bit;
    unsigned last;
    if (signal.flags & kSigFlagMotorola)
        last = SigbaseManager::ic(SigbaseManager::ic(start) + signal.length - 1);
    else
        last = start + signal.length - 1;
    // Start bit 12 with length 5 and no Motorola flag ends at bit 16, so 16 / 8 + 1 = 3 bytes.
    return last / 8 + 1;
}

namespace {

bool validFor(const sigblk* signal, const unsigned char* data, unsigned length)
{
    if (!signal || !signal->message || !data)
        return false;
    // The multiplexor is read from the same data: it must lie inside it too.
    int depth = 0;
    // The depth limit ends the walk after 33 multiplexors even if the chain loops.
    for (const sigblk* mux = signal->multiplexor; mux && depth < 33; mux = mux->multiplexor, ++depth) {
        if (SigbaseSignalByteCount(*mux) > length)
            return false;
    }
    if (!SigbaseManager::CheckSignalModeValue(*data, *signal, *signal->message))
        return false;
    return SigbaseSignalByteCount(*signal) <= length;
}

} // namespace

bool VMultiplexedBySignalPredicate::operator()(const sigblk* signal, const SigbaseManager&, const char*)
{
    return SigbaseManager::SignalIsMultiplexed(signal) && SigbaseManager::GetMultiplexorSignal(signal) == mMultiplexor;
}

bool VValidSignalPredicate::operator()(const sigblk* signal, const SigbaseManager&, const char*)
{
    return validFor(signal, mData, mLength);
}

bool VValidMultiplexorPredicate::operator()(const sigblk* signal, const SigbaseManager&, const char*)
{
    return SigbaseManager::SignalIsMultiplexor(signal) && validFor(signal, mData, mLength);
}

bool VMultiplexedSignalPredicate::operator()(const sigblk* signal, const SigbaseManager&, const char*)
{
    return SigbaseManager::SignalIsMultiplexed(signal);
}

bool VMultiplexorPredicate::operator()(const sigblk* signal, const SigbaseManager&, const char*)
{
    return SigbaseManager::SignalIsMultiplexor(signal);
}

// The instances that the library exports for its named iterators.
template class SigbaseIterator<const c>;
template class SigbaseIterator<rxblk>;
template class SigbaseIterator<const rxblk>;
template class SigbaseIterator<siglistblk>;
template class SigbaseIterator<const siglistblk>;
template class SigbaseIterator<const DbListNode>;
