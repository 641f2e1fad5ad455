// Built-in functions of place and time: sample times, counts and rates, laps; great-circle
// distances, noise and accelerometer levelling. References are analytic or from an independent
// calculation (another distance formula, a rotation matrix instead of quaternions).
#include "builtin_test_support.h"
#include "trelliq/math/math_rotation.h"

#include <cmath>
#include <functional>
#include <limits>

#include "trelliq/logdata/distance_channel.h"
#include "trelliq/logdata/laps.h"

namespace {

using namespace builtintest;

// Evaluates short expressions against small in-memory logs and compares the lanes with values
// worked out by hand or by another method. Logs come from makeSource, and the programs are run
// either through the evaluate helpers or by preparing one and calling runBlock on a machine. Many
// cases are run again with another block size, because functions that look at the previous sample
// or keep intermediate results must not depend on where a block starts. Lap and distance functions
// also need laps or a distance source set on the log before the program is prepared.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;
constexpr double kRadius = 6371072.0;

// Answers lane 0 as a double, which is enough for expressions made of constants, where one lane
// holds the whole result.
double first(const wchar_t* text, zdm::LogDataSource* source)
{
    return realLane(evaluate(text, source), 0);
}

// Sizes are asserted first because the loop indexes both lists by the expected length. NaN needs
// its own branch, since it compares unequal to everything and EXPECT_NEAR would fail even when
// both sides are NaN.
void expectLanes(
    const std::vector<double>& actual, const std::vector<double>& expected, double tolerance = 1e-12)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual[i])) << actual[i];
        else
            EXPECT_NEAR(actual[i], expected[i], tolerance);
    }
}

TEST(PlaceFunctions, HaversineDistance)
{
    auto source = makeSource({});
    // Arguments are longitude and latitude of one point, then of the other, in radians. A quarter
    // of a great circle is PI / 2 * 6371072, about 10,007,656 m, whether it runs along the equator
    // or along a meridian.
    const struct
    {
        const wchar_t* text;
        double metres;
    } cases[] = {
        { L"gps_haversine_metres(0, 0, 0, 0)", 0.0 },
        { L"gps_haversine_metres(0, 0, PI / 2, 0)", kPi / 2 * kRadius },
        { L"gps_haversine_metres(0, 0, 0, PI / 2)", kPi / 2 * kRadius },
        // by the spherical Vincenty formula
        { L"gps_haversine_metres(0.1, 0.8, 0.1004, 0.8003)", 2608.563410280737 },
        { L"gps_haversine_metres(-2, -0.5, 1, 0.7)", 18541134.36777211 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        EXPECT_NEAR(first(c.text, source.get()), c.metres, 1e-6);
    }
}

TEST(PlaceFunctions, HaversineDeltaAlongAMeridian)
{
    // along a meridian the distance is the radius times the latitude step
    const std::vector<double> lat { 0.0, 1e-6, 2e-6, 2e-6 + 50.0 / kRadius, 2e-6 + 50.0 / kRadius,
        3e-6 + 50.0 / kRadius };
    auto source
        = makeSource({ { "lon", 10000, std::vector<double>(lat.size(), 0.25) }, { "lat", 10000, lat } });
    // The first sample has no predecessor and gives 0. A step of 1e-6 rad is about 6.37 m and
    // passes the limit of 10 m, while a step beyond the limit counts as no movement.
    const std::vector<double> expected { 0.0, 1e-6 * kRadius, 1e-6 * kRadius, 0.0 /* 50 m over the limit */,
        0.0, 1e-6 * kRadius };
    expectLanes(evaluateAll(L"gps_haversine_delta('lon', 'lat', 10)", source.get()), expected, 1e-6);
    // With blocks of two lanes, samples 2 and 4 open a block, so their deltas need the last
    // position of the block before.
    expectLanes(evaluateAll(L"gps_haversine_delta('lon', 'lat', 10)", source.get(), 2), expected, 1e-6);
    // a step of exactly the limit is kept
    expectLanes(evaluateAll(L"gps_haversine_delta('lon', 'lat', gps_haversine_metres(0.25, 0, 'lon', 'lat'))",
                    source.get()),
        { 0.0, 1e-6 * kRadius, 1e-6 * kRadius, 50.0, 0.0, 1e-6 * kRadius }, 1e-6);
    // a block that does not follow the one before reads the sample before it
    auto p = prepared(L"gps_haversine_delta('lon', 'lat', 100)", builtInInfo(), { source.get() });
    // One machine serves all the runs below, so whatever it keeps from one run is still there when
    // the next starts at an unrelated sample.
    MathVM vm;
    // The first run starts at sample 3, so sample 2 has to be fetched from the log: nothing has
    // been run before it.
    EXPECT_NEAR(realLane(runBlock(*p, vm, 1, 3), 0), 50.0, 1e-6);
    EXPECT_NEAR(realLane(runBlock(*p, vm, 1, 2), 0), 1e-6 * kRadius, 1e-6);
    EXPECT_NEAR(realLane(runBlock(*p, vm, 1, 3), 0), 50.0, 1e-6);
    // Sample 3 a second time in a row: measuring from the position last seen would give 0 instead
    // of 50.
    EXPECT_NEAR(realLane(runBlock(*p, vm, 1, 3), 0), 50.0, 1e-6);
    EXPECT_NEAR(realLane(runBlock(*p, vm, 1, 1), 0), 1e-6 * kRadius, 1e-6);
    EXPECT_NEAR(realLane(runBlock(*p, vm, 1, 4), 0), 0.0, 1e-6);
    EXPECT_NEAR(realLane(runBlock(*p, vm, 1, 1), 0), 1e-6 * kRadius, 1e-6);
    EXPECT_NEAR(realLane(runBlock(*p, vm, 1, 3), 0), 50.0, 1e-6);
    // an integer limit counts as its value
    expectLanes(evaluateAll(L"gps_haversine_delta('lon', 'lat', ('lon' > 0) | 0x40)", source.get()),
        { 0.0, 1e-6 * kRadius, 1e-6 * kRadius, 50.0, 0.0, 1e-6 * kRadius }, 1e-6);
    // ... as a real number also when the latitude is an integer: 2 rad there, 3 rad from sample 3 on.
    auto steps = makeSource({ { "lon", 10000, std::vector<double>(6, 0.25) }, { "k", 10000, ramp(6) } });
    // The comparison yields 0 or 1, so the latitude is 0 | 2 = 2 up to sample 2 and 1 | 2 = 3
    // afterwards. The limit of 1e9 m is far above the step this makes.
    auto whole = prepared(L"gps_haversine_delta('lon', ('k' > 2) | 0x2, 1e9)", builtInInfo(), { steps.get() });
    MathVM wholeVm;
    // From 2 rad to 3 rad is one radian of arc, which is exactly one radius in metres.
    EXPECT_NEAR(realLane(runBlock(*whole, wholeVm, 1, 3), 0), kRadius, 1e-6);
}

TEST(PlaceFunctions, AccelerometerCorrectionFollowsRestValuesChangingOneAtATime)
{
    // Each sample changes one rest value (x, y, z, then the angle) or none, often to the value
    // another one has; every lane must equal the same call made alone with those numbers.
    const struct
    {
        double cx, cy, cz, r;
        // The same four numbers as expression text, for the call made alone; a change to a row has
        // to be made in both places.
        const wchar_t* rest;
    } rows[] = {
        { 1, 3, 3, 0.3, L"1, 3, 3, 0.3" },
        { 2, 3, 3, 0.3, L"2, 3, 3, 0.3" },
        { 2, 5, 3, 0.3, L"2, 5, 3, 0.3" },
        { 2, 3, 3, 0.3, L"2, 3, 3, 0.3" },
        { 2, 3, 0.3, 0.3, L"2, 3, 0.3, 0.3" },
        { 2, 3, 0.3, 1.2, L"2, 3, 0.3, 1.2" },
        { 2, 3, 0.3, 1.2, L"2, 3, 0.3, 1.2" },
    };
    std::vector<double> cx, cy, cz, r;
    for (const auto& row : rows) {
        cx.push_back(row.cx);
        cy.push_back(row.cy);
        cz.push_back(row.cz);
        r.push_back(row.r);
    }
    const std::size_t n = std::size(rows);
    auto source = makeSource({ { "x", 1000, std::vector<double>(n, 0.2) }, { "y", 1000, std::vector<double>(n, -0.5) },
        { "z", 1000, std::vector<double>(n, 0.9) }, { "cx", 1000, cx }, { "cy", 1000, cy }, { "cz", 1000, cz },
        { "r", 1000, r } });
    // The lone calls consist of literals, so their log needs no channels.
    auto none = makeSource({});
    for (const wchar_t* name : { L"g_correct_x", L"g_correct_y", L"g_correct_z" }) {
        SCOPED_TRACE(vork::String(name).utf8_string());
        std::vector<double> alone;
        for (const auto& row : rows)
            alone.push_back(first((vork::String(name) + L"(0.2, -0.5, 0.9, " + row.rest + L")").wc_str(), none.get()));
        // Here all seven arguments are channels, so the rest values change from lane to lane
        // inside one block. Rows 4 and 5, counted from 0, differ just in the angle, 0.3 and 1.2: a
        // yaw kept from row 4 would show up at lane 5.
        const vork::String text = vork::String(name) + L"('x', 'y', 'z', 'cx', 'cy', 'cz', 'r')";
        expectLanes(evaluateAll(text.wc_str(), source.get()), alone, 1e-12);
    }
}

TEST(PlaceFunctions, WholeBlocksGiveWhatSingleLanesGive)
{
    // 150 samples: two full blocks of 64 and a part, against the same calls one lane at a time.
    const std::size_t n = 150;
    std::vector<double> x, y, z, angle;
    for (std::size_t i = 0; i < n; ++i) {
        x.push_back(std::sin(double(i) * 0.1));
        y.push_back(std::cos(double(i) * 0.07));
        z.push_back(0.5 + double(i % 7) * 0.1);
        // Integer division holds the angle for ten samples at a time: samples 60 to 69 all have
        // 1.2, so the block edge at 64 falls inside a run of equal values.
        angle.push_back(double(i / 10) * 0.2);
    }
    auto source = makeSource({ { "x", 1000, x }, { "y", 1000, y }, { "z", 1000, z }, { "a", 1000, angle } });
    // The rest vector is made of the channels y, x and z and so changes from sample to sample,
    // while the angle mostly repeats. The sine makes some of the gaussian seeds negative.
    for (const wchar_t* text : { L"g_correct_x('x', 'y', 'z', 'y', 'x', 'z', 'a')",
             L"g_correct_y('x', 'y', 'z', 'y', 'x', 'z', 'a')", L"g_correct_z('x', 'y', 'z', 'y', 'x', 'z', 'a')",
             L"noise(int('a' * 1000))", L"noise_gaussian(int('x' * 1000))",
             L"gps_haversine_metres('x', 'y', 'z', 'a')" }) {
        SCOPED_TRACE(vork::String(text).utf8_string());
        const std::vector<double> whole = evaluateAll(text, source.get(), 64);
        const std::vector<double> single = evaluateAll(text, source.get(), 1);
        ASSERT_EQ(whole.size(), n);
        ASSERT_EQ(single.size(), n);
        // Tolerates a few units in the last place, as the two block sizes may round differently;
        // ASSERT stops at the first lane that differs.
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_DOUBLE_EQ(whole[i], single[i]) << i;
    }
}

TEST(Rotation, HamiltonProductsAndShortestTurns)
{
    using zdm::rotation::Quaternion;
    using zdm::rotation::Vector3;
    // Compares component by component, so the sign counts: q and -q describe the same turn but do
    // not match here.
    const auto expectQuaternion = [](const Quaternion& q, const Quaternion& expected) {
        EXPECT_NEAR(q.w, expected.w, 1e-12);
        EXPECT_NEAR(q.x, expected.x, 1e-12);
        EXPECT_NEAR(q.y, expected.y, 1e-12);
        EXPECT_NEAR(q.z, expected.z, 1e-12);
    };
    // i j = k, j k = i, k i = j, j i = -k, and a product with every term in it
    const struct
    {
        // The order of a and b matters, as the first and fourth rows show by swapping the factors.
        // In the last row w is 1*5 - 2*6 - 3*7 - 4*8 = -60.
        Quaternion a, b, product;
    } products[] = {
        { { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } },
        { { 0, 0, 1, 0 }, { 0, 0, 0, 1 }, { 0, 1, 0, 0 } },
        { { 0, 0, 0, 1 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 } },
        { { 0, 0, 1, 0 }, { 0, 1, 0, 0 }, { 0, 0, 0, -1 } },
        { { 1, 2, 3, 4 }, { 5, 6, 7, 8 }, { -60, 12, 30, 24 } },
    };
    for (const auto& c : products) {
        SCOPED_TRACE(c.product.w);
        expectQuaternion(zdm::rotation::multiply(c.a, c.b), c.product);
    }
    // Sine and cosine of 45 degrees: a quaternion holds half the angle, so a quarter turn has this
    // value in w and along its axis.
    const double h = std::sqrt(0.5);
    // The cosine of an angle about 0.0014 rad short of a half turn.
    const double atLimit = -0.9999989867210388;
    const struct
    {
        const char* name;
        // The directions need not have unit length, as the first row shows with 2 and 3. An empty
        // fallback is the zero vector, which leaves the choice of axis to the function.
        Vector3 from, to, fallback;
        // Written as the cosine of half the angle, then the axis times its sine. For a half turn w
        // is cos(PI / 2), which in doubles is a tiny number rather than exactly 0.
        Quaternion turn;
    } turns[] = {
        { "x onto y: a quarter turn about z", { 2, 0, 0 }, { 0, 3, 0 }, {}, { h, 0, 0, h } },
        { "the same direction", { 0, 0, 1 }, { 0, 0, 4 }, {}, { 1, 0, 0, 0 } },
        { "opposite, about the fallback axis", { 0, 0, 1 }, { 0, 0, -1 }, { 0, 1, 0 }, { std::cos(kPi / 2), 0, 1, 0 } },
        { "opposite, about x cross from", { 0, 0, 1 }, { 0, 0, -1 }, {}, { std::cos(kPi / 2), 0, -1, 0 } },
        // x cross from is too short here: y cross from instead
        { "opposite, nearly along x", { 1, 5e-7, 0 }, { -1, 0, 0 }, {}, { std::cos(kPi / 2), 0, 0, -1 } },
        // x cross from squared is exactly 1e-12: still long enough
        { "opposite, x cross from at its shortest", { 1, 1e-6, 0 }, { -1, 0, 0 }, {}, { std::cos(kPi / 2), 0, 0, 1 } },
        // the cosine exactly at the limit still takes the shortest turn, not the half turn
        { "at the limit of opposite", { 1, 0, 0 }, { atLimit, std::sqrt(1 - atLimit * atLimit), 0 }, {},
            { std::cos(std::acos(atLimit) / 2), 0, 0, std::sin(std::acos(atLimit) / 2) } },
    };
    for (const auto& c : turns) {
        SCOPED_TRACE(c.name);
        expectQuaternion(zdm::rotation::rotationBetween(c.from, c.to, c.fallback), c.turn);
    }
    // lengths up to 2^-52 are left as they are
    for (double x : { 2.220446049250313e-16, 1e-16 }) {
        SCOPED_TRACE(x);
        // Compared exactly: dividing by the length would give 1.0 here, so the value must come
        // back untouched.
        EXPECT_EQ(zdm::rotation::normalise({ x, 0, 0 }).x, x);
    }
    // This length is 2^-51, twice the limit, and is scaled to exactly one.
    EXPECT_EQ(zdm::rotation::normalise({ 4.440892098500626e-16, 0, 0 }).x, 1.0);
}

TEST(PlaceFunctions, Noise)
{
    auto source = makeSource({});
    const struct
    {
        const wchar_t* text;
        // The result depends on the seed alone, which is why fixed numbers can be expected. A
        // fractional seed is cut to an integer: 0.9 gives the value of 0, where rounding would
        // give that of 1.
        double value;
    } cases[] = {
        { L"noise(0)", -0.2817909838631749 },
        { L"noise(0.9)", -0.2817909838631749 },
        { L"noise(0x1)", -0.2263730512931943 },
        { L"noise(-7)", 0.018403123132884502 },
        { L"noise(123456)", -0.9669647933915257 },
        { L"noise_gaussian(0)", -1.3336548378321569 },
        { L"noise_gaussian(1)", -0.2972803274344759 },
        { L"noise_gaussian(42)", -0.49568042734437034 },
        // seeds whose eleven point pairs all fall outside the unit circle: the last pair is scaled in
        { L"noise_gaussian(682404)", 0.15238897407831384 },
        { L"noise_gaussian(24977103)", -0.28578685141800075 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        EXPECT_DOUBLE_EQ(first(c.text, source.get()), c.value);
    }
}

TEST(PlaceFunctions, AccelerometerCorrection)
{
    auto source = makeSource({});
    const struct
    {
        const wchar_t* arguments;
        // Arguments are the measured vector, the rest vector and the yaw angle. With rest along z
        // no levelling is needed, so in the second row the yaw of PI / 2 alone takes x onto y. A
        // turn keeps the length: in the fifth row the squares sum to 1.1 both before and after.
        double x, y, z;
    } cases[] = {
        { L"(0, 0, 1, 0, 0, 1, 0)", 0.0, 0.0, 1.0 },
        { L"(1, 0, 0, 0, 0, 1, PI / 2)", 0.0, 1.0, 0.0 },
        // rest straight down: half turn about y, then no yaw
        { L"(1, 2, 3, 0, 0, -1, 0)", -1.0, 2.0, -3.0 },
        // rest of zero: only the yaw
        { L"(1, 0, 0, 0, 0, 0, PI / 2)", 0.0, 1.0, 0.0 },
        // by rotation matrices about the axis rest x up, then the yaw
        { L"(0.2, -0.5, 0.9, 1, 1, 1, 0.3)", 0.03780747981416638, -0.989227271394244, 0.3464101615137755 },
        { L"(0.1, 0.2, 0.95, 0.1, -0.2, 0.97, -1.1)", 0.34837961393823147, 0.17047154486807398,
            0.8955842210437504 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.arguments).utf8_string());
        const vork::String args(c.arguments);
        // Each function answers one axis of the same corrected vector, so the three calls share
        // their arguments.
        EXPECT_NEAR(first((L"g_correct_x" + args).wc_str(), source.get()), c.x, 1e-12);
        EXPECT_NEAR(first((L"g_correct_y" + args).wc_str(), source.get()), c.y, 1e-12);
        EXPECT_NEAR(first((L"g_correct_z" + args).wc_str(), source.get()), c.z, 1e-12);
    }
}

TEST(TimeFunctions, TimesCountsAndRates)
{
    std::vector<double> times;
    // Three kinds of time base: x has a fixed period of 10000 microseconds, v has stored times at
    // uneven distances, and "still" has period 0.
    auto source = makeSource(
        { { "x", 10000, ramp(200) }, { "v", -1, { 1, 2, 3 }, { 0, 5, 30 } }, { "still", 0, { 4 } } });
    // Looks at sample 150 of x. The term 'x' * 0 adds nothing to a result but ties the expression
    // to the time base of x, which the functions without arguments report on.
    auto all = [&](const wchar_t* text) {
        auto p = prepared(text, builtInInfo(), { source.get() });
        MathVM vm;
        return realLane(runBlock(*p, vm, 64, 150), 0);
    };
    // 150 samples of 10000 microseconds are 1,500,000 microseconds, or 1.5 s.
    EXPECT_EQ(all(L"'x' * 0 + usecs()"), 1500000.0);
    EXPECT_EQ(all(L"'x' * 0 + msecs()"), 1500.0);
    EXPECT_EQ(all(L"'x' * 0 + seconds()"), 1.5);
    EXPECT_EQ(all(L"'x' * 0 + sample_pos()"), 150.0);
    EXPECT_EQ(all(L"'x' * 0 + sample_count()"), 200.0);
    EXPECT_EQ(all(L"'x' * 0 + rate_seconds()"), 0.01);
    EXPECT_EQ(all(L"'x' * 0 + rate_hz()"), 100.0);
    EXPECT_EQ(all(L"sample_count('x')"), 200.0);
    EXPECT_EQ(all(L"rate_hz('x')"), 100.0);
    EXPECT_EQ(all(L"rate_seconds('x')"), 0.01);
    // With a channel as argument the count is that channel's own, 3, and not the 200 of the time
    // base.
    EXPECT_EQ(all(L"'x' * 0 + sample_count('v')"), 3.0);
    // Stored times have no fixed period; both rate functions then answer -1, so rate_hz is not the
    // inverse of a negative period.
    EXPECT_EQ(all(L"'x' * 0 + rate_seconds('v')"), -1.0);
    EXPECT_EQ(all(L"'x' * 0 + rate_hz('v')"), -1.0);
    EXPECT_EQ(all(L"'x' * 0 + layer_seconds() - seconds()"), 0.0);
    // The argument has to be a channel; a plain number raises the exception that names the
    // function.
    EXPECT_EQ(
        mathError([&] { all(L"'x' * 0 + sample_count(5)"); }), "Invalid argument passed to sample_count");
    // Four lanes from sample 10 on: positions count from the start of the log, not of the block.
    const zdm::MathFrame block = evaluate(L"'x' * 0 + sample_pos()", source.get(), 4, 10);
    for (std::uint64_t i = 0; i < 4; ++i)
        EXPECT_EQ(realLane(block, i), double(10 + i));
}

TEST(TimeFunctions, WithoutChannels)
{
    // no time base: one sample and no rate (0 Hz, not the inverse of 0 seconds)
    auto source = makeSource({});
    EXPECT_EQ(first(L"sample_count()", source.get()), 1.0);
    EXPECT_EQ(first(L"rate_seconds()", source.get()), 0.0);
    EXPECT_EQ(first(L"rate_hz()", source.get()), 0.0);
}

TEST(TimeFunctions, Laps)
{
    auto source = makeSource({ { "x", 10000, ramp(10) } });
    std::vector<zdm::LogDataLap> laps(3);
    // Four edges make three laps, each ending where the next one starts. A sample on an edge
    // belongs to the later lap: sample 3, at 30000 microseconds, is already in lap 1.
    const std::int64_t bounds[] = { 0, 30000, 70000, 100000 };
    for (int i = 0; i < 3; ++i) {
        laps[i].start = bounds[i];
        laps[i].end = bounds[i + 1];
        laps[i].duration = bounds[i + 1] - bounds[i];
    }
    source->setLaps(laps);
    const struct
    {
        const wchar_t* text;
        // Without an argument the duration is that of the sample's own lap. A given number counts
        // from 0 and is cut to an integer, so 1.9 means lap 1 with 0.04 s; -1 and 3 name no lap
        // and give NaN. Without a distance source the metres are 0.
        std::vector<double> expected;
    } cases[] = {
        { L"'x' * 0 + lap()", { 0, 0, 0, 1, 1, 1, 1, 2, 2, 2 } },
        { L"'x' * 0 + is_lap_start()", { 1, 0, 0, 1, 0, 0, 0, 1, 0, 0 } },
        { L"'x' * 0 + lap_seconds()", { 0, 0.01, 0.02, 0, 0.01, 0.02, 0.03, 0, 0.01, 0.02 } },
        { L"'x' * 0 + lap_start_seconds()", { 0, 0, 0, 0.03, 0.03, 0.03, 0.03, 0.07, 0.07, 0.07 } },
        { L"'x' * 0 + lap_end_seconds()", { 0.03, 0.03, 0.03, 0.07, 0.07, 0.07, 0.07, 0.1, 0.1, 0.1 } },
        { L"'x' * 0 + lap_duration_seconds()",
            { 0.03, 0.03, 0.03, 0.04, 0.04, 0.04, 0.04, 0.03, 0.03, 0.03 } },
        { L"'x' * 0 + lap_duration_seconds(1.9)", std::vector<double>(10, 0.04) },
        { L"'x' * 0 + lap_duration_seconds(0)", std::vector<double>(10, 0.03) },
        { L"'x' * 0 + lap_duration_seconds(2)", std::vector<double>(10, 0.03) },
        { L"'x' * 0 + lap_duration_seconds(-1)", std::vector<double>(10, kNaN) },
        { L"'x' * 0 + lap_duration_seconds(3)", std::vector<double>(10, kNaN) },
        { L"'x' * 0 + metres_abs()", std::vector<double>(10, 0.0) },
        { L"'x' * 0 + lap_metres()", std::vector<double>(10, 0.0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        expectLanes(evaluateAll(c.text, source.get()), c.expected);
        // In blocks of three, the lap edge at sample 3 opens a block and the one at sample 7 lies
        // inside one.
        expectLanes(evaluateAll(c.text, source.get(), 3), c.expected);
    }
}

TEST(TimeFunctions, LapDistancesFromTheDistanceChannel)
{
    // 5 m per 10 ms sample from 100 m; laps from 30 and 70 ms.
    std::vector<double> metres;
    for (int i = 0; i < 10; ++i)
        metres.push_back(100.0 + 5.0 * i);
    auto source = makeSource({ { "x", 10000, ramp(10) }, { "dist", 10000, metres } });
    std::vector<zdm::LogDataLap> laps(3);
    const std::int64_t bounds[] = { 0, 30000, 70000, 100000 };
    for (int i = 0; i < 3; ++i) {
        laps[i].start = bounds[i];
        laps[i].end = bounds[i + 1];
        laps[i].duration = bounds[i + 1] - bounds[i];
    }
    source->setLaps(laps);
    zdm::DistanceSettings settings;
    settings.useDistanceChannel = true;
    settings.distanceNames = { "dist" };
    // Asserted because without a distance source the distance functions would answer zeros, and
    // the failures below would be misleading.
    ASSERT_NE(source->setDistanceSource(settings), nullptr);
    const struct
    {
        const wchar_t* text;
        // Lap 1 starts at sample 3, so at 100 + 3 * 5 = 115 m. The last lap ends at 100 ms, after
        // the last sample at 90 ms, and its end stays at that sample's 145 m instead of going on
        // to 150.
        std::vector<double> expected;
    } cases[] = {
        { L"'x' * 0 + lap_start_metres()", { 100, 100, 100, 115, 115, 115, 115, 135, 135, 135 } },
        { L"'x' * 0 + lap_end_metres()", { 115, 115, 115, 135, 135, 135, 135, 145, 145, 145 } },
        { L"'x' * 0 + metres_abs()", metres },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        expectLanes(evaluateAll(c.text, source.get()), c.expected);
    }
}

// Each layer measures along its own log's distance channel; a layer the program does not have fails
// the run rather than answering a distance.
TEST(TimeFunctions, DistanceOfEachLayer)
{
    // One distance rises and the other falls, with no value in common, so reading the wrong
    // layer's channel cannot pass unnoticed.
    std::vector<double> near, far;
    for (int i = 0; i < 10; ++i) {
        near.push_back(100.0 + 5.0 * i);
        far.push_back(2000.0 - 10.0 * i);
    }
    auto main = makeSource({ { "x", 10000, ramp(10) }, { "dist", 10000, near } });
    auto overlay = makeSource({ { "x", 10000, ramp(10) }, { "dist", 10000, far } });
    zdm::DistanceSettings settings;
    settings.useDistanceChannel = true;
    settings.distanceNames = { "dist" };
    ASSERT_NE(main->setDistanceSource(settings), nullptr);
    ASSERT_NE(overlay->setDistanceSource(settings), nullptr);
    const std::vector<zdm::LogDataSource*> layers { main.get(), overlay.get() };
    const auto all = [&](const wchar_t* text) {
        auto p = prepared(text, builtInInfo(), layers);
        MathVM vm;
        std::vector<double> out;
        const zdm::MathFrame f = runBlock(*p, vm, 10, 0);
        for (std::uint64_t i = 0; i < f.count; ++i)
            out.push_back(realLane(f, i));
        return out;
    };
    // An expression without a layer prefix runs on the main log, the same as layer(1); layers are
    // numbered from 1 in the order they were prepared.
    expectLanes(all(L"'x' * 0 + metres_abs()"), near);
    expectLanes(all(L"layer(2) ('x' * 0 + metres_abs())"), far);
    expectLanes(all(L"layer(1) ('x' * 0 + metres_abs())"), near);
    EXPECT_EQ(mathError([&] { all(L"layer(3) ('x' * 0 + metres_abs())"); }), "Invalid layer: '3'");

    // An overlay started 20 ms later measures 20 ms on at every lane, its last sample past its end.
    zdm::MathLayerDefinition later(overlay.get());
    // 20000 microseconds are two samples. The layers are built by hand here because the prepared
    // helper creates them from the sources alone, without an offset.
    later.timeOffset = 20000;
    auto shifted = build(L"layer(2) ('x' * 0 + metres_abs())", builtInInfo());
    ASSERT_TRUE(shifted->prepare({ zdm::MathLayerDefinition(main.get()), later }, nullptr, false));
    MathVM vm;
    const zdm::MathFrame f = runBlock(*shifted, vm, 10, 0);
    ASSERT_EQ(f.count, 10u);
    // Lane 0 reads far[2] = 1980 m. From lane 7 on the index stays at 9, so the last distance,
    // 1910 m, is held past the end of the overlay.
    for (std::uint64_t i = 0; i < 10; ++i)
        EXPECT_EQ(realLane(f, i), far[std::min<std::size_t>(i + 2, 9)]) << i;
}

TEST(TimeFunctions, WithoutLaps)
{
    auto source = makeSource({ { "x", 10000, ramp(3) } });
    source->setLaps({});
    // Without laps the lap number is -1 and a duration is NaN, but the start of the lap falls back
    // to 0 s.
    expectLanes(evaluateAll(L"'x' * 0 + lap()", source.get()), { -1, -1, -1 });
    expectLanes(evaluateAll(L"'x' * 0 + lap_duration_seconds()", source.get()), { kNaN, kNaN, kNaN });
    expectLanes(evaluateAll(L"'x' * 0 + lap_start_seconds()", source.get()), { 0, 0, 0 });
}

TEST(TimeFunctions, LapsOverWholeBlocks)
{
    // 130 samples of 10 ms: two full blocks of 64 lanes and a short one. Laps from 0, 0.4 and 0.9 s.
    auto source = makeSource({ { "x", 10000, ramp(130) } });
    std::vector<zdm::LogDataLap> laps(3);
    const std::int64_t bounds[] = { 0, 400000, 900000, 1300000 };
    for (int i = 0; i < 3; ++i) {
        laps[i].start = bounds[i];
        laps[i].end = bounds[i + 1];
        laps[i].duration = bounds[i + 1] - bounds[i];
    }
    source->setLaps(laps);
    // Works out the lap from the sample index: 400000 / 10000 = 40 and 900000 / 10000 = 90 are the
    // first samples of laps 1 and 2. Both lie inside a block of 64, so the lap changes between
    // lanes of one block.
    const auto lapOf = [&](int i) { return i < 40 ? 0 : i < 90 ? 1 : 2; };
    // Builds the expected value of all 130 samples from a formula in the sample index.
    const auto perSample = [&](const std::function<double(int)>& f) {
        std::vector<double> v;
        for (int i = 0; i < 130; ++i)
            v.push_back(f(i));
        return v;
    };
    const auto seconds = [](std::int64_t us) { return double(us) / 1000000.0; };
    const struct
    {
        const wchar_t* text;
        std::vector<double> expected;
    } cases[] = {
        { L"'x' * 0 + lap()", perSample([&](int i) { return double(lapOf(i)); }) },
        { L"'x' * 0 + lap_seconds()", perSample([&](int i) { return seconds(i * 10000 - bounds[lapOf(i)]); }) },
        { L"'x' * 0 + lap_start_seconds()", perSample([&](int i) { return seconds(bounds[lapOf(i)]); }) },
        { L"'x' * 0 + lap_end_seconds()", perSample([&](int i) { return seconds(bounds[lapOf(i) + 1]); }) },
        { L"'x' * 0 + lap_duration_seconds()",
            perSample([&](int i) { return seconds(laps[std::size_t(lapOf(i))].duration); }) },
        // The lap number given per sample: the sample's own lap, and the one after it (none after the last).
        { L"lap_duration_seconds(lap() + 'x' * 0)",
            perSample([&](int i) { return seconds(laps[std::size_t(lapOf(i))].duration); }) },
        { L"lap_duration_seconds(lap() + 1 + 'x' * 0)", perSample([&](int i) {
             // Sample 39 asks for lap 1 and sample 40 already for lap 2. From sample 90 on the
             // number is 3, which no lap has, so the lanes turn to NaN within one block.
             return lapOf(i) < 2 ? seconds(laps[std::size_t(lapOf(i) + 1)].duration) : kNaN;
         }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        expectLanes(evaluateAll(c.text, source.get()), c.expected);
        // Seven does not divide 40, 90 or 130, so here too the lap edges fall inside blocks and
        // the last block is short.
        expectLanes(evaluateAll(c.text, source.get(), 7), c.expected);
    }
}

} // namespace
