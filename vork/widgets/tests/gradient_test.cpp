// Smart gradients: stops, colour at a position, copy-on-write, following, groups and text forms.
#include "vork/widgets/gradient.h"

#include "vork/base/exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vork::gui::wx;
using vork::String;

constexpr Rgba red { 255, 0, 0, 255 };
constexpr Rgba blue { 0, 0, 255, 255 };
constexpr Rgba white { 255, 255, 255, 255 };
constexpr Rgba green { 0, 255, 0, 255 };

// Counts notifications and does not unsubscribe itself, so a test has to remove it while both
// sides are alive.
struct Listener : IGradientObserver
{
    int changes = 0;
    void gradientChanged(IGradientSource*) override { ++changes; }
};

/// Red at 0, blue at 1.
Gradient redToBlue()
{
    // stopColour hands out a reference into the gradient's data, which makes that data
    // unshareable. Copies of this gradient therefore get their own data from the start.
    Gradient g;
    g.stopColour(0).setColour(red);
    g.stopColour(1).setColour(blue);
    return g;
}

// A bias of 0.5 bends nothing: it makes t equal to the position within the span.
TEST(Gradient, NewGradientHasTwoBlackStops)
{
    Gradient g;
    ASSERT_EQ(g.stopCount(), 2);
    EXPECT_EQ(g.stopPosition(0), 0.0);
    EXPECT_EQ(g.stopPosition(1), 1.0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g.stop(i).colour.value(), opaqueBlack);
        EXPECT_EQ(g.stop(i).bias, 0.5);
        EXPECT_EQ(g.stop(i).curve, -1.0);
    }
    for (double x : { 0.0, 0.3, 1.0 })
        EXPECT_EQ(g.colourAt(x), opaqueBlack) << x;
}

TEST(Gradient, ColourAtPositions)
{
    // hand-computed: channel = trunc(l + (r - l) * t), t bent by the left stop's bias
    Gradient linear = redToBlue();
    Gradient biased;
    // Must come before addStop: the new stop takes index 1 and moves the end stop to 2. The span
    // up to white then starts at the second stop at 0, so that stop's bias of 0.25 applies and not
    // the first one's 0.5.
    biased.stopColour(1).setColour(white);
    biased.addStop(Gradient::Stop(SmartColour(opaqueBlack), 0.25), 0.0); // after the stop at 0
    Gradient threeStops = redToBlue();
    threeStops.addStop(Gradient::Stop(SmartColour(green), 0.5), 0.5);
    struct Case
    {
        const char* name;
        const Gradient& gradient;
        double x;
        Rgba expected;
    };
    // Channels are truncated, not rounded: at a quarter, red is 255 - 63.75 = 191.25, stored as
    // 191, and blue is 63.75, stored as 63. At 0.8 with bias, 255 * 0.5714 = 145.7 gives 145.
    const Case cases[] = {
        { "start", linear, 0.0, red },
        { "middle", linear, 0.5, { 127, 0, 127, 255 } },
        { "quarter", linear, 0.25, { 191, 0, 63, 255 } },
        { "end", linear, 1.0, blue },
        { "below the range clamps", linear, -3.0, red },
        { "above the range clamps", linear, 7.0, blue },
        // bias 0.25: t = 0.5 / ((0.5 - 1) * -3 + 0.5) = 0.25
        { "bias bends the middle", biased, 0.5, { 63, 63, 63, 255 } },
        // t = 0.8 / ((0.8 - 1) * -3 + 0.8) = 0.5714..
        { "bias at 0.8", biased, 0.8, { 145, 145, 145, 255 } },
        { "middle stop", threeStops, 0.5, green },
        // between green (0.5) and blue (1): t = 0.5
        { "second span", threeStops, 0.75, { 0, 127, 127, 255 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.gradient.colourAt(c.x), c.expected);
    }
}

// Red and green go in at 0.5 as indices 1 and 2. Blue at 0 then lands behind the first stop as
// index 1 and pushes them to 2 and 3, so indices kept from earlier calls go stale.
TEST(Gradient, StopAtAnExistingPositionComesAfterIt)
{
    Gradient g;
    EXPECT_EQ(g.addStop(Gradient::Stop(SmartColour(red), 0.5), 0.5), 1);
    EXPECT_EQ(g.addStop(Gradient::Stop(SmartColour(green), 0.5), 0.5), 2);
    EXPECT_EQ(g.addStop(Gradient::Stop(SmartColour(blue), 0.5), 0.0), 1);
    ASSERT_EQ(g.stopCount(), 5);
    EXPECT_EQ(g.stop(2).colour.value(), red);
    EXPECT_EQ(g.stop(3).colour.value(), green);
    // Where two stops share a position, the colour there is that of the first one, at which the
    // span from the left ends.
    EXPECT_EQ(g.colourAt(0.5), red);
    EXPECT_EQ(g.addStop(Gradient::Stop(), 4.0), 5); // clamped to 1, after the last stop
    EXPECT_EQ(g.stopPosition(5), 1.0);
}

TEST(Gradient, CopiesShareUntilChangedAndHandedOutDataIsNeverShared)
{
    Gradient a;
    // addStop returns an index and no reference, so the data stays shareable and the copy below
    // can use it too.
    a.addStop(Gradient::Stop(SmartColour(red), 0.5), 0.5);
    Gradient b = a;
    EXPECT_TRUE(b.sharesDataWith(a));
    // Asking for a writable colour separates b from a before the write. Index 1 is the red stop at
    // 0.5, which turns green in b alone.
    b.stopColour(1).setColour(green);
    EXPECT_FALSE(b.sharesDataWith(a));
    EXPECT_EQ(a.colourAt(0.5), red);
    EXPECT_EQ(b.colourAt(0.5), green);

    // a reference into a's data is out: a copy gets its own data, untouched by later writes
    SmartColour& first = a.stopColour(0);
    Gradient c = a;
    EXPECT_FALSE(c.sharesDataWith(a));
    // Writes through the reference taken before the copy. If c had shared the data, it would turn
    // white as well.
    first.setColour(white);
    EXPECT_EQ(a.colourAt(0), white);
    EXPECT_EQ(c.colourAt(0), opaqueBlack);

    a.clear();
    EXPECT_EQ(a.stopCount(), 2);
    EXPECT_EQ(a.colourAt(0.5), opaqueBlack);
}

TEST(Gradient, StopPositionsAndColours)
{
    const Rgba black = opaqueBlack;
    struct Case
    {
        const char* name;
        double position;
        double stored;
    };
    const Case positions[] = {
        { "above 1 is 1", 1.7, 1.0 },
        { "below 0 is 0", -0.2, 0.0 },
        { "inside stays", 0.25, 0.25 },
    };
    for (const Case& c : positions) {
        SCOPED_TRACE(c.name);
        Gradient g;
        // The returned index depends on where the clamped position falls: 1.7 becomes 1 and goes
        // behind the last stop, while -0.2 becomes 0 and goes behind the first.
        const int i = g.addStop(Gradient::Stop(SmartColour(red), 0.5), c.position);
        EXPECT_EQ(g.stopPosition(i), c.stored);
    }
    Gradient blackToWhite;
    blackToWhite.stopColour(1).setColour(white);
    const struct
    {
        const char* name;
        double x;
        Rgba colour;
    } colours[] = {
        { "at 0 the first stop", 0.0, black },
        { "at 0.5 halfway, truncated", 0.5, { 127, 127, 127, 255 } },
        { "at 1 the last stop", 1.0, white },
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(blackToWhite.colourAt(c.x), c.colour);
    }
}

TEST(Gradient, AChangedCopyLeavesTheOriginalAlone)
{
    Gradient original = redToBlue();
    Gradient copy = original;
    // mutableStopColour gives the whole stop, with its bias and curve, where stopColour gives just
    // the colour.
    copy.mutableStopColour(0).colour.setColour(green);
    copy.addStop(Gradient::Stop(SmartColour(white), 0.5), 0.5);
    EXPECT_EQ(original.stopCount(), 2);
    EXPECT_EQ(original.colourAt(0), red);
    EXPECT_EQ(copy.colourAt(0), green);
    EXPECT_EQ(copy.stopCount(), 3);

    // once its data was handed out, a gradient's later copies get data of their own
    Gradient handed = redToBlue();
    Gradient::Stop& stop = handed.mutableStopColour(1);
    // indexOf finds a stop by its address and not by its value: the copy below has an equal stop
    // and still answers -1.
    EXPECT_EQ(handed.indexOf(&stop), 1);
    Gradient later = handed;
    EXPECT_FALSE(later.sharesDataWith(handed));
    EXPECT_EQ(later.indexOf(&stop), -1) << "the copy's stops are records of its own";
    stop.colour.setColour(white);
    EXPECT_EQ(later.colourAt(1), blue);
    Gradient::Data& data = handed.mutableData();
    EXPECT_FALSE(data.isShareable());
    // normalising puts the ends back at 0 and 1
    data.index.front().position = 0.3;
    handed.normalise();
    EXPECT_EQ(handed.stopPosition(0), 0.0);
    handed.reset();
    EXPECT_EQ(handed.colourAt(1), opaqueBlack);
}

// Cloning the data copies the link to the source and not just its present colour, so a change made
// after the copy reaches both gradients.
TEST(Gradient, StopColoursFollowTheirSourcesInCopies)
{
    SmartColour source(red);
    Gradient a;
    a.stopColour(0).setSource(&source);
    Gradient b = a; // a's data is not shareable: b clones it
    source.setColour(green);
    EXPECT_EQ(a.colourAt(0), green);
    EXPECT_EQ(b.colourAt(0), green);
    EXPECT_EQ(b.stop(0).colour.source(), &source);
}

// Equality looks at stop count, positions, biases and colours, whether or not the data is shared.
// A colour that follows a source differs from a fixed one of the same value, because the two would
// part at the source's next change.
TEST(Gradient, Equality)
{
    SmartColour source(red);
    Gradient followsSource;
    followsSource.stopColour(0).setSource(&source);
    Gradient fixedRed;
    fixedRed.stopColour(0).setColour(red);
    Gradient fixedRed2;
    fixedRed2.stopColour(0).setColour(red);
    Gradient plain;
    Gradient otherBias;
    otherBias.addStop(Gradient::Stop(SmartColour(), 0.3), 1.0);
    Gradient threeStops;
    threeStops.addStop(Gradient::Stop(SmartColour(), 0.5), 1.0);
    Gradient otherPosition;
    otherPosition.addStop(Gradient::Stop(SmartColour(), 0.5), 0.5);
    struct Case
    {
        const char* name;
        const Gradient& a;
        const Gradient& b;
        bool equal;
    };
    // The temporary in the second row lives as long as the array, since brace initialisation binds
    // it to the reference member directly.
    const Case cases[] = {
        { "same data", plain, plain, true },
        { "two new gradients", plain, Gradient(), true },
        { "same fixed colours apart", fixedRed, fixedRed2, true },
        { "red start against black", fixedRed, plain, false },
        { "a source against its value", followsSource, fixedRed, false },
        { "another stop count", plain, threeStops, false },
        { "another bias", threeStops, otherBias, false },
        { "another position", threeStops, otherPosition, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(SmartGradient, WithoutSourceIsNamedGradientWithEmptyPath)
{
    SmartGradient g(redToBlue());
    EXPECT_EQ(g.source(), nullptr);
    // The path starts as "x" to show that getPath overwrites it with an empty text instead of
    // leaving it alone.
    String name, path = "x";
    g.getName(name);
    g.getPath(path);
    EXPECT_EQ(name, "{Gradient}");
    EXPECT_EQ(path, "");
    // A default-made smart gradient is not without a source: it follows the shared invalid source,
    // whose value equals a new gradient with two black stops.
    SmartGradient invalid;
    EXPECT_EQ(invalid.source(), &InvalidGradientSource::instance());
    EXPECT_EQ(invalid.value(), Gradient());
}

// Here a follows b and b follows c, so one change of c must reach a's listener once, by way of b.
TEST(SmartGradient, ChangeRunsDownAChainAndStopsWhereAValueStays)
{
    SmartGradient c(redToBlue());
    SmartGradient b(&c);
    SmartGradient a(&b);
    Listener la;
    a.addObserver(&la);
    Gradient next = redToBlue();
    next.stopColour(1).setColour(green);
    c.setGradient(next);
    EXPECT_EQ(a.value(), next);
    EXPECT_EQ(la.changes, 1);
    c.setGradient(next); // equal: nobody hears
    EXPECT_EQ(la.changes, 1);
    // Setting a value cuts b off from c. The value equals the one b already had, so a hears
    // nothing and the count stays at 1.
    b.setGradient(next); // b stops following
    c.setGradient(Gradient());
    EXPECT_EQ(a.value(), next);
    EXPECT_EQ(la.changes, 1);
    // The listener is declared after a and so is destroyed first; it has to be taken off before
    // that.
    a.removeObserver(&la);
}

// The loop is tried directly, a following itself, and through the chain, with a following c, which
// follows b, which follows a. In both cases the old state must survive the exception: no source
// and the same value.
TEST(SmartGradient, FollowingItselfThrowsAndChangesNothing)
{
    SmartGradient a(redToBlue());
    SmartGradient b(&a);
    SmartGradient c(&b);
    for (IGradientSource* s : { static_cast<IGradientSource*>(&a), static_cast<IGradientSource*>(&c) }) {
        try {
            a.setSource(s);
            FAIL() << "no exception";
        } catch (const CircularReferenceError& e) {
            EXPECT_EQ(e.message(), "SmartGradient: Circular reference detected.");
        }
        EXPECT_EQ(a.source(), nullptr);
        EXPECT_EQ(a.value(), redToBlue());
    }
}

// Assigning a source makes the gradient follow it; assigning the gradient to itself changes nothing.
TEST(SmartGradient, AssignedSourceAndSelfAssignment)
{
    SmartGradient base(redToBlue());
    SmartGradient follower;
    follower = static_cast<IGradientSource*>(&base);
    EXPECT_EQ(follower.source(), &base);
    EXPECT_EQ(follower.value(), redToBlue());
    // Assignment ignores itself as a source, whereas setSource throws in the same case. The change
    // of base below proves that the old link still works.
    follower = static_cast<IGradientSource*>(&follower);
    EXPECT_EQ(follower.source(), &base);
    Gradient next = redToBlue();
    next.stopColour(1).setColour(green);
    base.setGradient(next);
    EXPECT_EQ(follower.value(), next);
}

// When b goes, its follower is handed on to b's own source, so a ends up linked to c and hears its
// later changes.
TEST(SmartGradient, DestroyingTheMiddleMakesTheFirstFollowTheLast)
{
    SmartGradient c(redToBlue());
    auto b = std::make_unique<SmartGradient>(&c);
    SmartGradient a(b.get());
    EXPECT_EQ(a.source(), b.get());
    b.reset();
    EXPECT_EQ(a.source(), &c);
    EXPECT_EQ(a.defaultSource(), &c);
    Gradient next;
    next.stopColour(0).setColour(white);
    c.setGradient(next);
    EXPECT_EQ(a.value(), next);
}

TEST(GradientGroups, PreferencesEntriesAndTextForms)
{
    SmartGradient ramp(redToBlue());
    GradientGroupPreferences::instance().append(new GradientSourcePreference(ramp, "TestRamp"));
    auto* group = new GradientGroupCustom("TestPredefined");
    int before = GradientGroupRegistry::count();
    // The returned index leaves out the Preferences group, which has index 0 in the registry. With
    // one group before, count is 1, addGroup returns 0, and the new group is found at registry
    // index 1.
    ASSERT_EQ(GradientGroupRegistry::addGroup(group), before - 1);
    group->append(new GradientSourceCustom(SmartGradient(Gradient()), "Black", group));

    struct Case
    {
        const char* text;
        bool ok;
        const char* path;
    };
    // Extra slashes are dropped and the path comes back in its plain form. Both a group and an
    // entry name are needed, and upper and lower case must match.
    const Case cases[] = {
        { "Preferences/TestRamp", true, "Preferences/TestRamp" },
        { "/Preferences//TestRamp/", true, "Preferences/TestRamp" },
        { "TestPredefined/Black", true, "TestPredefined/Black" },
        { "Preferences", false, "" },
        { "no slash", false, "" },
        { "Preferences/Nope", false, "" },
        { "Nope/TestRamp", false, "" },
        { "preferences/TestRamp", false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with a real gradient, so the failing cases show that the old value is replaced by
        // the invalid source and not kept.
        SmartGradient out(redToBlue());
        EXPECT_EQ(SmartGradient::fromString(c.text, out), c.ok);
        String path;
        out.getPath(path);
        EXPECT_EQ(path, c.path);
        if (!c.ok) {
            EXPECT_EQ(out.source(), &InvalidGradientSource::instance());
        }
    }

    // the preference entry follows the ramp
    SmartGradient follower;
    ASSERT_TRUE(SmartGradient::fromString("Preferences/TestRamp", follower));
    Gradient next;
    ramp.setGradient(next);
    EXPECT_EQ(follower.value(), next);
    int i = GradientGroupPreferences::instance().indexOfName("TestRamp");
    // The entry is found by its present value, which has become the new gradient through the ramp.
    EXPECT_EQ(GradientGroupPreferences::instance().indexOfGradient(next), i);
}

TEST(GradientGroups, DuplicateGroupNameIsRefusedAndDestroyed)
{
    // Reports its own destruction through the flag, the only way to see what the registry did with
    // a group it refused.
    struct Watched : GradientGroupCustom
    {
        bool* gone;
        Watched(const String& name, bool* flag)
            : GradientGroupCustom(name)
            , gone(flag)
        {
        }
        ~Watched() override { *gone = true; }
    };
    bool firstGone = false, secondGone = false, preferencesGone = false;
    int before = GradientGroupRegistry::count();
    EXPECT_EQ(GradientGroupRegistry::addGroup(new Watched("TestTwice", &firstGone)), before - 1);
    // addGroup takes the group over even when it refuses it: the duplicate is destroyed and -1
    // returned, so a caller must not use or delete the pointer afterwards. The built-in name
    // "Preferences" counts as taken too.
    EXPECT_EQ(GradientGroupRegistry::addGroup(new Watched("TestTwice", &secondGone)), -1);
    EXPECT_EQ(GradientGroupRegistry::addGroup(new Watched("Preferences", &preferencesGone)), -1);
    EXPECT_FALSE(firstGone);
    EXPECT_TRUE(secondGone);
    EXPECT_TRUE(preferencesGone);
    EXPECT_EQ(GradientGroupRegistry::count(), before + 1);
    EXPECT_EQ(GradientGroupRegistry::at(0), &GradientGroupPreferences::instance());
    EXPECT_EQ(GradientGroupRegistry::indexOf("TestTwice"), before);
}

TEST(GradientGroups, AppendingNullThrowsAndDestroyingAGroupReleasesFollowers)
{
    SmartGradient follower;
    {
        GradientGroupCustom group("Scratch");
        EXPECT_THROW(group.append(nullptr), vork::InternalException);
        // The group owns the entry, so leaving this scope destroys both while the follower lives
        // on.
        group.append(new GradientSourceCustom(SmartGradient(redToBlue()), "Ramp", &group));
        follower.setSource(group.get(0));
        EXPECT_EQ(follower.value(), redToBlue());
    }
    // The entry had no source to hand on, unlike the middle of a chain, so the follower ends
    // without one and keeps the last value as its own.
    EXPECT_EQ(follower.source(), nullptr);
    EXPECT_EQ(follower.value(), redToBlue());
}

} // namespace
