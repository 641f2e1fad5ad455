// The channel postfix appended to the names of a whole kind of LIN objects at once.
#pragma once

#include <string_view>

struct LINdbUniqData;
class I_lin_db_sig_t_ext;
class I_lin_db_uncond_frame_t;
class I_lin_db_event_triggered_frames;
class I_lin_db_sporadic_frames;
class I_lin_db_signal_group;
class I_lin_db_sched_t;
class I_lin_db_signal_encoding_type;

namespace zorov_lin {

// Each appends the postfix to the names of the objects of the list (of the three frame lists) and
// to their index entries at once, when that gives what renaming them one at a time in list order
// gives: every object is the entry at its own place in its index and no entered name ends with the
// postfix (so no new name meets one in use). False, with nothing renamed, when that does not hold.
bool appendPostfixInBulk(LINdbUniqData& names, std::string_view postfix, I_lin_db_sig_t_ext* signals);
bool appendPostfixInBulk(LINdbUniqData& names, std::string_view postfix, I_lin_db_uncond_frame_t* frames,
    I_lin_db_event_triggered_frames* eventTriggered, I_lin_db_sporadic_frames* sporadic);
bool appendPostfixInBulk(LINdbUniqData& names, std::string_view postfix, I_lin_db_signal_group* groups);
bool appendPostfixInBulk(LINdbUniqData& names, std::string_view postfix, I_lin_db_sched_t* tables);
bool appendPostfixInBulk(
    LINdbUniqData& names, std::string_view postfix, I_lin_db_signal_encoding_type* types);

} // namespace zorov_lin
