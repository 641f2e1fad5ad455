// The clipboard manager's system side in a real X session: a Copy reaches the toolkit's clipboard
// under the editor's format and reads back byte for byte, other formats read as nothing, drop
// effects map to the toolkit's drag results and the held keys give their key-state bits.
#include "editor/clipboard/gui/system_clipboard.h"

#include "editor/viewdata/tests/view_fixture.h"

#include "editor/adapters/node_ad.h"
#include "editor/clipboard/clipboard_manager.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/view_data_root.h"
#include "editor/viewdata/view_factory.h"
#include "vork/gui/drag_drop.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

// The locker holds the clipboard open until the function returns. If it cannot be opened, the
// clear is skipped without failing the test.
void ClearSystemClipboard()
{
    wxClipboardLocker locker;
    // The locker offers only operator!, so the double negation asks whether it got the clipboard.
    if (!!locker)
        wxTheClipboard->Clear();
}

// A failed ASSERT returns from this helper only; the calling test goes on with the failure
// recorded.
void PutText(const std::string& text)
{
    wxClipboardLocker locker;
    ASSERT_FALSE(!locker);
    // SetData takes over the data object, so nothing here deletes it.
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
}

// Pumps events until the condition holds or 10 s have passed.
template <typename Condition> bool WaitFor(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // With true, a yield inside another one returns quietly instead of raising an assertion.
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return true;
}

// These tests work on the program-wide manager, which outlives each of them; whatever they install
// or copy is taken back so that the next test starts empty.
class SystemClipboardTest : public testing::ViewFixture
{
protected:
    void TearDown() override
    {
        TheClipboardManager().ClearCopyList();
        TheClipboardManager().SetClipboardSink({});
        TheClipboardManager().SetDragRunner({});
        ClearSystemClipboard();
        ViewFixture::TearDown();
    }
};

TEST(SystemClipboard, TheDataObjectCarriesTheBytesUnderTheEditorsFormat)
{
    // The zero and the values above 127 would expose a path that handles the bytes as text and
    // stops at a terminator.
    const std::vector<std::uint8_t> bytes{ 0, 1, 2, 250, 255, 7 };
    std::unique_ptr<wxDataObject> data(MakeEditorDataObject(bytes));
    const wxDataFormat format(wxString::FromUTF8(kEditorClipboardFormat));
    ASSERT_TRUE(data->IsSupported(format));
    EXPECT_FALSE(data->IsSupported(wxDataFormat(wxDF_UNICODETEXT)));
    ASSERT_EQ(data->GetDataSize(format), bytes.size());
    // GetDataHere writes without being told the buffer's length, so the buffer gets the size
    // checked just before.
    std::vector<std::uint8_t> back(bytes.size());
    ASSERT_TRUE(data->GetDataHere(format, back.data()));
    EXPECT_EQ(back, bytes);
}

TEST(SystemClipboard, TheSnapshotReadsBackWholeAndOtherFormatsReadAsNothing)
{
    ClearSystemClipboard();
    EXPECT_TRUE(ReadEditorClipboard().empty());

    PutText("just text");
    EXPECT_TRUE(ReadEditorClipboard().empty());

    // With i * 7 + 3 cut to a byte the values wrap: index 36 gives 255 and index 37 gives 262 -
    // 256 = 6, so a shifted or shortened read shows.
    std::vector<std::uint8_t> bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    {
        // The inner scope closes the clipboard before ReadEditorClipboard asks for it.
        wxClipboardLocker locker;
        ASSERT_FALSE(!locker);
        wxTheClipboard->SetData(MakeEditorDataObject(bytes));
    }
    EXPECT_EQ(ReadEditorClipboard(), bytes);
    ClearSystemClipboard();
}

TEST(SystemClipboard, DropEffectsBecomeTheToolkitsDragResults)
{
    // Besides the single effects the table holds a combination of two and the values 8 and -1,
    // which have no drag result of their own and give none.
    const struct {
        int effect;
        int result;
    } cases[] = {
        { DropCopy, wxDragCopy }, { DropMove, wxDragMove }, { DropLink, wxDragLink }, { DropNone, wxDragNone },
        { DropCopy | DropMove, wxDragNone }, { 8, wxDragNone }, { -1, wxDragNone },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        EXPECT_EQ(ToToolkitDragResult(c.effect), c.result);
    }
}

TEST(SystemClipboard, EachHeldKeyGivesItsOwnBit)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "keys");
    frame->Show();
    // A key still held from outside the test would add its bit to each case.
    ASSERT_TRUE(WaitFor([] { return DragKeyState() == 0; }));
    const struct {
        int key;
        unsigned bit;
    } cases[] = { { WXK_SHIFT, kKeyStateShift }, { WXK_CONTROL, kKeyStateControl }, { WXK_ALT, kKeyStateAlt } };
    wxUIActionSimulator sim;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        sim.KeyDown(c.key);
        // The simulated press takes time to arrive. Waiting for any bit and comparing afterwards
        // lets a wrong bit fail at once instead of timing out.
        EXPECT_TRUE(WaitFor([&] { return DragKeyState() != 0; }));
        EXPECT_EQ(DragKeyState(), c.bit);
        // Without the release, the Control case would read Shift and Control together.
        sim.KeyUp(c.key);
        EXPECT_TRUE(WaitFor([] { return DragKeyState() == 0; }));
    }
    frame->Destroy();
}

TEST_F(SystemClipboardTest, ACopyPutsTheCopyListsSnapshotOnTheSystemClipboard)
{
    OpenBody("BU_: A B\nBO_ 100 Engine: 8 A\n SG_ Speed : 0|16@1+ (1,0) [0|100] \"\" B\n", "copy.dbc");
    ClearSystemClipboard();
    InstallSystemClipboard();
    std::vector<std::unique_ptr<VSgbViewDataRoot>> views;
    for (VNodeAd* node : db().GetNodeList())
        views.push_back(CreateViewFor(*document, *node, 30));
    ASSERT_EQ(views.size(), 2u);

    // Nothing to copy leaves the clipboard alone.
    TheClipboardManager().Copy();
    EXPECT_TRUE(ReadEditorClipboard().empty());

    for (auto& view : views)
        TheClipboardManager().CopyList().AddObject(view.get());
    // Taken from the same list before the Copy, so the clipboard can be compared with the
    // manager's own bytes.
    const std::vector<std::uint8_t> snapshot = VSgbClipboardManager::Snapshot(TheClipboardManager().CopyList());
    ASSERT_FALSE(snapshot.empty());
    TheClipboardManager().Copy();
    EXPECT_EQ(ReadEditorClipboard(), snapshot);
}

// A drag of the drag list runs with the left button and ends, cancelled before it reached a target,
// with no copies left behind.
TEST_F(SystemClipboardTest, ADragOfTheDragListFollowsTheLeftButton)
{
    OpenBody("BU_: A B\nBO_ 100 Engine: 8 A\n", "drag.dbc");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "drag", wxPoint(40, 40), wxSize(200, 120));
    frame->Show();
    ASSERT_TRUE(WaitFor([frame] { return frame->IsShownOnScreen(); }));
    InstallSystemClipboard();
    const std::unique_ptr<VSgbViewDataRoot> node = CreateViewFor(*document, *db().GetNodeList().front(), 30);
    TheClipboardManager().DragList().AddObject(node.get());
    TheClipboardManager().StartDrag();
    using vork::gui::wx::DragEventHandler;
    // StartDrag has come back with the drag still running, so its state can be read here.
    const vork::gui::wx::DragState& state = DragEventHandler::instance().state();
    EXPECT_EQ(state.button, 1);
    EXPECT_NE(state.source, nullptr);
    DragEventHandler::endDragNow(true);
    EXPECT_EQ(DragEventHandler::instance().state().source, nullptr);
    EXPECT_TRUE(TheClipboardManager().DragList().IsEmpty());
    frame->Destroy();
}

} // namespace
} // namespace editor
