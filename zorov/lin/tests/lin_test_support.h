// Test access to the protected operations of LIN databases, a fixture with an empty LIN database,
// and a count of live heap objects of the test program.
#pragma once

#include "zorov/lin/database.h"
#include "zorov/lin/ncf_database.h"

#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

// The static functions forward to operations that ordinary code cannot call. This works only as
// long as LINdbDatabase grants access to a struct of exactly this name, so renaming it means
// changing the class as well.
struct LINdbDatabaseTestAccess
{
    static I_lin_db_global_t* global(
        LINdbDatabase& db, const char* protocol, const char* language, double speed)
    {
        return db.CreateLINGlobal(protocol, language, speed);
    }
    // The position is passed on unchanged, here and in the other creating functions. It is a
    // position in the list and not an identifier; in VListOperations, 0 means append and a larger
    // n means index n.
    static I_lin_db_sym_t* node(LINdbDatabase& db, const char* name, unsigned position = 0)
    {
        return db.CreateLINNode(name, position);
    }
    static I_lin_db_configuration_t* configuration(LINdbDatabase& db, const char* name, unsigned position = 0)
    {
        return db.CreateLINConfiguration(name, position);
    }
    static I_lin_db_sig_t_ext* signal(LINdbDatabase& db, const char* name, unsigned position = 0)
    {
        return db.CreateLINSignal(name, position);
    }
    // The identifier comes before the position. Both are integers, so swapped arguments would
    // compile without an error.
    static I_lin_db_uncond_frame_t* frame(LINdbDatabase& db, const char* name, int id, unsigned position = 0)
    {
        return db.CreateLINUnconditionalFrame(name, id, position);
    }
    static I_lin_db_sporadic_frames* sporadic(LINdbDatabase& db, const char* name, unsigned position = 0)
    {
        return db.CreateLINSporadicFrame(name, position);
    }
    static I_lin_db_event_triggered_frames* eventTriggered(
        LINdbDatabase& db, const char* name, int id, unsigned position = 0)
    {
        return db.CreateLINEventTriggeredFrame(name, id, position);
    }
    static I_lin_db_sched_t* table(LINdbDatabase& db, const char* name, unsigned position = 0)
    {
        return db.CreateLINScheduleTable(name, position);
    }
    static I_lin_db_signal_group* group(LINdbDatabase& db, const char* name, unsigned position = 0)
    {
        return db.CreateLINSignalGroup(name, position);
    }
    static I_lin_db_signal_encoding_type* encoding(LINdbDatabase& db, const char* name, unsigned position = 0)
    {
        return db.CreateLINSignalEncodingType(name, position);
    }
    // The result is the base type, so a test that needs the LIN operations has to cast it down.
    static SigbaseDatabase& create(const char* path) { return LINdbDatabase::CreateLINDatabase(path); }
    /// The channel postfix added one object at a time from now on, the form the bulk renaming equals.
    static void postfixOneAtATime(LINdbDatabase& db) { db.mPostfixOneAtATime = true; }
    static void read(LINdbDatabase& db, const char* path) { db.ReadLDF(path); }
    // The static type of the pointer picks the overload and with it the matching delete operation.
    // A bare nullptr would be ambiguous, so a null test has to name the type.
    static void remove(LINdbDatabase& db, I_lin_db_sym_t* node) { db.DeleteLINNode(node); }
    static void remove(LINdbDatabase& db, I_lin_db_configuration_t* c) { db.DeleteLINConfiguration(c); }
    static void remove(LINdbDatabase& db, I_lin_db_sig_t_ext* signal) { db.DeleteLINSignal(signal); }
    static void remove(LINdbDatabase& db, I_lin_db_uncond_frame_t* frame)
    {
        db.DeleteLINUnconditionalFrame(frame);
    }
    static void remove(LINdbDatabase& db, I_lin_db_signal_group* group) { db.DeleteLINSignalGroup(group); }
    static void remove(LINdbDatabase& db, I_lin_db_sporadic_frames* frame)
    {
        db.DeleteLINSporadicFrame(frame);
    }
    static void remove(LINdbDatabase& db, I_lin_db_event_triggered_frames* frame)
    {
        db.DeleteLINEventTriggeredFrame(frame);
    }
    static void remove(LINdbDatabase& db, I_lin_db_sched_t* table) { db.DeleteLINScheduleTable(table); }
    static void remove(LINdbDatabase& db, I_lin_db_signal_encoding_type* t)
    {
        db.DeleteLINSignalEncodingType(t);
    }
    // Has a name of its own because the database holds one global object, so there is no pointer
    // to choose an overload by.
    static void removeGlobal(LINdbDatabase& db) { db.DeleteLINGlobal(); }
    /// Installs global data made outside (as a file read into the database makes it).
    static void replaceGlobal(LINdbDatabase& db, I_lin_db_global_t* global)
    {
        // The old object is deleted first, and deleting null is harmless when there was none. The
        // database holds the new pointer from then on and a later replacement deletes it, so the
        // caller must pass a heap object, must not free it, and must not pass the one already
        // installed.
        delete db.linGlobal;
        db.linGlobal = global;
    }
    // Calls ClearDB, whereas clearAsRecords further down calls Clear. The two are kept apart so
    // that tests can check either way of emptying a database.
    static void clear(LINdbDatabase& db) { db.ClearDB(); }
    static SigbaseError reopen(LINdbDatabase& db) { return db.ReopenDatabaseFile(); }
    static SigbaseError write(LINdbDatabase& db, const char* path) { return db.Write(path); }
    static void setWriteMode(LINdbDatabase& db, bool incremental) { db.SetLDFWriteMode(incremental); }
    static void keepFileText(LINdbDatabase& db) { db.KeepFileText(); }
    // The code comes before the line number, and both are unsigned, so the order needs care at the
    // call. The NCF form takes one more text before them.
    static void setError(LINdbDatabase& db, const char* text, const char* name, unsigned code, unsigned line)
    {
        db.SetError(text, name, code, line);
    }
    static void setStatus(LINdbDatabase& db, SigbaseError status) { db.SetDbStatus(status); }
    static unsigned versionAsInteger(const LINdbDatabase& db) { return db.GetLDFVersionAsInteger(); }
    static const char* extractPostfix(LINdbDatabase& db, const char* name, const char* postfix)
    {
        return db.ExtractPostfixFromName(name, postfix);
    }
    static I_lin_db_sig_t_ext* signals(const LINdbDatabase& db) { return db.GetLINSignals(); }
    static I_lin_db_uncond_frame_t* frames(const LINdbDatabase& db) { return db.GetLINUnconditionalFrames(); }
    static I_lin_db_signal_group* groups(const LINdbDatabase& db) { return db.GetLINSignalGroups(); }
    static I_lin_db_configuration_t* configurations(const LINdbDatabase& db)
    {
        return db.GetLINConfigurations();
    }
    static I_lin_db_signal_encoding_type* encodings(const LINdbDatabase& db) { return db.GetLINEncodings(); }
    // Gives the frames as plain msgblk records, while frames, sporadicFrames and
    // eventTriggeredFrames each return the head of a list of their own type.
    static msgblk* messages(const LINdbDatabase& db) { return db.GetLINAllFrames(); }
    static I_lin_db_sporadic_frames* sporadicFrames(const LINdbDatabase& db)
    {
        return db.GetLINSporadicFrames();
    }
    static I_lin_db_event_triggered_frames* eventTriggeredFrames(const LINdbDatabase& db)
    {
        return db.GetLINEventTriggeredFrames();
    }
    static I_lin_db_sched_t* tables(const LINdbDatabase& db) { return db.GetLINScheduleTables(); }
    static unsigned conflicts(const LINdbDatabase& db) { return db.GetConflicts(); }
    // The index is not checked here, so it must lie within mVersionConflicts. The flag is only
    // ever set by this function, not taken back.
    static void setVersionConflict(LINdbDatabase& db, int index) { db.mVersionConflicts[index] = true; }
    static void clearAsRecords(LINdbDatabase& db) { db.Clear(); }
    // Reads the list head of the record layer directly, as does valueTables. A test can compare it
    // with what the LIN getters return for the same database.
    static symblk* nodeRecords(const LINdbDatabase& db) { return db.mNodeList; }
    static valtable* valueTables(const LINdbDatabase& db) { return db.mValueTableList; }
    // The null pointer passed to GetLINObjects names no object; its type alone tells which kind of
    // object is wanted.
    static I_lin_db_sym_t* firstNode(const LINdbDatabase& db)
    {
        return db.GetLINObjects(static_cast<I_lin_db_sym_t*>(nullptr));
    }
    // These three return references into the database's own index, so a test can change the
    // entries as well as read them. They are defined in the source file because they need the
    // internal headers, which the tests then do not have to include.
    static std::vector<int>& frameIds(LINdbDatabase& db);
    static std::vector<int>& nodeNADs(LINdbDatabase& db);
    static std::vector<int>& dynamicFrameIds(LINdbDatabase& db);
    /// The objects the signal registry holds under the name.
    static std::size_t registered(const LINdbDatabase& db, const char* name);
};

// The same arrangement for NCF databases, which have fewer kinds of their own: global data and
// nodes. Frames, signals and encoding types are made through the node or its frame and need no
// function here.
struct NCFdbDatabaseTestAccess
{
    // Takes the language version only; the LIN counterpart also takes a protocol version and a
    // speed.
    static I_lin_db_global_t* global(NCFdbDatabase& db, const char* language)
    {
        return db.CreateNCFGlobal(language);
    }
    static void removeGlobal(NCFdbDatabase& db) { db.DeleteNCFGlobal(); }
    static I_lin_db_ncf_node* node(NCFdbDatabase& db, const char* name, unsigned position = 0)
    {
        return db.CreateNCFNode(name, position);
    }
    static void remove(NCFdbDatabase& db, I_lin_db_ncf_node* node) { db.DeleteNCFNode(node); }
    static void clear(NCFdbDatabase& db) { db.ClearDB(); }
    // As with LIN databases, Clear and ClearDB are reached separately.
    static void clearAsRecords(NCFdbDatabase& db) { db.Clear(); }
    static unsigned conflicts(const NCFdbDatabase& db) { return db.GetConflicts(); }
    static I_lin_db_ncf_node* firstNode(const NCFdbDatabase& db)
    {
        // The typed null pointer again only selects the kind of object.
        return db.GetLINObjects(static_cast<I_lin_db_ncf_node*>(nullptr));
    }
    static SigbaseDatabase& create(const char* path) { return NCFdbDatabase::CreateNCFDatabase(path); }
    static SigbaseError reopen(NCFdbDatabase& db) { return db.ReopenDatabaseFile(); }
    static SigbaseError write(NCFdbDatabase& db, const char* path) { return db.Write(path); }
    static void setStatus(NCFdbDatabase& db, SigbaseError status) { db.SetDbStatus(status); }
    // The additional text stands between the name and the code, unlike in the LIN form.
    static void setError(NCFdbDatabase& db, const char* text, const char* name, const char* extra,
        unsigned code, unsigned line)
    {
        db.SetError(text, name, extra, code, line);
    }
    /// The message identifiers entered for the node, in order.
    static std::vector<int> messageIds(const NCFdbDatabase& db, const char* nodeName);
    /// How many keys are entered for the node.
    static std::size_t keyCount(const NCFdbDatabase& db, const char* nodeName);
    // Checks both the name and the address, so it also tells whether a renamed or replaced signal
    // took over the entry.
    static bool signalIndexed(const NCFdbDatabase& db, const char* name, const I_lin_db_sig_t_ext* signal);
};

namespace lintest {

using Access = LINdbDatabaseTestAccess;

/// Heap blocks of the test program that are allocated and not yet released (always 0 under
/// AddressSanitizer, which checks every release itself).
long liveAllocations();
// To be asked before a test relies on the count going up; with a count that stays 0 such an
// expectation cannot hold.
bool allocationsCounted();

/// An empty LIN database of its own (not registered), dialogs answered by a script.
class LinDatabaseTest : public ::testing::Test
{
protected:
    // Built directly and not through a manager, so the fixture owns it and it lives for one test.
    // Queries of a manager by name do not reach it.
    LINdbDatabase db { nullptr };
    platform::ui::ScriptedUi ui;
};

using NcfAccess = NCFdbDatabaseTestAccess;

/// An empty NCF database of its own (not registered), dialogs answered by a script.
class NcfDatabaseTest : public ::testing::Test
{
protected:
    // Owned by the fixture in the same way as the LIN database above, so each test starts with a
    // fresh one.
    NCFdbDatabase db { nullptr };
    platform::ui::ScriptedUi ui;
};

/// The names of a chain, following next links.
template <class T> std::vector<std::string> names(const T* first, const T* (T::*next)() const)
{
    // A null first element gives an empty result. The chain must end in a null link, because
    // nothing else stops the loop.
    std::vector<std::string> result;
    // The parameter type asks for a const member function, so passing an overloaded getter such as
    // GetNext selects its const form without a cast.
    for (const T* walk = first; walk; walk = (walk->*next)())
        result.push_back(walk->GetName() ? walk->GetName() : "(null)");
    return result;
}

} // namespace lintest
