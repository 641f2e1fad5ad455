// Whole-database checks of LIN and NCF databases.
#include "zorov/lin/analyzer.h"

#include "zorov/lin/checker.h"
#include "zorov/lin/database.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/ncf_database.h"

using zorov_lin::DatabaseAccess;
using zorov_lin::NCFDatabaseAccess;

namespace {

// A null type counts as free of conflicts, so a signal without an encoding can be passed straight
// in.
bool valuesReportConflicts(const I_lin_db_signal_encoding_type* type)
{
    for (const I_lin_db_encoding_type_comdval* value = type ? type->GetValues() : nullptr; value;
         value = value->GetNext()) {
        if (value->GetConflicts() != 0)
            return true;
    }
    return false;
}

// A node's conflicts without the range codes of values it leaves undefined.
unsigned nodeConflicts(const I_lin_db_sym_t& node)
{
    // Works on a copy of the bits: each test below clears one range code and leaves the others, so
    // a node with an undefined variant and some other conflict is still reported.
    unsigned conflicts = node.GetConflicts();
    if (node.IsConfiguredNADUndefined())
        conflicts &= ~VNodeConflicts::kNodeNADOutOfRange;
    if (node.IsSupplierIDUndefined())
        conflicts &= ~VNodeConflicts::kSupplierIDOutOfRange;
    if (node.IsFunctionIDUndefined())
        conflicts &= ~VNodeConflicts::kFunctionIDOutOfRange;
    if (node.IsVariantUndefined())
        conflicts &= ~VNodeConflicts::kVariantOutOfRange;
    return conflicts;
}

} // namespace

// Each stage runs only when the earlier ones found nothing. Reordering the stages would change how
// soon a conflict is found, not the answer.
unsigned V_lin_db_ldf_analyzer::Analyze()
{
    // A database without global data passes this step.
    if (const I_lin_db_global_t* global = mDatabase.GetLINGlobal(); global && global->GetConflicts() != 0)
        return 1;
    for (const symblk* record = DatabaseAccess::nodes(mDatabase); record; record = record->next) {
        // The list links plain symblk records through their next field. The downcast is unchecked
        // and relies on each record in a LIN database's node list being an I_lin_db_sym_t.
        const auto& node = static_cast<const I_lin_db_sym_t&>(*record);
        if (nodeConflicts(node) != 0)
            return 1;
        for (const I_lin_db_sym_conf_frames* entry = node.GetConfigurableFrames(); entry;
             entry = entry->GetNext()) {
            if (entry->GetConflicts() != 0)
                return 1;
        }
    }
    for (const I_lin_db_sig_t_ext* signal = DatabaseAccess::signals(mDatabase); signal;
         signal = signal->GetNext()) {
        if (signal->GetConflicts() != 0)
            return 1;
    }
    for (const I_lin_db_uncond_frame_t* frame = DatabaseAccess::frames(mDatabase); frame;
         frame = frame->GetNext()) {
        if (frame->GetConflicts() != 0)
            return 1;
    }
    for (const I_lin_db_event_triggered_frames* frame = DatabaseAccess::eventTriggeredFrames(mDatabase);
         frame; frame = frame->GetNext()) {
        if (frame->GetConflicts() != 0)
            return 1;
    }
    for (const I_lin_db_sched_t* table = DatabaseAccess::scheduleTables(mDatabase); table;
         table = table->GetNext()) {
        if (table->GetConflicts() != 0)
            return 1;
        // Slots are reached only through their table, so they are checked here, after the table's
        // own conflicts.
        for (const I_lin_db_schedt_slot* slot = table->GetSlots(); slot; slot = slot->GetNext()) {
            if (slot->GetConflicts() != 0)
                return 1;
        }
    }
    for (const I_lin_db_signal_encoding_type* type = DatabaseAccess::encodings(mDatabase); type;
         type = type->GetNext()) {
        // An encoding type is judged by its values alone; one without values passes.
        if (valuesReportConflicts(type))
            return 1;
    }
    return 0;
}

unsigned V_lin_db_ncf_analyzer::Analyze()
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    // An NCF file states a language version only: its global data has no speed, and a protocol
    // version of its own that is not the file's.
    if (const I_lin_db_global_t* global = NCFDatabaseAccess::global(mDatabase)) {
        // Only these two codes count. A conflict word that holds nothing but other bits, such as
        // one for the speed, becomes 0 under the mask and the walk goes on to the nodes.
        const unsigned stated
            = VGlobalDataConflicts::kInvalidLanguageVersion | VGlobalDataConflicts::kInvalidProtocolVersion;
        if ((global->GetConflicts() & stated) != 0)
            return 1;
    }
    for (const symblk* record = NCFDatabaseAccess::nodes(mDatabase); record; record = record->next) {
        // As in the LIN walk the downcast is unchecked: the records of this list must be
        // I_lin_db_ncf_node objects.
        const auto& node = static_cast<const I_lin_db_ncf_node&>(*record);
        unsigned conflicts = node.GetConflicts();
        // A node with a single address has no second one to be out of range, so that code is
        // dropped. This holds only if the first address is valid by the 2.x rule, 1 to 126; with
        // 127 the code stays and the node is reported.
        if (checker.IsValidNAD(node.GetNAD(0), 2.0f) && node.IsSingleNAD())
            conflicts &= ~VNodeConflicts::kNCFSecondNADOutOfRange;
        if (conflicts != 0)
            return 1;
        for (const I_lin_db_ncf_frame* frame = node.GetFrames(); frame; frame = frame->GetNext()) {
            unsigned frameConflicts = frame->GetConflicts();
            // The event-triggered identifier is only meaningful when the frame has such a trigger;
            // without one its range code is ignored.
            if (frame->HasNoEventTrigger())
                frameConflicts &= ~VUnconditionalFrameConflicts::kNCFEtfIDOutOfRange;
            if (frameConflicts != 0)
                return 1;
            // GetNextInFrame stays within the signals of this frame.
            for (const I_lin_db_sig_t_ext* signal = frame->GetSignals(); signal;
                 signal = signal->GetNextInFrame()) {
                // Encodings are reached through the signals that use them, so a type used by two
                // signals is looked at twice. A signal without an encoding adds nothing.
                if (signal->GetConflicts() != 0 || valuesReportConflicts(signal->GetEncodingType()))
                    return 1;
            }
        }
    }
    return 0;
}
