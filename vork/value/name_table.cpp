/*
 * Builds the two shared name tables during static initialisation, each filled by chained add calls
 * on a local table and returned by value. Globals in other source files have no guaranteed order
 * against them, so constructors of such globals must not read them.
 */
#include "vork/value/name_table.h"

#include "vork/base/format.h"

namespace vork {

NameTable& NameTable::add(const String& name, std::uint16_t value)
{
    byName_[name] = value;
    inOrder_.emplace_back(name, value);
    return *this;
}

namespace {

NameTable makeTriggerEdgeNames()
{
    NameTable table;
    table.add(translate("Rising Edge"), 0)
        .add(translate("Falling Edge"), 1)
        .add(translate("Level: ON"), 2)
        .add(translate("Level: OFF"), 3)
        .add(translate("Any Edge"), 4);
    return table;
}

// Codes combine a family bit with the byte count: i24 is 0x80 + 3 = 131.
NameTable makeValueTypeNames()
{
    NameTable table;
    table.add(L"-", 0)
        .add(L"bool", 17)
        .add(L"i8", 129)
        .add(L"i16", 130)
        .add(L"i24", 131)
        .add(L"i32", 132)
        .add(L"i64", 136)
        .add(L"u8", 1)
        .add(L"u16", 2)
        .add(L"u24", 3)
        .add(L"u32", 4)
        .add(L"u64", 8)
        .add(L"f32", 68)
        .add(L"f64", 72)
        .add(L"cc16", 34)
        .add(L"cc24", 35)
        .add(L"cc32", 36);
    return table;
}

} // namespace

const NameTable triggerEdgeNames = makeTriggerEdgeNames();
const NameTable valueTypeNames = makeValueTypeNames();

} // namespace vork
