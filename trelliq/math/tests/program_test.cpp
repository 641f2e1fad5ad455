// Building math programs: the instructions texts become, name tables, resolution of functions,
// constants and units with the errors recorded in place, operand counts and the instruction table.
#include "math_test_support.h"

#include "trelliq/math/math_instructions.h"

namespace {

using namespace mathtest;

// Flattens each recorded error to position+length, a space and the message, in the order recorded.
// An undefined foo at the start of a text gives "0+3 Undefined function: 'foo'.", so one string
// comparison checks the place, the extent and the wording together.
std::vector<std::string> errorsOf(const MathProgram& p)
{
    std::vector<std::string> out;
    for (const zdm::MathProgramError& e : p.errors())
        out.push_back(
            std::to_string(e.position) + "+" + std::to_string(e.length) + " " + e.message.utf8_string());
    return out;
}

// The listings fix the postfix order: operands come before their operator, arguments before their
// Call, and one End closes the program.
TEST(MathProgram, TextsBecomeInstructions)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    // Several rows pin how operators group. 2 ** 3 ** 2 raises 2 to 3 first and that result to 2,
    // so powers group from the left, and $a |= $b ^= 1 does the same for assignments. The operand
    // of layer(2) runs to the end of a + b, which is why Add stands before LayerEnd and Multiply
    // after it. Plain digits become ConstReal, while hexadecimal numbers, true and false become
    // ConstInt.
    const struct
    {
        const wchar_t* text;
        const char* listing;
    } cases[] = {
        { L"2 ** 3 ** 2", "ConstReal 2; ConstReal 3; Power; ConstReal 2; Power; End" },
        { L"0x1F", "ConstInt 31; End" },
        { L"x * layer(2) a + b",
            "Error 0; ConstReal 2; LayerBegin; Error 1; Error 2; Add; LayerEnd; Multiply; End" },
        { L"'x' * layer(2) 'a' + 'b'",
            "ChannelByName 'x'; ConstReal 2; LayerBegin; ChannelByName 'a'; ChannelByName 'b'; Add; "
            "LayerEnd; Multiply; End" },
        { L"$a = 1; $a * PI",
            "Variable $a; ConstReal 1; Assign; Variable $a; ConstReal 3.141592653589793; Multiply; End" },
        { L"true + false", "ConstInt 1; ConstInt 0; Add; End" },
        { L"neg(plus(1, 'c'))", "ConstReal 1; ChannelByName 'c'; Call plus/2; Call neg/1; End" },
        { L"'v' [km/h] [m/s]", "ChannelByName 'v'; Units [km/h]; Units [m/s]; End" },
        { L"'v' [speed:km/h]", "ChannelByName 'v'; Units [speed:km/h]; End" },
        { L"!$a != -$b", "Variable $a; LogicalNot; Variable $b; Negate; NotEqual; End" },
        { L"$a %= 3", "Variable $a; ConstReal 3; ModAssign; End" },
        { L"$a |= $b ^= 1", "Variable $a; Variable $b; OrAssign; ConstReal 1; XorAssign; End" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        EXPECT_EQ(listing(*build(c.text, info)), c.listing);
    }
}

// A null info still resolves PI, so those constants do not depend on a context being supplied.
TEST(MathProgram, WithoutAnInfoOnlyTheBuiltInConstantsAreKnown)
{
    EXPECT_EQ(listing(*build(L"PI", nullptr)), "ConstReal 3.141592653589793; End");
}

TEST(MathProgram, UnresolvedNamesAreRecordedAndTheBuildGoesOn)
{
    std::vector<MathFunction*> functions = testFunctions();
    // Takes exactly two arguments, so calling it with one gives the message that names a single
    // expected count.
    functions.push_back(new MathFunction(L"two", L"two(a, b)", &MathVM::opAdd, 2, L""));
    // Two entries share one name and accept 1 or 3 arguments. A call with 2 matches neither, and
    // the message then gives the range between the smallest and the largest count.
    functions.push_back(new MathFunction(L"onethree", L"onethree(a)", &MathVM::opNegate, 1, L""));
    functions.push_back(new MathFunction(L"onethree", L"onethree(a, b, c)", &MathVM::opNegate, 3, L""));
    auto off = new MathFunction(L"off", L"off(a)", &MathVM::opNegate, 1, L"");
    // A disabled function is reported as undefined, not as disabled, even when the argument count
    // fits.
    off->enabled = false;
    functions.push_back(off);
    functions.push_back(new MathFunction(L"none", L"none()", &MathVM::opNegate, 0, L""));
    const MathInfoPtr info = makeInfo(functions);
    // The number after Error in a listing is an index into the error list: a + b records two
    // errors, and its operands become Error 0 and Error 1. A failed call keeps the instructions of
    // its arguments and puts Error where Call would stand, so 1 + onethree(1, 2) still ends in
    // Add. Failed units keep their Units instruction and add an Error after it. Positions of units
    // errors count from inside the bracket, hence 3 for 1 [furlongs].
    const struct
    {
        const wchar_t* text;
        std::vector<std::string> errors;
        const char* listing;
    } cases[] = {
        { L"foo(1)", { "0+3 Undefined function: 'foo'." }, "ConstReal 1; Error 0; End" },
        { L"two(1)", { "0+3 Invalid number of arguments for function: 'two'. 2 expected." },
            "ConstReal 1; Error 0; End" },
        { L"1 + onethree(1, 2)",
            { "4+8 Invalid number of arguments for function: 'onethree'. Between 1 and 3 arguments "
              "expected." },
            "ConstReal 1; ConstReal 1; ConstReal 2; Error 0; Add; End" },
        { L"off(1)", { "0+3 Undefined function: 'off'." }, "ConstReal 1; Error 0; End" },
        // no arguments is a count of its own, not any count
        { L"none(1)", { "0+4 Invalid number of arguments for function: 'none'. 0 expected." },
            "ConstReal 1; Error 0; End" },
        { L"xyz * 2", { "0+3 Undefined constant: 'xyz'." }, "Error 0; ConstReal 2; Multiply; End" },
        { L"pi", { "0+2 Undefined constant: 'pi'." }, "Error 0; End" },
        { L"1 [furlongs]", { "3+8 Undefined units: 'furlongs'." },
            "ConstReal 1; Units [furlongs]; Error 0; End" },
        { L"1 [speed:m]", { "3+7 Undefined units: 'speed:m'." },
            "ConstReal 1; Units [speed:m]; Error 0; End" },
        { L"1 [ speed : km/h ]", {}, "ConstReal 1; Units [ speed : km/h ]; End" },
        { L"1 [kph]", { "3+3 Undefined units: 'kph'." }, "ConstReal 1; Units [kph]; Error 0; End" },
        { L"a + b", { "0+1 Undefined constant: 'a'.", "4+1 Undefined constant: 'b'." },
            "Error 0; Error 1; Add; End" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        auto p = build(c.text, info);
        EXPECT_EQ(errorsOf(*p), c.errors);
        EXPECT_EQ(listing(*p), c.listing);
    }
}

// A count of -1 marks a function that takes any number of arguments. The exact entry is registered
// between two such entries, so neither taking the first match nor taking the last one would pass
// both f(1, 2) and the longer call.
TEST(MathProgram, FunctionLookupPrefersTheExactCountThenTheLastVariableOne)
{
    auto first = new MathFunction(L"f", L"f(...)", &MathVM::opNegate, -1, L"first");
    auto exact = new MathFunction(L"f", L"f(a, b)", &MathVM::opAdd, 2, L"exact");
    auto last = new MathFunction(L"f", L"f(...)", &MathVM::opNegate, -1, L"last");
    const MathInfoPtr info = makeInfo({ first, exact, last });
    // Builds the text and returns the help text of the function its first Call refers to, which
    // tells apart three entries with the same name. The cell's payload holds the address of the
    // MathFunction as an integer. A program without a Call gives an empty string, which matches
    // none of the expected values.
    auto called = [&](const wchar_t* text) {
        auto p = build(text, info);
        for (const zdm::MathInstruction& in : p->instructions())
            if (in.type() == zdm::MathInstructionType::Call)
                return reinterpret_cast<const MathFunction*>(static_cast<std::uintptr_t>(in.cell.payload))
                    ->help;
        return vork::String();
    };
    EXPECT_EQ(called(L"f(1, 2)"), vork::String(L"exact"));
    EXPECT_EQ(called(L"f(1, 2, 3, 4, 5)"), vork::String(L"last"));
    EXPECT_EQ(called(L"f()"), vork::String(L"last"));
    auto p = build(L"f(1, 2, 3)", info);
    // The three constants take indices 0 to 2, so the Call is at index 3. The function itself only
    // says -1, so the number of operands has to be kept in the instruction.
    EXPECT_EQ(p->instructions()[3].cell.aux, 3u); // the call keeps the count written
    EXPECT_TRUE(p->usesFunction(L"f"));
    // Function names are compared with case.
    EXPECT_FALSE(p->usesFunction(L"F"));

    // Without a function library nothing resolves; the name is still listed as called.
    auto bare = build(L"sin(1)", MathInfoPtr());
    EXPECT_EQ(errorsOf(*bare), (std::vector<std::string> { "0+3 Undefined function: 'sin'." }));
    EXPECT_TRUE(bare->usesFunction(L"sin"));
}

TEST(MathProgram, ConstantsOfTheContextHideTheBuiltIns)
{
    MathInfoPtr info = makeInfo();
    // An integer 3 cannot be mistaken for the built-in real value, so the ConstInt 3 in the
    // listing shows which PI was taken. E is not added here and still gives 2.718281828459045.
    info->constants.insert(info->constants.begin(), zdm::makeIntConstant(L"PI", 3));
    // A payload with all 64 bits set would change if it passed through a double or a signed
    // integer on its way. The listing must show it whole, as 18446744073709551615.
    zdm::MathConstant raw { L"big", zdm::MathRaw, 0xFFFFFFFFFFFFFFFFull, 7 };
    info->constants.push_back(raw);
    auto p = build(L"PI + big + E", info);
    EXPECT_EQ(
        listing(*p), "ConstInt 3; ConstRaw 18446744073709551615; Add; ConstReal 2.718281828459045; Add; End");
    EXPECT_EQ(p->instructions()[1].cell.aux, 7u); // the record's extra word
}

TEST(MathProgram, NameTablesAndReset)
{
    const MathInfoPtr info = makeInfo();
    MathProgram p(info);
    ASSERT_TRUE(zdm::parseMathText(L"$b = $a + 'x' + 'y' + $a + 'x'; 1 [m] + 2 [m]", p, nullptr, info).ok);
    // Variables and channels are listed once each, in the order they first appear in the text: $b
    // comes first because it is the target of the assignment.
    EXPECT_EQ(p.variableNames(), (std::vector<vork::String> { L"$b", L"$a" }));
    EXPECT_EQ(p.channelNames(), (std::vector<vork::String> { L"x", L"y" }));
    EXPECT_EQ(p.unitsNames(), (std::vector<vork::String> { L"m", L"m" })); // never merged
    EXPECT_EQ(p.source(), vork::String(L"$b = $a + 'x' + 'y' + $a + 'x'; 1 [m] + 2 [m]"));

    // A rebuild keeps the indices of names seen before.
    ASSERT_TRUE(zdm::parseMathText(L"$a + $c + 'y'", p, nullptr, info).ok);
    EXPECT_EQ(p.variableNames(), (std::vector<vork::String> { L"$b", L"$a", L"$c" }));
    EXPECT_EQ(p.unitsNames(), std::vector<vork::String>());
    EXPECT_EQ(listing(p), "Variable $a; Variable $c; Add; ChannelByName 'y'; Add; End");
    // Payloads are indices into the name tables: $a is entry 1 of the variables, and 'y' below is
    // entry 1 of the channels.
    EXPECT_EQ(p.instructions()[0].cell.payload, 1u);
    EXPECT_EQ(p.instructions()[3].cell.payload, 1u);
}

TEST(MathProgram, OperandCounts)
{
    using T = zdm::MathInstructionType;
    // LayerBegin counts one operand, the value in the parentheses of layer(...). MulConst and
    // ConstDiv count one as well, where Add counts two.
    const struct
    {
        T type;
        int arity;
    } counts[] = { { T::Negate, 1 }, { T::LogicalNot, 1 }, { T::Add, 2 }, { T::LessEqual, 2 },
        { T::ConstInt, 0 }, { T::ChannelBound, 0 }, { T::Units, 1 }, { T::Variable, 0 }, { T::MulConst, 1 },
        { T::ConstDiv, 1 }, { T::Assign, 2 }, { T::XorAssign, 2 }, { T::Scale, 1 }, { T::LayerScale, 1 },
        { T::LayerBegin, 1 }, { T::LayerEnd, 0 } };
    for (const auto& c : counts)
        EXPECT_EQ(MathProgram::getArity(std::int32_t(c.type)), c.arity) << int(c.type);
    // Having a row in the instruction table is not enough for getArity: 1, 2, 31 and 51 lie within
    // the table's 1 to 51 and are still refused, as are the numbers outside it.
    for (int bad : { 1, 2, 31, 51, 0, 52, -3 })
        EXPECT_EQ(mathError([&] { MathProgram::getArity(bad); }),
            "MathProgram::getArity unhandled instruction type")
            << bad;
    // Type 31 has no fixed count, so getArity refuses it, while instructionArity reads the count
    // from the instruction's own cell, here 3.
    zdm::MathInstruction call;
    call.cell = zdm::MathValue { 31, 0, 3 };
    EXPECT_EQ(MathProgram::instructionArity(call), 3);

    // Every row of the table is in its place.
    for (int n = 1; n <= 51; ++n)
        EXPECT_EQ(zdm::mathInstructionInfo(n)->number, n);
    EXPECT_EQ(zdm::mathInstructionInfo(52), nullptr);
    EXPECT_STREQ(zdm::mathInstructionInfo(45)->name, "OrAssign");
}

// operandStart takes the index of an operand's last instruction and returns the index of its first
// one.
TEST(MathProgram, OperandsAreWalkedBackWholeLayersIncluded)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    // For 5 + layer(2) 'a' * 'b' the instructions are 0 the 5, 1 the 2, 2 LayerBegin, 3 'a', 4
    // 'b', 5 Multiply, 6 LayerEnd and 7 Add. Walking back from 6 passes the whole layer and also
    // the 2 that LayerBegin consumes, so it stops at 1. In the nested case the inner LayerEnd at 5
    // must pair with the LayerBegin at 3, giving 2, and the outer one at 6 with that at 1, giving
    // 0.
    const struct
    {
        const wchar_t* text;
        std::size_t last;
        std::size_t first;
    } cases[] = {
        { L"1 + 2", 2, 0 },
        { L"1 + 2", 1, 1 },
        { L"neg(1 + 2) * 3", 3, 0 },
        { L"5 + layer(2) 'a' * 'b'", 6, 1 }, // 2 LayerBegin 'a' 'b' Multiply LayerEnd
        { L"layer(1) layer(2) 'a'", 6, 0 },
        { L"layer(1) layer(2) 'a'", 5, 2 },
        { L"plus(1, 2)", 2, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        EXPECT_EQ(build(c.text, info)->operandStart(c.last), c.first);
    }
    // Instructions before that hold no whole operand: an operator short of operands, a layer end
    // without its beginning.
    const struct
    {
        const char* name;
        std::size_t changed;
        zdm::MathInstructionType type;
    } broken[] = {
        { "an addition in front", 0, zdm::MathInstructionType::Add },
        { "a layer end in front", 0, zdm::MathInstructionType::LayerEnd },
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.name);
        auto p = build(L"1 + 2", info);
        // Overwrites the type in place to get a sequence the parser would not build. With Add at
        // index 0, the final Add finds the 2 as one operand, but the other is an Add with nothing
        // before it. The walk must end in an error instead of running below index 0.
        p->instructions()[c.changed].cell.type = static_cast<std::uint32_t>(c.type);
        EXPECT_EQ(mathError([&] { p->operandStart(2); }), "Optimizer internal error");
    }
}

TEST(LayerDistance, TheLastSampleHoldsPastTheEnd)
{
    // 0, 10, 20, 30, 40 m every 100 ms: the last sample stands at 400 ms.
    auto source = makeSource({ { "d", 100000, ramp(5, 0.0, 10.0) } });
    const zdm::LogChannelPtr channel = source->findChannel(vork::String("d"));
    ASSERT_TRUE(channel);
    zdm::MathLayerSlot layer;
    // A layer whose distance cursor is not set answers 0 at any time.
    EXPECT_EQ(zdm::LayerDistance::distanceAt(layer, 100000), 0.0) << "no distance channel";
    layer.distance = std::make_unique<zdm::SampleCursor>(channel.get());
    // Times are in microseconds. At 150000 the answer is halfway between 10 m at 100000 and 20 m
    // at 200000, so 15. The last row goes back to 250000 after times far past the end, so holding
    // the last sample must not leave the cursor stuck there.
    const struct
    {
        std::int64_t time;
        double metres;
    } cases[] = {
        { 0, 0.0 },
        { 150000, 15.0 },
        { 400000, 40.0 },
        { 450000, 40.0 },
        { 600000, 40.0 },
        { 60000000, 40.0 },
        { 250000, 25.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_DOUBLE_EQ(zdm::LayerDistance::distanceAt(layer, c.time), c.metres);
    }
}

// A search may start at the sample an earlier one found; it still draws its line from the sample
// before, so the answers do not depend on the searches made before.
TEST(LayerDistance, RepeatedAndLaterSearchesGiveTheSameTimes)
{
    // 100, 110, 120, 130, 140 m every 100 ms from 0 ms.
    auto source = makeSource({ { "d", 100000, ramp(5, 100.0, 10.0) } });
    const zdm::LogChannelPtr channel = source->findChannel(vork::String("d"));
    ASSERT_TRUE(channel);
    zdm::MathLayerSlot layer;
    layer.distance = std::make_unique<zdm::SampleCursor>(channel.get());
    // All rows use one layer, so each search starts from what the one before left behind. The row
    // at 101 steps back behind the remembered sample, and the repeated 105 must not draw its line
    // from the sample it found the first time.
    const struct
    {
        double metres;
        std::int64_t time;
    } cases[] = {
        { 105.0, 50000 },
        { 105.0, 50000 },
        { 107.0, 70000 },
        { 120.0, 200000 },
        { 125.0, 250000 },
        { 101.0, 10000 },
        { 139.0, 390000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(zdm::LayerDistance::timeAt(layer, c.metres), c.time);
    }
}

/// The search sample by sample, one cursor call a sample: what timeAt answers, kept to compare.
std::int64_t timeAtSampleBySample(zdm::MathLayerSlot& layer, double distance)
{
    zdm::SampleCursor* cursor = layer.distance.get();
    // The samples before the remembered one did not reach the earlier distance, so they cannot
    // reach an equal or larger one and may be passed over. A smaller distance has to start again
    // from 0.
    std::uint64_t i = distance >= layer.searchedDistance ? layer.searchedIndex : 0;
    const std::uint64_t count = cursor->sampleCount();
    double before = 0.0;
    std::int64_t beforeTime = 0;
    bool haveBefore = false;
    // The sample before the starting point is read again because the line to the first hit begins
    // there. Without it a resumed search would return the sample's own time instead of a time
    // between two samples.
    if (i > 0 && i < count && cursor->seekIndex(i - 1)) {
        before = zdm::detail::asDouble(cursor->value());
        beforeTime = cursor->time();
        haveBefore = !std::isnan(before);
    } else {
        i = 0;
    }
    for (; i < count; ++i) {
        if (!cursor->seekIndex(i))
            break;
        // Samples without data are skipped and leave the earlier sample in place, so the line
        // bridges them.
        const double d = zdm::detail::asDouble(cursor->value());
        if (std::isnan(d))
            continue;
        const std::int64_t t = cursor->time();
        // Only a search that finds its sample updates the memory. One that runs off the end leaves
        // it as it was.
        if (d >= distance) {
            layer.searchedDistance = distance;
            layer.searchedIndex = i;
            // Without an earlier sample there is no line to draw, and two equal values would make
            // the divisor below zero.
            if (!haveBefore || d == before)
                return t;
            // For 139 m between 130 m at 300000 and 160 m at 400000 this is 300000 + 100000 * 9 /
            // 30 = 330000. The conversion to an integer drops any fraction of a microsecond.
            return beforeTime + std::int64_t(double(t - beforeTime) * (distance - before) / (d - before));
        }
        before = d;
        beforeTime = t;
        haveBefore = true;
    }
    return cursor->timeOfIndex(count - 1);
}

TEST(LayerDistance, SearchesInRunsOfSamplesGiveWhatSampleBySampleGives)
{
    // 3000 samples with flat stretches, at a fixed rate and at stored times that start late (a
    // no-data sample before them) with a gap; searches forward in small and large steps, back, past
    // the end and before the start, through gain and offset or not, in cursors of several block sizes.
    std::vector<double> metres;
    std::vector<std::int64_t> times;
    double m = 4.0;
    for (int i = 0; i < 3000; ++i) {
        // Samples 50 to 99 of every 200 stand still, and the others advance by 0.25 to 1 m. All
        // steps are multiples of 0.125, so the sums are exact in a double.
        m += (i / 50) % 4 == 1 ? 0.0 : 0.25 + (i % 7) * 0.125;
        metres.push_back(m);
        // The gap lies between sample 1699 at 1704000 and sample 1700 at 2005000, where
        // neighbouring samples are otherwise 1000 apart.
        times.push_back(5000 + std::int64_t(i) * 1000 + (i >= 1700 ? 300000 : 0));
    }
    auto source = makeSource({ { "fixed", 1000, metres }, { "stored", -1, metres, times } });
    std::vector<double> searches;
    for (double d = 0.0; d < m + 30.0; d += 0.37)
        searches.push_back(d);
    for (double d = m + 5.0; d > 0.0; d -= 97.3)
        searches.push_back(d);
    // The remainder jumps back and forth over the whole range, mixing searches that resume with
    // ones that start over.
    for (int k = 0; k < 300; ++k)
        searches.push_back(std::fmod(k * 811.7, m + 10.0));
    for (const char* name : { "fixed", "stored" })
        for (const std::uint64_t blockSize : { 256u, 5u })
            for (const bool scaled : { false, true }) {
                SCOPED_TRACE(testing::Message() << name << " block " << blockSize << " scaled " << scaled);
                const zdm::LogChannelPtr channel = source->findChannel(vork::String(name));
                ASSERT_TRUE(channel);
                // Each way of searching has its own slot and cursor, so neither can profit from
                // the position or the memory of the other.
                zdm::MathLayerSlot runs, single;
                runs.distance = std::make_unique<zdm::SampleCursor>(channel.get(), blockSize);
                single.distance = std::make_unique<zdm::SampleCursor>(channel.get(), blockSize);
                if (scaled) {
                    runs.distance->setGain(1.5, -2.0);
                    single.distance->setGain(1.5, -2.0);
                }
                for (std::size_t k = 0; k < searches.size(); ++k) {
                    ASSERT_EQ(zdm::LayerDistance::timeAt(runs, searches[k]), timeAtSampleBySample(single, searches[k]))
                        << k << ": " << searches[k];
                    // The memory is compared after each search, since a wrong index might leave
                    // this answer right and spoil only a later one.
                    ASSERT_EQ(runs.searchedIndex, single.searchedIndex) << k;
                    ASSERT_EQ(runs.searchedDistance, single.searchedDistance) << k;
                }
            }
}

// Over steps of different sizes a line drawn from any other sample gives another time.
TEST(LayerDistance, SearchesOverUnevenStepsAndAFlatStretch)
{
    zdm::MathLayerSlot layer;
    EXPECT_EQ(zdm::LayerDistance::timeAt(layer, 5.0), 0) << "no distance channel";

    // 100, 110, 110, 130, 160, 200 m every 100 ms from 0 ms.
    auto source = makeSource({ { "d", 100000, { 100, 110, 110, 130, 160, 200 } } });
    const zdm::LogChannelPtr channel = source->findChannel(vork::String("d"));
    ASSERT_TRUE(channel);
    layer.distance = std::make_unique<zdm::SampleCursor>(channel.get());
    // 120 m lies between the second 110 at 200000 and 130 at 300000, giving 250000. A line from
    // the first 110 at 100000 would give 200000.
    const struct
    {
        double metres;
        std::int64_t time;
    } cases[] = {
        { 105.0, 50000 },
        { 107.0, 70000 },
        { 110.0, 100000 }, // the first sample to reach it, not the end of the flat stretch
        { 120.0, 250000 },
        { 125.0, 275000 },
        { 139.0, 330000 },
        { 160.0, 400000 },
        { 101.0, 10000 },
        { 190.0, 475000 },
        { 250.0, 500000 }, // never reached: the last sample's time
        { 100.0, 0 },
        { 99.0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(zdm::LayerDistance::timeAt(layer, c.metres), c.time);
    }
}

// The cursor's leading no-data sample at 0 ms (a channel with stored times starting later) draws no
// line: distances up to the first real sample are reached at its time.
TEST(LayerDistance, AChannelStartingLateReachesEarlierDistancesAtItsFirstSample)
{
    // 100, 110, 120 m at 200, 300 and 400 ms.
    auto source = makeSource({ { "d", -1, { 100, 110, 120 }, { 200000, 300000, 400000 } } });
    const zdm::LogChannelPtr channel = source->findChannel(vork::String("d"));
    ASSERT_TRUE(channel);
    zdm::MathLayerSlot layer;
    layer.distance = std::make_unique<zdm::SampleCursor>(channel.get());
    // The line for 105 m runs between the two real samples at 200000 and 300000, giving 250000.
    // 130 m is never reached and gets the last sample's time.
    const struct
    {
        double metres;
        std::int64_t time;
    } cases[] = {
        { 99.0, 200000 },
        { 0.0, 200000 },
        { 100.0, 200000 },
        { 105.0, 250000 },
        { 130.0, 400000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(zdm::LayerDistance::timeAt(layer, c.metres), c.time);
    }
}

} // namespace
