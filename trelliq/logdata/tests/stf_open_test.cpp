/*
 * Checks how log files are opened and what a File holds afterwards. LogFile builds a store in
 * memory and saves it to the scratch folder; a test then opens the result streamed or in memory
 * and compares the loaded fields, or the refusal and its text. A test may add or delete store
 * items between building the LogFile and calling save, because nothing reaches the disk before
 * that. The last test uses cut and altered copies of seed files instead and only asks that
 * opening, reading and saving survive them. The pass phrase texts are static state of File, so the
 * test that sets them clears them again at its end.
 */
#include "trelliq/logdata/stf_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "calbrin/calbrin.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "testing/testsupport.h"
#include "setupvocab/vocabulary.h"
#include "vork/files/paths.h"

namespace {

using namespace zdm::stf;

using stf_test::child;

/// A store file written through the store: a log of the model code with one 2-byte source "Speed"
/// of four samples, unless the model is 0 (then only the given root children).
struct LogFile
{
    // Declared first because root is initialised from it. The item pointers lead into this session
    // and are of use only while it lives.
    SessionRef session { CBX_newSession() };
    StoreItem* root = CBX_getRoot(session.get());
    StoreItem* log = nullptr;

    explicit LogFile(std::uint32_t model)
    {
        // Model 0 leaves log null, so a test that passes 0 must add its own children under root
        // and must not use log.
        if (model == 0)
            return;
        log = child(root, model);
        std::int32_t runTime = 1000;
        CBX_setValue(log, VID_RUNTIME, &runTime, 4);
        // Together 1 and 1000 make the rate unit 1/1000 s, so a stored rate of 10 would stand for
        // 10 ms.
        std::int64_t one = 1, thousand = 1000;
        CBX_setValue(log, VID_RATE_64, &one, 8);
        CBX_setValue(log, VID_RATE_DIVISOR_64, &thousand, 8);
        StoreItem* source = child(log, TID_SOURCE);
        CBX_setUtf8(source, VID_NAME, "Speed");
        std::uint8_t type = 7;
        CBX_setValue(source, VID_DATA_TYPE, &type, 1);
        // No reference ties the data to its source. The name is what the two items share, so a
        // rename has to be made in both places.
        StoreItem* data = child(log, TID_DATA);
        CBX_setUtf8(data, VID_NAME, "Speed");
        // Four little-endian samples of 2 bytes with the values 1, 2, 3 and 4. The tests take
        // their byte counts from this: 8 bytes for all four samples, 4 bytes for two.
        const std::uint8_t bytes[] = { 1, 0, 2, 0, 3, 0, 4, 0 };
        StoreDataDescriptor descriptor { 8, sizeof bytes, bytes, nullptr, nullptr };
        CBX_insertData(data, &descriptor, 0);
    }

    vork::String save(const std::string& name) const
    {
        const auto file = qor::testing::scratchFolder() / name;
        // The parameters hold a bare pointer into this string, so it has to live until CBX_save
        // returns. The cast below is needed because target is not a pointer to const.
        const std::string native = file.string();
        StoreOpenParams params {};
        params.flags = CBX_TARGET_NARROW_PATH;
        params.target = const_cast<char*>(native.c_str());
        EXPECT_EQ(CBX_save(session.get(), &params), 0);
        return vork::fromNativePath(file);
    }
};

// Runs the same test body for both ways of opening: the parameter is true for streamed and false
// for in memory.
class StfOpen : public ::testing::TestWithParam<bool>
{
protected:
    bool open(File& file, const vork::String& path)
    {
        return GetParam() ? file.openStreamed(path) : file.openInMemory(path);
    }
};

TEST_P(StfOpen, OpensAndReadsSamples)
{
    LogFile written(25);
    const vork::String path = written.save(GetParam() ? "open-streamed.stf" : "open-memory.stf");
    File file;
    ASSERT_TRUE(open(file, path)) << file.lastError;
    EXPECT_EQ(file.isStreamed(), GetParam());
    EXPECT_EQ(file.modelCode, 25);
    EXPECT_EQ(file.path, path);
    EXPECT_EQ(file.runTime, 1000);
    ASSERT_EQ(file.sources.size(), 1u);
    EXPECT_EQ(file.sources[0]->info()->sampleCount, 4);
    EXPECT_EQ(file.totalSamples(), 4u);
    EXPECT_EQ(file.metadata->value("notes/main/log/total_samples"), "4");
    EXPECT_EQ(file.metadata->value("notes/main/log/run_time"), "00:01.000") << "a run time of 1000 ms";
    EXPECT_EQ(file.metadata->value("notes/main/logger/type"), "Qz1");
    ASSERT_TRUE(file.beaconChannel);
    EXPECT_EQ(file.beaconChannel->name, "Qz1 BEACON");

    std::vector<std::uint8_t> bytes;
    // Start and count are given in samples, but the result is in bytes: two samples from index 2
    // give 4 bytes, which hold the values 3 and 4.
    EXPECT_EQ(file.sources[0]->readRaw(bytes, 2, 2, file.session()), 4u);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>({ 3, 0, 4, 0 }));

    // The data handle is gone after the move, yet the samples must still be readable through the
    // same call. Four samples give 8 bytes, and bytes[6] is the low byte of the fourth.
    file.moveToMemory();
    EXPECT_FALSE(file.isStreamed());
    EXPECT_EQ(file.sources[0]->dataHandle(), nullptr);
    EXPECT_EQ(file.sources[0]->readRaw(bytes, 0, 4, file.session()), 8u);
    EXPECT_EQ(bytes[6], 4);

    // Closing has to reset the loaded values as well as the session, so that nothing of the old
    // log shows in a File that is no longer open.
    file.close();
    EXPECT_EQ(file.session(), nullptr);
    EXPECT_EQ(file.runTime, 0);
    EXPECT_TRUE(file.path.empty());
    EXPECT_TRUE(file.metadata->createdDate().isEmpty());
}

// Bool() yields false and true, and the lambda turns them into readable name suffixes.
INSTANTIATE_TEST_SUITE_P(Modes, StfOpen, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Streamed" : "InMemory"; });

// The model code comes from the types of the root's children. Type 9 is not enough by itself: with
// 14 beside it the model is 14, but alone it makes the open fail.
TEST(StfOpenFile, ModelFromTheRootsChildren)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> children;
        bool opens;
        int model;
        const char* loggerType;
        const char* beacon; ///< null: no beacon channel
    };
    const Case cases[] = {
        { "container and Qz98", { 9, 14 }, true, 14, "Qz98 logger", nullptr },
        { "lone container", { 9 }, false, 0, "", nullptr },
        { "Qz1", { 25 }, true, 25, "Qz1", "Qz1 BEACON" },
        { "Qz2", { 28 }, true, 28, "Qz2", "Qz2 BEACON" },
        { "Qz3", { 30 }, true, 30, "Qz3", "Qz3 BEACON" },
        { "Kolva3", { 31 }, true, 31, "Kolva3", "Kolva3 BEACON" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogFile written(0);
        // The children get a run time but no sources or samples, so the model and the beacon
        // channel must be recognised without them.
        for (std::uint32_t tid : c.children) {
            StoreItem* item = child(written.root, tid);
            std::int32_t runTime = 500;
            CBX_setValue(item, VID_RUNTIME, &runTime, 4);
        }
        File file;
        EXPECT_EQ(file.openInMemory(written.save("model.stf")), c.opens);
        if (c.opens) {
            EXPECT_EQ(file.modelCode, c.model);
            EXPECT_EQ(file.metadata->value("notes/main/logger/type"), c.loggerType);
            // Presence is compared first, so a missing or unexpected channel is reported here; the
            // names are compared only when both sides have one, which avoids a null dereference.
            EXPECT_EQ(file.beaconChannel != nullptr, c.beacon != nullptr);
            if (file.beaconChannel && c.beacon)
                EXPECT_EQ(file.beaconChannel->name, c.beacon);
        } else {
            EXPECT_EQ(file.lastError, "Invalid log file format.");
        }
    }
}

TEST(StfOpenFile, NewerFilesAreRefused)
{
    struct Case
    {
        const char* name;
        int minimum; // -1: absent
        bool opens;
    };
    // A stored minimum of 1 is already too new, while 0 and a missing value both open. The access
    // item itself exists in all three cases, so only its value makes the difference.
    for (const Case& c : { Case { "version 1", 1, false }, Case { "version 0", 0, true }, Case { "absent", -1, true } }) {
        SCOPED_TRACE(c.name);
        LogFile written(25);
        StoreItem* acl = child(written.root, TID_ACL);
        if (c.minimum >= 0) {
            // The value takes 2 bytes in the store, so the int of the case is narrowed first. The
            // -1 for an absent value does not get this far.
            std::uint16_t minimum = static_cast<std::uint16_t>(c.minimum);
            CBX_setValue(acl, VID_MIN_API_VERSION, &minimum, 2);
        }
        File file;
        EXPECT_EQ(file.openStreamed(written.save("acl.stf")), c.opens);
        // A refused file must leave nothing half loaded behind: no session and no sources, just
        // the text that says why.
        if (!c.opens) {
            EXPECT_TRUE(file.lastError.StartsWith("This file can only be opened with a more recent version of "))
                << file.lastError;
            EXPECT_EQ(file.session(), nullptr);
            EXPECT_TRUE(file.sources.empty());
        }
    }
}

TEST(StfOpenFile, UnreadableFilesFailWithTheStoresText)
{
    const auto folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "garbage.stf", "not a store file at all");
    // One File serves all the attempts, so a failed open must leave it fit for another try.
    File file;
    EXPECT_FALSE(file.openInMemory(vork::fromNativePath(folder / "garbage.stf")));
    EXPECT_FALSE(file.lastError.empty());
    EXPECT_FALSE(file.openStreamed(vork::fromNativePath(folder / "missing.stf")));
    EXPECT_FALSE(file.lastError.empty());
    for (const auto& [name, special] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(file.openStreamed(vork::fromNativePath(special)));
        // isStoreLog takes only a path and does not go through this File, so it is tried on the
        // same paths separately.
        EXPECT_FALSE(File::isStoreLog(vork::fromNativePath(special)));
    }
}

// A known model is not sufficient for isStoreLog: the log item of type 25 without samples is
// turned down, and so is a path where no file exists.
TEST(StfOpenFile, StoreLogNeedsSampleData)
{
    LogFile withData(25);
    EXPECT_TRUE(File::isStoreLog(withData.save("with-data.stf")));
    LogFile without(0);
    child(without.root, 25);
    EXPECT_FALSE(File::isStoreLog(without.save("without-data.stf")));
    EXPECT_FALSE(File::isStoreLog(vork::fromNativePath(qor::testing::scratchFolder() / "nowhere.stf")));
}

TEST(StfOpenFile, LoadedValuesAndNotes)
{
    LogFile written(23);
    // Without the divisor the denominator loads as 0, and that must not make the open fail.
    CBX_deleteValue(written.log, VID_RATE_DIVISOR_64);
    child(written.log, TID_ECU_NAME);
    // The plain note is a value of the outer notes item, while the metadata XML belongs to a
    // second notes item nested inside it.
    StoreItem* notes = child(written.root, TID_NOTES);
    CBX_setUtf8(notes, VID_LONG_VARSTR, "Wet track");
    // LogMetadata writes the XML itself, so the test follows its format without spelling it out.
    zdm::LogMetadata metadata;
    metadata.applyTemplate();
    metadata.setValue("notes/main/details/driver", "A");
    vork::String xml;
    metadata.toXml(xml);
    CBX_setUtf8(child(notes, TID_NOTES), VID_LONG_VARSTR, vork::toUtf8(xml).c_str());
    StoreItem* access = child(written.root, TID_APP_ACCESS);
    CBX_setUtf8(access, VID_UUID_STR, "identity");

    File file;
    ASSERT_TRUE(file.openInMemory(written.save("values.stf"))) << file.lastError;
    EXPECT_EQ(file.modelCode, 23);
    EXPECT_EQ(file.displayLogger, 1);
    EXPECT_EQ(file.rateUnit.denominator, 0);
    EXPECT_EQ(file.identityText, "identity");
    EXPECT_EQ(file.notesText, "Wet track");
    EXPECT_EQ(file.metadata->value("notes/main/details/driver"), "A");
    // The test writes this text nowhere. It has to be derived from model code 23 during the load.
    EXPECT_EQ(file.metadata->value("notes/main/logger/type"), "Display Logger");
    EXPECT_EQ(file.metadataXml().Find("Display Logger") != wxNOT_FOUND, true);
}

TEST(StfOpenFile, ChangingTheModelCodeOfALoadedLog)
{
    LogFile written(25);
    File file;
    ASSERT_TRUE(file.openInMemory(written.save("model-change.stf")));
    // The change must reach the store as well as the field: one item of type 3 is then found under
    // the root.
    file.setModelCode(3);
    EXPECT_EQ(file.modelCode, 3);
    EXPECT_EQ(CBX_getItemCount(CBX_getRoot(file.session()), 3), 1u);
    ASSERT_TRUE(file.beaconChannel); // kept until the next load
    EXPECT_EQ(file.beaconChannel->name, "Qz1 BEACON");
}

TEST(StfOpenFile, PassPhraseFromTheSettings)
{
    File::setPassPhraseTexts("", "");
    EXPECT_EQ(File::storePassPhrase(), "");
    File::setPassPhraseTexts("{00000000-0000-0000-0000-000000000001}", "{00000000-0000-0000-0000-000000000002}");
    const std::string phrase = File::storePassPhrase();
    // A SHA-1 digest has 20 bytes, which makes 40 hex digits.
    EXPECT_EQ(phrase.size(), 40u);
    EXPECT_EQ(phrase.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // The SHA-1 of both texts one after the other, in upper-case hex.
    const struct
    {
        const char* first;
        const char* second;
        const char* digest;
    } cases[] = {
        { "alpha", "beta", "0C645492C58AD3FE8338329BBD9AD42A0AE78456" },
        { "alpha", "", "BE76331B95DFC399CD776D2FC68021E0DB03CC4F" },
        { "", "alpha", "BE76331B95DFC399CD776D2FC68021E0DB03CC4F" },
    };
    // The texts are joined without a separator, so "alpha" with an empty second text and an empty
    // first text with "alpha" give the same digest.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "|" + c.second);
        File::setPassPhraseTexts(c.first, c.second);
        EXPECT_EQ(File::storePassPhrase(), c.digest);
    }
    // The texts outlive this test because they are static; left in place, they could change how a
    // later test in the same process saves or opens files.
    File::setPassPhraseTexts("", "");
}

} // namespace

namespace {

/// Damaged copies of the fuzz seeds: every cut and a run of flipped bytes open, read and save
/// without crashing; a failed open says why.
TEST(StfOpenFile, DamagedFilesNeverCrash)
{
    const auto folder = qor::testing::scratchFolder();
    const std::filesystem::path seeds = std::filesystem::path(QOR_SOURCE_DIR) / "trelliq/logdata/fuzz/stf_seeds";
    for (const char* seed : { "timed.stf", "fixed.stf" }) {
        SCOPED_TRACE(seed);
        const std::string whole = qor::testing::readFile(seeds / seed);
        std::vector<std::string> variants;
        // The first variant is the empty file. The cuts then grow by 7 bytes, and the uncut file
        // is not among them.
        for (std::size_t cut = 0; cut < whole.size(); cut += 7)
            variants.push_back(whole.substr(0, cut));
        for (std::size_t at = 0; at < whole.size(); at += 5) {
            std::string flipped = whole;
            // XOR with a mask that is not zero changes the byte whatever its value was, so no
            // variant equals the seed.
            flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
            variants.push_back(flipped);
        }
        for (const std::string& bytes : variants) {
            // The variants share one name and overwrite each other. The File objects are local to
            // the loop below, so they are gone before the next variant is written.
            const auto path = folder / "damaged.stf";
            qor::testing::writeFile(path, bytes);
            for (bool streamed : { false, true }) {
                File file;
                const vork::String name = vork::fromNativePath(path);
                const bool opened = streamed ? file.openStreamed(name) : file.openInMemory(name);
                if (!opened)
                    EXPECT_FALSE(file.lastError.empty());
                std::vector<std::uint8_t> raw;
                // The request is for 1,048,576 samples, so the read has to find the end of the
                // data by itself and not trust the count it is given.
                for (const SourcePtr& source : file.sources)
                    source->readRaw(raw, 0, 1 << 20, file.session());
                for (const TimeSourcePtr& time : file.timeSources) {
                    // The width is a divisor below, so 0 must be skipped. Widths above 8 bytes and
                    // time sources without data are left out as well.
                    if (time->rawSize() < 1 || time->rawSize() > 8 || !time->dataSource())
                        continue;
                    time->dataSource()->readRaw(raw, 0, 256, file.session());
                    // Only whole time stamps are converted: 20 bytes at a width of 8 give 2. The
                    // extra element keeps the buffer from being empty when that count is 0.
                    std::vector<std::int64_t> micros(raw.size() / time->rawSize() + 1);
                    time->toMicroseconds(micros.data(), raw.size() / time->rawSize(), raw.data());
                }
                // Saving is tried only when a session exists, and its result is ignored because
                // getting through the call is what counts.
                if (file.session() != nullptr)
                    file.saveAs(vork::fromNativePath(folder / "damaged-out.stf"));
            }
        }
    }
}

} // namespace
