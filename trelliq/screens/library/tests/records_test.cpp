// The library's records: the cached file record's XML form (byte for byte), its refusals, the
// thumbnail height rule, folded comparison and the orderings of the sort modes and of listings.
#include "trelliq/screens/library/library_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <wx/gdicmn.h>

#include "trelliq/screens/library/dir_source.h"
#include "trelliq/screens/library/library_sort.h"
#include "trelliq/screens/library/library_source.h"
#include "vork/base/exception.h"

namespace {

// Checks the library's value types and comparison rules, mostly in memory: only the golden text
// and the zero-size case go to the disk. sampleRecord feeds written, and readText parses that text
// again, so a change to the sample also changes what the golden file must hold. FakeItem is an
// item with fixed answers, which lets the sorting and file-ending rules run on chosen names,
// paths, times and pages. The table-driven tests name the running case with SCOPED_TRACE, so a
// failure tells which row broke.
vork::String S(const char* text)
{
    // The length comes from strlen, so the text ends at its first NUL. The test of embedded NULs
    // builds its strings from wide literals with an explicit length instead.
    return vork::String::fromUtf8(text, std::strlen(text));
}

// A file that cannot be opened gives an empty string, not an error, so a missing golden file shows
// up as a mismatch against empty text.
std::string readFile(const std::string& path)
{
    // Binary mode keeps line endings as they are stored. Text mode would change them on Windows
    // and the comparison would no longer be byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

// The two pages carry opposite flags, so a flag that is dropped or swapped between reading and
// writing shows up in at least one of them.
ScreenLibraryCacheData sampleRecord()
{
    ScreenLibraryCacheData record;
    // The ampersand, like the angle brackets in the notes, has to be escaped in XML, so the round
    // trip also proves the escaping.
    record.path = S("/data/setups/race & road.qorvx7");
    // Too large for a double to hold exactly: near this size doubles are 16 apart, so a detour
    // through floating point would lose the final 1.
    record.modified = 133000000000000001ull;
    record.hash = "0123456789abcdef0123456789abcdef01234567";
    record.notes = S("Two <pages>");
    record.screen_size = { 800, 480 };
    ScreenLibraryPageData first;
    first.page = 1;
    first.image_hash = "89abcdef0123456789abcdef0123456789abcdef";
    first.name = S("Main");
    first.comment = S("laps");
    first.tags = S("Door;Race");
    first.favourite = true;
    ScreenLibraryPageData second;
    // The largest unsigned 16-bit number, the top of the range for a page number.
    second.page = 65535;
    second.name = S("Spare");
    // The opposite of a new page's value, so a lost attribute would read back as true and be
    // noticed.
    second.enabled = false;
    second.used = true;
    second.is_default = true;
    second.has_events = true;
    record.pages = { first, second };
    return record;
}

// The record comes in by value, so a const original can be passed and compared afterwards,
// whatever write does to its copy.
std::string written(ScreenLibraryCacheData record)
{
    std::ostringstream out;
    record.write(out);
    return out.str();
}

// Reading starts from a new record, so whatever the text leaves out keeps its initial value. An
// exception from read passes through to the caller, which the refusal tests rely on.
ScreenLibraryCacheData readText(const std::string& text)
{
    std::istringstream in(text);
    ScreenLibraryCacheData record;
    record.read(in);
    return record;
}

TEST(CacheRecord, IsWrittenAsTheGoldenDocument)
{
    const std::string text = written(sampleRecord());
    const std::string golden = readFile(QOR_TEST_DATA "/library/cache_record.xml");
    // On a mismatch the whole produced document is printed, which makes it easy to compare with
    // the stored one.
    EXPECT_EQ(text, golden) << text;
}

TEST(CacheRecord, ReadsBackWhatItWrote)
{
    const ScreenLibraryCacheData original = sampleRecord();
    const ScreenLibraryCacheData back = readText(written(original));
    EXPECT_EQ(back.path, original.path);
    EXPECT_EQ(back.modified, original.modified);
    EXPECT_EQ(back.hash, original.hash);
    EXPECT_EQ(back.notes, original.notes);
    EXPECT_EQ(back.screen_size.width, 800);
    EXPECT_EQ(back.screen_size.height, 480);
    // An assertion that ends the test, because the next lines index both pages and would read past
    // the end of a shorter list.
    ASSERT_EQ(back.pages.size(), 2u);
    // Compares whole pages through their own equality operator. That the operator looks at each
    // field is shown by the next test.
    EXPECT_TRUE(back.pages[0] == original.pages[0]);
    EXPECT_TRUE(back.pages[1] == original.pages[1]);
}

// Guards the page's equality operator: each row alters a single field, so a field left out of the
// comparison fails under its own name.
TEST(CacheRecord, PagesDifferWhenAnyOneFieldDiffers)
{
    const ScreenLibraryPageData base = sampleRecord().pages[0];
    EXPECT_TRUE(base == base);
    // A field added to the page needs a row here, otherwise nothing tells that the comparison
    // forgot it.
    const std::pair<const char*, std::function<void(ScreenLibraryPageData&)>> changes[] = {
        { "page", [](ScreenLibraryPageData& d) { d.page = 2; } },
        { "image hash", [](ScreenLibraryPageData& d) { d.image_hash = "00"; } },
        { "name", [](ScreenLibraryPageData& d) { d.name = S("Other"); } },
        { "comment", [](ScreenLibraryPageData& d) { d.comment = S("other"); } },
        { "tags", [](ScreenLibraryPageData& d) { d.tags = S("Door"); } },
        { "favourite", [](ScreenLibraryPageData& d) { d.favourite = !d.favourite; } },
        { "used", [](ScreenLibraryPageData& d) { d.used = !d.used; } },
        { "default", [](ScreenLibraryPageData& d) { d.is_default = !d.is_default; } },
        { "events", [](ScreenLibraryPageData& d) { d.has_events = !d.has_events; } },
        { "enabled", [](ScreenLibraryPageData& d) { d.enabled = !d.enabled; } },
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // A fresh copy for each row. With one shared copy the changes would pile up, and an
        // ignored field would be hidden by the differences made before it.
        ScreenLibraryPageData other = base;
        change(other);
        EXPECT_FALSE(other == base);
        // Asked in both directions, since equality has to be symmetric.
        EXPECT_FALSE(base == other);
    }
}

TEST(CacheRecord, ReadsEveryItemWhateverTheLengthSays)
{
    // The length claims nine items and two follow. The reader must go by the items present:
    // neither stop early nor add empty pages to reach nine.
    const ScreenLibraryCacheData back = readText(
        "<TrelSetupCacheData path=\"p\"><screen_size width=\"10\" height=\"20\"/>"
        "<pages length=\"9\"><item page=\"3\" name=\"a\"/><item page=\"4\"/></pages></TrelSetupCacheData>");
    ASSERT_EQ(back.pages.size(), 2u);
    EXPECT_EQ(back.pages[0].page, 3);
    EXPECT_EQ(back.pages[0].name, S("a"));
    EXPECT_TRUE(back.pages[1].enabled) << "a missing attribute keeps the new page's value";
    EXPECT_FALSE(back.pages[1].favourite);
}

TEST(CacheRecord, ADocumentWithoutTheRecordIsRefusedOnlyForItsSize)
{
    // no record element: the record stays new, whose 0 x 0 size is then refused
    EXPECT_THROW(readText("<other/>"), vork::InternalException);
}

TEST(CacheRecord, RefusesAZeroScreenSizeWhenReadAndWhenWritten)
{
    // Each dimension is zero once alone and once together with the other, so a check that refused
    // only 0 x 0 would fail the first two rows.
    struct Case
    {
        const char* name;
        int width;
        int height;
    };
    for (const Case& c : { Case { "zero width", 0, 480 }, Case { "zero height", 800, 0 }, Case { "both", 0, 0 } }) {
        SCOPED_TRACE(c.name);
        const std::string text = "<TrelSetupCacheData><screen_size width=\"" + std::to_string(c.width)
            + "\" height=\"" + std::to_string(c.height) + "\"/></TrelSetupCacheData>";
        // A try block in place of EXPECT_THROW, because the message is checked as well as the
        // type.
        try {
            readText(text);
            // Reached only when readText returned normally, that is, when the zero size was
            // accepted.
            ADD_FAILURE() << "read a zero size";
        } catch (const vork::InternalException& error) {
            EXPECT_STREQ(error.what(), "Invalid screen_size in cache file");
        }
        // The rest of the sample is valid, so the size is the only reason left for save to refuse
        // it.
        ScreenLibraryCacheData record = sampleRecord();
        record.screen_size = { c.width, c.height };
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "record-zero.xml";
        // Clears what an earlier run may have left, so that the existence check below speaks of
        // this save alone. Removing a file that is not there is no error.
        std::filesystem::remove(file);
        // The refusal has to come before the file is opened: a check made later would leave an
        // empty or partial file behind.
        EXPECT_THROW(record.save(vork::String(file.string())), vork::InternalException);
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written";
    }
}

TEST(CacheRecord, ANewPageIsEnabledAndNothingElse)
{
    const ScreenLibraryPageData page;
    EXPECT_TRUE(page.enabled);
    // The flags are joined with or, so a single one that starts out set fails the line.
    EXPECT_FALSE(page.favourite || page.used || page.is_default || page.has_events);
    EXPECT_EQ(page.page, 0);
    EXPECT_TRUE(page.image_hash.empty() && page.name.empty() && page.tags.empty() && page.comment.empty());
}

// A given width fixes the height through the screen's aspect, a given height can only lower that
// result, and the screen's own height is the upper limit.
TEST(ThumbnailHeight, FollowsTheRequestAndNeverScalesUp)
{
    struct Case
    {
        const char* name;
        wxSize requested;
        wxSize screen;
        int height;
    };
    // Worked from the rows: 100 wide on 800 x 480 gives 100 * 480 / 800 = 60, a requested height
    // of 50 lowers that to 50, and one of 500 leaves it at 60. A width of 1600 would give 960 and
    // is cut to 480. A width of 0 gives the full 480 even when a height of 50 is asked for.
    const Case cases[] = {
        { "width keeps the aspect", { 100, -1 }, { 800, 480 }, 60 },
        { "no width, tall request", { -1, 1000 }, { 800, 480 }, 480 },
        { "0 x 0 is full height", { 0, 0 }, { 800, 480 }, 480 },
        { "no width but a height is full height too", { 0, 50 }, { 800, 480 }, 480 },
        { "height below the width's", { 100, 50 }, { 800, 480 }, 50 },
        { "height above the width's", { 100, 500 }, { 800, 480 }, 60 },
        { "wide request is capped", { 1600, -1 }, { 800, 480 }, 480 },
        { "default screen", { 320, -1 }, { 640, 480 }, 240 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(thumbnailHeight(c.requested, c.screen), c.height);
    }
}

TEST(FoldedCompare, IgnoresCaseOnlyAndKeepsPrefixesFirst)
{
    struct Case
    {
        const char* name;
        const char* a;
        const char* b;
        int sign;
    };
    // The accented and Greek rows are spelled as UTF-8 bytes, which is what S reads. In the prefix
    // row "ab" and "AB" tie once folded, so the shorter text goes first.
    const Case cases[] = {
        { "ascii case", "door", "DOOR", 0 },
        { "latin-1 case", "\xc3\x84rger", "\xc3\xa4rger", 0 },
        { "greek case", "\xce\xa9", "\xcf\x89", 0 },
        { "order", "Apple", "banana", -1 },
        { "prefix first", "ab", "AB c", -1 },
        { "longer after", "abc", "ab", 1 },
        { "digits", "a1", "a2", -1 },
    };
    // Reduces the result to -1, 0 or 1, because only its sign is tested, not its size.
    auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sign(compareFolded(S(c.a), S(c.b))), c.sign);
    }
    // The explicit length of 3 keeps the NUL and the letter after it. A comparison that stopped at
    // the NUL would see "a" on both sides and return 0.
    const vork::String withNul(L"a\0b", 3);
    EXPECT_LT(compareFolded(withNul, vork::String(L"a\0c", 3)), 0) << "embedded NUL characters are compared past";
}

// Capital letters of the Latin, Greek and Cyrillic blocks fold to their small letters; the ends of
// each block and the characters beside them that have no case stay as they are.
TEST(FoldedCompare, EachCapitalFoldsToItsSmallLetter)
{
    // The capitals do not follow one rule. In 0x100 to 0x137 the even code is the capital, from
    // 0x139 to 0x148 the odd one, and from 0x14A the even one again, so 0x138 and 0x149 stay as
    // they are. 0x178 folds back to 0xFF, out of its block. Cyrillic moves by 0x50 from 0x400 to
    // 0x40F, but by 0x20 from 0x410 to 0x42F.
    const struct
    {
        wchar_t from, to;
    } cases[]
        = { { L'A', L'a' }, { L'Z', L'z' }, { L'@', L'@' }, { L'[', L'[' }, { L'a', L'a' }, { L'0', L'0' },
              { 0xC0, 0xE0 }, { 0xC4, 0xE4 }, { 0xDE, 0xFE }, { 0xD7, 0xD7 }, { 0xBF, 0xBF }, { 0xDF, 0xDF },
              { 0x100, 0x101 }, { 0x101, 0x101 }, { 0x136, 0x137 }, { 0x138, 0x138 }, { 0x139, 0x13A },
              { 0x147, 0x148 }, { 0x148, 0x148 }, { 0x149, 0x149 }, { 0x14A, 0x14B }, { 0x176, 0x177 },
              { 0x178, 0xFF }, { 0x179, 0x17A }, { 0x17D, 0x17E }, { 0x17E, 0x17E }, { 0x17F, 0x17F },
              { 0x391, 0x3B1 }, { 0x3A9, 0x3C9 }, { 0x3A2, 0x3A2 }, { 0x390, 0x390 }, { 0x3B1, 0x3B1 },
              { 0x400, 0x450 }, { 0x40F, 0x45F }, { 0x410, 0x430 }, { 0x42F, 0x44F }, { 0x430, 0x430 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "U+" << unsigned(c.from));
        EXPECT_EQ(unsigned(foldCase(c.from)), unsigned(c.to));
    }
}

// A plain item for the orderings.
class FakeItem final : public ScreenLibraryItem
{
public:
    // The name is kept both in name_ and in the page data, so name() and pageData().name agree, as
    // sorting code may read either.
    FakeItem(const char* name, const char* path, std::uint64_t modified, std::uint16_t page)
        : name_(S(name)), path_(S(path)), modified_(modified)
    {
        data_.page = page;
        data_.name = name_;
    }
    std::uint16_t pageId() const override { return data_.page; }
    const vork::String& name() const override { return name_; }
    const vork::String& path() const override { return path_; }
    vork::String tooltip() const override { return name_; }
    std::uint64_t modified() const override { return modified_; }
    const ScreenLibraryPageData& pageData() const override { return data_; }
    bool getThumbnail(wxBitmap&, const wxSize&) override { return false; }
    void assignTo(ScreenPage&) override { }

private:
    vork::String name_;
    vork::String path_;
    std::uint64_t modified_;
    ScreenLibraryPageData data_;
};

// Gives each item as name and page, such as "b/2", so that items with equal names can still be
// told apart. The pointers are borrowed; the items must outlive the call.
std::vector<std::string> sortedNames(ScreenLibrarySortMode mode, std::vector<FakeItem*> items)
{
    // A stable sort keeps tied items in the order they came in. The test of equal names relies on
    // this to detect that neither item sorts before the other.
    std::stable_sort(items.begin(), items.end(), [mode](FakeItem* a, FakeItem* b) { return sortsBefore(mode, *a, *b); });
    std::vector<std::string> names;
    for (FakeItem* item : items)
        names.push_back(vork::toUtf8(item->name()) + "/" + std::to_string(item->pageId()));
    return names;
}

TEST(SortModes, OrderItemsAsEachModeSays)
{
    // Two items share a file and two share a time, so each mode meets a tie it has to settle by
    // page.
    FakeItem b("b", "/x/one.qorvx7", 20, 2);
    FakeItem a("A", "/x/one.qorvx7", 10, 1);
    FakeItem c("c", "/x/Two.vxscreen", 20, 1);
    using V = std::vector<std::string>;
    struct Case
    {
        const char* name;
        ScreenLibrarySortMode mode;
        V expected;
    };
    // With times 20, 10 and 20, both date modes put c/1 before b/2, since equal times go by
    // ascending page in either direction. In the file modes "one" sorts before "Two" only because
    // case is folded: by raw character codes the capital T would come first.
    const Case cases[] = {
        { "name ascending", ScreenLibrarySortMode::NameAsc, V { "A/1", "b/2", "c/1" } },
        { "name descending", ScreenLibrarySortMode::NameDesc, V { "c/1", "b/2", "A/1" } },
        { "oldest first", ScreenLibrarySortMode::DateAsc, V { "A/1", "c/1", "b/2" } },
        { "newest first, equal times by page", ScreenLibrarySortMode::DateDesc, V { "c/1", "b/2", "A/1" } },
        { "file ascending, pages in order", ScreenLibrarySortMode::FileNameAsc, V { "A/1", "b/2", "c/1" } },
        { "file descending, pages still in order", ScreenLibrarySortMode::FileNameDesc, V { "c/1", "A/1", "b/2" } },
    };
    for (const Case& c2 : cases) {
        SCOPED_TRACE(c2.name);
        // The input order b, a, c matches none of the expected lists, so a sort that did nothing
        // would fail in each row.
        EXPECT_EQ(sortedNames(c2.mode, { &b, &a, &c }), c2.expected);
    }
}

TEST(SortModes, NoItemSortsBeforeItselfOrBeforeOneOfTheSameName)
{
    FakeItem a("Pump", "/x/a.vxscreen", 10, 1);
    FakeItem b("PUMP", "/x/b.vxscreen", 10, 1);
    // The modes are walked by number, so a mode numbered above 6 is not reached by this loop.
    for (int value = 1; value <= 6; ++value) {
        const auto mode = static_cast<ScreenLibrarySortMode>(value);
        SCOPED_TRACE(vork::toUtf8(sortModeName(mode)));
        EXPECT_FALSE(sortsBefore(mode, a, a));
        EXPECT_FALSE(sortsBefore(mode, b, b));
    }
    for (ScreenLibrarySortMode mode : { ScreenLibrarySortMode::NameAsc, ScreenLibrarySortMode::NameDesc }) {
        SCOPED_TRACE(vork::toUtf8(sortModeName(mode)));
        // Both input orders must come out unchanged. If one item sorted before the other, one of
        // these two lines would see them swapped.
        EXPECT_EQ(sortedNames(mode, { &b, &a }), (std::vector<std::string> { "PUMP/1", "Pump/1" })) << "kept in order";
        EXPECT_EQ(sortedNames(mode, { &a, &b }), (std::vector<std::string> { "Pump/1", "PUMP/1" })) << "kept in order";
    }
}

TEST(SortModes, FileModesAreAStrictWeakOrderForNamesThatDifferInCase)
{
    // Two files whose paths differ only in case, each with pages 1 and 2. Folding alone ties the
    // paths, which is where file order and page order could contradict each other.
    FakeItem a1("a1", "/x/a.vxscreen", 0, 1);
    FakeItem a2("a2", "/x/a.vxscreen", 0, 2);
    FakeItem A1("A1", "/x/A.vxscreen", 0, 1);
    FakeItem A2("A2", "/x/A.vxscreen", 0, 2);
    const std::vector<FakeItem*> all { &a1, &a2, &A1, &A2 };
    for (ScreenLibrarySortMode mode : { ScreenLibrarySortMode::FileNameAsc, ScreenLibrarySortMode::FileNameDesc }) {
        SCOPED_TRACE(vork::toUtf8(sortModeName(mode)));
        // All 64 triples of the four items are tried. The standard sorts require an irreflexive
        // and transitive comparison, and their behaviour is undefined without it.
        for (FakeItem* x : all) {
            EXPECT_FALSE(sortsBefore(mode, *x, *x)) << "irreflexive";
            for (FakeItem* y : all)
                for (FakeItem* z : all)
                    if (sortsBefore(mode, *x, *y) && sortsBefore(mode, *y, *z))
                        EXPECT_TRUE(sortsBefore(mode, *x, *z)) << "transitive";
        }
        // pages of one file keep page order in both directions
        EXPECT_TRUE(sortsBefore(mode, a1, a2));
        // Getting the descending mode by swapping the two items would reverse the pages too, and
        // would fail here.
        EXPECT_TRUE(sortsBefore(mode, A1, A2));
        EXPECT_FALSE(sortsBefore(mode, a2, A1) && sortsBefore(mode, A1, a1)) << "files are not interleaved";
    }
}

TEST(SortModes, NamesReadBackAndUnknownNamesAreNone)
{
    for (int v = 0; v <= 6; ++v) {
        const auto mode = static_cast<ScreenLibrarySortMode>(v);
        // Writing a mode's name and reading it back must give the same mode, so two modes cannot
        // share one name.
        EXPECT_EQ(sortModeFromName(sortModeName(mode)), mode);
    }
    // Names are read without regard to case. Text that names no mode, empty text included, gives
    // None and no error.
    EXPECT_EQ(sortModeFromName(S("namedesc")), ScreenLibrarySortMode::NameDesc);
    EXPECT_EQ(sortModeFromName(S("Sideways")), ScreenLibrarySortMode::None);
    EXPECT_EQ(sortModeFromName(vork::String()), ScreenLibrarySortMode::None);
}

TEST(SortModes, EachModeHasTheLabelItsMenuShows)
{
    const std::pair<ScreenLibrarySortMode, const char*> labels[] = {
        { ScreenLibrarySortMode::None, "None" },
        { ScreenLibrarySortMode::NameAsc, "Screen Name (A-Z)" },
        { ScreenLibrarySortMode::NameDesc, "Screen Name (Z-A)" },
        { ScreenLibrarySortMode::DateAsc, "Modified Date (Least Recent)" },
        { ScreenLibrarySortMode::DateDesc, "Modified Date (Most Recent)" },
        { ScreenLibrarySortMode::FileNameAsc, "File Name (A-Z)" },
        { ScreenLibrarySortMode::FileNameDesc, "File Name (Z-A)" },
    };
    for (const auto& [mode, label] : labels) {
        SCOPED_TRACE(label);
        EXPECT_STREQ(sortModeLabel(mode), label);
    }
    // A value outside the enumeration gives an empty string, not a null pointer: EXPECT_STREQ
    // tells the two apart.
    EXPECT_STREQ(sortModeLabel(static_cast<ScreenLibrarySortMode>(99)), "");
}

// The exact ending .vxscreen makes the first group, and the rest follow as a second one.
// X.VXSCREEN therefore lands in the second group, after d because the names are folded: by raw
// codes the capital X would come before the small d.
TEST(FolderListing, ScreenFilesComeFirstWithTheirEndingInExactCase)
{
    std::vector<vork::String> paths { S("/f/c.vxscreen"), S("/f/B.qorvx7"), S("/f/X.VXSCREEN"), S("/f/a.vxscreen"),
        S("/f/d.qorvx7") };
    ScreenLibrarySourceDir::sortScreenFiles(paths);
    std::vector<std::string> out;
    for (const vork::String& p : paths)
        out.push_back(vork::toUtf8(p));
    EXPECT_EQ(out, (std::vector<std::string> { "/f/a.vxscreen", "/f/c.vxscreen", "/f/B.qorvx7", "/f/d.qorvx7",
                       "/f/X.VXSCREEN" }));
}

// A folder may hold names that differ in case only: they tie under folding, and a sort of many of
// them alone keeps every name once (a comparison that took a tie for "before" runs past the ends).
TEST(FolderListing, ManyNamesEqualButForCaseAreEachKeptOnce)
{
    std::vector<std::string> spellings;
    // Six letters give 2 to the power of 6, or 64, spellings, with one bit for each letter. Bits
    // 000101, for example, raise the first and third letters and give "AbCdef".
    for (unsigned bits = 0; bits < 64; ++bits) {
        std::string stem = "abcdef";
        for (unsigned i = 0; i < stem.size(); ++i)
            if (bits & (1u << i))
                stem[i] = static_cast<char>(stem[i] - 'a' + 'A');
        spellings.push_back("/f/" + stem + ".qorvx7");
    }
    std::vector<vork::String> paths;
    for (const std::string& name : spellings)
        paths.push_back(S(name.c_str()));
    ScreenLibrarySourceDir::sortScreenFiles(paths);
    std::vector<std::string> group;
    for (const vork::String& p : paths)
        group.push_back(vork::toUtf8(p));
    // The order among tied names is not part of the test. Sorting both lists by raw characters
    // leaves only the question whether each spelling is there exactly once.
    std::sort(group.begin(), group.end());
    std::sort(spellings.begin(), spellings.end());
    EXPECT_EQ(group, spellings);
}

TEST(ScreenFiles, TheEndingIsCaseSensitive)
{
    // The same rule that sorts X.VXSCREEN among the other files in the listing test: the ending
    // counts only in small letters.
    FakeItem lower("a", "/x/p.vxscreen", 0, 1);
    FakeItem upper("b", "/x/p.VXSCREEN", 0, 1);
    FakeItem setup("c", "/x/p.qorvx7", 0, 1);
    EXPECT_TRUE(isScreenFile(lower));
    EXPECT_FALSE(isScreenFile(upper));
    EXPECT_FALSE(isScreenFile(setup));
}

TEST(FolderSourceRows, BeforeItsFirstListingNoItemHasARow)
{
    // No refresh is called, so there are no entries yet. Lookups must still answer with -1 or
    // null, even though the context is null.
    ScreenLibrarySourceDir source(nullptr, S("/no/such/folder"), 0);
    FakeItem item("a", "/no/such/folder/a.vxscreen", 0, 1);
    EXPECT_EQ(source.count(), 0u);
    EXPECT_EQ(source.rowOf(&item), -1);
    EXPECT_EQ(source.getItem(0), nullptr);
}

TEST(FoldCase, CapitalsOfTheLatinAndGreekBlocksFoldToTheirSmallLetters)
{
    struct Case
    {
        unsigned in, out;
    };
    // Small letters such as 0x137, 0x13A and 0x14B are fed in too and must stay, so folding twice
    // gives the same as folding once. 0x2160 lies outside the blocks tested here and comes back
    // unchanged.
    const Case cases[] = {
        { 'A', 'a' }, { 'Z', 'z' }, { 'a', 'a' }, { '@', '@' }, { '[', '[' },
        { 0xC0, 0xE0 }, { 0xDE, 0xFE }, { 0xD7, 0xD7 }, { 0xDF, 0xDF },
        { 0x100, 0x101 }, { 0x101, 0x101 }, { 0x136, 0x137 }, { 0x137, 0x137 },
        { 0x139, 0x13A }, { 0x13A, 0x13A }, { 0x147, 0x148 }, { 0x148, 0x148 },
        { 0x14A, 0x14B }, { 0x14B, 0x14B }, { 0x176, 0x177 },
        { 0x178, 0xFF }, { 0x179, 0x17A }, { 0x17D, 0x17E }, { 0x17E, 0x17E },
        { 0x391, 0x3B1 }, { 0x3A9, 0x3C9 }, { 0x3A2, 0x3A2 }, { 0x3B1, 0x3B1 },
        { 0x410, 0x430 }, { 0x42F, 0x44F }, { 0x400, 0x450 }, { 0x40F, 0x45F }, { 0x430, 0x430 }, { 0x2160, 0x2160 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.in);
        EXPECT_EQ(static_cast<unsigned>(foldCase(static_cast<wchar_t>(c.in))), c.out);
    }
}

// Fixes the answers for "nothing there": null for an item, -1 for a row and 0 for a page number.
TEST(NullSource, HasNothingAndDoesNothing)
{
    ScreenLibrarySourceNull source;
    source.refresh();
    EXPECT_EQ(source.count(), 0u);
    EXPECT_EQ(source.getItem(0), nullptr);
    EXPECT_EQ(source.rowOf(nullptr), -1);
    EXPECT_EQ(source.rowFromPageId(1), -1);
    EXPECT_EQ(source.pageIdFromRow(0), 0);
}

} // namespace
