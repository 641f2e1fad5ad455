// Smart colours: following, chains, circular references, destruction, groups and text forms.
#include "vork/widgets/colour.h"

#include "vork/base/exception.h"
#include "vork/model/field_traits.h"
#include "vork/thread/app.h"
#include "vork/widgets/model_colour.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <wx/colour.h>
#include <wx/settings.h>

namespace {

using namespace vork::gui::wx;
using vork::String;

/// Counts the changes it hears.
struct Listener : IColourObserver
{
    int changes = 0;
    // Counts calls without looking at the source, so two notifications for one change would show
    // as 2.
    void colourChanged(IColourSource*) override { ++changes; }
};

constexpr Rgba red { 255, 0, 0, 255 };
constexpr Rgba green { 0, 128, 0, 255 };

// The chain is a after b after c. A colour passes a change on when its own value changes, so each
// listener is called once for one change at the far end.
TEST(SmartColour, ChangeRunsDownAChainAndStopsWhereAValueStays)
{
    SmartColour c(red);
    SmartColour b(c);
    b.setSource(&c);
    SmartColour a(b);
    a.setSource(&b);
    Listener la, lb;
    a.addObserver(&la);
    b.addObserver(&lb);
    c.setColour(green);
    EXPECT_EQ(a.value(), green);
    EXPECT_EQ(la.changes, 1);
    EXPECT_EQ(lb.changes, 1);
    c.setColour(green); // same value: nobody hears
    EXPECT_EQ(la.changes, 1);
    // A fixed colour cuts the chain here. As b is green already, a hears nothing, and the red set
    // on c next gets no further than c.
    b.setColour(green); // b stops following, value unchanged
    c.setColour(red);
    EXPECT_EQ(b.value(), green);
    EXPECT_EQ(a.value(), green);
    EXPECT_EQ(la.changes, 1);
    // The listeners were declared after the colours and are destroyed before them, so they have to
    // be taken off first.
    a.removeObserver(&la);
    b.removeObserver(&lb);
}

TEST(SmartColour, FollowingItselfThrowsAndChangesNothing)
{
    SmartColour a(red);
    SmartColour b(green);
    b.setSource(&a);
    // The tint has b as an input and b follows a, so a following the tint would close a loop
    // through two steps.
    SmartColour tinted = SmartColour::tint(&b, &InvalidColourSource::instance(), 0.5);
    struct Case
    {
        const char* name;
        IColourSource* source;
    };
    const Case cases[] = { { "itself", &a }, { "a follower", &b }, { "through a tint", &tinted } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            a.setSource(c.source);
            FAIL() << "no exception";
        } catch (const vork::gui::wx::CircularReferenceError& e) {
            EXPECT_EQ(e.message(), "SmartColour: Circular reference detected.");
        }
        // The refusal comes before anything is altered: a still has no source and keeps its red,
        // ready for the next case.
        EXPECT_EQ(a.source(), nullptr);
        EXPECT_EQ(a.value(), red);
    }
}

TEST(SmartColour, DestroyingTheMiddleMakesTheFirstFollowTheLast)
{
    SmartColour c(red);
    // Held by pointer so that it can be destroyed while the colours on both sides of it live on.
    auto b = std::make_unique<SmartColour>(green);
    b->setSource(&c);
    SmartColour a(green);
    a.setSource(b.get());
    // On its way out b hands its own source to its follower, so a ends up directly on c with no
    // gap in the chain.
    b.reset();
    EXPECT_EQ(a.source(), &c);
    EXPECT_EQ(a.value(), red);
    c.setColour(green);
    EXPECT_EQ(a.value(), green);
}

// Here the middle colour has no source to hand on, so the follower becomes a fixed colour with the
// last value it took, green and not its original red.
TEST(SmartColour, DestroyingAFixedMiddleLeavesTheFollowerFixed)
{
    auto b = std::make_unique<SmartColour>(green);
    SmartColour a(red);
    a.setSource(b.get());
    b.reset();
    EXPECT_EQ(a.source(), nullptr);
    EXPECT_EQ(a.value(), green);
}

TEST(SmartColour, NoneKeepsTheValueAndNotifiesNobody)
{
    SmartColour c(red);
    SmartColour a(green);
    a.setSource(&c);
    // Added after a has taken over red from c, so that earlier change is not counted.
    Listener l;
    a.addObserver(&l);
    a.setSource(nullptr);
    // Letting go of the source kept red as the value, so setting red again is no change and the
    // count stays at 0.
    a.setColour(red);
    EXPECT_EQ(l.changes, 0);
    EXPECT_EQ(a.value(), red);
    a.removeObserver(&l);
}

TEST(SmartColour, ResetToDefaultAlwaysNotifies)
{
    SmartColour c(red);
    SmartColour a(c);
    a.setSource(&c);
    a.makeCurrentDefault();
    // Setting a colour leaves the source but not the remembered default, which is what the reset
    // below goes back to.
    a.setColour(green);
    Listener l;
    a.addObserver(&l);
    a.resetToDefault();
    EXPECT_EQ(a.source(), &c);
    EXPECT_EQ(a.value(), red);
    EXPECT_EQ(l.changes, 1);
    SmartColour fresh; // default source is the invalid source
    // Going back to the invalid source shows as no source and opaque black, not as the green set
    // before.
    fresh.setColour(green);
    fresh.resetToDefault();
    EXPECT_EQ(fresh.source(), nullptr);
    EXPECT_EQ(fresh.value(), opaqueBlack);
    a.removeObserver(&l);
}

// The source a colour follows when it is made the default stays followed: a reset goes back to it,
// and it keeps passing on its changes, whether it was the default before or not.
TEST(SmartColour, TheCurrentSourceMadeDefaultIsFollowedAfterAReset)
{
    constexpr Rgba blue { 0, 0, 255, 255 };
    for (const bool copied : { false, true }) {
        SCOPED_TRACE(copied ? "copied from the source" : "a fixed colour");
        SmartColour c(red);
        SmartColour a = copied ? SmartColour(c) : SmartColour(green);
        a.setSource(&c);
        a.makeCurrentDefault();
        a.setColour(green);
        a.resetToDefault();
        EXPECT_EQ(a.source(), &c);
        EXPECT_EQ(a.value(), red);
        // Blue has not been used before in this test, so the value can come just from the renewed
        // link to c and not from an older state.
        c.setColour(blue);
        EXPECT_EQ(a.value(), blue) << "the default source's change reaches the colour";
    }
}

// A reset lets go of the source it leaves: that source no longer tells the colour of its changes (nor
// a colour that is gone).
TEST(SmartColour, AResetLetsGoOfTheSourceItLeaves)
{
    SmartColour c(red);
    SmartColour other(green);
    SmartColour a(green);
    a.setSource(&c);
    a.makeCurrentDefault();
    // The count is compared with what it was before, so the test does not depend on who else
    // observes the colour.
    const std::size_t before = other.observerCount();
    a.setSource(&other);
    EXPECT_EQ(other.observerCount(), before + 1);
    a.resetToDefault();
    EXPECT_EQ(a.source(), &c);
    EXPECT_EQ(other.observerCount(), before);
}

TEST(SmartColour, TextForms)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool ok;
        const wchar_t* path;
        Rgba value;
    };
    // The path is a normal form, not the text read: hex becomes decimal, an old alias becomes the
    // current name, and extra parts are dropped. Eight hex digits put alpha first while the path
    // puts it last, so #80102030 gives 16, 32, 48, 128.
    const Case cases[] = {
        { "opaque value", "0, 128, 255", true, L"0, 128, 255", { 0, 128, 255, 255 } },
        { "value with alpha", "0, 128, 255, 64", true, L"0, 128, 255, 64", { 0, 128, 255, 64 } },
        { "hex value", "#102030", true, L"16, 32, 48", { 16, 32, 48, 255 } },
        { "hex with alpha first", "#80102030", true, L"16, 32, 48, 128", { 16, 32, 48, 128 } },
        { "named", "Named/GoldenYellow", true, L"Named/GoldenYellow", { 0xFD, 0xB8, 0x13, 255 } },
        { "legacy alias", "Named/VorkYellow", true, L"Named/GoldenYellow", { 0xFD, 0xB8, 0x13, 255 } },
        { "extra parts ignored", "Named/Coral/x", true, L"Named/Coral", { 0xFF, 0x7F, 0x50, 255 } },
        { "LimeGreen as published", "Named/LimeGreen", true, L"Named/LimeGreen", { 0x32, 0xCD, 0x32, 255 } },
        { "unknown group", "Nope/Red", false, L"", opaqueBlack },
        { "unknown entry", "Named/Nope", false, L"", opaqueBlack },
        { "empty text", "", false, L"", opaqueBlack },
        { "a tint's path", "tint(Named/Red, Named/Blue)", false, L"", opaqueBlack },
        { "case matters", "named/Red", false, L"", opaqueBlack },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as green to show that a failed read does not leave the colour alone: it ends as
        // opaque black with an empty path.
        SmartColour out(green);
        EXPECT_EQ(SmartColour::fromString(c.text, out), c.ok);
        String path;
        out.getPath(path);
        EXPECT_EQ(path, String(c.path));
        EXPECT_EQ(out.value(), c.value);
    }
}

// The name of a named colour is the entry without its group; a fixed colour has no entry and gives
// its numbers.
TEST(SmartColour, NameOfNamedAndFixedColours)
{
    SmartColour named("Named/GoldenYellow");
    String name;
    named.getName(name);
    EXPECT_EQ(name, "GoldenYellow");
    SmartColour fixed(Rgba { 0, 128, 255, 255 });
    fixed.getName(name);
    EXPECT_EQ(name, "0, 128, 255");
}

// An override is just stored when it is set. Colours that already exist take it up at notifyAll,
// so several can be set before one round of changes.
TEST(SmartColour, SystemColourAndOverride)
{
    SmartColour face(15);
    // The expected value is asked of wx itself, so the test holds under any desktop theme.
    EXPECT_EQ(face.value(), fromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    String path;
    face.getPath(path);
    EXPECT_EQ(path, "System/ButtonFace");
    ColourGroupSystem::setOverride(15, Rgba { 1, 2, 3, 0 }); // alpha 0: ignored
    ColourGroupSystem::notifyAll();
    EXPECT_EQ(face.value(), fromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    ColourGroupSystem::setOverride(15, Rgba { 1, 2, 3, 4 });
    EXPECT_EQ(face.value(), fromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE))); // nobody told
    ColourGroupSystem::notifyAll();
    // The extra parentheses are needed because the macro would take the commas inside the braces
    // as separators between arguments.
    EXPECT_EQ(face.value(), (Rgba { 1, 2, 3, 4 }));
    ColourGroupSystem::setOverride(15, Rgba {});
    ColourGroupSystem::notifyAll();
    EXPECT_EQ(face.value(), fromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
}

// The dark theme puts its own value over each of its system colours and over no other, and takes
// them all away again.
TEST(SmartColour, TheDarkThemesSystemColours)
{
    const std::map<int, Rgba> dark = {
        { 4, { 0x25, 0x25, 0x26, 255 } }, { 5, { 0x25, 0x25, 0x26, 255 } }, { 8, { 0xF1, 0xF1, 0xF1, 255 } },
        { 9, { 0xFF, 0xFF, 0xFF, 255 } }, { 12, { 0x1E, 0x1E, 0x1E, 255 } }, { 15, { 0x2D, 0x2D, 0x30, 255 } },
        { 16, { 0x3F, 0x3F, 0x46, 255 } }, { 18, { 0xF1, 0xF1, 0xF1, 255 } }, { 19, { 0xF1, 0xF1, 0xF1, 255 } },
        { 20, { 0x69, 0x69, 0x72, 255 } },
    };
    // Reads the stored override, not the resulting colour, so nothing has to be notified first.
    // The cast relies on the System group holding sources of this one type.
    const auto overrideOf = [](int index) {
        return static_cast<ColourSourceSystem*>(ColourGroupSystem::instance().get(index))->overrideValue();
    };
    setDarkSystemColours(true);
    // Walks the whole group and not just the table, so an override on an index that should have
    // none fails too.
    for (int index = 0; index < ColourGroupSystem::instance().size(); ++index) {
        SCOPED_TRACE(index);
        const auto it = dark.find(index);
        if (it != dark.end())
            EXPECT_EQ(overrideOf(index), it->second);
        else
            EXPECT_EQ(overrideOf(index).alpha, 0) << "not the dark theme's";
    }
    setDarkSystemColours(false);
    for (int index = 0; index < ColourGroupSystem::instance().size(); ++index)
        EXPECT_EQ(overrideOf(index).alpha, 0) << index;
}

TEST(SmartColour, SystemColoursChangedSignalReachesFollowers)
{
    SmartColour face(15);
    SmartColour follower(green);
    follower.setSource(&face);
    ColourGroupSystem::setOverride(15, Rgba { 9, 9, 9, 255 });
    // The signal stands in place of a direct notifyAll. The change takes two steps, from the
    // system colour to face and from there to follower.
    vork::gui::wx::systemColoursChanged().emit();
    EXPECT_EQ(follower.value(), (Rgba { 9, 9, 9, 255 }));
    // Overrides outlive the test, so this one is cleared and the clearing passed on.
    ColourGroupSystem::setOverride(15, Rgba {});
    ColourGroupSystem::notifyAll();
}

TEST(SmartColour, Tints)
{
    auto* black = ColourGroupStatic::find("Black");
    auto* white = ColourGroupStatic::find("White");
    SmartColour clearRed(Rgba { 255, 0, 0, 0 });
    SmartColour blue(Rgba { 0, 0, 255, 255 });
    struct Case
    {
        const char* name;
        IColourSource* a;
        IColourSource* b;
        double factor;
        Rgba expected;
    };
    // Each channel is a + (b - a) x factor with the fraction cut off. Halfway from 0 to 255 is
    // 127.5 and gives 127; a quarter of the way from clear red to blue gives red 191.25 as 191,
    // and blue and alpha 63.75 as 63.
    const Case cases[] = {
        { "black to white halfway", black, white, 0.5, { 127, 127, 127, 255 } },
        { "factor 0 gives a", black, white, 0.0, { 0, 0, 0, 255 } },
        { "factor 1 gives b", black, white, 1.0, { 255, 255, 255, 255 } },
        // alpha mixes like the colour channels
        { "transparent to opaque halfway", &clearRed, &blue, 0.5, { 127, 0, 127, 127 } },
        { "opaque to transparent halfway", &blue, &clearRed, 0.5, { 127, 0, 127, 127 } },
        { "transparent to opaque at a quarter", &clearRed, &blue, 0.25, { 191, 0, 63, 63 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartColour t = SmartColour::tint(c.a, c.b, c.factor);
        EXPECT_EQ(t.value(), c.expected);
    }
    SmartColour t = SmartColour::tint(black, white, 0.5);
    String path;
    t.getPath(path);
    // A tint's path is built from the paths of its inputs and its name from their short names. The
    // path is for display: fromString does not read it back.
    EXPECT_EQ(path, "tint(Named/Black, Named/White)");
    String name;
    t.source()->getName(name);
    EXPECT_EQ(name, "tint(Black, White)");
}

TEST(SmartColour, TintFollowsInputsAndSurvivesItsSharedInput)
{
    auto input = std::make_unique<SmartColour>(Rgba { 100, 100, 100, 255 });
    // The same colour is both inputs, so the mix equals it at any factor, and the tint is
    // registered on it twice. Both registrations have to end when the input is destroyed.
    SmartColour t = SmartColour::tint(input.get(), input.get(), 0.5);
    EXPECT_EQ(t.value(), (Rgba { 100, 100, 100, 255 }));
    input->setColour(Rgba { 200, 200, 200, 255 });
    EXPECT_EQ(t.value(), (Rgba { 200, 200, 200, 255 }));
    input.reset(); // the tint's inputs become none: it keeps its value until the next change
    EXPECT_EQ(t.value(), (Rgba { 200, 200, 200, 255 }));
}

TEST(SmartColour, TintIsDeletedWithItsLastObserver)
{
    SmartColour input(red);
    {
        SmartColour t = SmartColour::tint(&input, &input, 0.5);
        // The copy follows the same tint and does not make a second one, which is why the count
        // below is 2 and not 4.
        SmartColour copy(t);
        EXPECT_EQ(input.observerCount(), 2u); // the tint stands twice on its one input
    }
    // Both followers went with the block. The tint went with the last of them and took its two
    // registrations off the input.
    EXPECT_EQ(input.observerCount(), 0u);
}

TEST(SmartColour, Equality)
{
    SmartColour a(red), b(red), c(15), d(15);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(c == d);
    SmartColour e(red);
    // The named red has the same value as the fixed one, so the two colours differ just in their
    // source, and that is enough to make them unequal.
    e.setSource(ColourGroupStatic::find("Red"));
    EXPECT_FALSE(a == e);
}

// Named colours are found by their exact names, the first and the last of the list too, and by the
// old aliases; anything else finds nothing.
TEST(ColourGroups, NamedColoursFoundByName)
{
    // An rgb of 0 means the value is not checked, as for the alias, where just the name it leads
    // to matters.
    const struct
    {
        const char* name;
        bool found;
        std::uint32_t rgb;
        const char* entryName;
    } cases[] = {
        { "AliceBlue", true, 0xF0F8FF, "AliceBlue" },
        { "AntiqueWhite", true, 0xFAEBD7, "AntiqueWhite" },
        { "Red", true, 0xFF0000, "Red" },
        { "YellowGreen", true, 0x9ACD32, "YellowGreen" },
        { "VorkCharcoalLight", true, 0, "CharcoalLight" },
        { "aliceblue", false, 0, "" },
        { "", false, 0, "" },
        { "Nocolour", false, 0, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IColourSource* source = ColourGroupStatic::find(c.name);
        ASSERT_EQ(source != nullptr, c.found);
        // For a name that must not be found the check is complete here, and there is no source to
        // ask.
        if (!source)
            continue;
        String name;
        source->getName(name);
        EXPECT_EQ(name, String(c.entryName));
        if (c.rgb) {
            Rgba colour {};
            source->getColour(colour);
            // The casts keep the low byte after the shift: 0x9ACD32 gives 0x9A, 0xCD and 0x32.
            EXPECT_EQ(colour.red, std::uint8_t(c.rgb >> 16));
            EXPECT_EQ(colour.green, std::uint8_t(c.rgb >> 8));
            EXPECT_EQ(colour.blue, std::uint8_t(c.rgb));
            EXPECT_EQ(colour.alpha, 255);
        }
    }
}

TEST(ColourGroups, LookupsAndRegistry)
{
    auto& named = ColourGroupStatic::namedInstance();
    EXPECT_EQ(named.size(), 146);
    EXPECT_EQ(named.indexOfColour(Rgba { 0, 255, 255, 255 }), 2);
    EXPECT_EQ(named.indexOfColour(Rgba { 255, 0, 255, 255 }), 45);
    // An alias gives the index of the entry it stands for; an unknown name gives -1.
    EXPECT_EQ(named.indexOfName("VorkCharcoalLight"), 50);
    EXPECT_EQ(named.indexOfName("Vorkless"), -1);
    // Holds as long as no other test leaves a group of its own in the registry.
    EXPECT_EQ(ColourGroupRegistry::count(), 3);
    EXPECT_EQ(ColourGroupRegistry::indexOf("System"), 0);
    EXPECT_EQ(ColourGroupRegistry::indexOf("Named"), 1);
    EXPECT_EQ(ColourGroupRegistry::indexOf("Preferences"), 2);
    EXPECT_EQ(ColourGroupRegistry::indexOf("named"), -1);
    EXPECT_EQ(ColourGroupSystem::instance().indexOfName("MenuBar"), 30);
}

// A group added to the registry comes after the three built-in ones, once however often it is added,
// until it is removed; indexes outside the registry have none.
TEST(ColourGroups, RegisteredGroupsFollowTheBuiltInOnes)
{
    // The least a group needs: a name and no entries, as the registry test looks at the group and
    // not at its colours.
    class Empty : public ColourGroup
    {
    public:
        Empty()
            : ColourGroup("Empty")
        {
        }
        int size() const override { return 0; }
        IColourSource* get(int) const override { return nullptr; }
    };
    Empty group;
    ASSERT_EQ(ColourGroupRegistry::count(), 3);
    ColourGroupRegistry::add(&group);
    // Neither the second add of the same group nor the null pointer takes a place, so the count
    // goes from 3 to 4.
    ColourGroupRegistry::add(&group);
    ColourGroupRegistry::add(nullptr);
    EXPECT_EQ(ColourGroupRegistry::count(), 4);
    EXPECT_EQ(ColourGroupRegistry::at(3), &group);
    EXPECT_EQ(ColourGroupRegistry::at(2), &ColourGroupPreferences::instance());
    EXPECT_EQ(ColourGroupRegistry::at(4), nullptr);
    EXPECT_EQ(ColourGroupRegistry::at(-1), nullptr);
    EXPECT_EQ(ColourGroupRegistry::indexOf("Empty"), 3);
    // The registry holds a pointer to this local object, so it has to be removed before the test
    // returns.
    ColourGroupRegistry::remove(&group);
    EXPECT_EQ(ColourGroupRegistry::count(), 3);
    EXPECT_EQ(ColourGroupRegistry::at(3), nullptr);
}

// Assigning a source takes it; assigning the colour to itself changes nothing.
TEST(SmartColour, AssignedSourceAndSelfAssignment)
{
    IColourSource* red = ColourGroupStatic::find("Red");
    ASSERT_NE(red, nullptr);
    SmartColour c;
    c = red;
    EXPECT_EQ(c.source(), red);
    // The cast selects assignment from a source. Unlike setSource with the colour itself, which
    // throws, this is quietly ignored and the named red stays followed.
    c = static_cast<IColourSource*>(&c);
    EXPECT_EQ(c.source(), red);
    EXPECT_EQ(c.colour(), wxColour(255, 0, 0));
}

TEST(ColourGroups, PreferenceColourFollowsAndHandsOver)
{
    SmartColour base(red);
    auto* pref = new ColourSourcePreference(base, "Accent");
    // The group is shared and nothing here takes the entry out again, so the test must not delete
    // it. The append comes before the lookup by path below.
    ColourGroupPreferences::instance().append(pref);
    SmartColour user("Preferences/Accent");
    EXPECT_EQ(user.source(), pref);
    EXPECT_EQ(user.value(), red);
    // The change runs from base through the preference to user, which is tied to the preference
    // and not to base.
    base.setColour(green);
    EXPECT_EQ(user.value(), green);
    String path;
    user.getPath(path);
    EXPECT_EQ(path, "Preferences/Accent");
    // The preference follows base, so base following the preference would be a loop. The check
    // sees through other kinds of source, not just smart colours.
    EXPECT_THROW(base.setSource(pref), vork::gui::wx::CircularReferenceError);
}

TEST(ColourHelpers, ContrastColour)
{
    EXPECT_EQ(contrastColour(wxColour(255, 255, 255)), *wxBLACK);
    EXPECT_EQ(contrastColour(wxColour(0, 0, 0)), *wxWHITE);
    EXPECT_EQ(contrastColour(wxColour(0, 217, 0)), *wxBLACK); // 0.587 x 217 = 127.4
    // 0.587 x 216 is 126.8, so one step of green moves the brightness across the middle and turns
    // the contrast from black to white.
    EXPECT_EQ(contrastColour(wxColour(0, 216, 0)), *wxWHITE);
}

} // namespace

namespace {

struct FlaggedItem
{
    int value = 0;
};

// The reader shares the colour with the test, so later changes to it show in the traits without
// setting the background again.
TEST(FlaggedBackground, FollowsASmartColourAndIsUnsetWhileInvalid)
{
    using Traits = vork::FieldTraits<FlaggedItem>;
    Traits traits;
    traits.addField(L"flagged").flags = Traits::flaggedFieldBit;
    auto colour = std::make_shared<vork::gui::wx::SmartColour>(); // follows the invalid source
    traits.setFlaggedBackground(vork::gui::wx::smartColourReader(colour));
    // Four values that no colour in this test has, so a call that returns false but still writes
    // to its output is noticed.
    const vork::ModelColour untouched { 1, 2, 3, 4 };
    vork::ModelColour out = untouched;
    EXPECT_FALSE(traits.colour(FlaggedItem(), vork::ModelIndex(0, 0), vork::RoleBackgroundColour, out));
    EXPECT_EQ(out, untouched);

    colour->setColour(vork::gui::wx::Rgba { 10, 20, 30, 255 });
    EXPECT_TRUE(traits.colour(FlaggedItem(), vork::ModelIndex(0, 0), vork::RoleBackgroundColour, out));
    EXPECT_EQ(out, (vork::ModelColour { 10, 20, 30, 255 }));

    // Going back to the invalid source unsets the background again, although the colour had a
    // valid value just before.
    colour->setSource(&vork::gui::wx::InvalidColourSource::instance());
    out = untouched;
    EXPECT_FALSE(traits.colour(FlaggedItem(), vork::ModelIndex(0, 0), vork::RoleBackgroundColour, out));
}

} // namespace
