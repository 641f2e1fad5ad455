// LIN signals, subscribers, encoding types and signal groups.
#include "zorov/lin/signal.h"

#include "lin_test_support.h"

#include "zorov/core/heap.h"
#include "zorov/lin/encoding.h"
#include "zorov/lin/signal_group.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using lintest::Access;

// The derived fixture takes db and the recorded user-interface texts (ui) from its base and adds
// two helpers that put a sized signal or a physical range into db. Tests that need other global
// settings build a local database instead.
class LinSignalTest : public lintest::LinDatabaseTest
{
protected:
    // The result is used unchecked, so a name may be given once per test: Access::signal yields
    // null for a name that is already taken. Tests that look at a signal of size 0 call
    // Access::signal directly.
    I_lin_db_sig_t_ext* signal(const char* name, int size = 8)
    {
        I_lin_db_sig_t_ext* result = Access::signal(db, name);
        result->SetSize(size);
        return result;
    }
    // The new value is handed to the type, and the tests never delete it; the returned pointer is
    // only for looking at it afterwards. low and high are raw values, while factor and offset
    // convert them to physical ones.
    V_lin_db_encoding_type_comdval* range(I_lin_db_signal_encoding_type& type, std::int64_t low,
        std::int64_t high, double factor, double offset, const char* unit)
    {
        auto* value = new V_lin_db_encoding_type_comdval(
            V_lin_db_encoding_type_comdval::kPhysicalRange, unit, low, high, factor, offset);
        type.InsertValue(value, 0);
        return value;
    }
};

TEST_F(LinSignalTest, NewSignalIsAnUnplacedScalar)
{
    I_lin_db_sig_t_ext* fresh = Access::signal(db, "Speed");
    EXPECT_STREQ(fresh->GetName(), "Speed");
    EXPECT_EQ(fresh->GetSize(), 0);
    EXPECT_EQ(fresh->GetStartBit(), 0);
    EXPECT_FALSE(fresh->IsByteArray());
    EXPECT_EQ(fresh->GetInitValueCount(), 0);
    EXPECT_EQ(fresh->GetInitValue64(), 0);
    EXPECT_EQ(fresh->GetPublisher(), nullptr);
    EXPECT_EQ(fresh->GetSubscribers(), nullptr);
    EXPECT_EQ(fresh->GetEncodingType(), nullptr);
    EXPECT_EQ(fresh->factor, 1.0);
    EXPECT_EQ(fresh->message, nullptr);
    // The comparison is for equality, so it also shows what is not reported: a signal without a
    // publisher gets no conflict for that. The three bits come from size 0, the empty subscriber
    // list and the lack of a message.
    EXPECT_EQ(fresh->GetConflicts(),
        VSignalConflicts::kWrongScalarSignalSize | VSignalConflicts::kSignalSubscriberMissing
            | VSignalConflicts::kUnmappedSignal);
}

TEST_F(LinSignalTest, SizeAndInitValue)
{
    I_lin_db_sig_t_ext* scalar = signal("Scalar", 8);
    // The return code does not tell whether the size was stored. Both 70000 and 20 report the same
    // conflict for a scalar, yet the first leaves 8 in place and the second is kept, so each needs
    // a look at GetSize.
    EXPECT_EQ(scalar->SetSize(70000), VSignalConflicts::kWrongScalarSignalSize);
    EXPECT_EQ(scalar->GetSize(), 8);
    EXPECT_EQ(scalar->SetSize(-1), VSignalConflicts::kWrongScalarSignalSize);
    EXPECT_EQ(scalar->SetSize(20), VSignalConflicts::kWrongScalarSignalSize);
    EXPECT_EQ(scalar->GetSize(), 20);
    // The largest size is stored (and reported as too large for a scalar); one more is refused.
    EXPECT_EQ(scalar->SetSize(65535), VSignalConflicts::kWrongScalarSignalSize);
    EXPECT_EQ(scalar->GetSize(), 65535);
    EXPECT_EQ(scalar->SetSize(65536), VSignalConflicts::kWrongScalarSignalSize);
    EXPECT_EQ(scalar->GetSize(), 65535);
    // Back to 8 bits, because the initial values below are judged against this size: the largest
    // that fits is 2^8 - 1 = 255.
    EXPECT_EQ(scalar->SetSize(8), 0u);
    // An initial value outside the range is reported but still stored, unlike a size beyond the
    // limit.
    EXPECT_EQ(scalar->SetInitValue(-1), VSignalConflicts::kSignalInitValueInvalidRange);
    EXPECT_EQ(scalar->GetInitValue(), -1);
    EXPECT_EQ(scalar->GetInitValue64(), -1);
    EXPECT_EQ(scalar->SetInitValue(255), 0u);
    EXPECT_EQ(scalar->SetInitValue(256), VSignalConflicts::kSignalInitValueInvalidRange);
    // A start bit that is out of range is dropped without a conflict: the call returns 0 and the
    // start bit stays 0.
    EXPECT_EQ(scalar->SetStartBit(70000), 0u);
    EXPECT_EQ(scalar->GetStartBit(), 0);
    EXPECT_EQ(scalar->SetStartBit(9), 0u);
    EXPECT_EQ(scalar->GetStartBit(), 9);

    // A scalar keeps bytes without reading them.
    I_lin_db_sig_t_ext* bytes = signal("Bytes", 8);
    // Writing index 5 of an empty list grows it to six bytes, and the gap before it is filled with
    // the same value, not with zeros.
    EXPECT_EQ(bytes->SetInitValueByte(5, 0x12), 0u);
    ASSERT_EQ(bytes->GetInitValueCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bytes->GetInitValueByte(i), 0x12);
    // Reading past the last byte gives 0 and does not grow the list.
    EXPECT_EQ(bytes->GetInitValueByte(6), 0);
    EXPECT_EQ(bytes->SetInitValueByte(-1, 3), VSignalConflicts::kByteArrayWrongNumberInitValues);
    EXPECT_EQ(bytes->GetInitValueCount(), 6);
}

TEST_F(LinSignalTest, ByteArrayInitValueFollowsTheLanguageVersion)
{
    // Only the language version differs between the rows; the protocol version stays 2.1, so a
    // changed result can only come from the language.
    struct Case
    {
        const char* language;
        std::int64_t value;
    };
    // The bytes set below are 0x01 and then 0x02. Language 2.1 takes the first byte as the most
    // significant, giving 0x0102; 2.0 and 1.3 take it as the least significant, giving 0x0201.
    const Case cases[] = { { "2.1", 0x0102 }, { "2.0", 0x0201 }, { "1.3", 0x0201 } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.language);
        LINdbDatabase local(nullptr);
        Access::global(local, "2.1", row.language, 19.2);
        I_lin_db_sig_t_ext* array = Access::signal(local, "Array");
        array->SetSize(16);
        EXPECT_EQ(array->SetByteArray(true), 0u);
        // A 16-bit array needs two initial bytes. After the first one the count is still wrong,
        // and the second call completes it, so the conflict here is an expected state on the way.
        EXPECT_EQ(array->SetInitValueByte(0, 0x01), VSignalConflicts::kByteArrayWrongNumberInitValues);
        EXPECT_EQ(array->SetInitValueByte(1, 0x02), 0u);
        EXPECT_EQ(array->GetInitValue64(), row.value);
        // A single element must fit in one byte, so 0x100 is one too many, whatever the size of
        // the whole array.
        EXPECT_EQ(array->SetInitValueByte(1, 0x100), VSignalConflicts::kSignalInitValueInvalidRange);
    }
}

TEST_F(LinSignalTest, ByteArrayRules)
{
    // Protocol 2.0 is needed for the encoding conflict below. One node with protocol 1.3 is both
    // publisher and subscriber, so a single signal collects the conflicts of both roles.
    Access::global(db, "2.0", "2.0", 19.2);
    I_lin_db_sym_t* old = Access::node(db, "Old");
    old->SetProtocolNumber(1.3f);
    I_lin_db_sig_t_ext* array = signal("Array", 12);
    array->SetPublisher(old);
    array->AddSubscriber(old, 0);
    I_lin_db_signal_encoding_type* type = Access::encoding(db, "Enc");
    array->SetEncodingType(type);
    // SetByteArray reports only what stands against being a byte array. The size of 12 bits and
    // the missing initial bytes are left to SetSize and GetConflicts.
    EXPECT_EQ(array->SetByteArray(true),
        VSignalConflicts::kByteArraySignalPublishedBy1xNode
            | VSignalConflicts::kByteArraySignalSubscribedBy1xNode
            | VSignalConflicts::kByteArrayNotToBeEncoded);
    // 12 bits are not a whole number of bytes. SetSize answers for the size alone, although the
    // other conflicts still exist.
    EXPECT_EQ(array->SetSize(12), VSignalConflicts::kByteArrayWrongSize);
    // GetConflicts gathers everything at once. The encoding type has no values at all, so no
    // initial value can lie inside it, which adds the last bit.
    EXPECT_EQ(array->GetConflicts(),
        VSignalConflicts::kByteArrayWrongSize | VSignalConflicts::kByteArrayWrongNumberInitValues
            | VSignalConflicts::kByteArrayNotToBeEncoded | VSignalConflicts::kByteArraySignalPublishedBy1xNode
            | VSignalConflicts::kByteArraySignalSubscribedBy1xNode
            | VSignalConflicts::kSigPublisherAlsoAsSubscriber | VSignalConflicts::kUnmappedSignal
            | VSignalConflicts::kSignalInitValOutsideEncoding);
    // 64 bits make exactly eight bytes, so the size is accepted even though the signal has other
    // conflicts left.
    EXPECT_EQ(array->SetSize(64), 0u);
}

TEST_F(LinSignalTest, OnlyAVersion2Point0ProtocolRefusesAnEncodedByteArray)
{
    // The rows with 2.1 and 2.2 show that the rule is tied to 2.0 itself and not to 2.0 and later;
    // the plain 2.0 row shows that the encoding causes the conflict.
    const struct
    {
        const char* protocol;
        bool encoded;
        unsigned expected;
    } cases[] = {
        { "2.0", true, VSignalConflicts::kByteArrayNotToBeEncoded },
        { "2.0", false, 0u },
        { "2.1", true, 0u },
        { "2.2", true, 0u },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.protocol) + (row.encoded ? " encoded" : " plain"));
        LINdbDatabase local(nullptr);
        Access::global(local, row.protocol, "2.1", 19.2);
        I_lin_db_sig_t_ext* array = Access::signal(local, "Array");
        array->SetSize(16);
        if (row.encoded)
            array->SetEncodingType(Access::encoding(local, "Enc"));
        EXPECT_EQ(array->SetByteArray(true), row.expected);
    }
}

TEST_F(LinSignalTest, Subscribers)
{
    I_lin_db_sym_t* a = Access::node(db, "A");
    I_lin_db_sym_t* b = Access::node(db, "B");
    I_lin_db_sig_t_ext* speed = signal("Speed");
    I_lin_db_sig_subscriber* first = speed->AddSubscriber(a, 0);
    ASSERT_NE(first, nullptr);
    // A node can subscribe once; a second try returns null and is not counted, so rx_count below
    // is 2 after three calls.
    EXPECT_EQ(speed->AddSubscriber(a, 0), nullptr);
    I_lin_db_sig_subscriber* second = speed->AddSubscriber(b, 0);
    EXPECT_EQ(speed->rx_count, 2);
    EXPECT_EQ(speed->GetSubscribers(), first);
    EXPECT_EQ(first->GetNext(), second);
    EXPECT_EQ(second->GetNode(), b);
    // The subscribers are the receivers of the signal record.
    EXPECT_EQ(speed->receivers->symbol, static_cast<symblk*>(a));
    EXPECT_EQ(speed->receivers->next->symbol, static_cast<symblk*>(b));

    // The last error is cleared first, so that the code read below can only stem from the
    // AddSubscriber call with a null node.
    db.GetLastDbError()->Reset();
    EXPECT_EQ(speed->AddSubscriber(nullptr, 0), nullptr);
    EXPECT_EQ(db.GetLastDbError()->GetErrorCode(), VInvalidDBErrors::kInvalidObject);
    EXPECT_EQ(speed->InsertSubscriber(nullptr, 0), VGeneralConflicts::kInvalidParameter);

    // RemoveSubscriber unlinks the entry and returns it without freeing it; the caller then owns
    // it and deletes it.
    EXPECT_EQ(speed->RemoveSubscriber(second), second);
    delete second;
    EXPECT_EQ(speed->rx_count, 1);
    EXPECT_EQ(first->GetNext(), nullptr);
    // An entry that was never in the list comes back unchanged, so the return value does not say
    // whether something was removed; only the count does.
    V_lin_db_sig_subscriber stranger;
    EXPECT_EQ(speed->RemoveSubscriber(&stranger), &stranger);
    EXPECT_EQ(speed->rx_count, 1);

    // Node a still subscribes through the first entry, so making it the publisher raises the
    // conflict. The assignment itself is accepted, and a later null publisher leaves it in place.
    speed->SetPublisher(a);
    EXPECT_TRUE(speed->GetConflicts() & VSignalConflicts::kSigPublisherAlsoAsSubscriber);
    EXPECT_EQ(speed->SetPublisher(nullptr), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(speed->GetPublisher(), a);
}

TEST_F(LinSignalTest, InitValueAndEncoding)
{
    I_lin_db_signal_encoding_type* type = Access::encoding(db, "Gear");
    I_lin_db_encoding_type_comdval* three = type->AddValue(V_lin_db_encoding_type_comdval::kLogicalValue, 0);
    three->SetLogicalValue(3);
    I_lin_db_sig_t_ext* gear = signal("Gear", 4);
    EXPECT_EQ(gear->SetEncodingType(type), 0u);
    EXPECT_EQ(gear->SetEncodingType(nullptr), VGeneralConflicts::kInvalidParameter);
    // The signal shares the value table of its encoding type by pointer, and the refused null type
    // above has not detached it.
    EXPECT_EQ(gear->value_list, static_cast<V_lin_db_signal_encoding_type*>(type)->GetValueDescriptions());
    gear->SetInitValue(3);
    EXPECT_FALSE(gear->GetConflicts() & VSignalConflicts::kSignalInitValOutsideEncoding);
    gear->SetInitValue(4);
    EXPECT_TRUE(gear->GetConflicts() & VSignalConflicts::kSignalInitValOutsideEncoding);
    // The range is added to the type after the signal was linked to it, yet the conflict for 4
    // disappears. The check reads the type's current values each time, so no call on the signal is
    // needed. 10 then lies just above the range 4 to 9.
    range(*type, 4, 9, 1, 0, "");
    EXPECT_FALSE(gear->GetConflicts() & VSignalConflicts::kSignalInitValOutsideEncoding);
    gear->SetInitValue(10);
    EXPECT_TRUE(gear->GetConflicts() & VSignalConflicts::kSignalInitValOutsideEncoding);
}

// ApplyPhysicalEncoding works on the list of values passed to it, so the signals here are never
// linked to the type. The logical value between the two ranges must be skipped in the search.
TEST_F(LinSignalTest, ApplyPhysicalEncodingTakesTheRangeOfTheInitValue)
{
    I_lin_db_signal_encoding_type* type = Access::encoding(db, "Temp");
    range(*type, 0, 9, 1, 0, "A");
    type->AddValue(V_lin_db_encoding_type_comdval::kLogicalValue, 0);
    range(*type, 10, 20, 2, 5, "degree Celsius of the engine coolant");
    struct Case
    {
        int init;
        double factor, offset, min, max;
        const char* unit;
    };
    // 15 lies in 10 to 20, so factor 2 and offset 5 give 10 * 2 + 5 = 25 and 20 * 2 + 5 = 45, and
    // the unit is cut to 32 characters. 3 lies in the first range. 100 lies in neither and falls
    // back to the first physical range.
    const Case cases[] = {
        { 15, 2, 5, 25, 45, "degree Celsius of the engine coo" },
        { 3, 1, 0, 0, 9, "A" },
        { 100, 1, 0, 0, 9, "A" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.init);
        I_lin_db_sig_t_ext* temp = signal(("T" + std::to_string(row.init)).c_str(), 8);
        temp->SetInitValue(row.init);
        EXPECT_EQ(temp->ApplyPhysicalEncoding(type->GetValues()), 0u);
        EXPECT_EQ(temp->factor, row.factor);
        EXPECT_EQ(temp->offset, row.offset);
        EXPECT_EQ(temp->min, row.min);
        EXPECT_EQ(temp->max, row.max);
        EXPECT_STREQ(temp->unit, row.unit);
    }
    EXPECT_EQ(signal("X")->ApplyPhysicalEncoding(nullptr), VGeneralConflicts::kInvalidParameter);
}

TEST_F(LinSignalTest, ContiguousRangesAndSignalTypes)
{
    I_lin_db_signal_encoding_type* type = Access::encoding(db, "Level");
    V_lin_db_encoding_type_comdval* high = range(*type, 100, 120, 1, 0, "high");
    V_lin_db_encoding_type_comdval* low = range(*type, 10, 20, 0.5, 0, nullptr);
    V_lin_db_encoding_type_comdval* again = range(*type, 100, 200, 1, 0, "again");
    // This range starts at 100 like the one named high. The marker values 7 and 8 make it visible
    // below whether it was touched.
    again->SetNormalizedMinimum(7);
    again->SetNormalizedMaximum(8);
    EXPECT_TRUE(static_cast<V_lin_db_signal_encoding_type*>(type)->HasSeveralPhysicalRanges());
    auto* level = static_cast<V_lin_db_sig_t_ext*>(signal("Level", 8));
    level->SetEncodingType(type);
    // Without kSigFlagRanged the call changes nothing, so the normalized limits stay at 0. The
    // same call after setting the flag does the work.
    level->SetPhysicalRangesContiguous();
    EXPECT_EQ(low->NormalizedMinimum(), 0);
    EXPECT_EQ(high->NormalizedMinimum(), 0);
    level->flags |= kSigFlagRanged;
    level->SetPhysicalRangesContiguous();
    // The gaps are closed in order of the raw minimum, not of insertion. The lowest range is
    // stretched down to 0 and up to 100 - 1 = 99; the highest runs from 100 to 255, the top of 8
    // bits. The second range starting at 100 keeps its markers.
    EXPECT_EQ(low->NormalizedMinimum(), 0);
    EXPECT_EQ(low->NormalizedMaximum(), 99);
    EXPECT_EQ(high->NormalizedMinimum(), 100);
    EXPECT_EQ(high->NormalizedMaximum(), 255);
    EXPECT_EQ(again->NormalizedMinimum(), 7);
    EXPECT_EQ(again->NormalizedMaximum(), 8);

    level->BuildSignalTypes();
    std::vector<std::string> units;
    // The loop variable hides the encoding type of the same name; inside the loop, type is a link
    // of the signal's sigtype chain.
    for (const sigtype* type = level->sig_type; type; type = type->next) {
        EXPECT_STREQ(type->name, "Level");
        EXPECT_EQ(type->length, 8);
        units.push_back(type->unit);
    }
    // Each range is put at the head of the chain.
    EXPECT_EQ(units, (std::vector<std::string> { "again", "", "high" }));
    // The limits are the normalized raw ones, not scaled: with factor 0.5 the maximum is still 99
    // and not 49.5. ApplyPhysicalEncoding, in contrast, stores scaled limits.
    EXPECT_EQ(level->sig_type->next->min, 0.0);
    EXPECT_EQ(level->sig_type->next->max, 99.0);
    EXPECT_EQ(level->sig_type->next->factor, 0.5);
}

// The last of several physical ranges reaches the largest raw value of the signal's size, up to the
// full 64 bits.
TEST_F(LinSignalTest, TheLastPhysicalRangeEndsAtTheSignalsLargestValue)
{
    // 63 and 64 are the edges of the calculation: 63 bits give the largest positive signed value,
    // and for 64 bits a plain shift of one by the size would be undefined in C++.
    const struct
    {
        int size;
        std::uint64_t top;
    } cases[] = { { 8, 0xff }, { 16, 0xffff }, { 63, 0x7fffffffffffffff }, { 64, ~std::uint64_t(0) } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // All rows share one database, so each size needs its own name. A signal and an encoding
        // type may have the same name.
        const std::string name = "Zeta" + std::to_string(c.size);
        I_lin_db_signal_encoding_type* type = Access::encoding(db, name.c_str());
        V_lin_db_encoding_type_comdval* low = range(*type, 0, 20, 1, 0, nullptr);
        V_lin_db_encoding_type_comdval* high = range(*type, 100, 120, 1, 0, nullptr);
        auto* signalOfSize = static_cast<V_lin_db_sig_t_ext*>(signal(name.c_str(), c.size));
        signalOfSize->SetEncodingType(type);
        signalOfSize->flags |= kSigFlagRanged;
        signalOfSize->SetPhysicalRangesContiguous();
        EXPECT_EQ(low->NormalizedMaximum(), 99);
        // The normalized maximum is signed, so the full 64 bits read as -1; the cast compares the
        // bit pattern.
        EXPECT_EQ(static_cast<std::uint64_t>(high->NormalizedMaximum()), c.top);
    }
}

TEST_F(LinSignalTest, RenamingFollowsTheIndex)
{
    I_lin_db_sig_t_ext* speed = signal("Speed");
    signal("Other");
    EXPECT_EQ(speed->SetName("Other"), VInvalidDBErrors::kObjectNotUnique);
    EXPECT_STREQ(speed->GetName(), "Speed");
    EXPECT_EQ(speed->SetName(nullptr), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(speed->SetName("Velocity"), 0u);
    EXPECT_STREQ(speed->name, "Velocity");
    // Access::signal returns null for a taken name and creates a signal for a free one. The pair
    // of calls thus shows that the new name is indexed and the old one released.
    EXPECT_EQ(Access::signal(db, "Velocity"), nullptr);
    EXPECT_NE(Access::signal(db, "Speed"), nullptr);
}

// An encoding type without a name takes no logical value: each try is an assertion, the database
// gets no value table, and setting the last value description does nothing.
TEST_F(LinSignalTest, UnnamedEncodingTypeTakesNoLogicalValue)
{
    V_lin_db_signal_encoding_type unnamed(nullptr, &db);
    // The second attempt shows that the first left nothing behind, such as a half-built value
    // table that would let the next value through.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(unnamed.AddValue(V_lin_db_encoding_type_comdval::kLogicalValue, 0), nullptr);
        unnamed.SetLastValueDescription(1, "one");
        EXPECT_EQ(unnamed.GetValueDescriptions(), nullptr);
        EXPECT_EQ(Access::valueTables(db), nullptr);
        EXPECT_EQ(unnamed.GetValues(), nullptr);
    }
    // One text per attempt is expected, and the test must stop here if the count differs, because
    // the next line reads the second text.
    ASSERT_EQ(ui.texts().size(), 2u);
    EXPECT_NE(ui.texts()[1].find("mSignalEncodingTypeName"), std::string::npos) << ui.texts()[1];
    // A physical range needs no name.
    EXPECT_NE(unnamed.AddValue(V_lin_db_encoding_type_comdval::kPhysicalRange, 0), nullptr);
    EXPECT_EQ(Access::valueTables(db), nullptr);
}

// A value's text of up to 23 characters is kept in the value itself, a longer one in a block of the
// library heap: each change between the two keeps the text, also one taken from the value's own
// text, and releases the block it no longer needs; the value's end releases the last one.
TEST(LinEncodingValueText, EveryChangeKeepsTheTextAndTheBlocksItNeeds)
{
    void* probe = sig_db_malloc(8);
    // The probe block is held while the counter is read: a count of 0 with a block in use means
    // that nothing is counted, and then all block checks are skipped.
    const bool counted = sig_db_blocks_in_use() > 0; // not where the library heap is plain malloc
    sig_db_mfree(probe);
    // Taken after the probe is released, so the checks compare against blocks that already existed
    // and not against zero.
    const std::size_t start = sig_db_blocks_in_use();
    const std::string shortest(23, 's');
    const std::string longer(24, 'l');
    const std::string longest(70, 'x');
    struct Step
    {
        const char* label;
        std::string text; ///< set as given, or with own, the value's own text from offset on
        bool own;
        std::size_t offset;
        std::string expected;
        std::size_t blocks; ///< library blocks the value holds after the step
    };
    // The order matters, since each step starts from the text the previous one left. For example,
    // the 24 characters taken from offset 20 leave 4, which move from the block into the value;
    // offset 1 of those then leaves 3.
    const std::vector<Step> steps = {
        { "short from nothing", "Off", false, 0, "Off", 0 },
        { "the longest that fits", shortest, false, 0, shortest, 0 },
        { "one more than fits", longer, false, 0, longer, 1 },
        { "longer still", longest, false, 0, longest, 1 },
        { "shorter but still long, in the block", longer, false, 0, longer, 1 },
        { "its own long text", "", true, 0, longer, 1 },
        { "a short end of its own long text", "", true, 20, longer.substr(20), 0 },
        { "its own short text", "", true, 0, longer.substr(20), 0 },
        { "the rest of its own short text", "", true, 1, longer.substr(21), 0 },
        { "empty", "", false, 0, "", 0 },
        { "long again", longest, false, 0, longest, 1 },
    };
    auto* value = new V_lin_db_encoding_type_comdval(V_lin_db_encoding_type_comdval::kLogicalValue);
    EXPECT_EQ(value->GetText(), nullptr);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        // A copy is needed for the failure message, because the old text may be overwritten or its
        // block released by the next call.
        const std::string own = value->GetText() ? value->GetText() : "";
        // With own set, the argument points into the storage that SetText is about to replace. The
        // text must be copied out before the old block is released or the inner buffer is
        // overwritten.
        EXPECT_EQ(value->SetText(step.own ? value->GetText() + step.offset : step.text.c_str()), 0u);
        // An empty text is still a text: null is found only before the first SetText.
        ASSERT_NE(value->GetText(), nullptr);
        EXPECT_EQ(std::string(value->GetText()), step.expected) << "was " << own;
        if (counted)
            EXPECT_EQ(sig_db_blocks_in_use() - start, step.blocks);
    }
    delete value;
    if (counted)
        EXPECT_EQ(sig_db_blocks_in_use(), start);

    // The constructors take the text the same way; a physical range without unit has none.
    const struct
    {
        const char* text;
        std::size_t blocks;
    } made[] = { { nullptr, 0 }, { "degree", 0 }, { shortest.c_str(), 0 }, { longest.c_str(), 1 } };
    for (const auto& [text, blocks] : made) {
        SCOPED_TRACE(text ? text : "(null)");
        {
            // The inner scope ends both values before the last count, so that their destructors
            // have released the blocks. While they live, each holds its own block, hence twice the
            // number for one.
            V_lin_db_encoding_type_comdval range(V_lin_db_encoding_type_comdval::kPhysicalRange, text, 0, 10, 0.5, 1);
            V_lin_db_encoding_type_comdval logical(V_lin_db_encoding_type_comdval::kLogicalValue, text, 3);
            for (const V_lin_db_encoding_type_comdval* each : { &range, &logical }) {
                if (text)
                    EXPECT_STREQ(each->GetText(), text);
                else
                    EXPECT_EQ(each->GetText(), nullptr);
            }
            if (counted)
                EXPECT_EQ(sig_db_blocks_in_use() - start, 2 * blocks);
        }
        if (counted)
            EXPECT_EQ(sig_db_blocks_in_use(), start);
    }
}

TEST_F(LinSignalTest, EncodingTypeValues)
{
    I_lin_db_signal_encoding_type* type = Access::encoding(db, "Gear");
    auto* own = static_cast<V_lin_db_signal_encoding_type*>(type);
    // A physical range does not create a value table; the first logical value does, under the name
    // of the type.
    type->AddValue(V_lin_db_encoding_type_comdval::kPhysicalRange, 0);
    EXPECT_EQ(own->GetValueDescriptions(), nullptr);
    EXPECT_EQ(Access::valueTables(db), nullptr);
    I_lin_db_encoding_type_comdval* first = type->AddValue(V_lin_db_encoding_type_comdval::kLogicalValue, 0);
    // The description goes to the value added last, so it must be set before the next AddValue.
    // The second value has none yet and appears in the table as 0 with a null text, although 7 was
    // passed to AddValue.
    own->SetLastValueDescription(1, "first");
    type->AddValue(V_lin_db_encoding_type_comdval::kLogicalValue, 7);
    valtable* table = Access::valueTables(db);
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->name, "Gear");
    ASSERT_NE(table->values, nullptr);
    EXPECT_EQ(table->values->value, 1);
    EXPECT_STREQ(table->values->text, "first");
    ASSERT_NE(table->values->next, nullptr);
    EXPECT_EQ(table->values->next->value, 0);
    EXPECT_EQ(table->values->next->text, nullptr);
    EXPECT_EQ(table->values->next->next, nullptr);
    // A null description is stored as an empty string, which differs from the null of an entry
    // that was never described.
    own->SetLastValueDescription(2, nullptr);
    EXPECT_STREQ(table->values->next->text, "");
    EXPECT_FALSE(own->HasSeveralPhysicalRanges());
    type->AddValue(V_lin_db_encoding_type_comdval::kPhysicalRange, 0);
    EXPECT_TRUE(own->HasSeveralPhysicalRanges());

    EXPECT_EQ(first->SetLogicalValue(70000), VSignalEncodingTypeConflicts::kWrongSignalValueRange);
    // A logical value that is too large is stored all the same, and GetConflicts goes on reporting
    // it.
    EXPECT_EQ(first->GetLogicalValue(), 70000);
    EXPECT_EQ(first->GetConflicts(), VSignalEncodingTypeConflicts::kWrongSignalValueRange);
    EXPECT_EQ(first->SetText(nullptr), VGeneralConflicts::kInvalidParameter);

    V_lin_db_encoding_type_comdval reversed(V_lin_db_encoding_type_comdval::kPhysicalRange, "x", 10, 5, 1, 0);
    EXPECT_EQ(reversed.GetConflicts(), VSignalEncodingTypeConflicts::kMinValueBiggerMaxValue);
    // A negative minimum is stored but reported with the same conflict, although -1 is below the
    // maximum of 5. A minimum equal to the maximum is accepted: the range then holds one raw
    // value.
    reversed.SetMinValue(-1);
    EXPECT_EQ(reversed.RawMinimum(), -1);
    EXPECT_EQ(reversed.GetConflicts(), VSignalEncodingTypeConflicts::kMinValueBiggerMaxValue);
    reversed.SetMinValue(5);
    EXPECT_EQ(reversed.GetConflicts(), 0u);
    V_lin_db_encoding_type_comdval ascii(V_lin_db_encoding_type_comdval::kAscii);
    EXPECT_EQ(ascii.GetConflicts(), 0u);
    EXPECT_EQ(ascii.GetFactor(), 1.0);

    EXPECT_EQ(type->SetName("Renamed"), 0u);
    EXPECT_EQ(Access::encoding(db, "Renamed"), nullptr);
    // This call also creates a new type named Gear, which is why renaming the first type back to
    // Gear fails below.
    EXPECT_NE(Access::encoding(db, "Gear"), nullptr);
    EXPECT_EQ(type->SetName("Gear"), VInvalidDBErrors::kObjectNotUnique);
}

TEST_F(LinSignalTest, SignalGroups)
{
    const std::string longName(40, 'g');
    I_lin_db_signal_group* group = Access::group(db, longName.c_str());
    // The record's name holds 32 characters, while GetName returns all 40, so long names must be
    // compared through GetName.
    EXPECT_EQ(std::strlen(group->name), 32u);
    EXPECT_EQ(group->GetName(), longName);
    I_lin_db_sig_t_ext* member = signal("Member");
    I_lin_db_signal_group_signals* entry = group->AddSignal(member, 5);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(group->GetSignals(), entry);
    EXPECT_EQ(entry->GetSignal(), member);
    EXPECT_EQ(group->signals->signal, static_cast<sigblk*>(member));
    // The 5 passed to AddSignal is not kept as the offset: a member has the offset -1 until
    // SetSignalOffset is called, and a null signal gives 0. A second SetSignalOffset replaces the
    // first.
    EXPECT_EQ(group->GetSignalOffset(member), -1);
    EXPECT_EQ(group->GetSignalOffset(nullptr), 0);
    EXPECT_EQ(group->SetSignalOffset(member, 3), 0u);
    EXPECT_EQ(group->SetSignalOffset(member, 9), 0u);
    EXPECT_EQ(group->GetSignalOffset(member), 9);
    EXPECT_EQ(group->SetSignalOffset(nullptr, 1), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(group->GetConflicts(), 0u);
    EXPECT_EQ(group->AddSignal(nullptr, 0), nullptr);
    // The name index follows a renamed group: the old name is free again, the new one is taken.
    EXPECT_EQ(group->SetName("Short"), 0u);
    EXPECT_STREQ(group->name, "Short");
    EXPECT_EQ(group->GetName(), std::string("Short"));
    EXPECT_EQ(Access::group(db, "Short"), nullptr);
    EXPECT_NE(Access::group(db, longName.c_str()), nullptr);
    // RemoveSignal hands the entry back to the caller, who deletes it; the signal itself lives on.
    delete group->RemoveSignal(entry);
    EXPECT_EQ(group->GetSignals(), nullptr);
    // Offsets are kept apart from the list of members, so the offset of a signal survives its
    // removal from the group.
    EXPECT_EQ(group->GetSignalOffset(member), 9);
}

} // namespace
