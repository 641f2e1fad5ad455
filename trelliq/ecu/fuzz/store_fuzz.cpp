// Fuzz target: arbitrary bytes opened as a store; every item of the first levels loaded as a
// function table and as a function string, looked up, saved into a fresh item and loaded again.
#include <cstdint>
#include <deque>
#include <vector>

#include "calbrin/calbrin.h"
#include "trelliq/ecu/function_table.h"
#include "trelliq/setup/calbrin_session.h"

using vork::Number;
using vorkcom::FunctionString;
using vorkcom::FunctionTable;

namespace {

// Both kinds save into the same scratch item, which is also reused for every visited item. A point
// or entry left from an earlier save and picked up by a load would show as a wrong count below.
void exercise(StoreItem* item, StoreItem* scratch)
{
    FunctionTable table;
    table.load(item);
    // The last two probes are extreme: 1e300 lies far outside the 64-bit integer range, and ~0 is
    // the largest unsigned 64-bit value.
    const Number probes[] = { Number::fromDouble(0.5), Number::fromSigned(-3, Number::S32), table.minInput,
        table.maxInput, Number::fromDouble(1e300), Number::fromUnsigned(~0ull, Number::U64) };
    for (const Number& x : probes) {
        table.lookup(x);
        table.inverseLookup(x);
    }
    // Exact hits on each point exercise the borders between neighbouring segments.
    for (const auto& p : table.points) {
        table.lookup(p.input);
        table.inverseLookup(p.output);
    }
    table.minimumOutput();
    table.maximumOutput();
    table.save(scratch);
    FunctionTable again;
    again.load(scratch);
    // A saved table is expected to keep at most 65535 points, so one of 70000 must come back with
    // 65535.
    if (again.points.size() != std::min<std::size_t>(table.points.size(), 0xFFFF))
        __builtin_trap();

    FunctionString strings;
    strings.load(item);
    strings.save(scratch);
    FunctionString stringsAgain;
    stringsAgain.load(scratch);
    // Entries have no such cap here: the counts must be equal.
    if (stringsAgain.entries.size() != strings.entries.size())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Declared before the session, so the buffer it was opened on outlives it.
    std::vector<std::uint8_t> bytes(data, data + size);
    Calbrin5::Session session;
    if (!session.open(Calbrin5::memoryParams(bytes.data(), bytes.size())).ok())
        return 0;
    // Saves go to a second session, so they do not alter the store being walked.
    Calbrin5::Session scratchSession;
    StoreItem* scratch = Calbrin5::appendItem(CBX_getRoot(scratchSession.handle()), 102);
    if (!scratch)
        return 0;
    // Breadth first over the first 64 items.
    std::deque<StoreItem*> pending { CBX_getRoot(session.handle()) };
    int visited = 0;
    while (!pending.empty() && visited < 64) {
        StoreItem* item = pending.front();
        pending.pop_front();
        if (!item)
            continue;
        // Null items were dropped above without using up the budget of 64.
        ++visited;
        exercise(item, scratch);
        // The first call, without a buffer, gives the number of types that sizes the vector; the
        // second fills it.
        std::vector<std::uint16_t> tids(CBX_getTypeList(item, nullptr, 0));
        if (!tids.empty())
            CBX_getTypeList(item, tids.data(), static_cast<std::uint32_t>(tids.size()));
        for (std::uint16_t tid : tids) {
            // At most eight children of each type are queued, so an item with 100 children of one
            // type adds 8 and leaves room for others.
            const std::uint32_t count = std::min<std::uint32_t>(CBX_getItemCount(item, tid), 8);
            for (std::uint32_t i = 0; i < count; ++i)
                pending.push_back(CBX_getItem(item, tid, i));
        }
    }
    return 0;
}
