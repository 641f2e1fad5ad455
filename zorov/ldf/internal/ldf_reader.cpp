/*
 * Parses the run's LDF text by recursive descent: the functions of Reader pull tokens from the
 * ParseContext with one token of lookahead, call the matching ParserActions step and pass owned
 * nodes upwards. Lists under construction share one stack, mList, whose size also serves to
 * estimate how deep the table-driven automaton would be. That automaton runs over the text again
 * in two cases only: to learn what it expected at a syntax error, and to find where its stacks
 * would overflow. After an error Stop unwinds to Reader::run, which turns it into the result code.
 * The tree-less entry point keeps signals, schedule tables, encoding types and representations as
 * records and reads the other sections as the tree reader does.
 */
#include "zorov/ldf/internal/ldf_reader.h"

#include "zorov/ldf/internal/ldf_scanner.h"
#include "zorov/ldf/internal/ldf_syntax.h"
#include "zorov/ldf/internal/parser_actions.h"
#include "zorov/ldf/syntax_error.h"

#include "ldf_syntax_tokens.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

// Each construct is read as its grammar rule says, and its action is called where the automaton of
// ldf_syntax.y would reduce the rule: right after the rule's last token when nothing else can
// follow it, after the next token was read otherwise. So every action sees the line and token it
// saw in the automaton, and the first error of a file is the same. Lists are collected in file
// order and handed to their actions from the last element, as a right-recursive rule builds them.

namespace zorov_ldf {

namespace {

using Node = std::unique_ptr<VGNode>;

// Ends the read once an error was reported.
struct Stop
{
};

// The tokens of the run's text again, without values, for the syntax automaton.
class TextReplay final : public SyntaxReplay
{
public:
    // Restarts a scanner of its own at the top of the text. Scanning moves the position in the
    // shared run state, so a KeptPosition has to exist before a replay is built, as both users of
    // this class arrange.
    explicit TextReplay(std::size_t limit)
        : mLimit(limit)
    {
        mScanner.restart(runState().source.text());
        mScanner.makeValues(false);
    }
    int next() override
    {
        // Past the limit the automaton is told that the text has ended (token 0). With a limit of
        // 12 it gets 12 tokens and then 0 on each further call, while read() stays at 12.
        if (mRead == mLimit)
            return 0;
        VGNode* value = nullptr;
        const int token = mScanner.LDFScan(&value);
        ++mRead;
        return token;
    }
    std::size_t read() const { return mRead; }

private:
    LdfScanner mScanner;
    std::size_t mLimit;
    std::size_t mRead = 0;
};

// The scanner position and the marks a replay moves, put back when it is done.
class KeptPosition
{
public:
    // mRun has to stay the first member: members are initialised in the order of their
    // declaration, and the copies below are taken through it.
    KeptPosition()
        : mRun(runState())
        , mLine(mRun.line)
        , mToken(mRun.tokenText)
        , mRead(mRun.readPosition)
        , mPids(mRun.pidCounter)
    {
    }
    // Also runs when an exception such as bad_alloc leaves the replay. The error report made
    // afterwards therefore names the reader's line and token and not the place where the replay
    // stopped, and the reader can go on scanning after an overflow check.
    ~KeptPosition()
    {
        mRun.line = mLine;
        mRun.tokenText = mToken;
        mRun.readPosition = mRead;
        mRun.pidCounter = mPids;
    }
    KeptPosition(const KeptPosition&) = delete;
    KeptPosition& operator=(const KeptPosition&) = delete;

private:
    RunState& mRun;
    int mLine;
    std::string_view mToken;
    std::size_t mRead;
    int mPids;
};

// Holds the state of a single read: one token of lookahead (mToken, waiting while mHave is set),
// the number of tokens read and the elements of the open lists. Nothing resets this state, so a
// Reader serves for one call of run().
class Reader
{
public:
    Reader(ParseContext& context, bool compactTables)
        : mContext(context)
        , mAct(context.act)
        , mCompactTables(compactTables)
    {
    }
    // Frees the elements of lists that were still open when the read was cut short; after a
    // complete read the list is empty. The null placeholders pushed by the record readers may be
    // among them, and deleting null does nothing.
    ~Reader()
    {
        for (VGNode* node : mList)
            delete node;
    }

    // Gives 0 for a text read to its end, 1 after an error and 2 when the automaton's stacks would
    // have overflowed, the three results a Bison parser returns as well. Only Stop is caught, so a
    // bad_alloc raised by the reading itself passes on to the caller.
    int run()
    {
        try {
            file();
            return 0;
        } catch (const Stop&) {
            return mOverflow ? 2 : 1;
        }
    }

private:
    // ---- tokens

    // The token at the read position; its value is made only when it is taken.
    [[gnu::always_inline]] int peek()
    {
        // Repeated calls give the same token until mHave is cleared by whoever consumes it. Code
        // that needs the kind of a token after consuming it has to save it first, because the next
        // read overwrites mToken.
        if (!mHave)
            readToken();
        return mToken;
    }
    // Inline, as is the context's next(): the scanner's is the one call a token.
    [[gnu::always_inline]] void readToken()
    {
        mToken = mContext.next();
        mHave = true;
        // The count must follow the replay's count token for token, since the two are compared.
        // While no overflow is known mOverflowAt is 0, which the count, just raised to at least 1,
        // does not meet.
        if (++mScanned == mOverflowAt)
            overflow();
    }
    // Whether the next count tokens may be read without the count of tokens read, where the stack
    // overflow is due at one of them.
    bool noOverflowWithin(std::size_t count) const
    {
        // With 100 tokens read and the overflow due at token 104, a count of 4 gives 104 - 100 >
        // 4, which is false, so the caller has to read token by token; due at 105 it is true. An
        // mOverflowAt of 0 (none known) satisfies the first test, which also keeps the unsigned
        // subtraction from wrapping.
        return mOverflowAt <= mScanned || mOverflowAt - mScanned > count;
    }
    // The token read, consumed; its value (or none) goes to the caller.
    Node take()
    {
        mHave = false;
        // Only a failure that arises while the value is made ends the read here. A flag that was
        // set before, while the token was scanned, is left to the next checked() or checkedStep().
        // The value is owned before the test, so it is freed when Stop is thrown.
        const bool failedBefore = mContext.failed;
        Node value(mContext.value());
        if (mContext.failed && !failedBefore)
            throw Stop {};
        return value;
    }
    // The byte of a punctuation token (0 for any other token).
    static constexpr char punctuationByte(int token)
    {
        switch (token) {
        case LDF_TOKEN_Comma:
            return ',';
        case LDF_TOKEN_Semis:
            return ';';
        case LDF_TOKEN_Colon:
            return ':';
        default:
            return 0;
        }
    }
    // A punctuation token that comes next after blanks, read and consumed without the scanner's
    // token dispatch; false, with nothing read, for anything else.
    [[gnu::always_inline]] bool punctuationNext(int token)
    {
        const char byte = punctuationByte(token);
        // A token held as lookahead rules out the shortcut: the scanner already stands behind it,
        // and the byte found there would belong to a later token. Tokens without a byte of their
        // own, such as LDF_TOKEN_LBrace, give 0 and take the ordinary path as well.
        if (!byte || mHave || !mContext.punctuation(byte))
            return false;
        mToken = token;
        // Tokens taken by the shortcut have to be counted too. Otherwise mScanned would fall
        // behind the replay, and both the overflow point and the limit given to a syntax error's
        // replay would be wrong.
        if (++mScanned == mOverflowAt)
            overflow();
        return true;
    }
    [[gnu::always_inline]] void skip(int token)
    {
        if (punctuationNext(token))
            return;
        // The general path for a token that was held already or is no plain punctuation. Its value
        // is not made, so only tokens whose value nobody needs may be skipped; expect() is the
        // counterpart that returns the value.
        if (peek() != token)
            syntaxError();
        mHave = false;
    }
    Node expect(int token)
    {
        if (peek() != token)
            syntaxError();
        return take();
    }
    bool accept(int token)
    {
        if (punctuationNext(token))
            return true;
        // On false the token stays as lookahead. A chain of accept calls can thus test for one
        // optional item after another without losing input.
        if (peek() != token)
            return false;
        mHave = false;
        return true;
    }

    // ---- errors

    // The result of an action; the read ends when the action reported an error.
    Node checked(VGNode* result)
    {
        // Ownership is taken before the flag is looked at, so a node returned by an action that
        // also failed is freed while Stop unwinds.
        Node node(result);
        if (mContext.failed)
            throw Stop {};
        return node;
    }

    // A step of an action that makes no node.
    void checkedStep(bool)
    {
        // The action has already run when the argument was evaluated. Its bool is ignored, because
        // the failed flag alone tells whether an error was reported.
        if (mContext.failed)
            throw Stop {};
    }

    // The token just read fits nowhere: the automaton tells what it expected there.
    [[noreturn]] void syntaxError()
    {
        // With the flag set already, an error came before this one, so no second report is made
        // and only the unwinding remains.
        if (!mContext.failed) {
            std::vector<std::string_view> expected;
            try {
                const KeptPosition kept;
                // The limit is the number of tokens read, which makes the offending token the last
                // real one the automaton gets. If the seventh token does not fit, the replay
                // delivers seven, and the expectations it leaves are those at the seventh.
                TextReplay replay(mScanned);
                runLdfSyntax(replay);
                expected = replay.expected;
            } catch (const std::bad_alloc&) {
                // Without memory for the replay the error is still reported, only without the
                // tokens that were expected.
                expected.clear();
            }
            mContext.syntaxError(expected);
        }
        throw Stop {};
    }

    [[noreturn]] void overflow()
    {
        // Has to be set before the throw: run() tells from it that the result is 2 and not 1.
        mOverflow = true;
        mContext.stackOverflow();
        throw Stop {};
    }

    // The automaton keeps an entry for each element of an open list (two with their separators)
    // and a bounded number for the rules being read. Once that could reach its limit, a replay of
    // the whole text finds the token at which its stacks overflow, if any.
    [[gnu::always_inline]] void listGrew()
    {
        constexpr std::size_t kRuleEntries = 64;
        // For a depth limit of 1000 the check is due at 468 open elements, as 2 * 468 + 64 reaches
        // 1000, while 467 give only 998. The estimate may come too early, which costs a replay,
        // but the replay alone decides whether there is an overflow.
        if (!mOverflowChecked && 2 * (mList.size() + mOpenCommands) + kRuleEntries >= mDepthLimit)
            checkOverflow();
    }
    [[gnu::noinline]] void checkOverflow()
    {
        // Set first because one replay covers the whole text and its answer holds for the rest of
        // the read. Without it, each further element of a long list would start another full
        // replay.
        mOverflowChecked = true;
        const KeptPosition kept;
        TextReplay replay(std::numeric_limits<std::size_t>::max());
        runLdfSyntax(replay);
        if (!replay.overflowed)
            return;
        // The number of tokens the automaton had taken when its stack overflowed. If the reader is
        // already there, it stops at once. Otherwise the count in readToken() or punctuationNext()
        // stops it later: with 900 tokens read and an overflow at 905, the fifth further token
        // raises the error.
        mOverflowAt = replay.read();
        if (mOverflowAt <= mScanned)
            overflow();
    }

    // ---- lists

    std::size_t listStart() const { return mList.size(); }
    // Nested lists lie on the same stack, so an inner list has to be brought back to its own start
    // before the outer one pushes the element that contains it. Each push may end the read through
    // listGrew(), and by then the element already belongs to mList, whose owner frees it.
    void push(Node element)
    {
        mList.push_back(element.release());
        listGrew();
    }
    // The elements from start, as the rule's list: the action of the single element for the last,
    // then prepend for each one before it.
    template <class First, class More> Node finishList(std::size_t start, First first, More more)
    {
        // Each element leaves the list before its action owns it.
        VGNode* last = mList.back();
        // At least one element must lie above start; the callers see to that by pushing before
        // they call. For the elements A, B, C the first action makes a list of C, then B and A are
        // put in front of it one after the other, which gives file order again.
        mList.pop_back();
        Node list = checked(first(last));
        while (mList.size() > start) {
            VGNode* element = mList.back();
            mList.pop_back();
            list = checked(more(element, list.release()));
        }
        return list;
    }
    template <class List> Node nodeList(std::size_t start)
    {
        return finishList(
            start, [&](VGNode* first) { return mAct.nodeList<List>(first); },
            [&](VGNode* element, VGNode* list) { return mAct.prepend(element, list); });
    }
    template <class List> Node identifierList(std::size_t start)
    {
        return finishList(
            start, [&](VGNode* first) { return mAct.identifierList<List>(first); },
            [&](VGNode* element, VGNode* list) { return mAct.prependIdentifier(element, list); });
    }

    // ---- names and numbers

    Node declared(int kind) { return checked(mAct.declare(expect(LDF_TOKEN_identifier).release(), kind)); }
    // The check runs where the name stands, so only declarations read before this point can count.
    // A section that refers to nodes, signals or frames therefore depends on the sections that
    // declare them coming earlier in the text.
    Node reference(int kind)
    {
        return checked(mAct.checkDeclared(expect(LDF_TOKEN_identifier).release(), kind));
    }
    // declared and reference for a name kept without a node.
    VGIdentifier declaredName(int kind)
    {
        const VGIdentifier name = nameValue();
        checkedStep(mAct.declareName(name, kind));
        return name;
    }
    VGIdentifier referencedName(int kind)
    {
        const VGIdentifier name = nameValue();
        checkedStep(mAct.checkDeclaredName(name, kind));
        return name;
    }
    VGIdentifier nameValue()
    {
        if (peek() != LDF_TOKEN_identifier)
            syntaxError();
        mHave = false;
        // The name becomes the run's NameEntry instead of a node. A null entry ends the read
        // without a report from here, as only a token of the wrong kind is reported by this
        // method.
        NameEntry* entry = mContext.name();
        if (!entry)
            throw Stop {};
        return VGIdentifier(*entry);
    }
    Node nodeRef() { return reference(kDeclNode); }
    Node signalRef() { return reference(kDeclSignal); }
    Node frameRef() { return reference(kDeclFrame); }

    Node integer()
    {
        Node value = expect(LDF_TOKEN_integer);
        // A value marked kFits32 needs no action and keeps the node the scanner made. Any other
        // goes to the action with false, where integer64() passes true, so the two differ in what
        // they ask the action to accept.
        if (static_cast<VGInt*>(value.get())->range() == VGInt::kFits32)
            return value;
        return checked(mAct.integer(value.release(), false));
    }
    // integer for a value kept without a node.
    std::int64_t integerValue()
    {
        std::int32_t small = 0;
        // When smallInteger declines, the token is still held. The call of integer() below then
        // works on that same token, and it is also what raises the syntax error when the token is
        // no integer at all.
        if (peek() == LDF_TOKEN_integer && mContext.smallInteger(small)) {
            mHave = false;
            return small;
        }
        return static_cast<VGInt*>(integer().get())->value;
    }
    Node integer64() { return checked(mAct.integer(expect(LDF_TOKEN_integer).release(), true)); }
    Node number()
    {
        // Accepts both spellings of a number, 5 and 5.0, and leaves it to the action to bring the
        // two kinds of value together. The kind is tested before take(), so a wrong token is
        // reported without its value being made.
        const int token = peek();
        if (token != LDF_TOKEN_real && token != LDF_TOKEN_integer)
            syntaxError();
        return checked(mAct.number(take().release()));
    }
    Node floatNumber() { return checked(mAct.floatNumber(number().release())); }

    // ---- the file

    void file()
    {
        skip(LDF_TOKEN_LIN_description_file);
        skip(LDF_TOKEN_Semis);
        skip(LDF_TOKEN_LIN_protocol_version);
        skip(LDF_TOKEN_Equal);
        Node protocol = versionText();
        skip(LDF_TOKEN_Semis);
        checked(mAct.protocolVersion(protocol.release()));
        skip(LDF_TOKEN_LIN_language_version);
        skip(LDF_TOKEN_Equal);
        Node language = versionText();
        skip(LDF_TOKEN_Semis);
        checked(mAct.languageVersion(language.release()));
        // No order is imposed on the sections here, and repeated ones are not counted. The loop
        // ends at the first token that starts no part, which includes the end of the text.
        while (filePart()) { }
        // Runs before the test for the end of the text, because the loop's last peek() has already
        // read the token that follows the last part. When a stray token stands there, an error
        // raised by this action comes first and the syntax error is reported only if there was
        // none.
        checked(mAct.file());
        if (peek() != 0)
            syntaxError();
    }

    Node versionText()
    {
        // A version may be quoted or a bare number: a string is passed on as it is, while 2.1
        // without quotes is a real token and goes through versionFromReal.
        switch (peek()) {
        case LDF_TOKEN_char_string:
            return take();
        case LDF_TOKEN_real:
            return checked(mAct.versionFromReal(take().release()));
        default:
            syntaxError();
        }
    }

    // A section's keyword, consumed and checked.
    void begin(int flag)
    {
        // The keyword has to be the current lookahead; it is dropped without its value.
        // sectionStart then runs before any token of the section's body is read, so its errors
        // refer to the keyword.
        mHave = false;
        checked(mAct.sectionStart(flag));
    }
    void done(int flag, Node node) { checked(mAct.sectionDone(flag, node.release())); }
    // A section of a list of entries in braces, its node made by section.
    template <class Entries> void listSection(int flag, Entries entries)
    {
        begin(flag);
        skip(LDF_TOKEN_LBrace);
        // The list functions read at least one entry, which makes an empty pair of braces a syntax
        // error in the sections read this way. They stop at the closing brace, held as lookahead,
        // since it starts no further entry.
        Node list = entries();
        skip(LDF_TOKEN_RBrace);
        done(flag, checked(mAct.section(list.release(), flag)));
    }

    // One header item or section; false at anything else.
    bool filePart()
    {
        switch (peek()) {
        case LDF_TOKEN_LIN_speed: {
            take();
            skip(LDF_TOKEN_Equal);
            Node value = number();
            skip(LDF_TOKEN_kbps);
            skip(LDF_TOKEN_Semis);
            checked(mAct.speed(value.release()));
            return true;
        }
        case LDF_TOKEN_Channel_name:
        case LDF_TOKEN_LDF_file_revision: {
            // Decided before take(), because a peek() after it would already read the equals sign.
            // The byte order below is chosen early for the same reason.
            const bool channel = peek() == LDF_TOKEN_Channel_name;
            take();
            skip(LDF_TOKEN_Equal);
            Node text = expect(LDF_TOKEN_char_string);
            skip(LDF_TOKEN_Semis);
            checked(channel ? mAct.channelName(text.release()) : mAct.fileRevision(text.release()));
            return true;
        }
        case LDF_TOKEN_LIN_sig_byte_order_big_endian:
        case LDF_TOKEN_LIN_sig_byte_order_little_endian: {
            const int order = peek() == LDF_TOKEN_LIN_sig_byte_order_big_endian ? 2 : 1;
            take();
            skip(LDF_TOKEN_Semis);
            checked(mAct.signalByteOrder(order));
            return true;
        }
        case LDF_TOKEN_Nodes:
            nodesSection();
            return true;
        case LDF_TOKEN_composite:
            listSection(kFlagComposite, [&] { return configurations(); });
            return true;
        case LDF_TOKEN_Diagnostic_addresses:
            listSection(kFlagDiagnosticAddresses, [&] { return diagnosticAddresses(); });
            return true;
        case LDF_TOKEN_Signals:
            // Both functions consume the same tokens and return one node for the section's action.
            // A change to the grammar of one has to be made in the other too, or the two readers
            // no longer agree.
            listSection(kFlagSignals, [&] { return mCompactTables ? compactSignals() : signals(); });
            return true;
        case LDF_TOKEN_Diagnostic_Signals:
            diagnosticSignals();
            return true;
        case LDF_TOKEN_dynamic_frames:
            dynamicFrames();
            return true;
        case LDF_TOKEN_Frames:
            listSection(kFlagFrames, [&] { return frames(); });
            return true;
        case LDF_TOKEN_sporadic:
            listSection(kFlagSporadicFrames, [&] { return sporadicFrames(); });
            return true;
        case LDF_TOKEN_Event_triggered_frames:
            listSection(kFlagEventTriggeredFrames, [&] { return eventTriggeredFrames(); });
            return true;
        case LDF_TOKEN_Diagnostic_frames:
            diagnosticFrames();
            return true;
        case LDF_TOKEN_Node_attributes:
            listSection(kFlagNodeAttributes, [&] { return nodeAttributes(); });
            return true;
        case LDF_TOKEN_Schedule_tables:
            scheduleTables();
            return true;
        case LDF_TOKEN_Signal_groups:
            signalGroups();
            return true;
        case LDF_TOKEN_Signal_encoding_types:
            listSection(kFlagEncodingTypes,
                [&] { return mCompactTables ? compactEncodingTypes() : encodingTypes(); });
            return true;
        case LDF_TOKEN_Signal_representations:
            listSection(kFlagRepresentations,
                [&] { return mCompactTables ? compactRepresentations() : representations(); });
            return true;
        default:
            return false;
        }
    }

    // ---- nodes and their composition

    void nodesSection()
    {
        begin(kFlagNodes);
        skip(LDF_TOKEN_LBrace);
        skip(LDF_TOKEN_Master);
        skip(LDF_TOKEN_Colon);
        Node master = declared(kDeclNode);
        skip(LDF_TOKEN_Comma);
        Node timeBase = floatNumber();
        skip(LDF_TOKEN_ms);
        skip(LDF_TOKEN_Comma);
        Node jitter = floatNumber();
        skip(LDF_TOKEN_ms);
        Node factors;
        // The optional factors are nested: a percentage can only follow a number of bits. A jitter
        // followed by 24 bits alone gives factors with a null percent; a semicolon straight after
        // the jitter leaves factors itself null.
        if (accept(LDF_TOKEN_Comma)) {
            Node bits = number();
            skip(LDF_TOKEN_bits);
            Node percent;
            if (accept(LDF_TOKEN_Comma)) {
                percent = number();
                skip(LDF_TOKEN_Percent);
            }
            factors = checked(mAct.frameFactors(bits.release(), percent.release()));
        }
        skip(LDF_TOKEN_Semis);
        skip(LDF_TOKEN_Slaves);
        skip(LDF_TOKEN_Colon);
        const std::size_t start = listStart();
        do
            push(declared(kDeclNode));
        while (accept(LDF_TOKEN_Comma));
        Node slaves = identifierList<VGNodeNameList>(start);
        skip(LDF_TOKEN_Semis);
        skip(LDF_TOKEN_RBrace);
        done(kFlagNodes,
            checked(mAct.nodes(master.release(), timeBase.release(), jitter.release(), factors.release(),
                slaves.release())));
    }

    Node configurations()
    {
        const std::size_t start = listStart();
        do {
            skip(LDF_TOKEN_configuration);
            Node name = declared(kDeclConfiguration);
            skip(LDF_TOKEN_LBrace);
            // Up to three lists are open on the stack here. With two configurations finished and
            // one composite node collected for the third, start is 0, nodesStart is 2 and
            // logicalStart is 3; finishing the logical names brings the stack back to 3 before
            // their node is pushed.
            const std::size_t nodesStart = listStart();
            do {
                Node node = nodeRef();
                skip(LDF_TOKEN_LBrace);
                const std::size_t logicalStart = listStart();
                do
                    push(declared(kDeclNode));
                while (accept(LDF_TOKEN_Comma));
                Node logical = nodeList<VGNode_functional_node_defList>(logicalStart);
                skip(LDF_TOKEN_RBrace);
                push(checked(mAct.compositeNode(node.release(), logical.release())));
            } while (peek() == LDF_TOKEN_identifier);
            Node nodes = nodeList<VGNode_composite_node_defList>(nodesStart);
            skip(LDF_TOKEN_RBrace);
            push(checked(mAct.configuration(name.release(), nodes.release())));
        } while (peek() == LDF_TOKEN_configuration);
        return nodeList<VGNode_node_composition_defList>(start);
    }

    Node diagnosticAddresses()
    {
        const std::size_t start = listStart();
        do {
            // The node's name is taken as a plain identifier, without the declaration check that
            // nodeRef() makes, and goes to the action in that form.
            Node node = expect(LDF_TOKEN_identifier);
            skip(LDF_TOKEN_Colon);
            Node address = integer();
            skip(LDF_TOKEN_Semis);
            push(checked(mAct.diagnosticAddress(node.release(), address.release())));
        } while (peek() == LDF_TOKEN_identifier);
        return nodeList<VGDiag_addr_defList>(start);
    }

    // ---- signals

    Node signals()
    {
        const std::size_t start = listStart();
        do {
            Node name = declared(kDeclSignal);
            skip(LDF_TOKEN_Colon);
            Node size = integer();
            skip(LDF_TOKEN_Comma);
            push(signalAfterSize(std::move(name), std::move(size)));
        } while (peek() == LDF_TOKEN_identifier);
        return nodeList<VGSignal_defsList>(start);
    }

    // A signal's definition from its initial value on, as its node.
    Node signalAfterSize(Node name, Node size)
    {
        Node initValue;
        Node initBytes;
        // The opening brace chooses the byte array form. One of the two values is set and the
        // other stays null when the action is called: { 1, 2 } fills initBytes and a plain 7 fills
        // initValue.
        if (accept(LDF_TOKEN_LBrace)) {
            const std::size_t bytesStart = listStart();
            do
                push(integer());
            while (accept(LDF_TOKEN_Comma));
            initBytes = finishList(
                bytesStart, [&](VGNode* first) { return mAct.initBytes(first); },
                [&](VGNode* element, VGNode* list) { return mAct.prepend(element, list); });
            skip(LDF_TOKEN_RBrace);
        } else {
            initValue = integer();
        }
        skip(LDF_TOKEN_Comma);
        Node publisher = nodeRef();
        Node subscribers;
        // Subscribers may be missing: a semicolon straight after the publisher leaves the list
        // null. After a comma at least one name is required.
        if (accept(LDF_TOKEN_Comma)) {
            const std::size_t subscribersStart = listStart();
            do
                push(nodeRef());
            while (accept(LDF_TOKEN_Comma));
            subscribers = identifierList<VGSubscribed_byList>(subscribersStart);
        }
        skip(LDF_TOKEN_Semis);
        return checked(mAct.signal(name.release(), size.release(), initValue.release(), publisher.release(),
            subscribers.release(), initBytes.release()));
    }

    // signals with the scalar signals as records: the same tokens, actions and list depths. A byte
    // array signal is read on as its node.
    Node compactSignals()
    {
        auto records = std::make_unique<VGSignalRecords>();
        const std::size_t start = listStart();
        do {
            const VGIdentifier name = declaredName(kDeclSignal);
            skip(LDF_TOKEN_Colon);
            const std::int64_t size = integerValue();
            skip(LDF_TOKEN_Comma);
            VGSignalRecords::Signal signal;
            // The brace is only looked at, because signalAfterSize tests for it itself. Name and
            // size were read without nodes at this point, so nodes are made for them before that
            // function takes over.
            if (peek() == LDF_TOKEN_LBrace) {
                Node node = signalAfterSize(Node(new VGIdentifier(name.nameEntry())), Node(new VGInt(size)));
                signal.node.reset(static_cast<VNT_INNER_signal_def*>(node.release()));
            } else {
                signal.name = &name.nameEntry();
                signal.size = static_cast<std::int32_t>(size);
                signal.initValue = static_cast<std::int32_t>(integerValue());
                skip(LDF_TOKEN_Comma);
                signal.publisher = &referencedName(kDeclNode).nameEntry();
                // The subscribers of all scalar signals share one vector, and a signal keeps its
                // range in it. If the first signal has two subscribers and the second has one, the
                // ranges are first 0, count 2 and first 2, count 1. The start must be noted before
                // the first push and the count taken after the last.
                signal.first = static_cast<std::uint32_t>(records->subscribers.size());
                if (accept(LDF_TOKEN_Comma)) {
                    const std::size_t subscribersStart = listStart();
                    do {
                        // The null pushed beside each record stands for the subscriber's node, so
                        // listGrew() sees the same depth as in the tree reader and checks for an
                        // overflow at the same token.
                        records->subscribers.push_back({ &referencedName(kDeclNode).nameEntry(), nullptr });
                        push(Node());
                    } while (accept(LDF_TOKEN_Comma));
                    // Only null placeholders lie above subscribersStart, so cutting the list off
                    // drops no node that would still have to be freed.
                    mList.resize(subscribersStart);
                }
                signal.count = static_cast<std::uint32_t>(records->subscribers.size()) - signal.first;
                skip(LDF_TOKEN_Semis);
            }
            records->signals.push_back(std::move(signal));
            // Counted as the list's element it is in the tree.
            push(Node());
        } while (peek() == LDF_TOKEN_identifier);
        mList.resize(start);
        return records;
    }

    void diagnosticSignals()
    {
        begin(kFlagDiagnosticSignals);
        skip(LDF_TOKEN_LBrace);
        // Sixteen entries are required: a fifteen-entry section fails at its closing brace, a
        // seventeenth entry at its name. Names and numbers only have to be of the right token
        // kind; their values are not made, and the section's action gets null instead of a list.
        for (int i = 0; i < 16; ++i) {
            skip(LDF_TOKEN_identifier);
            skip(LDF_TOKEN_Colon);
            skip(LDF_TOKEN_integer);
            skip(LDF_TOKEN_Comma);
            skip(LDF_TOKEN_integer);
            skip(LDF_TOKEN_Semis);
        }
        skip(LDF_TOKEN_RBrace);
        done(kFlagDiagnosticSignals, checked(mAct.section(nullptr, kFlagDiagnosticSignals)));
    }

    void dynamicFrames()
    {
        begin(kFlagDynamicFrames);
        skip(LDF_TOKEN_LBrace);
        const std::size_t start = listStart();
        do
            push(integer());
        while (accept(LDF_TOKEN_Comma));
        Node ids = nodeList<VGDynamic_frame_ids_defList>(start);
        skip(LDF_TOKEN_RBrace);
        done(kFlagDynamicFrames, checked(mAct.dynamicFrames(ids.release())));
    }

    // ---- frames

    Node frames()
    {
        const std::size_t start = listStart();
        do {
            Node name = checked(mAct.frameName(expect(LDF_TOKEN_identifier).release()));
            skip(LDF_TOKEN_Colon);
            Node id = integer();
            skip(LDF_TOKEN_Comma);
            Node publisher = nodeRef();
            Node size;
            // Size and signals are both optional. F: 16, M, 2 { S, 0; } sets both, while F: 16, M
            // { } leaves both null, and the frame's action has to tell the cases apart by that.
            if (accept(LDF_TOKEN_Comma))
                size = integer();
            skip(LDF_TOKEN_LBrace);
            Node signals;
            if (peek() == LDF_TOKEN_identifier) {
                const std::size_t signalsStart = listStart();
                do {
                    Node signal = signalRef();
                    skip(LDF_TOKEN_Comma);
                    Node offset = integer();
                    skip(LDF_TOKEN_Semis);
                    push(checked(mAct.frameSignal(signal.release(), offset.release())));
                } while (peek() == LDF_TOKEN_identifier);
                signals = nodeList<VGSignal_name_and_signal_offsetList>(signalsStart);
            }
            skip(LDF_TOKEN_RBrace);
            push(checked(mAct.frame(
                name.release(), id.release(), publisher.release(), size.release(), signals.release())));
        } while (peek() == LDF_TOKEN_identifier);
        return nodeList<VGFrame_defList>(start);
    }

    Node sporadicFrames()
    {
        const std::size_t start = listStart();
        do {
            Node name = checked(mAct.sporadicFrameName(expect(LDF_TOKEN_identifier).release()));
            skip(LDF_TOKEN_Colon);
            // A slot needs at least one member, and each is checked as a frame at the point where
            // it is named. The slot's own action runs only after the semicolon.
            const std::size_t membersStart = listStart();
            do
                push(frameRef());
            while (accept(LDF_TOKEN_Comma));
            Node members = nodeList<VGSporadic_frames_defList>(membersStart);
            skip(LDF_TOKEN_Semis);
            push(checked(mAct.sporadicFrame(name.release(), members.release())));
        } while (peek() == LDF_TOKEN_identifier);
        return nodeList<VGSporadic_frame_slots_defList>(start);
    }

    Node eventTriggeredFrames()
    {
        const std::size_t start = listStart();
        do {
            Node name = expect(LDF_TOKEN_identifier);
            skip(LDF_TOKEN_Colon);
            Node table;
            // The kind of the token tells the two forms apart: an identifier is the name of a
            // collision table, whereas the form without a table goes straight on to the integer
            // id.
            if (peek() == LDF_TOKEN_identifier) {
                table = checked(mAct.collisionTable(take().release()));
                skip(LDF_TOKEN_Comma);
            }
            Node id = integer();
            Node frames;
            if (accept(LDF_TOKEN_Comma)) {
                const std::size_t framesStart = listStart();
                do
                    push(checked(mAct.eventAssociatedFrame(expect(LDF_TOKEN_identifier).release())));
                while (accept(LDF_TOKEN_Comma));
                frames = identifierList<VGFrameNameList>(framesStart);
            }
            skip(LDF_TOKEN_Semis);
            push(checked(
                mAct.eventTriggeredFrame(name.release(), table.release(), id.release(), frames.release())));
        } while (peek() == LDF_TOKEN_identifier);
        return nodeList<VGEvent_triggered_frame_defList>(start);
    }

    void diagnosticFrames()
    {
        begin(kFlagDiagnosticFrames);
        skip(LDF_TOKEN_LBrace);
        // Both frames are required, in this order and with eight signal entries each. As with the
        // diagnostic signals only the token kinds are checked, and the action is called without
        // any of the values.
        for (const int frame : { LDF_TOKEN_MasterReq, LDF_TOKEN_SlaveResp }) {
            skip(frame);
            skip(LDF_TOKEN_Colon);
            skip(LDF_TOKEN_integer);
            skip(LDF_TOKEN_LBrace);
            for (int i = 0; i < 8; ++i) {
                skip(LDF_TOKEN_identifier);
                skip(LDF_TOKEN_Comma);
                skip(LDF_TOKEN_integer);
                skip(LDF_TOKEN_Semis);
            }
            skip(LDF_TOKEN_RBrace);
        }
        skip(LDF_TOKEN_RBrace);
        done(kFlagDiagnosticFrames, checked(mAct.diagnosticFrames()));
    }

    // ---- node attributes

    // keyword = value unit ; when the keyword comes next.
    template <class Value> Node item(int keyword, Value value, int unit = 0)
    {
        // Null tells the caller that the item is not there; the token stays held and is tested by
        // the next item in turn. A unit of 0 means that the semicolon follows the value directly.
        if (!accept(keyword))
            return nullptr;
        skip(LDF_TOKEN_Equal);
        Node result = value();
        if (unit)
            skip(unit);
        skip(LDF_TOKEN_Semis);
        return result;
    }

    Node nodeAttributes()
    {
        const std::size_t start = listStart();
        do {
            Node node = checked(mAct.attributesNode(expect(LDF_TOKEN_identifier).release()));
            skip(LDF_TOKEN_LBrace);
            skip(LDF_TOKEN_LIN_protocol);
            skip(LDF_TOKEN_Equal);
            const int protocolToken = peek();
            if (protocolToken != LDF_TOKEN_real && protocolToken != LDF_TOKEN_char_string)
                syntaxError();
            Node protocol = checked(mAct.nodeProtocol(take().release()));
            skip(LDF_TOKEN_Semis);
            skip(LDF_TOKEN_configured_NAD);
            skip(LDF_TOKEN_Equal);
            Node nad = integer();
            skip(LDF_TOKEN_Semis);
            // From here the items are optional but bound to this order. If N_Cr_timeout stands
            // before P2_min, the test for P2_min has already passed by when it comes, none of the
            // later tests takes it, and the closing brace that is required then raises the syntax
            // error.
            Node initialNad = item(LDF_TOKEN_initial_NAD, [&] { return integer(); });
            Node productId;
            if (accept(LDF_TOKEN_product_id)) {
                skip(LDF_TOKEN_Equal);
                Node supplier = integer();
                skip(LDF_TOKEN_Comma);
                Node function = integer();
                Node variant;
                if (accept(LDF_TOKEN_Comma))
                    variant = integer();
                skip(LDF_TOKEN_Semis);
                productId
                    = checked(mAct.productId(supplier.release(), function.release(), variant.release()));
            }
            Node responseError = item(LDF_TOKEN_response_error, [&] { return signalRef(); });
            // These names are collected as plain identifiers, whereas the name of response_error
            // just above is checked as a signal by signalRef().
            Node faultStateSignals = item(LDF_TOKEN_fault_state_signals, [&] {
                const std::size_t signalsStart = listStart();
                do
                    push(expect(LDF_TOKEN_identifier));
                while (accept(LDF_TOKEN_Comma));
                return identifierList<VGFault_state_signals_defList>(signalsStart);
            });
            Node p2Min = item(
                LDF_TOKEN_P2_min, [&] { return floatNumber(); }, LDF_TOKEN_ms);
            Node stMin = item(
                LDF_TOKEN_ST_min, [&] { return floatNumber(); }, LDF_TOKEN_ms);
            Node nAsTimeout = item(
                LDF_TOKEN_N_As_timeout, [&] { return number(); }, LDF_TOKEN_ms);
            Node nCrTimeout = item(
                LDF_TOKEN_N_Cr_timeout, [&] { return number(); }, LDF_TOKEN_ms);
            // Stays null when the keyword is missing. With the keyword, the braces must hold at
            // least one frame, whose id after the equals sign is again optional and null when left
            // out.
            Node configurableFrames;
            if (accept(LDF_TOKEN_configurable_frames)) {
                skip(LDF_TOKEN_LBrace);
                const std::size_t framesStart = listStart();
                do {
                    Node frame = expect(LDF_TOKEN_identifier);
                    Node id;
                    if (accept(LDF_TOKEN_Equal))
                        id = integer();
                    skip(LDF_TOKEN_Semis);
                    push(checked(mAct.configurableFrame(frame.release(), id.release())));
                } while (peek() == LDF_TOKEN_identifier);
                configurableFrames = nodeList<VGConfigurable_frames_defList>(framesStart);
                skip(LDF_TOKEN_RBrace);
            }
            Node responseTolerance;
            // The action runs only for an item that is present, so a missing one reaches
            // nodeAttributes as null without an error. The same holds for the two times that
            // follow.
            if (Node value = item(
                    LDF_TOKEN_response_tolerance, [&] { return number(); }, LDF_TOKEN_Percent))
                responseTolerance = checked(mAct.j2602Item(value.release()));
            Node wakeupTime;
            if (Node value = item(
                    LDF_TOKEN_wakeup_time, [&] { return integer(); }, LDF_TOKEN_ms))
                wakeupTime = checked(mAct.j2602Item(value.release()));
            Node poweronTime;
            if (Node value = item(
                    LDF_TOKEN_poweron_time, [&] { return integer(); }, LDF_TOKEN_ms))
                poweronTime = checked(mAct.j2602Item(value.release()));
            skip(LDF_TOKEN_RBrace);
            push(checked(mAct.nodeAttributes(node.release(), protocol.release(), nad.release(),
                initialNad.release(), productId.release(), responseError.release(),
                faultStateSignals.release(), p2Min.release(), stMin.release(), nAsTimeout.release(),
                nCrTimeout.release(), configurableFrames.release(), responseTolerance.release(),
                wakeupTime.release(), poweronTime.release())));
        } while (peek() == LDF_TOKEN_identifier);
        return nodeList<VGNode_attributes_defList>(start);
    }

    // ---- schedule tables

    void scheduleTables()
    {
        if (mCompactTables) {
            compactScheduleTables();
            return;
        }
        begin(kFlagScheduleTables);
        skip(LDF_TOKEN_LBrace);
        Node tables;
        // A section without tables is accepted, and so is a table without commands below. In both
        // cases no list is built, since finishList needs an element, and the action gets null.
        if (peek() == LDF_TOKEN_identifier) {
            const std::size_t start = listStart();
            do {
                Node name = checked(mAct.scheduleTableName(expect(LDF_TOKEN_identifier).release()));
                skip(LDF_TOKEN_LBrace);
                Node commands;
                if (startsCommand(peek()))
                    commands = scheduleCommands();
                skip(LDF_TOKEN_RBrace);
                push(checked(mAct.scheduleTable(name.release(), commands.release())));
            } while (peek() == LDF_TOKEN_identifier);
            tables = nodeList<VGSchedule_table_defList>(start);
        }
        skip(LDF_TOKEN_RBrace);
        done(kFlagScheduleTables, checked(mAct.scheduleTables(tables.release())));
    }

    // scheduleTables with the section's tables as records: the same tokens, actions and list depths,
    // but a table of frame entries only keeps them as records, without its command list.
    void compactScheduleTables()
    {
        begin(kFlagScheduleTables);
        skip(LDF_TOKEN_LBrace);
        // Stays null for a section without tables, so the action sees the same as from the tree
        // reader.
        std::unique_ptr<VGScheduleTableRecords> records;
        if (peek() == LDF_TOKEN_identifier) {
            records = std::make_unique<VGScheduleTableRecords>();
            const std::size_t start = listStart();
            std::vector<Node> commands;
            std::vector<VGScheduleTableRecords::Entry> entries;
            do {
                Node name = checked(mAct.scheduleTableName(expect(LDF_TOKEN_identifier).release()));
                skip(LDF_TOKEN_LBrace);
                // The two vectors are filled together: a frame entry adds a null to commands and a
                // record to entries, any other command adds only its node to commands. They live
                // outside the loop so that their storage serves the next table too, which is why
                // they have to be cleared here.
                commands.clear();
                entries.clear();
                if (startsCommand(peek()))
                    readCommands(commands, [&](const VGIdentifier& frame, double time) {
                        entries.push_back({ &frame.nameEntry(), nullptr, time });
                    });
                skip(LDF_TOKEN_RBrace);
                // A null stands for a frame entry, so the test is true when no other command was
                // read. It is true for an empty table as well, which then becomes a table with a
                // count of 0.
                const bool framesOnly
                    = std::all_of(commands.begin(), commands.end(), [](const Node& c) { return !c; });
                VGScheduleTableRecords::Table table;
                if (framesOnly) {
                    // The frame entries of such tables lie one after the other in one vector.
                    // Tables with 3 and 2 entries get first 0, count 3 and first 3, count 2. The
                    // start has to be taken before the entries are appended.
                    table.first = records->entries.size();
                    table.count = entries.size();
                    for (const VGScheduleTableRecords::Entry& entry : entries)
                        records->entries.push_back(entry);
                    table.node.reset(static_cast<VNT_INNER_Schedule_table_def*>(
                        checked(mAct.scheduleTable(name.release(), nullptr)).release()));
                } else {
                    // A table with other commands keeps its frame entries as the tree reader does.
                    std::vector<VNT_INNER_frame_name_and_frame_time> frames;
                    // The nulls in commands mark where the frame entries belong, and frames holds
                    // them in the same order. Frame, MasterReq, frame gives null, node, null and
                    // two frames, so the list needs both vectors to restore the sequence.
                    frames.reserve(entries.size());
                    for (const VGScheduleTableRecords::Entry& entry : entries)
                        frames.emplace_back(VGIdentifier(*entry.frame), entry.delay);
                    Node list = checked(new VGSchedtab_command_List(std::move(commands), std::move(frames)));
                    commands.clear();
                    table.node.reset(static_cast<VNT_INNER_Schedule_table_def*>(
                        checked(mAct.scheduleTable(name.release(), list.release())).release()));
                }
                records->tables.push_back(std::move(table));
                // Counted as the list's element it is in the tree.
                push(Node());
            } while (peek() == LDF_TOKEN_identifier);
            // One null was pushed for each table; the tables themselves belong to records, so
            // nothing is lost here.
            mList.resize(start);
        }
        skip(LDF_TOKEN_RBrace);
        done(kFlagScheduleTables, checked(mAct.scheduleTables(records.release())));
    }

    // A table's commands. A frame entry goes into the list as it is read, without nodes of its
    // own; each command counts as an open list element.
    Node scheduleCommands()
    {
        std::vector<Node> commands;
        std::vector<VNT_INNER_frame_name_and_frame_time> frames;
        // The tables of a file tend to be alike: room for as many commands as the last one had.
        commands.reserve(mLastTableCommands);
        frames.reserve(mLastTableFrames);
        readCommands(
            commands, [&](const VGIdentifier& frame, double time) { frames.emplace_back(frame, time); });
        // Kept as the room to reserve for the next table. A poor guess changes only how often the
        // vectors grow, not what is read.
        mLastTableCommands = commands.size();
        mLastTableFrames = frames.size();
        return checked(new VGSchedtab_command_List(std::move(commands), std::move(frames)));
    }

    // The commands of a table: each command's node, null for a frame entry, which goes to
    // addFrame(frame, delay).
    template <class AddFrame> void readCommands(std::vector<Node>& commands, AddFrame addFrame)
    {
        do {
            if (peek() == LDF_TOKEN_identifier) {
                // Name and delay are read in separate statements on purpose: C++ does not fix the
                // order in which arguments are evaluated, and within a single call the delay could
                // be read before the name.
                const VGIdentifier frame = frameName();
                const double time = delayValue();
                addFrame(frame, time);
                // The null keeps the entry's place among the other commands, which the table's
                // list relies on to tell where a frame entry stands.
                commands.emplace_back();
            } else {
                commands.push_back(command());
            }
            // Commands are collected in the caller's vector and not on mList, so they are counted
            // apart and listGrew() adds the two numbers.
            ++mOpenCommands;
            listGrew();
        } while (startsCommand(peek()));
        // Once the table is complete its commands no longer count as open elements. Without the
        // reset the next table would start with this one's number and the overflow check would
        // come too early.
        mOpenCommands = 0;
    }

    static bool startsCommand(int token)
    {
        // Has to agree with command(): a token added here without a case of its own there would be
        // read as AssignFrameIdRange, which is the default of that switch.
        switch (token) {
        case LDF_TOKEN_identifier:
        case LDF_TOKEN_MasterReq:
        case LDF_TOKEN_SlaveResp:
        case LDF_TOKEN_AssignFrameId:
        case LDF_TOKEN_UnassignFrameId:
        case LDF_TOKEN_AssignNAD:
        case LDF_TOKEN_FreeFormat:
        case LDF_TOKEN_SaveConfiguration:
        case LDF_TOKEN_ConditionalChangeNAD:
        case LDF_TOKEN_DataDump:
        case LDF_TOKEN_AssignFrameIdRange:
            return true;
        default:
            return false;
        }
    }

    // delay number ms ; the number is kept as a float once the entry is read.
    Node delay()
    {
        // The conversion to a float waits until the semicolon was read, so an error it reports is
        // placed at the end of the entry and a missing unit is reported before it.
        skip(LDF_TOKEN_delay);
        Node value = number();
        skip(LDF_TOKEN_ms);
        skip(LDF_TOKEN_Semis);
        return checked(mAct.floatNumber(value.release()));
    }

    // frameRef() for a frame entry, whose name is kept without a node. The tables of a file tend
    // to list their frames in the same order, so the name that followed the last entry's name
    // before is tried first, without a look-up.
    [[gnu::always_inline]] VGIdentifier frameName()
    {
        if (peek() != LDF_TOKEN_identifier)
            syntaxError();
        mHave = false;
        // After a table with the frames A, B, C the places of A and B hold B and C as followers.
        // When the next table comes to A, B is offered as the next name. mLastFrame is kept from
        // one table to the next, so the first frame of a table is predicted from the last frame of
        // the table before.
        FrameFollower& follower = mFollowers[followerPlace(mLastFrame)];
        // Different names can share a place, so the follower counts only if it was stored for the
        // same name. On the first entry both pointers are null and next is null too, which means
        // that there is no guess.
        NameEntry* entry = mContext.name(follower.after == mLastFrame ? follower.next : nullptr);
        if (!entry)
            throw Stop {};
        // Stored before the declaration check and whether or not the guess was right, so the place
        // holds the latest follower. The old value of mLastFrame is needed here, which is why it
        // is replaced only afterwards.
        follower = { mLastFrame, entry };
        mLastFrame = entry;
        const VGIdentifier name(*entry);
        checkedStep(mAct.checkDeclaredName(name, kDeclFrame));
        return name;
    }
    static std::size_t followerPlace(const NameEntry* name)
    {
        // Shifting a 64-bit product by 56 leaves its top 8 bits, a place from 0 to 255. The shift
        // and the 256 entries of mFollowers belong together and have to be changed together. The
        // product may wrap, which is defined for unsigned numbers.
        return static_cast<std::size_t>(
            (reinterpret_cast<std::uintptr_t>(name) * 0x9e3779b97f4a7c15ULL) >> 56);
    }

    // delay() for a frame entry, whose delay is kept without a node.
    double delayValue()
    {
        // Its four tokens read at once, unless the stack overflow is due at one of them.
        std::int32_t small = 0;
        std::string_view digits;
        // The fast path needs the scanner to stand right before the delay keyword, so no token may
        // be held. If delayEntry declines, the entry is read token by token from the keyword on,
        // which also finds the exact place of a syntax error.
        if (!mHave && noOverflowWithin(4) && mContext.delayEntry(small, digits)) {
            // Leaves the state as four single reads would: the keyword, the number, ms and the
            // semicolon are counted, and the semicolon is the last token. Leaving out the count
            // would shift the overflow point and the limit of later replays.
            mScanned += 4;
            mToken = LDF_TOKEN_Semis;
            double value = 0;
            mAct.smallNumberValue(small, digits, value);
            checkedStep(mAct.floatValue(value));
            return value;
        }
        skip(LDF_TOKEN_delay);
        const int token = peek();
        if (token != LDF_TOKEN_real && token != LDF_TOKEN_integer)
            syntaxError();
        double value = 0;
        // Here the small number comes without the digits that the fast path passes along. Any
        // other number is taken as a node and handed to numberValue. In both cases floatValue
        // waits for the semicolon, as it does in delay().
        if (mContext.smallInteger(small)) {
            mHave = false;
            mAct.smallNumberValue(small, value);
        } else {
            checkedStep(mAct.numberValue(take().release(), value));
        }
        skip(LDF_TOKEN_ms);
        skip(LDF_TOKEN_Semis);
        checkedStep(mAct.floatValue(value));
        return value;
    }

    // Integers separated by commas.
    template <std::size_t count> void integers(std::array<Node, count>& values)
    {
        // Reads as many integers as the array holds. For four values that is three commas; a
        // shorter list fails at the missing comma, a longer one at the token the caller requires
        // next.
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                skip(LDF_TOKEN_Comma);
            values[i] = integer();
        }
    }
    template <std::size_t count> static std::array<VGNode*, count> released(std::array<Node, count>& values)
    {
        // Ownership passes to the raw pointers: the Nodes are empty afterwards, so the result has
        // to go straight to the action that takes the values over.
        std::array<VGNode*, count> raw {};
        for (std::size_t i = 0; i < count; ++i)
            raw[i] = values[i].release();
        return raw;
    }

    // A command other than a frame entry.
    Node command()
    {
        // Saved before take(), because reading the operands overwrites mToken. Callers come here
        // only after startsCommand() accepted the token and an identifier was ruled out.
        const int token = peek();
        Node keyword = take();
        switch (token) {
        case LDF_TOKEN_MasterReq:
        case LDF_TOKEN_SlaveResp: {
            Node time = delay();
            return checked(mAct.diagnosticCommand(keyword.release(), time.release()));
        }
        case LDF_TOKEN_AssignFrameId:
        case LDF_TOKEN_UnassignFrameId: {
            skip(LDF_TOKEN_LBrace);
            Node node = nodeRef();
            skip(LDF_TOKEN_Comma);
            Node frame = checked(mAct.assignedFrame(expect(LDF_TOKEN_identifier).release()));
            skip(LDF_TOKEN_RBrace);
            Node time = delay();
            return checked(
                mAct.assignFrameId(keyword.release(), node.release(), frame.release(), time.release()));
        }
        case LDF_TOKEN_AssignNAD: {
            skip(LDF_TOKEN_LBrace);
            // Two forms share the keyword: with an identifier after the brace a node is named and
            // no numbers follow, otherwise four integers are required.
            if (peek() == LDF_TOKEN_identifier) {
                Node node = nodeRef();
                skip(LDF_TOKEN_RBrace);
                Node time = delay();
                return checked(mAct.assignNadForNode(keyword.release(), node.release(), time.release()));
            }
            std::array<Node, 4> values;
            integers(values);
            skip(LDF_TOKEN_RBrace);
            Node time = delay();
            return checked(mAct.assignNad(keyword.release(), values[0].release(), values[1].release(),
                values[2].release(), values[3].release(), time.release()));
        }
        case LDF_TOKEN_FreeFormat: {
            // All eight values have to be given, as this command has no shorter form.
            skip(LDF_TOKEN_LBrace);
            std::array<Node, 8> values;
            integers(values);
            skip(LDF_TOKEN_RBrace);
            Node time = delay();
            return checked(mAct.freeFormat(keyword.release(), released(values), time.release()));
        }
        case LDF_TOKEN_SaveConfiguration: {
            skip(LDF_TOKEN_LBrace);
            Node node = nodeRef();
            skip(LDF_TOKEN_RBrace);
            Node time = delay();
            return checked(mAct.saveConfiguration(keyword.release(), node.release(), time.release()));
        }
        case LDF_TOKEN_ConditionalChangeNAD: {
            skip(LDF_TOKEN_LBrace);
            std::array<Node, 6> values;
            integers(values);
            skip(LDF_TOKEN_RBrace);
            Node time = delay();
            return checked(mAct.conditionalChangeNad(keyword.release(), released(values), time.release()));
        }
        case LDF_TOKEN_DataDump: {
            skip(LDF_TOKEN_LBrace);
            Node node = nodeRef();
            skip(LDF_TOKEN_Comma);
            std::array<Node, 5> values;
            integers(values);
            skip(LDF_TOKEN_RBrace);
            Node time = delay();
            return checked(
                mAct.dataDump(keyword.release(), node.release(), released(values), time.release()));
        }
        default: { // AssignFrameIdRange
            skip(LDF_TOKEN_LBrace);
            Node node = nodeRef();
            skip(LDF_TOKEN_Comma);
            Node startIndex = integer();
            Node pids;
            // The values after the start index are optional. The comma is tested first because
            // finishList needs an element; without one pids stays null. The pid action runs for
            // each value in file order, while the list is built from the last value back.
            if (peek() == LDF_TOKEN_Comma) {
                const std::size_t pidsStart = listStart();
                while (accept(LDF_TOKEN_Comma))
                    push(checked(mAct.pid(integer().release())));
                pids = finishList(
                    pidsStart, [&](VGNode* first) { return mAct.pidList(first); },
                    [&](VGNode* element, VGNode* list) { return mAct.prepend(element, list); });
            }
            skip(LDF_TOKEN_RBrace);
            Node time = delay();
            return checked(mAct.assignFrameIdRange(
                keyword.release(), node.release(), startIndex.release(), pids.release(), time.release()));
        }
        }
    }

    // ---- signal groups, encoding types and representations

    void signalGroups()
    {
        begin(kFlagSignalGroups);
        skip(LDF_TOKEN_LBrace);
        Node groups;
        if (peek() == LDF_TOKEN_identifier) {
            const std::size_t start = listStart();
            do {
                Node name = declared(kDeclSignalGroup);
                skip(LDF_TOKEN_Colon);
                Node size = integer();
                skip(LDF_TOKEN_LBrace);
                Node signals;
                // A group without signals is accepted and passes null, as does a section without
                // groups. The signals must be declared before the group, as signalRef() checks
                // them here.
                if (peek() == LDF_TOKEN_identifier) {
                    const std::size_t signalsStart = listStart();
                    do {
                        Node signal = signalRef();
                        skip(LDF_TOKEN_Comma);
                        Node offset = integer();
                        skip(LDF_TOKEN_Semis);
                        push(checked(mAct.groupSignal(signal.release(), offset.release())));
                    } while (peek() == LDF_TOKEN_identifier);
                    signals = nodeList<VGSignal_name_and_group_offsetList>(signalsStart);
                }
                skip(LDF_TOKEN_RBrace);
                push(checked(mAct.signalGroup(name.release(), size.release(), signals.release())));
            } while (peek() == LDF_TOKEN_identifier);
            groups = nodeList<VGSignal_groups_defList>(start);
        }
        skip(LDF_TOKEN_RBrace);
        done(kFlagSignalGroups, checked(mAct.signalGroups(groups.release())));
    }

    static bool startsEncodingValue(int token)
    {
        return token == LDF_TOKEN_logical_value || token == LDF_TOKEN_physical_value
            || token == LDF_TOKEN_bcd_value || token == LDF_TOKEN_ascii_value;
    }

    Node encodingValue()
    {
        // The caller has tested the token with startsEncodingValue(). The kind is kept because
        // take() and the reads after it replace the lookahead, while the keyword's own value is
        // made and freed at once.
        const int token = peek();
        take();
        switch (token) {
        case LDF_TOKEN_logical_value: {
            skip(LDF_TOKEN_Comma);
            // A number of up to nine digits goes into the clause without a node of its own.
            std::int32_t small = 0;
            Node value;
            // If smallInteger declines, the token is still held and integer() reads it as a node.
            // plain then chooses between the two forms of logicalValue; value stays null in the
            // plain case and must not be used.
            const bool plain = peek() == LDF_TOKEN_integer && mContext.smallInteger(small);
            if (plain)
                mHave = false;
            else
                value = integer();
            Node text;
            if (accept(LDF_TOKEN_Comma))
                text = expect(LDF_TOKEN_char_string);
            skip(LDF_TOKEN_Semis);
            return checked(plain ? mAct.logicalValue(small, text.release())
                                 : mAct.logicalValue(value.release(), text.release()));
        }
        case LDF_TOKEN_physical_value: {
            skip(LDF_TOKEN_Comma);
            Node minimum = integer64();
            skip(LDF_TOKEN_Comma);
            Node maximum = integer64();
            skip(LDF_TOKEN_Comma);
            Node scale = number();
            skip(LDF_TOKEN_Comma);
            Node offset = number();
            Node unit;
            if (accept(LDF_TOKEN_Comma))
                unit = expect(LDF_TOKEN_char_string);
            skip(LDF_TOKEN_Semis);
            return checked(mAct.physicalRange(
                minimum.release(), maximum.release(), scale.release(), offset.release(), unit.release()));
        }
        // Only bcd_value and ascii_value are left at this point. They have no operands, so the
        // marker is all that the clause keeps.
        default: {
            const auto marker = token == LDF_TOKEN_bcd_value
                ? VNT_INNER_logical_value_or_physical_range::kBcdValue
                : VNT_INNER_logical_value_or_physical_range::kAsciiValue;
            skip(LDF_TOKEN_Semis);
            return checked(mAct.markerValue(marker));
        }
        }
    }

    Node encodingTypes()
    {
        const std::size_t start = listStart();
        do {
            Node name = declared(kDeclEncodingType);
            skip(LDF_TOKEN_LBrace);
            Node values;
            // A type without any clause is accepted and passes null to the action.
            if (startsEncodingValue(peek())) {
                const std::size_t valuesStart = listStart();
                do
                    push(encodingValue());
                while (startsEncodingValue(peek()));
                values = nodeList<VGLogical_value_or_physical_rangeList>(valuesStart);
            }
            skip(LDF_TOKEN_RBrace);
            push(checked(mAct.encodingType(name.release(), values.release())));
        } while (peek() == LDF_TOKEN_identifier);
        return nodeList<VGSignal_encoding_type_defList>(start);
    }

    // encodingTypes with the clauses as records: the same tokens, actions and list depths. A logical
    // value of a small number makes no node; any other clause is read as its node and kept as a record.
    Node compactEncodingTypes()
    {
        auto records = std::make_unique<VGEncodingTypeRecords>();
        const std::size_t start = listStart();
        do {
            Node name = declared(kDeclEncodingType);
            skip(LDF_TOKEN_LBrace);
            VGEncodingTypeRecords::Type type;
            // The clauses of all types share one vector. A first type with 2 clauses gets first 0,
            // count 2, and the next one starts at 2. The count can be a simple difference because
            // each clause adds one record, whichever way it was read.
            type.first = records->clauses.size();
            if (startsEncodingValue(peek())) {
                const std::size_t valuesStart = listStart();
                do {
                    compactEncodingValue(*records);
                    push(Node());
                } while (startsEncodingValue(peek()));
                mList.resize(valuesStart);
            }
            skip(LDF_TOKEN_RBrace);
            type.count = records->clauses.size() - type.first;
            // The action gets null in place of the clauses, which are found through the type's
            // range in records. The node then carries what the action makes of the name alone.
            type.node.reset(static_cast<VNT_INNER_signal_encoding_type_def*>(
                checked(mAct.encodingType(name.release(), nullptr)).release()));
            records->types.push_back(std::move(type));
            push(Node());
        } while (peek() == LDF_TOKEN_identifier);
        mList.resize(start);
        return records;
    }

    void compactEncodingValue(VGEncodingTypeRecords& records)
    {
        std::int32_t small = 0;
        if (peek() == LDF_TOKEN_logical_value) {
            // The keyword has no value to take.
            mHave = false;
            std::string_view quoted;
            // Handles the common form with a small number and a text: comma, integer, comma and
            // string are the four tokens. The keyword was consumed just above, so no token is held
            // and the scanner stands right behind it. A value without a text falls through to the
            // single reads below.
            if (noOverflowWithin(4) && mContext.logicalValueEntry(small, quoted)) {
                // The tokens up to the string's, read at once.
                mScanned += 4;
                mToken = LDF_TOKEN_char_string;
                std::string text;
                // The text is copied out of the source before the semicolon is read. False ends
                // the read without a report from here, like the other context calls that return a
                // failure.
                if (!mContext.keep(quoted, text))
                    throw Stop {};
                endLogicalValue(records, small, keepText(records, std::move(text)));
                return;
            }
            skip(LDF_TOKEN_Comma);
            if (peek() == LDF_TOKEN_integer && mContext.smallInteger(small)) {
                mHave = false;
                // kNoText marks a value without a text, which keeps it apart from one whose text
                // is empty and has an index of its own.
                std::uint32_t index = VGEncodingTypeRecords::kNoText;
                if (accept(LDF_TOKEN_Comma)) {
                    if (peek() != LDF_TOKEN_char_string)
                        syntaxError();
                    mHave = false;
                    std::string text;
                    if (!mContext.text(text))
                        throw Stop {};
                    index = keepText(records, std::move(text));
                }
                endLogicalValue(records, small, index);
                return;
            }
            // An integer that smallInteger declined is read as a node here and passes the same
            // range action as in the tree reader. The clause is then built by the action and
            // turned into a record.
            Node value = integer();
            Node text;
            if (accept(LDF_TOKEN_Comma))
                text = expect(LDF_TOKEN_char_string);
            skip(LDF_TOKEN_Semis);
            keepClause(records, checked(mAct.logicalValue(value.release(), text.release())));
            return;
        }
        keepClause(records, encodingValue());
    }

    static std::uint32_t keepText(VGEncodingTypeRecords& records, std::string text)
    {
        // The size before the push is the index of the new text, so the first one gets 0.
        const auto index = static_cast<std::uint32_t>(records.texts.size());
        records.texts.push_back(std::move(text));
        return index;
    }

    // The ";" of a logical value read without its node, and the value kept as a record.
    void endLogicalValue(VGEncodingTypeRecords& records, std::int32_t value, std::uint32_t text)
    {
        skip(LDF_TOKEN_Semis);
        // No action runs for this record, but a failure flagged while the tokens were read still
        // has to stop the read before the value is kept, as checked() does at the same point in
        // encodingValue().
        checkedStep(true);
        records.clauses.push_back(
            { value, text, VNT_INNER_logical_value_or_physical_range::kNoMarker, false });
    }

    // A clause read as its node, as a record.
    static void keepClause(VGEncodingTypeRecords& records, Node node)
    {
        using Clause = VNT_INNER_logical_value_or_physical_range;
        auto* clause = static_cast<Clause*>(node.get());
        if (clause->physical) {
            // For a physical range the second field is an index into ranges and not into texts;
            // the true at the end tells the two apart. The size is read before the range is added,
            // so it is the index of this range.
            records.clauses.push_back(
                { 0, static_cast<std::uint32_t>(records.ranges.size()), Clause::kNoMarker, true });
            records.ranges.push_back(std::move(clause->physical));
        } else if (clause->logical) {
            // Only the text is moved out of the node; the rest is freed with it when the function
            // returns. A missing text becomes kNoText.
            std::uint32_t index = VGEncodingTypeRecords::kNoText;
            if (clause->logical->text)
                index = keepText(records, std::move(clause->logical->text->text));
            records.clauses.push_back({ clause->logical->value.value, index, Clause::kNoMarker, false });
        } else {
            // What is left is a marker clause without operands. Both zeros are placeholders, so a
            // reader of the record has to look at the marker before it uses the text index.
            records.clauses.push_back({ 0, 0, clause->marker, false });
        }
    }

    Node representations()
    {
        const std::size_t start = listStart();
        do {
            Node encoding = expect(LDF_TOKEN_identifier);
            skip(LDF_TOKEN_Colon);
            // The first name is kept apart from the others: E: A, B, C; gives A as first and a
            // list of B and C as more, while E: A; leaves more null. None of the names is checked
            // for a declaration here.
            Node first = expect(LDF_TOKEN_identifier);
            Node more;
            if (accept(LDF_TOKEN_Comma)) {
                const std::size_t namesStart = listStart();
                do
                    push(expect(LDF_TOKEN_identifier));
                while (accept(LDF_TOKEN_Comma));
                more = identifierList<VGSignal_or_group_nameList>(namesStart);
            }
            skip(LDF_TOKEN_Semis);
            push(checked(mAct.representation(encoding.release(), first.release(), more.release())));
        } while (peek() == LDF_TOKEN_identifier);
        return nodeList<VGSignal_representation_defList>(start);
    }

    // representations as records: the same tokens and list depths; the representation's action
    // only makes its node, so a record stands for it, with the line the action takes.
    Node compactRepresentations()
    {
        auto records = std::make_unique<VGRepresentationRecords>();
        const std::size_t start = listStart();
        do {
            VGRepresentationRecords::Representation representation {};
            representation.encoding = &nameValue().nameEntry();
            skip(LDF_TOKEN_Colon);
            representation.first = static_cast<std::uint32_t>(records->names.size());
            // Here the first name goes into the same vector as the others: E: A, B, C; adds three
            // names and ends with a count of 3. Only B and C push a placeholder, since the tree
            // reader holds the first name outside its list too.
            records->names.push_back(&nameValue().nameEntry());
            if (accept(LDF_TOKEN_Comma)) {
                const std::size_t namesStart = listStart();
                do {
                    records->names.push_back(&nameValue().nameEntry());
                    push(Node());
                } while (accept(LDF_TOKEN_Comma));
                mList.resize(namesStart);
            }
            skip(LDF_TOKEN_Semis);
            representation.count = static_cast<std::uint32_t>(records->names.size()) - representation.first;
            // Has to be read before the loop's peek(), which may move on to the next line in
            // search of another entry.
            representation.line = runState().line;
            records->representations.push_back(representation);
            push(Node());
        } while (peek() == LDF_TOKEN_identifier);
        mList.resize(start);
        return records;
    }

    ParseContext& mContext;
    ParserActions& mAct;
    int mToken = 0;
    // Set while mToken was read but not consumed. The shortcuts that read straight from the
    // scanner may be used only while it is false.
    bool mHave = false;
    // Tokens read so far, a held lookahead included. It serves as the limit for a syntax error's
    // replay and is compared with mOverflowAt.
    std::size_t mScanned = 0;
    // The elements of all open lists, innermost last, owned through raw pointers until an action
    // takes them over. Null entries stand for elements that are kept as records and count only
    // towards the depth.
    std::vector<VGNode*> mList;
    std::size_t mOpenCommands = 0; ///< commands of the table being read
    std::size_t mLastTableCommands = 0; ///< commands of the table read last
    std::size_t mLastTableFrames = 0; ///< frame entries of the table read last
    // The name of the frame entry that came after a frame entry's name (null: the section's first).
    struct FrameFollower
    {
        const NameEntry* after = nullptr;
        NameEntry* next = nullptr;
    };
    // Each place remembers one follower; a name that falls on a taken place replaces what was
    // there. A lost entry costs only a look-up.
    std::array<FrameFollower, 256> mFollowers {};
    const NameEntry* mLastFrame = nullptr; ///< the name of the frame entry read last
    bool mOverflowChecked = false;
    const std::size_t mDepthLimit = static_cast<std::size_t>(parserMaxDepth());
    // The count at which the token that overflows the automaton is read, or 0 while no overflow is
    // known.
    std::size_t mOverflowAt = 0;
    bool mOverflow = false;
    bool mCompactTables = false; ///< schedule tables as records (VGScheduleTableRecords)
};

} // namespace

// Reads the text into the full parse tree. The result is 0 after a complete read, 1 after an error
// and 2 after a stack overflow; what was read is handed over through the context's actions and not
// returned.
int runLdfReader(ParseContext& context)
{
    return Reader(context, false).run();
}

// Has the same results and calls for the same tokens as runLdfReader, but the schedule tables,
// signals, encoding types and representations arrive at their section actions as record nodes, so
// whatever walks the tree afterwards must know those.
int runTreeLessLdfReader(ParseContext& context)
{
    return Reader(context, true).run();
}

} // namespace zorov_ldf
