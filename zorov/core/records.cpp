#include "zorov/core/records.h"

#include <type_traits>

// The records are plain data shared with code that allocates them zero-filled.
static_assert(std::is_trivial_v<symblk> && std::is_trivial_v<msgblk> && std::is_trivial_v<sigblk>);
static_assert(std::is_trivial_v<attr_def> && std::is_trivial_v<env_var_blk> && std::is_trivial_v<sigtype>);
