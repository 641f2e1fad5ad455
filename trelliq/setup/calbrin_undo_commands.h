// The undoable store commands. Each does its work when it is built, then undoes and redoes it on the
// item its location leads to; undo and redo work on saved bytes, texts or item snapshots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "trelliq/setup/calbrin_undo_proxy.h"
#include "trelliq/setup/node_memory.h"
#include "vork/undo/command.h"

/// Base of the store commands. Undo and redo emit the proxy's before signal, resolve the location,
/// do the store work, set the proxy's revision, emit the after signal and tell the listeners; when
/// a step throws, the later steps do not run.
class CalbrinUndoCmd : public vork::Command
{
public:
    NODE_MEMORY_OPERATORS

    /// Takes the proxy's current location and revision.
    explicit CalbrinUndoCmd(CalbrinUndoProxy& proxy);
    ~CalbrinUndoCmd() override;

    /// False when building the command changed nothing; such a command is not recorded.
    virtual bool hasEffect() const { return true; }

    CalbrinUndoProxy* proxy() const { return proxy_; }
    const std::shared_ptr<CalbrinLocation>& location() const { return location_; }
    std::int64_t revision() const { return revision_; }

    /// Set by the proxy while the undo handler takes the command: a command destroyed meanwhile was
    /// refused, and its destructor takes its change back out of the store.
    void setPushing(bool pushing) { pushing_ = pushing; }

protected:
    const Calbrin5::LegacySession& session() const { return proxy_->session(); }
    /// Steps 1 and 2 of undo and redo: before signal, resolve the location.
    void beginReplay();
    /// Steps 4 and 5: the revision (plus one after a redo), after signal.
    void endReplay(bool redone);
    /// For each most-derived destructor: undoes the change of a refused command.
    void revertIfRefused() noexcept;
    /// The store work of undo on the resolved location, without signals or listeners.
    virtual void undoStore() = 0;

private:
    CalbrinUndoProxy* proxy_;
    std::shared_ptr<CalbrinLocation> location_;
    std::int64_t revision_;
    bool pushing_ = false;
};

/// Sets a value (empty new bytes: deletes it); undo restores the old bytes or removes the value.
class CalbrinUndoCmdInsertValue : public CalbrinUndoCmd
{
public:
    using Bytes = boost::container::small_vector<std::uint8_t, 8>;

    /// Throws CalbrinError "CalbrinUndoCmdInsertValue: failed" when the store refuses the write.
    CalbrinUndoCmdInsertValue(
        CalbrinUndoProxy& proxy, std::uint16_t vid, const void* bytes, std::uint32_t length);
    ~CalbrinUndoCmdInsertValue() override;

    void redo() override;
    void undo() override;
    /// Absorbs an older command of exactly this class for the same value of the same item.
    bool mergeWith(vork::Command* older) override;
    void description(vork::String& out, int row, int kind) const override;
    bool hasEffect() const override;

    std::uint16_t vid() const { return vid_; }
    const Bytes& oldBytes() const { return old_; }
    const Bytes& newBytes() const { return new_; }

protected:
    void undoStore() override { apply(old_); }
    void apply(const Bytes& bytes);

    std::uint16_t vid_;
    Bytes old_;
    Bytes new_;
};

class CalbrinUndoCmdDeleteValue final : public CalbrinUndoCmdInsertValue
{
public:
    CalbrinUndoCmdDeleteValue(CalbrinUndoProxy& proxy, std::uint16_t vid);
    void description(vork::String& out, int row, int kind) const override;
};

/// Replaces the item's raw data block (VID_DATA_SIZE and VID_DATA); undo and redo swap blocks.
class CalbrinUndoCmdInsertData final : public CalbrinUndoCmd
{
public:
    CalbrinUndoCmdInsertData(CalbrinUndoProxy& proxy, std::uint32_t length, const void* bytes);
    ~CalbrinUndoCmdInsertData() override;
    void redo() override;
    void undo() override;
    void description(vork::String& out, int row, int kind) const override;

private:
    void undoStore() override { swap(); }
    void swap();

    std::vector<std::uint8_t> kept_;
    std::uint32_t length_;
};

/// Writes a text value; the three kinds differ in how they read and write it.
class CalbrinUndoCmdInsertString : public CalbrinUndoCmd
{
public:
    void redo() override;
    void undo() override;
    void description(vork::String& out, int row, int kind) const override;
    /// The text changed, or the value did not exist before.
    bool hasEffect() const override { return changed_ || !existed_; }
    /// Writes the kept text and keeps the one it replaced.
    virtual void swapText() = 0;

protected:
    CalbrinUndoCmdInsertString(CalbrinUndoProxy& proxy, std::uint16_t vid);
    void undoStore() override;
    /// For a kind's mergeWith: true when older is of the same class, proxy, value and location; the
    /// merged command then restores the state before older (its text and whether the value existed).
    bool canMerge(const CalbrinUndoCmdInsertString* older) const;
    void takeExisted(const CalbrinUndoCmdInsertString& older) { existed_ = older.existed_; }

    std::uint16_t vid_;
    bool existed_ = false;
    bool changed_ = false;
};

class CalbrinUndoCmdInsertStringRaw final : public CalbrinUndoCmdInsertString
{
public:
    CalbrinUndoCmdInsertStringRaw(CalbrinUndoProxy& proxy, std::uint16_t vid, const char* text);
    ~CalbrinUndoCmdInsertStringRaw() override;
    bool mergeWith(vork::Command* older) override;
    void swapText() override;

private:
    std::string kept_;
};

class CalbrinUndoCmdInsertStringUTF8 final : public CalbrinUndoCmdInsertString
{
public:
    CalbrinUndoCmdInsertStringUTF8(CalbrinUndoProxy& proxy, std::uint16_t vid, const char* text);
    ~CalbrinUndoCmdInsertStringUTF8() override;
    bool mergeWith(vork::Command* older) override;
    void swapText() override;

private:
    std::string kept_;
};

class CalbrinUndoCmdInsertStringUTF16 final : public CalbrinUndoCmdInsertString
{
public:
    CalbrinUndoCmdInsertStringUTF16(CalbrinUndoProxy& proxy, std::uint16_t vid, const char16_t* text);
    ~CalbrinUndoCmdInsertStringUTF16() override;
    bool mergeWith(vork::Command* older) override;
    void swapText() override;

private:
    std::u16string kept_;
};

/// Appends children of one type to the current item; throws CalbrinError when the store refuses.
class CalbrinUndoCmdAppendItem final : public CalbrinUndoCmd
{
public:
    CalbrinUndoCmdAppendItem(CalbrinUndoProxy& proxy, std::uint16_t tid);
    ~CalbrinUndoCmdAppendItem() override;
    void redo() override;
    /// Throws vork::InternalException "CalbrinUndoCmdAppendItem: Unexpected item count for %0" when
    /// fewer children are left than were appended.
    void undo() override;
    void description(vork::String& out, int row, int kind) const override;

private:
    void undoStore() override;
    void append();
    void removeAppended(std::uint32_t n);

    std::uint16_t tid_;
    std::uint16_t count_ = 1;
};

/// Keeps one item with its values and subtree as a store file in memory.
class CalbrinUndoCmdSerialized : public CalbrinUndoCmd
{
protected:
    using CalbrinUndoCmd::CalbrinUndoCmd;
    /// Snapshot of the proxy's current item.
    void takeSnapshot();
    /// Appends the kept item to the resolved location as the last child of its type, then frees the
    /// snapshot. Throws CalbrinError "Calbrin failed to open buffer." for an unreadable snapshot.
    void restoreSnapshot();

    std::vector<std::uint8_t> snapshot_;
};

/// Appends a copy of an item of any session; throws CalbrinError when the store makes no copy.
class CalbrinUndoCmdInsertItemFrom final : public CalbrinUndoCmdSerialized
{
public:
    CalbrinUndoCmdInsertItemFrom(CalbrinUndoProxy& proxy, StoreItem* source);
    ~CalbrinUndoCmdInsertItemFrom() override;
    void redo() override;
    /// Throws CalbrinError "Calbrin failed to open redo buffer." when the copy is gone.
    void undo() override;
    void description(vork::String& out, int row, int kind) const override;

private:
    void undoStore() override;
    CalbrinRange removeCopy();

    std::uint16_t tid_;
};

/// Deletes the child of a type at an index with its subtree; undo puts it back at that index.
class CalbrinUndoCmdDeleteItem final : public CalbrinUndoCmdSerialized
{
public:
    CalbrinUndoCmdDeleteItem(CalbrinUndoProxy& proxy, std::uint16_t tid, std::int32_t index);
    ~CalbrinUndoCmdDeleteItem() override;
    void redo() override;
    void undo() override;
    void description(vork::String& out, int row, int kind) const override;
    std::int32_t index() const { return index_; }

private:
    void undoStore() override;
    bool remove();

    std::uint16_t tid_;
    std::int32_t index_;
};

/// Moves the child of a type from one index to another within its group.
class CalbrinUndoCmdMoveItem final : public CalbrinUndoCmd
{
public:
    /// Throws CalbrinError when there is no child at from or the store refuses the move.
    CalbrinUndoCmdMoveItem(CalbrinUndoProxy& proxy, std::uint16_t tid, std::uint16_t from, std::uint16_t to);
    ~CalbrinUndoCmdMoveItem() override;
    void redo() override;
    void undo() override;
    void description(vork::String& out, int row, int kind) const override;
    bool hasEffect() const override { return from_ != to_; }

private:
    void undoStore() override { move(to_, from_); }
    void move(std::uint16_t a, std::uint16_t b);

    std::uint16_t tid_;
    std::uint16_t from_;
    std::uint16_t to_;
};
