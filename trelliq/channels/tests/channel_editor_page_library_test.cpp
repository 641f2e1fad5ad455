// The library page: categories and the sorted sensor list, a library sensor selected again when
// the page is shown for its channel, selecting a row copies the sensor, the notes page and the
// stored layout.
#include "trelliq/channels/channel_editor_page_library.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "editor_fixture.h"
#include "testing/layout_table.h"
#include "trelliq/common/html_frame.h"
#include "trelliq/channels/tests/channels_test_app.h"
#include "trelliq/setup/sensor_library.h"
#include "setupvocab/vocabulary.h"
#include "vork/grid/header_view.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/settings/settings.h"
#include "vork/widgets/combo_box.h"

namespace {

using vork::String;

const char* const kLibrary = "<calbrin><SENSOR_LIBRARY>"
                             "<SCALAR NAME=\"Coolant\" CATEGORY=\"Temperature\" MULTIPLIER=\"2\">"
                             "<NOTES LONG_VARSTR=\"Two wire &amp; shield\"/></SCALAR>"
                             "<SCALAR NAME=\"Boost\" CATEGORY=\"Pressure\" MULTIPLIER=\"3\"/>"
                             "<SCALAR NAME=\"Wideband\" CATEGORY=\"Lambda\" MULTIPLIER=\"4\"/>"
                             "<SCALAR NAME=\"Air\" CATEGORY=\"Temperature\" MULTIPLIER=\"5\">"
                             "<NOTES LONG_VARSTR=\"&lt;html&gt;&lt;b&gt;own&lt;/b&gt;&lt;/html&gt;\"/></SCALAR>"
                             "</SENSOR_LIBRARY></calbrin>";

SensorLibrary& library()
{
    static SensorLibrary lib;
    if (!lib.isLoaded()) {
        const auto file = qor::testing::scratchFolder() / "page_test.library";
        qor::testing::writeFile(file, kLibrary);
        lib.loadIfPresent(String(file.string().c_str()));
    }
    return lib;
}

struct LibraryFixture : editortest::Fixture
{
    ChannelEditorPageLibrary* page;
    UnifiedChannel* channel = add(L"Coolant Temp");

    explicit LibraryFixture(const wchar_t* storedSort = L"")
    {
        wxGetApp().settings().setValue(L"ChannelEditorPageLibrary/sort", vork::Variant(String(storedSort)));
        page = new ChannelEditorPageLibrary(frame, &library());
        host(page);
    }
    std::vector<String> listed()
    {
        std::vector<String> names;
        vork::Model* m = page->sensorList()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            names.push_back(m->text(m->index(r, 0), 5));
        return names;
    }
    std::vector<String> categories()
    {
        std::vector<String> names;
        for (unsigned i = 0; i < page->categoryBox()->GetCount(); ++i)
            names.push_back(page->categoryBox()->GetString(i));
        return names;
    }
    SensorLibraryEntry* entry(const wchar_t* name)
    {
        for (const auto& e : library().entries())
            if (e->name() == name)
                return e.get();
        return nullptr;
    }
};

TEST(ChannelEditorPageLibrary, CategoriesAndSortedList)
{
    ASSERT_TRUE(library().isLoaded());
    LibraryFixture f;
    EXPECT_EQ(f.categories(), (std::vector<String> { L"All", L"Lambda", L"Pressure", L"Temperature" }));
    EXPECT_EQ(f.page->categoryBox()->GetSelection(), 0);
    EXPECT_EQ(f.listed(), (std::vector<String> { L"Air", L"Boost", L"Coolant", L"Wideband" }));
    EXPECT_EQ(f.page->sensorList()->model()->columnTitle(0), L"Sensor");
    f.page->categoryBox()->setSelection(3);
    EXPECT_EQ(f.listed(), (std::vector<String> { L"Air", L"Coolant" }));
    EXPECT_FALSE(f.page->selectedItem());
}

TEST(ChannelEditorPageLibrary, StoredSortOrder)
{
    struct Case
    {
        const char* name;
        const wchar_t* stored;
        vork::ModelSortMode mode;
    };
    const Case cases[] = {
        { "descending in any case", L"dEsCeNdInG", vork::ModelSortMode::Descending },
        { "empty: ascending", L"", vork::ModelSortMode::Ascending },
        { "unknown: none", L"sideways", vork::ModelSortMode::Unsorted },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryFixture f(c.stored);
        EXPECT_EQ(f.page->sortProxy().sortMode(), c.mode);
        if (c.mode == vork::ModelSortMode::Descending) {
            EXPECT_EQ(f.listed(), (std::vector<String> { L"Wideband", L"Coolant", L"Boost", L"Air" }));
        }
        if (c.mode == vork::ModelSortMode::Unsorted) {
            EXPECT_EQ(f.listed(), (std::vector<String> { L"Coolant", L"Boost", L"Wideband", L"Air" }));
        }
    }
    // The order and the splitter survive the page.
    {
        LibraryFixture f(L"Descending");
        f.page->sortProxy().setSort(0, vork::ModelSortMode::Ascending);
    }
    EXPECT_EQ(wxGetApp().settings().getValue(L"ChannelEditorPageLibrary/sort").toString(), L"Ascending");
    EXPECT_FALSE(wxGetApp().settings().getValue(L"ChannelEditorPageLibrary/splitter/main").toString().empty());
}

TEST(ChannelEditorPageLibrary, ShowingItForALibrarySensorSelectsItAgain)
{
    LibraryFixture f;
    f.channel->setSensorFromLibrary(*f.entry(L"Air"));
    ASSERT_TRUE(f.channel->isLibrarySensor());
    const int before = f.commands();
    f.page->setChannel(f.guard(f.channel));
    EXPECT_EQ(f.page->categoryBox()->GetStringSelection(), L"Temperature");
    ASSERT_EQ(f.page->selectedItem(), f.entry(L"Air"));
    // The selection applies the sensor once more, as an identical copy.
    EXPECT_EQ(f.commands(), before + 1);
    EXPECT_EQ(f.lastUndo(), "Set sensor from library on channel Coolant Temp");
    EXPECT_EQ(f.page->notesPage(), L"<html><b>own</b></html>");
    // Shown again with the row selected: nothing more.
    f.page->setChannel(f.guard(f.channel));
    EXPECT_EQ(f.commands(), before + 1);
    vork::gui::wx::testing::saveScreenshot(f.frame, "channel_editor_page_library");
}

// The page shown for a channel with a library sensor: its category chosen, its row selected and its notes.
TEST(ChannelEditorPageLibrary, LayoutTable)
{
    LibraryFixture f;
    f.channel->setSensorFromLibrary(*f.entry(L"Coolant"));
    f.page->setChannel(f.guard(f.channel));
    f.frame->Layout();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.page, QOR_TEST_DATA "/layouts/channel_editor_page_library.txt"));
}

// Shown for a channel with a library sensor, the page selects that sensor whichever row of its
// category it stands in.
TEST(ChannelEditorPageLibrary, EachLibrarySensorIsSelectedAgain)
{
    const struct
    {
        const wchar_t* sensor;
        const wchar_t* category;
    } cases[] = {
        { L"Coolant", L"Temperature" },
        { L"Air", L"Temperature" },
        { L"Boost", L"Pressure" },
        { L"Wideband", L"Lambda" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::toUtf8(String(c.sensor)));
        LibraryFixture f;
        f.channel->setSensorFromLibrary(*f.entry(c.sensor));
        f.page->setChannel(f.guard(f.channel));
        EXPECT_EQ(f.page->categoryBox()->GetStringSelection(), c.category);
        EXPECT_EQ(f.page->selectedItem(), f.entry(c.sensor));
    }
}

// Without a remembered layout the list of one sensor at a time stands beside the notes, three
// nineteen-digit columns wide; the category box holds nineteen digits.
TEST(ChannelEditorPageLibrary, FirstLayout)
{
    wxGetApp().settings().setValue(L"ChannelEditorPageLibrary/splitter/main", vork::Variant(String()));
    LibraryFixture f;
    f.frame->Layout();
    wxClientDC dc(f.page);
    dc.SetFont(f.page->GetFont());
    const int digits = dc.GetTextExtent(L"9999999999999999999").x;
    EXPECT_GE(f.page->categoryBox()->GetSize().x, digits + 8);
    const wxRect list = f.page->sensorList()->GetRect();
    const wxRect notes = f.page->notesView()->GetRect();
    EXPECT_EQ(list.y, notes.y);
    EXPECT_GT(notes.x, list.GetRight());
    EXPECT_EQ(list.width, 3 * (digits + 8));
    EXPECT_EQ(f.page->sensorList()->selectionMode(), 1);
}

// Notes that are no page of their own are shown in the page's colours, "#RRGGBB"; with the dark
// theme the text is light grey.
TEST(ChannelEditorPageLibrary, PlainNotesTakeThePageColours)
{
    const int theme = wxGetApp().theme();
    for (const int dark : { 0, 1 }) {
        SCOPED_TRACE(dark);
        wxGetApp().setTheme(dark);
        LibraryFixture f;
        f.page->setNotes(L"plain");
        const wxString background
            = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW).GetAsString(wxC2S_HTML_SYNTAX);
        const wxString text
            = dark ? wxString("#C8C8C8") : f.page->GetForegroundColour().GetAsString(wxC2S_HTML_SYNTAX);
        const wxString head = L"<html><body bgcolor=\"" + background + L"\" text=\"" + text + L"\">";
        EXPECT_EQ(f.page->notesPage(), String(head + L"plain</body></html>"));
    }
    wxGetApp().setTheme(theme);
}

TEST(ChannelEditorPageLibrary, OtherSensorsBecomeAnEmptyLibrarySensor)
{
    LibraryFixture f;
    f.channel->setSensorType(TID_SCALAR);
    const int before = f.commands();
    f.page->setChannel(f.guard(f.channel));
    EXPECT_EQ(f.commands(), before + 1);
    EXPECT_EQ(f.lastUndo().rfind("Change sensor type", 0), 0u) << f.lastUndo();
    EXPECT_FALSE(f.page->selectedItem());

    // Choosing a row copies that sensor into the channel and shows its notes in the page's colours.
    f.page->sensorList()->setSelection(vork::ModelSelection(vork::ModelIndex(2, 0))); // Coolant
    EXPECT_EQ(f.lastUndo(), "Set sensor from library on channel Coolant Temp");
    EXPECT_EQ(f.page->notesPage().find(L"<html><body bgcolor=\"#"), 0u);
    EXPECT_NE(f.page->notesPage().find(L"\">Two wire & shield</body></html>"), String::npos);
    EXPECT_TRUE(f.channel->isLibrarySensor());
    EXPECT_EQ(library().findEntry(*f.channel->getSensor()), f.entry(L"Coolant"));
}

TEST(ChannelEditorPageLibrary, NotesPages)
{
    LibraryFixture f;
    f.page->setNotes(L"<HTML>capitals</HTML>"); // only "<html" is taken as a page
    EXPECT_EQ(f.page->notesPage().find(L"<html><body bgcolor="), 0u);
    EXPECT_NE(f.page->notesPage().find(L"<HTML>capitals</HTML></body></html>"), String::npos);
    f.page->setNotes(L"<html>mine</html>");
    EXPECT_EQ(f.page->notesPage(), L"<html>mine</html>");
    f.page->clearNotes();
    EXPECT_NE(f.page->notesPage().find(L"\"></body></html>"), String::npos);
    // A row chosen without a channel only shows the notes.
    f.page->sensorList()->setSelection(vork::ModelSelection(vork::ModelIndex(1, 0)));
    EXPECT_EQ(f.page->selectedItem(), f.entry(L"Boost"));
}

} // namespace
