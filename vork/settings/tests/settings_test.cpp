// Settings store: one deferred save per burst, read-back on the next start, the file format, damaged
// files kept aside, failed saves that leave the old file intact.
#include "vork/settings/settings.h"

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/files/atomic_save.h"
#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"
#include "vork/stream/archive.h"

namespace {

using namespace vork;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using qor::testing::readFile;
using qor::testing::scratchFolder;
using qor::testing::writeFile;

// Drives the store through real files in scratch folders and pins the exact text written, the
// types and values read back, and which files remain after a failure. Saves posted by setValue run
// only while pumpUntil or pumpFor works the GUI loop, so tests wait for isPending to turn false
// before they look at the file. Where reading back matters, a second store is built on the same
// path, as the next start would do. Tests that call load or saveDefault directly need no loop for
// that step.
const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

String str(const std::filesystem::path& p)
{
    // Each p.string() is a temporary that lives until the full expression ends, so the pointer
    // stays valid while fromUtf8 reads it.
    return String::fromUtf8(p.string().data(), p.string().size());
}

// Counts the saves that reach the file.
class CountingSettings : public Settings
{
public:
    using Settings::Settings;
    void save(const String& path) override
    {
        // Counted before the base call, so a save that throws is counted too.
        ++saves;
        Settings::save(path);
    }
    int saves = 0;
};

std::vector<std::string> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order; sorting lets callers compare with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Settings, ABurstOfChangesIsWrittenOnce)
{
    const auto path = scratchFolder() / "user_settings.xml";
    CountingSettings s(str(path));
    for (int i = 0; i < 10; ++i)
        s.setValue(String::Format("key%d", i), Variant(std::int32_t(i)));
    EXPECT_TRUE(s.isPending());
    EXPECT_FALSE(std::filesystem::exists(path)); // nothing is written before the GUI loop runs
    ASSERT_TRUE(pumpUntil([&] { return !s.isPending(); }));
    // Keeps the loop running after the save is done, so that a second posted save would show up in
    // the count.
    pumpFor(50);
    EXPECT_EQ(s.saves, 1);
    EXPECT_EQ(readFile(path),
        declaration + "<settings><kvp><![CDATA[{\"key0\":0,\"key1\":1,\"key2\":2,\"key3\":3,\"key4\":4,"
                      "\"key5\":5,\"key6\":6,\"key7\":7,\"key8\":8,\"key9\":9}]]></kvp></settings>");

    // a later change is saved again, once
    s.setValue("key0", Variant(std::int32_t(100)));
    // Both changes come before the loop runs again, so the count goes from 1 to 2, not to 3.
    s.setValue("key0", Variant(std::int32_t(101)));
    ASSERT_TRUE(pumpUntil([&] { return !s.isPending(); }));
    pumpFor(20);
    EXPECT_EQ(s.saves, 2);
}

TEST(Settings, UnchangedValuesRequestNoSave)
{
    const auto path = scratchFolder() / "user_settings.xml";
    CountingSettings s(str(path));
    s.setValue("theme/dark", true);
    // The first change has to be saved before the value is set again; otherwise isPending would
    // still be true because of it and the next check would fail.
    ASSERT_TRUE(pumpUntil([&] { return !s.isPending(); }));
    s.setValue("theme/dark", true);
    EXPECT_FALSE(s.isPending());
    s.setValue("absent", Variant::null()); // added as Null, which it already equals
    EXPECT_FALSE(s.isPending());
    EXPECT_EQ(s.values().count("absent"), 1u);
    pumpFor(20);
    EXPECT_EQ(s.saves, 1);
    // "absent" is in memory but not in the file, since adding it asked for no save.
    EXPECT_EQ(readFile(path), declaration + "<settings><kvp><![CDATA[{\"theme/dark\":true}]]></kvp></settings>");
}

TEST(Settings, GetValueNeverAddsAKey)
{
    Settings s;
    EXPECT_EQ(s.getValue("missing", Variant(std::int32_t(4))).toInt(), 4);
    EXPECT_FALSE(s.getValue("missing").isValid());
    EXPECT_TRUE(s.values().empty());
}

TEST(Settings, ValuesAreReadBackOnTheNextStartWithTheirJsonKinds)
{
    const auto path = scratchFolder() / "user_settings.xml";
    {
        Settings s(str(path));
        s.setValue("u32", Variant(std::uint32_t(7)));
        s.setValue("i64", Variant(std::int64_t(-5000000000LL)));
        s.setValue("colour", Variant(ColourRgba<unsigned char> {255, 0, 0, 128}));
        s.setValue("text", Variant(String(L"\u00E9t\u00E9 <tag> & \"quotes\"\nline")));
        s.setValue("real", Variant(2.5));
        s.setValue("flag", Variant(false));
        // The destructor does not save, so the posted save has to finish before the block ends.
        ASSERT_TRUE(pumpUntil([&] { return !s.isPending(); }));
    }
    Settings next(str(path));
    EXPECT_TRUE(next.loadError().empty());
    // The JSON number carries no width, so what was stored as 32 bits unsigned comes back as
    // UInt64.
    EXPECT_EQ(next.getValue("u32").type(), Variant::Type::UInt64);
    EXPECT_EQ(next.getValue("u32").toInt(), 7);
    // A 64-bit integer is written as JSON text, so it comes back as a String that toInt64 parses.
    EXPECT_EQ(next.getValue("i64").type(), Variant::Type::String);
    EXPECT_EQ(next.getValue("i64").toInt64(), -5000000000LL);
    // The text puts alpha first: 128 is 0x80, followed by FF0000 for the red.
    EXPECT_EQ(next.getValue("colour").toString(), String("#80FF0000"));
    EXPECT_EQ(next.getValue("colour").toColour().alpha, 128);
    EXPECT_EQ(next.getValue("text").toString(), String(L"\u00E9t\u00E9 <tag> & \"quotes\"\nline"));
    EXPECT_EQ(next.getValue("real").toDouble(), 2.5);
    // The default passed is true, so a false result can come only from the file.
    EXPECT_FALSE(next.getValue("flag", true).toBool());
    // Loading is not a change: it leaves no save pending and nothing in changes().
    EXPECT_FALSE(next.isPending());
    EXPECT_TRUE(next.changes().empty());
}

TEST(Settings, FileShapes)
{
    struct Case
    {
        const char* name;
        std::string content;
        std::size_t valuesAfter; // the store holds {"old": 1} before loading
    };
    // Finding the "settings" group is what replaces the values, even with nothing: "<settings/>"
    // takes the store from one value to none, while "<other>" and an empty file leave the old one.
    const Case cases[] = {
        {"kvp missing: empty store", "<settings/>", 0},
        {"settings missing: values untouched", "<other><kvp>{}</kvp></other>", 1},
        {"empty file: values untouched", "", 1},
        {"kvp as plain text", "<settings><kvp>{\"a\":1,\"b\":2}</kvp></settings>", 2},
        {"kvp not an object", "<settings><kvp><![CDATA[[1,2]]]></kvp></settings>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = scratchFolder() / "s.xml";
        writeFile(path, c.content);
        Settings s;
        s.setValue("old", Variant(std::int32_t(1)));
        s.load(str(path));
        EXPECT_EQ(s.values().size(), c.valuesAfter);
        // The setValue above marked a save pending; load clears that mark, also in the cases where
        // the values stay.
        EXPECT_FALSE(s.isPending());
        EXPECT_EQ(s.currentPath(), str(path));
    }
}

TEST(Settings, DamagedFileIsReportedKeptAndNotOverwritten)
{
    const auto folder = scratchFolder();
    const auto path = folder / "user_settings.xml";
    // Cut off inside the CDATA, so the document fails as XML before its JSON is looked at.
    const std::string damaged = declaration + "<settings><kvp><![CDATA[{\"a\":1";
    writeFile(path, damaged);

    Settings s(str(path));
    EXPECT_TRUE(s.values().empty()); // defaults
    EXPECT_TRUE(s.loadError().Contains("is damaged"));
    // The text has no line break, so this also pins that lines are counted from 0.
    EXPECT_TRUE(s.loadError().Contains("Parse failed at line: 0"));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(readFile(folder / "user_settings.xml.damaged"), damaged);
    // The member "a" was complete in the text, yet it is not loaded: a failure at the XML level
    // yields no values, unlike damaged JSON inside a sound document.
    EXPECT_EQ(s.getValue("a", Variant(std::int32_t(9))).toInt(), 9);

    s.setValue("fresh", true);
    // The store keeps its path after the damaged load, so this save creates a new file under the
    // name just vacated.
    ASSERT_TRUE(pumpUntil([&] { return !s.isPending(); }));
    EXPECT_EQ(readFile(path), declaration + "<settings><kvp><![CDATA[{\"fresh\":true}]]></kvp></settings>");
    EXPECT_EQ(readFile(folder / "user_settings.xml.damaged"), damaged);

    // a second damaged file does not replace the first one kept
    writeFile(path, "<settings><kvp>");
    Settings again(str(path));
    EXPECT_FALSE(again.loadError().empty());
    // The number goes before the extension, and the space in "user_settings (1)" sorts ahead of
    // the dot in the other name.
    EXPECT_EQ(filesIn(folder), (std::vector<std::string> {"user_settings (1).xml.damaged", "user_settings.xml.damaged"}));
    EXPECT_EQ(readFile(folder / "user_settings (1).xml.damaged"), "<settings><kvp>");
}

TEST(Settings, ExplicitLoadOfADamagedFileThrowsAndKeepsValues)
{
    const auto folder = scratchFolder();
    const auto path = folder / "s.xml";
    struct Case
    {
        const char* name;
        std::string content;
    };
    // The second content is given a length of 8 because it contains zero bytes; taken as a plain C
    // string it would end after two.
    const Case cases[] = {
        {"malformed xml", "<settings><kvp></settings>"},
        {"unknown encoding", std::string("\xFF\xFE\x00\x00<\x00\x00\x00", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.content);
        Settings s;
        s.setValue("keep", Variant(std::int32_t(3)));
        EXPECT_THROW(s.load(str(path)), Exception);
        EXPECT_EQ(s.getValue("keep").toInt(), 3);
        // An explicit load both throws and records the reason; the constructor only records it.
        EXPECT_FALSE(s.loadError().empty());
        EXPECT_FALSE(std::filesystem::exists(path));
        // The folder is shared by the cases; with this file left in place, the next one would be
        // kept under a numbered name.
        std::filesystem::remove(folder / "s.xml.damaged");
    }
}

TEST(Settings, DamagedJsonLoadsWhatWasReadAndKeepsTheFile)
{
    const auto folder = scratchFolder();
    const auto path = folder / "s.xml";
    // The XML is complete and only the JSON is broken, at "b", which has no value.
    const std::string content = "<settings><kvp><![CDATA[{\"a\":1,\"b\":]]></kvp></settings>";
    writeFile(path, content);
    Settings s(str(path));
    EXPECT_EQ(s.getValue("a").toInt(), 1);
    EXPECT_TRUE(s.getValue("b").isNull());
    // An error is reported although "a" was loaded, so a non-empty loadError() does not mean an
    // empty store.
    EXPECT_TRUE(s.loadError().Contains("not a valid JSON object"));
    EXPECT_EQ(readFile(folder / "s.xml.damaged"), content);
}

TEST(Settings, FailedSavesLeaveTheOldFileIntact)
{
    const auto folder = scratchFolder();
    const auto path = folder / "user_settings.xml";
    const std::string old = declaration + "<settings><kvp><![CDATA[{\"v\":1}]]></kvp></settings>";
    writeFile(path, old);
    Settings s(str(path));
    s.setValue("v", Variant(std::int32_t(2)));
    // Asks for a fault at step 1, then 2 and so on until a save gets through, so the test need not
    // know how many steps can fail.
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        platform::files::fault::reset();
        platform::files::fault::failAt(step);
        bool failed = false;
        try {
            s.saveDefault();
        } catch (const ArchiveException& e) {
            failed = true;
            EXPECT_TRUE(e.message().Contains("user_settings.xml")) << e.message();
        }
        // Disarmed before the checks and before the break, so that no fault stays armed for the
        // code that follows.
        platform::files::fault::reset();
        if (!failed)
            break;
        EXPECT_EQ(readFile(path), old);
        // The file standing alone in the folder shows that the temporary file of the failed save
        // was removed.
        EXPECT_EQ(filesIn(folder), std::vector<std::string> {"user_settings.xml"});
        // Stops the test if the faults never run out, as the loop has no other limit.
        ASSERT_LT(step, 20);
    }
    EXPECT_EQ(readFile(path), declaration + "<settings><kvp><![CDATA[{\"v\":2}]]></kvp></settings>");
}

TEST(Settings, DeferredSaveFailureIsLoggedNotThrown)
{
    const auto folder = scratchFolder();
    std::filesystem::create_directory(folder / "user_settings.xml"); // a folder where the file should be
    Settings s(str(folder / "user_settings.xml"));
    s.setValue("x", true);
    // The mark is cleared although the save failed. If it stayed set, requestSave would post
    // nothing for later changes.
    ASSERT_TRUE(pumpUntil([&] { return !s.isPending(); }));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "user_settings.xml"));
}

TEST(Settings, PostedSaveOfADestroyedStoreDoesNothing)
{
    const auto path = scratchFolder() / "gone.xml";
    auto s = std::make_unique<Settings>(str(path));
    s->setValue("x", true);
    // The save is still queued at this point; when the loop reaches it, it must not touch the
    // destroyed store.
    s.reset();
    pumpFor(50);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Settings, ValuesWithoutJsonFormAreNotStoredButOthersAre)
{
    const auto path = scratchFolder() / "s.xml";
    int object = 0;
    Settings s(str(path));
    s.setValue("pointer", Variant::fromPointer(&object));
    s.setValue("kept", Variant(std::int32_t(5)));
    s.saveDefault();
    Settings back(str(path));
    // The pointer is left out of the file without making the save fail, so only "kept" is read
    // back.
    EXPECT_EQ(back.values().size(), 1u);
    EXPECT_EQ(back.getValue("kept").toInt(), 5);
}

TEST(Settings, PathsAndBaseClassLimits)
{
    Settings s;
    const String def = Settings::defaultPath();
    EXPECT_TRUE(def.EndsWith("/user_settings.xml")) << def;
    EXPECT_TRUE(def.StartsWith(String(getenv("XDG_CONFIG_HOME")))) << def;
    // Asking for the path is enough to create its folder; this test has saved nothing.
    EXPECT_TRUE(isDirectory(parentPathOf(def)));
    EXPECT_EQ(s.currentPath(), def);
    // Only replaces the remembered path: no file is read, and it need not exist.
    s.setPath("/somewhere/else.xml");
    EXPECT_EQ(s.currentPath(), String("/somewhere/else.xml"));
    try {
        s.getLastFolder();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), String("Settings::getLastFolder not implemented"));
    }
    EXPECT_THROW(s.setLastFolder("x"), Exception);
    // currentPath() is still the one set above, so a settings file at the default path is not read
    // here.
    s.loadDefault(); // no file: nothing happens
    EXPECT_TRUE(s.values().empty());
}

TEST(Settings, SavedRealsReadBack)
{
    // Reals are written with six significant digits, whole values as integers; the expectation is
    // the double nearest to that text.
    struct Case
    {
        const char* name;
        double saved;
        double readBack;
    };
    // Six digits turn 1234567.5 into 1.23457e+06, which is 1234570. The largest double rounds down
    // to 1.79769e308 and so stays finite, while the smallest normal one becomes 2.22507e-308, just
    // below the normal range, and still has to be read.
    const Case cases[] = {
        {"tiny, written with an exponent and no fraction", 1e-7, 1e-7},
        {"huge, written with a plus sign", 1e20, 1e20},
        {"negative with exponent", -2.5e-5, -2.5e-5},
        {"negative zero, written as the integer 0", -0.0, 0.0},
        {"largest finite", std::numeric_limits<double>::max(), 1.79769e308},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min(), 4.94066e-324},
        {"smallest normal", std::numeric_limits<double>::min(), 2.22507e-308},
        {"a plain fraction", 0.1, 0.1},
        {"seven digits", 1234567.5, 1.23457e+06},
    };
    const auto folder = scratchFolder();
    const auto path = folder / "user_settings.xml";
    {
        Settings s(str(path));
        for (const Case& c : cases)
            s.setValue(c.name, Variant(c.saved));
        s.setValue("after", Variant(String("still here")));
        ASSERT_TRUE(pumpUntil([&] { return !s.isPending(); }));
    }
    Settings next(str(path));
    EXPECT_TRUE(next.loadError().empty()) << next.loadError();
    // A number that could not be read would have moved the file to a ".damaged" name, so the
    // single plain name shows that all were accepted.
    EXPECT_EQ(filesIn(folder), std::vector<std::string> {"user_settings.xml"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Variant v = next.getValue(c.name);
        ASSERT_FALSE(v.isNull());
        EXPECT_EQ(v.toDouble(), c.readBack);
    }
    EXPECT_EQ(next.getValue("after").toString(), String("still here"));
}

TEST(Settings, AnUnreadableValueCostsOnlyItself)
{
    struct Case
    {
        const char* name;
        const char* number;
    };
    // The numbers lie just outside what fits: 18446744073709551616 is 2 to the power 64, one more
    // than the largest unsigned value, and -9223372036854775809 is one less than the smallest
    // signed one. The hexadecimal case is the same 2 to the power 64.
    const Case cases[] = {
        {"beyond the range of a double", "1.8e308"},
        {"below the negative range", "-1.8e308"},
        {"integer beyond 64 bits", "18446744073709551616"},
        {"negative integer beyond 64 bits", "-9223372036854775809"},
        {"hexadecimal beyond 64 bits", "0x10000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = scratchFolder();
        const auto path = folder / "user_settings.xml";
        // The bad number appears twice, as the value of a key and between two good list elements,
        // with a readable key after each.
        const std::string content = declaration + "<settings><kvp><![CDATA[{\"a\":1,\"bad\":" + c.number
            + ",\"list\":[2," + c.number + ",3],\"z\":\"x\"}]]></kvp></settings>";
        writeFile(path, content);
        Settings s(str(path));
        EXPECT_EQ(s.getValue("a").toInt(), 1);
        EXPECT_EQ(s.getValue("z").toString(), String("x"));
        // The unreadable element is dropped and the others close up, so a list of three becomes
        // one of two.
        EXPECT_EQ(s.getValue("list").toJson(), String("[\"2\",\"3\"]")); // read as UInt64
        // The key is missing altogether, not present with an empty value, so getValue would give
        // its caller's default.
        EXPECT_EQ(s.values().count("bad"), 0u);
        // the user's file is kept as it was, so no save overwrites the value that was not read
        EXPECT_TRUE(s.loadError().Contains("is damaged")) << s.loadError();
        EXPECT_EQ(readFile(folder / "user_settings.xml.damaged"), content);
        s.setValue("fresh", true);
        ASSERT_TRUE(pumpUntil([&] { return !s.isPending(); }));
        EXPECT_EQ(readFile(folder / "user_settings.xml.damaged"), content);
        // "a" turns from 1 into "1" because it was read as UInt64 and 64-bit integers are written
        // as text. "fresh" was set last but is written in key order.
        EXPECT_EQ(readFile(path),
            declaration
                + "<settings><kvp><![CDATA[{\"a\":\"1\",\"fresh\":true,\"list\":[\"2\",\"3\"],\"z\":\"x\"}]]></kvp></settings>");
    }
}

// A store whose own part of the file format fails after the values were read.
class FailingSettings : public Settings
{
public:
    std::function<void()> fail;
    void serialize(Archive& archive) override
    {
        // The base goes first, so the values have already been read when fail throws.
        Settings::serialize(archive);
        fail();
    }
};

TEST(Settings, AnyFailureWhileReadingKeepsTheFileAside)
{
    struct Case
    {
        const char* name;
        std::function<void()> fail;
        const char* reason;
    };
    const Case cases[] = {
        {"a standard exception", [] { throw std::runtime_error("out of order"); }, "out of order"},
        {"a conversion error", [] { throw BadStringConversion(String("Converting: \"x\"")); }, "Converting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = scratchFolder();
        const auto path = folder / "s.xml";
        const std::string content = "<settings><kvp>{\"a\":1}</kvp></settings>";
        writeFile(path, content);
        // Built without a path because fail has to be set before serialize runs, as calling an
        // empty std::function throws. A load in the base constructor would not reach this override
        // anyway.
        FailingSettings s;
        s.fail = c.fail;
        s.setValue("keep", Variant(std::int32_t(3)));
        // The cases throw unrelated types, so any exception is accepted here and the reason is
        // checked through loadError().
        EXPECT_ANY_THROW(s.load(str(path)));
        EXPECT_TRUE(s.loadError().Contains(c.reason)) << s.loadError();
        // The save that setValue posted has not run, as the loop is not pumped, so no new s.xml
        // stands beside the file kept.
        EXPECT_EQ(filesIn(folder), std::vector<std::string> {"s.xml.damaged"});
        EXPECT_EQ(readFile(folder / "s.xml.damaged"), content);
    }
}

TEST(Settings, ASpecialFileIsRefusedAtOnceAndLeftAlone)
{
    for (const auto& [name, path] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        // Opening a special file can block, as with a pipe that has no writer; the deadline is
        // there so that such a wait does not hang the run.
        const qor::testing::Deadline deadline(5000, "loading settings from " + name);
        Settings s;
        s.setValue("keep", Variant(std::int32_t(3)));
        EXPECT_THROW(s.load(str(path)), ArchiveInvalidFileException);
        EXPECT_EQ(s.getValue("keep").toInt(), 3);
        // symlink_status looks at the entry itself and does not follow a link, so a link counts as
        // present whatever it points to.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))); // not moved aside
        // The same refusal through the constructor is not thrown; it shows only in loadError().
        Settings fresh(str(path));
        EXPECT_TRUE(fresh.values().empty());
        EXPECT_FALSE(fresh.loadError().empty());
    }
}

} // namespace
