// The test helpers' forced paint: what was added just before it is laid out first.
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <dlfcn.h>

#include <string>

namespace vork::gui::wx::testing {
namespace {

// A tab strip that gains tabs right before the paint (a new frame's tab, a dialog's page): painted
// before its tabs were given their room, the toolkit draws them with a negative size and says so.
TEST(PaintNow, ATabAddedJustBeforeIsGivenItsRoomFirst)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Qwil", wxDefaultPosition, wxSize(480, 320));
    auto* book = new wxNotebook(frame, wxID_ANY);
    book->AddPage(new wxPanel(book), "Zeta");
    frame->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return frame->IsShownOnScreen() && book->GetPage(0)->GetSize().x > 0; }, 60000));
    // the frames' tab strip shows its tabs only from a second frame on
    using SetFlag = void (*)(void*, int);
    static const auto showTabs = reinterpret_cast<SetFlag>(dlsym(RTLD_DEFAULT, "gtk_notebook_set_show_tabs"));
    ASSERT_NE(showTabs, nullptr);
    for (int added : { 1, 3 }) {
        SCOPED_TRACE(std::to_string(added) + " tab(s) added");
        const int withTabs = book->GetCurrentPage()->GetSize().y;
        showTabs(book->GetHandle(), 0);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return book->GetCurrentPage()->GetSize().y > withTabs; }, 60000))
            << "the strip never hid";
        const std::size_t before = book->GetPageCount();
        for (int i = 0; i < added; ++i)
            book->AddPage(new wxPanel(book), "Qwil page " + std::to_string(i), true);
        showTabs(book->GetHandle(), 1);
        paintNow(frame);
        wxWindow* shown = book->GetPage(book->GetPageCount() - 1);
        EXPECT_GT(shown->GetSize().x, 0) << "the new page had no room when it was painted";
        EXPECT_EQ(book->GetPageCount(), before + static_cast<std::size_t>(added));
    }
    frame->Destroy();
    qor::testing::pumpUntil([] { return wxTopLevelWindows.empty(); });
}

} // namespace
} // namespace vork::gui::wx::testing
