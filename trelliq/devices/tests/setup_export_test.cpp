// The export of a saved setup: the preparation of its private copy (fonts, disabled and invalid items,
// merged channels, page events), the logger schedule and logger setup, and what is reported.
#include "trelliq/devices/setup_export.h"

#include <gtest/gtest.h>

#include "../../setup/tests/store_helpers.h"
#include "image_test_util.h"
#include "trelliq/devices/device_task.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/setup_builder.h"

namespace {

using namespace imagetest;
using setuptest::add;
using Level = vork::logging::Level;

// Keeps every message in arrival order as a level and its UTF-8 text, so that the tests can
// compare whole lists of warnings as well as look for one line.
class Messages : public Display::TaskMsgDelegate
{
public:
    void message(Level level, const vork::String& text) override { lines.emplace_back(level, vork::toUtf8(text)); }
    // The level and the whole text must both match: a prefix, or the same text at another level,
    // does not count.
    bool has(Level level, const std::string& text) const
    {
        return std::find(lines.begin(), lines.end(), std::make_pair(level, text)) != lines.end();
    }
    // The result keeps the order of arrival, on which the tests that compare a whole list rely.
    std::vector<std::string> texts(Level level) const
    {
        std::vector<std::string> out;
        for (const auto& [l, t] : lines)
            if (l == level)
                out.push_back(t);
        return out;
    }
    std::vector<std::pair<Level, std::string>> lines;
};

// Deletes the value from the item and, by recursion, from everything below it. The logger tests
// call it on the root before they add rates of their own, since a later call would delete those
// too.
void stripValue(StoreItem* item, std::uint16_t vid)
{
    CBX_deleteValue(item, vid);
    // The first call, without a buffer, gives the number of types. The parentheses matter: they
    // make that number the vector's length, where braces would make it an element.
    std::vector<std::uint16_t> types(CBX_getTypeList(item, nullptr, 0));
    if (!types.empty())
        CBX_getTypeList(item, types.data(), static_cast<std::uint32_t>(types.size()));
    // The recursion takes away values and no items, so the indices of the loop stay valid while it
    // runs.
    for (std::uint16_t tid : types)
        for (std::uint32_t i = 0; i < CBX_getItemCount(item, tid); ++i)
            stripValue(CBX_getItem(item, tid, i), vid);
}

// A plain search for the bytes, with no regard to where an entry begins, so a short part could
// match by chance; the callers pass whole names or several entries in a row.
bool contains(const Bytes& image, const Bytes& part)
{
    return std::search(image.begin(), image.end(), part.begin(), part.end()) != image.end();
}

/// A new setup of the display type-8 model, made by the default setup builder.
class SetupExport : public ::testing::Test
{
protected:
    // Also called by hand inside the loops of some tests to start over with a fresh store. That
    // replaces the session and the display but leaves the messages, the image and the name counter
    // as they were.
    void SetUp() override
    {
        info.init(8);
        // A second call destroys the former session here, so no item pointer from an earlier round
        // may be used after it.
        session = std::make_unique<Calbrin5::LegacySession>();
        SetupBuilder(*session, EQUIP_VX24, info).buildNew();
        SetupBuilder(*session, EQUIP_VX24, info).addPredefined();
        display = CBX_getItem(session->root(), EQUIP_VX24, 0);
        // Called by the framework, a failure here skips the test body; called by hand, it only
        // returns from SetUp, as an ASSERT leaves just the function it stands in.
        ASSERT_NE(display, nullptr);
    }
    // The callers use the result unchecked, so they may pass only numbers of pages that the built
    // setup has.
    StoreItem* page(std::uint16_t number) const { return CBX_findShallow(display, TID_SCREEN_PAGES, VID_IDNUM, &number); }
    // The page gets its number and nothing else. It comes after the built pages, which the order
    // of the warnings in the font page test depends on.
    StoreItem* addPage(std::uint16_t number)
    {
        StoreItem* p = add(display, TID_SCREEN_PAGES);
        put<std::uint16_t>(p, VID_IDNUM, number);
        return p;
    }
    std::filesystem::path setupFile() const { return folder.path("setup.qel"); }
    // An ASSERT in a helper ends the helper alone: after a failed save the test is marked as
    // failed, but run() goes on to the export.
    void save()
    {
        // Held in a named variable because pathParams gets a bare pointer to the text, which has
        // to stay valid until the save is done.
        const std::u16string path = setupFile().u16string();
        ASSERT_TRUE(session->save(Calbrin5::pathParams(path.c_str())).ok());
    }
    /// Opens the logger setup an export wrote.
    static bool openLogger(Calbrin5::LegacySession& logger, const Display::ExportedSetupInfo& info)
    {
        const std::u16string path = std::filesystem::path(vork::toUtf8(info.loggerSetupFile)).u16string();
        return logger.open(Calbrin5::pathParams(path.c_str())).ok();
    }
    // Saves the session unless the test did so, exports the saved file and reads the image back
    // into the fixture, where schedule(), millisecs() and headerCount() look at it.
    std::pair<Display::Error, Display::ExportedSetupInfo> run(bool logger = false, bool newFormat = false)
    {
        // Saving again would rewrite the file, and a test that noted its bytes and time before the
        // export would then compare against the wrong state.
        if (!saved)
            save();
        Display::ExportSetupParams params;
        params.setupPath = vork::String::fromUtf8(setupFile().string().data(), setupFile().string().size());
        params.withLoggerSetup = logger;
        params.newLoggerFormat = newFormat;
        params.messages = &messages;
        // Each call gives a new name, export-1.tmp, then export-2.tmp and so on. The counter runs
        // on through repeated rounds, so an image and a logger setup of one test do not share a
        // file.
        params.tempFileName = [this] {
            const std::string name = folder.path("export-" + std::to_string(++names) + ".tmp").string();
            return vork::String::fromUtf8(name.data(), name.size());
        };
        auto result = Display::exportSetupImage(params, renderer);
        // An export that reports no image file leaves the bytes of the previous one in place, so a
        // test has to check the result before it looks at the image.
        if (!result.second.imageFile.empty())
            image = readFile(vork::toUtf8(result.second.imageFile));
        return result;
    }
    /// The schedule stored in the "LOGGER" gauge of the image: its data words.
    std::vector<std::uint16_t> schedule() const
    {
        // VID_DATA_SIZE, its u32, then VID_DATA and the words; the LOGGER gauge is the one that has them.
        for (std::size_t i = 20; i + 12 < image.size(); ++i)
            if (word(image, i) == VID_DATA_SIZE && word(image, i + 6) == VID_DATA) {
                // The size counts bytes. For the schedule 0x0103, 0x00FF, 0xFFFF it is 6, and the
                // loop reads words at k = 0, 2 and 4; size 0 gives no words.
                const std::uint32_t size = dword(image, i + 2);
                std::vector<std::uint16_t> words;
                for (std::uint32_t k = 0; k + 1 < size; k += 2)
                    words.push_back(word(image, i + 8 + k));
                return words;
            }
        return {};
    }
    /// The VID_MILLISECS entry near the schedule (the same gauge record).
    std::optional<std::uint16_t> millisecs() const
    {
        // Goes on byte by byte, as entries have different lengths and no alignment, and asks for
        // both ids at their distance of six bytes to make a chance match unlikely.
        for (std::size_t i = 20; i + 12 < image.size(); ++i)
            if (word(image, i) == VID_DATA_SIZE && word(image, i + 6) == VID_DATA) {
                // The window reaches 64 bytes to either side of the schedule. With the size entry
                // at 500 and 6 bytes of data it runs from 436 up to 578. The cap at four bytes
                // before the end keeps the tag and its value inside the image.
                const std::size_t end = std::min(image.size() - 4, i + 8 + dword(image, i + 2) + 64);
                // The test for i > 64 keeps the unsigned subtraction from wrapping round to a huge
                // start.
                for (std::size_t k = i > 64 ? i - 64 : 0; k < end; ++k)
                    if (word(image, k) == VID_MILLISECS)
                        return word(image, k + 2);
                // An empty optional is unequal to every number, so the comparison with the
                // expected tick fails when the entry is not there.
                return std::nullopt;
            }
        return std::nullopt;
    }
    /// A count of the image header.
    std::uint16_t headerCount(std::uint16_t tag) const
    {
        // The counts are pairs of two words, a tag and a number, from byte 20 up to a zero tag. A
        // tag that is not in the list gives 0, the same as a count of zero.
        for (std::size_t i = 20; word(image, i) != 0; i += 4)
            if (word(image, i) == tag)
                return word(image, i + 2);
        return 0;
    }
    // The rate is an index, not a frequency: in the schedule cases 6 goes with 10 Hz, 1 with 500
    // Hz and 2 with 200 Hz.
    StoreItem* addAnalogue(std::uint16_t id, std::uint8_t rate)
    {
        StoreItem* input = add(display, TID_A2D, ("A" + std::to_string(id)).c_str());
        put<std::uint16_t>(input, VID_IDNUM, id);
        put<std::uint8_t>(input, VID_ABS_RATE, rate);
        return input;
    }

    ScratchFolder folder;
    DisplayModelInfo info;
    std::unique_ptr<Calbrin5::LegacySession> session;
    // Points into the store of the session, which owns the item; good until SetUp makes the next
    // session.
    StoreItem* display = nullptr;
    FakeRenderer renderer;
    Messages messages;
    // The image of the last run that reported one.
    Bytes image;
    int names = 0;
    bool saved = false; ///< the test saved the setup itself
};

// The export prepares a copy, so the saved setup must keep both its bytes and its time, even
// though a disabled output is dropped on the way.
TEST_F(SetupExport, WritesTheImageAndLeavesTheSetupFileAsItWas)
{
    // A font that the test names itself, so that its one rendering can be told from those of the
    // built setup.
    StoreItem* gauge = add(page(1), TID_GAUGE, "Speed");
    putText(gauge, VID_FONT, "Face");
    put<std::uint16_t>(gauge, VID_FONT_POINT_SIZE, 20);
    add(display, TID_OUTPUT, "Off");
    put<std::uint8_t>(CBX_findShallowUtf8(display, TID_OUTPUT, VID_NAME, "Off"), VID_ENABLED, 0);
    // Saved here and flagged, so that the bytes and time noted next belong to the very file that
    // the export opens.
    save();
    saved = true;
    const Bytes before = readFile(setupFile());
    const auto modified = std::filesystem::last_write_time(setupFile());

    const auto [error, info] = run(true, false);
    ASSERT_TRUE(error.ok()) << vork::toUtf8(error.text());
    EXPECT_EQ(readFile(setupFile()), before);
    EXPECT_EQ(std::filesystem::last_write_time(setupFile()), modified);

    ASSERT_FALSE(info.imageFile.empty());
    EXPECT_EQ(info.imageSize, image.size());
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 16), Bytes({ 'V', 'x', '9', '9', ' ', 'v', '3', '.', '0', '0', ' ', 'f', 'i', 'l', 'e', 0x1A }));
    // Each rendered font takes 8 + 2688 + 56 = 2752 bytes, so two fonts would give 5504.
    EXPECT_EQ(info.fontTableBytes, renderer.rendered.size() * (8u + 12 * 224 + 14 * 4));
    // Exactly one: the font is rendered, and not once more for another use.
    EXPECT_EQ(std::count(renderer.rendered.begin(), renderer.rendered.end(), FontDescriptor { L"Face", 20, 0 }), 1);
    EXPECT_FALSE(info.loggerSetupFile.empty());
    EXPECT_TRUE(std::filesystem::exists(vork::toUtf8(info.loggerSetupFile)));

    const std::vector<std::string> progress = messages.texts(Level::Info);
    const std::vector<std::string> steps { "Checking font usage...", "Building font tables...", "Building record table...",
        "Removing disabled channels...", "Optimizing setup...", "Removing unused/invalid items from setup...",
        "Fixup sensors...", "Screen cleanup...", "Exporting setup binary...", "Setup exported successfully." };
    // Each search starts at the previous hit, which proves the order of the steps while other
    // messages may stand between them. The texts all differ, so no two steps can share a line.
    auto at = progress.begin();
    for (const std::string& step : steps) {
        SCOPED_TRACE(step);
        at = std::find(at, progress.end(), step);
        ASSERT_NE(at, progress.end());
    }
    // The first line names the setup and the last one the image, so the path comes even after the
    // message of success.
    EXPECT_EQ(progress.front(), "Exporting setup: " + setupFile().string());
    EXPECT_EQ(progress.back(), vork::toUtf8(info.imageFile));
    EXPECT_TRUE(messages.has(Level::Info, "Setup export: Removed disabled output: Off"));
}

// A page change whose target is disabled has to lead to an enabled page, while a target that is
// enabled, or 0, goes out unchanged.
TEST_F(SetupExport, PageChangeEventsGoToEnabledPages)
{
    // This leaves 1 and 3 enabled among the pages from 1 to 6: target 2 moves on to 3, and target
    // 5, with 6 disabled as well, comes round to 1.
    for (std::uint16_t n : { 2, 4, 5, 6 })
        put<std::uint8_t>(page(n), VID_ENABLED, 0);
    // Enabled and numbered after the disabled 5 and 6, yet the event for page 5 is expected to go
    // to page 1, not here; only the event that names 7 itself does.
    addPage(7);
    put<std::uint8_t>(page(253), VID_ENABLED, 0);
    for (std::uint16_t target : { 5, 2, 7, 0 }) {
        StoreItem* event = add(page(1), TID_KEYPAD_EVENT);
        put<std::uint8_t>(event, VID_EVENT_TYPE, 6);
        put<std::uint16_t>(event, VID_COUNT, target);
        // The priority marks the event by its original target, 905 for page 5, so its record can
        // still be found after the target has been replaced.
        put<std::uint16_t>(event, VID_PRIORITY, static_cast<std::uint16_t>(900 + target));
    }
    ASSERT_TRUE(run().first.ok());
    // Each key record holds its event type, its target and its priority in that order.
    for (auto [priority, target] : { std::pair<int, int> { 905, 1 }, { 902, 3 }, { 907, 7 }, { 900, 0 } }) {
        SCOPED_TRACE(priority);
        // Words go out low byte first: priority 905 is 0x0389 and gives 0x89, 0x03. The target's
        // high byte is written as 0, which holds for the small page numbers used here.
        EXPECT_TRUE(contains(image, { 0x72, 0x04, 6, 0x11, 0x04, std::uint8_t(target), 0, 0x1E, 0x04,
                                        std::uint8_t(priority), std::uint8_t(priority >> 8) }));
    }
    // One message for each of these pages; the test expects none in particular for page 253.
    for (std::uint16_t n : { 2, 4, 5, 6 })
        EXPECT_TRUE(messages.has(Level::Info, "Setup export: Disabling screen: " + std::to_string(n)));
}

// Disabling a page empties its record but does not remove it, so the number of pages stays the
// same.
TEST_F(SetupExport, DisabledPageKeepsItsRecordWithoutGaugesOrKeys)
{
    StoreItem* p = page(3);
    // Without a gauge to begin with, the count of 0 in the image would prove nothing; the key
    // added next serves the same end.
    ASSERT_GT(CBX_getItemCount(p, TID_GAUGE), 0u);
    add(p, TID_KEYPAD_EVENT);
    put<std::uint8_t>(p, VID_ENABLED, 0);
    const std::uint32_t pages = CBX_getItemCount(display, TID_SCREEN_PAGES);
    ASSERT_TRUE(run().first.ok());
    EXPECT_TRUE(messages.has(Level::Info, "Setup export: Disabling screen: 3"));
    EXPECT_EQ(headerCount(TID_SCREEN_PAGES), pages) << "every page keeps its record";
    // The record of page 3: no gauges, no keys, then its values with page number 3.
    bool found = false;
    // Two zero counts in a row could belong to any page without content, so the page number must
    // also turn up within the 40 bytes from there.
    for (std::size_t i = 24; i + 16 < image.size() && !found; ++i)
        found = word(image, i) == TID_GAUGE && word(image, i + 2) == 0 && word(image, i + 4) == TID_KEYPAD_EVENT
            && word(image, i + 6) == 0 && !findEntry(Bytes(image.begin() + long(i), image.begin() + long(i) + 40), VID_IDNUM, 3).empty();
    EXPECT_TRUE(found);
}

// An output is invalid when what it refers to is gone, so removing B makes A invalid in turn. The
// removal has to repeat until a pass finds nothing more.
TEST_F(SetupExport, InvalidMathOutputsGoUntilNoneIsLeft)
{
    // Both store orders are tried. With A ahead of B a single pass would look at A while B still
    // exists, and would leave A behind.
    for (bool aFirst : { true, false }) {
        SCOPED_TRACE(aFirst);
        SetUp();
        // The list of warnings is compared whole, so those of the first round have to go.
        messages.lines.clear();
        StoreItem* maths = add(display, TID_MATHS, "Expr");
        StoreItem* missing = add(display, TID_OUTPUT, "Missing");
        // The names follow the wanted store order, and the swap below makes a the output called
        // "A" in both rounds.
        StoreItem* a = add(display, TID_OUTPUT, aFirst ? "A" : "B");
        StoreItem* b = add(display, TID_OUTPUT, aFirst ? "B" : "A");
        if (!aFirst)
            std::swap(a, b);
        for (StoreItem* o : { a, b })
            CBX_createReference(o, 65, VID_NAME, maths);
        CBX_createReference(a, 1, VID_NAME, b);
        // B stands on the output that is deleted next, A stands on B: the warnings therefore name
        // B first in either order.
        CBX_createReference(b, 1, VID_NAME, missing);
        CBX_deleteItem(missing);
        ASSERT_TRUE(run().first.ok());
        EXPECT_EQ(messages.texts(Level::Warning),
            (std::vector<std::string> { "Setup export: Removed invalid output: B", "Setup export: Removed invalid output: A" }));
    }
}

// The gauges of page 0x7FFF list the smooth fonts. One stays if a checked page uses its font, and
// a gauge that asks for a font not listed there loses its flag.
TEST_F(SetupExport, FontPageKeepsOnlyTheFontsInUse)
{
    StoreItem* fonts = addPage(0x7FFF);
    putText(add(fonts, TID_GAUGE, "Used"), VID_FONT, "Smooth");
    putText(add(fonts, TID_GAUGE, "Unused"), VID_FONT, "Lonely");
    StoreItem* smooth = add(page(1), TID_GAUGE, "S");
    putText(smooth, VID_FONT, "Smooth");
    put<std::uint8_t>(smooth, VID_ANTI_ALIASED_FONT, 1);
    // Its font is not on the font page, so the flag is expected to go.
    StoreItem* missing = add(page(2), TID_GAUGE, "M");
    putText(missing, VID_FONT, "Nowhere");
    put<std::uint8_t>(missing, VID_ANTI_ALIASED_FONT, 1);
    // Page 0 does not count as a user: "Lonely" is drawn here, yet the font page's gauge "Unused"
    // is still removed.
    StoreItem* onPageZero = add(page(0), TID_GAUGE, "Z");
    putText(onPageZero, VID_FONT, "Lonely");
    put<std::uint8_t>(onPageZero, VID_ANTI_ALIASED_FONT, 1);
    StoreItem* dangling = add(page(1), TID_GAUGE, "D");
    StoreItem* ghost = add(display, TID_OUTPUT, "Ghost");
    // The reference is made first and its target deleted after, which leaves the gauge with the
    // name of an output that does not exist.
    CBX_createReference(dangling, 1, VID_NAME, ghost);
    CBX_deleteItem(ghost);

    ASSERT_TRUE(run().first.ok());
    // The whole list is compared, so gauge "M" must lose its flag without a warning.
    EXPECT_EQ(messages.texts(Level::Warning),
        (std::vector<std::string> { "Setup export: Removed invalid output reference: Ghost",
            "Setup export: Removed invalid gauge: Unused" }))
        << "pages in store order";
    // Only the gauge whose font is on the font page keeps its flag (and page 0's, which is not checked).
    std::size_t flags = 0;
    // A match adds 1: the id and then the one-byte value 1. The two expected are those of "S" and
    // "Z".
    for (std::size_t i = 20; i + 3 <= image.size(); ++i)
        flags += word(image, i) == VID_ANTI_ALIASED_FONT && image[i + 2] == 1;
    EXPECT_EQ(flags, 2u);
    // The font page's gauge that a page uses goes out marked in use, with the one-byte value 1.
    const Bytes inUse { std::uint8_t(VID_ITEM_IN_USE & 0xFF), std::uint8_t(VID_ITEM_IN_USE >> 8), 1 };
    // Counts the places where the three bytes occur; the search resumes one byte after each hit.
    std::size_t marked = 0;
    for (auto at = image.begin(); (at = std::search(at, image.end(), inUse.begin(), inUse.end())) != image.end(); ++at)
        ++marked;
    EXPECT_EQ(marked, 1u);
}

// The two generated outputs differ in nothing but their names. The later one goes, and the gauge
// that used it is pointed at the one that stays.
TEST_F(SetupExport, IdenticalGeneratedOutputsAreMerged)
{
    StoreItem* scalar = add(display, TID_SCALAR, "Scale");
    StoreItem* base = add(display, TID_OUTPUT, "Base");
    CBX_setUtf8(base, VID_UUID_STR, "0123456789ABCDEF0123456789ABCDEF");
    std::vector<StoreItem*> generated;
    for (const char* name : { "Gen One", "Gen Two" }) {
        StoreItem* g = add(display, TID_OUTPUT, name);
        put<std::uint8_t>(g, VID_AUTO, 1);
        put<std::uint8_t>(g, VID_HX_MOD_TYPE, 2);
        put<std::uint16_t>(g, VID_IDNUM, 40);
        CBX_createReference(g, 65, VID_NAME, scalar);
        CBX_createReference(g, 1, VID_NAME, base);
        generated.push_back(g);
    }
    // One gauge for each output, so that two references go into the image whose record indices can
    // be compared.
    CBX_createReference(add(page(1), TID_GAUGE, "X"), 1, VID_NAME, generated[0]);
    CBX_createReference(add(page(1), TID_GAUGE, "Y"), 1, VID_NAME, generated[1]);
    ASSERT_TRUE(run().first.ok());
    EXPECT_FALSE(contains(image, { 'G', 'e', 'n', ' ', 'T', 'w', 'o' }));
    // The name entry of a reference: its id, the length 8 for seven letters and a zero, the text,
    // then the id of the record index. The index itself is the word that follows.
    const Bytes one { 0x0F, 0x04, 8, 'G', 'e', 'n', ' ', 'O', 'n', 'e', 0, 0x40, 0x1F };
    std::vector<std::uint16_t> indices;
    for (auto it = image.begin(); (it = std::search(it, image.end(), one.begin(), one.end())) != image.end(); ++it)
        indices.push_back(word(image, std::size_t(it - image.begin()) + one.size()));
    // Two hits, one from each gauge: an output's own record carries its name under another id and
    // does not match.
    ASSERT_EQ(indices.size(), 2u);
    EXPECT_EQ(indices[0], indices[1]);
}

// Two identical generated outputs over one generated output: the duplicate goes, what both stand on
// stays for the one that is kept, its record in the image and the kept one's reference to it.
TEST_F(SetupExport, MergingKeepsTheGeneratedOutputBothDuplicatesStandOn)
{
    StoreItem* scalar = add(display, TID_SCALAR, "Scale");
    StoreItem* base = add(display, TID_OUTPUT, "Base");
    CBX_setUtf8(base, VID_UUID_STR, "0123456789ABCDEF0123456789ABCDEF");
    // Everything but the name and the source is the same, so two outputs made from one source are
    // duplicates.
    const auto generated = [&](const char* name, StoreItem* from) {
        StoreItem* g = add(display, TID_OUTPUT, name);
        put<std::uint8_t>(g, VID_AUTO, 1);
        put<std::uint8_t>(g, VID_HX_MOD_TYPE, 2);
        put<std::uint16_t>(g, VID_IDNUM, 40);
        CBX_createReference(g, 65, VID_NAME, scalar);
        CBX_createReference(g, 1, VID_NAME, from);
        return g;
    };
    // It shares the values of the other two but stands on the base and not on itself, so it is not
    // their duplicate.
    StoreItem* inner = generated("Inner", base);
    // The order of these two statements decides which output stays: "Gen One" is in the store
    // first.
    CBX_createReference(add(page(1), TID_GAUGE, "X"), 1, VID_NAME, generated("Gen One", inner));
    CBX_createReference(add(page(1), TID_GAUGE, "Y"), 1, VID_NAME, generated("Gen Two", inner));
    ASSERT_TRUE(run().first.ok());
    EXPECT_FALSE(contains(image, { 'G', 'e', 'n', ' ', 'T', 'w', 'o' }));
    EXPECT_TRUE(contains(image, { 'G', 'e', 'n', ' ', 'O', 'n', 'e' }));
    // the reference by name and index, then the output's own record
    const Bytes name { 'I', 'n', 'n', 'e', 'r' };
    std::vector<std::size_t> at;
    // Notes where every occurrence begins: the first is the reference held by "Gen One", the
    // second the name in the record of "Inner".
    for (auto it = image.begin(); (it = std::search(it, image.end(), name.begin(), name.end())) != image.end(); ++it)
        at.push_back(std::size_t(it - image.begin()));
    ASSERT_EQ(at.size(), 2u) << "the output Gen One stands on is no longer in the image";
    // Five letters and the zero take six bytes, so the id of the index is at offset 6 and the
    // index at 8.
    ASSERT_EQ(word(image, at[0] + 6), 0x1F40u);
    EXPECT_NE(word(image, at[0] + 8), 0xFFFFu) << "the reference to it points nowhere";
}

// Two chains of 258 generated outputs under two gauges, alike but for the last link: their first
// outputs compare equal (the comparison looks 256 links deep), so the second chain goes as far as the
// walk along it reaches, 256 outputs; the logger setup, which keeps every scaled output, still holds
// the two past that.
TEST_F(SetupExport, AMergedChainGoesAsFarAsTheWalkReaches)
{
    StoreItem* scalar = add(display, TID_SCALAR, "Scale");
    StoreItem* base = add(display, TID_OUTPUT, "Base");
    CBX_setUtf8(base, VID_UUID_STR, "0123456789ABCDEF0123456789ABCDEF");
    // Builds from the far end: link 257 stands on the base, link 0 on link 1. What it returns is
    // link 0, the one a gauge refers to.
    const auto chain = [&](char letter, std::uint16_t lastId) {
        StoreItem* from = base;
        for (int i = 257; i >= 0; --i) {
            char name[8];
            std::snprintf(name, sizeof name, "%c%03d", letter, i);
            StoreItem* g = add(display, TID_OUTPUT, name);
            put<std::uint8_t>(g, VID_AUTO, 1);
            put<std::uint8_t>(g, VID_HX_MOD_TYPE, 2);
            // The ids differ in the last link alone, 257 steps below the first, which is one step
            // further than the comparison looks.
            put<std::uint16_t>(g, VID_IDNUM, i == 257 ? lastId : 40);
            CBX_createReference(g, 65, VID_NAME, scalar);
            CBX_createReference(g, 1, VID_NAME, from);
            from = g;
        }
        return from;
    };
    // Made first, so the K chain is the one that stays and the D chain is the one to go.
    CBX_createReference(add(page(1), TID_GAUGE, "X"), 1, VID_NAME, chain('K', 40));
    CBX_createReference(add(page(1), TID_GAUGE, "Y"), 1, VID_NAME, chain('D', 41));
    const auto [error, info] = run(true);
    ASSERT_TRUE(error.ok()) << vork::toUtf8(error.text());
    Calbrin5::LegacySession logger;
    ASSERT_TRUE(openLogger(logger, info));
    StoreItem* top = CBX_getItem(logger.root(), EQUIP_VX24, 0);
    ASSERT_NE(top, nullptr);
    std::vector<std::string> second;
    int first = 0;
    for (std::uint32_t i = 0; i < CBX_getItemCount(top, TID_OUTPUT); ++i) {
        char name[16] = {};
        CBX_getUtf8(CBX_getItem(top, TID_OUTPUT, i), VID_NAME, name, sizeof name);
        first += name[0] == 'K';
        if (name[0] == 'D')
            second.push_back(name);
    }
    // The chain that stays keeps all its links, from 0 to 257.
    EXPECT_EQ(first, 258);
    // Links 0 to 255 of the D chain are the 256 removed. The two left come in store order, and as
    // the chain was built from its far end, 257 precedes 256.
    EXPECT_EQ(second, (std::vector<std::string> { "D257", "D256" }));
}

// The failure is returned as an error with the path in its text, not thrown, and no image is
// reported.
TEST_F(SetupExport, MissingSetupFileFails)
{
    Display::ExportSetupParams params;
    // The length goes with the text: 12 bytes for the folder and 6 for the file name.
    params.setupPath = vork::String::fromUtf8("/nonexistent/x.qel", 18);
    params.messages = &messages;
    const auto [error, info] = Display::exportSetupImage(params, renderer);
    EXPECT_EQ(error.code, Display::Failed);
    EXPECT_EQ(vork::toUtf8(error.message), "Failed to open setup \"/nonexistent/x.qel\"");
    EXPECT_TRUE(info.imageFile.empty());
}

// A schedule lists the channels to read in each tick, as 0x0100 plus the id for the inputs used
// here. 0x00FF closes a tick and 0xFFFF the whole schedule.
TEST_F(SetupExport, LoggerSchedules)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::uint16_t, std::uint8_t>> inputs; // id, rate index
        std::vector<std::uint16_t> schedule;
        std::uint16_t tick;
    };
    // 500 Hz is every 2 ms and 200 Hz every 5 ms, so the tick is 1 ms and the pattern repeats
    // after 10. Input 1 comes in ticks 0, 2, 4, 6 and 8, input 2 in ticks 0 and 5. With nothing
    // logged, one empty tick is left.
    const std::vector<Case> cases {
        { "one 10 Hz channel", { { 3, 6 } }, { 0x0103, 0x00FF, 0xFFFF }, 100 },
        { "500 and 200 Hz", { { 1, 1 }, { 2, 2 } },
            { 0x101, 0x102, 0xFF, 0xFF, 0x101, 0xFF, 0xFF, 0x101, 0xFF, 0x102, 0xFF, 0x101, 0xFF, 0xFF, 0x101, 0xFF, 0xFF,
                0xFFFF },
            1 },
        { "nothing logged", {}, { 0x00FF, 0xFFFF }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Has to come before the inputs are added: any rate of the built setup would put further
        // codes into the schedule.
        stripValue(session->root(), VID_ABS_RATE);
        for (const auto& [id, rate] : c.inputs)
            addAnalogue(id, rate);
        const auto [error, info] = run(true, false);
        ASSERT_TRUE(error.ok()) << vork::toUtf8(error.text());
        EXPECT_EQ(schedule(), c.schedule);
        EXPECT_EQ(millisecs(), c.tick);
    }
}

// The logger setup is cut down to what logging needs: one page, no bitmaps or font tables, and no
// output that shows a picture.
TEST_F(SetupExport, LoggerSetupHoldsPageZeroAndPlainOutputs)
{
    for (bool newFormat : { false, true }) {
        SCOPED_TRACE(newFormat ? "new format" : "old format");
        SetUp();
        StoreItem* bitmap = add(display, TID_BITMAP, "Logo");
        CBX_createReference(add(display, TID_OUTPUT, "Picture"), 65, VID_NAME, bitmap);
        StoreItem* scale = add(display, TID_SCALAR, "Scale");
        CBX_createReference(add(display, TID_OUTPUT, "Scaled"), 65, VID_NAME, scale);
        const auto [error, info] = run(true, newFormat);
        ASSERT_TRUE(error.ok()) << vork::toUtf8(error.text());
        Calbrin5::LegacySession logger;
        ASSERT_TRUE(openLogger(logger, info));
        StoreItem* top = CBX_getItem(logger.root(), EQUIP_VX24, 0);
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(CBX_getItemCount(top, TID_SCREEN_PAGES), 1u);
        // 99 is returned when the page has no number, so such a page cannot pass for page 0.
        EXPECT_EQ(get<std::uint16_t>(CBX_getItem(top, TID_SCREEN_PAGES, 0), VID_IDNUM, 99), 0);
        EXPECT_EQ(CBX_getItemCount(top, TID_BITMAP), 0u);
        EXPECT_EQ(CBX_getItemCount(top, TID_FONT_TABLE), 0u);
        EXPECT_EQ(CBX_findShallowUtf8(top, TID_OUTPUT, VID_NAME, "Picture"), nullptr);
        // The newer logger reads channels through their CAN signal only.
        EXPECT_EQ(CBX_findShallowUtf8(top, TID_OUTPUT, VID_NAME, "Scaled") != nullptr, !newFormat);
    }
}

// The scalars and outputs of an external equipment join the logger's display only when that
// equipment has outputs of its own.
TEST_F(SetupExport, LoggerSetupTakesTheChannelsOfEquipmentWithOutputs)
{
    // The bus gets a scalar and an output, the equipment added below a scalar alone, so the output
    // is what tells them apart.
    StoreItem* bus = CBX_getItem(session->root(), EQUIP_EXTERNAL, 0);
    ASSERT_NE(bus, nullptr);
    add(bus, TID_SCALAR, "Bus Scale");
    add(bus, TID_OUTPUT, "Bus Output");
    StoreItem* idle = add(session->root(), EQUIP_EXTERNAL, "Idle");
    add(idle, TID_SCALAR, "Idle Scale");
    const auto [error, info] = run(true, false);
    ASSERT_TRUE(error.ok()) << vork::toUtf8(error.text());
    Calbrin5::LegacySession logger;
    ASSERT_TRUE(openLogger(logger, info));
    StoreItem* top = CBX_getItem(logger.root(), EQUIP_VX24, 0);
    ASSERT_NE(top, nullptr);
    // Searched under the display, not under the bus, since the scalar is expected to have moved
    // there.
    EXPECT_NE(CBX_findShallowUtf8(top, TID_SCALAR, VID_NAME, "Bus Scale"), nullptr);
    EXPECT_EQ(CBX_findShallowUtf8(top, TID_SCALAR, VID_NAME, "Idle Scale"), nullptr);
}

// Two signals of one CAN message become one source in the logger setup. An output that used the
// second is pointed at the first and takes over the position of its own signal.
TEST_F(SetupExport, NewLoggerReadsSignalsThroughTheirMessage)
{
    stripValue(session->root(), VID_ABS_RATE);
    StoreItem* bus = CBX_getItem(session->root(), EQUIP_EXTERNAL, 0);
    ASSERT_NE(bus, nullptr);
    std::vector<StoreItem*> sources;
    for (auto [name, start, length] : { std::tuple<const char*, int, int> { "Sig A", 0, 8 }, { "Sig B", 16, 16 } }) {
        StoreItem* source = add(bus, TID_SOURCE, name);
        // The same code for both sources makes them parts of one message.
        put<std::uint16_t>(source, VID_CAN_OUTPUT, 0x123 << 5);
        put<std::uint8_t>(source, VID_ABS_RATE, 3);
        put<std::uint8_t>(source, VID_CAN_DBC_START_BIT, std::uint8_t(start));
        put<std::uint8_t>(source, VID_CAN_DBC_LENGTH, std::uint8_t(length));
        put<std::uint8_t>(source, VID_CAN_DBC_DATA_TYPE, 1);
        put<std::uint8_t>(source, VID_BOOL, 1);
        CBX_setUtf8(source, VID_UUID_STR, start == 0 ? "A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0" : "B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1");
        sources.push_back(source);
    }
    StoreItem* scale = add(display, TID_SCALAR, "Scale");
    // Oil finds its signal by identity: re-pointed, it keeps that key
    for (auto [name, source, key] : { std::tuple<const char*, StoreItem*, std::uint32_t> { "Water", sources[0], VID_NAME },
             { "Oil", sources[1], VID_UUID_STR } }) {
        StoreItem* output = add(display, TID_OUTPUT, name);
        CBX_createReference(output, 65, VID_NAME, scale);
        // Checked because the test depends on the key: "Oil" must start out with a reference by
        // identity for the later check to mean something.
        ASSERT_TRUE(CBX_createReference(output, 1, key, source));
    }
    const auto [error, info] = run(true, true);
    ASSERT_TRUE(error.ok()) << vork::toUtf8(error.text());
    Calbrin5::LegacySession logger;
    ASSERT_TRUE(openLogger(logger, info));
    StoreItem* top = CBX_getItem(logger.root(), EQUIP_VX24, 0);
    StoreItem* loggedBus = CBX_getItem(logger.root(), EQUIP_EXTERNAL, 0);
    EXPECT_NE(CBX_findShallowUtf8(loggedBus, TID_SOURCE, VID_NAME, "Sig A"), nullptr) << "the message's first source";
    EXPECT_EQ(CBX_findShallowUtf8(loggedBus, TID_SOURCE, VID_NAME, "Sig B"), nullptr);
    StoreItem* oil = CBX_findShallowUtf8(top, TID_OUTPUT, VID_NAME, "Oil");
    ASSERT_NE(oil, nullptr);
    // "Oil" now refers to "Sig A", though it was made with "Sig B".
    EXPECT_EQ(setuptest::nameOf(CBX_getReference(oil, 1)), "Sig A");
    EXPECT_EQ(CBX_getReferenceVid(oil, 1), std::uint32_t(VID_UUID_STR));
    // Start bit 16 and length 16 are the layout of "Sig B". Without them on the output, "Oil"
    // would read the bits of "Sig A".
    EXPECT_EQ(get<std::uint8_t>(oil, VID_CAN_DBC_START_BIT), 16);
    EXPECT_EQ(get<std::uint8_t>(oil, VID_CAN_DBC_LENGTH), 16);
    EXPECT_EQ(get<std::uint8_t>(oil, VID_LITTLE_ENDIAN), 1);
    StoreItem* representative = CBX_findShallowUtf8(loggedBus, TID_SOURCE, VID_NAME, "Sig A");
    // "Sig A" fills byte 0 and "Sig B" bytes 2 and 3. Bits 0 to 3 of the mask are set, so the
    // unused byte 1 is covered as well.
    EXPECT_EQ(get<std::uint32_t>(representative, VID_BYTE_MASK), 0x0Fu) << "bytes 0 to 3 (an even count)";
}

// Sensor definitions lie inside the outputs' links and are copied to the display: one copy for
// each identity, and one for a definition that has none.
TEST_F(SetupExport, SensorDefinitionsAreCopiedOncePerIdentity)
{
    const char* identity = "00112233445566778899AABBCCDDEEFF";
    for (const char* name : { "Oil Pressure", "Fuel Pressure" }) {
        StoreItem* link = add(add(display, TID_OUTPUT, name), TID_SENSOR_LIBRARY);
        // The link names the type of the definition that it holds.
        put<std::uint16_t>(link, VID_REF, TID_FUNCTION);
        StoreItem* definition = add(link, TID_FUNCTION, "Sender");
        CBX_setUtf8(definition, VID_UUID_STR, identity);
    }
    // Another identity of the same length is another sensor.
    StoreItem* otherLink = add(add(display, TID_OUTPUT, "Water Temperature"), TID_SENSOR_LIBRARY);
    put<std::uint16_t>(otherLink, VID_REF, TID_FUNCTION);
    CBX_setUtf8(add(otherLink, TID_FUNCTION, "Other Sender"), VID_UUID_STR, "FFEEDDCCBBAA99887766554433221100");
    StoreItem* anonymous = add(add(display, TID_OUTPUT, "Third"), TID_SENSOR_LIBRARY);
    put<std::uint16_t>(anonymous, VID_REF, TID_FUNCTION);
    add(anonymous, TID_FUNCTION, "No identity");
    const auto [error, info] = run(true, false);
    ASSERT_TRUE(error.ok()) << vork::toUtf8(error.text());

    // The logger setup is a copy of the prepared setup: the copies are there.
    Calbrin5::LegacySession logger;
    ASSERT_TRUE(openLogger(logger, info));
    // The originals sit two levels further down, so the functions directly under the display are
    // the copies.
    StoreItem* top = CBX_getItem(logger.root(), EQUIP_VX24, 0);
    int withIdentity = 0, other = 0, without = 0;
    for (std::uint32_t i = 0; i < CBX_getItemCount(top, TID_FUNCTION); ++i) {
        StoreItem* f = CBX_getItem(top, TID_FUNCTION, i);
        withIdentity += setuptest::nameOf(f) == "Sender";
        other += setuptest::nameOf(f) == "Other Sender";
        without += setuptest::nameOf(f) == "No identity";
    }
    EXPECT_EQ(withIdentity, 1);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(without, 1);
}

// The limit is 256 logged CAN outputs. Going over it fails the logger setup, but only after the
// image is written with a schedule of the first 256.
TEST_F(SetupExport, TooManyLoggedCanOutputsFailTheLoggerSetup)
{
    stripValue(session->root(), VID_ABS_RATE);
    StoreItem* bus = CBX_getItem(session->root(), EQUIP_EXTERNAL, 0);
    ASSERT_NE(bus, nullptr);
    // One more than the limit, each with a code of its own from 0x100 upwards.
    for (int i = 0; i < 257; ++i) {
        StoreItem* source = add(bus, TID_SOURCE, ("Out " + std::to_string(i)).c_str());
        put<std::uint8_t>(source, VID_ABS_RATE, 9);
        put<std::uint16_t>(source, VID_CAN_OUTPUT, static_cast<std::uint16_t>(0x100 + i));
    }
    const auto [error, info] = run(true, false);
    // An error and an image file come back together here, so a caller cannot take the error to
    // mean that there is no image.
    EXPECT_EQ(error.code, Display::Failed);
    EXPECT_NE(vork::toUtf8(error.message).find("256"), std::string::npos);
    EXPECT_FALSE(info.imageFile.empty()) << "the image itself was written";
    EXPECT_TRUE(info.loggerSetupFile.empty());
    // No code repeats: the first 256 are scheduled once each.
    std::vector<std::uint16_t> codes = schedule();
    // The marks that close a tick repeat by design and would look like duplicates.
    std::erase_if(codes, [](std::uint16_t c) { return c == 0xFF || c == 0xFFFF; });
    // adjacent_find compares neighbours, so equal codes have to be brought together first.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes.size(), 256u);
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
}

} // namespace
