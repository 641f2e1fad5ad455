// The editor's clipboard and drag list: private copies of the objects being copied or dragged, the
// paste, link and drop of those copies as one undo step each, and the byte snapshot of a list that
// goes onto the system clipboard or into a drag under the editor's registered format. The system side
// (the toolkit's clipboard and drag loop) is installed by the program; without it a Copy or a drag
// only builds the snapshot.
#pragma once

#include "editor/validate/validation_result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace editor {

class CArchive;
class VSgbDatabaseDocument;
class VSgbViewDataRoot;

/// The name the snapshot is registered under on the system clipboard and in drags.
inline constexpr char kEditorClipboardFormat[] = "Sigbase++ Editor Data";

/// Owned copies of view-data objects, in the order they were added.
class VSgbClipObjectList
{
public:
    /// Null: a warning beep and nothing added; else the object's clone, when it gives one.
    void AddObject(const VSgbViewDataRoot* object);
    /// Deletes the copies that belong to the document.
    void RemoveDocumentObjects(const VSgbDatabaseDocument& document);
    void ClearList() { mObjects.clear(); }
    bool IsEmpty() const { return mObjects.empty(); }
    std::size_t Size() const { return mObjects.size(); }
    VSgbViewDataRoot& At(std::size_t index) const { return *mObjects.at(index); }

private:
    std::vector<std::unique_ptr<VSgbViewDataRoot>> mObjects;
};

class VSgbClipboardManager
{
public:
    /// Receives a snapshot: the system clipboard's owner, or the drag loop.
    using SnapshotSink = std::function<void(const std::vector<std::uint8_t>& snapshot)>;

    VSgbClipboardManager() = default;
    VSgbClipboardManager(const VSgbClipboardManager&) = delete;
    VSgbClipboardManager& operator=(const VSgbClipboardManager&) = delete;

    VSgbClipObjectList& CopyList() { return mCopyList; }
    VSgbClipObjectList& DragList() { return mDragList; }
    const VSgbClipObjectList& CopyList() const { return mCopyList; }
    const VSgbClipObjectList& DragList() const { return mDragList; }

    void ClearCopyList() { mCopyList.ClearList(); }
    /// Also forgets that a drop effect was asked for.
    void ClearDragList();
    void RemoveDocumentFromCopyList(const VSgbDatabaseDocument& document);
    /// Also forgets that a drop effect was asked for.
    void RemoveDocumentFromDragList(const VSgbDatabaseDocument& document);

    /// Nothing for an empty copy list; else its snapshot goes to the clipboard sink.
    void Copy();
    /// Nothing for an empty drag list; else its snapshot goes to the drag runner, which runs the drag
    /// loop (copy, move and link allowed) and returns when it ends.
    void StartDrag();

    /// Marks the drag as seen; 0 without target, -1 for an empty drag list, else the effect every
    /// dragged object answers for the target, 0 when two differ.
    int QueryDropEffect(unsigned keyState, VSgbViewDataRoot* target);
    bool IsDragOverSeen() const { return mDragOverSeen; }

    /// Drops the drag list on the target as one undo step and clears the list; a dragged object that
    /// is the target itself is skipped with 280. A non-zero result beeps.
    VValidationResultSet PasteDragData(VSgbViewDataRoot* target);
    /// Pastes the copy list into the target as one undo step; the list stays for another paste.
    VValidationResultSet PasteInsert(VSgbViewDataRoot* target);
    /// Links the copy list into the target as one undo step (Insert Link).
    VValidationResultSet Paste(VSgbViewDataRoot* target);
    /// A target and a copy list every object of which may be pasted into it.
    bool CanPaste(VSgbViewDataRoot* target) const;
    /// The same for linking.
    bool CanPasteLink(VSgbViewDataRoot* target) const;

    /// Writes the list's snapshot into a storing archive: process id, the first object's document,
    /// the count, then per object the tag's length, the tag and the object's own data.
    static void WriteObjects(const VSgbClipObjectList& list, CArchive& archive);
    /// The snapshot of the list as bytes.
    static std::vector<std::uint8_t> Snapshot(const VSgbClipObjectList& list);

    void SetClipboardSink(SnapshotSink sink) { mClipboardSink = std::move(sink); }
    void SetDragRunner(SnapshotSink runner) { mDragRunner = std::move(runner); }

private:
    enum class PasteKind { Insert, Link };
    VValidationResultSet PasteCopies(VSgbViewDataRoot* target, PasteKind kind);

    bool mDragOverSeen = false;
    VSgbClipObjectList mDragList;
    VSgbClipObjectList mCopyList;
    SnapshotSink mClipboardSink;
    SnapshotSink mDragRunner;
};

/// The program's one clipboard manager.
VSgbClipboardManager& TheClipboardManager();

} // namespace editor
