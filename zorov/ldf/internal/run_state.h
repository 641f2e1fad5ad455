// The state of one LDF conversion run: what the parser records, what the passes over the tree keep,
// the writer and the message log. One run at a time per process.
#pragma once

#include "zorov/ldf/internal/declarations.h"
#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/internal/prefault.h"
#include "zorov/ldf/message_log.h"
#include "zorov/ldf/text_source.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zorov_ldf {

class VWriteInterface;

/// Section flags the parser sets (indexes 0 to 19) and the two the passes use.
enum SectionFlag : int {
    kFlagProtocolVersion = 0,
    kFlagLanguageVersion = 1,
    kFlagSpeed = 2,
    kFlagChannelName = 3,
    kFlagNodes = 4,
    kFlagComposite = 5,
    kFlagDiagnosticAddresses = 6,
    kFlagSignals = 7,
    kFlagDiagnosticSignals = 8,
    kFlagDynamicFrames = 9,
    kFlagFrames = 10,
    kFlagSporadicFrames = 11,
    kFlagEventTriggeredFrames = 12,
    kFlagDiagnosticFrames = 13,
    kFlagNodeAttributes = 14,
    kFlagScheduleTables = 15,
    kFlagSignalGroups = 16,
    kFlagEncodingTypes = 17,
    kFlagRepresentations = 18,
    kFlagByteArraySignal = 19,
    kFlagTableWithoutOutput = 20,
    kFlagTableNotReported = 22,
};

/// Identifier sets of the passes.
enum SymbolKind : int {
    kSymNode = 0,
    kSymSignal = 1,
    kSymFrame = 2,
    kSymNodeWithAttributes = 3,
    kSymScheduleTable = 4,
    kSymSignalGroup = 5,
    kSymEncodingType = 6,
    kSymUnresolved = 7,
    kSymSporadicFrame = 8,
    kSymEventTriggeredFrame = 9,
};

/// Records of a run in blocks that are kept for later runs, so that the strings and lists in them
/// keep their storage too.
template <class T> class RecordStore
{
public:
    /// The next record, as an earlier run left it.
    T& add()
    {
        const std::size_t block = mUsed / kBlock;
        if (block == mBlocks.size())
            mBlocks.push_back(std::make_unique<Block>());
        return mBlocks[block]->records[mUsed++ % kBlock];
    }
    /// Forgets every record; the storage stays.
    void clear() { mUsed = 0; }
    /// Forgets every record and frees their storage.
    void release()
    {
        mBlocks.clear();
        mUsed = 0;
    }
    std::size_t size() const { return mUsed; }
    /// The record added at index (below size()).
    T& operator[](std::size_t index) { return mBlocks[index / kBlock]->records[index % kBlock]; }

private:
    // Blocks stay below the size the C library maps on its own (128 KiB): a mapped block goes back to
    // the system when the run's storage is freed, one from the heap is reused by what comes next.
    static constexpr std::size_t kBlock = 512;
    struct Block
    {
        // Every record of a new block is written as it is made: its pages are made present at once.
        static void* operator new(std::size_t size)
        {
            void* memory = ::operator new(size);
            prefaultForWrite(memory, size);
            return memory;
        }
        static void operator delete(void* memory) noexcept { ::operator delete(memory); }
        T records[kBlock] {};
    };
    std::vector<std::unique_ptr<Block>> mBlocks;
    std::size_t mUsed = 0;
};

/// The names of a run, each entered once; open addressing over a power-of-two table.
class NameTable
{
public:
    /// The entry of text; made on first use.
    NameEntry& enter(std::string_view text);
    void clear();
    /// clear that also frees the table and the entries' storage.
    void release();

private:
    void grow();

    std::vector<NameEntry*> mSlots;
    RecordStore<NameEntry> mEntries;
};

/// What a writer that fills a database is told when it is made.
struct WriterSetup
{
    std::string protocolVersionAsGiven;
    bool signalGroups = false;
    bool diagnosticAddresses = false;
    bool nodeAttributes = false;
    bool lin2 = false;
};
using DatabaseWriterFactory = std::function<std::unique_ptr<VWriteInterface>(const WriterSetup&)>;

/// What the DBC text takes from a name as an encoding type and as a represented signal; only the
/// names that representations give have one.
struct EncodingRecord
{
    bool representsType = false; ///< a representation names it as its encoding type
    bool written = false; ///< the texts of its encoding type are made
    std::string descriptions; ///< the value descriptions
    std::string encoding; ///< the signal line's byte order, sign, factor, offset, range and unit
    double scale = 1.0, offset = 0.0;
    NameEntry* representedBy = nullptr; ///< the encoding type of this signal's first representation
};

struct RunState
{
    RunState();
    ~RunState();

    // Input and scanner position.
    TextSource source;
    std::size_t readPosition = 0;
    int line = 1;
    std::string_view tokenText; ///< the token just read (in source), or the near-text of a report
    std::string nearText;

    // What the parser records.
    std::string protocolVersion;
    std::string languageVersion;
    std::string masterName;
    std::array<unsigned char, 23> flags {};
    int pidCounter = 0;
    int scheduleMark = 0;
    int frameNameLine = 0;
    /// Range and real of the integer nodes beyond the 32-bit range (declared before the tree, so
    /// that it outlives it).
    std::unordered_map<const VGInt*, std::pair<VGInt::Range, double>> wideIntegers;
    std::unique_ptr<VNT_LIN_description_file> root;
    std::unique_ptr<DeclarationList> declarations;
    std::unique_ptr<CollisionTableList> collisionTables;

    // Counters and marks of the passes.
    int warnings = 0;
    int errors = 0;
    bool corrupted = false;
    bool oneShotError = false;
    std::unordered_set<int> frameIds;
    int scheduleTableNumber = -1;
    int scheduleEntryNumber = 0;
    NameTable names; ///< the identifier sets: each name's symbol per set
    RecordStore<Symbol> symbols; ///< every symbol of the run; sets and identifiers only point here

    /// The encoding records, numbered from 1 by the names' entries.
    RecordStore<EncodingRecord> encodings;
    /// The names whose DBC form was reported as changed, each once per run.
    std::unordered_set<std::string> renamedNames;

    // The writer, its normalised version ("1" or "2") and the database writer, when one is registered.
    std::unique_ptr<VWriteInterface> writer;
    std::string normalisedVersion;
    bool lin2Sections = false;
    bool reportingError = false; ///< the error reporter is making the writer: the text was not read whole
    DatabaseWriterFactory databaseWriter;

    std::unique_ptr<MessageLog> log;
    std::string lastLogText;
    std::string errorLogPath; ///< the error log of the last run that had errors; kept after the run
    bool errorLogs = true; ///< runs without a database writer write an error log (SetErrorLogs)
};

extern RunState gRunState;
inline RunState& runState()
{
    return gRunState;
}

/// The run's message log, made on first use.
MessageLog& messageLog();
/// The encoding record of name, or null while it has none.
EncodingRecord* encodingRecordOf(const NameEntry& name);
/// The encoding record of name, made on first use.
EncodingRecord& encodingRecordFor(NameEntry& name);
/// A symbol record owned by the run.
Symbol* newSymbol(std::string_view name);
Symbol* newSymbol(NameEntry& name);
/// Section flag by index; index 3 and those past 22 read as 0.
int sectionFlag(int index);
void SetSectionFlag(int index);
/// A warning of the parser: a message and one more warning.
void PutWarning(const std::string& text);
/// Frees the storage that the name and symbol records keep between runs; only between runs.
void releaseRunStorage();
/// Ends the run: identifier sets, tree, declaration lists, writer, message log and marks go, and the
/// line counter returns to 1. The database writer stays registered.
int cleanupRun();

} // namespace zorov_ldf
