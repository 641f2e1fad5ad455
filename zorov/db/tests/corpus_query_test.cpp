// Lookups, attribute queries and signal coding over every sample file that reads: each answer is
// checked against a plain walk of the records.
#include "zorov/db/iterators.h"
#include "zorov/db/manager.h"

#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lists the test parameters. Only the exact lower-case extension ".dbc" counts, at any depth below
// the directory, and a missing directory makes the iterator throw.
std::vector<std::string> sampleFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(QOR_SHARED_TESTDATA) + "/dbc")) {
        if (entry.is_regular_file() && entry.path().extension() == ".dbc")
            files.push_back(entry.path().string());
    }
    // Directory iteration order is unspecified, so sorting keeps the order of the tests the same
    // on each run and machine.
    std::sort(files.begin(), files.end());
    return files;
}

// Null never matches, not even another null, so a record without a name is never taken for a
// namesake.
bool sameName(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

class CorpusQueryTest : public ::testing::TestWithParam<std::string>
{
protected:
    // Declared ahead of the manager, so it is constructed before it and destroyed after it. Both
    // tests end by requiring that it holds no boxes.
    platform::ui::ScriptedUi boxes;
    SigbaseManager manager { static_cast<void*>(nullptr) };
};

TEST_P(CorpusQueryTest, AnswersMatchAWalkOfTheRecords)
{
    const char* db = nullptr;
    // A sample that can't be opened is skipped, not failed. On success db identifies the database
    // in the queries that follow.
    if (manager.OpenDatabase(GetParam().c_str(), &db, 0) != kSigbaseOk)
        GTEST_SKIP() << "not read: " << manager.GetInfoStringLastDBError();

    std::vector<const msgblk*> messages;
    for (SigbaseIterator<const msgblk> it = manager.GetMessageIterator(db); it; ++it)
        messages.push_back(*it);
    EXPECT_EQ(manager.MessageCount(db), messages.size());

    for (const msgblk* message : messages) {
        SCOPED_TRACE(message->name ? message->name : "(no name)");
        // The expected answer is the first match in iteration order. If the second and fifth
        // messages share an id, looking up either one must return the second.
        const msgblk* firstById = nullptr;
        const msgblk* firstByName = nullptr;
        for (const msgblk* other : messages) {
            if (!firstById && other->id == message->id)
                firstById = other;
            if (!firstByName && sameName(other->name, message->name))
                firstByName = other;
        }
        EXPECT_EQ(manager.GetMessage(static_cast<unsigned long>(message->id), db), firstById);
        // The overload without a database reports where it found the message. EXPECT_EQ on char
        // pointers compares addresses, so it must hand back the very pointer OpenDatabase gave,
        // not an equal string.
        const char* where = nullptr;
        EXPECT_EQ(manager.GetMessage(static_cast<unsigned long>(message->id), &where), firstById);
        EXPECT_EQ(where, db);
        if (message->name) {
            EXPECT_EQ(manager.GetMessage(message->name, db), firstByName);
            EXPECT_EQ(manager.GetMessageByDisplayName(message->name, db), firstByName);
        }
        EXPECT_EQ(manager.GetDatabaseName(*message), db);

        unsigned count = 0;
        for (const sigblk* signal = message->signals; signal; signal = signal->next, ++count) {
            // Signals sharing a name resolve to the earliest in the list. For a named signal this
            // walk stops at the signal itself at the latest.
            const sigblk* first = message->signals;
            while (!sameName(first->name, signal->name))
                first = first->next;
            EXPECT_EQ(SigbaseManager::GetSignal(*message, signal->name), first);
            EXPECT_EQ(manager.GetDatabaseName(*signal), db);
        }
        EXPECT_EQ(SigbaseManager::SignalCount(*message), count);
    }

    // Enumeration values: the index of the index-th text is that index, or that of an earlier equal text.
    for (SigbaseIterator<const attr_def> it = manager.GetAttrDefIterator(db); it; ++it) {
        const attr_def& def = **it;
        if (def.dtyp != kDtypEnum)
            continue;
        SCOPED_TRACE(def.name);
        long index = 0;
        // The null returned past the last text ends the loop, so no count of the values is needed.
        // With texts "A", "B", "A", index 2 finds 0, which passes because text 0 is also "A".
        for (const char* text; (text = manager.GetAttrValueString(def, index)) != nullptr; ++index) {
            const long found = manager.GetAttrValueIndex(def, text);
            EXPECT_LE(found, index);
            EXPECT_STREQ(manager.GetAttrValueString(def, found), text);
        }
        sig_db_attr_value_t value {};
        EXPECT_EQ(manager.GetAttrDefaultEx(def.name, value, db), kSigbaseFound);
    }
    EXPECT_GE(manager.IsNewFeatureUsed(1, db), 0);
    EXPECT_TRUE(boxes.boxes().empty());
}

// Every integer signal of at most 64 bits encodes and decodes its raw values; IEEE signals their
// numbers; every text format answers within its codes.
TEST_P(CorpusQueryTest, EverySignalEncodesAndDecodes)
{
    const char* db = nullptr;
    if (manager.OpenDatabase(GetParam().c_str(), &db, 0) != kSigbaseOk)
        GTEST_SKIP() << "not read";
    // The fixed seed restarts for each file, so a failing sample fails again with the same data
    // and values.
    std::mt19937_64 random(1);
    for (SigbaseIterator<const msgblk> it = manager.GetMessageIterator(db); it; ++it) {
        // A copy, so that the raised dlc does not reach the database's own record.
        msgblk message = **it;
        message.dlc = 64; // room for every multiplexor of the sample files
        for (const sigblk* signal = message.signals; signal; signal = signal->next) {
            SCOPED_TRACE(std::string(message.name) + "." + signal->name);
            // The raw value must fit a 64-bit integer and the signal must lie within the 64-byte
            // buffer below.
            if (signal->length == 0 || signal->length > 64
                || SigbaseManager::RequiredDatafieldSize(*signal) > 64)
                continue;
            std::array<unsigned char, 64> data {};
            // Random surroundings expose a decoder that picks up neighbouring bits, which zeroed
            // data would hide. They also make the multiplexor value arbitrary, hence
            // kSigvalueNotSelected is accepted below.
            for (unsigned char& byte : data)
                byte = static_cast<unsigned char>(random());
            if (signal->value_type == kSigValueFloat || signal->value_type == kSigValueDouble) {
                // Both numbers are exact in binary (0.375 is 3/8), so the round trip can be
                // compared for equality without a tolerance.
                const double value = signal->value_type == kSigValueFloat ? 0.375 : -1234.5;
                const SigbaseSigvalueResult set
                    = SigbaseManager::SetSignalRawValue(data[0], *signal, message, value);
                // An unselected signal must still be written and read back: the value is compared
                // either way, and reading must give the same result code as writing.
                ASSERT_TRUE(set == kSigvalueOk || set == kSigvalueNotSelected) << set;
                double back = 0;
                EXPECT_EQ(SigbaseManager::GetSignalRawValue(data[0], *signal, message, back), set);
                EXPECT_EQ(back, value);
                continue;
            }
            const unsigned length = signal->length;
            // Length 64 is handled apart because shifting a 64-bit value by 64 is undefined. For
            // length 12 the mask is 0xFFF.
            const std::uint64_t bits
                = length == 64 ? random() : random() & ((std::uint64_t(1) << length) - 1);
            std::int64_t value = static_cast<std::int64_t>(bits);
            // Sign-extends the raw bits into the value the decoder should return: with length 4,
            // bits 1010 have the top bit set, and filling all higher bits with ones gives -6. At
            // length 64 the cast has already done this.
            if ((signal->flags & kSigFlagSigned) && length < 64 && (bits >> (length - 1)) & 1)
                value = static_cast<std::int64_t>(bits | ~((std::uint64_t(1) << length) - 1));
            const SigbaseSigvalueResult set
                = SigbaseManager::SetSignalRawValueInt64(data[0], *signal, message, value);
            ASSERT_TRUE(set == kSigvalueOk || set == kSigvalueNotSelected) << set;
            std::int64_t back = 0;
            EXPECT_EQ(SigbaseManager::GetSignalRawValueInt64(data[0], *signal, message, back), set);
            EXPECT_EQ(back, value);
            // Relies on the format codes being contiguous; one added after kSigvalueFormatBits is
            // not covered until this bound moves.
            for (int format = kSigvalueFormatDecimal; format <= kSigvalueFormatBits; ++format) {
                char text[128];
                const SigbaseSigvalueResult result = manager.GetSignalValue(data[0], *signal, message, text,
                    sizeof text, static_cast<SigbaseSigvalueFormat>(format), nullptr);
                // Random raw values may fall outside the physical range or have no description, so
                // those results pass. kSigvalueBufferTooSmall is not accepted: each text must fit
                // the 128 bytes.
                EXPECT_TRUE(result == kSigvalueOk || result == kSigvalueNotSelected
                    || result == kSigvalueOutOfRange || (result == kSigvalueBadLength && length > 32)
                    || (result == kSigvalueFailed && format == kSigvalueFormatDescription))
                    << "format " << format << " gave " << result;
            }
        }
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

// GoogleTest needs unique names made of letters, digits and underscores. The parent folder
// separates equal file names in different folders: "x/a-b.dbc" becomes "x_a_b". Names differing
// only in replaced characters within one folder would collide.
std::string testName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name
        = fs::path(info.param).parent_path().filename().string() + "_" + fs::path(info.param).stem().string();
    for (char& ch : name) {
        // The cast matters because isalnum is undefined for negative char values, which non-ASCII
        // bytes can be.
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Samples, CorpusQueryTest, ::testing::ValuesIn(sampleFiles()), testName);

} // namespace
