// The managers' LIN and NCF iterators.
#include "zorov/db/manager.h"

#include "zorov/db/write_manager.h"
#include "zorov/lin/iterators.h"
#include "zorov/lin/ncf_interfaces.h"
#include "zorov/lin/schedule_interfaces.h"

namespace {

template <class T> using ConstIterator = LINdbConstIterator<const T, LINdbDatabase, 1>;
template <class T> using NCFConstIterator = LINdbConstIterator<const T, NCFdbDatabase, 2>;
template <class T> using Iterator = LINdbIterator<T, LINdbDatabase, 1>;
template <class T> using NCFIterator = LINdbIterator<T, NCFdbDatabase, 2>;

template <class T> const T* (T::*constNextOf())() const
{
    return static_cast<const T* (T::*)() const>(&T::GetNext);
}

template <class T> T* (T::*nextOf())()
{
    return static_cast<T* (T::*)()>(&T::GetNext);
}

// The signals of a frame follow each other in the frame, not in the database's list.
constexpr auto kConstNextInFrame = static_cast<const I_lin_db_sig_t_ext* (I_lin_db_sig_t_ext::*)() const>(
    &I_lin_db_sig_t_ext::GetNextInFrame);
constexpr auto kNextInFrame
    = static_cast<I_lin_db_sig_t_ext* (I_lin_db_sig_t_ext::*)()>(&I_lin_db_sig_t_ext::GetNextInFrame);

} // namespace

LINdbDatabaseNameIterator<LINdbDatabase, 1> SigbaseManager::GetLINDatabaseNameIterator() const
{
    return LINdbDatabaseNameIterator<LINdbDatabase, 1>(*this);
}

LINdbDatabaseNameIterator<NCFdbDatabase, 2> SigbaseManager::GetNCFDatabaseNameIterator() const
{
    return LINdbDatabaseNameIterator<NCFdbDatabase, 2>(*this);
}

// ---- read manager ----

// Database-wide lists.
#define SIGBASE_LIN_LIST_ITERATOR(Getter, Type, Kind, DB)                                                    \
    Kind<Type> SigbaseManager::Getter(const char* dbName) const                                              \
    {                                                                                                        \
        typename Kind<Type>::ListFunction list = &DB::GetLINObjects;                                         \
        return Kind<Type>(*this, list, constNextOf<Type>(), dbName);                                         \
    }
SIGBASE_LIN_LIST_ITERATOR(GetLINNodeIterator, I_lin_db_sym_t, ConstIterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(GetLINConfigurationIterator, I_lin_db_configuration_t, ConstIterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(GetLINSignalIterator, I_lin_db_sig_t_ext, ConstIterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(GetLINSignalGroupIterator, I_lin_db_signal_group, ConstIterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(
    GetLINSignalEncodingTypeIterator, I_lin_db_signal_encoding_type, ConstIterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(
    GetLINUnconditionalFrameIterator, I_lin_db_uncond_frame_t, ConstIterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(GetLINSporadicFrameIterator, I_lin_db_sporadic_frames, ConstIterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(
    GetLINEventTriggeredFrameIterator, I_lin_db_event_triggered_frames, ConstIterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(GetLINScheduleTablesIterator, I_lin_db_sched_t, ConstIterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(GetNCFNodeIterator, I_lin_db_ncf_node, NCFConstIterator, NCFdbDatabase)
#undef SIGBASE_LIN_LIST_ITERATOR

// Lists that an object heads.
#define SIGBASE_LIN_MEMBER_ITERATOR(Getter, Kind, Type, Owner, First)                                        \
    Kind<Type> SigbaseManager::Getter(const Owner& owner, const char* dbName) const                          \
    {                                                                                                        \
        return { *this, owner.First(), constNextOf<Type>(), dbName };                                        \
    }
SIGBASE_LIN_MEMBER_ITERATOR(GetLINConfigurableFramesIterator, ConstIterator, I_lin_db_sym_conf_frames,
    I_lin_db_sym_t, GetConfigurableFrames)
SIGBASE_LIN_MEMBER_ITERATOR(GetLINSignalSubscriberIterator, ConstIterator, I_lin_db_sig_subscriber,
    I_lin_db_sig_t_ext, GetSubscribers)
SIGBASE_LIN_MEMBER_ITERATOR(GetLINEncodingValueIterator, ConstIterator, I_lin_db_encoding_type_comdval,
    I_lin_db_signal_encoding_type, GetValues)
SIGBASE_LIN_MEMBER_ITERATOR(GetLINSignalGroupSignalsIterator, ConstIterator, I_lin_db_signal_group_signals,
    I_lin_db_signal_group, GetSignals)
SIGBASE_LIN_MEMBER_ITERATOR(GetLINCompNodeIterator, ConstIterator, I_lin_db_composite_node_t,
    I_lin_db_configuration_t, GetCompositeNodes)
SIGBASE_LIN_MEMBER_ITERATOR(GetLINFuncNodeIterator, ConstIterator, I_lin_db_functional_node,
    I_lin_db_composite_node_t, GetFunctionalNodes)
SIGBASE_LIN_MEMBER_ITERATOR(GetLINSporadicAssociatedFramesIterator, ConstIterator, I_lin_db_associated_frame,
    I_lin_db_sporadic_frames, GetAssociatedFrames)
SIGBASE_LIN_MEMBER_ITERATOR(GetLINEventTriggeredAssociatedFramesIterator, ConstIterator,
    I_lin_db_associated_frame, I_lin_db_event_triggered_frames, GetAssociatedFrames)
SIGBASE_LIN_MEMBER_ITERATOR(
    GetLINScheduleTableSlotsIterator, ConstIterator, I_lin_db_schedt_slot, I_lin_db_sched_t, GetSlots)
SIGBASE_LIN_MEMBER_ITERATOR(
    GetNCFBitratesIterator, NCFConstIterator, I_lin_db_ncf_bitrates, I_lin_db_ncf_node, GetBitrates)
SIGBASE_LIN_MEMBER_ITERATOR(
    GetNCFSidsIterator, NCFConstIterator, I_lin_db_ncf_support_sid, I_lin_db_ncf_node, GetSupportSids)
SIGBASE_LIN_MEMBER_ITERATOR(
    GetNCFFrameIterator, NCFConstIterator, I_lin_db_ncf_frame, I_lin_db_ncf_node, GetFrames)
SIGBASE_LIN_MEMBER_ITERATOR(GetNCFEncodingValueIterator, NCFConstIterator, I_lin_db_encoding_type_comdval,
    I_lin_db_signal_encoding_type, GetValues)
SIGBASE_LIN_MEMBER_ITERATOR(GetNCFEncodingIterator, NCFConstIterator, I_lin_db_signal_encoding_type,
    I_lin_db_ncf_node, GetEncodingTypes)
#undef SIGBASE_LIN_MEMBER_ITERATOR

ConstIterator<I_lin_db_sig_t_ext> SigbaseManager::GetLINFrameSignalsIterator(
    const I_lin_db_uncond_frame_t& frame, const char* dbName) const
{
    return { *this, frame.GetSignals(), kConstNextInFrame, dbName };
}

NCFConstIterator<I_lin_db_sig_t_ext> SigbaseManager::GetNCFSignalIterator(
    const I_lin_db_ncf_frame& frame, const char* dbName) const
{
    return { *this, frame.GetSignals(), kConstNextInFrame, dbName };
}

// ---- write manager ----

#define SIGBASE_LIN_LIST_ITERATOR(Getter, Type, Kind, DB)                                                    \
    Kind<Type> SigbaseWriteManager::Getter(const char* dbName)                                               \
    {                                                                                                        \
        typename Kind<Type>::ListFunction list = &DB::GetLINObjects;                                         \
        return Kind<Type>(*this, list, nextOf<Type>(), dbName);                                              \
    }
SIGBASE_LIN_LIST_ITERATOR(GetLINNodeIterator, I_lin_db_sym_t, Iterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(GetLINConfigurationIterator, I_lin_db_configuration_t, Iterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(GetLINSignalIterator, I_lin_db_sig_t_ext, Iterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(GetLINSignalGroupIterator, I_lin_db_signal_group, Iterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(
    GetLINSignalEncodingTypeIterator, I_lin_db_signal_encoding_type, Iterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(GetLINUnconditionalFrameIterator, I_lin_db_uncond_frame_t, Iterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(GetLINSporadicFrameIterator, I_lin_db_sporadic_frames, Iterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(
    GetLINEventTriggeredFrameIterator, I_lin_db_event_triggered_frames, Iterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(GetLINScheduleTablesIterator, I_lin_db_sched_t, Iterator, LINdbDatabase)
SIGBASE_LIN_LIST_ITERATOR(GetNCFNodeIterator, I_lin_db_ncf_node, NCFIterator, NCFdbDatabase)
#undef SIGBASE_LIN_LIST_ITERATOR

#define SIGBASE_LIN_MEMBER_ITERATOR(Getter, Kind, Type, Owner, First)                                        \
    Kind<Type> SigbaseWriteManager::Getter(Owner& owner, const char* dbName)                                 \
    {                                                                                                        \
        return { *this, owner.First(), nextOf<Type>(), dbName };                                             \
    }
SIGBASE_LIN_MEMBER_ITERATOR(GetLINConfigurableFramesIterator, Iterator, I_lin_db_sym_conf_frames,
    I_lin_db_sym_t, GetConfigurableFrames)
SIGBASE_LIN_MEMBER_ITERATOR(
    GetLINSignalSubscriberIterator, Iterator, I_lin_db_sig_subscriber, I_lin_db_sig_t_ext, GetSubscribers)
SIGBASE_LIN_MEMBER_ITERATOR(GetLINEncodingValueIterator, Iterator, I_lin_db_encoding_type_comdval,
    I_lin_db_signal_encoding_type, GetValues)
SIGBASE_LIN_MEMBER_ITERATOR(GetLINSignalGroupSignalsIterator, Iterator, I_lin_db_signal_group_signals,
    I_lin_db_signal_group, GetSignals)
SIGBASE_LIN_MEMBER_ITERATOR(
    GetLINCompNodeIterator, Iterator, I_lin_db_composite_node_t, I_lin_db_configuration_t, GetCompositeNodes)
SIGBASE_LIN_MEMBER_ITERATOR(
    GetLINFuncNodeIterator, Iterator, I_lin_db_functional_node, I_lin_db_composite_node_t, GetFunctionalNodes)
SIGBASE_LIN_MEMBER_ITERATOR(GetLINSporadicAssociatedFramesIterator, Iterator, I_lin_db_associated_frame,
    I_lin_db_sporadic_frames, GetAssociatedFrames)
SIGBASE_LIN_MEMBER_ITERATOR(GetLINEventTriggeredAssociatedFramesIterator, Iterator, I_lin_db_associated_frame,
    I_lin_db_event_triggered_frames, GetAssociatedFrames)
SIGBASE_LIN_MEMBER_ITERATOR(
    GetLINScheduleTableSlotsIterator, Iterator, I_lin_db_schedt_slot, I_lin_db_sched_t, GetSlots)
SIGBASE_LIN_MEMBER_ITERATOR(
    GetNCFBitratesIterator, NCFIterator, I_lin_db_ncf_bitrates, I_lin_db_ncf_node, GetBitrates)
SIGBASE_LIN_MEMBER_ITERATOR(
    GetNCFSidsIterator, NCFIterator, I_lin_db_ncf_support_sid, I_lin_db_ncf_node, GetSupportSids)
SIGBASE_LIN_MEMBER_ITERATOR(
    GetNCFFrameIterator, NCFIterator, I_lin_db_ncf_frame, I_lin_db_ncf_node, GetFrames)
SIGBASE_LIN_MEMBER_ITERATOR(GetNCFEncodingValueIterator, NCFIterator, I_lin_db_encoding_type_comdval,
    I_lin_db_signal_encoding_type, GetValues)
SIGBASE_LIN_MEMBER_ITERATOR(
    GetNCFEncodingIterator, NCFIterator, I_lin_db_signal_encoding_type, I_lin_db_ncf_node, GetEncodingTypes)
#undef SIGBASE_LIN_MEMBER_ITERATOR

Iterator<I_lin_db_sig_t_ext> SigbaseWriteManager::GetLINFrameSignalsIterator(
    I_lin_db_uncond_frame_t& frame, const char* dbName)
{
    return { *this, frame.GetSignals(), kNextInFrame, dbName };
}

NCFIterator<I_lin_db_sig_t_ext> SigbaseWriteManager::GetNCFSignalIterator(
    I_lin_db_ncf_frame& frame, const char* dbName)
{
    return { *this, frame.GetSignals(), kNextInFrame, dbName };
}

// The instances that the library exports, read-only and mutable.
#define SIGBASE_LIN_INSTANCES(Type, DB, kind)                                                                \
    template class LINdbIterator<const Type, DB, kind>;                                                      \
    template class LINdbConstIterator<const Type, DB, kind>;                                                 \
    template class LINdbIterator<Type, DB, kind>;
SIGBASE_LIN_INSTANCES(I_lin_db_sym_t, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_configuration_t, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_sig_t_ext, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_signal_group, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_signal_encoding_type, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_uncond_frame_t, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_sporadic_frames, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_event_triggered_frames, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_sched_t, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_sym_conf_frames, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_sig_subscriber, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_encoding_type_comdval, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_associated_frame, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_schedt_slot, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_signal_group_signals, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_composite_node_t, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_functional_node, LINdbDatabase, 1)
SIGBASE_LIN_INSTANCES(I_lin_db_ncf_node, NCFdbDatabase, 2)
SIGBASE_LIN_INSTANCES(I_lin_db_ncf_bitrates, NCFdbDatabase, 2)
SIGBASE_LIN_INSTANCES(I_lin_db_ncf_support_sid, NCFdbDatabase, 2)
SIGBASE_LIN_INSTANCES(I_lin_db_ncf_frame, NCFdbDatabase, 2)
SIGBASE_LIN_INSTANCES(I_lin_db_sig_t_ext, NCFdbDatabase, 2)
SIGBASE_LIN_INSTANCES(I_lin_db_encoding_type_comdval, NCFdbDatabase, 2)
SIGBASE_LIN_INSTANCES(I_lin_db_signal_encoding_type, NCFdbDatabase, 2)
#undef SIGBASE_LIN_INSTANCES
