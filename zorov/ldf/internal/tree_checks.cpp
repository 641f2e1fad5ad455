// The check pass over the parse tree: names are bound to the identifier sets, the LIN rules are
// tested, and each finding is written as a numbered warning or error to the message log.
#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/internal/run_state.h"
#include "zorov/ldf/internal/write_interface.h"

#include <algorithm>
#include <set>

namespace zorov_ldf {

namespace {

void warning(const std::string& text)
{
    messageLog().message(text);
    ++runState().warnings;
}

// Written on entry to a section, with or without findings, so that the messages after it can be
// told to belong to that section.
void sectionHeader(const char* title)
{
    messageLog().message(std::string("\n") + title + " SECTION: Warnings and Errors: \n");
}

// Only the first %s is replaced, and the name goes in as plain text, so a percent sign in it has
// no effect. A format without %s comes back unchanged, as with the message for event triggered
// frames.
std::string filled(const char* format, const std::string& name)
{
    std::string text = format;
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

} // namespace

// ---- identifiers

VGInt::VGInt(std::int64_t v)
    : value(v)
{
    // The entry of a node at this address that was never destroyed must not carry over.
    auto& wide = runState().wideIntegers;
    if (!wide.empty())
        wide.erase(this);
}

// Only an integer outside the 32-bit range gets an entry in the side table, keyed by the node's
// address. The others must remove one left there by a former node, or range and asReal would
// answer for that one.
VGInt::VGInt(std::int64_t v, Range r, double asReal)
    : value(v)
{
    auto& wide = runState().wideIntegers;
    if (r != kFits32)
        wide[this] = { r, asReal };
    else if (!wide.empty())
        wide.erase(this);
}

// Removes the entry along with its key, the address, which another node may be given later. This
// reaches into the run state, so the table has to outlive the integer nodes.
VGInt::~VGInt()
{
    auto& wide = runState().wideIntegers;
    if (!wide.empty())
        wide.erase(this);
}

// No entry means that the value fits 32 bits; with an empty table the search is saved.
VGInt::Range VGInt::range() const
{
    const auto& wide = runState().wideIntegers;
    if (wide.empty())
        return kFits32;
    const auto it = wide.find(this);
    return it == wide.end() ? kFits32 : it->second.first;
}

// For a wide integer the real recorded with it counts, not the stored value.
double VGInt::asReal() const
{
    const auto& wide = runState().wideIntegers;
    if (!wide.empty()) {
        const auto it = wide.find(this);
        if (it != wide.end())
            return it->second.second;
    }
    return static_cast<double>(value);
}

VGIdentifier::VGIdentifier(Symbol* s)
    : entry(s->entry)
    , mSymbol(s)
{
}

const std::string& VGIdentifier::name() const
{
    return entry->text;
}

// Made on first demand and known to this identifier alone: the new symbol is not entered in a set,
// so two identifiers of one name have different symbols until Bind or Lookup brings them together.
Symbol* VGIdentifier::symbol() const
{
    if (!mSymbol)
        mSymbol = newSymbol(*entry);
    return mSymbol;
}

// kSymUnresolved has no set behind it: a search for it finds nothing, and Bind does nothing.
Symbol* VGIdentifier::Find(int kind) const
{
    if (kind < 0 || kind > 9 || kind == kSymUnresolved)
        return nullptr;
    return entry->bound[kind];
}

// The first identifier bound to a set puts its symbol there; later ones of the same name give up
// their own and take that one. What a check records in the symbol, such as a frame's length, is
// thus seen from each identifier bound to it, while anything written to an identifier's own symbol
// before this is no longer reached through it.
void VGIdentifier::Bind(int kind)
{
    if (kind < 0 || kind > 9 || kind == kSymUnresolved)
        return;
    Symbol*& bound = entry->bound[kind];
    if (!bound)
        bound = symbol();
    else
        mSymbol = bound;
}

// Takes the symbol that a definition has left in the set. The oneShotError mark is dropped on
// success as well as after a report, so that it turns one lookup into an error and not a later
// one.
void VGIdentifier::Lookup(int kind, const char* format)
{
    if (Symbol* found = Find(kind)) {
        // What Bind does for a name already in the set, without a second search.
        runState().oneShotError = false;
        mSymbol = found;
        return;
    }
    reportUndefined(kind, format);
}

// The message counts as an error when oneShotError was set before the lookup, otherwise as a
// warning. The closing Bind enters the missing name in the set, so an unknown node used by three
// signals is reported at the first and found by the other two.
void VGIdentifier::reportUndefined(int kind, const char* format)
{
    RunState& run = runState();
    const bool error = run.oneShotError;
    messageLog().message(std::string(error ? "Error: Looking up undefined Symbol: \n"
                                           : "Warning: Looking up undefined Symbol: \n")
        + filled(format, name()) + "\n");
    ++(error ? run.errors : run.warnings);
    run.oneShotError = false;
    Bind(kind);
}

// ---- sections

void VGSignal_defsList::Check(VGNode*)
{
    sectionHeader("SIGNAL DEFINITION");
}
void VGFrame_defList::Check(VGNode*)
{
    sectionHeader("FRAME DEFINITION");
}
void VGSporadic_frame_slots_defList::Check(VGNode*)
{
    sectionHeader("SPORADIC FRAMES DEFINITION");
}
void VGEvent_triggered_frame_defList::Check(VGNode*)
{
    sectionHeader("EVENT TRIGGERED FRAMES");
}
void VGDiag_addr_defList::Check(VGNode*)
{
    sectionHeader("NODE DIAGNOSTIC ADDRESS");
}
void VGNode_attributes_defList::Check(VGNode*)
{
    sectionHeader("NODE ATTRIBUTES");
    if (sectionFlag(kFlagDiagnosticAddresses))
        Report(4);
}
void VGNode_attributes_defList::Report(int code)
{
    if (code == 4)
        warning(
            "Warning: Node Diagnostic Address and Node attributes definitions must not be in one LDF. \n");
}
void VGNode_node_composition_defList::Check(VGNode*)
{
    sectionHeader("NODE COMPOSITION DEFINITION");
}
void VGSchedule_table_defList::Check(VGNode*)
{
    sectionHeader("SCHEDULE TABLES");
}
void VGSignal_groups_defList::Check(VGNode*)
{
    sectionHeader("SIGNAL GROUPS");
}
void VGSignal_encoding_type_defList::Check(VGNode*)
{
    sectionHeader("SIGNAL ENCODING TYPE DEFINITION");
}
void VGSignal_representation_defList::Check(VGNode*)
{
    sectionHeader("SIGNAL REPRESENTATION DEFINITION");
}

// ---- elements

void VNT_LIN_description_file::Check(VGNode*)
{
    // The rules here concern LIN 2.x only; a run with another normalised version leaves without a
    // message.
    if (runState().normalisedVersion != "2")
        return;
    messageLog().message("\nATTENTION: There's no DBC output provided for LIN 2.0 LDF sections! \n");
    if (sectionFlag(kFlagSignalGroups))
        Report(1);
    // Here the absence of a section is the finding; the other two are reported when present.
    if (!sectionFlag(kFlagNodeAttributes))
        Report(2);
    if (sectionFlag(kFlagDiagnosticAddresses))
        Report(3);
}

void VNT_LIN_description_file::Report(int code)
{
    switch (code) {
    case 1:
        warning("Warning: The section \"Signal Groups\" is included in this LDF file. This section is not "
                "allowed in "
                "LIN 2.x\n");
        break;
    case 2:
        warning("Warning: The LIN 2.0 mandatory section \"Node Attributes Definition\" is NOT included in "
                "this LDF "
                "file.\n");
        break;
    case 3:
        warning("Warning: The section \"Diagnostic Address Definition\" is included in this LDF file. This "
                "section is "
                "not allowed in LIN 2.x\n");
        break;
    default:
        break;
    }
}

// The master is bound first, so a slave with the master's name counts as a duplicate just like a
// second slave of one name. References to nodes rely on this having run: a lookup made earlier
// would report the name and enter it in the set, and the definition would then be taken for a
// repeated one.
void VNT_Node_def::Check(VGNode*)
{
    sectionHeader("NODE DEFINITION");
    master->Bind(kSymNode);
    if (!slaves)
        return;
    for (const auto& slave : slaves->elements) {
        if (!slave)
            continue;
        if (slave->Exists(kSymNode))
            Report(0);
        else
            slave->Bind(kSymNode);
    }
}

void VNT_Node_def::Report(int code)
{
    if (code == 0)
        warning("Warning: There are nodes with the same name in the node definition section.");
}

void VNT_INNER_Diag_addr_def::Check(VGNode*)
{
    node->Lookup(kSymNode, "Referencing NodeName %s from Diag_addr_def.");
}

void VNT_INNER_composite_nodes::Check(VGNode*)
{
    name->Lookup(kSymNode, "Referencing NodeName %s from Node_Composition_def.");
    if (!logicalNodes)
        return;
    for (const auto& logical : logicalNodes->elements)
        static_cast<VGIdentifier*>(logical.get())
            ->Lookup(kSymNode, "Referencing NodeName %s from Node_Composition_def.");
}

namespace {

// Shared by the signal nodes, through Report, and by the signal records, which have no node to
// report for them.
void signalWarning(int code, const std::string& signal)
{
    switch (code) {
    case 14:
        warning("Warning: Signal " + signal + " has no subscribers.\n");
        break;
    case 15:
        warning("Warning: Signal " + signal + " has wrong byte array size" + ".\n");
        break;
    case 16:
        warning("Warning: Signal " + signal + " byte array size differs from number of init values" + ".\n");
        break;
    case 17:
        warning("Warning: Signal " + signal + " has wrong scalar size" + ".\n");
        break;
    default:
        break;
    }
}

// A signal's check, of its node or its record: initValue null for a byte array signal;
// subscribers(visit) hands each subscriber's identifier to visit, in file order, and says whether
// it has any.
template <class Subscribers>
void checkSignal(VGIdentifier& name, int bits, const int* initValue, VGIdentifier& publisher,
    const VGSignal_byte_array_defList* initBytes, Subscribers subscribers)
{
    // All names are resolved before the writer is called, since symbol() has to give it the shared
    // symbols of the sets and not ones made for these identifiers alone. Undefined nodes are
    // therefore reported ahead of the size findings.
    name.Bind(kSymSignal);
    publisher.Lookup(kSymNode, "Referencing Publisher %s from Signal definition.");
    subscribers([](VGIdentifier& subscriber) {
        subscriber.Lookup(kSymNode, "Referencing Subscriber %s from Signal definition.");
    });
    VWriteInterface& writer = GetWriter();
    if (initValue) {
        // A scalar may have 1 to 16 bits. The finding does not stop the signal: the writer gets
        // the size as given.
        if (bits < 1 || bits > 16)
            signalWarning(17, name.name());
        writer.DBWriteBeginSignalDefinition(name.symbol(), bits, *initValue, publisher.symbol(), nullptr);
    } else {
        // Each initial value stands for one byte. Two values with a size of 12 give both warnings,
        // as 12 % 8 is 4 and 8 * 2 is 16; with a size of 24 they give only the second. Without a
        // list the count is 0.
        const long long count = initBytes ? static_cast<long long>(initBytes->elements.size()) : 0;
        if (bits % 8 != 0)
            signalWarning(15, name.name());
        if (8 * count != bits)
            signalWarning(16, name.name());
        writer.DBWriteBeginSignalDefinition(name.symbol(), bits, 1, publisher.symbol(), initBytes);
    }
    // A second walk over the subscribers, made after the writer has been told of the signal they
    // belong to.
    const bool any
        = subscribers([&](VGIdentifier& subscriber) { writer.DBWriteSubscriber(subscriber.symbol()); });
    if (!any)
        signalWarning(14, name.name());
}

} // namespace

void VNT_INNER_signal_def::Check(VGNode*)
{
    // A null pointer, not the value 0, marks a byte array signal, so a scalar that starts at 0
    // stays a scalar. The pointer leads to this local and is good for the duration of the call.
    const int init = initValue ? initValue->low() : 0;
    checkSignal(
        *name, size->low(), initValue ? &init : nullptr, *publisher, initBytes.get(), [this](auto visit) {
            if (!subscribers || subscribers->elements.empty())
                return false;
            for (const auto& subscriber : subscribers->elements) {
                if (subscriber)
                    visit(*subscriber);
            }
            return true;
        });
}

void VNT_INNER_signal_def::Report(int code)
{
    signalWarning(code, name->name());
}

// Signals are kept as compact records or, where node is set, as tree nodes; a node gets its visit
// at its place in the list, so the findings keep the list's order. For a record, identifiers are
// made on the stack for the one check: what lasts is the symbol that Bind puts in the name's
// entry.
void VGSignalRecords::Check(VGNode* parent)
{
    sectionHeader("SIGNAL DEFINITION");
    signals.forEach(0, signals.size(), [&](Signal& signal) {
        if (signal.node) {
            signal.node->PassVisit([](VGNode* node, VGNode* at) { node->Check(at); }, parent);
            return;
        }
        VGIdentifier name(*signal.name);
        VGIdentifier publisher(*signal.publisher);
        // The subscribers of a record lie side by side in the shared list: with first 5 and count
        // 2 they are the elements 5 and 6.
        const std::size_t end = signal.first + signal.count;
        checkSignal(name, signal.size, &signal.initValue, publisher, nullptr, [&](auto visit) {
            subscribers.forEach(signal.first, end, [&](Subscriber& subscriber) {
                VGIdentifier identifier(*subscriber.name, subscriber.symbol);
                visit(identifier);
                // Stored back so that the second walk of checkSignal starts from the symbol that
                // the first one bound.
                subscriber.symbol = identifier.boundSymbol();
            });
            return signal.count != 0;
        });
    });
}

int VNT_INNER_Frame_def::frameSize() const
{
    // A frame without a size of its own takes the length derived from its identifier.
    return size ? size->low() : lin1FrameLength(id->low());
}

// Leaves in the frame's symbol what later checks read: event triggered frames compare the length
// and publisher of the frames they name. The name is bound before that, or the values could go to
// a symbol outside the set.
void VNT_INNER_Frame_def::Check(VGNode*)
{
    RunState& run = runState();
    name->Bind(kSymFrame);
    publisher->Lookup(kSymNode, "Referencing Publisher %s from Frame definition.");
    Symbol* frame = name->symbol();
    frame->frameLength = frameSize();
    frame->publisher = publisher->symbol();
    if (signals && !signals->elements.empty()) {
        for (const auto& element : signals->elements) {
            auto* entry = static_cast<VNT_INNER_signal_name_and_signal_offset*>(element.get());
            entry->signal->Lookup(kSymSignal, "Referencing Signal %s from Frame definition.");
            // The first frame that lists a signal keeps it; a later one is reported and does not
            // replace it.
            if (entry->signal->symbol()->containingFrame)
                entry->Report(18);
            else
                entry->signal->symbol()->containingFrame = frame;
        }
    } else {
        Report(19);
    }
    // insert gives false for an identifier already in the set. Unlike a frame without signals,
    // this counts as an error and marks the run as corrupted.
    if (!run.frameIds.insert(id->low()).second)
        Report(20);
}

void VNT_INNER_Frame_def::Report(int code)
{
    RunState& run = runState();
    if (code == 19) {
        warning("Warning: Frame " + name->name() + " has no signals.\n");
    } else if (code == 20) {
        messageLog().message("Error: Frame " + name->name() + " has a non unique id.\n");
        ++run.errors;
        run.corrupted = true;
    }
}

void VNT_INNER_signal_name_and_signal_offset::Report(int code)
{
    if (code == 18)
        warning("Warning: Signal " + signal->name() + " used in several frames \n");
}

// The flag is raised anew for each table, and checkFrameEntry lowers it after the first "No output
// produced" warning, so a table gets that warning once however many of its entries call for it.
// The flag belongs to the run, not to the table: a table's entries have to be checked before the
// next table's check begins.
void VNT_INNER_Schedule_table_def::Check(VGNode*)
{
    runState().flags[kFlagTableNotReported] = 1;
    name->Bind(kSymScheduleTable);
    if (!commands)
        return;
    commands->forEachFrameEntry([](VNT_INNER_frame_name_and_frame_time& entry) {
        // Tested first so that this lookup has nothing to report: names that are no frames are
        // left to checkFrameEntry, which also knows the other kinds.
        if (entry.frame.Exists(kSymFrame))
            entry.frame.Lookup(kSymFrame, "Referencing Frame %s from Schedule table definition.");
    });
}

namespace {

// The check of one frame entry of table; visitEntries(visit) calls visit(frame name) for each entry
// of the table in file order.
template <class VisitEntries>
void checkFrameEntry(VNT_INNER_Schedule_table_def& table, VGIdentifier& frame, VisitEntries visitEntries)
{
    RunState& run = runState();
    if (frame.Exists(kSymFrame))
        return;
    // A sporadic or event-triggered frame: the table gets no output, and its entries that send one
    // of that frame's associated frames are reported.
    auto suppress = [&](int kind, int code) {
        table.noOutput = true;
        // Gives the identifier the symbol of the definition, which carries the list of associated
        // frames searched below.
        frame.Bind(kind);
        const Symbol* carrier = frame.symbol();
        // The whole table is searched for each such entry, and each match gives a warning: if S
        // carries A and B and the table holds S, A, B, A, the entry S alone gives three.
        visitEntries([&](const std::string& name) {
            const bool associated = std::any_of(carrier->associated.begin(), carrier->associated.end(),
                [&](const Symbol* s) { return s->name() == name; });
            if (associated)
                table.Report(code);
        });
    };
    if (frame.Exists(kSymSporadicFrame)) {
        suppress(kSymSporadicFrame, 21);
    } else if (frame.Exists(kSymEventTriggeredFrame)) {
        suppress(kSymEventTriggeredFrame, 22);
    } else {
        // Makes the lookup report an error instead of a warning. The report also enters the name
        // among the frames, so further entries of the same name return at the top.
        run.oneShotError = true;
        frame.Lookup(kSymFrame,
            "Frame name %s does not exist within the frame identifier set! DBC OUTPUT WILL BE CORRUPTED!");
        run.corrupted = true;
    }
    if (table.noOutput && run.flags[kFlagTableNotReported]) {
        table.Report(23);
        run.flags[kFlagTableNotReported] = 0;
    }
}

} // namespace

void VGScheduleTableRecords::Check(VGNode* parent)
{
    sectionHeader("SCHEDULE TABLES");
    for (Table& table : tables) {
        // A table whose node holds commands is visited as a tree; the others have their entries in
        // the shared list.
        if (table.node->commands) {
            table.node->PassVisit([](VGNode* node, VGNode* at) { node->Check(at); }, parent);
            continue;
        }
        // With no commands in the node, this only binds the table's name and raises the flag for
        // its "No output produced" warning; the entries follow here.
        table.node->Check(parent);
        const std::size_t end = table.first + table.count;
        // The table's own check: the entries naming frames are bound to them.
        entries.forEach(table.first, end, [](Entry& entry) {
            VGIdentifier frame(*entry.frame, entry.symbol);
            if (frame.Exists(kSymFrame))
                frame.Lookup(kSymFrame, "Referencing Frame %s from Schedule table definition.");
            entry.symbol = frame.boundSymbol();
        });
        // Those bound there name frames, for which checkFrameEntry does nothing.
        entries.forEach(table.first, end, [&](Entry& entry) {
            if (entry.symbol)
                return;
            VGIdentifier frame(*entry.frame, entry.symbol);
            checkFrameEntry(*table.node, frame, [&](auto visit) {
                entries.forEach(table.first, end, [&](const Entry& other) { visit(other.frame->text); });
            });
            entry.symbol = frame.boundSymbol();
        });
    }
}

void VNT_INNER_Schedule_table_def::Report(int code)
{
    switch (code) {
    case 21:
        warning("Warning: In schedule table " + name->name()
            + " occur frames which are associated with an sporadic frame\n");
        break;
    case 22:
        warning("Warning: In schedule table " + name->name()
            + " occur frames which are associated with an event triggered frame\n");
        break;
    case 23:
        warning("Warning: No output produced for schedule table " + name->name() + "\n");
        break;
    default:
        break;
    }
}

// The parent of a frame entry has to be its schedule table, as the cast does not test it. The
// table is needed because one entry can suppress the output of the whole table and is compared
// with all the entries in it.
void VNT_INNER_frame_name_and_frame_time::Check(VGNode* parent)
{
    auto* table = static_cast<VNT_INNER_Schedule_table_def*>(parent);
    checkFrameEntry(*table, frame, [&](auto visit) {
        if (table->commands)
            table->commands->forEachFrameEntry(
                [&](const VNT_INNER_frame_name_and_frame_time& entry) { visit(entry.frame.name()); });
    });
}

void VNT_INNER_node_attributes::Check(VGNode*)
{
    RunState& run = runState();
    // Allowed are 1 to 126 here, then 0 to 65535 for the function, 0 to 32767 for the supplier and
    // 0 to 255 for the variant, which may be missing.
    const int nad = configuredNad->low();
    if (nad < 1 || nad > 126)
        Report(8);
    if (productId) {
        const std::int64_t function = productId->function->value;
        const std::int64_t supplier = productId->supplier->value;
        if (function < 0 || function > 65535)
            Report(9);
        if (supplier < 0 || supplier > 32767)
            Report(10);
        if (productId->variant && (productId->variant->value < 0 || productId->variant->value > 255))
            Report(11);
    }
    // Meant for the node's lookup alone. Lookup clears it whether or not it finds the name, so an
    // undefined response error signal below gives a warning.
    run.oneShotError = true;
    node->Lookup(kSymNode,
        "Node name %s does not exist within the node identifier set! DBC OUTPUT WILL BE CORRUPTED!");
    // Done after the lookup, so that the second set gets the node's shared symbol and not a
    // separate one. A node described twice is reported and keeps its first binding.
    if (node->Exists(kSymNodeWithAttributes))
        Report(12);
    else
        node->Bind(kSymNodeWithAttributes);
    if (node->name() == run.masterName)
        Report(5);
    if (responseError) {
        responseError->Lookup(kSymSignal, "Signal name %s does not exist within the signal identifier set.");
        // Read after the lookup, which has put the shared symbol of the signal here. A signal with
        // no publisher recorded is not reported for it, and publishers are compared by name, not
        // by symbol.
        const Symbol* signal = responseError->symbol();
        if (signal->size != 1)
            Report(6);
        if (signal->publisher && signal->publisher->name() != node->name())
            Report(7);
    }
    // The version in whole tenths: adding 0.05 keeps a value just below a tenth from being cut to
    // the one before. 1.3 becomes 13.5 and then 13; 2.1 becomes 21 and is reported. Values beyond
    // the limits give 0, as does NaN, which fails both comparisons: converting a double that int
    // cannot hold is undefined.
    const double scaled = (protocol->number + 0.05) * 10;
    const int protocolTimesTen = scaled > -1e9 && scaled < 1e9 ? static_cast<int>(scaled) : 0;
    if (protocolTimesTen != 12 && protocolTimesTen != 13 && protocolTimesTen != 20)
        Report(13);
}

void VNT_INNER_node_attributes::Report(int code)
{
    const std::string prefix = "Warning: Node " + node->name();
    switch (code) {
    case 5:
        warning(prefix + ": The diagnostic node is the master but should be a slave node. \n");
        break;
    case 6:
        warning(
            prefix + ": The response error signal " + responseError->name() + " is not a one bit signal. \n");
        break;
    case 7:
        warning(prefix + ": The response error signal " + responseError->name()
            + " is not published by the specified node. \n");
        break;
    case 8:
    case 9:
    case 10:
    case 11: {
        // Codes 8 to 11 pick the name by position: code 10 gives index 2, "LinSupplierId".
        const char* attributes[]
            = { "\"LinNAD\"", "\"LinFunctionId\"", "\"LinSupplierId\"", "\"LinVariant\"" };
        warning(prefix + ": The " + attributes[code - 8] + " value is out of range.\n");
        break;
    }
    case 12:
        warning(prefix + ": Node attributes are redifined for this node. \n");
        break;
    case 13:
        warning(prefix + ": Node protocol version \"" + protocol->text + "\" is neither 1.2, 1.3 nor 2.0. \n");
        break;
    default:
        break;
    }
}

// Builds the list that checkFrameEntry searches. The name is bound first so that the list grows in
// the set's symbol, and a second definition of the same name adds to the same list. The frames
// have to be bound by then, or the lookup reports them.
void VNT_INNER_sporadic_frames::Check(VGNode*)
{
    name->Bind(kSymSporadicFrame);
    if (!frames)
        return;
    for (const auto& element : frames->elements) {
        auto* frame = static_cast<VGIdentifier*>(element.get());
        frame->Lookup(kSymFrame, "Associated frame %s is not defined in the frame identifier set.");
        name->symbol()->associated.push_back(frame->symbol());
    }
}

// Works out the frame's length from its associated frames, whose own check has to come first, as
// it leaves their length and publisher in their symbols. The result is stored both in this frame's
// symbol and as a new length node.
void VNT_INNER_Event_triggered_frame_def::Check(VGNode*)
{
    name->Bind(kSymEventTriggeredFrame);
    Symbol* event = name->symbol();
    event->messageId = id->low();
    if (!frames)
        Report(28);
    std::vector<int> lengths;
    std::set<std::string> publishers;
    std::size_t withoutPublisher = 0;
    std::size_t count = 0;
    if (frames) {
        for (const auto& frame : frames->elements) {
            if (!frame)
                continue;
            ++count;
            frame->Lookup(kSymFrame,
                "There are frames that are no unconditional frames associated with the event "
                "triggered frame.");
            Symbol* associated = frame->symbol();
            event->associated.push_back(associated);
            // A length of -1 stands for none recorded; it is then derived from the frame's
            // identifier.
            const int length = associated->frameLength == -1 ? lin1FrameLength(associated->messageId)
                                                             : associated->frameLength;
            // Each length is kept once, so more than one element means that the frames differ: 2,
            // 4, 2 leaves 2 and 4.
            if (std::find(lengths.begin(), lengths.end(), length) == lengths.end())
                lengths.push_back(length);
            if (associated->publisher)
                publishers.insert(associated->publisher->name());
            else
                ++withoutPublisher;
        }
    }
    if (lengths.size() > 1) {
        // Puts the largest last, where the frame's length is taken from below.
        std::sort(lengths.begin(), lengths.end());
        Report(24);
    }
    if (frames) {
        // The longest associated frame decides, and a list without a usable frame gives 8. Where
        // there is no list at all, no length is made.
        event->frameLength = lengths.empty() ? 8 : lengths.back();
        length = std::make_unique<VGInt>(event->frameLength);
    }
    if (id->low() < 0 || id->low() > 59)
        Report(25);
    // The set holds each publisher once, and a frame without one counts as different from the
    // rest. Frames of A, B and A give 2 < 3 and so the warning; one of A and two without a
    // publisher give 1 + 2, which is not below 3.
    if (publishers.size() + withoutPublisher < count)
        Report(26);
    // Its identifier is a frame's on the bus: one that another frame has is refused as a frame's is.
    if (!runState().frameIds.insert(id->low()).second)
        Report(27);
}

void VNT_INNER_Event_triggered_frame_def::Report(int code)
{
    switch (code) {
    case 24:
        warning("Warning: The DLC's of the associated frames in event triggered frame " + name->name()
            + " are different.\n");
        break;
    case 25:
        warning("Warning: The ID of event triggered frame " + name->name() + " is out of range.\n");
        break;
    case 26:
        warning("Warning: Event triggered frame " + name->name()
            + " includes associated frames with identical "
              "publishers.\n");
        break;
    // Unlike the other cases, this one is an error and marks the run as corrupted.
    case 27: {
        messageLog().message("Error: Event triggered frame " + name->name() + " has a non unique id.\n");
        RunState& run = runState();
        ++run.errors;
        run.corrupted = true;
        break;
    }
    case 28:
        warning("Warning: Event triggered frame " + name->name() + " has no mapped frames.\n");
        break;
    default:
        break;
    }
}

void VNT_INNER_Signal_groups_def::Check(VGNode*)
{
    name->Bind(kSymSignalGroup);
}

void VNT_INNER_signal_name_and_group_offset::Check(VGNode*)
{
    signal->Lookup(kSymSignal, "Referencing SignalName %s from Signal_Groups_def");
}

void VNT_INNER_signal_encoding_type_def::Check(VGNode*)
{
    name->Bind(kSymEncodingType);
    if (!values || values->elements.empty())
        Report(29);
}

// Each type keeps a node for its name and its report, but whether it has clauses is read from the
// record's count and not from the node's values.
void VGEncodingTypeRecords::Check(VGNode*)
{
    sectionHeader("SIGNAL ENCODING TYPE DEFINITION");
    for (const Type& type : types) {
        type.node->name->Bind(kSymEncodingType);
        if (type.count == 0)
            type.node->Report(29);
    }
}

void VNT_INNER_signal_encoding_type_def::Report(int code)
{
    if (code == 29)
        warning("Warning: Signal Encoding Type " + name->name() + " has no defining clauses.\n");
}

namespace {

void byteArrayRepresentationError(int line, const std::string& encoding, const std::string& signal)
{
    warning("Error Line " + std::to_string(line) + " :: The representation by encoding type " + encoding
        + " names the byte array signal " + signal
        + ", which is written as one signal per byte: a DBC file cannot give them an encoding. No DBC file "
          "is written.\n");
}

// The check of one name of a representation, of its node or its record: refused (with the name)
// when it is a byte array signal.
template <class Refused> void checkRepresented(VGIdentifier& signal, Refused refused)
{
    signal.Bind(kSymUnresolved);
    // A name that is no known signal is passed over without a message.
    if (!signal.Exists(kSymSignal))
        return;
    // Takes the shared symbol of the signal, as byteValues has to be read from that one.
    signal.Bind(kSymSignal);
    // Byte values mark a byte array signal. refused only words the message; the error count and
    // the corrupted mark are set here, for nodes and records alike.
    if (!signal.symbol()->byteValues.empty()) {
        refused(signal.name());
        RunState& run = runState();
        ++run.errors;
        run.corrupted = true;
    }
}

} // namespace

void VNT_INNER_Signal_representation_def::Check(VGNode*)
{
    // The text writer's pass makes texts only for the types marked here.
    if (encoding && GetWriter().writesText())
        encodingRecordFor(encoding->nameEntry()).representsType = true;
    auto check = [&](VGIdentifier* signal) {
        if (!signal)
            return;
        checkRepresented(*signal, [&](const std::string& name) {
            // Report is given a number only, so the signal's name is left for it in this member
            // first.
            refused = name;
            Report(30);
        });
    };
    check(first.get());
    if (more) {
        for (const auto& name : more->elements)
            check(name.get());
    }
}

void VNT_INNER_Signal_representation_def::Report(int code)
{
    // A representation without an encoding type is reported with an empty name in its place.
    if (code == 30)
        byteArrayRepresentationError(line, encoding ? encoding->name() : std::string(), refused);
}

// Does for records what the check above does for a node, but writes the message directly, with the
// line and encoding name of the record. A representation's signals lie side by side in the shared
// list of names, from first on.
void VGRepresentationRecords::Check(VGNode*)
{
    sectionHeader("SIGNAL REPRESENTATION DEFINITION");
    representations.forEach(0, representations.size(), [&](const Representation& representation) {
        if (GetWriter().writesText())
            encodingRecordFor(*representation.encoding).representsType = true;
        names.forEach(
            representation.first, representation.first + representation.count, [&](NameEntry* entry) {
                // Lives for this one check only: a finding goes to the log and the run state, so
                // nothing has to be stored back in the record.
                VGIdentifier signal(*entry);
                checkRepresented(signal, [&](const std::string& name) {
                    byteArrayRepresentationError(representation.line, representation.encoding->text, name);
                });
            });
    });
}

} // namespace zorov_ldf
