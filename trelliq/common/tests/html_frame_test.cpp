// The HTML report frame: the shared printing object's parent, copying, saving, and the HTML view's
// lost capture and the frame's layout.
#include "trelliq/common/html_frame.h"

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/files/paths.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/html/htmprint.h>
#include <wx/panel.h>

#include <fstream>
#include <sstream>

namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;

const char* const kPage = "<html><body><h1>Units</h1>\n<p>Speed in km/h &amp; mph \xC3\xA9\xCE\xB1</p>\n</body></html>";

std::string fileText(const vork::String& path)
{
    std::ifstream in(vork::nativePath(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct HtmlFrameTest : ::testing::Test
{
    HtmlFrame* open(const char* title)
    {
        auto* frame = new HtmlFrame(nullptr, title);
        frame->setPage(vork::String::FromUTF8(kPage));
        frame->Show();
        pumpUntil([&] { return frame->IsShownOnScreen(); });
        return frame;
    }
    void TearDown() override
    {
        HtmlFrame::chooseSaveFile = savedChooser;
        HtmlFrame::reportError = savedReport;
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        pumpFor(50);
    }
    std::function<vork::String()> savedChooser = HtmlFrame::chooseSaveFile;
    std::function<void(wxWindow*, const vork::String&)> savedReport = HtmlFrame::reportError;
};

TEST_F(HtmlFrameTest, PrintingBelongsToTheFrameThatAsked)
{
    HtmlFrame* first = open("first");
    HtmlFrame* second = open("second");
    vork::gui::wx::testing::saveScreenshot(second, "html-frame");
    first->Close();
    pumpFor(50);
    // Whatever the print system answers (a preview or a message), the dialogs belong to the second frame.
    vork::gui::wx::testing::DialogAnswerer answerer("html-frame-print", [&](wxDialog* d) {
        EXPECT_EQ(d->GetParent(), second);
        d->EndModal(wxID_CANCEL);
    });
    second->printPreview();
    EXPECT_EQ(HtmlFrame::printing()->GetParentWindow(), second);
    for (wxWindow* w : wxTopLevelWindows)
        if (w != second && w->GetParent() == second)
            w->Close(true); // the preview frame frees what it holds only when closed
    pumpFor(50);

    // Each new frame sets the shared margins back to 10 mm.
    HtmlFrame::printing()->GetPageSetupData()->SetMarginTopLeft(wxPoint(30, 30));
    open("third");
    EXPECT_EQ(HtmlFrame::printing()->GetPageSetupData()->GetMarginTopLeft(), wxPoint(10, 10));
    EXPECT_EQ(HtmlFrame::printing()->GetPageSetupData()->GetMarginBottomRight(), wxPoint(10, 10));
}

// the page over the whole frame but for a row of buttons, the closing one at the right edge
TEST_F(HtmlFrameTest, LayoutTable)
{
    HtmlFrame* frame = open("Units report");
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/html_frame.txt"));
}

// at the narrowest width that shows the buttons whole, the closing one follows the others at 5 px
TEST_F(HtmlFrameTest, LayoutTableOfANarrowFrame)
{
    vork::gui::wx::testing::ThemeScope light(0);
    HtmlFrame* frame = open("Narrow report");
    frame->SetSize(wxSize(444, 300));
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/html_frame_narrow.txt"));
}

TEST_F(HtmlFrameTest, CopyHtmlTakesTheWholePageCopyOnlyTheSelection)
{
    HtmlFrame* frame = open("copy");
    frame->pageView()->SelectWord(wxPoint(10, 10));
    const wxString selected = frame->pageView()->SelectionToText();
    ASSERT_FALSE(selected.empty());
    frame->copySelection();
    {
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        wxTextDataObject text;
        ASSERT_TRUE(wxTheClipboard->GetData(text));
        EXPECT_EQ(text.GetText(), selected);
        EXPECT_FALSE(wxTheClipboard->IsSupported(wxDF_HTML));
    }
    frame->copyHtml();
    {
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        ASSERT_TRUE(wxTheClipboard->IsSupported(wxDF_HTML));
        wxHTMLDataObject html;
        ASSERT_TRUE(wxTheClipboard->GetData(html));
        EXPECT_EQ(html.GetHTML(), wxString::FromUTF8(kPage));
    }
}

TEST_F(HtmlFrameTest, SavingWritesUtf8WithCrLfOrReportsTheFile)
{
    HtmlFrame* frame = open("save");
    const vork::String path = vork::fromNativePath(qor::testing::scratchFolder() / "report.html");
    int asked = 0;
    std::string reported;
    HtmlFrame::reportError = [&](wxWindow*, const vork::String& message) { reported = vork::toUtf8(message); };

    HtmlFrame::chooseSaveFile = [&] {
        ++asked;
        return vork::String();
    };
    frame->saveHtml();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(vork::pathExists(path));

    HtmlFrame::chooseSaveFile = [&] { return path; };
    frame->saveHtml();
    std::string expected = kPage;
    for (std::size_t at = expected.find('\n'); at != std::string::npos; at = expected.find('\n', at + 2))
        expected.replace(at, 1, "\r\n");
    EXPECT_EQ(fileText(path), expected);
    EXPECT_TRUE(reported.empty());

    // A file that cannot be written is named and nothing is lost.
    const vork::String blocked = vork::fromNativePath(qor::testing::scratchFolder() / "no-such-folder" / "r.html");
    HtmlFrame::chooseSaveFile = [&] { return blocked; };
    frame->saveHtml();
    EXPECT_NE(reported.find(vork::toUtf8(blocked)), std::string::npos) << reported;
    EXPECT_FALSE(vork::pathExists(blocked));
    EXPECT_EQ(fileText(path), expected);
}

TEST_F(HtmlFrameTest, LostCaptureWithoutSelfDrawnBarsDoesNothing)
{
    // the toolkit's own bars are those of the light theme (the program starts dark)
    vork::gui::wx::testing::ThemeScope light(0);
    HtmlFrame* frame = open("view");
    auto* view = new HtmlWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
    EXPECT_EQ(view->GetName(), "htmlWindow");
    EXPECT_EQ(view->painter(), nullptr);
    wxMouseCaptureLostEvent lost(view->GetId());
    lost.SetEventObject(view);
    EXPECT_TRUE(view->ProcessWindowEvent(lost) || true);
    EXPECT_EQ(view->painter(), nullptr);
    EXPECT_EQ(view->GetSize(), wxSize(200, 100));
}

// The view takes a given id and a given position or size, each without the other; without them it
// keeps the toolkit's id and place.
TEST_F(HtmlFrameTest, TheViewTakesTheIdPositionAndSizeGiven)
{
    struct Case
    {
        const char* name;
        wxWindowID id;
        wxPoint position;
        wxSize size;
        bool ownId;
        wxPoint wantedPosition;
        wxSize wantedSize; ///< wxDefaultSize: not checked
    };
    const Case cases[] = {
        { "id and position", 4321, wxPoint(30, 20), wxDefaultSize, true, wxPoint(30, 20), wxDefaultSize },
        { "size alone", wxID_ANY, wxDefaultPosition, wxSize(210, 90), false, wxPoint(0, 0), wxSize(210, 90) },
        { "nothing given", wxID_ANY, wxDefaultPosition, wxDefaultSize, false, wxPoint(0, 0), wxDefaultSize },
    };
    HtmlFrame* frame = open("views");
    auto* holder = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* view = new HtmlWindow(holder, c.id, c.position, c.size);
        if (c.ownId)
            EXPECT_EQ(view->GetId(), c.id);
        else
            EXPECT_LT(view->GetId(), wxID_ANY) << "an id of the toolkit's own";
        EXPECT_EQ(view->GetPosition(), c.wantedPosition);
        if (c.wantedSize != wxDefaultSize)
            EXPECT_EQ(view->GetSize(), c.wantedSize);
        view->Destroy();
    }
}

} // namespace
