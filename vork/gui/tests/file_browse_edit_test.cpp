// The file path field: its history menu, clearing, the browse button, the default extension,
// dropped files, and shortened paths.
#include "vork/gui/file_browse_edit.h"

#include "vork/gui/menu.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <string>
#include <vector>

namespace vork::gui::wx {
namespace {

/// Records the menu instead of showing it, then runs the chosen entry's action.
struct MenuCatcher
{
    MenuCatcher()
    {
        old = AbstractFileBrowseEdit::setMenuShower([this](wxWindow*, MenuPopup& menu, const wxPoint& at) {
            point = at;
            labels.clear();
            for (wxMenuItem* item : menu.GetMenuItems())
                labels.push_back(item->GetItemLabelText().utf8_string());
            if (choose >= 0) {
                auto* item = dynamic_cast<MenuItem*>(menu.GetMenuItems()[static_cast<std::size_t>(choose)]);
                ASSERT_NE(item, nullptr);
                if (item->action)
                    item->action();
            }
        });
    }
    ~MenuCatcher() { AbstractFileBrowseEdit::setMenuShower(old); }

    AbstractFileBrowseEdit::MenuShower old;
    int choose = -1;
    wxPoint point;
    std::vector<std::string> labels;
};

class ChoosingEdit : public FileBrowseEdit
{
public:
    using FileBrowseEdit::FileBrowseEdit;
    String answer;
    int dialogs = 0;

protected:
    String runFileDialog() override
    {
        ++dialogs;
        return answer;
    }
};

struct EditFixture
{
    EditFixture()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "file browse edit", wxPoint(40, 40));
        auto* panel = new wxPanel(frame);
        edit = new ChoosingEdit(panel, "/data/start.txt");
        frame->SetClientSize(wxSize(260, 40));
        edit->SetSize(wxRect(8, 8, 240, edit->GetBestSize().y));
        frame->Show();
        edit->pathChanged.connect(nullptr, [this](const String& p) { announced.push_back(p.utf8_string()); });
        qor::testing::pumpFor(20);
    }
    ~EditFixture() { frame->Destroy(); }

    wxFrame* frame;
    ChoosingEdit* edit;
    std::vector<std::string> announced;
};

TEST(FileBrowseEdit, AnEmptyHistoryOffersNothingToChoose)
{
    EditFixture f;
    MenuCatcher menu;
    menu.choose = 0;
    f.edit->showHistoryMenu();
    EXPECT_EQ(menu.labels, (std::vector<std::string> { "No file history" }));
    EXPECT_EQ(f.edit->path(), String("/data/start.txt"));
    EXPECT_TRUE(f.announced.empty());
    // the menu opens at the text field's bottom-left corner, one pixel up
    const wxRect field = f.edit->edit()->GetRect();
    EXPECT_EQ(menu.point, wxPoint(field.x, field.y + field.height - 1));
    gui::wx::testing::saveScreenshot(f.frame, "file-browse-edit");
}

TEST(FileBrowseEdit, HistoryEntriesAreShortenedButChosenWhole)
{
    EditFixture f;
    const std::string deep
        = "/home/engineer/projects/race/season/round-07/setups/qualifying/front-wing-low.qorvx7";
    f.edit->setHistory({ String("/a/b.txt"), String::FromUTF8(deep.c_str()), String("/x/R&D.txt") });
    MenuCatcher menu;
    menu.choose = 1;
    f.edit->showHistoryMenu();
    ASSERT_EQ(menu.labels.size(), 3u);
    EXPECT_EQ(menu.labels[0], "/a/b.txt");
    EXPECT_NE(menu.labels[1], deep);
    EXPECT_NE(menu.labels[1].find("\u2026"), std::string::npos) << menu.labels[1];
    EXPECT_EQ(menu.labels[2], "/x/R&D.txt") << "an ampersand is shown, not taken as a mnemonic";
    EXPECT_EQ(f.edit->path().utf8_string(), deep);
    EXPECT_EQ(f.announced, (std::vector<std::string> { deep }));
}

TEST(FileBrowseEdit, ClearAnnouncesTheEmptyPathEveryTime)
{
    EditFixture f;
    f.edit->clear();
    f.edit->clear();
    EXPECT_EQ(f.announced, (std::vector<std::string> { "", "" }));
    EXPECT_TRUE(f.edit->edit()->getValue().empty());
}

TEST(FileBrowseEdit, TheButtonRunsTheDerivedBrowse)
{
    EditFixture f;
    f.edit->answer = "/chosen/file.txt";
    f.edit->button()->clicked.emit();
    EXPECT_EQ(f.edit->dialogs, 1);
    EXPECT_EQ(f.edit->path(), String("/chosen/file.txt"));
    EXPECT_EQ(f.announced, (std::vector<std::string> { "/chosen/file.txt" }));
    f.edit->answer.clear(); // cancelled
    EXPECT_FALSE(f.edit->browse());
    EXPECT_EQ(f.edit->path(), String("/chosen/file.txt"));
}

TEST(FileBrowseEdit, TheDefaultExtensionAndNamesOnly)
{
    EditFixture f;
    std::vector<std::string> mismatches;
    f.edit->extensionMismatch.connect(
        nullptr, [&](const String& p) { mismatches.push_back(p.utf8_string()); });
    f.edit->setDefaultExtension("dbc", true);
    const struct
    {
        const char* path;
        bool taken;
    } cases[] = { { "/n/net.DBC", true }, { "/n/net.ldf", false }, { "/n/noext", false }, { "", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        f.edit->setPath("/before.dbc");
        f.edit->setPath(c.path);
        EXPECT_EQ(f.edit->path(), String(c.taken ? c.path : "/before.dbc"));
    }
    EXPECT_EQ(mismatches, (std::vector<std::string> { "/n/net.ldf", "/n/noext" }));
    f.edit->setNamesOnly(true);
    f.edit->setPath("/n/shown.dbc");
    EXPECT_EQ(f.edit->edit()->getValue(), String("shown.dbc"));
    EXPECT_EQ(f.edit->path(), String("/n/shown.dbc"));
}

// A committed text becomes the path and is announced, unless it is what the field shows already (the
// path, or only its name in the names-only mode).
TEST(FileBrowseEdit, CommittedTextBecomesThePathUnlessUnchanged)
{
    EditFixture f;
    const struct
    {
        bool namesOnly;
        const char* text;
        const char* path;
        bool announced;
    } cases[] = {
        { false, "/data/start.txt", "/data/start.txt", false },
        { false, "/data/other.txt", "/data/other.txt", true },
        { true, "start.txt", "/data/start.txt", false },
        { true, "/data/start.txt", "/data/start.txt", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        f.edit->setNamesOnly(c.namesOnly);
        f.edit->setPath("/data/start.txt");
        f.announced.clear();
        f.edit->edit()->textCommitted.emit(String(c.text));
        EXPECT_EQ(f.edit->path(), String(c.path));
        EXPECT_EQ(f.announced.size(), c.announced ? 1u : 0u);
        if (c.announced) {
            EXPECT_EQ(f.announced.back(), c.path);
        }
    }
}

TEST(FileBrowseEdit, ADroppedFileBecomesThePath)
{
    EditFixture f;
    auto* target = dynamic_cast<wxFileDropTarget*>(f.edit->GetDropTarget());
    ASSERT_NE(target, nullptr);
    wxArrayString files;
    files.Add("/dropped/one.txt");
    files.Add("/dropped/two.txt");
    EXPECT_TRUE(target->OnDropFiles(1, 1, files));
    EXPECT_EQ(f.edit->path(), String("/dropped/one.txt"));
    EXPECT_EQ(f.announced, (std::vector<std::string> { "/dropped/one.txt" }));
    EXPECT_FALSE(target->OnDropFiles(1, 1, wxArrayString()));
}

TEST(ShortenPath, FitsTheWidth)
{
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const String path = "/home/user/projects/season/setups/car.qorvx7";
    const int full = dc.GetTextExtent(path).GetWidth();
    const int tail = dc.GetTextExtent(String(L"\u2026/car.qorvx7")).GetWidth();
    const struct
    {
        const char* name;
        int width;
        const wchar_t* expected; ///< null: only that it fits and has the ellipsis
    } cases[] = {
        { "a negative width", -1, L"" },
        { "wide enough", full, L"/home/user/projects/season/setups/car.qorvx7" },
        { "the middle gives way first", full - 10, nullptr },
        { "only the file name left", tail, L"\u2026/car.qorvx7" },
        { "the name is cut at its end", tail - 8, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const String shown = shortenPath(path, c.width, dc);
        if (c.expected) {
            EXPECT_EQ(shown, String(c.expected));
            continue;
        }
        EXPECT_LE(dc.GetTextExtent(shown).GetWidth(), c.width);
        EXPECT_NE(shown.find(L'\u2026'), String::npos);
    }
    const String middle = shortenPath(path, full - 10, dc);
    EXPECT_TRUE(middle.StartsWith(L"/home/\u2026/")) << middle.utf8_string();
    EXPECT_TRUE(middle.EndsWith(L"/car.qorvx7"));
}

// Shortening tries its forms in order (the middle folders go one at a time, then all but the file
// name, then the name loses its end) and gives the first that fits: tried at exactly each form's
// width and at one pixel less.
TEST(ShortenPath, EachFormAtItsExactWidthAndOnePixelLess)
{
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const String path = "/home/user/projects/season/setups/car.qorvx7";
    const std::vector<String> forms = {
        L"/home/user/projects/season/setups/car.qorvx7",
        L"/home/\u2026/projects/season/setups/car.qorvx7",
        L"/home/\u2026/season/setups/car.qorvx7",
        L"/home/\u2026/setups/car.qorvx7",
        L"/home/\u2026/car.qorvx7",
        L"\u2026/car.qorvx7",
        L"\u2026/car.qorvx\u2026",
        L"\u2026/car.qorv\u2026",
    };
    auto firstFitting = [&](int width) {
        for (const String& form : forms)
            if (dc.GetTextExtent(form).GetWidth() <= width)
                return form;
        return String();
    };
    for (const String& form : forms) {
        const int width = dc.GetTextExtent(form).GetWidth();
        SCOPED_TRACE(form.utf8_string());
        for (const int w : { width, width - 1 }) {
            const String expected = firstFitting(w);
            if (expected.empty())
                continue;
            EXPECT_EQ(shortenPath(path, w, dc), expected) << "width " << w;
        }
    }
    // the middle forms really are tried each at its own width
    for (std::size_t i = 1; i + 1 < 5; ++i)
        ASSERT_GT(dc.GetTextExtent(forms[i]).GetWidth(), dc.GetTextExtent(forms[i + 1]).GetWidth());
}

// The name loses its end down to its separator, then the ellipsis stands alone (however narrow the
// room); a path written with backslashes keeps them beside the ellipsis.
TEST(ShortenPath, ShortestFormsAndBackslashes)
{
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const String ellipsis(L"\u2026");
    const struct
    {
        const char* name;
        std::vector<String> forms; ///< the first is the path
    } cases[] = {
        { "short name", { L"/ab", L"\u2026/ab", L"\u2026/a\u2026", L"\u2026/\u2026", L"\u2026" } },
        { "backslashes",
            { L"C:\\a\\b\\c.txt", L"C:\\\u2026\\b\\c.txt", L"C:\\\u2026\\c.txt", L"\u2026\\c.txt",
                L"\u2026\\c.tx\u2026", L"\u2026\\c.t\u2026", L"\u2026\\c.\u2026", L"\u2026\\c\u2026",
                L"\u2026\\\u2026", L"\u2026" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const String& path = c.forms.front();
        auto firstFitting = [&](int width) {
            for (const String& form : c.forms)
                if (dc.GetTextExtent(form).GetWidth() <= width)
                    return form;
            return ellipsis;
        };
        for (const String& form : c.forms) {
            const int width = dc.GetTextExtent(form).GetWidth();
            SCOPED_TRACE(form.utf8_string());
            for (const int w : { width, width - 1 })
                EXPECT_EQ(shortenPath(path, w, dc), firstFitting(w)) << "width " << w;
        }
        EXPECT_EQ(shortenPath(path, 0, dc), ellipsis);
    }
}

} // namespace
} // namespace vork::gui::wx
