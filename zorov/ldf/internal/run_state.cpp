/*
 * Holds the single state object of a conversion run and the functions that fill, query and reset
 * it. Names are entered once in a hash table, and each entry leads to the symbols and, through a
 * number, to the encoding record made for that name, so the three stores refer to one another and
 * are emptied together. cleanupRun empties them between runs but keeps their memory, while
 * releaseRunStorage frees it. Pointers to records stay valid while more are added, but must not be
 * used after either of the two.
 */
#include "zorov/ldf/internal/run_state.h"

#include "zorov/ldf/internal/node_pool.h"
#include "zorov/ldf/internal/write_interface.h"
#include "zorov/ldf/name_hash.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace zorov_ldf {

// Defined here, where write_interface.h is included: the header only declares VWriteInterface, and
// a unique_ptr to it can be destroyed only where the class is complete.
RunState::RunState() = default;
RunState::~RunState() = default;

RunState gRunState;

MessageLog& messageLog()
{
    RunState& run = runState();
    if (!run.log)
        run.log = std::make_unique<MessageLog>();
    return *run.log;
}

namespace {

// The table's own hash. Names of eight to twenty-four bytes (nearly every name of a description
// file) are three overlapping words multiplied side by side and mixed once; others take the full
// name hash.
std::size_t tableHash(std::string_view text)
{
    // Below 8 bytes the copies would read past the text. Above 24 the three words no longer cover
    // it: at 25 bytes they start at 0, 8 and 17, and byte 16 would be missed.
    const std::size_t size = text.size();
    if (size < 8 || size > 24)
        return nameHash(text);
    std::uint64_t first, middle, last;
    std::memcpy(&first, text.data(), 8);
    std::memcpy(&middle, text.data() + (size - 8) / 2, 8);
    std::memcpy(&last, text.data() + size - 8, 8);
    std::uint64_t hash = (first * 0x9e3779b97f4a7c15ULL) ^ std::rotl(middle * 0xc2b2ae3d27d4eb4fULL, 21)
        ^ std::rotl(last * 0x165667b19e3779f9ULL, 43) ^ size;
    hash *= 0x9e3779b97f4a7c15ULL;
    // The slot is taken from the low bits, so the high half is folded into them.
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

} // namespace

void NameTable::grow()
{
    // At most half full.
    std::vector<NameEntry*> slots(mSlots.empty() ? 1024 : mSlots.size() * 2, nullptr);
    const std::size_t mask = slots.size() - 1;
    for (NameEntry* entry : mSlots) {
        if (!entry)
            continue;
        std::size_t at = entry->hash & mask;
        while (slots[at])
            at = (at + 1) & mask;
        slots[at] = entry;
    }
    mSlots.swap(slots);
}

NameEntry& NameTable::enter(std::string_view text)
{
    // Grows before the probe, since growth changes the mask. An empty table meets the condition
    // too (0 >= 0) and gets its first 1024 slots; with 512 entries it doubles to 2048. At least
    // half the slots stay null, which is what ends the loop below.
    if (mEntries.size() * 2 >= mSlots.size())
        grow();
    const std::size_t hash = tableHash(text);
    const std::size_t mask = mSlots.size() - 1;
    std::size_t at = hash & mask;
    while (NameEntry* entry = mSlots[at]) {
        if (entry->hash == hash && sameName(entry->text, text))
            return *entry;
        at = (at + 1) & mask;
    }
    // A record of an earlier run keeps the storage of its text.
    NameEntry& entry = mEntries.add();
    entry.text.assign(text);
    entry.hash = hash;
    entry.bound.fill(nullptr);
    entry.declaredKinds = 0;
    entry.encodingRecord = 0;
    mSlots[at] = &entry;
    return entry;
}

void NameTable::clear()
{
    if (mEntries.size())
        std::fill(mSlots.begin(), mSlots.end(), nullptr);
    mEntries.clear();
}

void NameTable::release()
{
    std::vector<NameEntry*>().swap(mSlots);
    mEntries.release();
}

Symbol* newSymbol(NameEntry& name)
{
    Symbol& symbol = runState().symbols.add();
    // A record of an earlier run gives the storage of its lists to the new one.
    std::vector<Symbol*> associated = std::move(symbol.associated);
    std::vector<int> byteValues = std::move(symbol.byteValues);
    associated.clear();
    byteValues.clear();
    // The fields not named here go back to their defaults, so nothing of an earlier run's symbol
    // shows through.
    symbol
        = Symbol { .associated = std::move(associated), .byteValues = std::move(byteValues), .entry = &name };
    return &symbol;
}

EncodingRecord* encodingRecordOf(const NameEntry& name)
{
    return name.encodingRecord ? &runState().encodings[name.encodingRecord - 1] : nullptr;
}

EncodingRecord& encodingRecordFor(NameEntry& name)
{
    if (EncodingRecord* record = encodingRecordOf(name))
        return *record;
    RunState& run = runState();
    // A record of an earlier run keeps the storage of its texts.
    EncodingRecord& record = run.encodings.add();
    record.representsType = false;
    record.written = false;
    record.descriptions.clear();
    record.encoding.clear();
    record.scale = 1.0;
    record.offset = 0.0;
    record.representedBy = nullptr;
    // The number is the size after adding: the first record gets 1 and is read back at index 0,
    // and 0 stays free for names without a record.
    name.encodingRecord = static_cast<std::uint32_t>(run.encodings.size());
    return record;
}

Symbol* newSymbol(std::string_view name)
{
    return newSymbol(runState().names.enter(name));
}

int sectionFlag(int index)
{
    if (index < 0 || index >= 23 || index == kFlagChannelName)
        return 0;
    return runState().flags[index];
}

void SetSectionFlag(int index)
{
    if (index >= 0 && index < 23)
        runState().flags[index] = 1;
}

void PutWarning(const std::string& text)
{
    messageLog().message(text);
    ++runState().warnings;
}

void releaseRunStorage()
{
    RunState& run = runState();
    run.names.release();
    run.symbols.release();
    run.encodings.release();
}

int cleanupRun()
{
    RunState& run = runState();
    run.frameIds.clear();
    // The entries' memory stays, so the entry pointers in the tree, destroyed below, still lead to
    // existing records.
    run.names.clear();
    // Chunks of nodes go back to the heap with the tree.
    startNodeRelease();
    run.root.reset();
    run.declarations.reset();
    run.collisionTables.reset();
    run.writer.reset();
    run.normalisedVersion.clear();
    run.lin2Sections = false;
    run.reportingError = false;
    run.flags.fill(0);
    if (run.log) {
        run.lastLogText += run.log->text();
        run.log.reset();
    }
    run.scheduleTableNumber = -1;
    run.scheduleEntryNumber = 0;
    run.corrupted = false;
    run.oneShotError = false;
    run.symbols.clear();
    run.encodings.clear();
    run.renamedNames.clear();
    run.protocolVersion.clear();
    run.languageVersion.clear();
    run.masterName.clear();
    run.pidCounter = 0;
    run.scheduleMark = 0;
    run.line = 1;
    // The view points into source, so it is emptied before that text goes.
    run.tokenText = {};
    run.source.clear();
    run.readPosition = 0;
    return 0;
}

} // namespace zorov_ldf
