// Field tables: field numbers, the fallbacks of data, text, setData and title, empty callables, and
// the cell colours of roles 15 and 16 with the flagged-field background.
#include "vork/model/list_model.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vork;

namespace {

// The member order matters: the tests build items as { value, flags }.
struct Item
{
    int value = 0;
    std::uint32_t flags = 0;
};

using Traits = FieldTraits<Item>;

const ModelColour red { 255, 0, 0, 255 };
const ModelColour grey { 200, 200, 200, 255 };
// Preset for the output colour. It differs from red and grey, so a colour call that returns false
// but still writes shows up in the comparison.
const ModelColour untouched { 1, 2, 3, 4 };

} // namespace

TEST(FieldTraits, FieldNumberIsRole12)
{
    Traits t;
    t.addField(L"first");
    // addField returns the stored field, so one member can be set in the same statement. Column 0
    // keeps its default number.
    t.addField(L"second").number = 42;
    const Item item;
    const struct
    {
        const char* name;
        int column;
        int role;
        Variant expected;
    } cases[] = {
        { "default number is the column", 0, RoleFieldNumber, Variant(std::int32_t(0)) },
        { "set number", 1, RoleFieldNumber, Variant(std::int32_t(42)) },
        { "column -1", -1, RoleFieldNumber, Variant(std::int32_t(-1)) },
        { "past the end", 2, RoleFieldNumber, Variant(std::int32_t(-1)) },
        { "other role of a missing column", -1, RoleSourceValue, noValue() },
        { "other role without getter", 1, RoleSourceValue, noValue() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Variant v = t.data(item, ModelIndex(0, c.column), c.role);
        EXPECT_EQ(v.type(), c.expected.type());
        // The types are compared first; the integer is read just for Int32, because the "no value"
        // cases have no number to compare.
        if (c.expected.type() == Variant::Type::Int32) {
            EXPECT_EQ(v.toInt(), c.expected.toInt());
        }
    }
    // The header gives the same numbers without an item, again -1 for a missing column.
    EXPECT_EQ(t.headerData(1, RoleFieldNumber).toInt(), 42);
    EXPECT_EQ(t.headerData(5, RoleFieldNumber).toInt(), -1);
}

TEST(FieldTraits, GetterForRole12WinsOverTheNumber)
{
    Traits t;
    // Without this getter column 0 would answer 0, so the 7 can come from nowhere else.
    t.addField(L"f").getters[RoleFieldNumber] = [](const Item&, const ModelIndex&) { return Variant(7); };
    EXPECT_EQ(t.data(Item(), ModelIndex(0, 0), RoleFieldNumber).toInt(), 7);
}

TEST(FieldTraits, TextFallsBackToDisplayTextAndRole13)
{
    Traits t;
    // Field 0 has a getter for the source value and no text callables, so its display and
    // alternative texts are both the 17 of the item turned into text. The description has no such
    // fallback and stays empty.
    t.addField(L"plain").getters[RoleSourceValue]
        = [](const Item& i, const ModelIndex&) { return Variant(i.value); };
    // The reference is finished with before any other field is added, so the test does not depend
    // on earlier references surviving an addField.
    auto& shown = t.addField(L"shown");
    shown.displayText = [](const Item&, const ModelIndex&) { return String(L"shown text"); };
    shown.texts[RoleDescription] = [](const Item&, const ModelIndex&) { return String(L"described"); };
    const Item item { 17, 0 };
    const struct
    {
        const char* name;
        int column;
        int kind;
        const wchar_t* text;
    } cases[] = {
        { "kind 6 without callables is role 13 as text", 0, RoleAltText, L"17" },
        { "kind 5 from role 13", 0, RoleDisplay, L"17" },
        { "kind 6 falls back to the display callable", 1, RoleAltText, L"shown text" },
        { "registered kind", 1, RoleDescription, L"described" },
        { "unregistered kind", 0, RoleDescription, L"" },
        { "unknown column", 3, RoleDisplay, L"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.text(item, ModelIndex(0, c.column), c.kind), String(c.text));
    }
}

TEST(FieldTraits, SetDataWithoutSetterChangesNothing)
{
    Traits t;
    t.addField(L"f").setters[RoleSourceValue] = [](Item& i, const ModelIndex&, const Variant& v) {
        i.value = v.toInt();
        return true;
    };
    Item item { 5, 0 };
    // Two ways to have no setter: column 0 has none for this role, and column 1 does not exist.
    // Both return false and leave the 5 in place.
    EXPECT_FALSE(t.setData(item, ModelIndex(0, 0), RoleDisplay, Variant(9)));
    EXPECT_FALSE(t.setData(item, ModelIndex(0, 1), RoleSourceValue, Variant(9)));
    EXPECT_EQ(item.value, 5);
    EXPECT_TRUE(t.setData(item, ModelIndex(0, 0), RoleSourceValue, Variant(9)));
    EXPECT_EQ(item.value, 9);
}

TEST(FieldTraits, TitlePerItem)
{
    Traits t;
    t.addField(L"stored");
    // The delegate needs an item. Asked with one, the title is "3"; asked without one, it is the
    // stored "fixed".
    t.addField(L"fixed").titleDelegate = [](const Item& i) { return String::number(i.value); };
    const Item item { 3, 0 };
    EXPECT_EQ(t.title(0, item), String(L"stored"));
    EXPECT_EQ(t.title(1, item), String(L"3"));
    EXPECT_EQ(t.title(1), String(L"fixed"));
    EXPECT_EQ(t.title(2, item), String());
    EXPECT_EQ(t.title(-1), String());
}

TEST(FieldTraits, EmptyCallablesThrow)
{
    Traits t;
    auto& f = t.addField(L"f");
    // Assigning nullptr still creates the entry. An entry that exists but is empty gets called and
    // throws, unlike a missing entry, which leads to the fallbacks tested above.
    f.texts[RoleDescription] = nullptr;
    f.getters[RoleSortKey] = nullptr;
    f.setters[RoleSortKey] = nullptr;
    f.colours[RoleTextColour] = nullptr;
    Item item;
    ModelColour out;
    EXPECT_THROW(t.text(item, ModelIndex(0, 0), RoleDescription), std::bad_function_call);
    EXPECT_THROW(t.data(item, ModelIndex(0, 0), RoleSortKey), std::bad_function_call);
    EXPECT_THROW(t.setData(item, ModelIndex(0, 0), RoleSortKey, Variant(1)), std::bad_function_call);
    EXPECT_THROW(t.colour(item, ModelIndex(0, 0), RoleTextColour, out), std::bad_function_call);
}

TEST(FieldTraits, CellColours)
{
    // Columns: 0 plain and flagged by its stored bits; 1 a background getter answering false,
    // flagged; 2 a text colour getter; 3 flags from the item; 4 a background getter answering red.
    Traits t;
    t.addField(L"flagged").flags = Traits::flaggedFieldBit;
    auto& refusing = t.addField(L"refusing");
    refusing.flags = Traits::flaggedFieldBit;
    // The field is flagged too, so a false here could be mistaken for "no getter" and let the grey
    // through. The case table expects no colour at all.
    refusing.colours[RoleBackgroundColour] = [](const Item&, ModelColour&) { return false; };
    t.addField(L"text").colours[RoleTextColour] = [](const Item&, ModelColour& out) {
        out = red;
        return true;
    };
    auto& byItem = t.addField(L"by item");
    byItem.flags = Traits::flaggedFieldBit; // the getter decides, not the stored bits
    byItem.flagsGetter = [](const Item& i) { return i.flags; };
    t.addField(L"red").colours[RoleBackgroundColour] = [](const Item&, ModelColour& out) {
        out = red;
        return true;
    };

    // Both items matter for column 3, where flagsGetter returns the item's flags. The stored bits
    // of that column are set, so the plain item shows that the getter overrides them.
    const Item plainItem { 0, 0 };
    const Item flaggedItem { 0, Traits::flaggedFieldBit };
    const struct
    {
        const char* name;
        bool colourSet;
        const Item* item;
        int column;
        int role;
        bool result;
        ModelColour out;
    } cases[] = {
        { "column -1", true, &flaggedItem, -1, RoleBackgroundColour, false, untouched },
        { "past the last field", true, &flaggedItem, 5, RoleBackgroundColour, false, untouched },
        { "flagged field, colour set", true, &plainItem, 0, RoleBackgroundColour, true, grey },
        { "flagged field, colour unset", false, &plainItem, 0, RoleBackgroundColour, false, untouched },
        { "flagged field, text role", true, &plainItem, 0, RoleTextColour, false, untouched },
        { "getter answering false wins", true, &plainItem, 1, RoleBackgroundColour, false, untouched },
        { "text colour getter", true, &plainItem, 2, RoleTextColour, true, red },
        { "text getter, background", true, &plainItem, 2, RoleBackgroundColour, false, untouched },
        { "flags getter sets the bit", true, &flaggedItem, 3, RoleBackgroundColour, true, grey },
        { "flags getter clears the bit", true, &plainItem, 3, RoleBackgroundColour, false, untouched },
        { "background getter", false, &plainItem, 4, RoleBackgroundColour, true, red },
        { "other role", true, &plainItem, 0, RoleSortKey, false, untouched },
    };
    // All cases share one traits object, so each one sets or clears the flagged background itself;
    // otherwise a case would inherit the reader of the one before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.colourSet)
            t.setFlaggedBackground([](ModelColour& out) {
                out = grey;
                return true;
            });
        else
            t.setFlaggedBackground(nullptr);
        // Preset again for each case, so a false result can be checked for leaving the colour
        // alone.
        ModelColour out = untouched;
        EXPECT_EQ(t.colour(*c.item, ModelIndex(0, c.column), c.role, out), c.result);
        EXPECT_EQ(out, c.out);
    }
}

TEST(FieldTraits, ReaderAnsweringFalseCountsAsUnset)
{
    Traits t;
    t.addField(L"flagged").flags = Traits::flaggedFieldBit;
    // A reader is installed but declines, and the result matches having none: false, with the
    // output unchanged.
    t.setFlaggedBackground([](ModelColour&) { return false; });
    ModelColour out = untouched;
    EXPECT_FALSE(t.colour(Item(), ModelIndex(0, 0), RoleBackgroundColour, out));
    EXPECT_EQ(out, untouched);
}

namespace {

// Sets itself up in its constructor, so a model that default-constructs its traits has the flagged
// field and the grey reader from the start.
class ColourTraits : public FieldTraits<Item>
{
public:
    ColourTraits()
    {
        addField(L"flagged").flags = flaggedFieldBit;
        setFlaggedBackground([](ModelColour& out) {
            out = grey;
            return true;
        });
    }
};

// Needs no code of its own, since everything the test looks at is in the traits.
class ColourList : public VectorModel<Item, ColourTraits>
{
};

} // namespace

TEST(FieldTraits, ListModelAsksOnlyForRowsInItsList)
{
    RefCountedGuardedPtr<ColourList> m(new ColourList);
    m->append(Item());
    ModelColour out = untouched;
    EXPECT_TRUE(m->colour(m->index(0, 0), RoleBackgroundColour, out));
    EXPECT_EQ(out, grey);
    // The call before wrote grey, so the colour is preset again before the refusals.
    out = untouched;
    // The flagged field would give grey for any item, so the refusals for rows 1 and -1 come from
    // the row check of the list and not from the traits.
    EXPECT_FALSE(m->colour(m->index(1, 0), RoleBackgroundColour, out));
    EXPECT_FALSE(m->colour(m->index(-1, 0), RoleBackgroundColour, out));
    EXPECT_EQ(out, untouched);
}
