// The math side's unit and quantity models: constructors, adding units to a quantity, deep copies,
// the unit list's texts, search, moves and sorting, conversions, the catalogue lookup by key and
// the splitting of channel titles.
#include "trelliq/mathbase/units.h"

#include <gtest/gtest.h>

#include "vork/model/model_selection.h"
#include "vork/model/sort_proxy.h"

namespace {

using zdm::Unit;
using zdm::UnitQuantity;

// The constructors differ in how the key is set and how the alias list arrives; copying and moving
// a unit must keep both. The checks run in order on shared locals, so the later ones depend on
// what the earlier moves left behind.
TEST(MathUnitModels, UnitConstructors)
{
    const Unit speed(L"Kilometres / Hour", L"km/h", 3.6, 0.0);
    // With only two texts, the second one also becomes the key.
    EXPECT_EQ(speed.key, vork::String(L"km/h"));
    EXPECT_TRUE(speed.quantityId.empty());
    EXPECT_TRUE(speed.aliases.empty());
    // With three texts the order is title, symbol, key, so the key C can differ from the symbol
    // with its degree sign.
    const Unit keyed(L"Degrees C", L"\u00b0C", L"C", 1.0, 0.0);
    EXPECT_EQ(keyed.key, vork::String(L"C"));
    std::list<vork::String> aliases { L"KPH", L"kph" };
    const Unit withAliases(speed, std::move(aliases));
    EXPECT_EQ(withAliases.aliases.size(), 2u);
    // The constructor has to take over the list's entries. If it copied them, both aliases would
    // still be here.
    EXPECT_TRUE(aliases.empty());
    Unit source(withAliases);
    const Unit moved(std::move(source));
    EXPECT_EQ(moved.aliases.size(), 2u);
    EXPECT_EQ(moved.key, vork::String(L"km/h"));
    // Moving empties the source's alias list but leaves its key readable, so this pins the state
    // of a moved-from unit, not just that of the new one.
    EXPECT_TRUE(source.aliases.empty());
    EXPECT_EQ(source.key, vork::String(L"km/h"));
}

// The quantity id is written into the unit stored in the list, so one unit object can be added
// without being changed itself.
TEST(MathUnitModels, AddUnitStampsTheCopyOnly)
{
    vork::RCPtr<UnitQuantity> q(new UnitQuantity(L"speed", L"Speed"));
    const Unit kmh(L"Kilometres / Hour", L"km/h", 3.6, 0.0);
    q->addUnit(kmh);
    ASSERT_EQ(q->units().size(), 1);
    EXPECT_EQ(q->units().at(0).quantityId, vork::String(L"speed"));
    EXPECT_TRUE(kmh.quantityId.empty());
    // a copy has a list of its own
    vork::RCPtr<UnitQuantity> copy(new UnitQuantity(*q));
    // This unit goes to the copy alone: the original stays at one unit while the copy reaches two.
    copy->addUnit(Unit(L"Metres / Second", L"m/s", 1.0, 0.0));
    EXPECT_EQ(q->units().size(), 1);
    EXPECT_EQ(copy->units().size(), 2);
    EXPECT_EQ(copy->units().at(0).quantityId, vork::String(L"speed"));
    // The id is held by the list's traits as well as by the units, so copying a quantity has to
    // carry it over in both places.
    EXPECT_EQ(copy->units().traits().quantityId(), vork::String(L"speed"));
}

TEST(MathUnitModels, UnitListTextsFindAndMoves)
{
    vork::RCPtr<UnitQuantity> q(new UnitQuantity(L"speed", L"Speed"));
    q->addUnit(Unit(L"Metres / Second", L"m/s", 1.0, 0.0));
    q->addUnit(Unit(L"Kilometres / Hour", L"km/h", 3.6, 0.0));
    q->addUnit(Unit(L"feet / second", L"ft/s", 3.28084, 0.0));
    q->addUnit(Unit(L"Miles / Hour", L"mph", 2.23694, 0.0));
    // units() is bound as const here, and the cast opens the quantity's own list, not a copy, to
    // setData and moveSelection.
    auto& list = const_cast<zdm::UnitListModel&>(q->units());
    EXPECT_EQ(list.text(list.index(1, 0), vork::RoleDisplay), vork::String(L"Kilometres / Hour [km/h]"));
    EXPECT_EQ(list.text(list.index(1, 0), vork::RoleAltText), vork::String(L"speed:km/h"));
    EXPECT_EQ(list.text(list.index(1, 0), 17), vork::String(L"km/h"));
    // Four units fill rows 0 to 3, so row 4 is one past the end and yields an empty text.
    EXPECT_EQ(list.text(list.index(4, 0), vork::RoleDisplay), vork::String());
    // The last argument asks for a case-sensitive match: KM/H is found only when it is false.
    EXPECT_EQ(list.find(L"km/h", 17, true).row(), 1);
    EXPECT_FALSE(list.find(L"KM/H", 17, true).isValid());
    EXPECT_EQ(list.find(L"KM/H", 17, false).row(), 1);
    EXPECT_FALSE(list.setData(list.index(0, 0), vork::RoleDisplay, vork::Variant()));
    EXPECT_FALSE(list.setData(list.index(4, 0), vork::RoleDisplay, vork::Variant()));

    // Row 0 has nothing above it, so the move is refused and the order stays as it was for the
    // next step.
    EXPECT_FALSE(list.moveSelection(vork::ModelSelection(list.index(0, 0)), -1));
    vork::ModelSelection two(list.index(2, 0), list.index(3, 0));
    // Rows 2 and 3 move up together and keep their order. The km/h unit from row 1 ends up below
    // them, giving m/s, ft/s, mph, km/h.
    EXPECT_TRUE(list.moveSelection(two, -1));
    EXPECT_EQ(list.at(1).key, vork::String(L"ft/s"));
    EXPECT_EQ(list.at(2).key, vork::String(L"mph"));
    EXPECT_EQ(list.at(3).key, vork::String(L"km/h"));
    // An empty selection has no row to move, which is reported as -1.
    EXPECT_EQ(list.moveRowsTo(vork::ModelSelection(), 0), -1);
}

TEST(MathUnitModels, SortsByDisplayTextIgnoringCase)
{
    vork::RCPtr<UnitQuantity> q(new UnitQuantity(L"speed", L"Speed"));
    q->addUnit(Unit(L"Metres / Second", L"m/s", 1.0, 0.0));
    q->addUnit(Unit(L"Kilometres / Hour", L"km/h", 3.6, 0.0));
    q->addUnit(Unit(L"feet / second", L"ft/s", 3.28084, 0.0));
    auto& list = const_cast<zdm::UnitListModel&>(q->units());
    auto order = [&](vork::ModelSortMode mode) {
        // A new proxy per mode keeps the sorting of one call from affecting the next.
        vork::RefCountedGuardedPtr<vork::ModelProxySort> proxy(new vork::ModelProxySort);
        proxy->setSource(&list);
        proxy->setSort(0, mode);
        std::vector<std::string> keys;
        for (int r = 0; r < proxy->rowCount(); ++r)
            keys.push_back(proxy->text(proxy->index(r, 0), 17).utf8_string());
        return keys;
    };
    // The lower-case title "feet / second" comes first only when case is ignored; by character
    // code it would follow Kilometres and Metres.
    EXPECT_EQ(order(vork::ModelSortMode::Ascending), (std::vector<std::string> { "ft/s", "km/h", "m/s" }));
    EXPECT_EQ(order(vork::ModelSortMode::Descending), (std::vector<std::string> { "m/s", "km/h", "ft/s" }));
    // Unsorted shows the order of insertion, which for these three units is also the descending
    // order.
    EXPECT_EQ(order(vork::ModelSortMode::Unsorted), (std::vector<std::string> { "m/s", "km/h", "ft/s" }));
}

TEST(MathUnitModels, Conversions)
{
    // Celsius to Fahrenheit and Kelvin; a zero source factor counts as 1
    const auto f = units::linearConversion(1.0, 0.0, 1.8, 32.0);
    // The arguments are source factor, source offset, target factor and target offset: 100 * 1.8 +
    // 32 gives 212.
    EXPECT_DOUBLE_EQ(f(100.0), 212.0);
    EXPECT_DOUBLE_EQ(units::linearConversion(1.0, 0.0, 1.0, 273.15)(100.0), 373.15);
    EXPECT_DOUBLE_EQ(units::linearConversion(0.0, 0.0, 1.8, 32.0)(100.0), 212.0);
}

TEST(MathUnitModels, CatalogueLookupAndReadOnlyCopy)
{
    {
        // The lock covers the lookup and the use of the pointer. The block releases it before the
        // test locks again; one thread must not lock a std::mutex it already holds.
        std::lock_guard<std::mutex> hold(zdm::unitsCatalogueLock());
        const UnitQuantity* speed = zdm::findBuiltInQuantity(L"speed");
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->id(), vork::String(L"speed"));
        EXPECT_EQ(zdm::findBuiltInQuantity(L"Speed"), nullptr);
    }
    vork::RefCountedGuardedPtr<zdm::ConstUnitQuantityModel> copy;
    {
        std::lock_guard<std::mutex> hold(zdm::unitsCatalogueLock());
        copy = zdm::unitsCatalogue().constCopy();
    }
    const zdm::UnitQuantityModel& catalogue = zdm::unitsCatalogue();
    ASSERT_EQ(copy->size(), catalogue.size());
    for (int i = 0; i < copy->size(); ++i) {
        // Equal ids at different addresses show that the quantities themselves were copied, not
        // just the pointers to them.
        EXPECT_NE(copy->at(i).get(), catalogue.at(i).get());
        EXPECT_EQ(copy->at(i)->id(), catalogue.at(i)->id());
        ASSERT_EQ(copy->at(i)->units().size(), catalogue.at(i)->units().size());
        // A quantity without units has no element 0 whose address could be compared.
        if (copy->at(i)->units().size() > 0)
            EXPECT_NE(&copy->at(i)->units().at(0), &catalogue.at(i)->units().at(0));
    }
}

TEST(MathUnitModels, SplitChannelTitle)
{
    const struct
    {
        const char* title;
        const char* name;
        const char* units;
    } cases[] = {
        { "Engine Speed [rpm]", "Engine Speed", "rpm" },
        { "Oil Temp [degC", "Oil Temp", "degC" },
        { "Lambda", "before", "kept" },
        { "", "before", "kept" },
        { "[V]", "", "V" },
        { "Ratio [] x]", "Ratio", "" }, // the first closing bracket ends the units
        { "  Boost \t[ kPa ] extra", "Boost", "kPa" },
        { "Gear\0", "before", "kept" }, // static storage: a temporary string would die here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The name and units start with marker texts, so a title without an opening bracket can be
        // seen to leave both untouched, while "[V]" really sets the name to empty.
        zdm::ChannelTitleParts parts { c.title, "before", "kept" };
        zdm::splitChannelTitle(parts);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.units, c.units);
    }
    // The explicit length of 10 keeps the embedded zero characters, which a plain C string would
    // end at. Both the zero and the space before the bracket are trimmed from the name.
    zdm::ChannelTitleParts zeros { std::string("Name\0 [m]\0", 10), "", "" };
    zdm::splitChannelTitle(zeros);
    EXPECT_EQ(zeros.name, "Name");
    EXPECT_EQ(zeros.units, "m");
}

} // namespace
