// Plain functions over the records: creation, lookups, attribute queries, inserting and deleting,
// multiplexor ranges and releasing a whole database. Lists and records belong to the caller.
#pragma once

#include "zorov/core/records.h"

#include <cstddef>
#include <cstdint>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

// Creation: a zero-filled record from the library heap with its start values, or null when memory
// is exhausted (error 24 is then recorded as the last error detail).
symblk* sig_db_create_symbol();
msgblk* sig_db_create_msgblk(); ///< dlc 1, signal_count 1
sigblk* sig_db_create_sigblk(); ///< length 1, factor 1.0
env_var_blk* sig_db_create_evblk();
btlblk* sig_db_create_btlblk();
attr_def* sig_db_create_attr_def();
cat* sig_db_create_category();
sigtype* sig_db_create_sigtype();
valtable* sig_db_create_valtable();
val* sig_db_create_value();
muxor_val_range* sig_db_create_muxor_value_range();
siggroupblk* sig_db_create_siggroup(msgblk* message); ///< repetitions 1
siglistblk* sig_db_create_siglist(sigblk* signal);
rxblk* sig_db_create_rx(symblk* node);
rxblk* sig_db_create_tx(symblk* node);

// Lookups: the first match, or null. The n-th lookups count from 1 (n = 0 is an assertion).
symblk* sig_db_get_symbol_name(symblk* nodes, const char* name);
symblk* sig_db_get_symbol_n(symblk* nodes, int n);
msgblk* sig_db_get_message(msgblk* messages, std::uint32_t id);
msgblk* sig_db_get_message_name(msgblk* messages, const char* name);
msgblk* sig_db_get_message_n(msgblk* messages, int n);
msgblk* sig_db_get_j1939_message(msgblk* messages, attr_def* defs, std::uint32_t id, std::uint32_t flags);
sigblk* sig_db_get_signal(msgblk* messages, std::uint32_t id, const char* name);
sigblk* sig_db_get_signal_n(msgblk* messages, std::uint32_t id, int n);
sigblk* sig_db_get_signal_of_msg_n(msgblk* message, int n);
sigblk* sig_db_get_signal_of_msg_name(msgblk* message, const char* name);
btlblk* sig_db_get_btlblk(btlblk* timings, std::uint16_t baudrate);
env_var_blk* sig_db_get_evblk_name(env_var_blk* envVars, const char* name);
env_var_blk* sig_db_get_evblk_n(env_var_blk* envVars, int n);
attr_def* sig_db_get_attr_def_name(attr_def* defs, const char* name); ///< first 32 characters
cat* sig_db_get_category(cat* categories, int id);
sigtype* sig_db_get_sigtype_name(sigtype* types, const char* name); ///< first 32 characters
valtable* sig_db_get_valtable_name(valtable* tables, const char* name); ///< first 32 characters

// Attribute queries (definition names compare in their first 32 characters).
int sig_db_get_attrtype(attr_def* defs, const char* name); ///< dtyp, or -1
bool sig_db_is_attribute_defined_for_type(attr_def* defs, sig_db_obj_t obj, const char* name);
bool sig_db_is_attribute_defined(attr* values, const char* name);
bool sig_db_is_db_attribute_defined(attr* values, const char* name);
bool sig_db_is_sym_attribute_defined(const symblk* node, const char* name);
bool sig_db_is_msg_attribute_defined(const msgblk* message, const char* name);
bool sig_db_is_sig_attribute_defined(const sigblk* signal, const char* name);
bool sig_db_is_ev_attribute_defined(const env_var_blk* envVar, const char* name);
sig_db_attr_value_t sig_db_get_attrval(attr* values, const char* name); ///< all zero when absent
sig_db_attr_value_t sig_db_get_db_attrval(attr* values, const char* name);
sig_db_attr_value_t sig_db_get_sym_attrval(const symblk* node, const char* name);
sig_db_attr_value_t sig_db_get_msg_attrval(const msgblk* message, const char* name);
sig_db_attr_value_t sig_db_get_sig_attrval(const sigblk* signal, const char* name);
sig_db_attr_value_t sig_db_get_ev_attrval(const env_var_blk* envVar, const char* name);
sig_db_attr_value_t sig_db_get_attrdefault(attr_def* defs, const char* name);
double sig_db_get_sig_offset(const sigblk* signal);
double sig_db_get_sig_factor(const sigblk* signal);
const char* sig_db_get_sig_enumsymbol(const sigblk* signal, std::int32_t value); ///< null when absent
std::int32_t sig_db_get_sig_enumvalue(const sigblk* signal, const char* text); ///< 0 when absent
const char* sig_db_get_ev_enumsymbol(const env_var_blk* envVar, std::int32_t value);
std::int32_t sig_db_get_ev_enumvalue(const env_var_blk* envVar, const char* text);
/// Copies the comment into buffer cut to size - 1 characters; returns the length copied.
std::size_t sig_db_get_file_comment(const char* comment, char* buffer, std::size_t size);
void sig_db_free_mode_cache();

// Linking records into lists after the position-th element (0: at the head). A position past the
// end of the list is an assertion and changes nothing.
void can_insert_symbol(symblk** head, symblk* node, int position);
void can_insert_msg(msgblk** head, msgblk* message, int position);
void can_insert_evblk(env_var_blk** head, env_var_blk* envVar, int position);
void can_insert_sigtype(sigtype** head, sigtype* type, int position);
void can_insert_valtable(valtable** head, valtable* table, int position);
void can_insert_sig(msgblk* message, sigblk* signal, int position);

// Unlinking and releasing records with everything they own. A null record does nothing.
void can_delete_symbol(symblk** head, symblk* node);
void can_delete_msg(msgblk** head, msgblk* message);
void can_delete_evblk(env_var_blk** head, env_var_blk* envVar);
void can_delete_btl(btlblk** head, btlblk* timing);
void can_delete_category(cat** head, cat* category);
void can_delete_attr_def(attr_def** head, attr_def* def);
void can_delete_sigtype(sigtype** head, sigtype* type);
void can_delete_valtable(valtable** head, valtable* table);
/// Unlinks the signal from its message (it must be in the list) and releases it; the count drops.
void can_delete_sig(msgblk* message, sigblk* signal);
void can_delete_siggroup(msgblk* message, siggroupblk* group);
void can_deallocate_sig(sigblk* signal);
void can_deallocate_siggroup(siggroupblk* group);
/// Releases a whole signal list.
void can_delete_siglist(sigblk* first);
/// Releases a list of member entries.
void sig_db_free_siglist_entries(siglistblk* first);
/// Releases lists of attribute values (STRING texts included), value descriptions and node references.
void sig_db_free_attr_list(attr* first);
void sig_db_free_val_list(val* first);
void sig_db_free_rx_list(rxblk* first);
void sig_db_free_muxor_val_range_list(muxor_val_range* first);
void sig_db_free_c_list(c* first);

// Multiplexing.
/// Adds the range first..last (first <= last) at the head of the signal's ranges, first moving the
/// signal to the given multiplexor (which gets the multiplexor flag). Null when the signal is null,
/// when a different multiplexor is replaced by none, or when memory runs out.
muxor_val_range* sig_db_add_multiplexor_value_range(
    sigblk* signal, sigblk* multiplexor, std::uint32_t first, std::uint32_t last);
/// Clears the signal's multiplexor and ranges; the old multiplexor loses its flag when no other
/// signal of the message names it.
void sig_db_remove_multiplexor(sigblk* signal);
/// Unlinks and releases the range; an emptied list removes the multiplexing.
void can_delete_multiplexor_value_range(sigblk* signal, muxor_val_range* range);

/// Releases the whole list set of one database.
void sig_db_free(symblk* nodes, msgblk* messages, env_var_blk* envVars, btlblk* timings, attr_def* defs,
    attr* dbValues, cat* categories, filter_t filter, char* comment, char* userData, sigtype* types,
    valtable* tables);

/// Multiplexing tests of the records.
inline bool sig_db_signal_is_multiplexor(const sigblk* signal)
{
    return signal && (signal->flags & kSigFlagMultiplexor) != 0;
}
inline bool sig_db_signal_is_multiplexed(const sigblk* signal)
{
    return signal && (signal->multiplexor != nullptr || signal->mux_ranges != nullptr);
}

#pragma GCC visibility pop
