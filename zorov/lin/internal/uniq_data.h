// The name index of a LIN or NCF database: names and numbers in use, per object kind.
#pragma once

#include "zorov/ldf/name_hash.h"
#include "zorov/lin/database.h"
#include "zorov/lin/internal/name_index.h"
#include "zorov/lin/ncf_frame.h"
#include "zorov/lin/ncf_interfaces.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct LINdbUniqData
{
    /// Names searched with a string_view or a C string.
    template <class T> using Names = zorov_lin::NameIndex<T>;
    /// Names walked in name order.
    template <class T> using OrderedNames = std::map<std::string, T*, std::less<>>;

    OrderedNames<I_lin_db_sym_t> nodeNames;
    Names<I_lin_db_sig_t_ext> signalNames;
    Names<I_lin_db_signal_group> sigGroupNames;
    Names<I_lin_db_signal_encoding_type> encodingTypeNames;
    Names<I_lin_db_uncond_frame_t> uncondFrameNames;
    std::vector<int> dynamicFrameIds;
    std::vector<int> frameIds;
    std::vector<int> nodeNADs;
    Names<I_lin_db_sporadic_frames> sporadicFrameNames;
    /// Names of signals placed in a frame.
    Names<I_lin_db_sig_t_ext> frameSignalNames;
    Names<I_lin_db_event_triggered_frames> eventTriggeredNames;
    Names<I_lin_db_sched_t> scheduleTableNames;
    OrderedNames<I_lin_db_configuration_t> configurationNames;
    // NCF databases; their signals are in signalNames.
    Names<I_lin_db_ncf_node> ncfNodeNames;
    /// Frame name to frame, several frames (of different nodes) per name.
    std::multimap<std::string, I_lin_db_ncf_frame*, std::less<>> ncfFrameNames;
    /// Message identifier and the name of the node of its frame, in the order entered.
    std::vector<std::pair<int, std::string>> ncfMessageIds;
    /// Node name to the event-trigger keys of its frames.
    std::multimap<std::string, VNCFEventTriggerKey, std::less<>> ncfEventTriggeredKeys;

    /// The names of the kinds the channel postfix renames keep room for that many more bytes from
    /// now on; 0 ends it.
    void keepRoomForPostfix(std::size_t bytes)
    {
        signalNames.keepRoom(bytes);
        sigGroupNames.keepRoom(bytes);
        encodingTypeNames.keepRoom(bytes);
        uncondFrameNames.keepRoom(bytes);
        sporadicFrameNames.keepRoom(bytes);
        frameSignalNames.keepRoom(bytes);
        eventTriggeredNames.keepRoom(bytes);
        scheduleTableNames.keepRoom(bytes);
    }

    template <class Map> static bool contains(const Map& names, const char* name)
    {
        return name && names.find(name) != names.end();
    }
    template <class T> static bool contains(Names<T>& names, const typename Names<T>::Key& name)
    {
        return names.find(name) != names.end();
    }
    /// Removes the entry of the name when it is the object's.
    template <class T, class Map> static void erase(Map& names, const char* name, const T* object)
    {
        if (!name)
            return;
        auto it = names.find(name);
        if (it != names.end() && it->second == object)
            names.erase(it);
    }
    /// Moves the object's entry from the old name to the new one; an entry of the old name that
    /// belongs to another object stays.
    template <class T, class Map>
    static void rename(Map& names, const char* oldName, const char* newName, T* object)
    {
        if constexpr (requires { typename Map::Key; }) {
            if (oldName) {
                // The old name is hashed once for the search and the rename.
                const typename Map::Key current(oldName);
                auto it = names.find(current);
                if (it == names.end() || it->second != object)
                    return;
                names.rename(it, current, typename Map::Key(newName));
                return;
            }
        } else if (oldName) {
            auto it = names.find(oldName);
            if (it == names.end() || it->second != object)
                return;
            names.erase(it);
        }
        names.emplace(newName, object);
    }
    static void eraseFirst(std::vector<int>& numbers, int value)
    {
        auto it = std::find(numbers.begin(), numbers.end(), value);
        if (it != numbers.end())
            numbers.erase(it);
    }
    static long count(const std::vector<int>& numbers, int value)
    {
        return static_cast<long>(std::count(numbers.begin(), numbers.end(), value));
    }
};
