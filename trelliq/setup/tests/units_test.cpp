// Units and quantities: constructors and aliases, finding units by text and by path, conversion,
// copies, and the unit and quantity list models.
#include "trelliq/setup/units.h"
#include "trelliq/setup/unit_and_quantity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

vork::String S(const char* text)
{
    return vork::String(text);
}

// Names in list order, which lets the tests on moving rows compare an order as plain text.
std::vector<std::string> names(const UnitListModel& list)
{
    std::vector<std::string> out;
    for (const Unit& u : list.elements())
        out.push_back(vork::toUtf8(u.name));
    return out;
}

// Builds a selection from row numbers alone, all in column 0.
vork::ModelSelection rows(std::initializer_list<int> list)
{
    vork::ModelSelection s;
    for (int r : list)
        s.add(vork::ModelIndex(r, 0));
    return s;
}

TEST(Unit, ConstructorsCopiesAndAliases)
{
    // With one symbol given, it serves both as display symbol and as plain symbol.
    const Unit one(S("Metre"), S("m"), 1.0, 0.0);
    EXPECT_EQ(one.symbol, S("m"));
    EXPECT_EQ(one.plainSymbol, S("m"));
    // A unit belongs to no quantity until it is added to one.
    EXPECT_TRUE(one.quantity.empty());
    const Unit two(S("Metres / Second Squared"), vork::String(L"m/s\u00b2"), S("m/s/s"), 2.0, 3.0);
    EXPECT_EQ(two.plainSymbol, S("m/s/s"));
    EXPECT_EQ(two.factor, 2.0);
    EXPECT_EQ(two.offset, 3.0);
    // A default unit converts nothing: factor 1 and offset 0 leave a value as it is.
    const Unit none;
    EXPECT_EQ(none.factor, 1.0);
    EXPECT_EQ(none.offset, 0.0);

    std::list<vork::String> aliases { S("RPM"), S("Rpm") };
    // Takes an existing unit and adds the aliases to it, emptying the caller's list in the
    // process.
    Unit rpm(Unit(S("Revolutions / Minute"), S("rpm"), 9.5, 0.0), std::move(aliases));
    EXPECT_TRUE(aliases.empty()); // consumed
    EXPECT_EQ(rpm.aliases.size(), 2u);

    Unit copy(rpm);
    EXPECT_EQ(copy.aliases, rpm.aliases);
    // The reference count belongs to the object and not to its content, so a copy starts at 0.
    EXPECT_EQ(copy.referenceCount(), 0);
    Unit moved(std::move(copy));
    EXPECT_EQ(moved.aliases.size(), 2u);
    // Moving takes the alias list, which leaves the source without aliases.
    EXPECT_TRUE(copy.aliases.empty());
    EXPECT_EQ(copy.name, moved.name); // texts are copied, not taken

    Unit target(S("x"), S("x"), 1.0, 0.0);
    target = rpm; // copying leaves the source whole
    EXPECT_EQ(target.aliases.size(), 2u);
    EXPECT_EQ(rpm.aliases.size(), 2u);
    // Assigning from a moved unit empties the source's alias list, unlike the plain assignment
    // above.
    target = std::move(rpm);
    EXPECT_TRUE(rpm.aliases.empty());
}

TEST(UnitQuantity, AddUnitStampsTheCopyOnly)
{
    UnitQuantity speed(S("speed"), S("Speed"));
    int inserted = 0;
    int changed = 0;
    // The first and last row are both inclusive, so a single unit added to an empty list is
    // reported as 0 to 0.
    auto a = speed.units().rowsInserted.connect(nullptr, [&](const vork::ModelIndex&, int first, int last) {
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, 0);
        ++inserted;
    });
    auto b = speed.units().dataChanged.connect(nullptr, [&] { ++changed; });
    const Unit ms(S("Metres / Second"), S("m/s"), 1.0, 0.0);
    speed.addUnit(ms);
    EXPECT_EQ(inserted, 1);
    // Adding a unit sends both signals, once each.
    EXPECT_EQ(changed, 1);
    // The list keeps a copy and writes the quantity id into that copy, so the caller's unit stays
    // unattached.
    EXPECT_TRUE(ms.quantity.empty());
    EXPECT_EQ(speed.units().at(0).quantity, S("speed"));
}

TEST(UnitQuantity, FindUnitPassesPlainSymbolThenSymbolThenAlias)
{
    UnitQuantity q(S("test"), S("Test"));
    // The units are made to collide: "b" is the display symbol of the first and the plain symbol
    // of the second, and "c" is the display symbol of the second and an alias of the third.
    q.addUnit(Unit(S("First"), S("b"), S("a"), 1.0, 0.0)); // display b, plain a
    q.addUnit(Unit(S("Second"), S("c"), S("b"), 1.0, 0.0)); // plain b
    q.addUnit(Unit(Unit(S("Third"), S("t"), 1.0, 0.0), { S("alias1"), S("alias2"), S("c") }));
    q.addUnit(Unit(S("Unitless"), S(""), 1.0, 0.0));
    struct Case
    {
        const char* name;
        const char* text;
        const char* found;
    };
    // Each pass covers the whole list before the next begins. For "b" the plain pass reaches
    // Second, although First, which displays "b", stands earlier. For "c" no plain symbol fits, so
    // the symbol pass finds Second before any alias is tried.
    for (const Case& c : {
             Case { "one_symbol_at_plain_pass", "t", "Third" },
             Case { "plain_beats_earlier_symbol", "b", "Second" },
             Case { "symbol_beats_alias", "c", "Second" },
             Case { "second_alias", "alias2", "Third" },
             Case { "case_matters", "ALIAS1", nullptr },
             Case { "empty_finds_empty_symbol", "", "Unitless" },
             Case { "nothing", "zz", nullptr },
         }) {
        SCOPED_TRACE(c.name);
        const Unit* u = q.findUnit(S(c.text));
        EXPECT_EQ(u ? vork::toUtf8(u->name) : "(none)", c.found ? c.found : "(none)");
    }
}

TEST(UnitQuantity, CopiesAreIndependent)
{
    UnitQuantity a(S("a"), S("A"));
    a.addUnit(Unit(Unit(S("x"), S("x"), 1.0, 0.0), { S("ex") }));
    UnitQuantity b(a);
    // Added to the copy only; the original must still hold one unit afterwards.
    b.addUnit(Unit(S("y"), S("y"), 2.0, 0.0));
    EXPECT_EQ(a.units().size(), 1);
    EXPECT_EQ(b.units().size(), 2);
    EXPECT_EQ(b.units().at(0).quantity, S("a"));
    EXPECT_EQ(b.units().at(0).aliases, a.units().at(0).aliases);
    EXPECT_NE(&b.units(), &a.units());
    // The copied list also keeps the quantity id in its traits.
    EXPECT_EQ(b.units().traits().quantityId(), S("a"));
}

class Quantities : public ::testing::Test
{
protected:
    // Both quantities have a unit "y", with factor 2 in A and 3 in B, so a lookup without a
    // quantity is ambiguous. Unit "x" displays as "X sym", which tells plain symbols from display
    // symbols.
    Quantities()
    {
        vork::RCPtr<UnitQuantity> a(new UnitQuantity(S("A"), S("Quantity A")));
        a->addUnit(Unit(S("ex"), S("X sym"), S("x"), 1.0, 0.0));
        a->addUnit(Unit(S("why"), S("y"), 2.0, 0.0));
        vork::RCPtr<UnitQuantity> b(new UnitQuantity(S("B"), S("Quantity B")));
        b->addUnit(Unit(S("bee"), S("y"), 3.0, 0.0));
        model->append(a);
        model->append(b);
    }
    vork::RefCountedGuardedPtr<UnitQuantityModel> model { new UnitQuantityModel };
};

// Conversions between two units of one quantity of the list: there and back again is no change;
// other quantities, unknown units and unknown quantities have none.
TEST_F(Quantities, ConversionsWithinAQuantity)
{
    // From x with factor 1 to y with factor 2 the gain is 2, and back it is 0.5.
    double gain = 0, offset = 0, back = 0, backOffset = 0;
    ASSERT_TRUE(model->conversion(vork::UnitAndQuantity { S("x"), S("A") }, vork::UnitAndQuantity { S("y"), S("A") }, gain, offset));
    ASSERT_TRUE(model->conversion(vork::UnitAndQuantity { S("y"), S("A") }, vork::UnitAndQuantity { S("x"), S("A") }, back, backOffset));
    EXPECT_NE(gain, 1.0);
    EXPECT_DOUBLE_EQ(gain * back, 1.0);
    // Sends 5 there and back: 5 becomes 10 and then 5 again.
    EXPECT_DOUBLE_EQ(back * (gain * 5.0 + offset) + backOffset, 5.0);
    const struct
    {
        const char* name;
        vork::UnitAndQuantity from, to;
    } refused[] = {
        { "two quantities", { S("x"), S("A") }, { S("y"), S("B") } },
        { "unknown unit", { S("x"), S("A") }, { S("zed"), S("A") } },
        { "unknown source unit", { S("zed"), S("A") }, { S("x"), S("A") } },
        { "unknown quantity", { S("x"), S("C") }, { S("x"), S("C") } },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // The 7 is a marker: a refused conversion has to leave it in place and not write a partial
        // result.
        gain = offset = 7;
        EXPECT_FALSE(model->conversion(c.from, c.to, gain, offset));
        EXPECT_EQ(gain, 7);
    }
}

// Covers the "quantity:unit" form and the bare unit, including what the output argument holds when
// nothing is found.
TEST_F(Quantities, FindUnitByPath)
{
    struct Case
    {
        const char* name;
        const char* path;
        const char* found;
        const char* quantity;
    };
    // A path with a colon sets the quantity from its text, even when that quantity is unknown, as
    // with "C:y". A bare unit sets it only when found, so "Y" leaves it alone.
    for (const Case& c : {
             Case { "bare_takes_first_quantity", "y", "why", "A" },
             Case { "qualified", "B:y", "bee", "B" },
             Case { "blanks_trimmed", "  B :\ty ", "bee", "B" },
             Case { "qualified_missing_unit", "B:z", nullptr, "B" },
             Case { "bare_other_case", "Y", nullptr, "keep" },
             Case { "unknown_quantity", "C:y", nullptr, "C" },
             Case { "display_symbol_is_not_plain", "A:X sym", nullptr, "A" },
         }) {
        SCOPED_TRACE(c.name);
        // A starting value that no quantity uses shows whether the call wrote to it.
        vork::String quantity = S("keep");
        const Unit* u = findUnitByPath(S(c.path), *model, quantity);
        EXPECT_EQ(u ? vork::toUtf8(u->name) : "(none)", c.found ? c.found : "(none)");
        EXPECT_EQ(quantity, S(c.quantity));
    }
    // Compares addresses: the list returned is the quantity's own and not a copy of it.
    EXPECT_EQ(findQuantityUnits(*model, S("B")), &model->at(1)->units());
    // Quantity ids are matched with case.
    EXPECT_EQ(findQuantityUnits(*model, S("b")), nullptr);
    EXPECT_EQ(lookupUnitSymbol(*model, S("x"), S("A")), S("X sym"));
    EXPECT_EQ(lookupUnitSymbol(*model, S("X sym"), S("A")), S(""));
    EXPECT_EQ(lookupUnitSymbol(*model, S("x"), S("B")), S(""));
    // Without a list to search there is no unit, and the call gives null.
    EXPECT_EQ(findUnitByPlainSymbol(S("x"), nullptr), nullptr);
}

// "quantity:unit", or a unit alone; the text form gives back the same.
TEST(UnitAndQuantity, TextForms)
{
    struct Case
    {
        const char* text;
        const char* unit;
        const char* quantity;
        const char* back;
    };
    // The first colon splits the text, so in "a:b:c" the unit is "b:c". With an empty quantity the
    // text form writes no colon, so ":x" comes back as "x".
    for (const Case& c :
        { Case { "temperature:F", "F", "temperature", "temperature:F" }, Case { "kph", "kph", "", "kph" },
            Case { "a:b:c", "b:c", "a", "a:b:c" }, Case { ":x", "x", "", "x" }, Case { "", "", "", "" } }) {
        SCOPED_TRACE(c.text);
        const vork::UnitAndQuantity parsed = vork::UnitAndQuantity::fromText(vork::String(c.text));
        EXPECT_EQ(vork::toUtf8(parsed.unit), c.unit);
        EXPECT_EQ(vork::toUtf8(parsed.quantity), c.quantity);
        EXPECT_EQ(vork::toUtf8(parsed.text()), c.back);
    }
}

TEST(UnitConversion, RuleAndQuantities)
{
    // A unit's value is the reference value times the factor plus the offset, with Celsius as the
    // reference in this quantity.
    UnitQuantity t(S("temperature"), S("Temperature"));
    t.addUnit(Unit(S("Celsius"), S("C"), 1.0, 0.0));
    t.addUnit(Unit(S("Fahrenheit"), S("F"), 1.8, 32.0));
    t.addUnit(Unit(S("Kelvin"), S("K"), 1.0, 273.15));
    t.addUnit(Unit(S("Broken"), S("zero"), 0.0, 5.0));
    UnitQuantity d(S("distance"), S("Distance"));
    d.addUnit(Unit(S("Metre"), S("m"), 1.0, 0.0));

    // Dereferences what findUnit returns, so it may be given only symbols that were added above.
    auto conv
        = [&](const char* a, const char* b) { return unitConversion(*t.findUnit(S(a)), *t.findUnit(S(b))); };
    EXPECT_DOUBLE_EQ((*conv("C", "F"))(100.0), 212.0);
    // Undoes Fahrenheit and applies Kelvin in one step: (x - 32) / 1.8 + 273.15, which gives a
    // gain of 1 / 1.8 and an offset of 273.15 - 32 / 1.8. For 212 that is 100 + 273.15 = 373.15.
    const auto fk = *conv("F", "K");
    EXPECT_DOUBLE_EQ(fk.gain, 1.0 / 1.8);
    EXPECT_DOUBLE_EQ(fk.offset, 273.15 - 32.0 / 1.8);
    EXPECT_DOUBLE_EQ(fk(212.0), 373.15);
    // A factor of 0 counts as 1: 10 "zero" is 10 - 5 = 5 in the reference unit, 41 in Fahrenheit.
    EXPECT_DOUBLE_EQ((*conv("zero", "F"))(10.0), 5.0 * 1.8 + 32.0);
    // Units of different quantities have no conversion, whatever their factors are.
    EXPECT_FALSE(unitConversion(*t.findUnit(S("C")), *d.findUnit(S("m"))).has_value());
    // Only a factor of 0 is replaced by 1; a NaN factor carries through to the gain.
    EXPECT_TRUE(std::isnan(units::linearConversion(NAN, 0.0, 1.0, 0.0).gain));
}

TEST_F(Quantities, TextsFlagsAndFind)
{
    const UnitListModel& a = model->at(0)->units();
    EXPECT_EQ(a.text(a.index(0, 0), 5), S("ex [X sym]"));
    // The path text uses the display symbol, so it cannot be handed to findUnitByPath, which
    // expects the plain one: "A:X sym" finds nothing there.
    EXPECT_EQ(a.text(a.index(0, 0), 6), S("A:X sym"));
    EXPECT_EQ(a.text(a.index(0, 0), 17), S("x"));
    // A role the list does not serve gives an empty text, and so does a row past the end.
    EXPECT_EQ(a.text(a.index(0, 0), 8), S(""));
    EXPECT_EQ(a.text(a.index(5, 0), 5), S(""));
    EXPECT_EQ(a.columnCount(), 1);
    EXPECT_EQ(a.columnTitle(0), S(""));
    EXPECT_EQ(a.flags(a.index(1, 0)), 7u);
    // The list has two rows, so row 2 is past the end and has no flags.
    EXPECT_EQ(a.flags(a.index(2, 0)), 0u);
    // The search compares the whole text of the given role: "x" is the full text in role 17, but
    // role 5 reads "ex [X sym]".
    EXPECT_EQ(a.find(S("x"), 17, true).row(), 0);
    EXPECT_FALSE(a.find(S("x"), 5, true).isValid());

    // Without a quantity id there is no path to name, so role 6 stays empty.
    UnitListModel anonymous { vork::String() };
    anonymous.append(Unit(S("u"), S("u"), 1.0, 0.0));
    EXPECT_EQ(anonymous.text(anonymous.index(0, 0), 6), S(""));

    EXPECT_EQ(model->text(model->index(1, 0), 5), S("Quantity B"));
    EXPECT_EQ(model->text(model->index(1, 0), 6), S("Quantity B"));
    EXPECT_EQ(model->text(model->index(1, 0), 17), S(""));
    // The last argument switches case matching: the same search succeeds without it and fails with
    // it on the next line.
    EXPECT_EQ(model->find(S("QUANTITY b"), 5, false).row(), 1);
    EXPECT_FALSE(model->find(S("QUANTITY b"), 5, true).isValid());
    EXPECT_EQ(model->findQuantity(S("B")), 1);
    EXPECT_EQ(model->findQuantity(S("C")), -1);
    EXPECT_EQ(model->flags(model->index(2, 0)), 0u);
}

TEST(UnitListModel, MovesAndClear)
{
    // Makes one unit per letter, named by that letter, so an order of rows can be written as a
    // word such as "ABCDE".
    auto make = [](const char* letters) {
        auto list = std::make_unique<UnitListModel>(S("q"));
        for (const char* p = letters; *p; ++p)
            list->append(Unit(vork::String(std::wstring(1, wchar_t(*p))), S("s"), 1.0, 0.0));
        return list;
    };
    auto joined = [](const UnitListModel& l) {
        std::string s;
        for (const std::string& n : names(l))
            s += n;
        return s;
    };
    {
        auto l = make("ABCDE");
        // Row 0 cannot go up, so the whole move is refused and row 2 stays put as well.
        EXPECT_FALSE(l->moveSelection(rows({ 0, 2 }), -1));
        EXPECT_EQ(joined(*l), "ABCDE");
        // Every selected row changes places with the one above it: B with A and D with C, which
        // turns ABCDE into BADCE.
        EXPECT_TRUE(l->moveSelection(rows({ 1, 3 }), -1));
        EXPECT_EQ(joined(*l), "BADCE");
        // The last row cannot go down, and an empty selection moves nothing; both give false.
        EXPECT_FALSE(l->moveSelection(rows({ 4 }), 1));
        EXPECT_FALSE(l->moveSelection(vork::ModelSelection(), 1));
    }
    // The target is a gap counted in the order before the move, and the result is the new index of
    // the first moved row.
    struct Case
    {
        const char* name;
        std::initializer_list<int> selected;
        int target;
        const char* expected;
        int result;
    };
    // Moving B and C to gap 5 puts them before F. Two rows above the gap are taken out first, so
    // they land at 5 - 2 = 3. Moving up takes out no row above the gap, so the result equals the
    // target. Gap 8 is the end of eight rows and gives 6.
    for (const Case& c : {
             Case { "down", { 1, 2 }, 5, "ADEBCFGH", 3 },
             Case { "up", { 5, 6 }, 1, "AFGBCDEH", 1 },
             Case { "to_the_end", { 1, 2 }, 8, "ADEFGHBC", 6 },
         }) {
        SCOPED_TRACE(c.name);
        auto l = make("ABCDEFGH");
        EXPECT_EQ(l->moveRowsTo(rows(c.selected), c.target), c.result);
        EXPECT_EQ(joined(*l), c.expected);
    }
    auto empty = make("");
    int removed = 0;
    int changed = 0;
    auto r = empty->rowsRemoved.connect(nullptr, [&] { ++removed; });
    auto ch = empty->dataChanged.connect(nullptr, [&] { ++changed; });
    empty->clear();
    // With no rows to remove there is no rowsRemoved signal, but dataChanged is still sent once.
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(changed, 1);
    // An empty selection has no first row to report, hence -1.
    EXPECT_EQ(make("AB")->moveRowsTo(vork::ModelSelection(), 1), -1);
}

TEST(UnitListModel, SortsByDisplayTextIgnoringCase)
{
    UnitListModel l(S("q"));
    for (const char* n : { "beta", "Alpha", "gamma", "ALPHB" })
        l.append(Unit(S(n), S("s"), 1.0, 0.0));
    vork::ModelRowMap map { 0, 1, 2, 3 };
    l.sort(&l, map, 0, vork::ModelSortMode::Ascending);
    // The map lists Alpha, ALPHB, beta and gamma. With case respected, ALPHB would come before
    // Alpha, because capital L sorts before small l.
    EXPECT_EQ(map, (vork::ModelRowMap { 1, 3, 0, 2 }));
    l.sort(&l, map, 0, vork::ModelSortMode::Descending);
    EXPECT_EQ(map, (vork::ModelRowMap { 2, 0, 3, 1 }));
    l.sort(&l, map, 0, vork::ModelSortMode::Unsorted);
    // Unsorted does not go back to the store order; it leaves the map as the descending sort left
    // it.
    EXPECT_EQ(map, (vork::ModelRowMap { 2, 0, 3, 1 }));
}

TEST_F(Quantities, CopiesOfTheListAreDeepAndIndependent)
{
    // Both copies are taken before the list is changed, so neither may show the unit added next.
    auto snapshot = model->makeConstCopy();
    auto editable = model->clone();
    // Changes a quantity inside the list and not the list itself, which a copy sharing its
    // quantities would show.
    model->at(0)->addUnit(Unit(S("later"), S("l"), 1.0, 0.0));
    ASSERT_EQ(snapshot->size(), 2);
    EXPECT_EQ(snapshot->at(0)->units().size(), 2);
    EXPECT_EQ(model->at(0)->units().size(), 3);
    editable->at(1)->addUnit(Unit(S("more"), S("m"), 1.0, 0.0));
    // Changes do not travel the other way either: the unit added to the clone stays out of the
    // original.
    EXPECT_EQ(model->at(1)->units().size(), 1);
    EXPECT_NE(snapshot->at(0).get(), model->at(0).get());
    EXPECT_EQ(snapshot->at(1)->units().at(0).quantity, S("B"));
    // The search functions accept the constant copy just as they do the editable list.
    vork::String q;
    EXPECT_NE(findUnitByPath(S("B:y"), *snapshot, q), nullptr);
    EXPECT_EQ(lookupUnitSymbol(*snapshot, S("x"), S("A")), S("X sym"));

    int inserted = 0;
    vork::RefCountedGuardedPtr<UnitQuantityModel> fresh(new UnitQuantityModel);
    auto c = fresh->rowsInserted.connect(nullptr, [&] { ++inserted; });
    fresh->append(vork::RCPtr<UnitQuantity>(new UnitQuantity(S("z"), S("Z"))));
    // One appended quantity sends one rowsInserted signal.
    EXPECT_EQ(inserted, 1);
}

} // namespace
