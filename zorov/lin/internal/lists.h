// The list walkers of a LIN database's object lists, and position inserts into record lists.
#pragma once

#include "zorov/lin/frame_interfaces.h"
#include "zorov/lin/list_operations.h"
#include "zorov/lin/node_interfaces.h"
#include "zorov/lin/schedule_interfaces.h"
#include "zorov/lin/signal_interfaces.h"

namespace zorov_lin {

// Gathers one list walker for each object kind of a LIN database. The constructor passes each
// walker the address of a list's head pointer and the GetNext and SetNext of its element type, so
// one walker template serves all these kinds. The two function templates below do similar work for
// plain records linked through a next member; they take the head by reference because the first
// record can change.
struct DatabaseLists
{
    DatabaseLists(I_lin_db_configuration_t** configurationHead, I_lin_db_sig_t_ext** signalHead,
        I_lin_db_signal_group** groupHead, I_lin_db_uncond_frame_t** frameHead,
        I_lin_db_signal_encoding_type** encodingHead, I_lin_db_sporadic_frames** sporadicHead,
        I_lin_db_event_triggered_frames** eventTriggeredHead, I_lin_db_sched_t** tableHead)
        : configurations(
            configurationHead, next<I_lin_db_configuration_t>(), &I_lin_db_configuration_t::SetNext)
        , signals(signalHead, next<I_lin_db_sig_t_ext>(), &I_lin_db_sig_t_ext::SetNext)
        , groups(groupHead, next<I_lin_db_signal_group>(), &I_lin_db_signal_group::SetNext)
        , frames(frameHead, next<I_lin_db_uncond_frame_t>(), &I_lin_db_uncond_frame_t::SetNext)
        , encodings(
              encodingHead, next<I_lin_db_signal_encoding_type>(), &I_lin_db_signal_encoding_type::SetNext)
        , sporadicFrames(sporadicHead, next<I_lin_db_sporadic_frames>(), &I_lin_db_sporadic_frames::SetNext)
        , eventTriggeredFrames(eventTriggeredHead, next<I_lin_db_event_triggered_frames>(),
              &I_lin_db_event_triggered_frames::SetNext)
        , scheduleTables(tableHead, next<I_lin_db_sched_t>(), &I_lin_db_sched_t::SetNext)
    {
    }

    // The cast names the exact signature, without const, so it picks that one where GetNext is
    // overloaded.
    template <class T> static T* (T::*next())() { return static_cast<T* (T::*)()>(&T::GetNext); }

    VListOperations<I_lin_db_configuration_t> configurations;
    VListOperations<I_lin_db_sig_t_ext> signals;
    VListOperations<I_lin_db_signal_group> groups;
    VListOperations<I_lin_db_uncond_frame_t> frames;
    VListOperations<I_lin_db_signal_encoding_type> encodings;
    VListOperations<I_lin_db_sporadic_frames> sporadicFrames;
    VListOperations<I_lin_db_event_triggered_frames> eventTriggeredFrames;
    VListOperations<I_lin_db_sched_t> scheduleTables;
};

/// Position 0 appends; n makes the record the one with 0-based index n (appended when the list is
/// shorter).
template <class T> void insertRecord(T*& head, T* record, unsigned position)
{
    // Points at the pointer to change, head or some record's next, so an empty list needs no case
    // of its own.
    T** link = &head;
    if (position == 0) {
        while (*link)
            link = &(*link)->next;
    } else {
        // With A, B, C and position 1, the walk stops at the link to B and gives A, X, B, C;
        // position 9 stops at the null link after C.
        while (position > 0 && *link) {
            link = &(*link)->next;
            --position;
        }
    }
    // Must come before the link is overwritten, or the rest of the list is lost.
    record->next = *link;
    *link = record;
}

/// Unlinks the record; nothing when it is not in the list.
template <class T> void unlinkRecord(T*& head, T* record)
{
    for (T** link = &head; *link; link = &(*link)->next) {
        if (*link == record) {
            *link = record->next;
            // The record is not deleted and no longer leads into the list.
            record->next = nullptr;
            // Going on would step through *link, which is null once the last record is gone.
            return;
        }
    }
}

} // namespace zorov_lin
