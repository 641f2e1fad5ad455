// Deep copies of record lists into another database. Each returns the head of a new list of copies
// in the same order, or null when memory runs out or a reference cannot be resolved (nothing is
// leaked then). References are resolved in the target lists, so a whole database is copied in this
// order: definitions, database values, categories, value tables, signal types, nodes, messages,
// environment variables, bit timings, filter categories, filter nodes.
#pragma once

#include "zorov/core/records.h"

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

class SigbasePredefinedAttributes;

/// Long-name definitions among the copies are entered into predefined (when given).
attr_def* copy_attr_def_list(const attr_def* source, SigbasePredefinedAttributes* predefined);
/// Values find their definition by name among defs.
attr* copy_attr_list(const attr* source, attr_def* defs);
cat* copy_cat_list(const cat* source);
val* copy_val_list(const val* source);
/// Node references find their node by name among nodes; relation values their definition among defs.
rxblk* copy_rx_list(const rxblk* source, symblk* nodes, attr_def* defs);
/// Category references find their category by id among categories.
c* copy_c_list(const c* source, cat* categories);
symblk* copy_symbol_list(const symblk* source, cat* categories, attr_def* defs);
/// Messages with their signals, transmitters and signal groups.
msgblk* copy_msg_list(const msgblk* source, symblk* nodes, cat* categories, attr_def* defs, sigtype* types);
/// Signals of one message; owner is the copied message.
sigblk* copy_sig_list(const sigblk* source, msgblk* owner, symblk* nodes, attr_def* defs, sigtype* types);
env_var_blk* copy_evblk_list(const env_var_blk* source, symblk* nodes, cat* categories, attr_def* defs);
btlblk* copy_btl_list(const btlblk* source);
sigtype* copy_sigtype_list(const sigtype* source, valtable* tables, attr_def* defs);
valtable* copy_valtable_list(const valtable* source);
muxor_val_range* copy_muxor_val_range_list(const muxor_val_range* source);

#pragma GCC visibility pop
