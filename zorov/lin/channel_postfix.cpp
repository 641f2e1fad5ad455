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
#include <vector>

namespace zorov_lin {

namespace {

// Whether the n-th object of the list is the n-th entry of the index, under its own name, and no
// entered name ends with the postfix. Entries after the objects' stay as they are.
template <class T> bool inStep(T* first, const NameIndex<T>& names, std::string_view postfix)
{
    std::size_t position = 0;
    for (T* object = first; object; object = object->GetNext(), ++position) {
        if (position >= names.size())
            return false;
        const auto& entry = names.at(position);
        const char* name = object->GetName();
        if (entry.second != object || !name || entry.first != name)
            return false;
    }
    return !names.anyNameEndsWith(postfix);
}

// Appends the postfix to the entries of the objects and gives each object its entry's new name.
template <class Concrete, class T> void appendInStep(T* first, NameIndex<T>& names, std::string_view postfix)
{
    std::size_t count = 0;
    for (T* object = first; object; object = object->GetNext())
        ++count;
    names.appendToNames([count](std::size_t position) { return position < count; }, postfix);
    std::size_t position = 0;
    for (T* object = first; object; object = object->GetNext(), ++position)
        static_cast<Concrete*>(object)->SetOwnName(names.at(position).first.c_str());
}

template <class Concrete, class T> bool appendOneKind(T* first, NameIndex<T>& names, std::string_view postfix)
{
    if (!inStep(first, names, postfix))
        return false;
    appendInStep<Concrete>(first, names, postfix);
    return true;
}

// Whether a frame of the list has a name that a frame of another kind has too: the second one
// would then meet the first one's new name.
template <class T, class A, class B>
bool nameInOtherKinds(T* first, const NameIndex<A>& one, const NameIndex<B>& other)
{
    for (T* object = first; object; object = object->GetNext()) {
        const char* name = object->GetName();
        if (one.find(name) != one.end() || other.find(name) != other.end())
            return true;
    }
    return false;
}

} // namespace

bool appendPostfixInBulk(LINdbUniqData& names, std::string_view postfix, I_lin_db_sig_t_ext* signals)
{
    auto& frameSignals = names.frameSignalNames;
    if (!inStep(signals, names.signalNames, postfix) || frameSignals.anyNameEndsWith(postfix))
        return false;
    // A frame's entry is renamed with the signal of its name when it is that signal's.
    std::vector<bool> renamed(frameSignals.size());
    for (std::size_t position = 0; position < frameSignals.size(); ++position) {
        const auto& entry = frameSignals.at(position);
        const auto found = names.signalNames.find(entry.first);
        if (found == names.signalNames.end())
            continue;
        auto* signal = static_cast<V_lin_db_sig_t_ext*>(found->second);
        renamed[position]
            = entry.second == signal || signal->IsSameSignal(*static_cast<V_lin_db_sig_t_ext*>(entry.second));
    }
    frameSignals.appendToNames([&renamed](std::size_t position) { return renamed[position]; }, postfix);
    appendInStep<V_lin_db_sig_t_ext>(signals, names.signalNames, postfix);
    return true;
}

bool appendPostfixInBulk(LINdbUniqData& names, std::string_view postfix, I_lin_db_uncond_frame_t* frames,
    I_lin_db_event_triggered_frames* eventTriggered, I_lin_db_sporadic_frames* sporadic)
{
    // A frame's new name is refused when a frame of any kind has it.
    if (!inStep(frames, names.uncondFrameNames, postfix)
        || !inStep(eventTriggered, names.eventTriggeredNames, postfix)
        || !inStep(sporadic, names.sporadicFrameNames, postfix)
        || nameInOtherKinds(eventTriggered, names.uncondFrameNames, names.sporadicFrameNames)
        || nameInOtherKinds(sporadic, names.uncondFrameNames, names.eventTriggeredNames))
        return false;
    appendInStep<V_lin_db_uncond_frame_t>(frames, names.uncondFrameNames, postfix);
    appendInStep<V_lin_db_event_triggered_frames>(eventTriggered, names.eventTriggeredNames, postfix);
    appendInStep<V_lin_db_sporadic_frames>(sporadic, names.sporadicFrameNames, postfix);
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
