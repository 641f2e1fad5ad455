// Multilinear lookup tables and unit lookup by qualified name.
#include "trelliq/logdata/lookup_table.h"
#include "trelliq/logdata/unit_lookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

zdm::LookupTable::Axis axis(std::initializer_list<double> points, bool ascending, bool descending)
{
    zdm::LookupTable::Axis a;
    a.points.resize(points.size());
    std::size_t i = 0;
    for (double p : points)
        a.points[i++] = p;
    a.ascending = ascending;
    a.descending = descending;
    return a;
}

zdm::LookupTable table(
    std::initializer_list<zdm::LookupTable::Axis> axes, std::initializer_list<double> values)
{
    zdm::LookupTable t;
    t.axes.resize(axes.size());
    std::size_t i = 0;
    for (const auto& a : axes) {
        t.axes[i].points = a.points;
        t.axes[i].ascending = a.ascending;
        t.axes[i].descending = a.descending;
        ++i;
    }
    t.values.resize(values.size());
    i = 0;
    for (double v : values)
        t.values[i++] = v;
    return t;
}

TEST(LookupTable, OneAxis)
{
    const zdm::LookupTable up = table({ axis({ 0, 10, 20 }, true, false) }, { 0, 100, 400 });
    const zdm::LookupTable down = table({ axis({ 20, 10, 0 }, false, true) }, { 400, 100, 0 });
    struct Case
    {
        const char* name;
        const zdm::LookupTable* t;
        double x;
        double value;
    };
    const Case cases[] = {
        { "5", &up, 5, 50 },
        { "15", &up, 15, 250 },
        { "beyond the last point", &up, 25, 400 },
        { "on the last point", &up, 20, 400 },
        { "below the first point", &up, -3, 0 },
        { "descending 15", &down, 15, 250 },
        // off the middle of a pair, where the fraction and its complement differ
        { "descending 12", &down, 12, 160 },
        { "descending 2", &down, 2, 20 },
        { "descending on an inner point", &down, 10, 100 },
        { "ascending on an inner point", &up, 10, 100 },
        { "descending on the first point", &down, 20, 400 },
        { "descending on the last point", &down, 0, 0 },
        { "ascending 12", &up, 12, 160 },
        { "descending above the first", &down, 30, 400 },
        { "descending below the last", &down, -1, 0 },
        { "NaN", &up, std::numeric_limits<double>::quiet_NaN(), 0 },
    };
    zdm::LookupTable::Scratch scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.t->evaluate(&c.x, 1, scratch), c.value);
    }
}

TEST(LookupTable, TwoAxesAndShortTables)
{
    const zdm::LookupTable t
        = table({ axis({ 0, 1 }, true, false), axis({ 0, 1 }, true, false) }, { 1, 2, 3, 4 });
    zdm::LookupTable::Scratch scratch;
    const double mid[] = { 0.5, 0.5 };
    EXPECT_DOUBLE_EQ(t.evaluate(mid, 2, scratch), 2.5);
    const double corner[] = { 1, 0 };
    EXPECT_DOUBLE_EQ(t.evaluate(corner, 2, scratch), 2.0);
    const double edge[] = { 0.25, 1 };
    EXPECT_DOUBLE_EQ(t.evaluate(edge, 2, scratch), 3.25);
    const std::uint64_t indices[] = { 1, 1 };
    EXPECT_EQ(t.flatIndex(indices, 2), 3u);
    EXPECT_EQ(t.flatIndex(indices, 0), 0u);
    EXPECT_EQ(t.valueAt(indices, 2), 4.0);

    // One descending axis: axis 0 {0, 1} ascending, axis 1 {20, 10, 0} descending, value 10 x0 + y.
    const zdm::LookupTable mixed
        = table({ axis({ 0, 1 }, true, false), axis({ 20, 10, 0 }, false, true) }, { 20, 30, 10, 20, 0, 10 });
    struct Case
    {
        const char* name;
        double x0, x1, value;
    };
    for (const Case& c : { Case { "off the middle", 0.25, 12, 14.5 }, Case { "near the far end", 1, 2, 12 },
             Case { "corner", 0, 20, 20 }, Case { "above the first point", 0.5, 25, 25 } }) {
        SCOPED_TRACE(c.name);
        const double inputs[] = { c.x0, c.x1 };
        EXPECT_DOUBLE_EQ(mixed.evaluate(inputs, 2, scratch), c.value);
    }

    // Beyond the last point only the last cell is read: an infinite cell of the next row stays out.
    const zdm::LookupTable infinite = table({ axis({ 0, 10 }, true, false), axis({ 0, 10 }, true, false) },
        { 1, 2, std::numeric_limits<double>::infinity(), 4 });
    const double beyond[] = { 20, 0 };
    EXPECT_DOUBLE_EQ(infinite.evaluate(beyond, 2, scratch), 2.0);

    // Missing cells count as 0.
    const zdm::LookupTable shortTable
        = table({ axis({ 0, 1 }, true, false), axis({ 0, 1 }, true, false) }, { 1, 2 });
    const double top[] = { 0, 1 };
    EXPECT_DOUBLE_EQ(shortTable.evaluate(top, 2, scratch), 0.0);
    // The first missing cell too, whatever the memory after the stored values holds.
    zdm::LookupTable spare = table({ axis({ 0, 1 }, true, false), axis({ 0, 1 }, true, false) }, { 1, 2 });
    spare.values.resize(4);
    for (std::size_t i = 0; i < 4; ++i)
        spare.values[i] = i < 2 ? shortTable.values[i] : 9.0;
    spare.values.resize(2);
    ASSERT_EQ(spare.values.capacity(), 4u);
    const std::uint64_t firstMissing[] = { 0, 1 };
    EXPECT_EQ(spare.flatIndex(firstMissing, 2), 2u);
    EXPECT_EQ(spare.valueAt(firstMissing, 2), 0.0);
}

TEST(LookupTable, ACopyOwnsItsAxesAndOutlivesTheOriginal)
{
    zdm::LookupTable::Scratch scratch;
    const double at[] = { 15 };
    std::unique_ptr<zdm::LookupTable> original
        = std::make_unique<zdm::LookupTable>(table({ axis({ 0, 10, 20 }, true, false) }, { 0, 100, 400 }));
    zdm::LookupTable copy = *original;
    zdm::LookupTable assigned;
    assigned = *original;
    ASSERT_NE(copy.axes[0].points.data(), original->axes[0].points.data());
    original->axes[0].points[1] = 5;
    original.reset();
    EXPECT_DOUBLE_EQ(copy.evaluate(at, 1, scratch), 250.0);
    EXPECT_DOUBLE_EQ(assigned.evaluate(at, 1, scratch), 250.0);

    // Growing the axis array keeps the axes it holds.
    copy.axes.reserve(3);
    ASSERT_EQ(copy.axes.size(), 1u);
    EXPECT_EQ(copy.axes[0].points.size(), 3u);
    EXPECT_DOUBLE_EQ(copy.evaluate(at, 1, scratch), 250.0);
}

TEST(LookupTable, LocatingOnAnAxis)
{
    EXPECT_EQ(axis({ 5 }, true, false).locate(7).index, 0u);
    EXPECT_EQ(axis({}, true, false).locate(7).fraction, 0.0);
    // Equal neighbouring points are skipped by the scan.
    const auto repeated = axis({ 0, 10, 10, 20 }, true, false).locate(15);
    EXPECT_EQ(repeated.index, 2u);
    EXPECT_DOUBLE_EQ(repeated.fraction, 0.5);
    // On the outer end points of a flagged axis and past its far end: clamped there.
    const struct
    {
        const char* name;
        zdm::LookupTable::Axis a;
        double x;
        std::uint64_t index;
    } ends[] = {
        { "ascending, first point", axis({ 0, 10, 20 }, true, false), 0, 0 },
        { "ascending, last point", axis({ 0, 10, 20 }, true, false), 20, 2 },
        { "descending, first point", axis({ 20, 10, 0 }, false, true), 20, 0 },
        { "descending, below the last point", axis({ 20, 10, 0 }, false, true), -5, 2 },
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        const zdm::LookupTable::Location at = e.a.locate(e.x);
        EXPECT_EQ(at.index, e.index);
        EXPECT_EQ(at.fraction, 0.0);
    }
    // Without a direction flag nothing matches.
    EXPECT_EQ(axis({ 0, 10 }, false, false).locate(5).fraction, 0.0);
}

TEST(UnitLookup, QualifiedNames)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* key; // null: not found
        const char* quantity;
    };
    const Case cases[] = {
        { "blanks around the colon", "Pressure : kPa", "kPa", "Pressure" },
        { "plain", "Pressure:kPa", "kPa", "Pressure" },
        { "bare name", "kPa", "kPa", "Pressure" },
        { "bare name in the first quantity", "Hz", "Hz", "Angular Speed" },
        { "case of the quantity", "pressure:kPa", nullptr, "pressure" },
        { "case of the unit", "Pressure:KPA", nullptr, "Pressure" },
        { "empty unit", "Pressure:", nullptr, "Pressure" },
        { "unknown bare name", "furlong", nullptr, "untouched" },
    };
    std::lock_guard<std::mutex> guard(zdm::unitsCatalogueLock());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::String quantity = "untouched";
        const zdm::Unit* u = zdm::findUnitByQualifiedName(c.text, quantity);
        EXPECT_EQ(quantity, vork::String(c.quantity));
        if (c.key) {
            ASSERT_NE(u, nullptr);
            EXPECT_EQ(u->key, vork::String(c.key));
        } else {
            EXPECT_EQ(u, nullptr);
        }
    }
    EXPECT_NE(zdm::findQuantityUnits("Speed"), nullptr);
    EXPECT_EQ(zdm::findQuantityUnits("speed"), nullptr);
    EXPECT_EQ(zdm::findUnit("kPa", nullptr), nullptr);
}

TEST(UnitLookup, InAGivenCatalogue)
{
    const auto snapshot = zdm::unitsCatalogueSnapshot();
    vork::String quantity;
    const zdm::Unit* u = zdm::findUnitByQualifiedName("Temperature: F", quantity, *snapshot);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->offset, 32.0);
    EXPECT_EQ(quantity, vork::String("Temperature"));
}

} // namespace
