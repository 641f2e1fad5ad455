/*
 * Turns the values that the parser passes up into the syntax tree of an LDF file and checks names
 * on the way. A node that an action consumes is owned by the action, and failure is signalled
 * through ParserActions::fail(), which sets the flag held in ParseContext and returns null. Names
 * go through the declarations in the run state; a reference whose section still lies ahead is
 * queued and settled by resolvePending() once the awaited sections are read. Each section passes
 * sectionStart() and then sectionDone(), which hangs its node into the root. The file() action
 * must come last, since it settles the remaining checks and moves the root into the run state.
 */
#include "zorov/ldf/internal/parser_actions.h"

#include "zorov/ldf/internal/converter_internal.h"
#include "zorov/ldf/internal/ldf_scanner.h"
#include "zorov/ldf/lexical.h"
#include "zorov/ldf/syntax_error.h"

#include "ldf_syntax_tokens.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace zorov_ldf {

namespace {

constexpr const char* kNumberOutOfRange = "parse error, number out of range";
constexpr const char* kSporadicInEventFrame = "The ETF is associated with sporadic frames";
constexpr const char* kSporadicInAssignId = "Sporadic Frame in Assign ID Command";

// Bits of the header items that have no section flag.
constexpr int kStartedFileRevision = 23;
// These two positions share mStarted with the section flags, so they must differ from every
// section flag and stay below 32.
constexpr int kStartedByteOrder = 24;

// A flag is a bit position, not a mask: 3 becomes 8. It must lie between 0 and 31, because
// shifting an unsigned by its full width or more is undefined.
constexpr unsigned bit(int flag)
{
    return 1U << flag;
}

// The sections that can declare a name of each kind.
unsigned declaringSections(int kind)
{
    // A frame name can come from three sections, so a reference waits for all of those still ahead
    // and not just for the nearest one. The 0 for other kinds means that nothing can be awaited,
    // which makes referenced() report an undeclared name at once.
    switch (kind) {
    case kDeclNode:
        return bit(kFlagNodes) | bit(kFlagComposite);
    case kDeclSignal:
        return bit(kFlagSignals);
    case kDeclFrame:
        return bit(kFlagFrames) | bit(kFlagSporadicFrames) | bit(kFlagEventTriggeredFrames);
    default:
        return 0;
    }
}

// The token of each header item and section, for the report of one given twice.
const char* partTokenName(int flag)
{
    switch (flag) {
    case kFlagSpeed:
        return "TOKEN_LIN_speed";
    case kFlagChannelName:
        return "TOKEN_Channel_name";
    case kStartedFileRevision:
        return "TOKEN_LDF_file_revision";
    case kStartedByteOrder:
        // The inner quotes close and reopen the pair that reportRepeated() puts around the name,
        // so the report reads `TOKEN_LIN_sig_byte_order_big_endian' or
        // `TOKEN_LIN_sig_byte_order_little_endian' given twice.
        return "TOKEN_LIN_sig_byte_order_big_endian' or `TOKEN_LIN_sig_byte_order_little_endian";
    case kFlagNodes:
        return "TOKEN_Nodes";
    case kFlagComposite:
        return "TOKEN_composite";
    case kFlagDiagnosticAddresses:
        return "TOKEN_Diagnostic_addresses";
    case kFlagSignals:
        return "TOKEN_Signals";
    case kFlagDiagnosticSignals:
        return "TOKEN_Diagnostic_Signals";
    case kFlagDynamicFrames:
        return "TOKEN_dynamic_frames";
    case kFlagFrames:
        return "TOKEN_Frames";
    case kFlagSporadicFrames:
        return "TOKEN_sporadic";
    case kFlagEventTriggeredFrames:
        return "TOKEN_Event_triggered_frames";
    case kFlagDiagnosticFrames:
        return "TOKEN_Diagnostic_frames";
    case kFlagNodeAttributes:
        return "TOKEN_Node_attributes";
    case kFlagScheduleTables:
        return "TOKEN_Schedule_tables";
    case kFlagSignalGroups:
        return "TOKEN_Signal_groups";
    case kFlagEncodingTypes:
        return "TOKEN_Signal_encoding_types";
    case kFlagRepresentations:
        return "TOKEN_Signal_representations";
    default:
        return "";
    }
}

// A part given twice: reported at its keyword, a syntax error naming the part's token.
bool reportRepeated(int flag)
{
    // This only writes the report. The callers ignore the result and must still call fail(), or
    // the parse would go on.
    LDFReportError(std::string("parse error, `") + partTokenName(flag) + "' given twice", nullptr, 0, 1);
    return false;
}

bool isWordByteAt(std::string_view text, std::size_t pos)
{
    return pos < text.size() && isWordByte(static_cast<unsigned char>(text[pos]));
}

// Where each section keyword first stands outside comments, texts and braces (npos where it does
// not); keyed by section flag.
std::array<std::size_t, 32> findSectionOffsets(std::string_view text)
{
    struct Keyword
    {
        std::string_view text;
        int flag;
    };
    // The match is exact, including case. Both spellings of the representation section share one
    // flag, so whichever stands first in the text supplies the offset. A flag is also the index
    // into the result, so it has to stay below 32.
    static constexpr Keyword kKeywords[] = { { "Nodes", kFlagNodes }, { "composite", kFlagComposite },
        { "Diagnostic_addresses", kFlagDiagnosticAddresses }, { "Signals", kFlagSignals },
        { "Diagnostic_signals", kFlagDiagnosticSignals }, { "dynamic_frames", kFlagDynamicFrames },
        { "Frames", kFlagFrames }, { "Sporadic_frames", kFlagSporadicFrames },
        { "Event_triggered_frames", kFlagEventTriggeredFrames }, { "Diagnostic_frames", kFlagDiagnosticFrames },
        { "Node_attributes", kFlagNodeAttributes }, { "Schedule_tables", kFlagScheduleTables },
        { "Signal_groups", kFlagSignalGroups }, { "Signal_encoding_types", kFlagEncodingTypes },
        { "Signal_representation", kFlagRepresentations }, { "Signal_representations", kFlagRepresentations } };
    std::array<std::size_t, 32> offsets;
    // Zero cannot stand for "not found", because a keyword may be the very first word of the text.
    offsets.fill(std::string_view::npos);
    int depth = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '/') {
            const std::size_t end = text.find('\n', pos);
            pos = end == std::string_view::npos ? text.size() : end;
        } else if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '*') {
            const std::size_t end = text.find("*/", pos + 2);
            pos = end == std::string_view::npos ? text.size() : end + 2;
        } else if (c == '"') {
            const std::size_t end = text.find('"', pos + 1);
            // A quote without a partner is stepped over alone; skipping to the end of the text
            // would lose all sections after it.
            pos = end == std::string_view::npos ? pos + 1 : end + 1;
        } else if (c == '{') {
            ++depth;
            ++pos;
        } else if (c == '}') {
            // A surplus closing brace leaves the depth at 0. A negative depth would make the test
            // for depth 0 miss the section keywords that follow.
            depth = depth > 0 ? depth - 1 : 0;
            ++pos;
        } else if (isWordByte(static_cast<unsigned char>(c))) {
            // The whole word is consumed before it is compared, so "Frames" is not found inside a
            // longer word that merely ends in it.
            std::size_t end = pos;
            while (isWordByteAt(text, end))
                ++end;
            // Words inside braces are content of a section, where a name may be spelled like a
            // section keyword, so only those at depth 0 are compared.
            if (depth == 0 && isLetter(static_cast<unsigned char>(c))) {
                const std::string_view word = text.substr(pos, end - pos);
                for (const Keyword& keyword : kKeywords) {
                    // The first place wins. A section given twice is not this function's concern;
                    // sectionStart() reports it.
                    if (word == keyword.text && offsets[keyword.flag] == std::string_view::npos)
                        offsets[keyword.flag] = pos;
                }
            }
            pos = end;
        } else {
            ++pos;
        }
    }
    return offsets;
}

// Takes over a raw node from the parser. The cast is unchecked, so the caller must know the node's
// type; a null node gives an empty pointer, which is how optional parts stay unset in the tree.
template <class T> std::unique_ptr<T> take(VGNode* node)
{
    return std::unique_ptr<T>(static_cast<T*>(node));
}

// Ownership of every value an action gets, so that a failed action leaves nothing behind.
struct Owned
{
    // Null entries are allowed, since deleting null does nothing; frameFactors() relies on this
    // when no percentage was given.
    explicit Owned(std::initializer_list<VGNode*> nodes)
    {
        for (VGNode* node : nodes)
            held.emplace_back(node);
    }
    std::vector<std::unique_ptr<VGNode>> held;
};

// The node must be a non-null VGIdentifier, as the cast is not checked. Ownership stays with the
// caller.
const std::string& nameOf(VGNode* identifier)
{
    return static_cast<VGIdentifier*>(identifier)->name();
}

// Consumes the keyword's identifier and keeps its spelling as the command text. A null keyword
// gives an empty text instead of a failure.
std::unique_ptr<VGString> commandText(VGNode* keyword)
{
    auto identifier = take<VGIdentifier>(keyword);
    return std::make_unique<VGString>(identifier ? identifier->name() : std::string());
}

} // namespace

// ---- declaration operations

bool LDFDeclare(const std::string& name, int kind, int value, int line)
{
    // Without declarations in the run state there is nothing to compare with, and the name is
    // accepted. The other checks that need declarations or collision tables follow the same rule.
    RunState& run = runState();
    if (!run.declarations)
        return true;
    // Any result other than 0 means that the name was refused. The line comes from the caller,
    // because the run state may have read past the name by now, as it has for frames.
    if (run.declarations->Declare({ name, kind, value, line }) != 0) {
        LDFReportError("Identifier Not Unique", &name, 1, line);
        return false;
    }
    return true;
}

// Same contract as the overload for plain strings, but the identifier's own name entry is handed
// to the declarations; the text is used only for the report.
bool LDFDeclare(const VGIdentifier& name, int kind, int value, int line)
{
    RunState& run = runState();
    if (!run.declarations)
        return true;
    if (run.declarations->Declare(name.nameEntry(), kind, value, line) != 0) {
        LDFReportError("Identifier Not Unique", &name.name(), 1, line);
        return false;
    }
    return true;
}

// The immediate form of the check: a name that is not declared yet is an error here, even if its
// section follows later. ParserActions::referenced() is the form that can wait.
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
    // The comparison is exact and reads what languageVersion() stored, so that action must have
    // run before any J2602 item is checked.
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

// The name and line in the report come from the declarations' own record, so they do not depend on
// which schedule command triggered the check. It runs at once for a command and again from
// resolvePending().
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

// References and table names are collected independently, so a pass holds only for the references
// made so far. That is why sectionDone() asks again when the event-triggered frames come after the
// schedule tables.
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

namespace {
constexpr const char* kScannerOverflowText = "fatal error - scanner input buffer overflow";
}

int ParseContext::scan(VGNode** value)
{
    // Only a lack of memory is turned into a token; any other exception goes on to the caller.
    try {
        return mScanner.LDFScan(value);
    } catch (const std::bad_alloc&) {
        // The scanner could not keep its token: the error is reported here, and the token that
        // no rule accepts ends the parse without a second report.
        failed = true;
        LDFReportError(kScannerOverflowText, nullptr, 0, 1);
        *value = nullptr;
        return LDF_TOKEN_unexpexted_char;
    }
}

// For a caller that met the lack of memory itself: the error is reported, and the returned token
// is the same one that scan() uses to end the parse.
int ParseContext::scannerFailed()
{
    valueFailed();
    return LDF_TOKEN_unexpexted_char;
}

// A null result after a lack of memory comes with failed already set, so the caller has to look at
// that flag before using the value.
VGNode* ParseContext::value()
{
    try {
        return mScanner.takeValue();
    } catch (const std::bad_alloc&) {
        valueFailed();
        return nullptr;
    }
}

void ParseContext::valueFailed()
{
    failed = true;
    LDFReportError(kScannerOverflowText, nullptr, 0, 1);
}

void ParseContext::syntaxError(std::span<const std::string_view> expected)
{
    // The first error has already been reported, and a syntax error that merely follows from it
    // would be a second report. For the same reason the actions call this before fail(); the other
    // way round, their message would be lost.
    if (failed)
        return;
    std::string text;
    // Putting the list of expected tokens together needs memory as well. If that runs out, a short
    // fixed text is reported, so the syntax error itself does not go missing.
    try {
        text = syntaxErrorText(expected);
    } catch (const std::bad_alloc&) {
        text = "parse error; also virtual memory exceeded";
    }
    LDFReportError(text, nullptr, 0, 1);
}

void ParseContext::stackOverflow()
{
    // The stacks hold one entry per element of the longest list: the file is too large.
    const std::string nearText = kParserTooLargeText;
    LDFReportError(kParserStackOverflowText, &nearText, 0, 1);
}

// ---- actions

ParserActions::ParserActions(ParseContext& context)
    : mContext(context)
    , mRoot(std::make_unique<VNT_LIN_description_file>())
{
}

ParserActions::~ParserActions() = default;

// The null result alone does not mean failure: speed(), sectionStart() and others return null on
// success too. The flag in the context makes the difference. Nodes still held by the caller are
// not freed here.
VGNode* ParserActions::fail()
{
    mContext.failed = true;
    return nullptr;
}

// Returns those sections of the mask that are neither read nor being read but do appear further on
// in the source. The result becomes the awaited mask of a pending check.
unsigned ParserActions::laterSections(unsigned mask)
{
    mask &= ~mDone;
    if (!mask)
        return 0;
    RunState& run = runState();
    // The text is searched at most once, and only when a name is still unknown, so a file that
    // declares its names before using them avoids the extra pass. The offsets stay valid only
    // while the source text is unchanged.
    if (!mSectionsScanned) {
        mSectionOffsets = findSectionOffsets(run.source.text());
        mSectionsScanned = true;
    }
    unsigned later = 0;
    for (int flag = 0; flag < 32; ++flag) {
        // The test for npos is needed because npos is the largest value and would pass as "ahead".
        // With the read position at 300, a keyword at 500 is still to come, while one at 200
        // belongs to a section already begun and cannot be waited for.
        if ((mask & bit(flag)) && mSectionOffsets[flag] != std::string_view::npos
            && mSectionOffsets[flag] >= run.readPosition)
            later |= bit(flag);
    }
    return later;
}

// Three outcomes are possible: the name is known and accepted, or it is unknown with a declaring
// section ahead and is accepted for now, or it is unknown with no such section and is reported at
// once. True therefore does not prove that the name exists.
bool ParserActions::referenced(const std::string& name, int kind)
{
    RunState& run = runState();
    if (!run.declarations || run.declarations->IsDeclared(name, kind))
        return true;
    if (const unsigned later = laterSections(declaringSections(kind))) {
        // The current line is stored with the check, because by the time it is settled the run
        // state points to a later place.
        mPending.push_back({ PendingCheck::kDeclared, name, kind, nullptr, run.line, later });
        return true;
    }
    return LDFCheckDeclared(name, kind);
}

// Rejects a frame name that is known to be sporadic. The error kind is passed through to the
// report, so each caller keeps its own message and number.
bool ParserActions::notSporadic(const std::string& name, const char* text, int errorKind)
{
    RunState& run = runState();
    if (!run.declarations)
        return true;
    if (run.declarations->IsSporadicFrame(name)) {
        LDFReportError(text, &name, errorKind, 1);
        return false;
    }
    // Checked again once the sporadic frames are read (at the end when there are none): in the
    // grammar's order they come before, so the check holds then as it holds now.
    if (!(mDone & bit(kFlagSporadicFrames)))
        mPending.push_back(
            { PendingCheck::kNotSporadic, name, errorKind, text, run.line, bit(kFlagSporadicFrames) });
    return true;
}

// Settles the queued checks whose awaited sections are all read, or every check when everything is
// set, as file() does because no further section can follow. It returns false at the first check
// that fails, so one pass reports at most one error.
bool ParserActions::resolvePending(bool everything)
{
    RunState& run = runState();
    // The checks in the order they were made; those still waiting keep their order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mPending.size(); ++i) {
        PendingCheck& check = mPending[i];
        if (!everything && (check.awaited & ~mDone)) {
            // Kept checks close up towards the front. If only the second of three is ready, the
            // first stays, the third moves to index 1 and the list shrinks to 2. The test avoids
            // moving an element onto itself, which could lose its strings.
            if (kept != i)
                mPending[kept] = std::move(check);
            ++kept;
            continue;
        }
        // Without declarations the check counts as passed and is dropped from the list.
        bool holds = true;
        if (run.declarations) {
            switch (check.type) {
            case PendingCheck::kDeclared:
                holds = run.declarations->IsDeclared(check.name, check.kind);
                if (!holds)
                    LDFReportError("Identifier Not Defined", &check.name, 2, check.line);
                break;
            // For this type, kind holds the error kind that notSporadic() stored and not a kind of
            // declaration.
            case PendingCheck::kNotSporadic:
                holds = !run.declarations->IsSporadicFrame(check.name);
                if (!holds)
                    LDFReportError(check.text, &check.name, check.kind, check.line);
                break;
            case PendingCheck::kReservedIds:
                holds = LDFCheckReservedIds();
                // Lets a later schedule command queue the check again, as commandAllowed() keeps
                // no more than one waiting.
                mReservedPending = false;
                break;
            }
        }
        if (!holds)
            return false;
    }
    mPending.resize(kept);
    return true;
}

// Runs at the section keyword, before any content. A repeated section is reported first, then a
// missing speed, because the bus speed has to come before the first section.
VGNode* ParserActions::sectionStart(int flag)
{
    if (mStarted & bit(flag)) {
        reportRepeated(flag);
        return fail();
    }
    if (!(mStarted & bit(kFlagSpeed))) {
        const std::string_view expected[] = { ldfTokenName(LDF_TOKEN_LIN_speed) };
        // Must precede fail(), since syntaxError() stays silent once the context is marked as
        // failed.
        mContext.syntaxError(expected);
        return fail();
    }
    mStarted |= bit(flag);
    return nullptr;
}

// Takes ownership of the section's node in every case and moves it into the matching field of the
// root. The node's type must fit the flag, because take() does not check it.
VGNode* ParserActions::sectionDone(int flag, VGNode* node)
{
    VNT_LIN_description_file& root = *mRoot;
    switch (flag) {
    case kFlagNodes:
        root.nodes = take<VNT_Node_def>(node);
        break;
    case kFlagComposite:
        root.composition = take<VGNode_node_composition_defList>(node);
        break;
    case kFlagDiagnosticAddresses:
        root.diagnosticAddresses = take<VGDiag_addr_defList>(node);
        break;
    case kFlagSignals:
        // Signals, schedule tables, encoding types and representations arrive either as compact
        // records or as a list of nodes. The node's own type decides which of the two root fields
        // is filled, and the other stays as it was.
        if (nodeAs<VGSignalRecords>(node))
            root.signalRecords = take<VGSignalRecords>(node);
        else
            root.signals = take<VGSignal_defsList>(node);
        break;
    case kFlagDiagnosticSignals:
        // Nothing of this section is kept in the tree, but the node still has to be freed here.
        delete node;
        break;
    case kFlagDynamicFrames:
        root.dynamicFrameIds = take<VNT_INNER_dynamic_frame_ids>(node);
        break;
    case kFlagFrames:
        root.frames = take<VGFrame_defList>(node);
        break;
    case kFlagSporadicFrames:
        root.sporadicFrames = take<VGSporadic_frame_slots_defList>(node);
        break;
    case kFlagEventTriggeredFrames:
        root.eventTriggeredFrames = take<VGEvent_triggered_frame_defList>(node);
        break;
    case kFlagDiagnosticFrames:
        root.diagnosticFrames = take<VNT_Diag_frame_def>(node);
        break;
    case kFlagNodeAttributes:
        root.nodeAttributes = take<VGNode_attributes_defList>(node);
        break;
    case kFlagScheduleTables:
        if (nodeAs<VGScheduleTableRecords>(node))
            root.scheduleRecords = take<VGScheduleTableRecords>(node);
        else
            root.scheduleTables = take<VGSchedule_table_defList>(node);
        break;
    case kFlagSignalGroups:
        root.signalGroups = take<VGSignal_groups_defList>(node);
        break;
    case kFlagEncodingTypes:
        if (nodeAs<VGEncodingTypeRecords>(node))
            root.encodingRecords = take<VGEncodingTypeRecords>(node);
        else
            root.encodingTypes = take<VGSignal_encoding_type_defList>(node);
        break;
    case kFlagRepresentations:
        if (nodeAs<VGRepresentationRecords>(node))
            root.representationRecords = take<VGRepresentationRecords>(node);
        else
            root.representations = take<VGSignal_representation_defList>(node);
        break;
    default:
        delete node;
        break;
    }
    // Set before the pending checks are looked at, since resolvePending() compares their awaited
    // sections with this mask and would otherwise leave the checks for this section waiting.
    mDone |= bit(flag);
    // Event-triggered frames after the schedule tables: their collision tables are known now.
    if (flag == kFlagEventTriggeredFrames && (mDone & bit(kFlagScheduleTables))
        && (root.scheduleTables || root.scheduleRecords)
        && !LDFCheckCollisionTables())
        return fail();
    if (!resolvePending(false))
        return fail();
    return nullptr;
}

// New elements go in front, so the last element of a list starts it and the earlier ones are added
// in reverse. The list takes the element over and is handed back as the same pointer. Schedule
// commands have a list type of their own and are told apart first, as the unchecked cast fits only
// VGNodeList.
VGNode* ParserActions::prepend(VGNode* element, VGNode* list)
{
    if (auto* commands = nodeAs<VGSchedtab_command_List>(list))
        commands->InsertFront(std::unique_ptr<VGNode>(element));
    else
        static_cast<VGNodeList*>(list)->InsertFront(std::unique_ptr<VGNode>(element));
    return list;
}

// Identifier lists keep typed entries, so the element is taken over as a VGIdentifier; both it and
// the list must really be of the assumed types.
VGNode* ParserActions::prependIdentifier(VGNode* element, VGNode* list)
{
    static_cast<VGIdentifierList*>(list)->InsertFront(take<VGIdentifier>(element));
    return list;
}

// Closes the parse: required parts first, then all remaining checks, then the hand-over of the
// tree. If any step fails, the run state's root is left untouched.
VGNode* ParserActions::file()
{
    // The required parts, named as the parser names what it expects.
    std::vector<std::string_view> missing;
    // The order of the pairs is the order in which missing parts are named. All of them are
    // collected before the report, so a file lacking both frames and schedule tables gets one
    // error that names both.
    for (const auto& [flag, token] : { std::pair { kFlagSpeed, LDF_TOKEN_LIN_speed },
             std::pair { kFlagNodes, LDF_TOKEN_Nodes }, std::pair { kFlagSignals, LDF_TOKEN_Signals },
             std::pair { kFlagFrames, LDF_TOKEN_Frames },
             std::pair { kFlagScheduleTables, LDF_TOKEN_Schedule_tables } }) {
        if (!(mStarted & bit(flag)))
            missing.push_back(ldfTokenName(token));
    }
    if (!missing.empty()) {
        mContext.syntaxError(missing);
        return fail();
    }
    // Sections that never came can no longer declare anything, so checks that still wait for them
    // are decided now.
    if (!resolvePending(true))
        return fail();
    // Frames read from a section of the file take precedence; the implied pair only fills the gap
    // and may itself be null for the oldest protocol versions.
    if (!mRoot->diagnosticFrames)
        mRoot->diagnosticFrames.reset(static_cast<VNT_Diag_frame_def*>(impliedDiagnosticFrames()));
    // The root is moved out, so no action that writes to mRoot may run after this one.
    runState().root = std::move(mRoot);
    return nullptr;
}

// The text is kept twice: in the run state, where impliedDiagnosticFrames() looks it up, and as a
// node in the tree.
VGNode* ParserActions::protocolVersion(VGNode* text)
{
    runState().protocolVersion = static_cast<VGString*>(text)->text;
    SetSectionFlag(kFlagProtocolVersion);
    mRoot->protocolVersion = take<VGString>(text);
    return nullptr;
}

// The copy in the run state is what LDFCheckJ2602Language() compares, so this has to run before
// the J2602 items.
VGNode* ParserActions::languageVersion(VGNode* text)
{
    runState().languageVersion = static_cast<VGString*>(text)->text;
    SetSectionFlag(kFlagLanguageVersion);
    mRoot->languageVersion = take<VGString>(text);
    return nullptr;
}

VGNode* ParserActions::versionFromReal(VGNode* real)
{
    // An infinite value has no usable version text. outOfRange() frees the node, while on the good
    // path the conversion takes it over.
    if (!std::isfinite(static_cast<VGReal*>(real)->value))
        return outOfRange(real);
    return LDFVersionTextFromReal(take<VGReal>(real)).release();
}

// Besides storing the rate, this sets the bit that sectionStart() demands, so a section that
// starts earlier is refused.
VGNode* ParserActions::speed(VGNode* number)
{
    if (mStarted & bit(kFlagSpeed)) {
        // The node has no owner yet on this path, so it is deleted before the failure is returned.
        delete number;
        reportRepeated(kFlagSpeed);
        return fail();
    }
    mStarted |= bit(kFlagSpeed);
    SetSectionFlag(kFlagSpeed);
    mRoot->bitRate = take<VGIntegerOrReal>(number);
    return nullptr;
}

VGNode* ParserActions::channelName(VGNode* text)
{
    if (mStarted & bit(kFlagChannelName)) {
        delete text;
        reportRepeated(kFlagChannelName);
        return fail();
    }
    mStarted |= bit(kFlagChannelName);
    SetSectionFlag(kFlagChannelName);
    mRoot->channelName = take<VGString>(text);
    return nullptr;
}

VGNode* ParserActions::fileRevision(VGNode* text)
{
    if (mStarted & bit(kStartedFileRevision)) {
        delete text;
        reportRepeated(kStartedFileRevision);
        return fail();
    }
    mStarted |= bit(kStartedFileRevision);
    mRoot->fileRevision = take<VGString>(text);
    return nullptr;
}

VGNode* ParserActions::signalByteOrder(int order)
{
    if (mStarted & bit(kStartedByteOrder)) {
        reportRepeated(kStartedByteOrder);
        return fail();
    }
    // Only mStarted is updated here, as for the file revision, because neither item has a section
    // flag to set.
    mStarted |= bit(kStartedByteOrder);
    mRoot->signalByteOrder = std::make_unique<VGInt>(order);
    return nullptr;
}

// Frees the value, so the caller must not touch it afterwards. An empty text means that the report
// names nothing near the error.
VGNode* ParserActions::outOfRange(VGNode* value, std::string_view text)
{
    delete value;
    const std::string nearText(text);
    LDFReportError(kNumberOutOfRange, text.empty() ? nullptr : &nearText, 0, 1);
    return fail();
}

// Unifies an integer or a real into one number node. The token text is kept for later use, and
// each new number overwrites it.
VGNode* ParserActions::number(VGNode* intOrReal)
{
    mNumberText = runState().tokenText;
    auto number = makeIntegerOrReal(std::unique_ptr<VGNode>(intOrReal));
    // A real beyond the double range reads as infinite, and so do the digits of a huge integer.
    if (!std::isfinite(number->value))
        return outOfRange(number.release());
    return number.release();
}

// Gives the plain value without keeping a node, which is freed on every path. The output is
// written even when the number is out of range, so the caller must check the result first. A node
// that is neither integer nor real counts as 0.
bool ParserActions::numberValue(VGNode* intOrReal, double& value)
{
    mNumberText = runState().tokenText;
    std::unique_ptr<VGNode> node(intOrReal);
    if (auto* integer = nodeAs<VGInt>(node.get()))
        value = integer->asReal();
    else if (auto* real = nodeAs<VGReal>(node.get()))
        value = real->value;
    else
        value = 0.0;
    if (!std::isfinite(value)) {
        outOfRange(node.release());
        return false;
    }
    return true;
}

// Limits an integer to what its place in the grammar can hold. A value classed as kFits64 passes
// only when wide is set, and kTooLarge never passes. The node is returned unchanged or freed with
// the error.
VGNode* ParserActions::integer(VGNode* value, bool wide)
{
    const VGInt::Range range = static_cast<VGInt*>(value)->range();
    if (range == VGInt::kTooLarge || (range == VGInt::kFits64 && !wide))
        return outOfRange(value);
    return value;
}

// For sections that need no work beyond setting their flag; the node passes through unchanged,
// even when it is null.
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
    // The master's name is copied into the run state, which needs a non-null master; the other
    // parts may be absent.
    runState().masterName = node->master->name();
    SetSectionFlag(kFlagNodes);
    return node.release();
}

VGNode* ParserActions::frameFactors(VGNode* bits, VGNode* percent)
{
    // Both inputs are only read, so they are held here and freed on either way out, including when
    // the language check fails.
    Owned owned { bits, percent };
    if (!LDFCheckJ2602Language())
        return fail();
    // A missing percentage stands for a tolerance of 40. The bits value has no default and must be
    // present.
    const double tolerance = percent ? static_cast<VGIntegerOrReal*>(percent)->value : 40.0;
    return new VGJ2602_frame_factors(static_cast<VGIntegerOrReal*>(bits)->value, tolerance);
}

// Consumes the name and gives it back only if the declaration was accepted; otherwise the
// identifier is freed together with the failure.
VGNode* ParserActions::declare(VGNode* name, int kind)
{
    auto identifier = take<VGIdentifier>(name);
    if (!LDFDeclare(*identifier, kind, 0, runState().line))
        return fail();
    return identifier.release();
}

// Unlike declare(), this only refers to a name. The result may rest on a check that is still
// pending, so the name can yet be rejected when a later section ends.
VGNode* ParserActions::checkDeclared(VGNode* name, int kind)
{
    auto identifier = take<VGIdentifier>(name);
    if (!referenced(*identifier, kind))
        return fail();
    return identifier.release();
}

// For callers that keep the identifier themselves. Failure is marked here already, so they only
// have to release what they hold.
bool ParserActions::declareName(const VGIdentifier& name, int kind)
{
    if (LDFDeclare(name, kind, 0, runState().line))
        return true;
    fail();
    return false;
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
    // The flag records that at least one signal uses a byte array as its initial value, which is
    // known as soon as the first byte list is started.
    SetSectionFlag(kFlagByteArraySignal);
    return nodeList<VGSignal_byte_array_defList>(first);
}

VGNode* ParserActions::dynamicFrames(VGNode* ids)
{
    auto node = std::make_unique<VNT_INNER_dynamic_frame_ids>();
    node->ids = take<VGDynamic_frame_ids_defList>(ids);
    RunState& run = runState();
    // The identifiers are also copied into the declarations, where they are available without the
    // tree. Every element must be an integer node, as the cast is not checked.
    if (run.declarations && node->ids) {
        for (const auto& id : node->ids->elements)
            run.declarations->dynamicIds.push_back(static_cast<VGInt*>(id.get())->low());
    }
    SetSectionFlag(kFlagDynamicFrames);
    return node.release();
}

VGNode* ParserActions::frameName(VGNode* name)
{
    // The line is noted while the name is being read. frame() runs only when the whole frame is
    // known, and by then the current line may be that of its closing brace.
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
    // The frame's identifier goes along as the declared value. All parts are already owned by the
    // node, so a refused name frees the complete frame.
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

// A sporadic frame is entered twice: as a frame, so that references to it are found, and as a
// sporadic frame, so that notSporadic() can recognise it. It has no identifier of its own, hence
// the value -1. Only the first entry is checked for uniqueness.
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
    // Declared as an ordinary frame with its own identifier, so it shares one name space with the
    // unconditional and sporadic frames.
    if (!LDFDeclare(node->name->name(), kDeclFrame, node->id->low(), runState().line))
        return fail();
    return node.release();
}

// Only records the reference, with its line for a later report. The schedule tables usually
// follow, so whether the table exists is decided by LDFCheckCollisionTables().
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
    // The second check runs only if the first one passes, so a single name never causes two
    // reports.
    if (!referenced(identifier->name(), kDeclFrame) || !notSporadic(identifier->name(), kSporadicInEventFrame, 4))
        return fail();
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

// The diagnostic frames are part of the tree even when the file does not list them, except for
// protocol versions 1.0 and 1.1, where null is returned without a failure.
VGNode* ParserActions::impliedDiagnosticFrames()
{
    const std::string& version = runState().protocolVersion;
    if (version == "1.1" || version == "1.0")
        return nullptr;
    return makeDiagnosticFrames();
}

// Nothing is taken from the text of the section: the result is the same fixed pair, with 60 and
// 61, whatever names or numbers were read.
VGNode* ParserActions::diagnosticFrames()
{
    SetSectionFlag(kFlagDiagnosticFrames);
    return makeDiagnosticFrames();
}

VGNode* ParserActions::attributesNode(VGNode* name)
{
    auto identifier = take<VGIdentifier>(name);
    // The node must be known, or expected from a later section, before its attributes are entered
    // under a kind of their own. A refusal of that entry is reported as a name that is not unique.
    if (!referenced(identifier->name(), kDeclNode)
        || !LDFDeclare(identifier->name(), kDeclNodeAttributes, 0, runState().line))
        return fail();
    return identifier.release();
}

// The protocol version may be written as a number or as a quoted text, and both become one node
// type. A real is tested for range first, since an infinite value could not be kept as a version.
VGNode* ParserActions::nodeProtocol(VGNode* value)
{
    if (auto* real = nodeAs<VGReal>(value); real && !std::isfinite(real->value))
        return outOfRange(value);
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
    // A frame without a message identifier is legal here, so the gap is recorded in the node and
    // no error is raised.
    node->idMissing = node->id ? 0 : 1;
    if (!referenced(node->frame->name(), kDeclFrame))
        return fail();
    return node.release();
}

// A gate for items that exist only in J2602: the value passes through untouched when the language
// version fits and is freed otherwise.
VGNode* ParserActions::j2602Item(VGNode* value)
{
    if (!LDFCheckJ2602Language()) {
        delete value;
        return fail();
    }
    return value;
}

// Only gathers the parts; each attribute that the file leaves out arrives as null and stays unset.
// Names and ranges are not checked here, so that must have happened in the actions that produced
// the values.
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
    // An empty section skips the collision table check and leaves the section flag unset.
    // sectionDone() applies the same condition when it repeats the check.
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
    // Noted only after the declaration succeeded, so that a refused name cannot satisfy a
    // collision table reference.
    LDFAddScheduleTableName(identifier->name());
    return identifier.release();
}

VGNode* ParserActions::scheduleTable(VGNode* name, VGNode* commands)
{
    auto node = std::make_unique<VNT_INNER_Schedule_table_def>();
    node->name = take<VGIdentifier>(name);
    node->commands = take<VGSchedtab_command_List>(commands);
    RunState& run = runState();
    // The mark is that of the last command in the table that went through commandAllowed(): 1 for
    // a diagnostic command, 2 for the others. It is cleared so that the next table starts at 0,
    // which is also what a table with frame entries alone gets.
    node->mark = run.scheduleMark;
    run.scheduleMark = 0;
    return node.release();
}

VGNode* ParserActions::frameEntry(VGNode* frame, VGNode* delay)
{
    const auto name = take<VGIdentifier>(frame);
    const auto time = take<VGIntegerOrReal>(delay);
    // Null is returned without fail(), so an incomplete entry does not end the parse here.
    // Whatever was passed in is freed.
    if (!name || !time)
        return nullptr;
    return new VNT_INNER_frame_name_and_frame_time(*name, time->value);
}

// Common check of all schedule commands other than plain frame entries. The mark is written only
// once the command has passed, so a refused command leaves it unchanged.
bool ParserActions::commandAllowed(int mark)
{
    if (!LDFCheckReservedIds())
        return false;
    // A frame declared later may still use a reserved identifier: checked again once the frame
    // sections are read (at the end when one is missing).
    RunState& run = runState();
    const unsigned frameSections = bit(kFlagFrames) | bit(kFlagEventTriggeredFrames);
    // One waiting check covers every command, because it looks at all declared frames. Only unread
    // sections are awaited: with the frames read but no event-triggered frames yet, the check
    // waits for the latter, or for file() if they never come.
    if (!mReservedPending && (frameSections & ~mDone)) {
        mPending.push_back(
            { PendingCheck::kReservedIds, std::string(), 0, nullptr, run.line, frameSections & ~mDone });
        mReservedPending = true;
    }
    run.scheduleMark = mark;
    return true;
}

VGNode* ParserActions::diagnosticCommand(VGNode* keyword, VGNode* delay)
{
    auto node = std::make_unique<VNT_INNER_schedtab_diag_com>();
    node->command = commandText(keyword);
    node->delay = take<VGIntegerOrReal>(delay);
    if (!commandAllowed(1))
        return fail();
    // The two request and response slots get the same numbers as makeDiagnosticFrames() assigns,
    // 60 and 61; every other command here gets 0.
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
    // The same pair of checks as for event-triggered frames, but with its own message and error
    // kind 7.
    if (!referenced(identifier->name(), kDeclFrame) || !notSporadic(identifier->name(), kSporadicInAssignId, 7))
        return fail();
    return identifier.release();
}

// Form with explicit values: the node's name stays unset, which tells it apart from
// assignNadForNode(), although both build the same node type.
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
    // All eight entries must be present, as each is read and then freed; unlike the other
    // commands, this one keeps plain numbers and not nodes.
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
    // The values keep the order in which they are passed, and an absent one stays null.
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
    // Cleared even if the command is refused below, so the next command counts its PIDs from 0.
    runState().pidCounter = 0;
    if (!commandAllowed(2))
        return fail();
    return node.release();
}

// Counts the value for pidList(); the node itself passes through.
VGNode* ParserActions::pid(VGNode* value)
{
    ++runState().pidCounter;
    return value;
}

VGNode* ParserActions::pidList(VGNode* first)
{
    auto list = std::make_unique<VGPID_List>(std::unique_ptr<VGNode>(first));
    // All PIDs must have been counted by now, so the list may be started only after the last value
    // was read. With three or five values the count is not 4, and the list is freed along with the
    // error.
    if (!LDFCheckPidCount(runState().pidCounter))
        return fail();
    return list.release();
}

VGNode* ParserActions::signalGroups(VGNode* groups)
{
    // The flag is set for an empty section too, in contrast to scheduleTables(); an empty section
    // only causes a warning.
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
    // The symbol gets a plain pointer without ownership. It stays valid after release(), because
    // the node does not move, but only as long as the tree keeps the node.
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

// The type's name is neither declared nor checked for duplicates here.
VGNode* ParserActions::encodingType(VGNode* name, VGNode* values)
{
    auto node = std::make_unique<VNT_INNER_signal_encoding_type_def>();
    node->name = take<VGIdentifier>(name);
    node->values = take<VGLogical_value_or_physical_rangeList>(values);
    return node.release();
}

VGNode* ParserActions::logicalValue(VGNode* value, VGNode* text)
{
    const auto number = take<VGInt>(value);
    auto info = take<VGString>(text);
    auto node = std::make_unique<VNT_INNER_logical_value_or_physical_range>();
    // Without a number the entry stays empty: neither a logical value nor a physical range is set,
    // and no error is raised.
    if (number)
        node->logical.emplace(number->value, std::move(info));
    return node.release();
}

// Variant for a value that is already a plain number, so no integer node has to be made and freed
// for it.
VGNode* ParserActions::logicalValue(std::int64_t value, VGNode* text)
{
    auto info = take<VGString>(text);
    auto node = std::make_unique<VNT_INNER_logical_value_or_physical_range>();
    node->logical.emplace(value, std::move(info));
    return node.release();
}

// The limits are integers, while scale and offset may be fractional. The order of minimum and
// maximum is not compared here.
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

VGNode* ParserActions::markerValue(int marker)
{
    auto node = std::make_unique<VNT_INNER_logical_value_or_physical_range>();
    // The number is cast without a check, so the caller must pass one that the Marker type
    // defines.
    node->marker = static_cast<VNT_INNER_logical_value_or_physical_range::Marker>(marker);
    return node.release();
}

VGNode* ParserActions::representation(VGNode* encoding, VGNode* first, VGNode* more)
{
    auto node = std::make_unique<VNT_INNER_Signal_representation_def>();
    node->encoding = take<VGIdentifier>(encoding);
    node->first = take<VGIdentifier>(first);
    node->more = take<VGSignal_or_group_nameList>(more);
    // The names are not looked up here. The line is kept in the node, since the run state will
    // have moved on when the representation is used.
    node->line = runState().line;
    return node.release();
}

} // namespace zorov_ldf
