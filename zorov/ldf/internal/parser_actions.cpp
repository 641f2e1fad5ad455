#include "zorov/ldf/internal/parser_actions.h"

#include "zorov/ldf/internal/converter_internal.h"
#include "zorov/ldf/internal/ldf_scanner.h"
#include "zorov/ldf/syntax_error.h"

#include "ldf_parser.h"

#include <memory>

namespace zorov_ldf {

namespace {

template <class T> std::unique_ptr<T> take(VGNode* node)
{
    return std::unique_ptr<T>(static_cast<T*>(node));
}

// Ownership of every value an action gets, so that a failed action leaves nothing behind.
struct Owned
{
    explicit Owned(std::initializer_list<VGNode*> nodes)
    {
        for (VGNode* node : nodes)
            held.emplace_back(node);
    }
    std::vector<std::unique_ptr<VGNode>> held;
};

const std::string& nameOf(VGNode* identifier)
{
    return static_cast<VGIdentifier*>(identifier)->name();
}

std::unique_ptr<VGString> commandText(VGNode* keyword)
{
    auto identifier = take<VGIdentifier>(keyword);
    return std::make_unique<VGString>(identifier ? identifier->name() : std::string());
}

} // namespace

// ---- declaration operations

bool LDFDeclare(const std::string& name, int kind, int value, int line)
{
    RunState& run = runState();
    if (!run.declarations)
        return true;
    if (run.declarations->Declare({ name, kind, value, line }) != 0) {
        LDFReportError("Identifier Not Unique", &name, 1, line);
        return false;
    }
    return true;
}

bool LDFCheckDeclared(const std::string& name, int kind)
{
    RunState& run = runState();
    if (!run.declarations || run.declarations->IsDeclared(name, kind))
        return true;
    LDFReportError("Identifier Not Defined", &name, 2, 1);
    return false;
}

bool LDFCheckJ2602Language()
{
    RunState& run = runState();
    if (run.languageVersion == "J2602_3_1.0")
        return true;
    const std::string language = run.languageVersion;
    LDFReportError("LDF J2602 Grammar and language Version do not match", &language, 6, 1);
    return false;
}

bool LDFCheckPidCount(int count)
{
    if (count == 4)
        return true;
    const std::string nearText = "Wrong number of PIDs";
    LDFReportError("There have to be four pids", &nearText, 0, 1);
    return false;
}

bool LDFCheckReservedIds()
{
    RunState& run = runState();
    if (!run.declarations || !run.declarations->reservedIdUsed())
        return true;
    const std::string name = run.declarations->reservedName();
    LDFReportError(
        "Reserved ID used for non diagnostic frames but diagnostic frames in schedule tables found", &name, 3,
        run.declarations->reservedLine());
    return false;
}

bool LDFCheckCollisionTables()
{
    RunState& run = runState();
    if (!run.collisionTables || run.collisionTables->AllReferencedTablesDeclared())
        return true;
    const std::string name = run.collisionTables->missingName();
    LDFReportError("Identifier Not Defined", &name, 2, run.collisionTables->missingLine());
    return false;
}

void LDFAddScheduleTableName(const std::string& name)
{
    RunState& run = runState();
    if (run.collisionTables)
        run.collisionTables->declare(name);
}

// ---- the parse context

int ParseContext::scan(VGNode** value)
{
    try {
        return mScanner.LDFScan(value);
    } catch (const std::bad_alloc&) {
        // The scanner could not keep its token: the error is reported here, and the token that
        // no rule accepts ends the parse without a second report.
        failed = true;
        LDFReportError("fatal error - scanner input buffer overflow", nullptr, 0, 1);
        *value = nullptr;
        return LDF_TOKEN_unexpexted_char;
    }
}

void ParseContext::syntaxError(std::span<const std::string_view> expected)
{
    if (failed)
        return;
    std::string text;
    try {
        text = syntaxErrorText(expected);
    } catch (const std::bad_alloc&) {
        text = "parse error; also virtual memory exceeded";
    }
    LDFReportError(text, nullptr, 0, 1);
}

void ParseContext::stackOverflow()
{
    LDFReportError(kParserStackOverflowText, nullptr, 0, 1);
}

// ---- actions

VGNode* ParserActions::fail()
{
    mContext.failed = true;
    return nullptr;
}

VGNode* ParserActions::prepend(VGNode* element, VGNode* list)
{
    static_cast<VGNodeList*>(list)->InsertFront(std::unique_ptr<VGNode>(element));
    return list;
}

VGNode* ParserActions::prependIdentifier(VGNode* element, VGNode* list)
{
    static_cast<VGIdentifierList*>(list)->InsertFront(take<VGIdentifier>(element));
    return list;
}

VGNode* ParserActions::file(VGNode* protocol, VGNode* language, VGNode* speed, VGNode* channel, VGNode* nodes,
    VGNode* composition, VGNode* diagnosticAddresses, VGNode* signals, VGNode* dynamicIds, VGNode* frames,
    VGNode* sporadic, VGNode* eventTriggered, VGNode* diagnosticFrames, VGNode* nodeAttributes,
    VGNode* scheduleTables, VGNode* signalGroups, VGNode* encodingTypes, VGNode* representations)
{
    auto root = std::make_unique<VNT_LIN_description_file>();
    root->protocolVersion = take<VGString>(protocol);
    root->languageVersion = take<VGString>(language);
    root->bitRate = take<VGIntegerOrReal>(speed);
    root->channelName = take<VGString>(channel);
    root->nodes = take<VNT_Node_def>(nodes);
    root->composition = take<VGNode_node_composition_defList>(composition);
    root->diagnosticAddresses = take<VGDiag_addr_defList>(diagnosticAddresses);
    root->signals = take<VGSignal_defsList>(signals);
    root->dynamicFrameIds = take<VNT_INNER_dynamic_frame_ids>(dynamicIds);
    root->frames = take<VGFrame_defList>(frames);
    root->sporadicFrames = take<VGSporadic_frame_slots_defList>(sporadic);
    root->eventTriggeredFrames = take<VGEvent_triggered_frame_defList>(eventTriggered);
    root->diagnosticFrames = take<VNT_Diag_frame_def>(diagnosticFrames);
    root->nodeAttributes = take<VGNode_attributes_defList>(nodeAttributes);
    root->scheduleTables = take<VGSchedule_table_defList>(scheduleTables);
    root->signalGroups = take<VGSignal_groups_defList>(signalGroups);
    root->encodingTypes = take<VGSignal_encoding_type_defList>(encodingTypes);
    root->representations = take<VGSignal_representation_defList>(representations);
    runState().root = std::move(root);
    return nullptr;
}

VGNode* ParserActions::protocolVersion(VGNode* text)
{
    runState().protocolVersion = static_cast<VGString*>(text)->text;
    SetSectionFlag(kFlagProtocolVersion);
    return text;
}

VGNode* ParserActions::languageVersion(VGNode* text)
{
    runState().languageVersion = static_cast<VGString*>(text)->text;
    SetSectionFlag(kFlagLanguageVersion);
    return text;
}

VGNode* ParserActions::versionFromReal(VGNode* real)
{
    return LDFVersionTextFromReal(take<VGReal>(real)).release();
}

VGNode* ParserActions::speed(VGNode* number)
{
    SetSectionFlag(kFlagSpeed);
    return number;
}

VGNode* ParserActions::channelName(VGNode* text)
{
    SetSectionFlag(kFlagChannelName);
    return text;
}

VGNode* ParserActions::number(VGNode* intOrReal)
{
    return makeIntegerOrReal(std::unique_ptr<VGNode>(intOrReal)).release();
}

VGNode* ParserActions::section(VGNode* node, int flag)
{
    SetSectionFlag(flag);
    return node;
}

VGNode* ParserActions::nodes(
    VGNode* master, VGNode* timeBase, VGNode* jitter, VGNode* factors, VGNode* slaves)
{
    auto node = std::make_unique<VNT_Node_def>();
    node->master = take<VGIdentifier>(master);
    node->timeBase = take<VGIntegerOrReal>(timeBase);
    node->jitter = take<VGIntegerOrReal>(jitter);
    node->factors = take<VGJ2602_frame_factors>(factors);
    node->slaves = take<VGNodeNameList>(slaves);
    runState().masterName = node->master->name();
    SetSectionFlag(kFlagNodes);
    return node.release();
}

VGNode* ParserActions::frameFactors(VGNode* bits, VGNode* percent)
{
    Owned owned { bits, percent };
    if (!LDFCheckJ2602Language())
        return fail();
    const double tolerance = percent ? static_cast<VGIntegerOrReal*>(percent)->value : 40.0;
    return new VGJ2602_frame_factors(static_cast<VGIntegerOrReal*>(bits)->value, tolerance);
}

VGNode* ParserActions::declare(VGNode* name, int kind)
{
    auto identifier = take<VGIdentifier>(name);
    if (!LDFDeclare(identifier->name(), kind, 0, runState().line))
        return fail();
    return identifier.release();
}

VGNode* ParserActions::checkDeclared(VGNode* name, int kind)
{
    auto identifier = take<VGIdentifier>(name);
    if (!LDFCheckDeclared(identifier->name(), kind))
        return fail();
    return identifier.release();
}

VGNode* ParserActions::configuration(VGNode* name, VGNode* compositeNodes)
{
    auto node = std::make_unique<VNT_INNER_configuration_nodes>();
    node->name = take<VGIdentifier>(name);
    node->compositeNodes = take<VGNode_composite_node_defList>(compositeNodes);
    return node.release();
}

VGNode* ParserActions::compositeNode(VGNode* name, VGNode* logicalNodes)
{
    auto node = std::make_unique<VNT_INNER_composite_nodes>();
    node->name = take<VGIdentifier>(name);
    node->logicalNodes = take<VGNode_functional_node_defList>(logicalNodes);
    return node.release();
}

VGNode* ParserActions::diagnosticAddress(VGNode* nodeName, VGNode* address)
{
    auto node = std::make_unique<VNT_INNER_Diag_addr_def>();
    node->node = take<VGIdentifier>(nodeName);
    node->address = take<VGInt>(address);
    return node.release();
}

VGNode* ParserActions::signal(
    VGNode* name, VGNode* size, VGNode* initValue, VGNode* publisher, VGNode* subscribers, VGNode* initBytes)
{
    auto node = std::make_unique<VNT_INNER_signal_def>();
    node->name = take<VGIdentifier>(name);
    node->size = take<VGInt>(size);
    node->initValue = take<VGInt>(initValue);
    node->publisher = take<VGIdentifier>(publisher);
    node->subscribers = take<VGSubscribed_byList>(subscribers);
    node->initBytes = take<VGSignal_byte_array_defList>(initBytes);
    return node.release();
}

VGNode* ParserActions::initBytes(VGNode* first)
{
    SetSectionFlag(kFlagByteArraySignal);
    return nodeList<VGSignal_byte_array_defList>(first);
}

VGNode* ParserActions::dynamicFrames(VGNode* ids)
{
    auto node = std::make_unique<VNT_INNER_dynamic_frame_ids>();
    node->ids = take<VGDynamic_frame_ids_defList>(ids);
    RunState& run = runState();
    if (run.declarations && node->ids) {
        for (const auto& id : node->ids->elements)
            run.declarations->dynamicIds.push_back(static_cast<VGInt*>(id.get())->low());
    }
    SetSectionFlag(kFlagDynamicFrames);
    return node.release();
}

VGNode* ParserActions::frameName(VGNode* name)
{
    runState().frameNameLine = runState().line;
    return name;
}

VGNode* ParserActions::frame(VGNode* name, VGNode* id, VGNode* publisher, VGNode* size, VGNode* signals)
{
    auto node = std::make_unique<VNT_INNER_Frame_def>();
    node->name = take<VGIdentifier>(name);
    node->id = take<VGInt>(id);
    node->publisher = take<VGIdentifier>(publisher);
    node->size = take<VGInt>(size);
    node->signals = take<VGSignal_name_and_signal_offsetList>(signals);
    if (!LDFDeclare(node->name->name(), kDeclFrame, node->id->low(), runState().frameNameLine))
        return fail();
    return node.release();
}

VGNode* ParserActions::frameSignal(VGNode* signal, VGNode* offset)
{
    auto node = std::make_unique<VNT_INNER_signal_name_and_signal_offset>();
    node->signal = take<VGIdentifier>(signal);
    node->offset = take<VGInt>(offset);
    return node.release();
}

VGNode* ParserActions::sporadicFrameName(VGNode* name)
{
    auto identifier = take<VGIdentifier>(name);
    RunState& run = runState();
    if (!LDFDeclare(identifier->name(), kDeclFrame, -1, run.line))
        return fail();
    if (run.declarations)
        run.declarations->Declare({ identifier->name(), kDeclSporadicFrame, 0, run.line });
    return identifier.release();
}

VGNode* ParserActions::sporadicFrame(VGNode* name, VGNode* frames)
{
    auto node = std::make_unique<VNT_INNER_sporadic_frames>();
    node->name = take<VGIdentifier>(name);
    node->frames = take<VGSporadic_frames_defList>(frames);
    return node.release();
}

VGNode* ParserActions::eventTriggeredFrame(VGNode* name, VGNode* table, VGNode* id, VGNode* frames)
{
    auto node = std::make_unique<VNT_INNER_Event_triggered_frame_def>();
    node->name = take<VGIdentifier>(name);
    node->collisionTable = take<VGIdentifier>(table);
    node->id = take<VGInt>(id);
    node->frames = take<VGFrameNameList>(frames);
    if (!LDFDeclare(node->name->name(), kDeclFrame, node->id->low(), runState().line))
        return fail();
    return node.release();
}

VGNode* ParserActions::collisionTable(VGNode* name)
{
    RunState& run = runState();
    if (run.collisionTables)
        run.collisionTables->reference(nameOf(name), run.line);
    return name;
}

VGNode* ParserActions::eventAssociatedFrame(VGNode* name)
{
    auto identifier = take<VGIdentifier>(name);
    if (!LDFCheckDeclared(identifier->name(), kDeclFrame))
        return fail();
    RunState& run = runState();
    if (run.declarations && run.declarations->IsSporadicFrame(identifier->name())) {
        LDFReportError("The ETF is associated with sporadic frames", &identifier->name(), 4, 1);
        return fail();
    }
    return identifier.release();
}

// The two diagnostic frames exist: "MasterReq" (60) and "SlaveResp" (61), as unconditional frames.
static VNT_Diag_frame_def* makeDiagnosticFrames()
{
    auto node = std::make_unique<VNT_Diag_frame_def>();
    node->masterReq = std::make_unique<VGIdentifier>(newSymbol("MasterReq"));
    node->slaveResp = std::make_unique<VGIdentifier>(newSymbol("SlaveResp"));
    node->masterReq->Bind(kSymFrame);
    node->slaveResp->Bind(kSymFrame);
    node->masterReq->symbol()->messageId = 60;
    node->slaveResp->symbol()->messageId = 61;
    return node.release();
}

VGNode* ParserActions::impliedDiagnosticFrames()
{
    const std::string& version = runState().protocolVersion;
    if (version == "1.1" || version == "1.0")
        return nullptr;
    return makeDiagnosticFrames();
}

VGNode* ParserActions::diagnosticFrames()
{
    SetSectionFlag(kFlagDiagnosticFrames);
    return makeDiagnosticFrames();
}

VGNode* ParserActions::attributesNode(VGNode* name)
{
    auto identifier = take<VGIdentifier>(name);
    if (!LDFCheckDeclared(identifier->name(), kDeclNode)
        || !LDFDeclare(identifier->name(), kDeclNodeAttributes, 0, runState().line))
        return fail();
    return identifier.release();
}

VGNode* ParserActions::nodeProtocol(VGNode* value)
{
    if (auto* real = nodeAs<VGReal>(value)) {
        auto node = makeStringOrFloat(real->value);
        delete value;
        return node.release();
    }
    auto text = take<VGString>(value);
    return makeStringOrFloat(text->text).release();
}

VGNode* ParserActions::productId(VGNode* supplier, VGNode* function, VGNode* variant)
{
    auto node = std::make_unique<VGProduct_id>();
    node->supplier = take<VGInt>(supplier);
    node->function = take<VGInt>(function);
    node->variant = take<VGInt>(variant);
    return node.release();
}

VGNode* ParserActions::configurableFrame(VGNode* frame, VGNode* id)
{
    auto node = std::make_unique<VNT_INNER_configurable_frames>();
    node->frame = take<VGIdentifier>(frame);
    node->id = take<VGInt>(id);
    node->idMissing = node->id ? 0 : 1;
    if (!LDFCheckDeclared(node->frame->name(), kDeclFrame))
        return fail();
    return node.release();
}

VGNode* ParserActions::j2602Item(VGNode* value)
{
    if (!LDFCheckJ2602Language()) {
        delete value;
        return fail();
    }
    return value;
}

VGNode* ParserActions::nodeAttributes(VGNode* nodeName, VGNode* protocol, VGNode* nad, VGNode* initialNad,
    VGNode* product, VGNode* responseError, VGNode* faultStateSignals, VGNode* p2Min, VGNode* stMin,
    VGNode* nAsTimeout, VGNode* nCrTimeout, VGNode* configurableFrames, VGNode* responseTolerance,
    VGNode* wakeupTime, VGNode* poweronTime)
{
    auto node = std::make_unique<VNT_INNER_node_attributes>();
    node->node = take<VGIdentifier>(nodeName);
    node->protocol = take<VGStringOrFloat>(protocol);
    node->configuredNad = take<VGInt>(nad);
    node->initialNad = take<VGInt>(initialNad);
    node->productId = take<VGProduct_id>(product);
    node->responseError = take<VGIdentifier>(responseError);
    node->faultStateSignals = take<VGFault_state_signals_defList>(faultStateSignals);
    node->p2Min = take<VGIntegerOrReal>(p2Min);
    node->stMin = take<VGIntegerOrReal>(stMin);
    node->nAsTimeout = take<VGIntegerOrReal>(nAsTimeout);
    node->nCrTimeout = take<VGIntegerOrReal>(nCrTimeout);
    node->configurableFrames = take<VGConfigurable_frames_defList>(configurableFrames);
    node->responseTolerance = take<VGIntegerOrReal>(responseTolerance);
    node->wakeupTime = take<VGInt>(wakeupTime);
    node->poweronTime = take<VGInt>(poweronTime);
    return node.release();
}

VGNode* ParserActions::scheduleTables(VGNode* tables)
{
    if (tables) {
        if (!LDFCheckCollisionTables()) {
            delete tables;
            return fail();
        }
        SetSectionFlag(kFlagScheduleTables);
    }
    return tables;
}

VGNode* ParserActions::scheduleTableName(VGNode* name)
{
    auto identifier = take<VGIdentifier>(name);
    if (!LDFDeclare(identifier->name(), kDeclScheduleTable, 0, runState().line))
        return fail();
    LDFAddScheduleTableName(identifier->name());
    return identifier.release();
}

VGNode* ParserActions::scheduleTable(VGNode* name, VGNode* commands)
{
    auto node = std::make_unique<VNT_INNER_Schedule_table_def>();
    node->name = take<VGIdentifier>(name);
    node->commands = take<VGSchedtab_command_List>(commands);
    RunState& run = runState();
    node->mark = run.scheduleMark;
    run.scheduleMark = 0;
    return node.release();
}

VGNode* ParserActions::frameEntry(VGNode* frame, VGNode* delay)
{
    auto node = std::make_unique<VNT_INNER_frame_name_and_frame_time>();
    node->frame = take<VGIdentifier>(frame);
    node->delay = take<VGIntegerOrReal>(delay);
    return node.release();
}

bool ParserActions::commandAllowed(int mark)
{
    if (!LDFCheckReservedIds())
        return false;
    runState().scheduleMark = mark;
    return true;
}

VGNode* ParserActions::diagnosticCommand(VGNode* keyword, VGNode* delay)
{
    auto node = std::make_unique<VNT_INNER_schedtab_diag_com>();
    node->command = commandText(keyword);
    node->delay = take<VGIntegerOrReal>(delay);
    if (!commandAllowed(1))
        return fail();
    node->frameId = node->command->text == "MasterReq" ? 60 : node->command->text == "SlaveResp" ? 61 : 0;
    return node.release();
}

VGNode* ParserActions::assignFrameId(VGNode* keyword, VGNode* nodeName, VGNode* frame, VGNode* delay)
{
    auto node = std::make_unique<VNT_INNER_schedtab_AssignOrUnassignFrameId_com>();
    node->command = commandText(keyword);
    node->node = take<VGIdentifier>(nodeName);
    node->frame = take<VGIdentifier>(frame);
    node->delay = take<VGIntegerOrReal>(delay);
    if (!commandAllowed(2))
        return fail();
    return node.release();
}

VGNode* ParserActions::assignedFrame(VGNode* name)
{
    auto identifier = take<VGIdentifier>(name);
    if (!LDFCheckDeclared(identifier->name(), kDeclFrame))
        return fail();
    RunState& run = runState();
    if (run.declarations && run.declarations->IsDeclared(identifier->name(), kDeclSporadicFrame)) {
        LDFReportError("Sporadic Frame in Assign ID Command", &identifier->name(), 7, 1);
        return fail();
    }
    return identifier.release();
}

VGNode* ParserActions::assignNad(
    VGNode* keyword, VGNode* initialNad, VGNode* supplier, VGNode* function, VGNode* newNad, VGNode* delay)
{
    auto node = std::make_unique<VNT_INNER_schedtab_assignNAD_com>();
    node->command = commandText(keyword);
    node->initialNad = take<VGInt>(initialNad);
    node->supplier = take<VGInt>(supplier);
    node->function = take<VGInt>(function);
    node->newNad = take<VGInt>(newNad);
    node->delay = take<VGIntegerOrReal>(delay);
    if (!commandAllowed(2))
        return fail();
    return node.release();
}

VGNode* ParserActions::assignNadForNode(VGNode* keyword, VGNode* nodeName, VGNode* delay)
{
    auto node = std::make_unique<VNT_INNER_schedtab_assignNAD_com>();
    node->command = commandText(keyword);
    node->node = take<VGIdentifier>(nodeName);
    node->delay = take<VGIntegerOrReal>(delay);
    if (!commandAllowed(2))
        return fail();
    return node.release();
}

VGNode* ParserActions::freeFormat(VGNode* keyword, std::array<VGNode*, 8> bytes, VGNode* delay)
{
    auto node = std::make_unique<VNT_INNER_schedtab_FreeFormat_com>();
    node->command = commandText(keyword);
    node->delay = take<VGIntegerOrReal>(delay);
    node->data = std::make_unique<VGFrameBytes>();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        node->data->bytes[i] = take<VGInt>(bytes[i])->low();
    if (!commandAllowed(2))
        return fail();
    return node.release();
}

VGNode* ParserActions::saveConfiguration(VGNode* keyword, VGNode* nodeName, VGNode* delay)
{
    auto node = std::make_unique<VNT_INNER_schedtab_SaveConfiguration>();
    node->command = commandText(keyword);
    node->node = take<VGIdentifier>(nodeName);
    node->delay = take<VGIntegerOrReal>(delay);
    if (!commandAllowed(2))
        return fail();
    return node.release();
}

VGNode* ParserActions::conditionalChangeNad(VGNode* keyword, std::array<VGNode*, 6> values, VGNode* delay)
{
    auto node = std::make_unique<VNT_INNER_schedtab_ConditionalChangeNAD>();
    node->command = commandText(keyword);
    node->delay = take<VGIntegerOrReal>(delay);
    for (std::size_t i = 0; i < values.size(); ++i)
        node->values[i] = take<VGInt>(values[i]);
    if (!commandAllowed(2))
        return fail();
    return node.release();
}

VGNode* ParserActions::dataDump(
    VGNode* keyword, VGNode* nodeName, std::array<VGNode*, 5> values, VGNode* delay)
{
    auto node = std::make_unique<VNT_INNER_schedtab_DataDump>();
    node->command = commandText(keyword);
    node->node = take<VGIdentifier>(nodeName);
    node->delay = take<VGIntegerOrReal>(delay);
    for (std::size_t i = 0; i < values.size(); ++i)
        node->values[i] = take<VGInt>(values[i]);
    if (!commandAllowed(2))
        return fail();
    return node.release();
}

VGNode* ParserActions::assignFrameIdRange(
    VGNode* keyword, VGNode* nodeName, VGNode* startIndex, VGNode* pids, VGNode* delay)
{
    auto node = std::make_unique<VNT_INNER_schedtab_AssignFrameIdRange>();
    node->command = commandText(keyword);
    node->node = take<VGIdentifier>(nodeName);
    node->startIndex = take<VGInt>(startIndex);
    node->pids = take<VGPID_List>(pids);
    node->delay = take<VGIntegerOrReal>(delay);
    runState().pidCounter = 0;
    if (!commandAllowed(2))
        return fail();
    return node.release();
}

VGNode* ParserActions::pid(VGNode* value)
{
    ++runState().pidCounter;
    return value;
}

VGNode* ParserActions::pidList(VGNode* first)
{
    auto list = std::make_unique<VGPID_List>(std::unique_ptr<VGNode>(first));
    if (!LDFCheckPidCount(runState().pidCounter))
        return fail();
    return list.release();
}

VGNode* ParserActions::signalGroups(VGNode* groups)
{
    SetSectionFlag(kFlagSignalGroups);
    if (!groups)
        PutWarning("Warning: Signal Groups Definition has no Signal Groups.");
    return groups;
}

VGNode* ParserActions::signalGroup(VGNode* name, VGNode* size, VGNode* signals)
{
    auto node = std::make_unique<VNT_INNER_Signal_groups_def>();
    node->name = take<VGIdentifier>(name);
    node->size = take<VGInt>(size);
    node->signals = take<VGSignal_name_and_group_offsetList>(signals);
    node->name->symbol()->signalGroup = node.get();
    if (!node->signals)
        PutWarning("Warning: Signal Groups Definition has no Signals.");
    return node.release();
}

VGNode* ParserActions::groupSignal(VGNode* signal, VGNode* offset)
{
    auto node = std::make_unique<VNT_INNER_signal_name_and_group_offset>();
    node->signal = take<VGIdentifier>(signal);
    node->offset = take<VGInt>(offset);
    return node.release();
}

VGNode* ParserActions::encodingType(VGNode* name, VGNode* values)
{
    auto node = std::make_unique<VNT_INNER_signal_encoding_type_def>();
    node->name = take<VGIdentifier>(name);
    node->values = take<VGLogical_value_or_physical_rangeList>(values);
    return node.release();
}

VGNode* ParserActions::logicalValue(VGNode* value, VGNode* text)
{
    auto logical = std::make_unique<VNT_logical_value>();
    logical->value = take<VGInt>(value);
    logical->text = take<VGString>(text);
    auto node = std::make_unique<VNT_INNER_logical_value_or_physical_range>();
    node->logical = std::move(logical);
    return node.release();
}

VGNode* ParserActions::physicalRange(
    VGNode* minimum, VGNode* maximum, VGNode* scale, VGNode* offset, VGNode* unit)
{
    auto physical = std::make_unique<VNT_physical_range>();
    physical->minimum = take<VGInt>(minimum);
    physical->maximum = take<VGInt>(maximum);
    physical->scale = take<VGIntegerOrReal>(scale);
    physical->offset = take<VGIntegerOrReal>(offset);
    physical->unit = take<VGString>(unit);
    auto node = std::make_unique<VNT_INNER_logical_value_or_physical_range>();
    node->physical = std::move(physical);
    return node.release();
}

VGNode* ParserActions::markerValue()
{
    return new VNT_INNER_logical_value_or_physical_range();
}

VGNode* ParserActions::representation(VGNode* encoding, VGNode* first, VGNode* more)
{
    auto node = std::make_unique<VNT_INNER_Signal_representation_def>();
    node->encoding = take<VGIdentifier>(encoding);
    node->first = take<VGIdentifier>(first);
    node->more = take<VGSignal_or_group_nameList>(more);
    return node.release();
}

} // namespace zorov_ldf
