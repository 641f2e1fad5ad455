// What the LDF parser does when it recognises a construct: build its tree node, declare or check
// names, and report the first error. Each operation takes ownership of the values it is given; one
// that reports an error sets the context's failed mark, and the parse ends.
#pragma once

#include "zorov/ldf/internal/declarations.h"
#include "zorov/ldf/internal/ldf_scanner.h"
#include "zorov/ldf/internal/ldf_syntax.h"
#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/internal/run_state.h"
#include "zorov/ldf/name_hash.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorov_ldf {

class LdfScanner;
struct ParseContext;

/// The declaration operations of the actions; false after an error was reported.
bool LDFDeclare(const std::string& name, int kind, int value, int line);
/// LDFDeclare of an identifier's name.
bool LDFDeclare(const VGIdentifier& name, int kind, int value, int line);
bool LDFCheckDeclared(const std::string& name, int kind);
bool LDFCheckJ2602Language();
bool LDFCheckPidCount(int count);
bool LDFCheckReservedIds();
bool LDFCheckCollisionTables();
void LDFAddScheduleTableName(const std::string& name);

class ParserActions
{
public:
    explicit ParserActions(ParseContext& context);
    ~ParserActions();

    template <class List> VGNode* nodeList(VGNode* first) { return new List(std::unique_ptr<VGNode>(first)); }
    template <class List> VGNode* identifierList(VGNode* first)
    {
        return new List(std::unique_ptr<VGIdentifier>(static_cast<VGIdentifier*>(first)));
    }
    /// Puts element in front of a VGNodeList and returns the list.
    VGNode* prepend(VGNode* element, VGNode* list);
    /// Puts an identifier in front of a VGIdentifierList and returns the list.
    VGNode* prependIdentifier(VGNode* element, VGNode* list);

    /// The whole file: every required part is there and every check waiting for a later section
    /// holds; the tree becomes the run's root.
    VGNode* file();
    /// The keyword of a section (a SectionFlag): refused when the section was given already, or when
    /// the header lacks its speed.
    VGNode* sectionStart(int flag);
    /// A whole section: its node goes to its place in the tree, and the checks that waited for it
    /// are made.
    VGNode* sectionDone(int flag, VGNode* node);
    VGNode* protocolVersion(VGNode* text);
    VGNode* languageVersion(VGNode* text);
    VGNode* versionFromReal(VGNode* real);
    VGNode* speed(VGNode* number);
    VGNode* channelName(VGNode* text);
    VGNode* fileRevision(VGNode* text);
    /// 1 little endian, 2 big endian.
    VGNode* signalByteOrder(int order);
    /// A real or an integer as a real; an infinite real is refused.
    VGNode* number(VGNode* intOrReal);
    /// A number that must fit a single-precision float.
    VGNode* floatNumber(VGNode* number)
    {
        if (std::fabs(static_cast<VGIntegerOrReal*>(number)->value) > FLT_MAX)
            return outOfRange(number, mNumberText);
        return number;
    }
    /// number and floatNumber for a value kept without a node: the first reads the value (false
    /// when it is refused), the second checks it once the construct is read.
    bool numberValue(VGNode* intOrReal, double& value);
    /// numberValue for an integer of up to nine digits read without a node.
    void smallNumberValue(std::int32_t number, double& value)
    {
        smallNumberValue(number, runState().tokenText, value);
    }
    /// smallNumberValue for a number whose digits are text.
    void smallNumberValue(std::int32_t number, std::string_view text, double& value)
    {
        mNumberText = text;
        value = number;
    }
    bool floatValue(double value)
    {
        if (std::fabs(value) > FLT_MAX) {
            outOfRange(nullptr, mNumberText);
            return false;
        }
        return true;
    }
    /// An integer that must fit 32 bits, or 64 bits when wide.
    VGNode* integer(VGNode* value, bool wide);
    /// Sets a section flag; the section's node passes through.
    VGNode* section(VGNode* node, int flag);

    VGNode* nodes(VGNode* master, VGNode* timeBase, VGNode* jitter, VGNode* factors, VGNode* slaves);
    VGNode* frameFactors(VGNode* bits, VGNode* percent);
    VGNode* declare(VGNode* name, int kind);
    VGNode* checkDeclared(VGNode* name, int kind);
    /// declare for a name kept without a node: false after a report.
    bool declareName(const VGIdentifier& name, int kind);
    /// checkDeclared for a name kept without a node: false after a report.
    bool checkDeclaredName(const VGIdentifier& name, int kind)
    {
        if (referenced(name, kind))
            return true;
        fail();
        return false;
    }

    VGNode* configuration(VGNode* name, VGNode* compositeNodes);
    VGNode* compositeNode(VGNode* name, VGNode* logicalNodes);
    VGNode* diagnosticAddress(VGNode* node, VGNode* address);

    VGNode* signal(VGNode* name, VGNode* size, VGNode* initValue, VGNode* publisher, VGNode* subscribers,
        VGNode* initBytes);
    VGNode* initBytes(VGNode* first);
    VGNode* dynamicFrames(VGNode* ids);

    VGNode* frameName(VGNode* name);
    VGNode* frame(VGNode* name, VGNode* id, VGNode* publisher, VGNode* size, VGNode* signals);
    VGNode* frameSignal(VGNode* signal, VGNode* offset);

    VGNode* sporadicFrameName(VGNode* name);
    VGNode* sporadicFrame(VGNode* name, VGNode* frames);
    VGNode* eventTriggeredFrame(VGNode* name, VGNode* table, VGNode* id, VGNode* frames);
    VGNode* collisionTable(VGNode* name);
    VGNode* eventAssociatedFrame(VGNode* name);
    VGNode* impliedDiagnosticFrames();
    VGNode* diagnosticFrames();

    VGNode* attributesNode(VGNode* name);
    VGNode* nodeProtocol(VGNode* value);
    VGNode* productId(VGNode* supplier, VGNode* function, VGNode* variant);
    VGNode* configurableFrame(VGNode* frame, VGNode* id);
    VGNode* j2602Item(VGNode* value);
    VGNode* nodeAttributes(VGNode* node, VGNode* protocol, VGNode* nad, VGNode* initialNad, VGNode* productId,
        VGNode* responseError, VGNode* faultStateSignals, VGNode* p2Min, VGNode* stMin, VGNode* nAsTimeout,
        VGNode* nCrTimeout, VGNode* configurableFrames, VGNode* responseTolerance, VGNode* wakeupTime,
        VGNode* poweronTime);

    VGNode* scheduleTables(VGNode* tables);
    VGNode* scheduleTableName(VGNode* name);
    VGNode* scheduleTable(VGNode* name, VGNode* commands);
    VGNode* frameEntry(VGNode* frame, VGNode* delay);
    VGNode* diagnosticCommand(VGNode* keyword, VGNode* delay);
    VGNode* assignFrameId(VGNode* keyword, VGNode* node, VGNode* frame, VGNode* delay);
    VGNode* assignedFrame(VGNode* name);
    VGNode* assignNad(VGNode* keyword, VGNode* initialNad, VGNode* supplier, VGNode* function, VGNode* newNad,
        VGNode* delay);
    VGNode* assignNadForNode(VGNode* keyword, VGNode* node, VGNode* delay);
    VGNode* freeFormat(VGNode* keyword, std::array<VGNode*, 8> bytes, VGNode* delay);
    VGNode* saveConfiguration(VGNode* keyword, VGNode* node, VGNode* delay);
    VGNode* conditionalChangeNad(VGNode* keyword, std::array<VGNode*, 6> values, VGNode* delay);
    VGNode* dataDump(VGNode* keyword, VGNode* node, std::array<VGNode*, 5> values, VGNode* delay);
    VGNode* assignFrameIdRange(
        VGNode* keyword, VGNode* node, VGNode* startIndex, VGNode* pids, VGNode* delay);
    VGNode* pid(VGNode* value);
    VGNode* pidList(VGNode* first);

    VGNode* signalGroups(VGNode* groups);
    VGNode* signalGroup(VGNode* name, VGNode* size, VGNode* signals);
    VGNode* groupSignal(VGNode* signal, VGNode* offset);

    VGNode* encodingType(VGNode* name, VGNode* values);
    VGNode* logicalValue(VGNode* value, VGNode* text);
    /// logicalValue for a number read without a node.
    VGNode* logicalValue(std::int64_t value, VGNode* text);
    VGNode* physicalRange(VGNode* minimum, VGNode* maximum, VGNode* scale, VGNode* offset, VGNode* unit);
    VGNode* markerValue(int marker);
    VGNode* representation(VGNode* encoding, VGNode* first, VGNode* more);

private:
    /// Marks the parse as failed; returns null for the action's value.
    VGNode* fail();
    /// Whether a schedule command other than a plain frame entry may be used; reports otherwise.
    bool commandAllowed(int mark);
    /// A name must be declared with kind: checked now, or when the sections still to come that can
    /// declare it are read. False after a report.
    bool referenced(const std::string& name, int kind);
    /// referenced without a second search of the name when it is declared (the usual case).
    bool referenced(const VGIdentifier& name, int kind)
    {
        RunState& run = runState();
        if (!run.declarations || run.declarations->IsDeclared(name.nameEntry(), kind))
            return true;
        return referenced(name.name(), kind);
    }
    /// A frame must not be a sporadic frame: checked now, and again once the sporadic frames are read.
    bool notSporadic(const std::string& name, const char* text, int errorKind);
    /// Refuses a number that does not fit with a syntax error at its line, naming its text (by
    /// default the token just read).
    VGNode* outOfRange(VGNode* value, std::string_view text = {});

    /// A check that waits for sections later in the file.
    struct PendingCheck
    {
        enum Type { kDeclared, kNotSporadic, kReservedIds } type;
        std::string name;
        int kind; ///< declaration kind, or the error kind of kNotSporadic
        const char* text; ///< the report of kNotSporadic
        int line;
        unsigned awaited; ///< section flags that must be read first
    };
    /// The sections (a mask of SectionFlag bits) among mask that begin later in the file.
    unsigned laterSections(unsigned mask);
    /// Makes the waiting checks whose sections are read (all with everything); false after a report.
    bool resolvePending(bool everything);

    ParseContext& mContext;
    std::unique_ptr<VNT_LIN_description_file> mRoot;
    unsigned mStarted = 0; ///< header items and sections met
    unsigned mDone = 0; ///< sections read to their end
    std::vector<PendingCheck> mPending;
    bool mReservedPending = false; ///< the reserved identifiers wait for the frame sections
    std::string_view mNumberText; ///< the text of the last number read, in the run's source
    bool mSectionsScanned = false;
    std::array<std::size_t, 32> mSectionOffsets {};
};

/// The state of one run of the parser over the run's input.
struct ParseContext
{
    explicit ParseContext(LdfScanner& scanner)
        : act(*this)
        , mScanner(scanner)
    {
    }
    ParserActions act;
    bool failed = false;
    int scan(VGNode** value);
    /// The next token without its value, which value() makes when it is wanted.
    [[gnu::always_inline]] int next()
    {
        try {
            return mScanner.nextToken();
        } catch (const std::bad_alloc&) {
            return scannerFailed();
        }
    }
    /// The next token when it is the punctuation byte byte, as LdfScanner::punctuation reads it.
    [[gnu::always_inline]] bool punctuation(char byte) { return mScanner.punctuation(byte); }
    /// The tokens "delay N ms ;" read at once, as LdfScanner::delayEntry reads them.
    bool delayEntry(std::int32_t& number, std::string_view& digits)
    {
        return mScanner.delayEntry(number, digits);
    }
    /// The value of the token next() read (null when it has none); null with failed set when it
    /// could not be made.
    VGNode* value();
    /// The token next() read as an integer of up to nine decimal digits, without a node.
    bool smallInteger(std::int32_t& number) const { return mScanner.smallInteger(number); }
    /// The name of the name token next() read, without a node; null with failed set when it could
    /// not be entered.
    NameEntry* name()
    {
        std::string_view text;
        if (!mScanner.takeNameText(text))
            return nullptr;
        return enterName(text);
    }
    /// name() when the name may well be guess's (null: no guess); guess is then taken as it is.
    NameEntry* name(NameEntry* guess)
    {
        std::string_view text;
        if (!mScanner.takeNameText(text))
            return nullptr;
        if (guess && sameName(guess->text, text))
            return guess;
        return enterName(text);
    }
    /// The text of the string token next() read, without a node (empty for any other token); false
    /// with failed set when it could not be kept.
    bool text(std::string& kept)
    {
        std::string_view text;
        mScanner.takeStringText(text);
        return keep(text, kept);
    }
    /// The tokens after a logical value's keyword read at once, as LdfScanner::logicalValueEntry
    /// reads them.
    bool logicalValueEntry(std::int32_t& number, std::string_view& text)
    {
        return mScanner.logicalValueEntry(number, text);
    }
    /// text() for a string's text the scanner gave.
    bool keep(std::string_view text, std::string& kept)
    {
        try {
            kept.assign(text);
            return true;
        } catch (const std::bad_alloc&) {
            valueFailed();
            return false;
        }
    }
    void syntaxError(std::span<const std::string_view> expected);
    void stackOverflow();

private:
    NameEntry* enterName(std::string_view text)
    {
        try {
            return &runState().names.enter(text);
        } catch (const std::bad_alloc&) {
            valueFailed();
            return nullptr;
        }
    }
    /// Reports that the scanner could not keep its token; the token no rule accepts.
    int scannerFailed();
    /// Reports that a token's value could not be kept.
    void valueFailed();

    LdfScanner& mScanner;
};


} // namespace zorov_ldf
