/*
 * Drives a conversion run from LDF text to written output, with the tree, source, counters and
 * logs held in the shared RunState. ParseFile clears what an earlier run left, loads the text and
 * parses it. PrintDB or PrintDBToSink then checks the tree, passes it to the run's writer, lets
 * that writer produce its output and ends the run. LDFReportError records an error and cleans up
 * the run itself. A database writer factory must be set before ParseFile, because it decides how
 * errors are reported, and it is dropped when the run ends.
 */
#include "zorov/ldf/converter.h"

#include "zorov/ldf/internal/converter_internal.h"
#include "zorov/ldf/internal/ldf_reader.h"
#include "zorov/ldf/internal/ldf_scanner.h"
#include "zorov/ldf/internal/node_pool.h"
#include "zorov/ldf/internal/parser_actions.h"
#include "zorov/ldf/internal/write_interface.h"

#include "platform/files/atomic_save.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <system_error>

namespace zorov_ldf {

namespace {

constexpr const char* kMemoryPrefix = "DMP::LDF::";
constexpr const char* kDatabaseOutput = "Zurividid";
// Logged for any failed allocation that reaches ParseFile or the print functions, not just one in
// the scanner.
constexpr const char* kScannerMemoryText = "fatal error - scanner input buffer overflow";

// Null selects runTreeLessLdfReader; fault::useParser puts another parser in its place.
int (*gParser)(ParseContext&) = nullptr;

// Writes the text in blocks: the lines the writer makes in the block it lends, and each call's
// pieces gathered, all written before the call returns. A piece of a block's size or more needs no
// copy of its own.
class SaveSink final : public OutputSink
{
public:
    explicit SaveSink(platform::files::AtomicSave& save)
        : mSave(save)
    {
    }
    // Goes past the block without breaking the order, because writePieces and commit both leave
    // the block empty.
    void write(const std::string& text) override { mSave.write(text); }
    void writePieces(std::span<const std::string_view> pieces) override
    {
        for (const std::string_view piece : pieces) {
            // Also empties the block ahead of a piece that is written directly, so the pieces keep
            // their order. Afterwards a smaller piece is sure to fit.
            if (piece.size() > kBlock - mUsed)
                flush();
            if (piece.size() >= kBlock) {
                mSave.write(piece);
            } else {
                std::memcpy(block() + mUsed, piece.data(), piece.size());
                mUsed += piece.size();
            }
        }
        // The next lend hands out the block from its start, so nothing may stay gathered in it.
        flush();
    }
    std::span<char> lend(std::size_t size) override
    {
        // An empty span tells the writer that this size cannot be lent; otherwise it gets the
        // whole block, even if it asked for less.
        if (size > kBlock)
            return {};
        return { block(), kBlock };
    }
    void commit(std::size_t used) override
    {
        // Capped so that flush cannot read past the block. Must follow a lend, which is what
        // allocates the block.
        mUsed = std::min(used, kBlock);
        flush();
    }

private:
    static constexpr std::size_t kBlock = std::size_t { 1 } << 20;
    char* block()
    {
        if (!mBlock)
            mBlock = std::make_unique_for_overwrite<char[]>(kBlock);
        return mBlock.get();
    }
    void flush()
    {
        const std::size_t used = mUsed;
        // Reset before the write, so an exception from it does not leave the same bytes to be
        // written again.
        mUsed = 0;
        if (used > 0)
            mSave.write(mBlock.get(), used);
    }

    platform::files::AtomicSave& mSave;
    std::unique_ptr<char[]> mBlock;
    std::size_t mUsed = 0;
};

// A source line or token as the error log echoes it: at most kEchoLimit bytes, cut at a
// character boundary and marked, so one huge line cannot flood the log.
constexpr std::size_t kEchoLimit = 1000;

std::string echoed(std::string_view text)
{
    if (text.size() <= kEchoLimit)
        return std::string(text);
    std::size_t end = kEchoLimit;
    // text[end] is the first byte dropped. While it is a UTF-8 continuation byte the cut moves
    // back: a two-byte character at 999 and 1000 moves it to 999, so the character goes as a
    // whole.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + " ...";
}

// The source lines before the error and the caret line under the last one read.
void writeErrorContext(MessageLog& log, const std::string& text)
{
    RunState& run = runState();
    const int line = run.line;
    log.append("\nError Line " + std::to_string(line) + " :: " + echoed(text) + "\nCharacters read : " + ">>"
        + echoed(run.tokenText) + "<<" + "\n");
    // Index 0 is the line being read and 4 the oldest. For a text in memory all stay empty.
    std::array<std::string_view, 5> lines {};
    if (!run.source.inMemory())
        lines = run.source.contextLines(run.readPosition);
    log.append("Error context: ");
    for (int back = 4; back >= 0; --back)
        log.append("\nLine " + std::to_string(line - back) + " >>\t" + echoed(lines[back]));
    // With nothing read of the current line, the carets go under the line before it.
    const bool current = !lines[0].empty();
    const int caretLine = current ? line : line - 1;
    const std::size_t length = current ? lines[0].size() : lines[1].size();
    // The carets cover the last three characters: a length of 10 gives column 8, 7 blanks and
    // carets at 8 to 10. The blanks stop at 999.
    const std::size_t column = length < 3 ? 0 : length - 2;
    const std::size_t blanks = column > 1 ? std::min<std::size_t>(column, 1000) - 1 : 0;
    log.append("\nLine " + std::to_string(caretLine) + " >>\t" + std::string(blanks, ' ') + "^^^" + "\n");
}

// Checks the tree and hands it to the run's writer (header, check pass, write pass, third pass).
VWriteInterface& runPasses(const char* manufacturerText)
{
    RunState& run = runState();
    VWriteInterface& writer = GetWriter();
    writer.DBWriteDBHeader(manufacturerText ? manufacturerText : "");
    if (VNT_LIN_description_file* root = run.root.get()) {
        // The whole tree is checked before any of it is written, since the write pass releases
        // nodes as it goes.
        root->PassVisit([](VGNode* node, VGNode* parent) { node->Check(parent); }, root);
        // From here the tree only shrinks: sections written go, and their memory with them.
        startNodeRelease();
        root->WritePassReleasing([](VGNode* node, VGNode* parent) { node->Write(parent); });
        // Only frames do something in the third pass.
        if (root->frames)
            root->frames->PassVisit([](VGNode* node, VGNode* parent) { node->WriteSecond(parent); }, root);
    }
    return writer;
}

// The result comes in by value, so callers read the error count before the cleanup. The factory is
// dropped too; the next database run has to set it again.
int endRun(int result)
{
    cleanupRun();
    runState().databaseWriter = nullptr;
    return result;
}

// endRun after the passes: nothing of the run is in use any more, so its storage goes too.
int finishRun(int result)
{
    endRun(result);
    releaseRunStorage();
    return result;
}

int failedRun()
{
    RunState& run = runState();
    messageLog().message(kScannerMemoryText);
    // Counted here so that the caller cannot take the failed run for a success.
    ++run.errors;
    const int errors = run.errors;
    return endRun(errors);
}

} // namespace

void fault::useParser(int (*parser)(ParseContext&))
{
    gParser = parser;
}

void SetErrorLogs(bool on)
{
    runState().errorLogs = on;
}

std::string ErrorLogPath()
{
    return runState().errorLogPath;
}

int LDFReportError(const std::string& text, const std::string* nearText, int kind, int line)
{
    RunState& run = runState();
    if (!run.databaseWriter) {
        MessageLog& log = messageLog();
        writeErrorContext(log, text);
        // Without a database writer the error counts here and again in ParseFile when the parser
        // returns a positive result, which makes two; with one, only ParseFile counts it.
        ++run.errors;
        log.flush();
        run.errorLogPath = log.filePath();
    }
    // Done after the log was written, so the log echoes the scanner's token while the writer gets
    // nearText.
    if (nearText) {
        run.nearText = *nearText;
        run.tokenText = run.nearText;
    }
    if (line != 1)
        run.line = line;
    if (LDFIsTokenNameText(text))
        kind = 5;
    run.reportingError = true;
    GetWriter().DBWriteError(text, run.line, std::string(run.tokenText), kind);
    return endRun(0);
}

void SetDatabaseWriterFactory(DatabaseWriterFactory factory)
{
    runState().databaseWriter = std::move(factory);
}

int ParseFile(const char* path)
{
    return ParseFile(path, nullptr);
}

int ParseFile(const char* path, std::optional<std::string>* fileText)
{
    // Emptied first, so a run that fails early does not leave an earlier file's bytes.
    if (fileText)
        fileText->reset();
    RunState& run = runState();
    try {
        cleanupRun();
        startNodeReuse();
        run.lastLogText.clear();
        run.errorLogPath.clear();
        run.warnings = 0;
        // The folder has to be set before parsing, because LDFReportError flushes the log in the
        // middle of it.
        if (!run.databaseWriter && run.errorLogs)
            messageLog().keepInFolder(userTemporaryFolder());
        run.errors = 0;
        run.declarations = std::make_unique<DeclarationList>();
        run.collisionTables = std::make_unique<CollisionTableList>();
        const std::string source = path ? path : "";
        // The library's names lack the "LDF::" part, so "DMP::LDF::7" is looked up as "DMP::7".
        const bool loaded = source.starts_with(kMemoryPrefix)
            ? run.source.loadMemory("DMP::" + source.substr(std::strlen(kMemoryPrefix)))
            : run.source.loadFile(source);
        if (!loaded) {
            messageLog().append("Cannot open |" + source + "| for read\n");
            ++run.errors;
            return run.errors;
        }
        LdfScanner scanner;
        scanner.restart(run.source.text());
        ParseContext context(scanner);
        const int result = gParser ? gParser(context) : runTreeLessLdfReader(context);
        if (result > 0)
            ++run.errors;
        // Cleared before the source text is handed over or dropped, so no token text outlasts it.
        run.tokenText = {};
        if (fileText && !run.source.inMemory())
            fileText->emplace(run.source.takeText());
        else
            run.source.clear();
        return run.errors;
    } catch (const std::bad_alloc&) {
        return failedRun();
    }
}

int PrintDBToSink(OutputSink* sink, const char* manufacturerText)
{
    try {
        VWriteInterface& writer = runPasses(manufacturerText);
        // A corrupt conversion gets no output, but DBWriteFile still runs and its failure still
        // counts.
        writer.setOutput(runState().corrupted ? nullptr : sink);
        if (writer.DBWriteFile() > 0)
            ++runState().errors;
        return finishRun(runState().errors);
    } catch (const std::bad_alloc&) {
        return failedRun();
    }
}

int PrintDB(const char* outputPath, const char* manufacturerText)
{
    RunState& run = runState();
    try {
        const std::string path = outputPath ? outputPath : "";
        VWriteInterface& writer = runPasses(manufacturerText);
        // The database writer's own result is returned here, not the run's error count.
        if (path == kDatabaseOutput)
            return finishRun(writer.DBWriteFile());
        // Decided before the save is created, so a corrupt conversion does not touch the output
        // path.
        if (run.corrupted) {
            writer.setOutput(nullptr);
            if (writer.DBWriteFile() > 0)
                ++run.errors;
            return finishRun(run.errors);
        }
        std::unique_ptr<platform::files::AtomicSave> save;
        try {
            save = std::make_unique<platform::files::AtomicSave>(path);
        } catch (const std::system_error&) {
            messageLog().append("Cannot open |" + path + "| for write\n");
            ++run.warnings;
            ++run.errors;
            return finishRun(run.errors);
        }
        SaveSink sink(*save);
        writer.setOutput(&sink);
        const int written = writer.DBWriteFile();
        // The sink is local to this function, so the writer must not keep its address.
        writer.setOutput(nullptr);
        // Returns without the commit, so a failed write is not put in place as the output file.
        if (written > 0) {
            ++run.errors;
            return finishRun(run.errors);
        }
        try {
            save->commit();
        } catch (const std::system_error&) {
            messageLog().append("Cannot close |" + path + "| \n");
            ++run.errors;
        }
        return finishRun(run.errors);
    } catch (const std::bad_alloc&) {
        return failedRun();
    }
}

std::string PrintParseTree()
{
    TreeDump dump;
    if (runState().root)
        runState().root->Print(dump, 0);
    return dump.text();
}

std::string RunMessages()
{
    const RunState& run = runState();
    // Joins the text kept from the log with that of the log still open, if there is one.
    return run.lastLogText + (run.log ? run.log->text() : std::string());
}

} // namespace zorov_ldf
