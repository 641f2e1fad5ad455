// A LIN database: one LIN cluster held as LIN objects, which are at the same time records of the
// CAN database (nodes, unconditional frames and the signals placed in them), so that everything
// that reads CAN databases sees the cluster too.
#pragma once

#include "zorov/db/database.h"
#include "zorov/lin/frame_interfaces.h"
#include "zorov/lin/node_interfaces.h"
#include "zorov/lin/schedule_interfaces.h"
#include "zorov/lin/signal_interfaces.h"

#include <memory>
#include <optional>
#include <string>

// Internals of the database, private to the library.
namespace zorov_lin {
struct DatabaseAccess;
struct DatabaseLists;
class TextOut;
} // namespace zorov_lin
struct LINdbUniqData;
class VFrameSignalDirector;
class V_lin_db_dynamic_frame_relations;
class VLDFWriter;
class VLDFSectionText;

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

class SigbaseManager;
class SigbaseWriteManager;
struct LINdbDatabaseTestAccess;

class LINdbDatabase : public SigbaseDatabase
{
public:
    /// An empty database; with a path, the path is kept and the file read.
    explicit LINdbDatabase(const char* path);
    ~LINdbDatabase() override;

    void IncrementRefCount() { ++mRefCount; }
    void DecrementRefCount()
    {
        if (mRefCount > 0)
            --mRefCount;
    }
    void IncrementCacheCount() { ++mCacheCount; }
    void DecrementCacheCount()
    {
        if (mCacheCount > 0)
            --mCacheCount;
    }

    /// Null until created.
    I_lin_db_global_t* GetLINGlobal() const { return linGlobal; }
    /// The first node that is the master, or null.
    I_lin_db_sym_t* GetMasterNode() { return SearchMasterNode(); }
    const I_lin_db_sym_t* GetMasterNode() const { return SearchMasterNode(); }
    /// Keeps a copy of the text written at the top of the file; false for null.
    bool AddLDFFileHeader(const char* text);
    /// The dynamic frame with that identifier that a node of that NAD and supplier lists as a
    /// configurable frame with that message identifier, or null.
    const I_lin_db_frame* GetLINDynamicFrame(int frameId, int nad, int messageId, int supplierId) const;
    /// One relation per configurable-frame entry naming the frame; null when its identifier is not
    /// dynamic or nothing matches. Owned by the database, valid until the next call.
    const I_lin_db_dynamic_frame_relations* GetLINDynamicFrameRelations(const I_lin_db_frame& frame) const;
    /// Appends "_" and the channel name to the names of the objects (not the master node's).
    void AddChannelPostfix();
    /// Takes that postfix off the names again.
    void RemoveChannelPostfix();
    /// 1 when an object of the database reports conflicts, else 0.
    unsigned IsLDFdbConsistent() const;
    /// The first reason why the database cannot be written (a VLINWriteErrors code), else 0.
    unsigned IsLDFdbWriteConsistent() const;

protected:
    friend class SigbaseManager;
    friend class SigbaseWriteManager;
    friend struct zorov_lin::DatabaseAccess;
    friend struct LINdbDatabaseTestAccess;
    friend class VLDFParserInterface;

    /// Databases are never copied: an empty object, an assignment that changes nothing.
    LINdbDatabase(const LINdbDatabase& other);
    LINdbDatabase& operator=(const LINdbDatabase& other);
    bool operator==(const LINdbDatabase&) const { return false; }

    /// The registered database of the path (of whatever kind), shared; else a new one. Never null.
    static SigbaseDatabase& CreateLINDatabase(const char* path);
    SigbaseError ReopenDatabaseFile() override;
    /// Writes the database as an LDF file to the path (null: its own path), through an atomic save:
    /// 2 without any path, 10 for the path of another open database, 8 for a write-protected file,
    /// 9 when the database is not complete enough (status 9, the write error recorded), holds a
    /// number no reader takes, or the file cannot be written (the old file stays as it was). The
    /// channel postfix is not written. A path ending in ".dbc" gets the database as DBC text, made
    /// by the LDF converter from the whole LDF text; the database keeps its own path then, and a
    /// conversion that fails is 9 with the converter's messages as the last error text.
    SigbaseError Write(const char* path) override;
    /// The whole file from the objects.
    SigbaseError WriteAll();
    /// The kept file text with the schedule tables written afresh; the whole file when anything
    /// but the schedule tables changed since the text was kept.
    SigbaseError WriteIncremental();
    /// Keeps the file's text for incremental writes; the import calls it while the names have no
    /// channel postfix yet. Nothing in whole-write mode or when the text is kept already.
    void KeepFileText();
    /// The import's form: keeps the text the read parsed (nothing kept without it: state 9). The
    /// objects text is made only by an incremental write, from a new read of that text.
    void KeepReadText(std::optional<std::string> fileText);
    /// Reads the kept text into a scratch database and keeps what its objects write; false when
    /// that read cannot stand for the objects as they were read.
    bool KeepObjectsTextOfRead();
    /// Frees the LIN objects (not the plain record lists alone); the database stays usable.
    void Clear() override;
    /// Reads the LDF file (or registered memory text) of the path into the empty database. A failure
    /// sets the status and the info text; what was read before an error stays.
    void ReadLDF(const char* path);

    /// Both texts are required; null (recorded as kInvalidObject) otherwise. Replaces nothing: the
    /// database has one global data object.
    I_lin_db_global_t* CreateLINGlobal(
        const char* protocolVersion, const char* languageVersion, double speed);
    void DeleteLINGlobal();

    // Each creates a named object at the position (0 or beyond the end appends; n makes it the
    // object with 0-based index n). A null name records kInvalidObject and a used name
    // kObjectNotUnique (with the name); the result is then null.
    I_lin_db_sym_t* CreateLINNode(const char* name, unsigned position);
    I_lin_db_configuration_t* CreateLINConfiguration(const char* name, unsigned position);
    I_lin_db_sig_t_ext* CreateLINSignal(const char* name, unsigned position);
    I_lin_db_uncond_frame_t* CreateLINUnconditionalFrame(const char* name, int frameId, unsigned position);
    I_lin_db_sporadic_frames* CreateLINSporadicFrame(const char* name, unsigned position);
    I_lin_db_event_triggered_frames* CreateLINEventTriggeredFrame(
        const char* name, int frameId, unsigned position);
    I_lin_db_signal_group* CreateLINSignalGroup(const char* name, unsigned position);
    I_lin_db_sched_t* CreateLINScheduleTable(const char* name, unsigned position);
    I_lin_db_signal_encoding_type* CreateLINSignalEncodingType(const char* name, unsigned position);

    // Each removes every reference to an object of that kind and name, then the object. Null does
    // nothing.
    void DeleteLINNode(I_lin_db_sym_t* node);
    void DeleteLINConfiguration(I_lin_db_configuration_t* configuration);
    void DeleteLINSignal(I_lin_db_sig_t_ext* signal);
    void DeleteLINUnconditionalFrame(I_lin_db_uncond_frame_t* frame);
    void DeleteLINSporadicFrame(I_lin_db_sporadic_frames* frame);
    void DeleteLINEventTriggeredFrame(I_lin_db_event_triggered_frames* frame);
    void DeleteLINSignalGroup(I_lin_db_signal_group* group);
    void DeleteLINScheduleTable(I_lin_db_sched_t* table);
    void DeleteLINSignalEncodingType(I_lin_db_signal_encoding_type* type);

    /// Frees every object and record of the database.
    void ClearDB();
    /// 10 times the language version ("2.1" gives 21, a J2602 version 20); 0 without global data.
    unsigned GetLDFVersionAsInteger() const;
    void SetLDFWriteMode(bool incremental) { mLDFWriteMode = incremental; }
    /// The file-level conflicts: sections that do not fit the version, no schedule tables, dynamic
    /// frames in a "2.1" file, a channel name in a "2.0" file.
    unsigned GetConflicts() const;
    /// Records an import or creation error, unless the database's status is already set.
    void SetError(const char* text, const char* name, unsigned code, unsigned line);
    /// Appends the message record to the message list.
    void InsertGeneralFrame(msgblk* record);
    /// The identifier without the postfix at its end (a copy held by the database until the next
    /// call), or the identifier itself.
    const char* ExtractPostfixFromName(const char* identifier, const char* postfix);

    I_lin_db_sig_t_ext* GetLINSignals() const { return signals; }
    I_lin_db_signal_group* GetLINSignalGroups() const { return sigGroups; }
    I_lin_db_configuration_t* GetLINConfigurations() const { return configurations; }
    I_lin_db_uncond_frame_t* GetLINUnconditionalFrames() const { return unconditionalFrames; }
    I_lin_db_sporadic_frames* GetLINSporadicFrames() const { return sporadicFrames; }
    I_lin_db_event_triggered_frames* GetLINEventTriggeredFrames() const { return eventTriggered; }
    I_lin_db_sched_t* GetLINScheduleTables() const { return scheduleTables; }
    I_lin_db_signal_encoding_type* GetLINEncodings() const { return encodingTypes; }
    msgblk* GetLINAllFrames() const { return mMessageList; }

    // List functions of the LIN iterators: the argument only picks the list.
    I_lin_db_sym_t* GetLINObjects(I_lin_db_sym_t*) const;
    const I_lin_db_sym_t* GetLINObjects(const I_lin_db_sym_t*) const;
    I_lin_db_configuration_t* GetLINObjects(I_lin_db_configuration_t*) const { return configurations; }
    const I_lin_db_configuration_t* GetLINObjects(const I_lin_db_configuration_t*) const
    {
        return configurations;
    }
    I_lin_db_sig_t_ext* GetLINObjects(I_lin_db_sig_t_ext*) const { return signals; }
    const I_lin_db_sig_t_ext* GetLINObjects(const I_lin_db_sig_t_ext*) const { return signals; }
    I_lin_db_signal_group* GetLINObjects(I_lin_db_signal_group*) const { return sigGroups; }
    const I_lin_db_signal_group* GetLINObjects(const I_lin_db_signal_group*) const { return sigGroups; }
    I_lin_db_signal_encoding_type* GetLINObjects(I_lin_db_signal_encoding_type*) const
    {
        return encodingTypes;
    }
    const I_lin_db_signal_encoding_type* GetLINObjects(const I_lin_db_signal_encoding_type*) const
    {
        return encodingTypes;
    }
    I_lin_db_uncond_frame_t* GetLINObjects(I_lin_db_uncond_frame_t*) const { return unconditionalFrames; }
    const I_lin_db_uncond_frame_t* GetLINObjects(const I_lin_db_uncond_frame_t*) const
    {
        return unconditionalFrames;
    }
    I_lin_db_sporadic_frames* GetLINObjects(I_lin_db_sporadic_frames*) const { return sporadicFrames; }
    const I_lin_db_sporadic_frames* GetLINObjects(const I_lin_db_sporadic_frames*) const
    {
        return sporadicFrames;
    }
    I_lin_db_event_triggered_frames* GetLINObjects(I_lin_db_event_triggered_frames*) const
    {
        return eventTriggered;
    }
    const I_lin_db_event_triggered_frames* GetLINObjects(const I_lin_db_event_triggered_frames*) const
    {
        return eventTriggered;
    }
    I_lin_db_sched_t* GetLINObjects(I_lin_db_sched_t*) const { return scheduleTables; }
    const I_lin_db_sched_t* GetLINObjects(const I_lin_db_sched_t*) const { return scheduleTables; }

    I_lin_db_sig_t_ext* signals = nullptr;
    I_lin_db_signal_group* sigGroups = nullptr;
    I_lin_db_configuration_t* configurations = nullptr;
    I_lin_db_global_t* linGlobal = nullptr;
    I_lin_db_uncond_frame_t* unconditionalFrames = nullptr;
    I_lin_db_sporadic_frames* sporadicFrames = nullptr;
    I_lin_db_event_triggered_frames* eventTriggered = nullptr;
    I_lin_db_sched_t* scheduleTables = nullptr;
    I_lin_db_signal_encoding_type* encodingTypes = nullptr;
    LINdbUniqData* mUniqData = nullptr;
    VFrameSignalDirector* mFrameSignalDirector = nullptr;
    bool mLDFWriteMode = true;
    /// Signal groups, diagnostic addresses in a version 2 file; version 2 sections in a version 1
    /// file; no node attributes in a version 2 file.
    bool mVersionConflicts[4] = {};
    char* mFileHeader = nullptr;
    mutable V_lin_db_dynamic_frame_relations* mDynamicFrameRelations = nullptr;
    char* mPostfixBuffer = nullptr;
    std::unique_ptr<VLDFWriter> mWriteLDFdb;
    std::unique_ptr<VLDFSectionText> mWriteIncrementalLDFdb;
    /// Set on a scratch database of KeepObjectsTextOfRead: its read writes the objects text here
    /// where the import would keep the file text, and stops.
    std::optional<std::string>* mObjectsTextOfRead = nullptr;

private:
    /// Records the write error in the last-error record when it is one of the codes kept there.
    void SetWriteError(unsigned code);
    /// Writes the text through an atomic save to the stored path.
    SigbaseError SaveText(const std::string& text);
    /// The whole LDF text converted to DBC text at path.
    SigbaseError WriteDbc(const char* path);
    /// 9 with the write error recorded when the text holds a number that no reader takes, else 0.
    SigbaseError RefuseUnreadableNumbers(const zorov_lin::TextOut& out);
    I_lin_db_sym_t* SearchMasterNode() const;
    void DeleteDynamicFrameRelations() const;
    /// The name index, the signal registry and the list walkers of an empty database.
    void SetUpMembers();
    /// Frees every object, record and member; the name index and lists are gone afterwards.
    void releaseAll();
    /// Renames every object (the master too when withMaster) through its own SetName, kind by kind in
    /// the lists' order; a kind (the three frame kinds together) that bulk renames is left out.
    template <class Rename, class Bulk> void RenameAll(bool withMaster, Rename rename, Bulk bulk);

    zorov_lin::DatabaseLists* mLists = nullptr;
    /// The channel postfix is added one object at a time even where a kind could take it at once.
    bool mPostfixOneAtATime = false;
};

#pragma GCC visibility pop
