// The default setup builder: the structure of new setups, a completion pass that changes nothing the
// second time, the predefined channels, name migrations and repairs, timers, keys and lap timing.
#include "trelliq/setup/setup_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "store_helpers.h"
#include "trelliq/display/display_model.h"
#include "setupvocab/vocabulary.h"
#include "testing/testsupport.h"
#include "trelliq/setup/internal/setup_builder_steps.h"

namespace {

using setuptest::add;
using setuptest::childNames;
using setuptest::nameOf;

// Answers the fallback for a null item and whenever the store does not report exactly sizeof(T)
// bytes, so a wrong width looks like a missing value. Since the default fallback is 0, a test that
// expects a stored 0 passes another one, such as 9 or 99, where the difference matters.
template <class T> T get(StoreItem* item, std::uint16_t vid, T fallback = T {})
{
    T v {};
    return item && CBX_getValue(item, vid, &v, sizeof(T)) == sizeof(T) ? v : fallback;
}

// Writes exactly sizeof(T) bytes, so callers name T to match the value's width. Left to deduction,
// a literal such as 5 would be written as an int of four bytes.
template <class T> void put(StoreItem* item, std::uint16_t vid, T v)
{
    CBX_setValue(item, vid, &v, sizeof(T));
}

std::vector<std::uint16_t> vidsOf(StoreItem* item)
{
    // The first call, with no buffer, answers the count that sizes the vector; the second fills
    // it. The ids stay in the store's order, which GaugeValueOrder depends on, so they must not be
    // sorted here.
    std::vector<std::uint16_t> v(CBX_getValueList(item, nullptr, 0));
    if (!v.empty())
        CBX_getValueList(item, v.data(), static_cast<std::uint32_t>(v.size()));
    return v;
}

/// A setup in a session, with its display record.
class TestSetup
{
public:
    // The record is first filled for the display code and then changed by vary, so a test's
    // settings win over those of the type. The session stays empty until buildNew() or complete()
    // is called.
    explicit TestSetup(std::int16_t code, std::function<void(DisplayModelInfo&)> vary = {})
    {
        info.init(code);
        if (vary)
            vary(info);
    }
    void buildNew(std::uint16_t topType = EQUIP_VX24) { SetupBuilder(session, topType, info).buildNew(); }
    void complete(std::uint16_t topType = EQUIP_VX24)
    {
        // Runs the completion pass alone, also on a store that was never built. The builder is
        // made anew for each call, so a change to info between two calls takes effect in the next
        // pass.
        SetupBuilder(session, topType, info).addPredefined();
    }
    // The hash covers the whole store and is a quick test for "nothing changed"; dump() gives the
    // same answer as text, which shows where a difference lies.
    std::uint64_t hash() const { return CBX_getRootHash(session.handle()); }
    std::string dump() const { return setuptest::dump(session.root()); }

    // Finds an EQUIP_VX24 item only. A setup built with another top type has none, so the screen
    // package test fetches its top item itself.
    StoreItem* top() const { return CBX_getItem(session.root(), EQUIP_VX24, 0); }
    StoreItem* item(std::uint16_t tid, const char* name) const { return setuptest::child(top(), tid, name); }
    StoreItem* output(const char* name) const { return item(TID_OUTPUT, name); }
    // Looks the page up by its stored number and not by its position: in a type 8 setup page 253
    // is at index 7.
    StoreItem* page(std::uint16_t n) const { return CBX_findShallow(top(), TID_SCREEN_PAGES, VID_IDNUM, &n); }
    std::vector<int> pageNumbers() const
    {
        // The numbers come in stored order and not sorted, so tests can check the order of the
        // pages too. A page without a number is listed as 0.
        std::vector<int> out;
        for (std::uint32_t i = 0; i < CBX_getItemCount(top(), TID_SCREEN_PAGES); ++i)
            out.push_back(get<std::uint16_t>(CBX_getItem(top(), TID_SCREEN_PAGES, i), VID_IDNUM));
        return out;
    }
    /// The name of the item a reference of the output resolves to ("" for none).
    std::string target(StoreItem* from, std::uint16_t key) const
    {
        // The empty string stands for a null item, for no reference under the key and for a target
        // without a name. A test that has to tell these apart compares the items themselves.
        StoreItem* t = from ? CBX_getReference(from, key) : nullptr;
        return t ? nameOf(t) : "";
    }

    DisplayModelInfo info;
    Calbrin5::LegacySession session;
};

TEST(SetupBuilder, NewSetupForTheQorVx7)
{
    TestSetup s(8);
    s.buildNew();
    // The baseline is taken after one completion pass, because that pass may still add to a newly
    // built setup. From then on, another pass must leave both hash and text as they are.
    s.complete();
    const std::uint64_t first = s.hash();
    const std::string dumped = s.dump();
    s.complete();
    EXPECT_EQ(s.hash(), first);
    EXPECT_EQ(s.dump(), dumped);

    ASSERT_NE(s.top(), nullptr);
    EXPECT_EQ(get<std::uint16_t>(s.top(), VID_DISPLAY_TYPE), 8);
    EXPECT_EQ(s.pageNumbers(), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 253 }));
    StoreItem* page3 = s.page(3);
    // the page's number in its corner, named for what it shows
    StoreItem* label = setuptest::child(page3, TID_GAUGE, "Screen Number");
    ASSERT_NE(label, nullptr);
    char shown[16] = {};
    CBX_getUtf8(label, VID_VARSTR, shown, sizeof shown);
    EXPECT_STREQ(shown, "3.");
    EXPECT_EQ(get<std::uint16_t>(label, VID_GAUGE), 7);
    // The label is placed back from the far edges, 22 from 800 and 15 from 480, which gives 778
    // and 465.
    EXPECT_EQ(get<std::uint16_t>(label, VID_POSX), 800 - 22);
    EXPECT_EQ(get<std::uint16_t>(label, VID_POSY), 480 - 15);
    EXPECT_EQ(get<std::uint16_t>(label, VID_FONT_POINT_SIZE), 14);
    // Colours are packed with the first component in the low byte: 22 + 29 * 256 + 31 * 65536 is
    // 2039062. The splash text's 255 is therefore the first component at full and the other two at
    // 0.
    EXPECT_EQ(get<std::uint32_t>(page3, VID_BK_RGB), 22u + 29u * 256 + 31u * 65536);
    EXPECT_EQ(get<std::uint32_t>(page3, VID_FILL_RGB), 253u + 184u * 256 + 19u * 65536);
    StoreItem* splash = setuptest::child(s.page(253), TID_GAUGE, "Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(get<std::uint32_t>(splash, VID_TEXT_RGB), 255u);

    StoreItem* p0 = s.page(0);
    // The logger gauge must be the first on page 0, so this checks its position as well as its
    // presence.
    EXPECT_EQ(childNames(p0, TID_GAUGE).front(), "LOGGER");
    EXPECT_EQ(get<std::uint16_t>(setuptest::child(p0, TID_GAUGE, "LOGGER"), VID_GAUGE), 30); // the logger gauge
    StoreItem* eventGauge = setuptest::child(p0, TID_GAUGE, "EVENTMGR");
    EXPECT_EQ(get<std::uint16_t>(eventGauge, VID_GAUGE), 10);
    EXPECT_EQ(s.target(eventGauge, 1), "EVENT MGR");
    StoreItem* manager = s.output("EVENT MGR");
    EXPECT_EQ(s.target(manager, 65), "EVENT MGR");
    // The output and the item it refers to have the same name, so the name alone would also match
    // an output that referred to itself. The type tells them apart.
    EXPECT_EQ(CBX_getTid(CBX_getReference(manager, 65), nullptr), TID_EVENT_MGR);
    EXPECT_EQ(get<std::uint16_t>(manager, VID_IDNUM), 1);
    EXPECT_EQ(get<std::uint32_t>(manager, VID_EXT_CAN_CODE), 0x1801u);
    EXPECT_EQ(get<std::uint8_t>(manager, VID_PREDEFINED), 1);

    for (auto [tid, name] : { std::pair<std::uint16_t, const char*> { TID_INTEGRATOR, "Integrator" },
             { TID_IF_SENSOR, "If sensor" }, { TID_CASE, "Case sensor" },
             { TID_HISTORY_STRING, "History string" }, { TID_TOGGLE_SSR, "TOGGLE_SENSOR" },
             { TID_TIMEOUT_SSR, "Timeout Operation" }, { TID_ETA_SSR, "ETA_SSR" } })
        EXPECT_NE(s.item(tid, name), nullptr) << name;
    EXPECT_EQ(get<std::uint16_t>(s.item(TID_INTEGRATOR, "Integrator"), VID_OUTPUT_TYPE), 1);

    // Qor Vx7: logger, lap timing and shift LED, two CAN ports, its five buttons and the built-in GPS;
    // no A/D or speed inputs, no screen selector.
    for (const char* name : { "Log Status", "CAN 1 status", "CAN 2 status", "Log Status Raw", "Last Lap Time",
             "Fastest Lap Time Delta", "Current Page", "Time", "Count Up Timer", "Count Down Timer",
             "Battery Volts (Internal)", "Reset Button Hold", "Reset Button Status", "Night Mode Input Status",
             "Page Up Status", "Spare 1 Status", "Spare 2 Status", "GPSi_Status", "GPSi_Speed", "GPSi_Latitude" })
        EXPECT_NE(s.output(name), nullptr) << name;
    // Absence is checked as well: the pass must not make channels for inputs that the record of
    // this display does not have.
    for (const char* name : { "A00 Raw", "Speed 1 Raw", "Screen selector", "Select Button Status" })
        EXPECT_EQ(s.output(name), nullptr) << name;
    // the hold output filters the reset button's status
    EXPECT_EQ(s.target(s.output("Reset Button Hold"), 65), "Button Hold Filter");
    // Key 1 leads to the channel that is filtered and key 65 to the item that does the work. The
    // other outputs checked in these tests follow the same pattern, such as "A15 Raw" with its A/D
    // input and scalar.
    EXPECT_EQ(s.target(s.output("Reset Button Hold"), 1), "Reset Button Status");
    EXPECT_EQ(get<std::uint16_t>(setuptest::child(p0, TID_GAUGE, "Szq1LED"), VID_GAUGE), 32);
    // A CAN port takes two items in two places, a connection below the top item and an external
    // equipment item at the root, so both counts must be 2.
    EXPECT_EQ(CBX_getItemCount(s.top(), TID_CONNECTION), 2u);
    EXPECT_EQ(CBX_getItemCount(s.session.root(), EQUIP_EXTERNAL), 2u);
}

// Each user screen up to the last one carries its number as a label; the pages after it do not.
TEST(SetupBuilder, EveryUserScreenUpToTheLastIsNumbered)
{
    for (std::int16_t code : { 1, 4, 8, 9, 14 }) {
        SCOPED_TRACE(code);
        TestSetup s(code);
        s.buildNew();
        // The last page differs between display types, so the expectation is taken from the record
        // instead of being written out.
        const std::uint32_t last = s.info.lastPage();
        ASSERT_GT(last, 0u);
        ASSERT_NE(s.page(static_cast<std::uint16_t>(last)), nullptr);
        for (int n : s.pageNumbers()) {
            SCOPED_TRACE(n);
            const std::string text = std::to_string(n) + ".";
            StoreItem* label = setuptest::child(s.page(static_cast<std::uint16_t>(n)), TID_GAUGE, "Screen Number");
            // Compares presence in both directions: a missing label on pages 1 to last fails, and
            // so does a label on page 0 or on a page above last.
            EXPECT_EQ(label != nullptr, n >= 1 && static_cast<std::uint32_t>(n) <= last);
            if (label) {
                char shown[16] = {};
                CBX_getUtf8(label, VID_VARSTR, shown, sizeof shown);
                EXPECT_EQ(std::string(shown), text);
            }
        }
    }
}

/// One line per item, indented by depth: the type's name and each value as "NAME=text", in id order.
void describeTree(StoreItem* item, int depth, std::string& out)
{
    // An id that the vocabulary does not know is written as "#" and its number, so an unknown item
    // or value still shows up in the compared text.
    auto name = [](const char* known, std::uint32_t id) { return known ? std::string(known) : "#" + std::to_string(id); };
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + name(vocabulary::typeName(CBX_getTid(item, nullptr)), CBX_getTid(item, nullptr));
    std::vector<std::uint16_t> vids = vidsOf(item);
    // Sorting makes the text independent of the order in which the values were written. That order
    // has its own test, GaugeValueOrder.
    std::sort(vids.begin(), vids.end());
    for (std::uint16_t vid : vids) {
        std::vector<std::uint8_t> bytes(CBX_getValueSize(item, vid));
        if (!bytes.empty())
            CBX_getValue(item, vid, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        std::string text;
        char number[40];
        // The form depends on the declared type and the stored size together; where they do not
        // fit, the value falls through to hex and nothing is lost. On a little-endian machine the
        // bytes 2c 01 print as 300 for type 3, but as 2c01 for type 1.
        const int type = CBX_vidType(vid);
        if ((type == 1 || type == 2) && bytes.size() == 1) {
            text = std::to_string(bytes[0]);
        } else if (type == 3 && bytes.size() == 2) {
            text = std::to_string(get<std::uint16_t>(item, vid));
        } else if ((type == 4 || type == 10) && bytes.size() == 4) {
            // Printed as unsigned, so four bytes of ff appear as 4294967295.
            text = std::to_string(get<std::uint32_t>(item, vid));
        } else if ((type == 5 || type == 6) && bytes.size() == 8 && !(type == 5 && vid >= 13500)) {
            // Seventeen significant digits are enough to tell any two doubles apart, so even a
            // change in the last bit shows. Type 5 values with ids from 13500 up do not come here
            // and are written as hex.
            std::snprintf(number, sizeof number, "%.17g", get<double>(item, vid));
            text = number;
        } else if (type == 7 || type == 8 || type == 11) {
            // The added byte leaves room for the terminator, and going through c_str() afterwards
            // cuts the text there, so no padding reaches the output.
            std::string utf8(CBX_getUtf8(item, vid, nullptr, 0) + 1, '\0');
            CBX_getUtf8(item, vid, utf8.data(), static_cast<std::uint32_t>(utf8.size()));
            text = "\"" + std::string(utf8.c_str()) + "\"";
        } else {
            // Two digits per byte with no separator: 0a ff becomes 0aff. A value without bytes
            // leaves nothing after the equals sign.
            for (std::uint8_t b : bytes) {
                std::snprintf(number, sizeof number, "%02x", b);
                text += number;
            }
        }
        out += " " + name(vocabulary::valueName(vid), vid) + "=" + text;
    }
    out += "\n";
    std::vector<std::uint16_t> tids(CBX_getTypeList(item, nullptr, 0));
    if (!tids.empty())
        CBX_getTypeList(item, tids.data(), static_cast<std::uint32_t>(tids.size()));
    // Children follow in the store's order, by type and then by index. Unlike the order of the
    // values, the order of items is therefore part of the compared text, and a builder step that
    // moves an item changes it.
    for (std::uint16_t tid : tids)
        for (std::uint32_t i = 0, n = CBX_getItemCount(item, tid); i < n; ++i)
            describeTree(CBX_getItem(item, tid, i), depth + 1, out);
}

// A new, completed setup of each display type, every item and value as written, compared whole with
// the reviewed text in tests/data/new_setups (a differing tree is written to build/new_setups).
TEST(SetupBuilder, NewSetupsOfEachDisplayTypeAsWritten)
{
    for (std::int16_t code : { 1, 3, 4, 5, 6, 8, 9, 14, 17 }) {
        SCOPED_TRACE(code);
        TestSetup s(code);
        s.buildNew();
        s.complete();
        std::string actual;
        // The external equipment comes first and then the top item, both at depth 0. The root
        // itself is not written.
        for (std::uint32_t i = 0, n = CBX_getItemCount(s.session.root(), EQUIP_EXTERNAL); i < n; ++i)
            describeTree(CBX_getItem(s.session.root(), EQUIP_EXTERNAL, i), 0, actual);
        ASSERT_NE(s.top(), nullptr);
        describeTree(s.top(), 0, actual);
        const std::string file = "new_setup_type" + std::to_string(code) + ".txt";
        const std::filesystem::path golden = std::filesystem::path(QOR_TEST_DATA) / "new_setups" / file;
        // A missing reference text counts as empty. A display type added to the list therefore
        // fails at first and leaves its tree in the build folder, ready to be read and adopted.
        const std::string expected = std::filesystem::exists(golden) ? qor::testing::readFile(golden) : std::string();
        if (actual != expected) {
            const std::filesystem::path written = std::filesystem::path(QOR_BINARY_DIR) / "new_setups" / file;
            std::filesystem::create_directories(written.parent_path());
            // Binary mode keeps the line ends as single newlines on every platform, so the file
            // holds exactly the text that was compared.
            std::ofstream(written, std::ios::binary) << actual;
            // Reports without leaving the test, so one run writes the trees of all display types
            // that differ.
            ADD_FAILURE() << "differs from " << golden << "; written to " << written;
        }
    }
}

TEST(SetupBuilder, LastPageZero)
{
    for (bool noCan : { false, true }) {
        SCOPED_TRACE(noCan ? "with No-CAN page" : "without");
        // Overrides the record so that page 0 is also the last page, with and without the
        // additional No-CAN page.
        TestSetup s(1, [&](DisplayModelInfo& i) {
            i.screens = 0;
            i.hasNoCanPage = noCan;
        });
        s.buildNew();
        // Page 252 is made after 253, so the expected list is in order of creation and not of
        // number.
        EXPECT_EQ(
            s.pageNumbers(), noCan ? (std::vector<int> { 0, 253, 252 }) : (std::vector<int> { 0, 253 }));
        EXPECT_EQ(vidsOf(s.page(0)), (std::vector<std::uint16_t> { VID_IDNUM, VID_ITEM_IN_USE }));
        // The fallback 9 separates a flag that is stored as 0, which is wanted here, from a flag
        // that is missing.
        EXPECT_EQ(get<std::uint8_t>(s.page(0), VID_ITEM_IN_USE, 9), 0);
        EXPECT_EQ(get<std::uint8_t>(s.page(253), VID_ITEM_IN_USE, 9), 0);
        if (noCan) {
            StoreItem* none = setuptest::child(s.page(252), TID_GAUGE, "No CAN");
            ASSERT_NE(none, nullptr);
            EXPECT_EQ(get<std::uint16_t>(none, VID_FONT_POINT_SIZE), 36);
            EXPECT_EQ(get<std::uint16_t>(none, VID_POSX), 40);
        }
    }
    TestSetup two(1, [](DisplayModelInfo& i) { i.screens = 2; });
    two.buildNew();
    // With two screens it is page 2, the last one, that carries the in-use flag with the value 0,
    // while page 1 has no such value at all. Above, page 0 had the flag because it was the last.
    EXPECT_FALSE(CBX_valueHandle(two.page(1), VID_ITEM_IN_USE));
    EXPECT_EQ(get<std::uint8_t>(two.page(2), VID_ITEM_IN_USE, 9), 0);
    // This setup already has its pages, and asking for all of them again must end in an exception.
    EXPECT_THROW(SetupBuilder(two.session, EQUIP_VX24, two.info).addAllScreens(), std::runtime_error);
}

TEST(SetupBuilder, ScreenPackageAndTestDisplay)
{
    TestSetup package(8);
    package.buildNew(TID_SCREEN_PAGES);
    // In a package the top item has the same type as the pages inside it, so TID_SCREEN_PAGES is
    // looked up twice, once at the root and once below that item.
    StoreItem* top = CBX_getItem(package.session.root(), TID_SCREEN_PAGES, 0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(CBX_getItemCount(top, TID_SCREEN_PAGES), 1u);
    EXPECT_EQ(get<std::uint16_t>(CBX_getItem(top, TID_SCREEN_PAGES, 0), VID_IDNUM), 0);
    EXPECT_NE(setuptest::child(top, TID_OUTPUT, "EVENT MGR"), nullptr);
    // Here the hash is taken straight after building: for a package the completion pass must find
    // nothing to add.
    const std::uint64_t before = package.hash();
    package.complete(TID_SCREEN_PAGES);
    EXPECT_EQ(package.hash(), before);

    // For display code -1 the pass ends after the connections. The gauge added below is a probe
    // for this: its code stays behind its position, where GaugeValueOrder shows that a full pass
    // moves it to the front.
    TestSetup test(-1);
    test.buildNew();
    StoreItem* gauge = add(test.page(2), TID_GAUGE, "late code");
    put<std::uint16_t>(gauge, VID_POSX, 5);
    put<std::uint16_t>(gauge, VID_GAUGE, 3);
    test.complete();
    EXPECT_EQ(vidsOf(gauge), (std::vector<std::uint16_t> { VID_NAME, VID_POSX, VID_GAUGE }));
    EXPECT_EQ(CBX_getItemCount(test.top(), TID_CONNECTION), 2u);
    // The timeout item's name depends on the display: "Timeout Sensor" here, "Timeout Operation"
    // for type 8.
    EXPECT_NE(test.item(TID_TIMEOUT_SSR, "Timeout Sensor"), nullptr);
    EXPECT_EQ(test.output("Current Page"), nullptr); // nothing past the connections
}

// The shift light gauge gets its range only where it has none: a range the user gave stays.
TEST(SetupBuilder, TheShiftLightKeepsTheRangeItHas)
{
    TestSetup s(8);
    s.buildNew();
    s.complete();
    StoreItem* led = setuptest::child(s.page(0), TID_GAUGE, "Szq1LED");
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(get<double>(led, VID_MIN), 1.0);
    EXPECT_EQ(get<double>(led, VID_MAX), 7.0);
    // Both numbers differ from the 1 and 7 that the pass sets, so a pass that wrote its own range
    // would be noticed.
    put<double>(led, VID_MIN, 2.0);
    put<double>(led, VID_MAX, 5.0);
    s.complete();
    EXPECT_EQ(get<double>(led, VID_MIN), 2.0);
    EXPECT_EQ(get<double>(led, VID_MAX), 5.0);
    // The two ends are handled separately: with only the maximum gone, the pass puts 7 back and
    // leaves the user's minimum of 2.
    CBX_deleteValue(led, VID_MAX);
    s.complete();
    EXPECT_EQ(get<double>(led, VID_MIN), 2.0);
    EXPECT_EQ(get<double>(led, VID_MAX), 7.0);
}

TEST(SetupBuilder, AnalogueInputsReuseExistingOnes)
{
    // Built without inputs or buttons; the inputs come with the completion pass.
    TestSetup s(1, [](DisplayModelInfo& i) {
        i.analogueInputs = 0;
        i.hasButtons = false;
    });
    s.buildNew();
    // The name is written without the leading zero. The pass must take it for input 3 and make
    // neither "A03 A/D" nor "A03 Raw" beside it.
    StoreItem* a3 = add(s.top(), TID_A2D, "A3 A/D");
    add(s.top(), TID_OUTPUT, "A3 Raw");
    // Changing the record between two passes makes the second one add sixteen inputs to a setup
    // that was built with none.
    s.info.analogueInputs = 16;
    s.complete();
    std::vector<std::string> expected;
    // Fifteen names are expected, "A00 A/D" to "A15 A/D" without input 3, zero-padded below ten.
    for (int i = 0; i < 16; ++i)
        if (i != 3)
            expected.push_back((i < 10 ? "A0" : "A") + std::to_string(i) + " A/D");
    std::vector<std::string> inputs = childNames(s.top(), TID_A2D);
    // The item made by hand was there before the pass ran, so it is the first in the list.
    inputs.erase(inputs.begin()); // the A3 A/D added by hand
    EXPECT_EQ(inputs, expected);
    EXPECT_EQ(s.item(TID_A2D, "A03 A/D"), nullptr);
    EXPECT_EQ(s.output("A03 Raw"), nullptr);
    EXPECT_EQ(a3, s.item(TID_A2D, "A3 A/D"));
    StoreItem* a15 = s.output("A15 Raw");
    EXPECT_EQ(s.target(a15, 1), "A15 A/D");
    EXPECT_EQ(s.target(a15, 65), "x1 scalar");
    EXPECT_EQ(get<std::uint16_t>(s.item(TID_A2D, "A15 A/D"), VID_IDNUM), 15);
    EXPECT_EQ(s.target(s.output("A07 Raw"), 1), "A07 A/D");
    EXPECT_EQ(get<std::uint16_t>(s.output("A07 Raw"), VID_OUTPUT_TYPE), 1);
    const std::uint64_t once = s.hash();
    s.complete();
    EXPECT_EQ(s.hash(), once);

    // A logger gauge that went missing comes back with the logger gauge's code.
    StoreItem* p0 = s.page(0);
    // Deleted from an otherwise complete setup, so that the next pass has this one gauge to
    // restore.
    CBX_deleteItem(setuptest::child(p0, TID_GAUGE, "LOGGER"));
    s.complete();
    ASSERT_NE(setuptest::child(p0, TID_GAUGE, "LOGGER"), nullptr);
    EXPECT_EQ(get<std::uint16_t>(setuptest::child(p0, TID_GAUGE, "LOGGER"), VID_GAUGE), 30);
}

// A gauge of the logger's code under another name is the user's own: the missing logger gauge comes
// back beside it, and it keeps its name.
TEST(SetupBuilder, AGaugeOfTheLoggersCodeUnderAnotherNameLeavesTheLoggerMissingNoMore)
{
    TestSetup s(1);
    s.buildNew();
    StoreItem* p0 = s.page(0);
    StoreItem* other = add(p0, TID_GAUGE, "Data log");
    // The same code as the logger gauge's. If the pass searched by code it would accept this gauge
    // and leave the logger missing, so the search has to go by name.
    put<std::uint16_t>(other, VID_GAUGE, 30);
    CBX_deleteItem(setuptest::child(p0, TID_GAUGE, "LOGGER"));
    s.complete();
    StoreItem* logger = setuptest::child(p0, TID_GAUGE, "LOGGER");
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(get<std::uint16_t>(logger, VID_GAUGE), 30);
    EXPECT_EQ(nameOf(other), "Data log");
    EXPECT_EQ(get<std::uint16_t>(other, VID_GAUGE), 30);
    // Shows that the logger gauge is a new item and not the user's gauge under another name.
    EXPECT_NE(logger, other);
}

// The screen selector's table: A/D words to switch positions, one pair of words per position; the
// display of code 3 has twelve positions, the others sixteen and an "off" at both ends of the range.
TEST(SetupBuilder, ScreenSelectorTables)
{
    struct Case
    {
        // words and positions run in parallel: entry k of both belongs to pair k of the table.
        std::int16_t code;
        std::vector<int> words;
        std::vector<double> positions;
    };
    // Two neighbouring pairs give the lowest and highest word of one position. For type 3, words 0
    // to 234 give position 0 and 235 to 653 position 1, so twelve positions need 24 pairs. Type 1
    // has 16 * 2 pairs and two more, in which words 3165 and 4095 give -1.
    const Case cases[] = {
        { 3,
            { 0, 234, 235, 653, 654, 969, 970, 1217, 1218, 1418, 1419, 1583, 1584, 1721, 1722, 1838, 1839, 1940,
                1941, 2029, 2030, 2200, 4095, 4096 },
            { 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11 } },
        { 1,
            { 0, 359, 360, 970, 971, 1409, 1410, 1739, 1740, 1997, 1998, 2204, 2205, 2373, 2374, 2515, 2516, 2635,
                2636, 2738, 2739, 2828, 2829, 2906, 2907, 2975, 2976, 3037, 3038, 3092, 3093, 3142, 3165, 4095 },
            { 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14,
                15, 15, -1, -1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The selector is switched on in the record, so the test does not depend on what the
        // display type sets by itself.
        TestSetup s(c.code, [](DisplayModelInfo& i) { i.hasScreenSelector = true; });
        s.buildNew();
        s.complete();
        StoreItem* table = s.item(TID_FUNCTION, "ScreenSel ssr");
        ASSERT_NE(table, nullptr);
        std::vector<int> words;
        std::vector<double> positions;
        for (std::uint32_t k = 0; k < CBX_getItemCount(table, TID_FT_IOPAIR); ++k) {
            StoreItem* pair = CBX_getItem(table, TID_FT_IOPAIR, k);
            words.push_back(get<std::uint16_t>(pair, VID_FTI_WORD));
            positions.push_back(get<double>(pair, VID_FTO_DOUBLE));
        }
        // Whole lists are compared, so a pair too many or too few fails just like a wrong number.
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(positions, c.positions);
    }
}

TEST(SetupBuilder, EveryFeatureOfTheRecord)
{
    // Turns on the optional parts together, so that steps which look for each other's items meet
    // in one setup.
    TestSetup s(1, [](DisplayModelInfo& i) {
        i.analogueInputs = 8;
        i.speedInputs = 2;
        i.batteryInput = 3;
        i.internalTemperatureInput = 4;
        i.thermocoupleInput = 5;
        i.hasButtons = true;
        i.hasTripComputer = true;
        i.hasEthernet = true;
        i.hasTextMessages = true;
        i.hasScreenSelector = true;
        i.hasGps = true;
        i.hasNoCanPage = true;
        i.flags[0] = true; // logger
        i.canPorts = 2;
    });
    s.buildNew();
    s.complete();
    // Unconditional references are written again: the second pass may reorder them, later ones not.
    s.complete();
    const std::string settled = s.dump();
    s.complete();
    EXPECT_EQ(s.dump(), settled);

    EXPECT_EQ(childNames(s.top(), TID_A2D).size(), 8u + 2u + 1u); // inputs, buttons, screen A/D
    EXPECT_NE(s.output("Reset Button Status"), nullptr);
    EXPECT_NE(s.output("Select Button Status"), nullptr);
    EXPECT_EQ(s.output("Up Button Status"), nullptr); // display type 1 has two buttons
    // Buttons share the A/D type with the plain inputs but have numbers of their own. This one is
    // 1001, while input A15 of the test above has 15, so the two groups do not collide.
    EXPECT_EQ(get<std::uint16_t>(s.item(TID_A2D, "Select Button"), VID_IDNUM), 1001);
    EXPECT_EQ(s.target(s.output("Speed 2 Raw"), 1), "Speed Input 2");
    EXPECT_EQ(get<std::uint16_t>(s.item(TID_SPEED_SSR, "Speed Input 2"), VID_IDNUM), 2);

    struct Flag
    {
        const char* name;
        std::uint16_t value;
    };
    for (const Flag& f : { Flag { "CAN 1 status", 0 }, Flag { "CAN 2 status", 1 }, Flag { "Log Status", 3 },
             Flag { "Ethernet Status", 4 } }) {
        SCOPED_TRACE(f.name);
        StoreItem* out = s.output(f.name);
        EXPECT_EQ(get<std::uint16_t>(out, VID_OUTPUT_TYPE), 2);
        // "CAN 1 status" has flag 0, so the fallback 99 is needed to notice a missing value. The
        // output and the flags item it refers to have the same name and are told apart by type.
        EXPECT_EQ(get<std::uint16_t>(s.item(TID_FLAGS, f.name), VID_STATUS_FLAGS, 99), f.value);
        EXPECT_EQ(s.target(out, 65), f.name);
    }

    // Battery and temperature look for "A<n> Raw"; the A/D step made "A03 Raw" and "A04 Raw", so the
    // new outputs get no key-1 reference.
    StoreItem* battery = s.output("Battery Volts (Vx24)");
    ASSERT_NE(battery, nullptr);
    EXPECT_EQ(s.target(battery, 1), "");
    EXPECT_EQ(s.target(battery, 65), "Volts (Vx24)");
    EXPECT_EQ(get<double>(s.item(TID_SCALAR, "Volts (Vx24)"), VID_MULTIPLIER), 0.0043478);
    EXPECT_EQ(get<double>(s.item(TID_SCALAR, "Internal T (Vx24)"), VID_OFFSET), -20.51);

    StoreItem* table = s.item(TID_FUNCTION, "Thermocouple (Vx24)");
    ASSERT_EQ(CBX_getItemCount(table, TID_FT_IOPAIR), 13u);
    // The pair at index 6 stands for the whole table here: word 1085 gives 300.0.
    StoreItem* pair = CBX_getItem(table, TID_FT_IOPAIR, 6);
    EXPECT_EQ(get<std::uint16_t>(pair, VID_FTI_WORD), 1085);
    EXPECT_EQ(get<double>(pair, VID_FTO_DOUBLE), 300.0);
    put<double>(pair, VID_FTO_DOUBLE, 1.5); // edited by hand: the next pass puts it back
    // The pass rewrites this table, while it leaves a shift light range set by the user alone.
    // Values inside the predefined tables are therefore no place for user settings.
    s.complete();
    EXPECT_EQ(get<double>(pair, VID_FTO_DOUBLE), 300.0);
    StoreItem* cjc = s.item(TID_MATHS, "Thermocouple CJC (Vx24)");
    ASSERT_EQ(CBX_getItemCount(cjc, TID_GROUP), 11u);
    // The formula is a row of group items, so their order counts: operator 2 at index 3 comes
    // directly before the constant 327.0 at index 4.
    EXPECT_EQ(get<double>(CBX_getItem(cjc, TID_GROUP, 4), VID_DOUBLE), 327.0);
    EXPECT_EQ(get<std::uint16_t>(CBX_getItem(cjc, TID_GROUP, 3), VID_OPERATOR), 2);
    StoreItem* raw = s.output("Thermocouple Raw (Vx24)");
    EXPECT_EQ(s.target(raw, 65), "Thermocouple CJC (Vx24)");
    // Two outputs in a chain: the raw one refers to the CJC formula, and the final one takes the
    // raw one as its input.
    EXPECT_EQ(s.target(s.output("Thermocouple (Vx24)"), 1), "Thermocouple Raw (Vx24)");

    StoreItem* selector = s.item(TID_FUNCTION, "ScreenSel ssr");
    ASSERT_EQ(CBX_getItemCount(selector, TID_FT_IOPAIR), 34u);
    // Index 33 is the last of the two closing pairs with -1. Index 31 is the upper end of the last
    // real position, 15.
    EXPECT_EQ(get<double>(CBX_getItem(selector, TID_FT_IOPAIR, 33), VID_FTO_DOUBLE), -1.0);
    EXPECT_EQ(get<double>(CBX_getItem(selector, TID_FT_IOPAIR, 31), VID_FTO_DOUBLE), 15.0);
    // With a screen selector in the record, the event manager output gets it as its input under
    // key 1.
    EXPECT_EQ(s.target(s.output("EVENT MGR"), 1), "Screen selector");
    EXPECT_EQ(s.target(s.output("NEW SMS ALERT"), 65), "TXTMSGSSR");

    // Counts the GPS outputs of type 2. Together with the check on "GPSi_Status" below, a count of
    // 1 proves that the other GPS outputs have another type.
    int typeTwo = 0;
    for (std::uint32_t i = 0; i < CBX_getItemCount(s.top(), TID_OUTPUT); ++i) {
        StoreItem* out = CBX_getItem(s.top(), TID_OUTPUT, i);
        if (nameOf(out).rfind("GPSi_", 0) == 0 && get<std::uint16_t>(out, VID_OUTPUT_TYPE) == 2)
            ++typeTwo;
    }
    EXPECT_EQ(typeTwo, 1);
    EXPECT_EQ(get<std::uint16_t>(s.output("GPSi_Status"), VID_OUTPUT_TYPE), 2);
    StoreItem* lat = s.item(TID_UBLOX_GPS_SOURCE, "GPSi_Latitude_Raw");
    EXPECT_EQ(get<std::uint8_t>(lat, VID_BYTE_LENGTH), 4);
    EXPECT_EQ(get<std::uint8_t>(lat, VID_CAN_DBC_DATA_TYPE), 0);
    EXPECT_EQ(get<std::uint8_t>(lat, VID_LITTLE_ENDIAN), 1);
    EXPECT_EQ(get<std::uint16_t>(lat, VID_IDNUM), 1);
    EXPECT_EQ(setuptest::nameOf(nullptr), "");
    char units[32] = {};
    CBX_getUtf8(s.output("GPSi_Speed"), VID_UNITS, units, sizeof units);
    EXPECT_STREQ(units, "speed:mph");
    EXPECT_EQ(s.target(s.output("GPSi_Speed"), 65), "x0.01");
    EXPECT_EQ(CBX_getItemCount(s.item(TID_BIT_STRING, "GPSi_Status"), TID_GROUP), 10u);
    // The twenty GPS values: raw field number, length and signedness (0 signed), units, conversion.
    const struct
    {
        const char* name;
        int bytes, dataType;
        const char* units;
        const char* conversion;
    } gps[] = {
        { "Status", 2, 1, "", "GPSi_Status" },
        { "Latitude", 4, 0, "angle:deg", "GPSi_LongLat" },
        { "Longitude", 4, 0, "angle:deg", "GPSi_LongLat" },
        { "Speed", 2, 1, "speed:mph", "x0.01" },
        { "Altitude", 2, 0, "distance:ft", "GPSi_Altitude" },
        { "Course", 2, 1, "angle:deg", "x0.01" },
        { "SatelliteCount", 2, 1, "", "x1 scalar" },
        { "Valid", 2, 1, "", "x1 scalar" },
        { "YearUTC", 2, 1, "", "x1 scalar" },
        { "MonthUTC", 2, 1, "", "x1 scalar" },
        { "DayUTC", 2, 1, "", "x1 scalar" },
        { "HoursUTC", 2, 1, "", "x1 scalar" },
        { "MinutesUTC", 2, 1, "", "x1 scalar" },
        { "SecondsUTC", 2, 1, "", "x1 scalar" },
        { "hAcc", 4, 1, "distance:ft", "GPSi_Accuracy" },
        { "vAcc", 4, 1, "distance:ft", "GPSi_Accuracy" },
        { "CNoAverage", 2, 1, "", "GPSi_DBHZ" },
        { "CNoMax", 2, 1, "", "GPSi_DBHZ" },
        { "NumHighCNo", 2, 1, "", "x1 scalar" },
        { "SatellitesInUse", 2, 1, "", "x1 scalar" },
    };
    for (int n = 0; n < 20; ++n) {
        // The row index is also the expected raw field number, so the rows of the table must stay
        // in this order.
        const auto& g = gps[n];
        SCOPED_TRACE(g.name);
        const std::string name = std::string("GPSi_") + g.name;
        StoreItem* raw = s.item(TID_UBLOX_GPS_SOURCE, (name + "_Raw").c_str());
        ASSERT_TRUE(raw);
        EXPECT_EQ(get<std::uint16_t>(raw, VID_IDNUM), n);
        EXPECT_EQ(get<std::uint8_t>(raw, VID_BYTE_LENGTH), g.bytes);
        EXPECT_EQ(get<std::uint8_t>(raw, VID_CAN_DBC_DATA_TYPE), g.dataType);
        StoreItem* out = s.output(name.c_str());
        ASSERT_TRUE(out);
        char text[32] = {};
        CBX_getUtf8(out, VID_UNITS, text, sizeof text);
        EXPECT_STREQ(text, g.units);
        // Each value is a pair of items: the output under the plain name reads the source named
        // with "_Raw" through key 1, and key 65 leads to its conversion.
        EXPECT_EQ(s.target(out, 1), name + "_Raw");
        EXPECT_EQ(s.target(out, 65), g.conversion);
    }

    // Trip computer outputs with their event-system gauges.
    EXPECT_EQ(s.target(s.output("TotalTrip"), 1), "TotalTripRaw");
    EXPECT_EQ(s.target(s.output("TotalTrip"), 2), "CalibFactor");
    ASSERT_TRUE(s.output("CalibFactor"));
    EXPECT_EQ(get<std::uint16_t>(s.output("CalibFactor"), VID_OUTPUT_TYPE), 1);
    // A factor of 1.0 leaves the trip value unchanged until the user sets another.
    EXPECT_EQ(get<double>(s.output("CalibFactor"), VID_MULTIPLIER), 1.0);
    EXPECT_EQ(s.target(s.output("CalibFactor"), 65), "CalibFactorSSR");
    // The lap outputs have a raw source of their own: this one reads "RawFzTotalTrip", while
    // "TotalTrip" above reads "TotalTripRaw".
    EXPECT_EQ(s.target(s.output("TotalTripLap"), 1), "RawFzTotalTrip");
    EXPECT_EQ(s.target(s.output("CDTimer"), 65), "CDTimerSSR");
    // The gauges of the trip computer all have the same name, so they are counted here and then
    // identified by the output they show.
    int daz = 0;
    for (const std::string& n : childNames(s.page(0), TID_GAUGE))
        daz += n == "DAZ";
    EXPECT_EQ(daz, 11);
    // each of those gauges reads its own output through reference 66
    std::vector<std::string> shownByDaz;
    for (std::uint32_t i = 0; i < CBX_getItemCount(s.page(0), TID_GAUGE); ++i) {
        StoreItem* gauge = CBX_getItem(s.page(0), TID_GAUGE, i);
        if (nameOf(gauge) == "DAZ")
            shownByDaz.push_back(s.target(gauge, 66));
    }
    // Sorted because only the set of shown outputs matters here, not the order of the gauges. As
    // eleven different names are expected, two gauges on the same output would fail.
    std::sort(shownByDaz.begin(), shownByDaz.end());
    EXPECT_EQ(shownByDaz,
        (std::vector<std::string> { "CDTimer", "CountdownLap", "CountdownTrip", "FuelIntvlLap", "FuelTotalLap",
            "IntervalTrip", "IntvlTripLap", "StopwatchLap", "TimeLap", "TotalTrip", "TotalTripLap" }));
    EXPECT_EQ(s.pageNumbers().back(), 252);
}

TEST(SetupBuilder, MissingPiecesComeBackButNotAllOfThem)
{
    // Type 3 also has the split lap outputs, which are needed for the last of the deletions below.
    TestSetup s(3, [](DisplayModelInfo& i) {
        i.speedInputs = 2;
        i.hasTripComputer = true;
    });
    s.buildNew();
    s.complete();
    EXPECT_EQ(get<std::uint16_t>(s.item(TID_SPEED_SSR, "Speed Input 2"), VID_IDNUM), 4); // type 3
    EXPECT_NE(s.output("Split Lap Time"), nullptr);
    EXPECT_NE(s.output("Split Lap Num"), nullptr);
    // each lap output: a time or a number, and which lap it tells of
    const struct
    {
        const char* name;
        // The time and the number of one lap share a lap type, for example 1 for both "Fastest
        // Lap" outputs. The two deltas, types 4 and 5, are times without a matching number.
        int isTime, lapType;
    } laps[] = { { "Last Lap Time", 1, 0 }, { "Last Lap Num", 0, 0 }, { "Fastest Lap Time", 1, 1 },
        { "Fastest Lap Num", 0, 1 }, { "Current Lap Time", 1, 2 }, { "Current Lap Num", 0, 2 },
        { "Split Lap Time", 1, 3 }, { "Split Lap Num", 0, 3 }, { "Fastest Lap Time Delta", 1, 4 },
        { "Last Lap Time Delta", 1, 5 } };
    for (const auto& l : laps) {
        SCOPED_TRACE(l.name);
        ASSERT_NE(s.output(l.name), nullptr);
        // Both 0 and 1 are real answers here and 0 is a real lap type, so the fallback 9 marks a
        // missing value.
        EXPECT_EQ(get<std::uint8_t>(s.output(l.name), VID_BOOL, 9), l.isTime);
        EXPECT_EQ(get<std::uint8_t>(s.output(l.name), VID_LT_TYPE, 9), l.lapType);
        EXPECT_EQ(s.target(s.output(l.name), 65), "LAPTIME_SSR");
    }

    for (const char* name :
        { "Speed 1 Raw", "TotalTripRaw", "Last Lap Time", "Last Lap Time Delta", "Split Lap Num" })
        CBX_deleteItem(s.output(name));
    // Taken after "TotalTripRaw" was deleted. When that output comes back, the one that depends on
    // it must not gain, lose or change anything.
    const std::string totalTrip = setuptest::dump(s.output("TotalTrip"));
    // Some outputs are made only together with another item. While that item exists the pass takes
    // their absence as the user's choice: the speed input still stands, so "Speed 1 Raw" stays
    // away, whereas "TotalTripRaw" is looked for by itself and returns.
    s.complete();
    EXPECT_EQ(s.output("Speed 1 Raw"), nullptr); // its input exists
    EXPECT_NE(s.output("TotalTripRaw"), nullptr);
    EXPECT_EQ(setuptest::dump(s.output("TotalTrip")), totalTrip);
    EXPECT_EQ(s.output("Last Lap Time"), nullptr); // LAPTIME_SSR exists
    EXPECT_NE(s.output("Last Lap Time Delta"), nullptr);
    EXPECT_EQ(s.output("Split Lap Num"), nullptr); // only with a new Split Lap Time
    const std::uint64_t once = s.hash();
    s.complete();
    EXPECT_EQ(s.hash(), once);
}

// A predefined output deleted from a completed setup comes back as it was: its type, number, CAN
// code, flags and references; the event manager gauge refers to the new one.
TEST(SetupBuilder, ADeletedPredefinedOutputComesBackAsItWas)
{
    const struct
    {
        const char* name;
        // The output type is listed apart from the dump, since "GPSi_Status" is the only case here
        // with type 2.
        std::uint16_t type;
    } cases[] = {
        { "EVENT MGR", 1 },
        { "Count Up Timer", 1 },
        { "Count Down Timer", 1 },
        { "Time", 1 },
        { "Reset Button Hold", 1 },
        { "GPSi_Status", 2 },
        { "GPSi_Speed", 1 },
        { "GPSi_Latitude", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new setup, so exactly one output is missing when the pass runs.
        TestSetup s(8);
        s.buildNew();
        s.complete();
        ASSERT_NE(s.output(c.name), nullptr);
        EXPECT_EQ(get<std::uint16_t>(s.output(c.name), VID_OUTPUT_TYPE), c.type);
        // The text of the output from before the deletion is the measure: the restored one must
        // match it in values and references.
        const std::string before = setuptest::dump(s.output(c.name));
        CBX_deleteItem(s.output(c.name));
        ASSERT_EQ(s.output(c.name), nullptr);
        s.complete();
        ASSERT_NE(s.output(c.name), nullptr);
        EXPECT_EQ(get<std::uint16_t>(s.output(c.name), VID_OUTPUT_TYPE), c.type);
        EXPECT_EQ(setuptest::dump(s.output(c.name)), before);
        const std::uint64_t once = s.hash();
        s.complete();
        EXPECT_EQ(s.hash(), once) << "and stays";
    }
    // The event manager gauge refers to the new event manager output.
    TestSetup s(8);
    s.buildNew();
    s.complete();
    CBX_deleteItem(s.output("EVENT MGR"));
    s.complete();
    StoreItem* gauge = setuptest::child(s.page(0), TID_GAUGE, "EVENTMGR");
    ASSERT_NE(gauge, nullptr);
    // The items are compared and not their names, because the event manager itself is also called
    // "EVENT MGR". A reference left over from the deleted output has to be tied to the new one.
    EXPECT_EQ(CBX_getReference(gauge, 1), s.output("EVENT MGR"));
    EXPECT_EQ(s.target(s.output("EVENT MGR"), 65), "EVENT MGR");
}

/// The channels (outputs) and the gauges of the setup that refer to another item: what the user
/// edits and gives references of its own.
std::vector<StoreItem*> referringItems(StoreItem* top)
{
    std::vector<StoreItem*> out;
    // This local function hides setuptest::add inside this body. References are stored as child
    // items, so a count above 0 means that the item refers to something.
    const auto add = [&out](StoreItem* parent, std::uint16_t tid) {
        for (std::uint32_t i = 0; i < CBX_getItemCount(parent, tid); ++i)
            if (StoreItem* item = CBX_getItem(parent, tid, i); CBX_getItemCount(item, TID_REFERENCE) > 0)
                out.push_back(item);
    };
    add(top, TID_OUTPUT);
    for (std::uint32_t p = 0; p < CBX_getItemCount(top, TID_SCREEN_PAGES); ++p)
        add(CBX_getItem(top, TID_SCREEN_PAGES, p), TID_GAUGE);
    return out;
}

// The completion pass runs at every open: an item that refers to others keeps its references in
// their order when the pass finds them as it would make them, also where the user gave the item
// references of its own after them (the event manager's page channels): an opened setup saved
// again is the same file.
TEST(SetupBuilder, ACompletedSetupKeepsTheOrderOfItsReferences)
{
    for (const std::int16_t code : { std::int16_t(3), std::int16_t(8) }) {
        SCOPED_TRACE(code);
        TestSetup s(code);
        s.buildNew();
        s.complete();
        StoreItem* target = s.output("EVENT MGR");
        ASSERT_NE(target, nullptr);
        const std::vector<StoreItem*> referring = referringItems(s.top());
        // Guards against an empty test: with few or no items found, the loop below would check
        // next to nothing.
        ASSERT_GT(referring.size(), 10u);
        // Puts one more reference, under key 4, behind those the builder made. If the pass deleted
        // and made its own again, they would end up after this one and the text would differ. The
        // event manager output is in the list too and gets a reference to itself.
        for (StoreItem* item : referring)
            ASSERT_NE(CBX_createReference(item, 4, VID_NAME, target), nullptr);
        const std::string made = s.dump();
        s.complete();
        EXPECT_EQ(s.dump(), made);
    }
}

TEST(SetupBuilder, NameMigrations)
{
    struct Case
    {
        const char* name;
        std::int16_t code;
        std::uint16_t tid;
        // The items that exist before the pass. With both names present the two must become one;
        // with only the earlier name it must be renamed.
        std::vector<const char*> present;
        const char* oldName;
        const char* newName;
    };
    for (const Case& c : {
             Case { "eta_both", 1, TID_ETA_SSR, { "ETA SSR", "ETA_SSR" }, "ETA SSR", "ETA_SSR" },
             Case { "eta_old_only", 1, TID_ETA_SSR, { "ETA SSR" }, "ETA SSR", "ETA_SSR" },
             Case { "timeout_sensor", 1, TID_TIMEOUT_SSR, { "Timeout  Sensor" }, "Timeout  Sensor",
                 "Timeout Sensor" },
             Case { "timeout_operation", 8, TID_TIMEOUT_SSR, { "Timeout  Operation", "Timeout Operation" },
                 "Timeout  Operation", "Timeout Operation" },
         }) {
        SCOPED_TRACE(c.name);
        TestSetup s(c.code);
        // The top item is made by hand without buildNew(), so that before the pass the store holds
        // none but the listed items of this type.
        StoreItem* top = add(s.session.root(), EQUIP_VX24);
        for (const char* n : c.present)
            add(top, c.tid, n);
        StoreItem* user = add(top, TID_OUTPUT, "user");
        ASSERT_EQ(CBX_appendItems(user, TID_GROUP, 0), 0); // a child group with no children in it
        // A gauge inside a group, two levels below the top item: references must be followed
        // through the whole tree and not just among the outputs.
        StoreItem* nested = add(add(top, TID_GROUP, "g"), TID_GAUGE, "deep");
        CBX_createReference(user, 1, VID_NAME, setuptest::child(top, c.tid, c.oldName));
        CBX_createReference(nested, 66, VID_NAME, setuptest::child(top, c.tid, c.oldName));
        s.complete();
        EXPECT_EQ(childNames(top, c.tid), std::vector<std::string> { c.newName });
        EXPECT_EQ(s.target(user, 1), c.newName);
        EXPECT_EQ(s.target(nested, 66), c.newName);
        // A reference item carries the name of its target as a value of its own, so it has to
        // change along with the item it resolves to.
        EXPECT_EQ(nameOf(CBX_getItem(user, TID_REFERENCE, 0)), c.newName);
    }
}

TEST(SetupBuilder, OneX1ScalarRemains)
{
    TestSetup s(1);
    StoreItem* top = add(s.session.root(), EQUIP_VX24);
    for (const char* n : { "x1 scalar", "x1 Scalar", "x1 scalar", "x1 scalar" }) {
        StoreItem* scalar = add(top, TID_SCALAR, n);
        // The offset is the count so far, so the four scalars are marked 1, 2, 3 and 4 and the one
        // that remains can be recognised.
        put<double>(scalar, VID_OFFSET, CBX_getItemCount(top, TID_SCALAR));
    }
    StoreItem* user = add(top, TID_OUTPUT, "user");
    // Refers to a scalar that the pass removes, so the reference must be moved to the remaining
    // one and take on its spelling.
    CBX_createReference(user, 65, VID_NAME, CBX_getItem(top, TID_SCALAR, 1)); // the upper-case one
    s.complete();
    EXPECT_EQ(childNames(top, TID_SCALAR), std::vector<std::string> { "x1 scalar" });
    EXPECT_EQ(get<double>(CBX_getItem(top, TID_SCALAR, 0), VID_OFFSET), 4.0); // the last of the four
    EXPECT_EQ(nameOf(CBX_getItem(user, TID_REFERENCE, 0)), "x1 scalar");
    EXPECT_EQ(CBX_getReference(user, 65), CBX_getItem(top, TID_SCALAR, 0));
}

TEST(SetupBuilder, GaugeValueOrder)
{
    TestSetup s(1);
    s.buildNew();
    StoreItem* page = s.page(1);
    // The code is written after the position, the case the pass has to repair by moving the code
    // to the front. The other values keep their order among themselves.
    StoreItem* wrong = add(page, TID_GAUGE, "wrong");
    put<std::uint16_t>(wrong, VID_POSX, 12);
    put<std::uint16_t>(wrong, VID_GAUGE, 9);
    put<std::uint32_t>(wrong, VID_TEXT_RGB, 0x123456);
    // Here the code already stands before the position. Values in front of it, such as the name
    // and the rate, are no reason to move it, so this gauge stays as it is.
    StoreItem* right = add(page, TID_GAUGE, "right");
    put<std::uint8_t>(right, VID_REL_RATE, 1);
    put<std::uint16_t>(right, VID_GAUGE, 4);
    put<std::uint16_t>(right, VID_POSX, 1);
    // Without a code there is nothing to move, and the pass must not add one.
    StoreItem* codeless = add(page, TID_GAUGE, "no code");
    put<std::uint16_t>(codeless, VID_POSX, 3);
    // The dump shows the values but not their order, so an equal dump afterwards means that the
    // repair lost and changed nothing.
    const std::string wrongValues = setuptest::dump(wrong);
    s.complete();
    EXPECT_EQ(vidsOf(wrong), (std::vector<std::uint16_t> { VID_GAUGE, VID_NAME, VID_POSX, VID_TEXT_RGB }));
    EXPECT_EQ(setuptest::dump(wrong), wrongValues);
    EXPECT_EQ(vidsOf(right), (std::vector<std::uint16_t> { VID_NAME, VID_REL_RATE, VID_GAUGE, VID_POSX }));
    EXPECT_EQ(vidsOf(codeless), (std::vector<std::uint16_t> { VID_NAME, VID_POSX }));
}

TEST(SetupBuilder, SecondCanConnection)
{
    struct Case
    {
        const char* name;
        std::int16_t code;
        int kind; // -1: absent
        std::uint8_t expected;
        bool loadEnabled;
    };
    // The second connection is replaced when its kind is 3, 5 or missing, by kind 2 on type 1 and
    // by kind 4 on type 8. The kinds 1, 4, 6, 7 and 8 stay as the user set them.
    for (const Case& c : {
             Case { "kind_3_replaced", 1, 3, 2, false },
             Case { "kind_5_replaced", 1, 5, 2, false },
             Case { "absent_replaced", 1, -1, 2, false },
             Case { "qor_replaced", 8, 3, 4, true },
             Case { "kind_1_stays", 1, 1, 1, false },
             Case { "kind_4_stays", 1, 4, 4, false },
             Case { "kind_6_stays", 8, 6, 6, false },
             Case { "kind_7_stays", 1, 7, 7, false },
             Case { "kind_8_stays", 1, 8, 8, false },
         }) {
        SCOPED_TRACE(c.name);
        TestSetup s(c.code, [](DisplayModelInfo& i) { i.canPorts = 2; });
        StoreItem* top = add(s.session.root(), EQUIP_VX24);
        for (int k = 0; k < 2; ++k) {
            // Both connections and both external items exist beforehand, so the pass may change
            // the second connection but must not add a third.
            add(s.session.root(), EQUIP_EXTERNAL);
            StoreItem* connection = add(top, TID_CONNECTION);
            if (k == 0)
                put<std::uint8_t>(connection, VID_CONNECTION, 2);
            else if (c.kind >= 0)
                put<std::uint8_t>(connection, VID_CONNECTION, static_cast<std::uint8_t>(c.kind));
        }
        s.complete();
        ASSERT_EQ(CBX_getItemCount(top, TID_CONNECTION), 2u);
        StoreItem* second = CBX_getItem(top, TID_CONNECTION, 1);
        EXPECT_EQ(get<std::uint8_t>(second, VID_CONNECTION), c.expected);
        // Loading is switched on only when a connection is replaced on type 8. The case
        // "kind_6_stays", on the same display, shows that it goes with the replacement and not
        // with the display. A missing value counts as 0 here.
        EXPECT_EQ(get<std::uint8_t>(second, VID_CAN_LOAD_ENABLED), c.loadEnabled ? 1 : 0);
        EXPECT_EQ(CBX_getItemCount(s.session.root(), EQUIP_EXTERNAL), 2u);
    }
}

TEST(SetupBuilder, TimerEventsOfTheQorVx7)
{
    // Writes each event as key/type/number/priority: "1/0/2/5" is key 1, event type 0, number 2,
    // priority 5.
    auto keyEvents = [](StoreItem* page) {
        std::vector<std::string> out;
        for (std::uint32_t i = 0; i < CBX_getItemCount(page, TID_KEYPAD_EVENT); ++i) {
            StoreItem* e = CBX_getItem(page, TID_KEYPAD_EVENT, i);
            out.push_back(std::to_string(get<std::uint8_t>(e, VID_KEY_ID)) + "/"
                + std::to_string(get<std::uint8_t>(e, VID_EVENT_TYPE)) + "/"
                + std::to_string(get<std::uint16_t>(e, VID_IDNUM)) + "/"
                + std::to_string(get<std::uint16_t>(e, VID_PRIORITY)));
        }
        return out;
    };
    TestSetup s(8);
    s.buildNew();
    s.complete();
    const std::vector<std::string> events = keyEvents(s.page(0));
    // The first three stay from the first timer run; then twelve timer events (key 1).
    EXPECT_EQ(events,
        (std::vector<std::string> { "1/2/0/2", "1/2/1/2", "1/2/2/2", "1/2/0/2", "1/2/1/2", "1/2/2/2",
            "1/0/0/3", "1/0/1/3", "1/0/2/3", "1/2/0/4", "1/2/1/4", "1/2/2/4", "1/0/0/5", "1/0/1/5",
            "1/0/2/5" }));
    // Index 12 is the first of the last group of three, those with priority 5, and belongs to the
    // count-down timer.
    EXPECT_EQ(s.target(CBX_getItem(s.page(0), TID_KEYPAD_EVENT, 12), 66), "Count Down Timer");
    // The pass must recognise its own timer events; otherwise each opening of the setup would add
    // twelve more.
    s.complete();
    EXPECT_EQ(keyEvents(s.page(0)), events);

    // Page keys: 1 to 4 go round with key 5, pages 5 and 6 return to page 1.
    struct Key
    {
        std::uint16_t page;
        // The position among the key events of the page: pages 5 and 6 have an event of type 29
        // before the page change.
        std::uint32_t position;
        std::uint8_t type;
        // For the page change, type 6, this is the page to go to: 1 leads to 2, 2 to 3, 3 to 4 and
        // 4 back to 1.
        std::uint16_t count;
    };
    for (const Key& k : { Key { 1, 0, 6, 2 }, Key { 2, 0, 6, 3 }, Key { 3, 0, 6, 4 }, Key { 4, 0, 6, 1 },
             Key { 5, 0, 29, 0 }, Key { 5, 1, 6, 1 }, Key { 6, 0, 29, 0 }, Key { 6, 1, 6, 1 } }) {
        SCOPED_TRACE(k.page);
        StoreItem* e = CBX_getItem(s.page(k.page), TID_KEYPAD_EVENT, k.position);
        EXPECT_EQ(get<std::uint8_t>(e, VID_KEY_ID), 5);
        EXPECT_EQ(get<std::uint8_t>(e, VID_EVENT_TYPE), k.type);
        EXPECT_EQ(get<std::uint16_t>(e, VID_COUNT), k.count);
    }
    // Two gauges link the timers.
    int links = 0;
    for (std::uint32_t i = 0; i < CBX_getItemCount(s.page(0), TID_GAUGE); ++i) {
        // The "EVENTMGR" gauge has code 10 too, so the two timer links are recognised by having no
        // name.
        StoreItem* g = CBX_getItem(s.page(0), TID_GAUGE, i);
        if (nameOf(g).empty() && get<std::uint16_t>(g, VID_GAUGE) == 10)
            ++links;
    }
    EXPECT_EQ(links, 2);
}

TEST(SetupBuilder, ManyOrHighKeyEventsAreLeftAlone)
{
    // 18 and 20 are at and above the limit at which the pass keeps its hands off; 5 is below it.
    for (int low : { 18, 20, 5 }) {
        SCOPED_TRACE(low);
        TestSetup s(8);
        s.buildNew();
        StoreItem* p0 = s.page(0);
        for (int i = 0; i < low; ++i)
            put<std::uint8_t>(add(p0, TID_KEYPAD_EVENT), VID_KEY_ID, 7);
        // Keys from 100 up must survive in every case, in their order, whatever happens to the
        // lower ones.
        for (int i = 0; i < 4; ++i)
            put<std::uint8_t>(add(p0, TID_KEYPAD_EVENT), VID_KEY_ID, 100 + i);
        s.complete();
        std::vector<int> keys;
        for (std::uint32_t i = 0; i < CBX_getItemCount(p0, TID_KEYPAD_EVENT); ++i)
            keys.push_back(get<std::uint8_t>(CBX_getItem(p0, TID_KEYPAD_EVENT, i), VID_KEY_ID));
        std::vector<int> expected;
        if (low >= 18) {
            expected.assign(static_cast<std::size_t>(low), 7);
        } else {
            // Below the limit the low keys are cut to three and twelve timer events with key 1 are
            // added at the end. For 5 low events that gives 3 + 4 + 12 = 19.
            expected.assign(3, 7);
        }
        for (int i = 0; i < 4; ++i)
            expected.push_back(100 + i);
        if (low < 18)
            expected.insert(expected.end(), 12, 1);
        EXPECT_EQ(keys, expected);
    }
}

TEST(SetupBuilder, CompletingAnEmptyOrStrangeStoreDoesNotFail)
{
    // Includes codes with special handling or unusual values, such as -1 and 99, since the code is
    // read from a setup and the pass must cope with whatever it meets.
    for (std::int16_t code : { 0, 1, 3, 8, 17, -1, 99 }) {
        SCOPED_TRACE(code);
        TestSetup empty(code);
        // No buildNew() before this, so the pass starts without a top item.
        EXPECT_NO_THROW(empty.complete());
        TestSetup strange(code, [](DisplayModelInfo& i) {
            i.analogueInputs = 3;
            i.hasGps = true;
            i.hasButtons = true;
            i.batteryInput = 1;
            i.thermocoupleInput = 2;
        });
        StoreItem* top = add(strange.session.root(), EQUIP_VX24);
        add(add(top, TID_SCREEN_PAGES), TID_SCREEN_PAGES); // pages without numbers, one nested
        add(top, TID_OUTPUT); // an output without a name
        add(top, TID_CONNECTION);
        EXPECT_NO_THROW(strange.complete());
        // The second pass meets what the first one made of the strange items, which is another
        // starting point than the bare store.
        EXPECT_NO_THROW(strange.complete());
    }
}

} // namespace

// The builder's name check answers as comparing the whole name read: other lengths, a cut name, a
// longer one, no name, ANSI letters and names past the short buffer.
TEST(SetupBuilder, ANameCheckComparesTheWholeName)
{
    TestSetup s(1);
    StoreItem* top = add(s.session.root(), EQUIP_VX24);
    const std::string longName(100, 'n');
    // Has the same length as longName with one more "n" and differs in the last character only, so
    // neither the length nor the first hundred characters can give the answer.
    const std::string otherLong = longName + "m";
    struct Case
    {
        const char* stored; // null: no name value
        bool ansi;
        std::string asked;
        bool same;
    };
    // Names are compared as UTF-8. The stored ANSI byte E9 is converted to C3 A9, so it matches
    // the UTF-8 spelling and not the raw byte. An item without a name counts as having an empty
    // one.
    const Case cases[] = {
        { "x1 scalar", false, "x1 scalar", true },
        { "x1 scalar", false, "x1 Scalar", false },
        { "x1 scalar", false, "x1 scala", false },
        { "x1 scalar", false, "x1 scalar2", false },
        { "x1 scalar2", false, "x1 scalar", false },
        { "x1 scala", false, "x1 scalar", false },
        { "", false, "", true },
        { "", false, "x", false },
        { nullptr, false, "", true },
        { nullptr, false, "x1 scalar", false },
        { "caf\xE9", true, "caf\xC3\xA9", true },
        { "caf\xE9", true, "caf\xE9", false },
        { longName.c_str(), false, longName, true },
        { longName.c_str(), false, longName + "n", false },
        { longName.c_str(), false, longName.substr(1), false },
        { otherLong.c_str(), false, longName + "n", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " asked " + c.asked);
        // Added without a name, so that the case with a null name really has no name value.
        StoreItem* item = add(top, TID_SCALAR, nullptr);
        if (c.stored && c.ansi)
            CBX_setValue(item, VID_NAME, c.stored, 0);
        else if (c.stored)
            CBX_setUtf8(item, VID_NAME, c.stored);
        // The plain comparison and hasName() are held to the same expectation, so the shorter
        // check cannot drift from reading the whole name.
        EXPECT_EQ(builder::nameOf(item) == c.asked, c.same);
        EXPECT_EQ(builder::hasName(item, c.asked), c.same);
    }
    // A null item behaves like one without a name: it matches the empty text and nothing else.
    EXPECT_TRUE(builder::hasName(nullptr, ""));
    EXPECT_FALSE(builder::hasName(nullptr, "x"));
}
