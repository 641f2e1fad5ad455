// CalbrinUndoProxy: owns the setup's store session, turns every edit into an undoable store command,
// numbers the store's states (the revision) and tells its listeners what undo and redo changed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "calbrin/calbrin.h"
#include "trelliq/setup/calbrin_session.h"
#include "vork/signals/signal.h"

namespace vork {
class UndoHandler;
}

class CalbrinUndoCmd;

/// The address of a store item: its path of (type id, index) steps from the root (the root's path
/// is empty). The proxy keeps one object per distinct path, so equal paths share one object.
class CalbrinLocation
{
public:
    struct Step
    {
        std::uint16_t tid;
        std::int32_t index;
        friend bool operator==(const Step&, const Step&) = default;
    };

    explicit CalbrinLocation(std::vector<Step> path)
        : path_(std::move(path))
    {
    }
    const std::vector<Step>& path() const { return path_; }

private:
    std::vector<Step> path_;
};

/// Items of one type inserted or removed, first to last inclusive.
struct CalbrinRange
{
    std::uint16_t tid;
    std::int32_t first;
    std::int32_t last;
};

struct CalbrinMove
{
    std::uint16_t tid;
    std::int32_t from;
    std::int32_t to;
};

/// Told what an undo or redo changed; the location is the changed item (value changes) or the parent
/// (item changes).
class CalbrinUndoListener
{
public:
    virtual ~CalbrinUndoListener();
    virtual void valueChanged(const CalbrinLocation& location, std::uint16_t vid) = 0;
    virtual void itemsRemoved(const CalbrinLocation& location, const CalbrinRange& range) = 0;
    virtual void itemsInserted(const CalbrinLocation& location, const CalbrinRange& range) = 0;
    virtual void itemMoved(const CalbrinLocation& location, const CalbrinMove& move) = 0;
};

/// Main thread only. Each edit selects its target item, builds one command (which makes the change)
/// and hands it to the undo handler when it changed something and recording is on. A handler that
/// refuses a command leaves the store as it was before the edit, and the edit answers false.
class CalbrinUndoProxy
{
public:
    CalbrinUndoProxy();
    ~CalbrinUndoProxy();
    CalbrinUndoProxy(const CalbrinUndoProxy&) = delete;
    CalbrinUndoProxy& operator=(const CalbrinUndoProxy&) = delete;

    /// Not owned; null for none. The handler owns a command from its addCommand on, also one it
    /// refuses (it deletes that one).
    void setUndoHandler(vork::UndoHandler* handler) { handler_ = handler; }
    vork::UndoHandler* undoHandler() const { return handler_; }

    std::int64_t revision() const { return revision_; }
    bool isRecording() const { return recording_; }
    void setRecording(bool on) { recording_ = on; }

    /// Opens a file into a fresh store session; the root becomes current. False on a store error.
    bool openFile(const vork::String& path);
    bool saveFile(const vork::String& path);
    /// Writes the store into an open file from its position, cutting off what follows; false with
    /// lastErrorString() when it cannot. The descriptor stays open.
    bool saveToDescriptor(int fd);
    std::string lastErrorString() const;
    StoreItem* root() const { return session_->root(); }
    Calbrin5::LegacySession& session() { return *session_; }
    const Calbrin5::LegacySession& session() const { return *session_; }

    /// Emitted at the start and at the end of every undo and redo of a command.
    vork::Signal<> beforeUndoRedo;
    vork::Signal<> afterUndoRedo;

    /// Appends the listener unless it is listed already. Not owned.
    void addListener(CalbrinUndoListener* listener);
    /// During a notification only clears the entry; it is unlinked when the outermost one ends.
    void removeListener(CalbrinUndoListener* listener);

    // --- edits; each answers whether the command was recorded (or dropped for lack of effect)
    bool insertValue(StoreItem* item, std::uint16_t vid, const void* bytes, std::uint32_t length);
    bool deleteValue(StoreItem* item, std::uint16_t vid);
    /// Length 0 removes the item's data block.
    bool insertData(StoreItem* item, std::uint32_t length, const void* bytes);
    bool insertString(StoreItem* item, std::uint16_t vid, const char* text);
    bool insertStringUtf8(StoreItem* item, std::uint16_t vid, const char* text);
    bool insertStringUtf16(StoreItem* item, std::uint16_t vid, const char16_t* text);
    /// The new child, or null when the push failed; throws CalbrinError when the store refuses.
    StoreItem* appendItem(StoreItem* parent, std::uint16_t tid);
    /// Appends a copy of source (of any session) as the last child of its type.
    bool appendCopyOf(StoreItem* parent, StoreItem* source);
    /// False, and nothing done, when the parent has no child of the type.
    bool deleteItem(StoreItem* parent, std::uint16_t tid, std::int32_t index);
    /// Deletes all children of the type, last first, in one macro "Delete item blocks (%0)".
    bool deleteItemBlocks(StoreItem* parent, std::uint16_t tid);
    /// Moves the item within its type group; false for the root (logged).
    bool moveCurrentItem(StoreItem* item, std::int32_t newIndex);

    // --- services of the commands
    /// Makes the item current; false for null and for an item of another session.
    bool selectItem(StoreItem* item);
    StoreItem* currentItem() const { return session_->currentItem(); }
    /// The shared location of the current item.
    std::shared_ptr<CalbrinLocation> currentLocation();
    /// Makes the location's item current; throws CalbrinError when the path leads nowhere.
    void resolveLocation(const std::shared_ptr<CalbrinLocation>& location);
    void dropLocation();
    /// The current item's data block; false when it is empty.
    bool readDataBlock(std::vector<std::uint8_t>& out);
    /// Records a command with an effect (the revision goes up); destroys any other.
    void pushCommand(CalbrinUndoCmd* command);
    /// pushCommand; false when it threw or the handler refused the command.
    bool tryPush(CalbrinUndoCmd* command);

    /// Used by undo and redo of a command.
    void setRevision(std::int64_t revision) { revision_ = revision; }
    void notifyValueChanged(const CalbrinLocation& location, std::uint16_t vid);
    void notifyItemsRemoved(const CalbrinLocation& location, const CalbrinRange& range);
    void notifyItemsInserted(const CalbrinLocation& location, const CalbrinRange& range);
    void notifyItemMoved(const CalbrinLocation& location, const CalbrinMove& move);
    /// Called by a command that the handler destroyed while taking it; its change is undone.
    void commandRefused() { refused_ = true; }

    /// Path of an item: (type id, index) steps from the root.
    static void pathOf(StoreItem* item, std::vector<CalbrinLocation::Step>& out);

private:
    template <class F> void notify(F&& call);
    bool push(CalbrinUndoCmd* command);

    std::unique_ptr<Calbrin5::LegacySession> session_;
    vork::UndoHandler* handler_ = nullptr;
    /// The shared locations by the hash of their path: open addressing over a power-of-two number of
    /// slots, at most half of them taken, so a search reads one slot or a few beside it.
    struct LocationSlot
    {
        std::uint64_t hash = 0;
        std::shared_ptr<CalbrinLocation> location;
    };
    static std::uint64_t pathHash(std::span<const CalbrinLocation::Step> path);
    void growLocations();
    std::vector<LocationSlot> locations_;
    std::size_t locationCount_ = 0;
    std::shared_ptr<CalbrinLocation> current_;
    std::vector<CalbrinLocation::Step> scratch_;
    std::int64_t revision_ = 1;
    bool notifying_ = false;
    std::vector<CalbrinUndoListener*> listeners_;
    bool recording_ = true;
    bool refused_ = false;
};
