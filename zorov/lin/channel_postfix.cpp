// The channel postfix for a whole kind of objects at once: the names enter their index once each
// instead of being searched, refused or moved one by one.
#include "zorov/lin/internal/channel_postfix.h"

#include "zorov/lin/encoding.h"
#include "zorov/lin/frame.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/schedule.h"
#include "zorov/lin/signal.h"
#include "zorov/lin/signal_group.h"
#include "zorov/lin/triggered_frames.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zorov_lin {

namespace {

// The objects of one list renamed while walking it once: each object must be the entry at its own
// place in its index, under its own name. The first that is not ends the walk and the names go back
// to what they were; the index takes the new names only when every list has been walked.
template <class Concrete, class T> class InStep
{
public:
    InStep(T* first, NameIndex<T>& names, std::string_view postfix)
        : mFirst(first)
        , mNames(names)
        , mPostfix(postfix)
    {
    }

    /// False, with every name as it was, when an object is out of step with the index. An object
    /// that later takes is renamed only by finish().
    template <class Later> bool rename(Later later)
    {
        std::string renamed;
        for (T* object = mFirst; object; object = object->GetNext(), ++mCount) {
            // In step, the entries name the objects still to come: their memory is asked for ahead.
            if (mCount + kAhead < mNames.size()) {
                const auto& ahead = mNames.at(mCount + kAhead);
                __builtin_prefetch(ahead.second);
                __builtin_prefetch(ahead.first.data());
            }
            const char* name = object->GetName();
            if (mCount >= mNames.size() || mNames.at(mCount).second != object || !name
                || mNames.at(mCount).first != name) {
                undo();
                return false;
            }
            auto* concrete = static_cast<Concrete*>(object);
            if (later(*concrete)) {
                mLater.emplace_back(concrete, mCount);
                continue;
            }
            renamed.assign(name).append(mPostfix);
            concrete->SetOwnName(renamed.c_str());
        }
        return true;
    }
    bool rename()
    {
        return rename([](const Concrete&) { return false; });
    }

    /// The names the walk gave go back.
    void undo()
    {
        std::size_t position = 0;
        auto waiting = mLater.begin();
        for (T* object = mFirst; object && position < mCount; object = object->GetNext(), ++position) {
            if (waiting != mLater.end() && waiting->second == position) {
                ++waiting;
                continue;
            }
            const std::string_view name(object->GetName());
            static_cast<Concrete*>(object)->SetOwnName(std::string(name.substr(0, name.size() - mPostfix.size())).c_str());
        }
        mCount = 0;
        mLater.clear();
    }

    /// The index takes the new names, then the objects left for later take theirs.
    void finish()
    {
        const std::size_t count = mCount;
        mNames.appendToNames([count](std::size_t position) { return position < count; }, mPostfix);
        for (const auto& [object, position] : mLater)
            object->SetOwnName(mNames.at(position).first.c_str());
    }

private:
    static constexpr std::size_t kAhead = 8; ///< how many objects ahead memory is asked for
    T* mFirst;
    NameIndex<T>& mNames;
    std::string_view mPostfix;
    std::size_t mCount = 0;
    std::vector<std::pair<Concrete*, std::size_t>> mLater;
};

template <class Concrete, class T> bool appendOneKind(T* first, NameIndex<T>& names, std::string_view postfix)
{
    if (names.anyNameEndsWith(postfix))
        return false;
    InStep<Concrete, T> walk(first, names, postfix);
    if (!walk.rename())
        return false;
    walk.finish();
    return true;
}

// Whether a frame of the list has a name that a frame of another kind has too: the second one
// would then meet the first one's new name. Every other frame's name was free among all three kinds
// when it was entered; a read enters event-triggered frames without that test (a file that repeats a
// frame's name is refused, so this only guards what no read or caller makes now).
template <class T, class A, class B> bool nameInOtherKinds(T* first, const NameIndex<A>& one, const NameIndex<B>& other)
{
    for (T* object = first; object; object = object->GetNext()) {
        const char* name = object->GetName();
        if (name && (one.find(name) != one.end() || other.find(name) != other.end()))
            return true;
    }
    return false;
}

} // namespace

bool appendPostfixInBulk(LINdbUniqData& names, std::string_view postfix, I_lin_db_sig_t_ext* signals)
{
    auto& frameSignals = names.frameSignalNames;
    if (names.signalNames.anyNameEndsWith(postfix) || frameSignals.anyNameEndsWith(postfix))
        return false;
    InStep<V_lin_db_sig_t_ext, I_lin_db_sig_t_ext> walk(signals, names.signalNames, postfix);
    // A signal placed in several frames renames its other objects too: after the walk.
    if (!walk.rename([](const V_lin_db_sig_t_ext& signal) { return signal.IsShared(); }))
        return false;
    // A frame's entry is renamed with the signal of its name when it is that signal's.
    std::vector<bool> renamed(frameSignals.size());
    for (std::size_t position = 0; position < frameSignals.size(); ++position) {
        const auto& entry = frameSignals.at(position);
        const auto found = names.signalNames.find(entry.first);
        if (found == names.signalNames.end())
            continue;
        renamed[position] = static_cast<V_lin_db_sig_t_ext*>(found->second)->HoldsEntryOf(entry.second);
    }
    frameSignals.appendToNames([&renamed](std::size_t position) { return renamed[position]; }, postfix);
    walk.finish();
    return true;
}

bool appendPostfixInBulk(LINdbUniqData& names, std::string_view postfix, I_lin_db_uncond_frame_t* frames,
    I_lin_db_event_triggered_frames* eventTriggered, I_lin_db_sporadic_frames* sporadic)
{
    // A frame's new name is refused when a frame of any kind has it.
    if (names.uncondFrameNames.anyNameEndsWith(postfix) || names.eventTriggeredNames.anyNameEndsWith(postfix)
        || names.sporadicFrameNames.anyNameEndsWith(postfix)
        || nameInOtherKinds(eventTriggered, names.uncondFrameNames, names.sporadicFrameNames))
        return false;
    InStep<V_lin_db_uncond_frame_t, I_lin_db_uncond_frame_t> unconditional(frames, names.uncondFrameNames, postfix);
    InStep<V_lin_db_event_triggered_frames, I_lin_db_event_triggered_frames> triggered(
        eventTriggered, names.eventTriggeredNames, postfix);
    InStep<V_lin_db_sporadic_frames, I_lin_db_sporadic_frames> sporadicFrames(
        sporadic, names.sporadicFrameNames, postfix);
    if (!unconditional.rename())
        return false;
    if (!triggered.rename()) {
        unconditional.undo();
        return false;
    }
    if (!sporadicFrames.rename()) {
        triggered.undo();
        unconditional.undo();
        return false;
    }
    unconditional.finish();
    triggered.finish();
    sporadicFrames.finish();
    return true;
}

bool appendPostfixInBulk(LINdbUniqData& names, std::string_view postfix, I_lin_db_signal_group* groups)
{
    return appendOneKind<V_lin_db_signal_group>(groups, names.sigGroupNames, postfix);
}

bool appendPostfixInBulk(LINdbUniqData& names, std::string_view postfix, I_lin_db_sched_t* tables)
{
    return appendOneKind<V_lin_db_sched_t>(tables, names.scheduleTableNames, postfix);
}

bool appendPostfixInBulk(LINdbUniqData& names, std::string_view postfix, I_lin_db_signal_encoding_type* types)
{
    return appendOneKind<V_lin_db_signal_encoding_type>(types, names.encodingTypeNames, postfix);
}

} // namespace zorov_lin
