/*
 * Keeps cloned view-data objects in two lists, one for copying and one for dragging, and turns a
 * list into bytes or into edits of a document. Copy and StartDrag serialize their list and hand
 * the bytes to an installed callback, while paste and drop work on the clones themselves. A paste
 * or drop collects its commands in one group while the target document's immediate updates are
 * off. Callers fill a list through CopyList or DragList first; a drop empties the drag list, a
 * paste leaves the copy list as it is.
 */
#include "editor/clipboard/clipboard_manager.h"

#include "editor/commands/command.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/viewdata/view_data_root.h"
#include "mfc/archive.h"

#include <unistd.h>

#include <cstring>

namespace editor {

namespace {

constexpr char kClipSource[] = "Main\\ClipMgr";
// The type tag every object's data follows; its length is written without the closing zero.
constexpr char kClipObjectTag[] = ".PAVVSgbViewDataRoot@@";

// Puts the low byte first whatever the machine's own byte order, so the layout is fixed: 33165
// (0x818D) becomes 8D 81 00 00.
void WriteClipWord(CArchive& archive, std::uint32_t value)
{
    const unsigned char bytes[4] = { static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24) };
    archive.Write(bytes, sizeof bytes);
}

void TraceClipResult(const VValidationResultSet& result, const char* item, int line)
{
    TraceCommandResult(33165, result.Type(), item, kClipSource, line);
}

VValidationResultSet UnexpectedCase(int line)
{
    Beep();
    VValidationResultSet result(VValidationResult(VValidationResult::RuntimeError_UnexpectedCase));
    TraceClipResult(result, "VValidationResult::RuntimeError_UnexpectedCase", line);
    return result;
}

// Holds back the document's view updates and restores the previous mode (sending the merged update).
class VSgbClipDeferredUpdates
{
public:
    // The old mode is remembered, not assumed to be on: inside another guard this one restores
    // off, and updates stay held until the outer guard ends.
    explicit VSgbClipDeferredUpdates(VSgbDatabaseDocument& document)
        : mDocument(document)
        , mPrevious(document.EnableImmediateUpdates(false))
    {
    }
    ~VSgbClipDeferredUpdates() { mDocument.EnableImmediateUpdates(mPrevious); }
    VSgbClipDeferredUpdates(const VSgbClipDeferredUpdates&) = delete;
    VSgbClipDeferredUpdates& operator=(const VSgbClipDeferredUpdates&) = delete;

private:
    VSgbDatabaseDocument& mDocument;
    bool mPrevious;
};

// One undo step for what the group collected; an empty group goes.
void FinishClipGroup(std::unique_ptr<VSgbDoneCommands> group)
{
    // release() gives up ownership before the call, so a registered group is not also deleted
    // here. An empty group stays in the unique_ptr and is destroyed, which avoids an undo step
    // that does nothing.
    if (group->Size() > 0)
        group.release()->RegisterWithManager();
}

} // namespace

void VSgbClipObjectList::AddObject(const VSgbViewDataRoot* object)
{
    if (!object) {
        Beep();
        return;
    }
    if (std::unique_ptr<VSgbViewDataRoot> copy = object->Clone())
        mObjects.push_back(std::move(copy));
}

void VSgbClipObjectList::RemoveDocumentObjects(const VSgbDatabaseDocument& document)
{
    // Documents are compared by address, so a copy from another document with equal content stays.
    // The remaining copies keep their order.
    std::erase_if(mObjects, [&document](const std::unique_ptr<VSgbViewDataRoot>& object) {
        return &object->GetDocument() == &document;
    });
}

void VSgbClipboardManager::ClearDragList()
{
    mDragList.ClearList();
    mDragOverSeen = false;
}

void VSgbClipboardManager::RemoveDocumentFromCopyList(const VSgbDatabaseDocument& document)
{
    mCopyList.RemoveDocumentObjects(document);
}

void VSgbClipboardManager::RemoveDocumentFromDragList(const VSgbDatabaseDocument& document)
{
    mDragList.RemoveDocumentObjects(document);
    mDragOverSeen = false;
}

void VSgbClipboardManager::WriteObjects(const VSgbClipObjectList& list, CArchive& archive)
{
    SgbAssert(archive.IsStoring(), "0", kClipSource, 186);
    WriteClipWord(archive, static_cast<std::uint32_t>(::getpid()));
    // Only identifies the source document within this process: the low 32 bits of its address.
    const std::uintptr_t document = list.IsEmpty() ? 0 : reinterpret_cast<std::uintptr_t>(&list.At(0).GetDocument());
    // The cast keeps the low half of a 64-bit address: 0x7F1234567890 is stored as 0x34567890. An
    // empty list stores 0, because At(0) would throw.
    WriteClipWord(archive, static_cast<std::uint32_t>(document));
    WriteClipWord(archive, static_cast<std::uint32_t>(list.Size()));
    for (std::size_t i = 0; i < list.Size(); ++i) {
        // The length counts 22 characters, but sizeof takes in the closing zero, so 23 bytes
        // follow before the object's own data begins.
        WriteClipWord(archive, static_cast<std::uint32_t>(std::strlen(kClipObjectTag)));
        archive.Write(kClipObjectTag, sizeof kClipObjectTag);
        list.At(i).Serialize(archive);
    }
}

std::vector<std::uint8_t> VSgbClipboardManager::Snapshot(const VSgbClipObjectList& list)
{
    CArchive archive;
    WriteObjects(list, archive);
    return archive.GetBuffer();
}

void VSgbClipboardManager::Copy()
{
    if (mCopyList.IsEmpty())
        return;
    const std::vector<std::uint8_t> snapshot = Snapshot(mCopyList);
    SgbAssert(!snapshot.empty(), "lHMem", kClipSource, 128);
    if (mClipboardSink)
        mClipboardSink(snapshot);
}

void VSgbClipboardManager::StartDrag()
{
    if (mDragList.IsEmpty())
        return;
    const std::vector<std::uint8_t> snapshot = Snapshot(mDragList);
    SgbAssert(!snapshot.empty(), "hMem", kClipSource, 153);
    if (mDragRunner)
        mDragRunner(snapshot);
}

int VSgbClipboardManager::QueryDropEffect(unsigned keyState, VSgbViewDataRoot* target)
{
    mDragOverSeen = true;
    if (!target)
        return 0;
    if (mDragList.IsEmpty())
        return -1;
    int effect = mDragList.At(0).GetDropEffect(keyState, *target);
    // Once two answers differ the effect is 0 and cannot recover: with answers 1, 2, 1 it goes
    // from 1 to 0, and the last 1 differs from 0, so 0 stays.
    for (std::size_t i = 1; i < mDragList.Size(); ++i)
        if (mDragList.At(i).GetDropEffect(keyState, *target) != effect)
            effect = 0;
    return effect;
}

VValidationResultSet VSgbClipboardManager::PasteDragData(VSgbViewDataRoot* target)
{
    if (!target) {
        ClearDragList();
        return UnexpectedCase(222);
    }
    VValidationResultSet result;
    {
        // Declared before the group so that it is destroyed last: the commands are registered
        // while updates are still held, and the previous mode returns at the end of this block.
        VSgbClipDeferredUpdates deferred(target->GetDocument());
        auto group = std::make_unique<VSgbDoneCommands>(TheCommandManager());
        for (std::size_t i = 0; i < mDragList.Size(); ++i) {
            VSgbViewDataRoot& dragged = mDragList.At(i);
            // A copy of the target itself shares its adapter.
            if (&dragged == target || &dragged.GetData() == &target->GetData()) {
                result.Add(VValidationResult(VValidationResult::RuntimeError_UnexpectedCase));
                Beep();
                continue;
            }
            result.Append(dragged.Drop(*target, group.get()));
        }
        FinishClipGroup(std::move(group));
    }
    // Waits until the loop is done, since dragged refers to objects the list owns.
    ClearDragList();
    if (result.Type() != 0)
        Beep();
    TraceClipResult(result, "lValResSet", 262);
    return result;
}

VValidationResultSet VSgbClipboardManager::PasteCopies(VSgbViewDataRoot* target, PasteKind kind)
{
    // An empty copy list is an error here, whereas PasteDragData lets an empty drag list through
    // without edits.
    if (!target || mCopyList.IsEmpty())
        return UnexpectedCase(kind == PasteKind::Insert ? 290 : 330);
    VValidationResultSet result;
    {
        VSgbClipDeferredUpdates deferred(target->GetDocument());
        auto group = std::make_unique<VSgbDoneCommands>(TheCommandManager());
        for (std::size_t i = 0; i < mCopyList.Size(); ++i) {
            VSgbViewDataRoot& copy = mCopyList.At(i);
            // A failing object does not end the loop: its result is appended and the next copy is
            // still tried, so a paste may be carried out in part and is still grouped as one step.
            result.Append(kind == PasteKind::Insert ? copy.Paste(*target, group.get()) : copy.InsertLink(*target, group.get()));
        }
        FinishClipGroup(std::move(group));
    }
    if (result.Type() != 0)
        Beep();
    TraceClipResult(result, "lValResSet", kind == PasteKind::Insert ? 315 : 355);
    return result;
}

VValidationResultSet VSgbClipboardManager::PasteInsert(VSgbViewDataRoot* target)
{
    return PasteCopies(target, PasteKind::Insert);
}

VValidationResultSet VSgbClipboardManager::Paste(VSgbViewDataRoot* target)
{
    // Despite its name this links: it ends in InsertLink on the copies, while PasteInsert ends in
    // their Paste.
    return PasteCopies(target, PasteKind::Link);
}

bool VSgbClipboardManager::CanPaste(VSgbViewDataRoot* target) const
{
    // Without the check for an empty list, the loop would find no refusal and the answer would be
    // true.
    if (!target || mCopyList.IsEmpty())
        return false;
    for (std::size_t i = 0; i < mCopyList.Size(); ++i)
        if (!mCopyList.At(i).CanPaste(*target))
            return false;
    return true;
}

bool VSgbClipboardManager::CanPasteLink(VSgbViewDataRoot* target) const
{
    if (!target || mCopyList.IsEmpty())
        return false;
    for (std::size_t i = 0; i < mCopyList.Size(); ++i)
        if (!mCopyList.At(i).CanInsertLink(*target))
            return false;
    return true;
}

VSgbClipboardManager& TheClipboardManager()
{
    static VSgbClipboardManager manager;
    // A static initializer runs once, so the observer is added on the first call only, when
    // manager already exists. Copies refer to their document through GetDocument, so they have to
    // leave both lists when it is destroyed.
    static const bool observing = [] {
        AddDocumentDestroyObserver([](const VSgbDatabaseDocument& document) {
            manager.RemoveDocumentFromCopyList(document);
            manager.RemoveDocumentFromDragList(document);
        });
        return true;
    }();
    (void)observing;
    return manager;
}

} // namespace editor
