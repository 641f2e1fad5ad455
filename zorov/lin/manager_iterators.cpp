// The read manager's LIN iterators.
#include "zorov/db/manager.h"

#include "zorov/lin/iterators.h"

namespace {

template <class T> using ConstIterator = LINdbConstIterator<const T, LINdbDatabase, 1>;

template <class T> typename ConstIterator<T>::NextFunction nextOf()
{
    return static_cast<const T* (T::*)() const>(&T::GetNext);
}

} // namespace

LINdbDatabaseNameIterator<LINdbDatabase, 1> SigbaseManager::GetLINDatabaseNameIterator() const
{
    return LINdbDatabaseNameIterator<LINdbDatabase, 1>(*this);
}

// Database-wide lists.
#define SIGBASE_LIN_LIST_ITERATOR(Getter, Type)                                                              \
    ConstIterator<Type> SigbaseManager::Getter(const char* dbName) const                                     \
    {                                                                                                        \
        typename ConstIterator<Type>::ListFunction list = &LINdbDatabase::GetLINObjects;                     \
        return ConstIterator<Type>(*this, list, nextOf<Type>(), dbName);                                     \
    }
SIGBASE_LIN_LIST_ITERATOR(GetLINNodeIterator, I_lin_db_sym_t)
SIGBASE_LIN_LIST_ITERATOR(GetLINConfigurationIterator, I_lin_db_configuration_t)
SIGBASE_LIN_LIST_ITERATOR(GetLINSignalIterator, I_lin_db_sig_t_ext)
SIGBASE_LIN_LIST_ITERATOR(GetLINSignalGroupIterator, I_lin_db_signal_group)
SIGBASE_LIN_LIST_ITERATOR(GetLINSignalEncodingTypeIterator, I_lin_db_signal_encoding_type)
SIGBASE_LIN_LIST_ITERATOR(GetLINUnconditionalFrameIterator, I_lin_db_uncond_frame_t)
#undef SIGBASE_LIN_LIST_ITERATOR

// Lists that an object heads.
ConstIterator<I_lin_db_sym_conf_frames> SigbaseManager::GetLINConfigurableFramesIterator(
    const I_lin_db_sym_t& node, const char* dbName) const
{
    return { *this, node.GetConfigurableFrames(), nextOf<I_lin_db_sym_conf_frames>(), dbName };
}

ConstIterator<I_lin_db_sig_subscriber> SigbaseManager::GetLINSignalSubscriberIterator(
    const I_lin_db_sig_t_ext& signal, const char* dbName) const
{
    return { *this, signal.GetSubscribers(), nextOf<I_lin_db_sig_subscriber>(), dbName };
}

ConstIterator<I_lin_db_encoding_type_comdval> SigbaseManager::GetLINEncodingValueIterator(
    const I_lin_db_signal_encoding_type& type, const char* dbName) const
{
    return { *this, type.GetValues(), nextOf<I_lin_db_encoding_type_comdval>(), dbName };
}

ConstIterator<I_lin_db_sig_t_ext> SigbaseManager::GetLINFrameSignalsIterator(
    const I_lin_db_uncond_frame_t& frame, const char* dbName) const
{
    const auto next = static_cast<const I_lin_db_sig_t_ext* (I_lin_db_sig_t_ext::*)() const>(
        &I_lin_db_sig_t_ext::GetNextInFrame);
    return { *this, frame.GetSignals(), next, dbName };
}

ConstIterator<I_lin_db_signal_group_signals> SigbaseManager::GetLINSignalGroupSignalsIterator(
    const I_lin_db_signal_group& group, const char* dbName) const
{
    return { *this, group.GetSignals(), nextOf<I_lin_db_signal_group_signals>(), dbName };
}

ConstIterator<I_lin_db_composite_node_t> SigbaseManager::GetLINCompNodeIterator(
    const I_lin_db_configuration_t& configuration, const char* dbName) const
{
    return { *this, configuration.GetCompositeNodes(), nextOf<I_lin_db_composite_node_t>(), dbName };
}

ConstIterator<I_lin_db_functional_node> SigbaseManager::GetLINFuncNodeIterator(
    const I_lin_db_composite_node_t& compositeNode, const char* dbName) const
{
    return { *this, compositeNode.GetFunctionalNodes(), nextOf<I_lin_db_functional_node>(), dbName };
}

// The instances that the library exports.
template class LINdbIterator<const I_lin_db_sym_t, LINdbDatabase, 1>;
template class LINdbIterator<const I_lin_db_configuration_t, LINdbDatabase, 1>;
template class LINdbIterator<const I_lin_db_sig_t_ext, LINdbDatabase, 1>;
template class LINdbIterator<const I_lin_db_signal_group, LINdbDatabase, 1>;
template class LINdbIterator<const I_lin_db_signal_encoding_type, LINdbDatabase, 1>;
template class LINdbIterator<const I_lin_db_uncond_frame_t, LINdbDatabase, 1>;
template class LINdbIterator<const I_lin_db_sym_conf_frames, LINdbDatabase, 1>;
template class LINdbIterator<const I_lin_db_sig_subscriber, LINdbDatabase, 1>;
template class LINdbIterator<const I_lin_db_encoding_type_comdval, LINdbDatabase, 1>;
template class LINdbIterator<const I_lin_db_signal_group_signals, LINdbDatabase, 1>;
template class LINdbIterator<const I_lin_db_composite_node_t, LINdbDatabase, 1>;
template class LINdbIterator<const I_lin_db_functional_node, LINdbDatabase, 1>;
