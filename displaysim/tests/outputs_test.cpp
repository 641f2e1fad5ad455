// The output base (links, users, rates, persistence, publishing) and the output registry (binding from
// the setup image, shared outputs, persistent slots, release of chains, the update pass), with outputs
// of the tests' own made for codes the firmware has no class of yet.
#include "firmware_fixture.h"
#include "sample_setup.h"
#include "test_outputs.h"

#include "displaysim/data_mgr.h"
#include "displaysim/distance_outputs.h"
#include "displaysim/event_mgr.h"
#include "displaysim/output_mgr.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/singletons.h"
#include "displaysim/store.h"

#include "setupvocab/vocabulary.h"

namespace {

using namespace displaysim;
using dstest::FirmwareTest;
using dstest::gaugeRecord;
using dstest::imageOf;
using dstest::record;
using dstest::RecordingGauge;
using dstest::RecordingOutput;
using dstest::screenRecord;
using dstest::TagList;

// Tests outputs at two levels. The OutputBase tests make RecordingOutput objects directly, join
// them by hand and read back rates, user counts and delivered values. The RegistryTest tests boot
// the firmware from an image of screen and output records, so that the registry builds the chains
// the gauges ask for, and several then load another screen to see what is kept, shared or
// released. The registry gets its test classes from makeTestOutput, which the fixture installs
// after the firmware's own setup. Registry tests that boot in a loop run TearDown and SetUp after
// each row, so no row sees the outputs of the one before.
constexpr std::int16_t kTestCode = 200;
constexpr std::int16_t kScreenChanger = 201;

int made = 0;

// Asks for a screen change from inside its update.
class ScreenChanger final : public RecordingOutput
{
public:
    using RecordingOutput::RecordingOutput;
    // The command is given while the registry is still walking its outputs, which is the situation
    // TheUpdatePassEndsAfterAScreenChange needs. Screen 2 must therefore exist in the image of a
    // test that uses this class.
    bool update() override
    {
        ++updates;
        fw().screenMgr->command(CommandLoadScreen, 2);
        return false;
    }
};

// Null for a code means only that the tests have no class for it: with this factory installed the
// countdown test still gets a real DistCountdownOutput, while code 261 ends in no output at all.
std::unique_ptr<Output> makeTestOutput(std::int16_t code, const char* name, std::uint16_t index)
{
    ++made;
    if (code == kTestCode)
        return std::make_unique<RecordingOutput>(name, index);
    if (code == kScreenChanger)
        return std::make_unique<ScreenChanger>(name, index);
    return nullptr;
}

// The type tag 1040 goes first and the other tags follow it, so the loaded list of an output built
// from such a record begins with 1040.
std::string testOutput(const TagList& more = {}) { return record(TagList().u16(1040, kTestCode).raw(more.str())); }

class RegistryTest : public FirmwareTest
{
protected:
    void SetUp() override
    {
        // The factory has to be in place before a test calls boot(), because booting an image with
        // bound gauges already builds outputs.
        FirmwareTest::SetUp();
        made = 0;
        OutputMgr::setTestFactory(makeTestOutput);
    }
    // The firmware is taken down first and the factory removed after it. The factory is set on the
    // class and not on one registry object, so left in place it would also serve the fixtures that
    // run later.
    void TearDown() override
    {
        FirmwareTest::TearDown();
        OutputMgr::setTestFactory(nullptr);
    }
    OutputMgr& outputs() { return *fw().outputMgr; }
    // Null stands for two cases: no output is held at this index, or the one held is of another
    // class, such as the event manager. Tests check the pointer before they use it.
    RecordingOutput* recording(std::uint16_t index) { return dynamic_cast<RecordingOutput*>(outputs().find(index)); }
};

TEST(OutputBase, RatesStartAtZeroAndFollowTheFastestUser)
{
    RecordingOutput input("in", 1), output("out", 2);
    EXPECT_EQ(output.rate(), 0);
    // A link has two halves, and both are made by hand here: the output learns its input, and the
    // input learns its dependent with a rate and a role. The registry does both for outputs built
    // from records.
    output.addInput(&input, 1);
    input.addDependent(&output, 6, 1);
    EXPECT_EQ(input.rate(), 6);
    RecordingGauge gauge(0, 10);
    // A lower number is a faster rate. The reader at 2 brings the output's rate to 2, the output's
    // link in its input goes from 6 to 2, and so the input's own rate follows.
    output.addReader(&gauge, 2, 1);
    EXPECT_EQ(output.rate(), 2);
    EXPECT_EQ(input.dependents()[0].rate, 2) << "the input's link follows";
    EXPECT_EQ(input.rate(), 2);
    RecordingOutput slow("slow", 3);
    slow.addReader(&gauge, 7, 1);
    EXPECT_EQ(slow.rate(), 7);
    // Rate 7 is the exception to following the fastest user: a reader at 1 would pull an output at
    // 6 down to 1, but this one stays.
    slow.addReader(&gauge, 1, 2);
    EXPECT_EQ(slow.rate(), 7) << "an output at rate 7 keeps it";
}

TEST(OutputBase, LinksAndUsers)
{
    RecordingOutput a("a", 1), b("b", 2), c("c", 3);
    RecordingGauge gauge(0, 10);
    // Dependents, readers and plain users share one count: two dependents, one reader and one user
    // make 4.
    a.addDependent(&b, 3, 5);
    a.addDependent(&c, 3, 6);
    a.addReader(&gauge, 3, 1);
    a.addUser();
    EXPECT_EQ(a.users(), 4);
    // A removal returns the number of users left, or -1 when there was nothing to remove. The
    // failed call does not change the count: it goes 4, 3, then -1 with 3 still standing, then 2.
    EXPECT_EQ(a.removeDependent(&b), 3);
    EXPECT_EQ(a.removeDependent(&b), -1);
    EXPECT_EQ(a.removeReader(&gauge), 2);
    EXPECT_EQ(a.removeReader(&gauge), -1) << "no longer a reader";
    EXPECT_EQ(a.releaseUser(), 1);
    b.addInput(&a, 7);
    b.addInput(&c, 8);
    // findInput gives a position in the input list, not the role. When the first input is removed
    // the second moves from 1 to 0, so a position must not be kept across a removal.
    EXPECT_EQ(b.findInput(8), 1);
    EXPECT_EQ(b.findInput(9), -1);
    EXPECT_TRUE(b.removeInput(&a));
    EXPECT_FALSE(b.removeInput(&a));
    EXPECT_EQ(b.findInput(8), 0);
}

// An output that lets go of its inputs leaves their other dependents linked.
TEST(OutputBase, ReleasingItsInputsUnlinksOnlyThatOutput)
{
    RecordingOutput a("a", 1), b("b", 2), c("c", 3);
    b.addInput(&a, 7);
    a.addDependent(&b, 3, 7);
    c.addInput(&a, 8);
    a.addDependent(&c, 3, 8);
    // Both halves of the link have to go: b forgets its input, and a drops b from its dependents.
    // With only the first done, a would go on delivering to b.
    b.releaseInputs();
    EXPECT_EQ(b.findInput(7), -1);
    ASSERT_EQ(a.dependents().size(), 1u);
    EXPECT_EQ(a.dependents()[0].output, &c);
    // publish sets the value and propagateUpdate hands it out. Only c is still linked, so it alone
    // receives 3.0, under role 8 from its own link.
    a.publish(3.0);
    a.propagateUpdate();
    EXPECT_TRUE(b.values.empty());
    ASSERT_EQ(c.values.size(), 1u);
    EXPECT_EQ(c.values[0].role, 8);
    c.releaseInputs();
    EXPECT_TRUE(a.dependents().empty());
}

// A persistent slot starts below the store's limit, or the output is not persistent.
TEST(OutputBase, APersistentSlotStartsBelowTheLimit)
{
    // The limit is taken from the layout in force, so the rows stay on the boundary if the layout
    // changes. The comparison is strict: limit - 1 is accepted and limit itself is not.
    const std::uint32_t limit = framLayout().persistentLimit;
    const struct
    {
        bool enable;
        std::uint32_t address;
        bool persistent;
    } rows[] = { { true, limit - 1, true }, { true, limit, false }, { true, limit + 1, false }, { false, 100, false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.address);
        RecordingOutput output("o", 1);
        output.setPersistent(row.enable, row.address);
        EXPECT_EQ(output.persistent(), row.persistent);
    }
}

TEST(OutputBase, PublishingReachesDependentsThenReaders)
{
    RecordingOutput source("s", 1), dependent("d", 2);
    RecordingGauge gauge(0, 10);
    source.addDependent(&dependent, 3, 44);
    source.addReader(&gauge, 3, 5);
    source.publish(12.5);
    source.propagateUpdate();
    // Each receiver is given the role its own link was made with, 44 for the dependent and 5 for
    // the reader. The source has no role of its own.
    ASSERT_EQ(dependent.values.size(), 1u);
    EXPECT_EQ(dependent.values[0].value, 12.5);
    EXPECT_EQ(dependent.values[0].role, 44);
    ASSERT_EQ(gauge.values.size(), 1u);
    EXPECT_EQ(gauge.values[0], std::make_pair(12.5, std::int16_t(5)));
    EXPECT_EQ(dependent.updates, 1) << "propagation updates the dependents";
}

TEST(OutputBase, TheMainInputPattern)
{
    RecordingOutput output("o", 1), input("i", 2);
    output.addInput(&input, 1);
    // The arguments are the value, its stamp, the role it came in under and the role that counts
    // as the main one. Taking a value stores it and its stamp but does not make the output valid;
    // that is left to markValid.
    output.takeMainInput(3.0, 10, 1, 1);
    EXPECT_FALSE(output.valid());
    EXPECT_TRUE(output.inputs()[0].have);
    output.takeMainInput(5.0, 20, 2, 1);
    EXPECT_EQ(output.inputs()[0].value, 3.0) << "another role is ignored";
    // Also when the output has an input of that role.
    RecordingOutput second("s", 3);
    output.addInput(&second, 2);
    output.takeMainInput(7.0, 25, 2, 1);
    EXPECT_FALSE(output.inputs()[1].have);
    EXPECT_EQ(output.inputs()[1].value, 0.0);
    // Neither ignored value left its stamp, 20 or 25, behind: an ignored role changes nothing in
    // the output.
    EXPECT_EQ(output.stamp(), 10u);
    // The value held so far moves to previous before the new one is stored, so a class can work
    // with the difference, here 4.0 - 3.0.
    output.takeMainInput(4.0, 30, 1, 1);
    EXPECT_EQ(output.inputs()[0].previous, 3.0);
    EXPECT_EQ(output.stamp(), 30u);
    // A valid output stays valid when its main input repeats its value, not when it changes.
    output.markValid();
    output.takeMainInput(4.0, 40, 1, 1);
    EXPECT_TRUE(output.valid());
    // A repeated value still moves the stamp from 30 to 40, so a newer stamp does not mean that
    // the value changed.
    EXPECT_EQ(output.stamp(), 40u);
    output.takeMainInput(6.0, 50, 1, 1);
    EXPECT_FALSE(output.valid());
}

TEST_F(FirmwareTest, TheDataManagerLogsRolesOf0x03nn)
{
    boot();
    DataMgr& data = *fw().dataMgr;
    // The low byte of the role is the slot in logged, here 5. The fraction is dropped and the rest
    // kept in 16 bits: 70000 - 65536 = 4464.
    data.setValue(70000.9, 0, 0x0305);
    EXPECT_EQ(data.logged[5], 4464);
    // The low byte is 5 again but the high byte is 4, so the call is passed over and slot 5 keeps
    // its value.
    data.setValue(123, 0, 0x0405);
    EXPECT_EQ(data.logged[5], 4464);
    // Negative values are cut towards zero and then wrapped: -2.7 becomes -2, which is 0xFFFE in
    // 16 bits. Role 0x03FF reaches the last slot, 255.
    data.setValue(-2.7, 0, 0x03FF);
    EXPECT_EQ(data.logged[255], 0xFFFE);
    // Infinity has no integer value, and converting it directly is undefined in C++, so it needs a
    // case of its own; 0 is the expected result.
    data.setValue(std::numeric_limits<double>::infinity(), 0, 0x0301);
    EXPECT_EQ(data.logged[1], 0);
}

TEST_F(RegistryTest, OutputsAreBuiltFromTheirRecordsWithTheirInputs)
{
    // Output 0 reads output 1, which reads output 2.
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0) }) },
        { testOutput(TagList().f64(1005, 1.5).outputInput("Mid", 1, 67)), testOutput(TagList().outputInput("Low", 2, 1)),
            testOutput(TagList().u16(1041, 4)) }));
    ASSERT_EQ(outputs().count(), 3u);
    RecordingOutput* top = recording(0);
    RecordingOutput* mid = recording(1);
    RecordingOutput* low = recording(2);
    ASSERT_TRUE(top && mid && low);
    // The name comes from the reference that brought the output in. Output 0 was asked for by a
    // gauge and is named after its index.
    EXPECT_EQ(top->name(), "Output 0");
    EXPECT_EQ(mid->name(), "Mid");
    // The tags of an input reference are used up by the registry while it links the input, so the
    // output's own loadValue sees 1040 and 1005 only.
    EXPECT_EQ(top->loaded, (std::vector<std::uint16_t> { 1040, 1005 }));
    EXPECT_EQ(low->loaded, (std::vector<std::uint16_t> { 1040, 1041 }));
    ASSERT_EQ(top->inputs().size(), 1u);
    EXPECT_EQ(top->inputs()[0].input, mid);
    EXPECT_EQ(top->inputs()[0].role, 67);
    EXPECT_EQ(low->dependents()[0].output, mid);
    EXPECT_EQ(top->starts, 1);
    // Bound to a gauge of screen 0: persistent, and so are its inputs.
    EXPECT_TRUE(top->persistent());
    EXPECT_TRUE(mid->persistent());
    EXPECT_TRUE(low->persistent());
    // Each recording output takes 20 bytes from 3216 on, so three of them leave the next free
    // address at 3276.
    EXPECT_EQ(outputs().nextPersistentAddress(), 3216u + 3 * 20);
}

TEST_F(RegistryTest, AnOutputBecomesPersistentWhenAScreenZeroGaugeBindsItWhicheverBindsFirst)
{
    // On screen 2 a hidden gauge binds output 0 first, then the data manager (a gauge of screen 0).
    boot(imageOf({ screenRecord(0, 0, {}), screenRecord(2, 0, { gaugeRecord(10, 0), gaugeRecord(21, 0) }),
                     screenRecord(3, 0, { gaugeRecord(10, 0) }) },
        { testOutput() }));
    // Screen 3 has the hidden gauge alone and shows the volatile case by itself, before screen 2
    // brings in the data manager as a second reader.
    fw().screenMgr->loadScreen(3);
    ASSERT_NE(recording(0), nullptr);
    EXPECT_FALSE(recording(0)->persistent()) << "a gauge of another screen leaves it volatile";
    fw().screenMgr->loadScreen(2);
    ASSERT_NE(recording(0), nullptr);
    EXPECT_TRUE(recording(0)->persistent());
    // This is the first slot of all, so the volatile binding on screen 3 took none.
    EXPECT_EQ(recording(0)->persistentAddress(), 3216u);
    EXPECT_EQ(recording(0)->starts, 2) << "started again when it became persistent";
}

TEST_F(RegistryTest, TheDistanceCountdownTakesA24ByteSlot)
{
    // The countdown keeps three doubles; its input, the next slot, starts behind them.
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0) }) },
        { record(TagList().u16(1040, OutputDistCountdown).f64(VID_DOUBLE, 42.0).outputInput("Distance", 1, 1)),
            testOutput() }));
    auto* countdown = dynamic_cast<DistCountdownOutput*>(outputs().find(0));
    ASSERT_NE(countdown, nullptr);
    ASSERT_NE(recording(1), nullptr);
    ASSERT_TRUE(countdown->persistent());
    EXPECT_EQ(countdown->persistentAddress(), 3216u);
    EXPECT_EQ(recording(1)->persistentAddress(), 3216u + 24);
    // The owner gets its slot before its input does: the countdown lies at 3216 to 3239, the input
    // at 3240 to 3259, and 3260 is free.
    EXPECT_EQ(outputs().nextPersistentAddress(), 3216u + 24 + 20);
    EXPECT_DOUBLE_EQ(framReadDouble(3216 + 8), 42.0) << "the target in the second double";

    // The travelled distance (third double) stays inside the slot.
    framWriteU32(3240, 0xA5A5A5A5);
    // The test drives the countdown by hand. The first distance, 100.0, only gives the starting
    // point; the second is 2.5 further on, so 42.0 - 2.5 = 39.5 is left. The store holds the
    // distance covered with a negative sign.
    countdown->onInputValue(100.0, 5, 1);
    countdown->compute();
    countdown->onInputValue(102.5, 6, 1);
    countdown->compute();
    EXPECT_DOUBLE_EQ(countdown->value(), 42.0 - 2.5);
    EXPECT_DOUBLE_EQ(framReadDouble(3216 + 16), -2.5);
    // 3240 is 3216 + 24, the first byte behind the countdown and the start of its input's slot. A
    // write running past the third double at 3232 would change this pattern.
    EXPECT_EQ(framReadU32(3240), 0xA5A5A5A5u);
}

TEST_F(RegistryTest, WithTheSmallStoreNoOutputIsPersistent)
{
    // The store has to be chosen before boot, since slots are handed out while the screen's gauges
    // are bound.
    host.useSmallFram();
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0) }) }, { testOutput() }));
    ASSERT_NE(recording(0), nullptr);
    EXPECT_FALSE(recording(0)->persistent());
}

TEST_F(RegistryTest, TwoGaugesShareAnOutputUntilBothAreGone)
{
    boot(imageOf({ screenRecord(0, 0, {}), screenRecord(1, 0, { gaugeRecord(10, 0), gaugeRecord(37, 0) }),
                     screenRecord(2, 0, {}) },
        { testOutput(TagList().outputInput("In", 1, 1)), testOutput() }));
    fw().screenMgr->loadScreen(1);
    ASSERT_EQ(outputs().count(), 2u);
    EXPECT_EQ(recording(0)->readers().size(), 2u);
    // Output 0 is released when its last reader goes. It was the only user of output 1, so that
    // one is released in turn.
    fw().screenMgr->loadScreen(2);
    EXPECT_EQ(outputs().count(), 0u) << "the output and its input went with the screen";
}

TEST_F(RegistryTest, ReleasingAnOutputKeepsAnInputThatOthersUse)
{
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 2) }), screenRecord(1, 0, { gaugeRecord(10, 0) }),
                     screenRecord(2, 0, {}) },
        { testOutput(TagList().outputInput("Shared", 1, 1)), testOutput(), testOutput(TagList().outputInput("Shared", 1, 1)) }));
    // The gauge of screen 0 stays bound and holds output 2; the gauge of screen 1 brings in output
    // 0. Both read output 1, which therefore has two dependents but exists once.
    fw().screenMgr->loadScreen(1);
    ASSERT_EQ(outputs().count(), 3u);
    EXPECT_EQ(recording(1)->dependents().size(), 2u);
    fw().screenMgr->loadScreen(2);
    // Leaving screen 1 releases output 0 and its link, one of the two that output 1 had. Outputs 1
    // and 2 are still held through screen 0.
    EXPECT_EQ(outputs().count(), 2u);
    ASSERT_NE(recording(1), nullptr);
    EXPECT_EQ(recording(1)->dependents().size(), 1u);
}

// An input that a second output takes is bound again, not set up again: it keeps the store slot it
// has (or has none) and is started once.
TEST_F(RegistryTest, ASharedInputIsSetUpOnce)
{
    for (const std::uint16_t screen : { 1, 0 }) {
        SCOPED_TRACE(testing::Message() << "gauges on screen " << screen);
        const std::vector<std::string> gauges { gaugeRecord(10, 0), gaugeRecord(10, 2) };
        boot(imageOf({ screenRecord(0, 0, screen == 0 ? gauges : std::vector<std::string> {}),
                         screenRecord(1, 0, screen == 1 ? gauges : std::vector<std::string> {}) },
            { testOutput(TagList().outputInput("Shared", 1, 1)), testOutput(),
                testOutput(TagList().outputInput("Shared", 1, 1)) }));
        if (screen == 1)
            fw().screenMgr->loadScreen(1);
        ASSERT_EQ(outputs().count(), 3u);
        ASSERT_NE(recording(1), nullptr);
        EXPECT_EQ(recording(1)->dependents().size(), 2u);
        EXPECT_EQ(recording(1)->persistent(), screen == 0);
        EXPECT_EQ(recording(1)->starts, 1);
        // Three outputs bound from screen 0 take three slots, up to 3276. A second slot for the
        // shared input would give 3296. From screen 1 none is taken and the address stays at 3216.
        EXPECT_EQ(outputs().nextPersistentAddress(), 3216u + (screen == 0 ? 3 * 20 : 0));
        // The test framework has already run SetUp for the first row and runs TearDown after the
        // last, so the pair inside the loop must come in this order.
        TearDown();
        SetUp();
    }
}

// The same for an output that two gauges read.
TEST_F(RegistryTest, AnOutputReadByTwoGaugesIsSetUpOnce)
{
    for (const std::uint16_t screen : { 1, 0 }) {
        SCOPED_TRACE(testing::Message() << "gauges on screen " << screen);
        const std::vector<std::string> gauges { gaugeRecord(10, 0), gaugeRecord(37, 0) };
        boot(imageOf({ screenRecord(0, 0, screen == 0 ? gauges : std::vector<std::string> {}),
                         screenRecord(1, 0, screen == 1 ? gauges : std::vector<std::string> {}) },
            { testOutput(TagList().outputInput("In", 1, 1)), testOutput() }));
        if (screen == 1)
            fw().screenMgr->loadScreen(1);
        ASSERT_EQ(outputs().count(), 2u);
        ASSERT_NE(recording(0), nullptr);
        EXPECT_EQ(recording(0)->readers().size(), 2u);
        EXPECT_EQ(recording(0)->persistent(), screen == 0);
        EXPECT_EQ(recording(0)->starts, 1);
        // Slots are counted by output and not by gauge: output 0 and its input take 2 x 20 bytes,
        // to 3256, although output 0 has two readers.
        EXPECT_EQ(outputs().nextPersistentAddress(), 3216u + (screen == 0 ? 2 * 20 : 0));
        TearDown();
        SetUp();
    }
}

TEST_F(RegistryTest, ReleasingAnInputWithoutOwnerOrInputDoesNothing)
{
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0) }) }, { testOutput(TagList().outputInput("In", 1, 1)), testOutput() }));
    ASSERT_EQ(outputs().count(), 2u);
    EXPECT_FALSE(outputs().releaseInput(recording(0), nullptr));
    EXPECT_FALSE(outputs().releaseInput(nullptr, recording(1)));
    EXPECT_EQ(outputs().count(), 2u);
    EXPECT_EQ(recording(0)->inputs().size(), 1u);
    EXPECT_EQ(recording(1)->dependents().size(), 1u);
    // Nor does releasing an output the registry does not hold, or none.
    RecordingOutput stranger("stranger", 9);
    // The added user gives the stranger a count that a wrongly accepted release would lower. The
    // registry has to recognise its own outputs before it touches the count.
    stranger.addUser();
    const int users = stranger.users();
    outputs().releaseOutput(&stranger);
    outputs().releaseOutput(nullptr);
    EXPECT_EQ(stranger.users(), users);
    EXPECT_EQ(outputs().count(), 2u);
    // Nor does taking a gauge off such an output, or off none.
    RecordingGauge gauge(0, 10);
    ASSERT_TRUE(stranger.addReader(&gauge, 0, 0));
    EXPECT_FALSE(outputs().detachGauge(&gauge, &stranger));
    EXPECT_FALSE(outputs().detachGauge(&gauge, nullptr));
    EXPECT_EQ(stranger.readers().size(), 1u);
    EXPECT_EQ(outputs().count(), 2u);
    // The gauge is declared after the stranger and so is destroyed first. Taking the link off here
    // leaves the stranger without a pointer to a reader that is gone.
    stranger.removeReader(&gauge);
}

// An input name not followed by its reference index, or the index not by its role, is passed over
// with the value in its place; the next whole reference still binds.
TEST_F(RegistryTest, AnIncompleteInputReferenceIsPassedOver)
{
    const struct
    {
        const char* name;
        TagList broken;
    } rows[] = {
        { "no reference index", TagList().text(1039, "Broken").f64(1005, 2.5) },
        { "no role", TagList().text(1039, "Broken").u16(8000, 1).f64(1005, 2.5) },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0) }) },
            { testOutput(TagList().raw(row.broken.str()).outputInput("In", 1, 3)), testOutput() }));
        ASSERT_NE(recording(0), nullptr);
        ASSERT_NE(recording(1), nullptr);
        // The 2.5 under tag 1005 stood where the index or the role should be and was dropped with
        // the broken reference, so 1040 is the only tag loaded.
        EXPECT_EQ(recording(0)->loaded, (std::vector<std::uint16_t> { 1040 }));
        ASSERT_EQ(recording(0)->inputs().size(), 1u);
        EXPECT_EQ(recording(0)->inputs()[0].input, recording(1));
        EXPECT_EQ(recording(0)->inputs()[0].role, 3);
        TearDown();
        SetUp();
    }
}

TEST_F(RegistryTest, ARecordThatRefersToItselfGetsNoSuchInput)
{
    // Two loops are tried: output 0 names itself, and output 1 names output 0, which is still
    // being built. Either link would make an output its own dependent, directly or through the
    // other. The reference from 0 to 1 closes no loop and is kept.
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0) }) },
        { testOutput(TagList().outputInput("Self", 0, 1).outputInput("Next", 1, 2)),
            testOutput(TagList().outputInput("Back", 0, 1)) }));
    ASSERT_EQ(outputs().count(), 2u);
    EXPECT_EQ(recording(0)->inputs().size(), 1u);
    EXPECT_EQ(recording(0)->inputs()[0].input, recording(1));
    EXPECT_TRUE(recording(1)->inputs().empty());
}

// Output i reads output i + 1 down a chain: the first kMaxNesting outputs are built, the one that
// would lie deeper is not, and the output above it is left without that input.
TEST_F(RegistryTest, InputsNestedDeeperThanTheLimitAreNotResolved)
{
    constexpr std::size_t limit = OutputMgr::kMaxNesting;
    for (const std::size_t length : { limit - 1, limit, limit + 1, limit + 2 }) {
        SCOPED_TRACE(testing::Message() << "a chain of " << length);
        std::vector<std::string> chain;
        // The last output gets no reference, so a chain within the limit ends by itself and a
        // longer one has to be cut by the registry.
        for (std::size_t i = 0; i < length; ++i)
            chain.push_back(i + 1 < length
                    ? testOutput(TagList().outputInput("Next", static_cast<std::uint16_t>(i + 1), 1))
                    : testOutput());
        boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0) }) }, chain));
        // With limit + 2 records, for example, indices 0 to limit - 1 are built and the two behind
        // them are not.
        const std::size_t built = std::min(length, limit);
        EXPECT_EQ(outputs().count(), built);
        for (std::size_t i = 0; i + 1 < built; ++i) {
            ASSERT_NE(recording(static_cast<std::uint16_t>(i)), nullptr) << i;
            ASSERT_EQ(recording(static_cast<std::uint16_t>(i))->inputs().size(), 1u) << i;
            EXPECT_EQ(recording(static_cast<std::uint16_t>(i))->inputs()[0].input,
                recording(static_cast<std::uint16_t>(i + 1)))
                << i;
        }
        ASSERT_NE(recording(static_cast<std::uint16_t>(built - 1)), nullptr);
        // The last output built has no input in either case: its record names none, or the one it
        // names would lie too deep.
        EXPECT_TRUE(recording(static_cast<std::uint16_t>(built - 1))->inputs().empty());
        EXPECT_EQ(recording(static_cast<std::uint16_t>(built)), nullptr);
        TearDown();
        SetUp();
    }
}

TEST_F(RegistryTest, MissingRecordsAndTypesGiveNothing)
{
    // Three ways to fail, one for each gauge: index 5 has no record, record 0 has no type tag, and
    // the type 261 of record 1 has no class.
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 5), gaugeRecord(10, 0), gaugeRecord(10, 1) }) },
        { record(TagList().u16(1005, 1)), record(TagList().u16(1040, 261)) }));
    EXPECT_EQ(outputs().count(), 0u);
    EXPECT_EQ(fw().screenMgr->gauges().at(0)->sources().size(), 0u);
}

TEST_F(RegistryTest, TheUpdatePassEndsAfterAScreenChange)
{
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0), gaugeRecord(10, 1), gaugeRecord(10, 2) }),
                     screenRecord(2, 0, {}) },
        { testOutput(), record(TagList().u16(1040, kScreenChanger)), testOutput() }));
    ASSERT_EQ(outputs().count(), 3u);
    // The pointer is used again after the pass. That works because the outputs belong to gauges of
    // screen 0, which stay bound when screen 2 is loaded.
    RecordingOutput* last = recording(2);
    const int before = last->updates;
    outputs().update();
    EXPECT_EQ(last->updates, before) << "the output after the change waits for the next pass";
    EXPECT_FALSE(fw().screenMgr->screenChanged);
    // Output 0 stands before the screen changer and had its turn in this pass. The single update
    // also shows that the pass did not begin again after the change.
    EXPECT_EQ(recording(0)->updates, 1);
}

TEST_F(RegistryTest, EventManagerInputsComeFromItsRecord)
{
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0) }) },
        { record(TagList().u16(1040, 39).u16(1067, 0).outputInput("Page", 1, 4)), testOutput() }));
    // The event manager is reached through the singletons, since recording(0) gives null for an
    // output that is not a RecordingOutput.
    EventMgr* events = fw().eventMgr;
    ASSERT_NE(events, nullptr);
    RecordingOutput* page = recording(1);
    ASSERT_NE(page, nullptr);
    // The input is driven by hand, without a registry pass. Its value arrives under role 4, and of
    // 3.2 only the whole page number 3 is kept.
    page->publish(3.2);
    page->update();
    EXPECT_EQ(events->pageSelectPage(), 3);
}

} // namespace
