// Screens and pages: names, the number list, pages built from screen items, enabling, the splash
// duration, cached defaults and the default content of a screen.
#include "trelliq/setup/screen.h"

#include <gtest/gtest.h>

#include <sstream>

#include "trelliq/setup/tests/document_helpers.h"
#include "trelliq/display/display_model.h"
#include "trelliq/document/setup_model.h"
#include "vork/base/format.h"
#include "vork/base/log.h"

namespace {

using setuptest::Document;

// Turns a vork::String into a UTF-8 std::string, so that gtest compares it with plain literals and
// prints readable text when a check fails.
std::string U(const vork::String& s)
{
    return vork::toUtf8(s);
}

// On every display type the last user screen still has a number for a name and the one after it none.
TEST(ScreenNames, TheLastUserScreenOfEachDisplayType)
{
    for (std::int16_t type : { 1, 4, 9, 14 }) {
        SCOPED_TRACE(type);
        std::shared_ptr<SetupModel> setup = SetupModel::createNew(type);
        // The number of the last user screen comes from the display model, so the test holds for
        // displays with different screen counts.
        const auto last = static_cast<std::uint16_t>(setup->displayModel().lastPage());
        ASSERT_GT(last, 0);
        // Below 250, the number tested after the last one is at most 250 and so stays clear of 251
        // to 253, which ByNumber tests on their own. Asserted first, because the name checks below
        // would otherwise mean something else.
        ASSERT_LT(last, 250);
        EXPECT_EQ(U(Screen::shortName(*setup, last)), std::to_string(last));
        // With a null item the name is built from the number alone: "Screen 4" as display name and
        // "4" as short name for number 4.
        EXPECT_EQ(U(Screen::displayName(*setup, nullptr, last)), "Screen " + std::to_string(last));
        EXPECT_EQ(U(Screen::shortName(*setup, static_cast<std::uint16_t>(last + 1))), "");
        EXPECT_EQ(U(Screen::displayName(*setup, nullptr, static_cast<std::uint16_t>(last + 1))), "");
    }
}

// Names come from two forms of displayName. The one with a null item uses the number and display
// type, the one without an item argument looks up the setup's own page. Both give fixed names for
// special numbers, and an empty string where there is no such screen.
TEST(ScreenNames, ByNumber)
{
    Document doc;
    ::Setup& setup = *doc.setup;
    // Expected names for one number. User screens differ between the two forms ("Screen 2" and
    // "2"), while the special screens use the same text for both.
    struct Case
    {
        std::uint16_t number;
        const char* display;
        const char* shortName;
    };
    // display type 8, user screens 1 to 6
    for (const Case& c :
        { Case { 0, "All Screens", "All Screens" }, Case { 253, "Splash Screen", "Splash Screen" },
            Case { 252, "No CAN Rx Screen", "No CAN Rx Screen" }, Case { 5, "Alarm Screen", "Alarm Screen" },
            Case { 6, "On Change Screen", "On Change Screen" }, Case { 2, "Screen 2", "2" },
            Case { 7, "", "" }, Case { 251, "", "" } }) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(U(Screen::displayName(setup, nullptr, c.number)), c.display);
        EXPECT_EQ(U(Screen::shortName(setup, c.number)), c.shortName);
    }
    EXPECT_EQ(U(Screen::displayName(setup, 253)), "Splash Screen");
    EXPECT_EQ(U(Screen::displayName(setup, 2)), "Screen 2");
    // The lookup form gives an empty name here instead of failing.
    EXPECT_EQ(U(Screen::displayName(setup, 99)), ""); // no such page
    {
        // The edit is made inside an undo scope, and the name is read after the scope has closed.
        // From then on the stored name "Dash" replaces the built name "Screen 2", both by number
        // and through the page's item.
        SetupUndoScope scope(setup, vork::String("name"));
        setup.screen().page(2)->setName(vork::String("Dash"));
    }
    EXPECT_EQ(U(Screen::displayName(setup, 2)), "Dash");
    EXPECT_EQ(U(setup.pageItem(2)->displayName()), "Dash");
    EXPECT_EQ(U(setup.pageItem(253)->displayName()), "Splash Screen");
    // The setup's top item is not a page, so it falls back to a general name.
    EXPECT_EQ(U(setup.setupItem()->displayName()), "Item");
}

TEST(ScreenNames, OtherDisplayTypes)
{
    // Numbers 5 and 6 are the alarm and on-change screens on display type 8 only among the types
    // tried here. On type 4 they are ordinary user screens and get numbered names.
    auto setup = SetupModel::createNew(4);
    ASSERT_NE(setup->displayModel().code, 8);
    EXPECT_EQ(U(Screen::displayName(*setup, nullptr, 5)), "Screen 5");
    EXPECT_EQ(U(Screen::displayName(*setup, nullptr, 6)), "Screen 6");
}

/// Replaces the setup's screen items by items with the given numbers (none for -1).
void makeScreens(::Setup& setup, const std::vector<int>& numbers)
{
    // The old items are cleared and the new ones added in one undo scope. The screen group must
    // already exist, since the pointer to it is used without a test.
    SetupUndoScope scope(setup, vork::String("screens"));
    setup.setupItem()->childGroup(TID_SCREEN_PAGES)->clear();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        SetupItemPtr item = setup.setupItem()->appendChild(TID_SCREEN_PAGES);
        // A negative entry leaves VID_IDNUM out altogether, which differs from storing 0: number 0
        // is a valid page.
        if (numbers[i] >= 0)
            item->insertValueT<std::uint16_t>(VID_IDNUM, static_cast<std::uint16_t>(numbers[i]));
        // The name holds the position, not the number, so a test can tell which of two items with
        // the same number was used.
        item->insertUtf16(VID_NAME, vork::String("item ") + vork::String::number(static_cast<int>(i)));
    }
}

// Log target that collects lines in a vector owned by the test. It holds a bare pointer, so the
// vector must outlive the log stream that owns this object.
struct MemoryLog : vork::logging::LoggerPolicy
{
    explicit MemoryLog(std::vector<std::string>* lines)
        : lines(lines)
    {
    }
    void write(const std::string& line) override { lines->push_back(line); }
    void flush() override { }
    std::vector<std::string>* lines;
};

TEST(Screens, NumbersInOrderAndLaterItemsWin)
{
    Document doc;
    ::Setup& setup = *doc.setup;
    // Number 4 appears at positions 3 and 6, position 4 has no number, and 2 comes after 3. This
    // one list thus covers duplicates, a missing number and sorting.
    makeScreens(setup, { 0, 1, 3, 4, -1, 2, 4 });
    std::vector<std::string> lines;
    // Installed before the Screen is built, so that messages from its construction would be
    // collected as well. Exactly one line is expected for both steps together.
    vork::logging::setLogStream(
        std::make_unique<vork::logging::LogStream>(std::make_unique<MemoryLog>(&lines)));
    Screen screen(setup);
    int changes = 0;
    screen.pagesChanged.connect(static_cast<const vork::GuardedObject*>(nullptr), [&] { ++changes; });
    screen.reload();
    // Takes the collecting stream out before the first ASSERT. An ASSERT that fails returns from
    // the test at once, and the stream would then keep a pointer to the destroyed vector.
    vork::logging::setLogStream(nullptr);
    // Number 0 is left out of the list and the count, though page(0) exists. The item without a
    // number is skipped and the others are sorted.
    EXPECT_EQ(screen.numbers(), (std::vector<std::uint16_t> { 1, 2, 3, 4 }));
    EXPECT_EQ(screen.pageCount(), 4);
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(screen.page(0));
    EXPECT_FALSE(screen.page(5));
    // Both position 3 and position 6 carry number 4; the later one replaces the earlier, hence
    // "item 6".
    EXPECT_EQ(U(screen.page(4)->name()), "item 6");
    EXPECT_EQ(screen.page(4)->item(), setup.setupItem()->childItem(TID_SCREEN_PAGES, 6));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("<Error> :Screen at index 4 does not have a VID_IDNUM"), std::string::npos)
        << lines[0];
    // A second reload finds the same pages and must not signal again, so the counter stays at 1.
    screen.reload();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(screen.displaySize(), (std::pair<std::int32_t, std::int32_t> { 800, 480 }));
}

TEST(Screens, EnableSupport)
{
    // Whether a page can be disabled depends on the display type and on the number: page 1 cannot
    // on this document's display but can on type 4, where page 0 still cannot.
    Document doc;
    ::Setup& setup = *doc.setup;
    Screen& screen = setup.screen();
    EXPECT_FALSE(screen.page(1)->supportsEnable());
    EXPECT_TRUE(screen.page(3)->supportsEnable());
    EXPECT_TRUE(screen.page(4)->supportsEnable());
    try {
        // Setting the flag on a page without support throws, and the check after the catch shows
        // that the refusal comes before anything is written to the item.
        screen.page(1)->setEnabled(false);
        FAIL() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(U(e.message()), "Screen 1 does not support 'enable' property.");
    }
    EXPECT_FALSE(screen.page(1)->item()->hasValue(VID_ENABLED));
    // Unlike setEnabled, toggleEnabled ignores such a page silently. The command count shows that
    // it leaves no undo step either.
    const int steps = doc.history.commandCount();
    screen.page(1)->toggleEnabled();
    EXPECT_EQ(doc.history.commandCount(), steps);

    ScreenPage& three = *screen.page(3);
    EXPECT_TRUE(three.isEnabled());
    // No scope is opened here: each toggle makes its own undo step and names it after what it did,
    // so two toggles add two commands.
    three.toggleEnabled();
    EXPECT_FALSE(three.isEnabled());
    three.toggleEnabled();
    EXPECT_TRUE(three.isEnabled());
    ASSERT_EQ(doc.history.commandCount(), steps + 2);
    // Rows in the history are one ahead of a zero-based command index. With 10 commands before,
    // the first new one is in row 11, which is steps + 1.
    EXPECT_EQ(U(doc.history.text(vork::ModelIndex(steps + 1, 0), vork::RoleDisplay)), "Disable Screen 3");
    EXPECT_EQ(U(doc.history.text(vork::ModelIndex(steps + 2, 0), vork::RoleDisplay)), "Enable Screen 3");

    auto other = SetupModel::createNew(4);
    ASSERT_TRUE(other->screen().page(1));
    EXPECT_TRUE(other->screen().page(1)->supportsEnable());
    EXPECT_FALSE(other->screen().page(0)->supportsEnable());
}

// The screen's flags as stored bytes: enabled and in use unless stored 0, favourite only when stored.
TEST(Screens, EnabledFavouriteAndInUseFlags)
{
    Document doc;
    ScreenPage& page = *doc.setup->screen().page(3);
    EXPECT_FALSE(page.isFavourite());
    {
        SetupUndoScope scope(*doc.setup, vork::String("flags"));
        page.setFavourite(true);
        page.setEnabled(true);
        // Removing the stored byte must read as in use, since a missing value counts as set for
        // this flag.
        page.item()->deleteValue(VID_ITEM_IN_USE);
    }
    EXPECT_TRUE(page.isInUse());
    EXPECT_TRUE(page.isFavourite());
    // The fallback 9 is neither 0 nor 1, so a value that was not stored at all would fail the
    // check instead of passing by chance.
    EXPECT_EQ(page.item()->getValueT<std::uint8_t>(VID_FAVOURITE, 9), 1);
    EXPECT_EQ(page.item()->getValueT<std::uint8_t>(VID_ENABLED, 9), 1);
    {
        SetupUndoScope scope(*doc.setup, vork::String("flags"));
        page.setFavourite(false);
        page.setEnabled(false);
        page.item()->insertValueT<std::uint8_t>(VID_ITEM_IN_USE, 0);
    }
    EXPECT_FALSE(page.isFavourite());
    EXPECT_EQ(page.item()->getValueT<std::uint8_t>(VID_FAVOURITE, 9), 0);
    EXPECT_FALSE(page.isEnabled());
    EXPECT_FALSE(page.isInUse());
    {
        SetupUndoScope scope(*doc.setup, vork::String("flags"));
        // Any non-zero byte is read as set, not just 1, which is why 2 is stored directly past the
        // setters.
        page.item()->insertValueT<std::uint8_t>(VID_ITEM_IN_USE, 2);
        page.item()->insertValueT<std::uint8_t>(VID_FAVOURITE, 2);
    }
    EXPECT_TRUE(page.isInUse());
    EXPECT_TRUE(page.isFavourite());
}

TEST(Screens, SplashDurationIsLimited)
{
    Document doc;
    ::Setup& setup = *doc.setup;
    ScreenPage& splash = *setup.screen().page(253);
    // The duration is kept in milliseconds on the output item named "EVENT MGR", not on the splash
    // page itself. The checks below therefore read that item.
    SetupItemPtr output = setup.setupItem()->findShallowUtf8(TID_OUTPUT, VID_NAME, "EVENT MGR");
    ASSERT_TRUE(output);
    struct Case
    {
        double seconds;
        std::uint16_t stored;
    };
    // The store is 16 bits wide: 70.0 s would be 70000 ms and is held at 65535, and -1.0 becomes
    // 0. 4.35 has no exact binary form but must still give 4350, not 4349.
    for (const Case& c : { Case { 70.0, 65535 }, Case { -1.0, 0 }, Case { 2.5, 2500 }, Case { 65.535, 65535 },
             Case { 4.35, 4350 } }) {
        SCOPED_TRACE(c.seconds);
        SetupUndoScope scope(setup, vork::String("splash"));
        splash.setSplashDuration(c.seconds);
        EXPECT_EQ(output->getValueT<std::uint16_t>(VID_MILLISECS, 1), c.stored);
        // Reading back gives the limited value, so 70.0 reads as 65.535.
        EXPECT_DOUBLE_EQ(splash.splashDuration(), c.stored / 1000.0);
    }
    {
        SetupUndoScope scope(setup, vork::String("no output"));
        // Without the output item the setter has nowhere to write. It must not fail, and the 3.0
        // is not remembered anywhere, so the page reads 0.0.
        output->remove();
        splash.setSplashDuration(3.0);
    }
    EXPECT_EQ(splash.splashDuration(), 0.0);
}

TEST(Screens, DefaultsFollowTheScreenItem)
{
    Document doc;
    ::Setup& setup = *doc.setup;
    ScreenPage& page = *setup.screen().page(2);
    {
        SetupUndoScope scope(setup, vork::String("plain"));
        // Removes every stored colour and font value, so the page has to show its built-in
        // defaults once the scope has closed.
        for (std::uint16_t vid : { VID_SCREEN_RGB, VID_BK_RGB, VID_LINE_RGB, VID_FILL_RGB, VID_TEXT_RGB,
                 VID_WARNING_RGB, VID_FONT, VID_FONT_POINT_SIZE, VID_FONT_STYLE })
            page.item()->deleteValue(vid);
    }
    const ColourRgba expected[6] = { { 0, 0, 0, 255 }, { 0x16, 0x1D, 0x1F, 255 }, { 0xC0, 0xC0, 0xC0, 255 },
        { 0xFD, 0xB8, 0x13, 255 }, { 0xC0, 0xC0, 0xC0, 255 }, { 0xFF, 0, 0, 255 } };
    // The getters return references, so these pointers lead to the page's cached colours. They are
    // taken after the scope above, when the cache has been refreshed.
    const ColourRgba* actual[6] = { &page.screenColour(), &page.backgroundColour(), &page.lineColour(),
        &page.fillColour(), &page.textColour(), &page.warningColour() };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i]->red, expected[i].red);
        EXPECT_EQ(actual[i]->green, expected[i].green);
        EXPECT_EQ(actual[i]->blue, expected[i].blue);
        EXPECT_EQ(actual[i]->alpha, 255);
    }
    EXPECT_EQ(page.defaultFont().pointSize, 18);

    int changes = 0;
    std::vector<unsigned> numbers;
    setup.screen().pageChanged.connect(
        static_cast<const vork::GuardedObject*>(nullptr), [&](unsigned short n) { numbers.push_back(n); });
    {
        SetupUndoScope scope(setup, vork::String("background"));
        page.item()->setColour(VID_BK_RGB, ColourRgba { 1, 2, 3, 255 });
        page.item()->insertUtf16(VID_COMMENT, vork::String("x"));
        // Nothing is signalled while the scope is open. Two values are changed in it, yet closing
        // it gives one signal, with page number 2.
        EXPECT_TRUE(numbers.empty());
        ++changes;
    }
    EXPECT_EQ(page.backgroundColour().green, 2);
    EXPECT_EQ(numbers, (std::vector<unsigned> { 2 }));

    // the page's own setters keep the cache and the item in step
    {
        SetupUndoScope scope(setup, vork::String("fill"));
        page.setColour(3, ColourRgba { 9, 8, 7, 255 });
        page.setDefaultFont(FontChoice { vork::String("Vizora"), 12, 1 });
    }
    // Red is in the lowest byte: red 9, green 8 and blue 7 are stored as 0x070809, and the alpha
    // of 255 is not part of the value.
    EXPECT_EQ(page.item()->getValueT<std::uint32_t>(VID_FILL_RGB, 0), 0x070809u);
    EXPECT_EQ(U(page.item()->getFont().face), "Vizora");
    // One undo takes back both setters, as they share a scope. The item has no fill or font value
    // again, and the cache must return to the defaults.
    doc.history.undo();
    EXPECT_EQ(page.fillColour().red, 0xFD);
    EXPECT_EQ(page.defaultFont().pointSize, 18);
}

TEST(Screens, DefaultContentAndGroups)
{
    Document doc;
    ::Setup& setup = *doc.setup;
    ScreenPage& page = *setup.screen().page(3);
    SetupItemPtr item = page.item();
    {
        SetupUndoScope scope(setup, vork::String("content"));
        // Page 3 gets a single gauge of kind 7 with the text "3.", the state counted as untouched,
        // whatever the template put there.
        item->childGroup(TID_GAUGE)->clear();
        SetupItemPtr text = item->appendChild(TID_GAUGE);
        text->insertValueT<std::uint16_t>(VID_GAUGE, 7);
        text->insertUtf16(VID_VARSTR, vork::String("3."));
    }
    EXPECT_TRUE(page.isDefaultContent());
    {
        SetupUndoScope scope(setup, vork::String("edit"));
        item->childItem(TID_GAUGE, 0)->insertUtf16(VID_VARSTR, vork::String("Oil"));
    }
    EXPECT_FALSE(page.isDefaultContent());
    doc.history.undo();
    EXPECT_TRUE(page.isDefaultContent());
    {
        SetupUndoScope scope(setup, vork::String("group"));
        // The new group is a gauge item of kind 38 with its own identifier: 128 bits written as 32
        // upper-case hex digits without dashes.
        SetupItemPtr group = page.createGroupNode(vork::String("Needles"));
        EXPECT_EQ(group->getValueT<std::uint16_t>(VID_GAUGE, 0), 38);
        EXPECT_EQ(U(group->name()), "Needles");
        std::string uuid;
        group->getUtf8(VID_UUID_STR, uuid);
        EXPECT_EQ(uuid.size(), 32u);
        EXPECT_EQ(uuid.find_first_not_of("0123456789ABCDEF"), std::string::npos) << uuid;
    }
    // The text is "3." again after the undo, so it is the added group alone that makes the content
    // no longer default.
    EXPECT_FALSE(page.isDefaultContent());
    {
        SetupUndoScope scope(setup, vork::String("events"));
        // The group may be absent, in which case there is nothing to clear; no list and an empty
        // list both mean no events.
        if (SetupGroupPtr events = item->childGroup(TID_KEYPAD_EVENT))
            events->clear();
    }
    EXPECT_FALSE(page.hasKeypadEvents());
    {
        SetupUndoScope scope(setup, vork::String("event"));
        item->appendChild(TID_KEYPAD_EVENT);
    }
    EXPECT_TRUE(page.hasKeypadEvents());
}

// Each of the six colours is written to its own value; a number outside them changes nothing.
TEST(Screens, SetColourWritesOneOfTheSix)
{
    Document doc;
    ::Setup& setup = *doc.setup;
    ScreenPage& page = *setup.screen().page(2);
    const std::uint16_t vids[6] = { VID_SCREEN_RGB, VID_BK_RGB, VID_LINE_RGB, VID_FILL_RGB, VID_TEXT_RGB,
        VID_WARNING_RGB };
    // Runs one step past each end of the valid range 0 to 5, so -1 and 6 test that a bad number is
    // ignored.
    for (int which = -1; which <= 6; ++which) {
        SCOPED_TRACE(which);
        std::uint32_t before[6];
        // A missing value reads as 0xDEAD both before and after, so "unchanged" also covers values
        // that are not stored.
        for (int i = 0; i < 6; ++i)
            before[i] = page.item()->getValueT<std::uint32_t>(vids[i], 0xDEAD);
        // Each pass has its own red, from 39 to 46, so a colour left by an earlier pass cannot be
        // mistaken for the new one.
        const std::uint8_t red = static_cast<std::uint8_t>(40 + which);
        {
            SetupUndoScope scope(setup, vork::String("colour"));
            page.setColour(which, ColourRgba { red, 5, 6, 255 });
        }
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(page.item()->getValueT<std::uint32_t>(vids[i], 0xDEAD),
                i == which ? 0x060500u + red : before[i])
                << i;
        if (which >= 0 && which < 6) {
            const ColourRgba* cached[6] = { &page.screenColour(), &page.backgroundColour(), &page.lineColour(),
                &page.fillColour(), &page.textColour(), &page.warningColour() };
            EXPECT_EQ(cached[which]->red, red);
        }
    }
}

// Default content is one text gauge that shows the screen's number and a full stop.
TEST(Screens, DefaultContentIsOneTextGaugeWithTheNumber)
{
    Document doc;
    ::Setup& setup = *doc.setup;
    ScreenPage& page = *setup.screen().page(3);
    SetupItemPtr item = page.item();
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::uint16_t, const char*>> gauges; ///< kind, text (null: none)
        bool expected;
    };
    // The first row is the accepted content, and each other row departs from it in one respect, so
    // a failure names the condition that broke.
    const Case cases[] = {
        { "number", { { 7, "3." } }, true },
        { "no gauge", {}, false },
        { "two gauges", { { 7, "3." }, { 7, "3." } }, false },
        { "other kind", { { 8, "3." } }, false },
        { "no text", { { 7, nullptr } }, false },
        { "other number", { { 7, "4." } }, false },
        { "no stop", { { 7, "3" } }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SetupUndoScope scope(setup, vork::String("content"));
            // Passing true makes the list if it is missing, so it can be cleared safely of the
            // previous case's gauges.
            item->childGroup(TID_GAUGE, true)->clear();
            for (const auto& [kind, text] : c.gauges) {
                SetupItemPtr gauge = item->appendChild(TID_GAUGE);
                gauge->insertValueT<std::uint16_t>(VID_GAUGE, kind);
                // Null leaves the text value out, which is a different state from an empty text.
                if (text)
                    gauge->insertUtf16(VID_VARSTR, vork::String(text));
            }
        }
        EXPECT_EQ(page.isDefaultContent(), c.expected);
    }
}

} // namespace
