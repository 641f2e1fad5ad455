// The clipboard manager over a document: the copy and drag lists, the snapshot bytes, pastes and
// drops as one undo step each, the common drop effect and the copies leaving with their document.
#include "editor/clipboard/clipboard_manager.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/database.h"
#include "editor/shell/output.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "mfc/archive.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace editor {
namespace {

// Appended straight after testing::kHeader. M1 carries two signals of one byte each and M2 none,
// so M2 can serve as the target a signal is linked onto. The lookups below rely on the names M1,
// M2, Speed and Temperature.
constexpr char kClipBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
 SG_ Temperature : 8|8@1- (0.5,-40) [-40|87] "degC" N2
BO_ 200 M2: 8 N2
)";

// Copies of a row become new default rows of the source's table: the manager's part of a paste does
// not depend on the columns.
class ClipCopyingDatabase : public VSgbDatabase
{
public:
    using VSgbDatabase::CreateDataAdImp;
    // Only the source's object type is used: copying M1 gives a new message row with default
    // contents. The tests therefore count rows after a paste and do not compare names or values
    // with the source.
    VValidationResult CopyDataAdImp(const VDataAdRoot& source, VDataAdRoot*& newObject) override
    {
        VSgbCreateRequest request;
        request.objectType = source.GetObjectType();
        return CreateDataAdImp(request, newObject);
    }
};

// A message row that answers a fixed drop effect for every target, and so does each of its clones.
class FixedEffectMessage : public VSgbViewMessage
{
public:
    FixedEffectMessage(VMessageAd& message, VSgbDatabaseDocument& document, int effect)
        : VSgbViewMessage(message, document, 30)
        , mEffect(effect)
    {
    }
    int GetDropEffect(unsigned /*keyState*/, VSgbViewDataRoot& /*target*/) override { return mEffect; }
    // The lists keep clones and ask those, even after the original row is gone. A clone of the
    // base type would lose mEffect and answer with an ordinary message row's effect.
    std::unique_ptr<VSgbViewDataRoot> Clone() const override
    {
        return std::make_unique<FixedEffectMessage>(GetData(), GetDocument(), mEffect);
    }

private:
    int mEffect;
};

// Reads four bytes low byte first: 22, 0, 0, 0 gives 22. at() throws when the snapshot is too
// short, so a truncated one fails the test instead of being read past its end. Widening before the
// shift keeps a high byte of 128 or more out of a sign bit.
std::uint32_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(bytes.at(offset)) | static_cast<std::uint32_t>(bytes.at(offset + 1)) << 8
        | static_cast<std::uint32_t>(bytes.at(offset + 2)) << 16 | static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24;
}

// Works on a manager of its own, not the program's. What the manager would send to the clipboard
// or into a drag lands in the two vectors, and beeps are counted.
class ClipboardManagerTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kClipBody, "clip.dbc");
        // A document over the copying database, so that pastes create rows.
        document = std::make_unique<VSgbDatabaseDocument>(std::make_unique<ClipCopyingDatabase>());
        ASSERT_TRUE(document->OnOpenDocument(path));
        manager.SetClipboardSink([this](const std::vector<std::uint8_t>& bytes) { clipboard.push_back(bytes); });
        manager.SetDragRunner([this](const std::vector<std::uint8_t>& bytes) { drags.push_back(bytes); });
        // The beep handler is shared by the program, so the previous one is kept for TearDown to
        // put back.
        previousBeep = SetBeepHandler([this] { ++beeps; });
    }
    void TearDown() override
    {
        // The installed handler captures this fixture and must be gone before the fixture is. The
        // lists are emptied before the base teardown because their copies refer to the document.
        SetBeepHandler(previousBeep);
        manager.ClearCopyList();
        manager.ClearDragList();
        ViewFixture::TearDown();
    }
    // The name must exist in the open document, since the lookup's result is dereferenced.
    VSgbViewMessage Message(const std::string& name) { return VSgbViewMessage(*db().FindMessage(name), *document, 30); }

    VSgbClipboardManager manager;
    std::vector<std::vector<std::uint8_t>> clipboard;
    std::vector<std::vector<std::uint8_t>> drags;
    BeepHandler previousBeep;
    int beeps = 0;
};

// Snapshot layout: three words of header, 12 bytes, then for each object a length word, a tag and
// the object's serialized bytes. The first object's word is at 12, its tag at 16 and its own data
// at 12 + 27 = 39; the second begins where that data ends.
TEST_F(ClipboardManagerTest, SnapshotOfTwoSignalsIsHeaderThenTaggedObjects)
{
    VSgbViewSignal speed(*db().FindSignal("Speed"), *document, 30);
    VSgbViewSignal temperature(*db().FindSignal("Temperature"), *document, 30);
    manager.ClearCopyList();
    manager.CopyList().AddObject(&speed);
    manager.CopyList().AddObject(&temperature);
    manager.Copy();
    ASSERT_EQ(clipboard.size(), 1u);
    const std::vector<std::uint8_t>& bytes = clipboard.front();

    EXPECT_EQ(WordAt(bytes, 0), static_cast<std::uint32_t>(::getpid()));
    // Only the low 32 bits of the document's address are in the header; the cast drops the rest on
    // a 64-bit system.
    EXPECT_EQ(WordAt(bytes, 4), static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(document.get())));
    EXPECT_EQ(WordAt(bytes, 8), 2u);
    std::size_t offset = 12;
    for (VSgbViewSignal* signal : { &speed, &temperature }) {
        SCOPED_TRACE(signal->GetName());
        CArchive own;
        signal->Serialize(own);
        ASSERT_FALSE(own.GetBuffer().empty());
        EXPECT_EQ(WordAt(bytes, offset), 22u);
        // The word counts 22 characters, without the terminating zero that follows them; 4 + 22 +
        // 1 gives the step of 27.
        const std::string tag(reinterpret_cast<const char*>(bytes.data() + offset + 4), 23);
        EXPECT_EQ(tag, std::string(".PAVVSgbViewDataRoot@@\0", 23));
        offset += 27;
        // std::equal reads as many bytes as the first range has, so the snapshot must be shown to
        // be long enough first.
        ASSERT_LE(offset + own.GetBuffer().size(), bytes.size());
        EXPECT_TRUE(std::equal(own.GetBuffer().begin(), own.GetBuffer().end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset)));
        offset += own.GetBuffer().size();
    }
    EXPECT_EQ(offset, bytes.size());
}

// The document's word is written low byte first: a document placed where the low word of its address
// has four different bytes shows each byte in its place on every run.
TEST_F(ClipboardManagerTest, SnapshotWritesTheDocumentWordLowByteFirst)
{
    constexpr std::uint32_t kLowWord = 0x5A3C1000;
    // Rounds up to whole pages: 5000 bytes would give (5000 + 4095) / 4096 = 2 pages, 8192 bytes.
    const std::size_t size = (sizeof(VSgbDatabaseDocument) + 4095) / 4096 * 4096;
    void* place = MAP_FAILED;
    // above the sanitizer build's shadow memory, below the libraries and the stack
    for (std::uintptr_t high = 0x2000; high < 0x2040 && place == MAP_FAILED; ++high) {
        // The first try is 0x20005A3C1000. The low twelve bits are zero, so each candidate is page
        // aligned, as a fixed mapping requires; only the high part changes between tries.
        void* const wanted = reinterpret_cast<void*>(high << 32 | kLowWord);
        place = ::mmap(wanted, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        // MAP_FIXED_NOREPLACE fails on an occupied range. A kernel that does not know the flag
        // takes the address as a hint and may map elsewhere; such a mapping is given back and the
        // next candidate tried.
        if (place != MAP_FAILED && place != wanted) {
            ::munmap(place, size);
            place = MAP_FAILED;
        }
    }
    ASSERT_NE(place, MAP_FAILED);
    auto* placed = ::new (place) VSgbDatabaseDocument();
    const std::string placedPath = testing::WriteDbc(std::string(testing::kHeader) + kClipBody, "placed.dbc");
    // An if and not an ASSERT, which would return at once and skip the destructor and the
    // unmapping.
    if (placed->OnOpenDocument(placedPath)) {
        VSgbViewMessage message(*placed->GetDatabase().FindMessage("M1"), *placed, 30);
        manager.ClearCopyList();
        manager.CopyList().AddObject(&message);
        manager.Copy();
        // The copies go while the document they refer to still lives.
        manager.ClearCopyList();
    }
    // Placement new has no matching delete: the destructor is called by hand, and before the
    // memory under the document is unmapped.
    placed->~VSgbDatabaseDocument();
    ::munmap(place, size);
    ASSERT_EQ(clipboard.size(), 1u);
    const std::vector<std::uint8_t>& bytes = clipboard.front();
    ASSERT_GE(bytes.size(), 12u);
    // Bytes 4 to 11 are the document word 0x5A3C1000 followed by the count 1, both low byte first.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 12),
        (std::vector<std::uint8_t> { 0x00, 0x10, 0x3C, 0x5A, 1, 0, 0, 0 }));
}

TEST_F(ClipboardManagerTest, CopyOfNothingEmptiesTheListAndLeavesTheClipboard)
{
    VSgbViewMessages messages(*db().GetMessagesRoot(), *document);
    VSgbViewMessage m1 = Message("M1");
    manager.CopyList().AddObject(&m1);
    // Shows that a paste was possible before the list was emptied, so the refusals below come from
    // the clearing.
    ASSERT_TRUE(manager.CanPaste(&messages));
    manager.ClearCopyList();
    manager.Copy();
    EXPECT_TRUE(clipboard.empty());
    EXPECT_FALSE(manager.CanPaste(&messages));
    EXPECT_FALSE(manager.CanPasteLink(&messages));
    // A null object beeps and adds nothing.
    manager.CopyList().AddObject(nullptr);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(manager.CopyList().IsEmpty());
    // Pasting an empty list is an unexpected case.
    EXPECT_EQ(manager.PasteInsert(&messages).Type(), 280);
    EXPECT_EQ(manager.PasteInsert(nullptr).Type(), 280);
}

// A link pastes only where every copied object takes one: the two signals onto a message of the same
// document, not onto the message list, nor onto no target.
TEST_F(ClipboardManagerTest, LinksPasteWhereEveryCopiedObjectTakesOne)
{
    VSgbViewSignal speed(*db().FindSignal("Speed"), *document, 30);
    VSgbViewSignal temperature(*db().FindSignal("Temperature"), *document, 30);
    VSgbViewMessages messages(*db().GetMessagesRoot(), *document);
    VSgbViewMessage m2 = Message("M2");
    manager.CopyList().AddObject(&speed);
    manager.CopyList().AddObject(&temperature);
    EXPECT_TRUE(manager.CanPasteLink(&m2));
    EXPECT_FALSE(manager.CanPasteLink(&messages));
    EXPECT_FALSE(manager.CanPasteLink(nullptr));
}

TEST_F(ClipboardManagerTest, PasteTwicePastesTwiceEachOneUndoStep)
{
    VSgbViewMessages messages(*db().GetMessagesRoot(), *document);
    VSgbViewMessage m1 = Message("M1");
    manager.CopyList().AddObject(&m1);
    manager.Copy();
    const std::size_t count = db().GetMessageList().size();
    const std::size_t steps = UndoSteps();
    for (int paste = 1; paste <= 2; ++paste) {
        SCOPED_TRACE(paste);
        // A type below 120 is accepted here as a paste that came off.
        EXPECT_LT(manager.PasteInsert(&messages).Type(), 120);
        EXPECT_EQ(db().GetMessageList().size(), count + static_cast<std::size_t>(paste));
        EXPECT_EQ(UndoSteps(), steps + static_cast<std::size_t>(paste));
    }
    // Pasting does not use up the copy list, which is why the second paste found M1 again.
    EXPECT_EQ(manager.CopyList().Size(), 1u);
    // One undo takes back the second paste only: count + 2 rows become count + 1.
    Undo();
    EXPECT_EQ(db().GetMessageList().size(), count + 1);
}

// A paste or drop beeps when it does not come off cleanly, and only then.
TEST_F(ClipboardManagerTest, PastesAndDropsBeepOnlyWhenTheyFail)
{
    VSgbViewMessages messages(*db().GetMessagesRoot(), *document);
    enum class How { insert, link, drop };
    struct Case
    {
        const char* name;
        How how;
        std::vector<const char*> signals; ///< the copied objects; none: message M1
        bool ontoMessage; ///< onto M2, else onto the message list
        bool clean;
    };
    const Case cases[] = {
        { "message pasted into the message list", How::insert, {}, false, true },
        { "signals linked onto a message", How::link, { "Speed", "Temperature" }, true, true },
        { "signals linked onto the message list", How::link, { "Speed" }, false, false },
        { "message dropped into the message list", How::drop, {}, false, true },
        { "message dropped onto a message", How::drop, {}, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<VSgbViewDataRoot>> rows;
        if (c.signals.empty())
            rows.push_back(std::make_unique<VSgbViewMessage>(*db().FindMessage("M1"), *document, 30));
        for (const char* name : c.signals)
            rows.push_back(std::make_unique<VSgbViewSignal>(*db().FindSignal(name), *document, 30));
        VSgbViewMessage m2 = Message("M2");
        VSgbViewDataRoot* target = c.ontoMessage ? static_cast<VSgbViewDataRoot*>(&m2) : &messages;
        manager.ClearCopyList();
        manager.ClearDragList();
        for (const auto& row : rows)
            (c.how == How::drop ? manager.DragList() : manager.CopyList()).AddObject(row.get());
        beeps = 0;
        const VValidationResultSet result = c.how == How::insert ? manager.PasteInsert(target)
            : c.how == How::link                                 ? manager.Paste(target)
                                                                 : manager.PasteDragData(target);
        EXPECT_EQ(result.Type() == 0, c.clean) << result.Type();
        EXPECT_EQ(beeps, c.clean ? 0 : 1);
    }
}

// A failed paste or drop writes one debugger trace line naming its result, the call and its place; a
// clean one writes none.
TEST_F(ClipboardManagerTest, FailedPastesAndDropsWriteOneTraceLine)
{
    VSgbViewMessages messages(*db().GetMessagesRoot(), *document);
    VSgbViewMessage m1 = Message("M1");
    enum class How { insert, link, drop };
    struct Case
    {
        const char* name;
        How how;
        bool copyM1; ///< M1 on the list the call takes, else that list empty
        VSgbViewDataRoot* target;
        std::string trace; ///< empty: no line
    };
    // The expected lines are compared whole, newline and line number included. The number tells
    // the calls apart: 290 for PasteInsert and 330 for Paste when the list is empty or the target
    // absent, 222 for a drop without a target, 262 for a drop onto the dragged object.
    const std::string unexpected = "ERROR: Validation result 280 received from "
                                   "'VValidationResult::RuntimeError_UnexpectedCase' in file 'Main\\ClipMgr', line ";
    const std::string failed = "ERROR: Validation result 280 received from 'lValResSet' in file 'Main\\ClipMgr', line ";
    const Case cases[] = {
        { "insert of an empty list", How::insert, false, &messages, unexpected + "290!\n" },
        { "link of an empty list", How::link, false, &messages, unexpected + "330!\n" },
        { "insert without a target", How::insert, true, nullptr, unexpected + "290!\n" },
        { "link without a target", How::link, true, nullptr, unexpected + "330!\n" },
        { "drop without a target", How::drop, true, nullptr, unexpected + "222!\n" },
        { "drop onto the dragged object", How::drop, true, &m1, failed + "262!\n" },
        { "clean insert", How::insert, true, &messages, "" },
        { "clean drop", How::drop, true, &messages, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager.ClearCopyList();
        manager.ClearDragList();
        if (c.copyM1)
            (c.how == How::drop ? manager.DragList() : manager.CopyList()).AddObject(&m1);
        std::vector<std::string> lines;
        const DebugOutputSink previous
            = SetDebugOutputSink([&lines](const std::string& text) { lines.push_back(text); });
        const VValidationResultSet result = c.how == How::insert ? manager.PasteInsert(c.target)
            : c.how == How::link                                 ? manager.Paste(c.target)
                                                                 : manager.PasteDragData(c.target);
        // Put back before the checks: a failing ASSERT leaves the function, and the sink would go
        // on holding a reference to the local vector.
        SetDebugOutputSink(previous);
        EXPECT_EQ(result.Type() == 0, c.trace.empty()) << result.Type();
        // The size is asserted first because front() needs a line to exist.
        ASSERT_EQ(lines.size(), c.trace.empty() ? 0u : 1u);
        if (!c.trace.empty()) {
            EXPECT_EQ(lines.front(), c.trace);
        }
    }
}

TEST_F(ClipboardManagerTest, DropThatEveryObjectRefusesBeepsOnceAndLeavesNoUndoStep)
{
    VSgbViewSignal speed(*db().FindSignal("Speed"), *document, 30);
    VSgbViewMessage m1 = Message("M1");
    VSgbViewMessage m2 = Message("M2");
    manager.ClearDragList();
    manager.DragList().AddObject(&m1);
    manager.DragList().AddObject(&m2);
    manager.StartDrag();
    EXPECT_EQ(drags.size(), 1u);
    EXPECT_EQ(manager.QueryDropEffect(0, &speed), DropNone);
    // Asking for the effect marks the drag as having been over a target; the drop clears the mark
    // again, as checked at the end.
    EXPECT_TRUE(manager.IsDragOverSeen());
    const std::size_t steps = UndoSteps();
    const VValidationResultSet result = manager.PasteDragData(&speed);
    EXPECT_NE(result.Type(), 0);
    // Two objects are refused, yet the drop as a whole beeps once.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_TRUE(manager.DragList().IsEmpty());
    EXPECT_FALSE(manager.IsDragOverSeen());
}

TEST_F(ClipboardManagerTest, DropOnOneOfTheDraggedObjectsSkipsIt)
{
    VSgbViewMessages messages(*db().GetMessagesRoot(), *document);
    VSgbViewMessage m1 = Message("M1");
    // The list keeps a copy of m1, while the target is the view itself; the drop still yields a
    // single entry with code 280.
    manager.DragList().AddObject(&m1);
    const VValidationResultSet result = manager.PasteDragData(&m1);
    ASSERT_EQ(result.GetEntries().size(), 1u);
    EXPECT_EQ(result.GetEntries().front().Code(), 280);
    EXPECT_GE(beeps, 1);
    // Without a target the list is cleared with an unexpected case.
    manager.DragList().AddObject(&m1);
    EXPECT_EQ(manager.PasteDragData(nullptr).Type(), 280);
    EXPECT_TRUE(manager.DragList().IsEmpty());
}

TEST_F(ClipboardManagerTest, DropEffectIsTheCommonAnswer)
{
    VSgbViewMessages messages(*db().GetMessagesRoot(), *document);
    VMessageAd& m1 = *db().FindMessage("M1");
    struct Case
    {
        const char* name;
        std::vector<int> answers;
        bool target;
        int effect;
    };
    // An effect counts only when all dragged objects answer the same: Copy, Copy, Move gives none,
    // and so does Move, Copy, Copy, so the position of the odd answer does not matter. An empty
    // list answers -1.
    const Case cases[] = {
        { "all copy", { DropCopy, DropCopy, DropCopy }, true, DropCopy },
        { "copy copy move", { DropCopy, DropCopy, DropMove }, true, DropNone },
        { "move copy copy", { DropMove, DropCopy, DropCopy }, true, DropNone },
        { "one link", { DropLink }, true, DropLink },
        { "nothing dragged", {}, true, -1 },
        { "no target", { DropCopy }, false, DropNone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager.ClearDragList();
        for (int answer : c.answers) {
            // The row dies at the end of each pass; the manager's clone answers the query.
            FixedEffectMessage row(m1, *document, answer);
            manager.DragList().AddObject(&row);
        }
        EXPECT_EQ(manager.QueryDropEffect(kKeyStateControl, c.target ? &messages : nullptr), c.effect);
        EXPECT_TRUE(manager.IsDragOverSeen());
    }
}

TEST_F(ClipboardManagerTest, ClosingTheCopiedObjectsDocumentDisablesPaste)
{
    auto other = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(other->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kClipBody, "other.dbc")));
    VSgbViewMessages messages(*db().GetMessagesRoot(), *document);
    VSgbViewMessage own = Message("M2");
    // Uses the program's manager, from which a closing document withdraws its copies.
    VSgbClipboardManager& program = TheClipboardManager();
    program.ClearCopyList();
    {
        // The foreign view ends with this block, so it is gone before its document is closed; the
        // copies in the lists stay.
        VSgbViewMessage foreign(*other->GetDatabase().FindMessage("M1"), *other, 30);
        program.CopyList().AddObject(&foreign);
        program.CopyList().AddObject(&own);
        program.DragList().AddObject(&foreign);
    }
    ASSERT_EQ(program.CopyList().Size(), 2u);
    other.reset();
    ASSERT_EQ(program.CopyList().Size(), 1u);
    EXPECT_EQ(&program.CopyList().At(0).GetDocument(), document.get());
    EXPECT_TRUE(program.DragList().IsEmpty());
    document.reset();
    EXPECT_TRUE(program.CopyList().IsEmpty());
}

} // namespace
} // namespace editor
