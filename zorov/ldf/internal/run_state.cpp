#include "zorov/ldf/internal/run_state.h"

#include "zorov/ldf/internal/write_interface.h"

namespace zorov_ldf {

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

Symbol* newSymbol(std::string name)
{
    Symbol& symbol = runState().symbols.emplace_back();
    symbol.name = std::move(name);
    return &symbol;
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

int cleanupRun()
{
    RunState& run = runState();
    run.frameIds.clear();
    for (auto& set : run.sets)
        set.clear();
    run.root.reset();
    run.declarations.reset();
    run.collisionTables.reset();
    run.writer.reset();
    run.normalisedVersion.clear();
    run.lin2Sections = false;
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
    run.valueDescriptions.clear();
    run.encodingTexts.clear();
    run.scaleOffsets.clear();
    run.representations.clear();
    run.protocolVersion.clear();
    run.languageVersion.clear();
    run.masterName.clear();
    run.pidCounter = 0;
    run.scheduleMark = 0;
    run.line = 1;
    run.tokenText = {};
    run.source.clear();
    run.readPosition = 0;
    return 0;
}

} // namespace zorov_ldf
