// What the LIN objects use of their database's protected state.
#pragma once

#include "zorov/lin/database.h"
#include "zorov/lin/ncf_database.h"

struct LINdbUniqData;
class VFrameSignalDirector;

namespace zorov_lin {

struct DatabaseAccess
{
    static LINdbUniqData& index(const LINdbDatabase& db) { return *db.mUniqData; }
    static VFrameSignalDirector& director(const LINdbDatabase& db) { return *db.mFrameSignalDirector; }
    static void setError(LINdbDatabase& db, const char* text, const char* name, unsigned code, unsigned line)
    {
        db.SetError(text, name, code, line);
    }
    /// Appends the record to the message list unless it is on it already.
    static void enterMessageList(LINdbDatabase& db, msgblk* record);
    static bool onMessageList(const LINdbDatabase& db, const msgblk* record);
    static valtable* createValueTable(LINdbDatabase& db) { return db.CreateValueTable(0); }
    static symblk* nodes(const LINdbDatabase& db) { return db.mNodeList; }
    static I_lin_db_sig_t_ext* signals(const LINdbDatabase& db) { return db.signals; }
    static I_lin_db_uncond_frame_t* frames(const LINdbDatabase& db) { return db.unconditionalFrames; }
    /// Whether some frame holds a signal of that name.
    static bool placedInAFrame(const LINdbDatabase& db, const char* signalName);
    static bool hasScheduleTables(const LINdbDatabase& db) { return db.scheduleTables != nullptr; }
    static I_lin_db_sporadic_frames* sporadicFrames(const LINdbDatabase& db) { return db.sporadicFrames; }
    static I_lin_db_event_triggered_frames* eventTriggeredFrames(const LINdbDatabase& db)
    {
        return db.eventTriggered;
    }
    static I_lin_db_sched_t* scheduleTables(const LINdbDatabase& db) { return db.scheduleTables; }
    static I_lin_db_signal_encoding_type* encodings(const LINdbDatabase& db) { return db.encodingTypes; }
    static I_lin_db_configuration_t* configurations(const LINdbDatabase& db) { return db.configurations; }
    static I_lin_db_signal_group* groups(const LINdbDatabase& db) { return db.sigGroups; }
    static const char* fileHeader(const LINdbDatabase& db) { return db.mFileHeader; }
};

/// Records the kInvalidObject error of a null target on the database (when there is one).
void recordInvalidObject(LINdbDatabase* db);

/// What the NCF objects use of their database's protected state.
struct NCFDatabaseAccess
{
    static LINdbUniqData& index(const NCFdbDatabase& db) { return *db.mUniqData; }
    /// Null while the database is being emptied.
    static LINdbUniqData* indexOrNull(const NCFdbDatabase& db) { return db.mUniqData; }
    static symblk* nodes(const NCFdbDatabase& db) { return db.mNodeList; }
    static const I_lin_db_global_t* global(const NCFdbDatabase& db) { return db.mGlobal_data; }
    static const char* fileHeader(const NCFdbDatabase& db) { return db.mFileHeader; }
    static void setError(NCFdbDatabase& db, const char* text, const char* name, const char* extra,
        unsigned code, unsigned line)
    {
        db.SetError(text, name, extra, code, line);
    }
    /// The node of that name, or null.
    static I_lin_db_ncf_node* node(const NCFdbDatabase& db, const char* name);
    static I_lin_db_global_t* createGlobal(NCFdbDatabase& db, const char* language)
    {
        return db.CreateNCFGlobal(language);
    }
    /// Appended to the node list; null for a name in use.
    static I_lin_db_ncf_node* createNode(NCFdbDatabase& db, const char* name)
    {
        return db.CreateNCFNode(name, 0);
    }
    /// The status of a failed read (1).
    static void setReadFailed(NCFdbDatabase& db) { db.mDbStatus = kSigbaseDbReadFailed; }
};

} // namespace zorov_lin
