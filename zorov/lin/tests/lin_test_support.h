// Test access to the protected operations of LIN databases, a fixture with an empty LIN database,
// and a count of live heap objects of the test program.
#pragma once

#include "zorov/lin/database.h"

#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

struct LINdbDatabaseTestAccess
{
    static I_lin_db_global_t* global(
        LINdbDatabase& db, const char* protocol, const char* language, double speed)
    {
        return db.CreateLINGlobal(protocol, language, speed);
    }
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
    static I_lin_db_uncond_frame_t* frame(LINdbDatabase& db, const char* name, int id, unsigned position = 0)
    {
        return db.CreateLINUnconditionalFrame(name, id, position);
    }
    static I_lin_db_signal_group* group(LINdbDatabase& db, const char* name, unsigned position = 0)
    {
        return db.CreateLINSignalGroup(name, position);
    }
    static I_lin_db_signal_encoding_type* encoding(LINdbDatabase& db, const char* name, unsigned position = 0)
    {
        return db.CreateLINSignalEncodingType(name, position);
    }
    static SigbaseDatabase& create(const char* path) { return LINdbDatabase::CreateLINDatabase(path); }
    static void remove(LINdbDatabase& db, I_lin_db_sym_t* node) { db.DeleteLINNode(node); }
    static void remove(LINdbDatabase& db, I_lin_db_configuration_t* c) { db.DeleteLINConfiguration(c); }
    static void remove(LINdbDatabase& db, I_lin_db_sig_t_ext* signal) { db.DeleteLINSignal(signal); }
    static void remove(LINdbDatabase& db, I_lin_db_uncond_frame_t* frame)
    {
        db.DeleteLINUnconditionalFrame(frame);
    }
    static void remove(LINdbDatabase& db, I_lin_db_signal_group* group) { db.DeleteLINSignalGroup(group); }
    static void remove(LINdbDatabase& db, I_lin_db_signal_encoding_type* t)
    {
        db.DeleteLINSignalEncodingType(t);
    }
    static void removeGlobal(LINdbDatabase& db) { db.DeleteLINGlobal(); }
    static void clear(LINdbDatabase& db) { db.ClearDB(); }
    static SigbaseError reopen(LINdbDatabase& db) { return db.ReopenDatabaseFile(); }
    static SigbaseError write(LINdbDatabase& db, const char* path) { return db.Write(path); }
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
    static msgblk* messages(const LINdbDatabase& db) { return db.GetLINAllFrames(); }
    static symblk* nodeRecords(const LINdbDatabase& db) { return db.mNodeList; }
    static valtable* valueTables(const LINdbDatabase& db) { return db.mValueTableList; }
    static I_lin_db_sym_t* firstNode(const LINdbDatabase& db)
    {
        return db.GetLINObjects(static_cast<I_lin_db_sym_t*>(nullptr));
    }
    static std::vector<int>& frameIds(LINdbDatabase& db);
    static std::vector<int>& nodeNADs(LINdbDatabase& db);
    static std::vector<int>& dynamicFrameIds(LINdbDatabase& db);
    /// The objects the signal registry holds under the name.
    static std::size_t registered(const LINdbDatabase& db, const char* name);
};

namespace lintest {

using Access = LINdbDatabaseTestAccess;

/// Heap blocks of the test program that are allocated and not yet released (always 0 under
/// AddressSanitizer, which checks every release itself).
long liveAllocations();
bool allocationsCounted();

/// An empty LIN database of its own (not registered), dialogs answered by a script.
class LinDatabaseTest : public ::testing::Test
{
protected:
    LINdbDatabase db { nullptr };
    platform::ui::ScriptedUi ui;
};

/// The names of a chain, following next links.
template <class T> std::vector<std::string> names(const T* first, const T* (T::*next)() const)
{
    std::vector<std::string> result;
    for (const T* walk = first; walk; walk = (walk->*next)())
        result.push_back(walk->GetName() ? walk->GetName() : "(null)");
    return result;
}

} // namespace lintest
