// LIN sporadic and event-triggered frames: frames that stand for a list of associated unconditional
// frames.
#pragma once

#include "zorov/lin/frame_interfaces.h"
#include "zorov/lin/internal/comment.h"
#include "zorov/lin/list_operations.h"

#include <string>

class LINdbDatabase;

class V_lin_db_sporadic_frames : public zorov_lin::Commented<I_lin_db_sporadic_frames>,
                                 protected VListOperations<I_lin_db_associated_frame>
{
public:
    V_lin_db_sporadic_frames(const char* name, LINdbDatabase* database);
    V_lin_db_sporadic_frames(const V_lin_db_sporadic_frames&) = delete;
    V_lin_db_sporadic_frames& operator=(const V_lin_db_sporadic_frames&) = delete;
    /// Deletes the entries; the associated frames belong to the database.
    ~V_lin_db_sporadic_frames() override;

    const char* GetName() const override { return mName && *mName ? mName : nullptr; }
    unsigned SetName(const char* name) override;
    /// The object takes the name; the name index is the caller's.
    void SetOwnName(const char* name);
    /// The stored size or the size of an associated frame, whichever is larger.
    int GetFrameSize() const override;
    int GetFrameType() const override { return 2; }
    unsigned GetConflicts() const override;
    I_lin_db_associated_frame* GetAssociatedFrames() override { return mAssociatedFrames; }
    const I_lin_db_associated_frame* GetAssociatedFrames() const override { return mAssociatedFrames; }
    /// Raises the stored size to the entry's frame size.
    unsigned InsertAssociatedFrame(I_lin_db_associated_frame* entry, int position) override;
    I_lin_db_sporadic_frames* GetNext() override { return mNext; }
    const I_lin_db_sporadic_frames* GetNext() const override { return mNext; }
    unsigned SetNext(I_lin_db_sporadic_frames* frame) override;
    I_lin_db_associated_frame* AddAssociatedFrame(I_lin_db_uncond_frame_t* frame, int position) override;
    void RemoveAssociatedFrame(I_lin_db_associated_frame* entry) override;

private:
    char* mName = nullptr;
    I_lin_db_sporadic_frames* mNext = nullptr;
    I_lin_db_associated_frame* mAssociatedFrames = nullptr;
    LINdbDatabase* mDatabase;
    int mSize = -1;
};

class V_lin_db_event_triggered_frames : public zorov_lin::Commented<I_lin_db_event_triggered_frames>,
                                        protected VListOperations<I_lin_db_associated_frame>
{
public:
    /// Size 1; the record's other fields are zero.
    V_lin_db_event_triggered_frames(const char* name, int id, LINdbDatabase* database);
    V_lin_db_event_triggered_frames(const V_lin_db_event_triggered_frames&) = delete;
    V_lin_db_event_triggered_frames& operator=(const V_lin_db_event_triggered_frames&) = delete;
    /// Deletes the entries and frees the message record's texts and values.
    ~V_lin_db_event_triggered_frames() override;

    const char* GetName() const override { return name && *name ? name : nullptr; }
    unsigned SetName(const char* newName) override;
    /// The object takes the name; the name index is the caller's.
    void SetOwnName(const char* name);
    int GetFrameID() const override { return static_cast<int>(id); }
    unsigned SetFrameID(int frameId) override;
    /// The record's size or the size of an associated frame, whichever is larger.
    int GetFrameSize() const override;
    unsigned SetFrameSize(int size) override;
    bool IsIDDynamic() const override { return mDynamic; }
    unsigned SetIDDynamic(bool dynamic) override;
    int GetFrameType() const override { return 1; }
    unsigned GetConflicts() const override;
    I_lin_db_associated_frame* GetAssociatedFrames() override { return mAssociatedFrames; }
    const I_lin_db_associated_frame* GetAssociatedFrames() const override { return mAssociatedFrames; }
    unsigned InsertAssociatedFrame(I_lin_db_associated_frame* entry, int position) override;
    I_lin_db_event_triggered_frames* GetNext() override { return mNext; }
    const I_lin_db_event_triggered_frames* GetNext() const override { return mNext; }
    unsigned SetNext(I_lin_db_event_triggered_frames* frame) override;
    I_lin_db_associated_frame* AddAssociatedFrame(I_lin_db_uncond_frame_t* frame, int position) override;
    void RemoveAssociatedFrame(I_lin_db_associated_frame* entry) override;
    I_lin_db_sched_t* GetCollisionResolvingTable() const override { return mCollisionTable; }
    unsigned SetCollisionResolvingTable(I_lin_db_sched_t* table) override;

    /// The table name as read from the file, until the import resolves it.
    const char* GetCollisionTableName() const { return mCollisionTableName.c_str(); }
    void SetCollisionTableName(const char* tableName) { mCollisionTableName = tableName ? tableName : ""; }

private:
    /// The associated-frame bits that InsertAssociatedFrame reports.
    unsigned associationConflicts() const;

    I_lin_db_associated_frame* mAssociatedFrames = nullptr;
    LINdbDatabase* mDatabase;
    bool mDynamic = false;
    I_lin_db_event_triggered_frames* mNext = nullptr;
    I_lin_db_sched_t* mCollisionTable = nullptr;
    std::string mCollisionTableName;
};
