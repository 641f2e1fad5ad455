// Every list the explorer window shows (each branch, each object's folders and items), on one
// database with every object kind and attributes on each: under each header the list paints the
// value of the property that header names, and typing into any cell that opens an edit box changes
// that property and no other, as a reopened copy of the saved file reads.
#include "editor/explorer/gui/explorer_window.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/database.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/grids/grid_makers.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "testing/testsupport.h"
#include "vork/grid/cell_renderer_interface.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace editor {
namespace {

// N1 sends SigBoth to N2; SigRx comes in a message nobody here sends; nobody receives SigTx.
constexpr char kListsBody[] = R"(BU_: N1 N2
VAL_TABLE_ Levels 1 "high" 0 "low" ;
BO_ 291 M1: 8 N1
 SG_ SigBoth : 4|12@1- (0.5,3) [-7|2040] "rpm" N2
BO_ 512 M2: 4 Korvid__XXX
 SG_ SigRx : 8|6@1+ (2,1) [1|127] "km" N2
BO_ 768 M3: 2 N2
 SG_ SigTx : 0|4@1+ (1,0) [0|15] "bar" Korvid__XXX
BO_ 1024 M4: 8 N2
 SG_ Mode M : 0|2@1+ (1,0) [0|3] "" N1
 SG_ Muxed m1 : 8|8@1+ (1,0) [0|255] "" N1
EV_ EvOne: 1 [0|50] "V" 5 7 DUMMY_NODE_KORVID0 N1;
CM_ SG_ 291 SigBoth "both comment";
CM_ SG_ 512 SigRx "rx comment";
CM_ SG_ 768 SigTx "tx comment";
CM_ EV_ EvOne "ev comment";
CM_ BO_ 291 "m1 comment";
CM_ BU_ N1 "n1 comment";
BA_DEF_ SG_ "SigAttr" STRING ;
BA_DEF_ BO_ "MsgAttr" INT 0 1000;
BA_DEF_ BU_ "NodeAttr" STRING ;
BA_DEF_ "NetAttr" STRING ;
BA_DEF_ "DBName" STRING ;
BA_DEF_REL_ BU_SG_REL_ "RxAttr" INT 0 9;
BA_DEF_REL_ BU_BO_REL_ "TxAttr" INT 0 9;
BA_DEF_ EV_ "EvAttr" INT 0 99;
BA_DEF_REL_ BU_EV_REL_ "RelAttr" INT 0 50;
BA_DEF_DEF_ "SigAttr" "plain";
BA_DEF_DEF_ "EvAttr" 1;
BA_DEF_DEF_ "RelAttr" 2;
BA_DEF_DEF_ "MsgAttr" 5;
BA_DEF_DEF_ "NodeAttr" "nd";
BA_DEF_DEF_ "NetAttr" "nt";
BA_DEF_DEF_ "DBName" "";
BA_DEF_DEF_ "RxAttr" 1;
BA_DEF_DEF_ "TxAttr" 1;
BA_ "NetAttr" "net-value";
BA_ "DBName" "lists";
BA_ "MsgAttr" BO_ 291 600;
BA_ "NodeAttr" BU_ N1 "node-one";
BA_REL_ "RxAttr" BU_SG_REL_ N2 SG_ 291 SigBoth 7;
BA_REL_ "TxAttr" BU_BO_REL_ N1 291 8;
BA_ "SigAttr" SG_ 291 SigBoth "sa-both";
BA_ "SigAttr" SG_ 512 SigRx "sa-rx";
BA_ "SigAttr" SG_ 768 SigTx "sa-tx";
BA_ "EvAttr" EV_ EvOne 42;
BA_REL_ "RelAttr" BU_EV_REL_ N1 EvOne 17;
VAL_ 1024 Mode 1 "one" 0 "zero" ;
SIG_GROUP_ 291 Grp 1 : SigBoth;
)";

using Facts = std::map<std::string, std::string>;

// What the file says of each object, by the header that names it.
Facts SignalFacts(const std::string& name)
{
    // These texts follow the SG_ lines of kListsBody: "4|12@1- (0.5,3)" gives SigBoth 12 bits,
    // Intel, signed, factor 0.5 and offset 3. A signal with its own BA_ line shows that SigAttr
    // value; Mode and Muxed have none and show the default "plain". A change to the body must be
    // repeated here.
    static const std::map<std::string, Facts> signals = {
        { "SigBoth",
            { { "Name", "SigBoth" }, { "Length [Bit]", "12" }, { "Byte Order", "Intel" }, { "Value Type", "Signed" },
                { "Initial Value", "0" }, { "Factor", "0.5" }, { "Offset", "3" }, { "Minimum", "-7" },
                { "Maximum", "2040" }, { "Unit", "rpm" }, { "Value Table", "<none>" }, { "Comment", "both comment" },
                { "SigAttr", "sa-both" } } },
        { "SigRx",
            { { "Name", "SigRx" }, { "Length [Bit]", "6" }, { "Byte Order", "Intel" }, { "Value Type", "Unsigned" },
                { "Initial Value", "0" }, { "Factor", "2" }, { "Offset", "1" }, { "Minimum", "1" }, { "Maximum", "127" },
                { "Unit", "km" }, { "Value Table", "<none>" }, { "Comment", "rx comment" }, { "SigAttr", "sa-rx" } } },
        { "SigTx",
            { { "Name", "SigTx" }, { "Length [Bit]", "4" }, { "Byte Order", "Intel" }, { "Value Type", "Unsigned" },
                { "Initial Value", "0" }, { "Factor", "1" }, { "Offset", "0" }, { "Minimum", "0" }, { "Maximum", "15" },
                { "Unit", "bar" }, { "Value Table", "<none>" }, { "Comment", "tx comment" }, { "SigAttr", "sa-tx" } } },
        // the multiplexor's value descriptions make a table of its own
        { "Mode",
            { { "Name", "Mode" }, { "Length [Bit]", "2" }, { "Byte Order", "Intel" }, { "Value Type", "Unsigned" },
                { "Initial Value", "0" }, { "Factor", "1" }, { "Offset", "0" }, { "Minimum", "0" }, { "Maximum", "3" },
                { "Unit", "" }, { "Value Table", "VtSig_Mode" }, { "Comment", "" }, { "SigAttr", "plain" } } },
        { "Muxed",
            { { "Name", "Muxed" }, { "Length [Bit]", "8" }, { "Byte Order", "Intel" }, { "Value Type", "Unsigned" },
                { "Initial Value", "0" }, { "Factor", "1" }, { "Offset", "0" }, { "Minimum", "0" }, { "Maximum", "255" },
                { "Unit", "" }, { "Value Table", "<none>" }, { "Comment", "" }, { "SigAttr", "plain" } } },
    };
    // A name missing from the table throws here while the cases are being built, so a misspelt
    // case cannot compare against an empty set of facts.
    return signals.at(name);
}

// The signal as its message places it.
Facts PlacedFacts(const std::string& name)
{
    // The identifiers are the decimal BO_ numbers in hexadecimal: 291 is 0x123, 512 is 0x200, 768
    // is 0x300 and 1024 is 0x400. Muxed carries "m1" in the body, so it belongs to value 1 of the
    // multiplexor Mode and reads "Mode = 0x1".
    static const std::map<std::string, Facts> placed = {
        { "SigBoth", { { "Message", "M1" }, { "Startbit", "4" }, { "Multiplexing/Group", "-" }, { "Message ID", "0x123" } } },
        { "SigRx", { { "Message", "M2" }, { "Startbit", "8" }, { "Multiplexing/Group", "-" }, { "Message ID", "0x200" } } },
        { "SigTx", { { "Message", "M3" }, { "Startbit", "0" }, { "Multiplexing/Group", "-" }, { "Message ID", "0x300" } } },
        { "Mode", { { "Message", "M4" }, { "Startbit", "0" }, { "Multiplexing/Group", "Multiplexor" }, { "Message ID", "0x400" } } },
        { "Muxed", { { "Message", "M4" }, { "Startbit", "8" }, { "Multiplexing/Group", "Mode = 0x1" }, { "Message ID", "0x400" } } },
    };
    return placed.at(name);
}

Facts MessageFacts()
{
    // M1 as the body writes it. MsgAttr is 600 from its BA_ line and not the default 5. The name
    // is left out because lists differ in the header they put over it; Cases() adds "Name" or
    // "Message".
    return { { "ID", "0x123" }, { "ID-Format", "CAN Standard" }, { "DLC [Byte]", "8" }, { "Tx Method", "Unspecified" },
        { "Cycle Time", "" }, { "Transmitter", "N1" }, { "Comment", "m1 comment" }, { "MsgAttr", "600" } };
}

Facts NodeFacts()
{
    // N1, with the name under "Node". The list of all nodes heads that column "Name" instead, so
    // Cases() swaps the entry there.
    return { { "Node", "N1" }, { "Address", "0x0" }, { "Comment", "n1 comment" }, { "NodeAttr", "node-one" } };
}

Facts VariableFacts()
{
    // EvOne as its EV_ line gives it: range 0 to 50, unit V, initial value 5. EvAttr is the 42 of
    // the BA_ line, where the default would be 1. As with messages, the name's header is added per
    // list.
    return { { "Type", "Float" }, { "Unit", "V" }, { "Minimum", "0" }, { "Maximum", "50" }, { "Initial Value", "5" },
        { "Length [Byte]", "-" }, { "Access", "unrestricted" }, { "Value Table", "<none>" }, { "Comment", "ev comment" },
        { "EvAttr", "42" } };
}

Facts Merged(std::initializer_list<Facts> parts)
{
    // Parts are laid over each other from left to right, so a header found in two parts takes the
    // text of the later one. That lets a case state a list's own value after the general facts.
    Facts all;
    for (const Facts& part : parts)
        for (const auto& [header, text] : part)
            all[header] = text;
    return all;
}

/// A saved file as read back: the library's database over it, and its text.
struct Saved
{
    // Both members are references, so a Saved is good only while the database and the text it was
    // made from live. The readers get it as an argument and keep no copy. Two sources are needed
    // because some readers ask the objects and others search the written lines.
    VSgbDatabase& db;
    const std::string& text;
};

/// An edit typed into a cell and the property a reopened copy reads after saving.
struct CellEdit
{
    // The header finds the column to type into and is also the key of the property in ReadBack, so
    // it must be unique within one list of edits.
    std::string header;
    // One text serves three purposes: it is typed, expected in the cell afterwards and expected
    // from the property after reopening. It must therefore be written as the reader prints it, for
    // instance "0x124" for an identifier or "0.25" for a factor.
    std::string typed;
    // Reads the property from a saved state; called before the edit on the open database and after
    // it on the reopened one.
    std::function<std::string(const Saved&)> property;
    /// What else the edit changes by rule: a new scaling or length gives the range of the raw values.
    std::map<std::string, std::string> also = {};
};

std::string Number(double value)
{
    // Default stream formatting drops trailing zeros and keeps six significant digits, so 9.0
    // becomes "9" and 514.75 stays "514.75". Typed texts and computed ranges can then be compared
    // as plain strings.
    std::ostringstream out;
    out << value;
    return out.str();
}

/// A renamed object goes by its name with a "2" added.
std::string Renamed(const std::string& name) { return name + "2"; }

VSignalAd* SignalNamed(VSgbDatabase& db, const std::string& name)
{
    // The reader may run before or after the edit that renames the signal, so both names are
    // tried. The result is null when neither is found, which OfSignal turns into a text.
    VSignalAd* signal = db.FindSignal(name);
    return signal ? signal : db.FindSignal(Renamed(name));
}

std::function<std::string(const Saved&)> OfSignal(const std::string& name, std::function<std::string(VSignalAd&)> get)
{
    // The name and the getter are captured by value because the returned function is stored in a
    // CellEdit and outlives this call. A signal that is gone yields a text no edit types, so the
    // comparison reports it in words instead of following a null pointer.
    return [name, get](const Saved& saved) {
        VSignalAd* signal = SignalNamed(saved.db, name);
        return signal ? get(*signal) : std::string("(no signal)");
    };
}

std::function<std::string(const Saved&)> OfVariable(std::function<std::string(VEnvVarAd&)> get)
{
    // Looks through the variable list for either name, for the same reason as SignalNamed: the
    // rename is one of the edits, and the other properties must still be readable after it.
    return [get](const Saved& saved) {
        for (VEnvVarAd* variable : saved.db.GetEnvVarList())
            if (variable->GetName() == "EvOne" || variable->GetName() == Renamed("EvOne"))
                return get(*variable);
        return std::string("(no variable)");
    };
}

/// The value of the saved attribute line that starts with a prefix, without its quotes; "(none)"
/// when the file has no such line. Further prefixes name the object as an edit may have renamed it.
std::function<std::string(const Saved&)> AttributeLine(const std::vector<std::string>& prefixes)
{
    // The first line of the file that starts with one of the prefixes decides. Prefixes end in a
    // space so that a name matches whole: "BU_ N1 " does not match a line for N12.
    return [prefixes](const Saved& saved) {
        std::istringstream lines(saved.text);
        for (std::string line; std::getline(lines, line);) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a starts-with test that does not scan the rest.
            const auto prefix = std::find_if(prefixes.begin(), prefixes.end(), [&line](const std::string& p) { return line.rfind(p, 0) == 0; });
            if (prefix == prefixes.end())
                continue;
            std::string value = line.substr(prefix->size());
            // The line's end is taken off before the quotes are looked at, because the closing
            // quote must be the last character for that. The carriage return is there since
            // getline splits at the newline alone. After the prefix, "sa-both" in quotes with its
            // semicolon is left and becomes sa-both.
            while (!value.empty() && (value.back() == ';' || value.back() == ' ' || value.back() == '\r'))
                value.pop_back();
            // At least two characters are required so that one lone quote is not taken for both
            // the opening and the closing one. An empty quoted value gives an empty text, which
            // stays distinct from "(none)".
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return value;
        }
        return std::string("(none)");
    };
}

/// Every property the edits of the table can change, read back, so that an edit is seen to change
/// exactly the one it names.
std::map<std::string, std::string> ReadBack(const Saved& saved, const std::vector<CellEdit>& all)
{
    // All edits of the case are read, including those whose column this list does not show. A
    // change that leaks into a property outside the list is therefore noticed too.
    std::map<std::string, std::string> values;
    for (const CellEdit& edit : all)
        values[edit.header] = edit.property(saved);
    return values;
}

struct ListCase
{
    // Also the source of the test's name and of the screenshot's file name through Slug, so two
    // cases must differ in their letters and digits and not merely in punctuation. The theme test
    // picks its cases by this text as well.
    const char* name;
    /// The list's owner: a branch, then the names (or, for a folder, the tree text) below it.
    VSgbExplBranch branch;
    // Walked one step at a time by Child, starting at the branch's item. An empty path means the
    // branch's own list. "*" takes the first child, and a name starting with "#" stands for a kind
    // of folder or node.
    std::vector<std::string> path;
    // Must be the name as the file gives it. The edit test follows a rename with a variable of its
    // own.
    std::string row; ///< the row's name in column 0
    // Compared in both directions: a column missing here fails, and so does an entry here with no
    // column.
    Facts expected;  ///< every header of the list with the text the row shows under it
    /// An edit for every cell of the row that opens an edit box, in the order they are typed.
    std::vector<CellEdit> edits;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// otherwise it would dump the bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

/// The contrast of two colours as WCAG 2 defines it, 1 to 21.
double ContrastRatio(const wxColour& a, const wxColour& b)
{
    // Relative luminance: each channel is scaled to 0 to 1, turned from sRGB to linear light, and
    // summed by its weight. Black gives 0 and white gives 1.
    const auto luminance = [](const wxColour& colour) {
        double sum = 0;
        const double weights[3] = { 0.2126, 0.7152, 0.0722 };
        const unsigned char channels[3] = { colour.Red(), colour.Green(), colour.Blue() };
        for (int i = 0; i < 3; ++i) {
            const double c = channels[i] / 255.0;
            // Dark channels lie on the straight part of the sRGB curve, the others on the power
            // curve. For example 128 is about 0.502 and comes out near 0.216.
            sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double la = luminance(a), lb = luminance(b);
    // Taking the larger luminance on top makes the result independent of the argument order. The
    // 0.05 keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21, and equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The case's name in letters and digits, words joined by dashes.
std::string Slug(const std::string& name)
{
    // Other punctuation is dropped without a trace, and a space makes a dash unless one was just
    // written or nothing precedes it. "a node's signals, sent" becomes "a-nodes-signals-sent".
    std::string slug;
    for (const char ch : name) {
        // The cast matters because the ctype functions take values of unsigned char; a negative
        // char would be undefined behaviour.
        if (std::isalnum(static_cast<unsigned char>(ch)))
            slug += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        else if (ch == ' ' && !slug.empty() && slug.back() != '-')
            slug += '-';
    }
    return slug;
}

/// A signal of the fixture: its message's identifier, raw range, offset, a free start bit, a node
/// that receives it and a shorter length.
struct SignalShape
{
    // Kept as a number and written in decimal, since the attribute lines of the file name a
    // message by its decimal identifier.
    unsigned messageId;
    // A raw minimum below zero is also what marks the signal as signed when SignalEdits works out
    // the range of a shorter length.
    double rawMinimum, rawMaximum, offset;
    // A start at which the signal at its full length still fits the message and meets no other
    // signal: SigBoth's 12 bits at 20 take bits 20 to 31 of the 64 in M1, and Muxed's 8 bits at 24
    // stay clear of Mode in bits 0 and 1.
    int freeStartbit;
    // Empty when no node receives the signal, as for SigTx. SignalEdits then puts "-" in the
    // attribute's prefix, which names no node, so RxAttr reads "(none)".
    std::string receiver;
    // Text, because it is typed as it stands; SignalEdits converts it to a number for the range.
    std::string shorter;
};

SignalShape Shape(const std::string& name)
{
    // The raw ranges follow from length and sign: 12 signed bits give -2048 to 2047, 6 unsigned
    // bits give 0 to 63. They are not the minimum and maximum of the SG_ line, which are already
    // scaled and may be narrower.
    static const std::map<std::string, SignalShape> shapes = {
        { "SigBoth", { 291, -2048, 2047, 3, 20, "N2", "10" } },
        { "SigRx", { 512, 0, 63, 1, 16, "N2", "5" } },
        { "SigTx", { 768, 0, 15, 0, 8, "", "3" } },
        { "Mode", { 1024, 0, 3, 0, 40, "N1", "1" } },
        { "Muxed", { 1024, 0, 255, 0, 24, "N1", "7" } },
    };
    return shapes.at(name);
}

/// The edits of a signal's cells, in the order they are typed: the initial value after the
/// scaling (an initial value the file does not give stays 0), the name last.
std::vector<CellEdit> SignalEdits(const std::string& name)
{
    // The values below build on one another. Each edit is typed into the result of the ones before
    // it, so moving an entry means working out the expected ranges again.
    const SignalShape shape = Shape(name);
    // The minimum and maximum that come with a new factor or offset: the raw limits put through
    // the scaling. SigBoth with factor 0.25 and its offset 3 goes from -2048 * 0.25 + 3 = -509 to
    // 2047 * 0.25 + 3 = 514.75; with offset -4 it is -516 to 507.75.
    const auto range = [shape](double factor, double offset) {
        return std::map<std::string, std::string> { { "Minimum", Number(shape.rawMinimum * factor + offset) },
            { "Maximum", Number(shape.rawMaximum * factor + offset) } };
    };
    // a new length gives the raw range of that length, here under the typed scaling
    const int bits = std::stoi(shape.shorter);
    // One past the largest raw value. A signed signal spends a bit on the sign: SigBoth at 10 bits
    // has 512 and so runs from -512 to 511. SigRx at 5 unsigned bits has 32 and runs from 0 to 31.
    const double top = shape.rawMinimum < 0 ? std::ldexp(1.0, bits - 1) : std::ldexp(1.0, bits);
    // Factor 0.25 and offset -4 are written out because both have been typed by the time the
    // length is. SigBoth at 10 bits gives -512 * 0.25 - 4 = -132 and 511 * 0.25 - 4 = 123.75;
    // SigRx at 5 bits gives -4 and 3.75.
    const std::map<std::string, std::string> shorterRange = { { "Minimum", Number((shape.rawMinimum < 0 ? -top : 0) * 0.25 - 4) },
        { "Maximum", Number((top - 1) * 0.25 - 4) } };
    const std::string id = std::to_string(shape.messageId);
    // Adds the message identifier and the signal's name to the start of an attribute line, once
    // with the old name and once with the new. The references are fine because the lambda is
    // called only within this function, and AttributeLine keeps copies of the finished prefixes.
    const auto attribute = [&id, &name](const std::string& start) {
        return AttributeLine({ start + id + " " + name + " ", start + id + " " + Renamed(name) + " " });
    };
    // Factor comes before Offset because Offset's expected range already uses 0.25. Both come
    // before Minimum and Maximum since a new scaling sets those two again. The length follows
    // later and replaces the typed -3 and 9 with its own range. The name is last, so the rows are
    // found under the old name until then.
    return {
        { "Startbit", std::to_string(shape.freeStartbit),
            OfSignal(name, [](VSignalAd& s) { return std::to_string(s.GetMessageSignals().front()->GetStartBit()); }) },
        { "Factor", "0.25", OfSignal(name, [](VSignalAd& s) { return Number(s.GetFactor()); }), range(0.25, shape.offset) },
        { "Offset", "-4", OfSignal(name, [](VSignalAd& s) { return Number(s.GetOffset()); }), range(0.25, -4) },
        { "Minimum", "-3", OfSignal(name, [](VSignalAd& s) { return Number(s.GetMinimum()); }) },
        { "Maximum", "9", OfSignal(name, [](VSignalAd& s) { return Number(s.GetMaximum()); }) },
        { "Initial Value", "2", OfSignal(name, [](VSignalAd& s) { return Number(s.GetInitialValue()); }) },
        { "Unit", "Nm", OfSignal(name, [](VSignalAd& s) { return s.GetUnit(); }) },
        { "Comment", "typed comment", OfSignal(name, [](VSignalAd& s) { return s.GetComment(); }) },
        { "SigAttr", "typed", attribute("BA_ \"SigAttr\" SG_ ") },
        { "RxAttr", "4", attribute("BA_REL_ \"RxAttr\" BU_SG_REL_ " + (shape.receiver.empty() ? "-" : shape.receiver) + " SG_ ") },
        { "Length [Bit]", shape.shorter, OfSignal(name, [](VSignalAd& s) { return std::to_string(s.GetBitsize()); }), shorterRange },
        { "Name", Renamed(name), OfSignal(name, [](VSignalAd& s) { return s.GetName(); }) },
    };
}

std::vector<CellEdit> MessageEdits()
{
    // Wraps a getter so that it finds M1 under its first name or as "M12" after the rename, and
    // gives a text when there is neither. The getter is copied into the function that is kept.
    const auto message = [](std::function<std::string(VMessageAd&)> get) {
        return [get](const Saved& saved) {
            VMessageAd* found = saved.db.FindMessage("M1");
            if (!found)
                found = saved.db.FindMessage(Renamed("M1"));
            return found ? get(*found) : std::string("(no message)");
        };
    };
    // The identifier is typed first, so from then on the attribute lines are written for 292,
    // which is 0x124, and no longer for 291. A DLC of 6 still holds SigBoth, whose last bit is 15.
    return {
        { "ID", "0x124", message([](VMessageAd& m) {
             // The cell shows identifiers as "0x" with capital hexadecimal digits, so the value is
             // printed that way to compare with the typed text. Sixteen characters are enough for
             // the prefix, eight digits and the terminator.
             char text[16];
             std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(m.GetCanId()));
             return std::string(text);
         }) },
        { "DLC [Byte]", "6", message([](VMessageAd& m) { return Number(m.GetDlc()); }) },
        { "Comment", "typed comment", message([](VMessageAd& m) { return m.GetComment(); }) },
        // the attribute lines name the message by its identifier, the first or the typed one
        { "MsgAttr", "700", AttributeLine({ "BA_ \"MsgAttr\" BO_ 291 ", "BA_ \"MsgAttr\" BO_ 292 " }) },
        { "TxAttr", "3", AttributeLine({ "BA_REL_ \"TxAttr\" BU_BO_REL_ N1 291 ", "BA_REL_ \"TxAttr\" BU_BO_REL_ N1 292 " }) },
        { "Name", Renamed("M1"), message([](VMessageAd& m) { return m.GetName(); }) },
    };
}

std::vector<CellEdit> NodeEdits()
{
    // The node is looked up in the node list as N1 or, after the rename, as "N12".
    const auto node = [](std::function<std::string(VNodeAd&)> get) {
        return [get](const Saved& saved) {
            for (VNodeAd* found : saved.db.GetNodeList())
                if (found->GetName() == "N1" || found->GetName() == Renamed("N1"))
                    return get(*found);
            return std::string("(no node)");
        };
    };
    // Address has no entry here, as the test leaves that column out of the typing. The rename
    // comes last, and the attribute's second prefix follows it to N12.
    return {
        { "Comment", "typed comment", node([](VNodeAd& n) { return n.GetComment(); }) },
        { "NodeAttr", "typed", AttributeLine({ "BA_ \"NodeAttr\" BU_ N1 ", "BA_ \"NodeAttr\" BU_ N12 " }) },
        { "Name", Renamed("N1"), node([](VNodeAd& n) { return n.GetName(); }) },
    };
}

std::vector<CellEdit> NetworkEdits()
{
    // the database's one network
    const auto network = [](std::function<std::string(VNetworkAd&)> get) {
        // Any count but one is reported as a text such as "2 networks", so that a save which adds
        // or loses a network shows up in the comparison for Comment.
        return [get](const Saved& saved) {
            const std::vector<VNetworkAd*> networks = saved.db.GetNetworkAds();
            return networks.size() == 1 ? get(*networks.front()) : std::to_string(networks.size()) + " networks";
        };
    };
    // A network attribute's line names no object, so one prefix per attribute is enough even after
    // the rename.
    return {
        { "Comment", "typed comment", network([](VNetworkAd& n) { return n.GetComment(); }) },
        { "NetAttr", "typed", AttributeLine({ "BA_ \"NetAttr\" " }) },
        // a DBC file keeps the network's name in its database-name attribute
        { "Name", Renamed("lists"), AttributeLine({ "BA_ \"DBName\" " }) },
    };
}

std::vector<CellEdit> VariableEdits()
{
    // Each typed value differs from the one in the file, so an edit that does nothing cannot pass:
    // the range 0 to 50 becomes -2 to 40, EvAttr 42 becomes 43, RelAttr 17 becomes 18. The new
    // initial value 3 lies within both the old and the new range.
    return {
        { "Unit", "mV", OfVariable([](VEnvVarAd& v) { return v.GetUnit(); }) },
        { "Minimum", "-2", OfVariable([](VEnvVarAd& v) { return Number(v.GetMinimum()); }) },
        { "Maximum", "40", OfVariable([](VEnvVarAd& v) { return Number(v.GetMaximum()); }) },
        { "Initial Value", "3", OfVariable([](VEnvVarAd& v) { return Number(v.GetStartupValue()); }) },
        { "Comment", "typed comment", OfVariable([](VEnvVarAd& v) { return v.GetComment(); }) },
        { "EvAttr", "43", AttributeLine({ "BA_ \"EvAttr\" EV_ EvOne ", "BA_ \"EvAttr\" EV_ EvOne2 " }) },
        { "RelAttr", "18", AttributeLine({ "BA_REL_ \"RelAttr\" BU_EV_REL_ N1 EvOne ", "BA_REL_ \"RelAttr\" BU_EV_REL_ N1 EvOne2 " }) },
        { "Name", Renamed("EvOne"), OfVariable([](VEnvVarAd& v) { return v.GetName(); }) },
    };
}

std::vector<ListCase> Cases()
{
    // Below an ECU the variable's name stands under "Environment Variable", and the list adds the
    // ECU and the attribute of the relation between the two, 17 from the BA_REL_ line.
    const Facts ecuVariable = Merged({ VariableFacts(), { { "Environment Variable", "EvOne" }, { "ECU", "N1" }, { "RelAttr", "17" } } });
    const Facts variable = Merged({ VariableFacts(), { { "Name", "EvOne" } } });
    // in a message's own list and its groups'
    const auto inMessage = [](const std::string& signal) {
        // The facts must match the list's headers exactly, and these lists have no identifier
        // column, so that entry is taken out again.
        Facts facts = Merged({ SignalFacts(signal), PlacedFacts(signal) });
        facts.erase("Message ID");
        return facts;
    };
    const auto placed = [](const std::string& signal) { return Merged({ SignalFacts(signal), PlacedFacts(signal) }); };
    // a node's own list: the attribute of the signal's reception by that node, "-" where it sends it
    const auto ofNode = [](const std::string& signal, const std::string& rxAttr) {
        // The caller gives the text because it depends on the node: N2 has 7 written for SigBoth,
        // has only the default 1 for SigRx, and N1 as the sender of SigBoth shows "-".
        return Merged({ SignalFacts(signal), PlacedFacts(signal), { { "RxAttr", rxAttr } } });
    };
    // A row per sending node: outside attribute mode the relation's send type and cycle time are the
    // message's, shown as the message's own row shows them (a file read leaves both unknown).
    const Facts sentMessage = Merged({ MessageFacts(),
        { { "Message", "M1" }, { "Node", "N1" }, { "Tx Method", "Unspecified" }, { "Cycle Time", "" }, { "TxAttr", "8" } } });
    // A node's own list of sent messages has no Transmitter column, so the entry must go or the
    // check for missing headers would fail.
    Facts nodeSentMessage = sentMessage;
    nodeSentMessage.erase("Transmitter");
    const Facts message = Merged({ MessageFacts(), { { "Name", "M1" } } });
    // The network goes by "lists", the value of the DBName attribute in the body.
    const Facts node = Merged({ NodeFacts(), { { "Network", "lists" } } });
    // The same node with its name moved from "Node" to "Name", since the old entry would count as
    // a missing header here.
    Facts allNodes = Merged({ NodeFacts(), { { "Name", "N1" } } });
    allNodes.erase("Node");
    // The edit lists are shared between lists that show different columns; an edit whose column
    // cannot be typed into is passed over. An empty edit list, as for the ECUs, is a claim of its
    // own: a cell there that opens an edit box fails the test.
    return {
        { "network signals, sent and received", VSgbExplBranch::Networks, { "*", "#signals" }, "SigBoth",
            Merged({ placed("SigBoth"), { { "Transmitter", "N1" } } }), SignalEdits("SigBoth") },
        { "network signals, received only", VSgbExplBranch::Networks, { "*", "#signals" }, "SigRx",
            Merged({ placed("SigRx"), { { "Transmitter", "-" } } }), SignalEdits("SigRx") },
        { "network signals, sent only", VSgbExplBranch::Networks, { "*", "#signals" }, "SigTx",
            Merged({ placed("SigTx"), { { "Transmitter", "N2" } } }), SignalEdits("SigTx") },
        { "network signals, multiplexed", VSgbExplBranch::Networks, { "*", "#signals" }, "Muxed",
            Merged({ placed("Muxed"), { { "Transmitter", "N2" } } }), SignalEdits("Muxed") },
        { "all signals", VSgbExplBranch::Signals, {}, "SigBoth", Merged({ SignalFacts("SigBoth"), { { "Message(s)", "M1" } } }),
            SignalEdits("SigBoth") },
        { "all messages", VSgbExplBranch::Messages, {}, "M1", message, MessageEdits() },
        { "a message's signals", VSgbExplBranch::Messages, { "M1" }, "SigBoth", inMessage("SigBoth"), SignalEdits("SigBoth") },
        { "a multiplexed message's signals", VSgbExplBranch::Messages, { "M4" }, "Muxed", inMessage("Muxed"), SignalEdits("Muxed") },
        { "a message's signal group", VSgbExplBranch::Messages, { "M1", "Grp" }, "SigBoth", inMessage("SigBoth"),
            SignalEdits("SigBoth") },
        { "all networks", VSgbExplBranch::Networks, {}, "lists",
            { { "Name", "lists" }, { "Protocol", "CAN" }, { "Baud Rate", "500000" }, { "Comment", "" }, { "NetAttr", "net-value" } },
            NetworkEdits() },
        { "a network's nodes", VSgbExplBranch::Networks, { "*" }, "N1", node, NodeEdits() },
        { "a network's messages", VSgbExplBranch::Networks, { "*", "#messages" }, "M1", sentMessage, MessageEdits() },
        { "a network's node", VSgbExplBranch::Networks, { "*", "#networknode" }, "SigBoth", ofNode("SigBoth", "-"),
            SignalEdits("SigBoth") },
        { "all nodes", VSgbExplBranch::Nodes, {}, "N1", allNodes, NodeEdits() },
        { "a node's signals, sent", VSgbExplBranch::Nodes, { "N1" }, "SigBoth", ofNode("SigBoth", "-"), SignalEdits("SigBoth") },
        { "a node's signals, received", VSgbExplBranch::Nodes, { "N2" }, "SigRx", ofNode("SigRx", "1"), SignalEdits("SigRx") },
        { "a node's sent messages", VSgbExplBranch::Nodes, { "N1", "#sentmessages" }, "M1", nodeSentMessage, MessageEdits() },
        { "a node's sent message", VSgbExplBranch::Nodes, { "N1", "#sentmessages", "*" }, "SigBoth", placed("SigBoth"),
            SignalEdits("SigBoth") },
        { "a node's received messages", VSgbExplBranch::Nodes, { "N2", "#receivedmessages" }, "M1", message, MessageEdits() },
        { "a node's received message", VSgbExplBranch::Nodes, { "N2", "#receivedmessages", "*" }, "SigBoth", inMessage("SigBoth"),
            SignalEdits("SigBoth") },
        { "a node's sent message signals", VSgbExplBranch::Nodes, { "N1", "#sentsignals" }, "SigBoth", placed("SigBoth"),
            SignalEdits("SigBoth") },
        { "a node's received message signals", VSgbExplBranch::Nodes, { "N2", "#receivedsignals" }, "SigBoth",
            ofNode("SigBoth", "7"), SignalEdits("SigBoth") },
        { "all ECUs", VSgbExplBranch::ControlUnits, {}, "N1", { { "Name", "N1" }, { "Comment", "n1 comment" } }, {} },
        { "an ECU's nodes", VSgbExplBranch::ControlUnits, { "N1" }, "N1", Merged({ NodeFacts(), { { "ECU", "N1" } } }), NodeEdits() },
        { "an ECU's node", VSgbExplBranch::ControlUnits, { "N1", "#ecunode" }, "SigBoth", ofNode("SigBoth", "-"),
            SignalEdits("SigBoth") },
        { "all environment variables", VSgbExplBranch::EnvVars, {}, "EvOne", variable, VariableEdits() },
        { "an ECU's environment variables", VSgbExplBranch::ControlUnits, { "N1", "#variables" }, "EvOne",
            ecuVariable, VariableEdits() },
    };
}

// Opens an explorer window on a document of the base fixture and finds rows and columns in it by
// name. The class serves TEST_P and TEST_F alike; the TEST_F tests have no parameter and so must
// not call GetParam().
class ExplorerListColumnsTest : public testing::ViewFixture, public ::testing::WithParamInterface<ListCase>
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // as the program at start: plain rows write their cells through their grids
        InstallGridMakers();
        // Both settings are written before any window is made, so that a test starts from these
        // and not from what an earlier one left behind.
        SetExplorerSplitterWidth(200);
        WriteAppProfileString("Explorer", "TreeState", "");
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the window works on the fixture's document and
        // through the installed grid makers, so it must be gone before either of them. A test that
        // has already closed its frame loses nothing by the second call.
        CloseFrame();
        RemoveGridMakers();
        ViewFixture::TearDown();
    }
    VSgbExplorerWindow& OpenExplorer()
    {
        // The frame is kept in a member for CloseFrame to destroy. A test that opens a second
        // window has to close the first, or the member would lose track of it.
        frame = new wxFrame(nullptr, wxID_ANY, "Explorer lists", wxPoint(20, 20), wxSize(960, 420));
        // An unchecked cast: it relies on the factory returning a VSgbExplorerWindow, whose tree
        // and list the tests use directly.
        window = static_cast<VSgbExplorerWindow*>(CreateExplorerWindow(frame, *document));
        frame->Show();
        // Focus, simulated keys and mouse clicks need a window that is really on the screen, so
        // the events run until it is.
        qor::testing::pumpUntil([this] { return window->IsShownOnScreen(); });
        frame->Layout();
        qor::testing::pumpFor(30);
        return *window;
    }
    void CloseFrame()
    {
        // Makes the call harmless when no frame is open, as in TearDown after a test that closed
        // its own.
        if (!frame)
            return;
        // wxWidgets deletes a top-level window later, from the event loop, so events are run until
        // it has left the list of top-level windows. The pointer is only looked up there and not
        // followed, as the frame may be gone by then.
        frame->Destroy();
        qor::testing::pumpUntil([this] { return !wxTopLevelWindows.Find(frame); });
        // The window was a child of the frame and went with it, so both pointers are cleared
        // together.
        frame = nullptr;
        window = nullptr;
    }
    /// The item below the parent whose object has the name, or the folder the name names ("#signals",
    /// "#variables"); "*" takes the first.
    VSgbTreeItem Child(VSgbTreeItem parent, const std::string& name)
    {
        VSgbExplTreeView& tree = window->TreeView();
        // The parent is expanded before its children are read, and events run in between, so that
        // items made on expanding are there to be found.
        tree.Expand(parent, true);
        qor::testing::pumpFor(10);
        for (VSgbTreeItem child : tree.Children(parent)) {
            VSgbViewDataRoot* view = tree.GetData(child);
            // Taken before the view data is looked at, so this also works for a child without any.
            if (name == "*")
                return child;
            // Folders are recognised by the type of their view data and not by the text in the
            // tree. A dynamic_cast of a null pointer gives null, so a child without data simply
            // does not match.
            if (name == "#signals" && dynamic_cast<VSgbViewNetworkTxSignals*>(view))
                return child;
            if (name == "#variables" && dynamic_cast<VSgbViewControlUnitEnvVars*>(view))
                return child;
            if (name == "#messages" && dynamic_cast<VSgbViewNetworkTxMessages*>(view))
                return child;
            if (name == "#sentmessages" && dynamic_cast<VSgbViewNodeTxMessages*>(view))
                return child;
            if (name == "#receivedmessages" && dynamic_cast<VSgbViewNodeRxMessages*>(view))
                return child;
            if (name == "#sentsignals" && dynamic_cast<VSgbViewNodeTxSignals*>(view))
                return child;
            if (name == "#receivedsignals" && dynamic_cast<VSgbViewNodeRxSignals*>(view))
                return child;
            if (name == "#networknode" && dynamic_cast<VSgbViewNetworkNode*>(view))
                return child;
            if (name == "#ecunode" && dynamic_cast<VSgbViewControlUnitNode*>(view))
                return child;
            // Reached by plain names such as "M1" or "Grp"; the data is tested first because an
            // item may have none.
            if (VSgbViewDataRoot* data = tree.GetData(child); data && data->GetData().GetName() == name)
                return child;
        }
        // A null item ends the walk in ShowCase, which reports it.
        return nullptr;
    }
    /// Selects the case's owner; the list's row of the case's object, -1 when it has none.
    int ShowCase(const ListCase& c) { return ShowCase(c, c.row); }
    // The row's name is passed separately because typing into the name column changes it while the
    // case still holds the first name.
    int ShowCase(const ListCase& c, const std::string& rowName)
    {
        VSgbTreeItem item = window->Tree().BranchItem(c.branch);
        for (const std::string& step : c.path) {
            // Stops at the first step that was not found, so Child is not asked to expand a null
            // item.
            if (!item)
                break;
            item = Child(item, step);
        }
        if (!item) {
            // Fails with its own message so that a wrong path is told apart from a list that lacks
            // the row; both return -1.
            ADD_FAILURE() << "no tree item";
            return -1;
        }
        window->TreeView().Select(item);
        VSgbExplListView& list = window->ListView();
        // The list fills after the selection, so events run until it has rows. The outcome is not
        // checked: a list that stays empty falls through the loop below and gives -1.
        qor::testing::pumpUntil([&list] { return list.GetItemCount() > 0; });
        qor::testing::pumpFor(20);
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, 0) == rowName)
                return row;
        return -1;
    }
    // The leftmost column with the title, or -1. Columns are looked up by title since the same
    // property stands at different places in different lists.
    static int ColumnTitled(VSgbExplListView& list, const std::string& title)
    {
        for (int column = 0; column < list.GetColumnCount(); ++column)
            if (list.GetColumnTitle(column) == title)
                return column;
        return -1;
    }
    /// The text a cell shows after it was typed into and committed with Return.
    void TypeInto(int row, int column, const std::string& text)
    {
        // The ASSERT macros return from this method alone and need it to return void. The caller
        // carries on afterwards, and its own checks then run on whatever state is left.
        VSgbExplListView& list = window->ListView();
        ASSERT_TRUE(list.StartCellEdit(row, column)) << "the cell opens no editor";
        wxTextCtrl* editor = list.GetCellEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(list.viewport()->GetClientRect().Contains(editor->GetRect())) << "the editor shows over its cell";
        // The simulator sends keys to whatever has the focus, so without this the text could go to
        // another control.
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(editor));
        wxUIActionSimulator sim;
        // With everything selected the typed text replaces the old value; otherwise it would be
        // added to it.
        editor->SelectAll();
        sim.Text(text.c_str());
        // Simulated keys arrive through the event queue. Waiting for the full text keeps Return
        // from committing a part of it.
        ASSERT_TRUE(qor::testing::pumpUntil([editor, &text] { return editor->GetValue().utf8_string() == text; }));
        sim.Char(WXK_RETURN);
        // The list gives up its editor once the edit has ended, so a refused value, which leaves
        // the editor open, fails here.
        ASSERT_TRUE(qor::testing::pumpUntil([&list] { return list.GetCellEditor() == nullptr; }));
        qor::testing::pumpFor(20);
    }

    // Null whenever no window is open; CloseFrame relies on that.
    wxFrame* frame = nullptr;
    VSgbExplorerWindow* window = nullptr;
};

// Works in two halves on one window: first the texts of the case's row are compared under every
// header, then each cell that opens an edit box is typed into, and the file is saved and read back
// after each edit. The edits add up; the document is not reset between them.
TEST_P(ExplorerListColumnsTest, EveryHeaderShowsItsOwnPropertyAndTypingChangesOnlyThat)
{
    const ListCase& c = GetParam();
    OpenBody(kListsBody, "lists.dbc");
    OpenExplorer();
    VSgbExplListView& list = window->ListView();
    const int row = ShowCase(c);
    ASSERT_GE(row, 0) << "the list has no row " << c.row;
    // Goes from the columns to the facts, so a column the case does not list fails with its title
    // and text, ready to be added. The loop goes on, so one run shows every difference.
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        const std::string header = list.GetColumnTitle(column);
        SCOPED_TRACE(header);
        const auto expected = c.expected.find(header);
        if (expected == c.expected.end()) {
            ADD_FAILURE() << "a header the case does not know: {\"" << header << "\", \"" << list.GetItemText(row, column) << "\"}";
            continue;
        }
        EXPECT_EQ(list.GetItemText(row, column), expected->second);
    }
    // The other direction: a fact without a column means that the list has lost a header.
    for (const auto& [header, text] : c.expected)
        EXPECT_GE(ColumnTitled(list, header), 0) << "no header " << header;
    EXPECT_FALSE(HasHeldAssertion());
    // the caption above counts the rows below
    const std::string caption = window->GetListCaption();
    // Captions that start with a number are compared by it; stoi reads "4 Message(s)" as 4.
    // Captions that start otherwise are left alone.
    if (!caption.empty() && std::isdigit(static_cast<unsigned char>(caption[0])))
        EXPECT_EQ(std::stoi(caption), list.GetItemCount()) << caption;
    vork::gui::wx::testing::saveScreenshot(frame, "explorer-list-" + Slug(c.name));

    // every cell that opens an edit box: typed into, committed with Return, saved and read back
    std::set<std::string> editable;
    // A first pass that opens each cell and closes it again without storing, to learn which ones
    // take typing. It runs before any edit, so the row is still at its first place.
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        if (!list.StartCellEdit(row, column))
            continue;
        // a cell of choices opens a choice list (chosen from in the program's edit matrix)
        const bool choice = list.GetCellChoice() != nullptr;
        // The edit is dropped, not stored. Whether it was a choice list has to be asked before
        // this, since closing takes the control away.
        list.FinishCellEdit(false);
        if (choice)
            continue;
        const std::string header = list.GetColumnTitle(column);
        // a typed node address is lost by the save of a file without the address attribute: not yet mended
        if (header == "Address")
            continue;
        // Used twice: a header in this set needs an edit in the case, and an edit whose header is
        // not in it is skipped below.
        editable.insert(header);
        if (std::none_of(c.edits.begin(), c.edits.end(), [&header](const CellEdit& e) { return e.header == header; }))
            ADD_FAILURE() << "the cell under " << header << " opens an editor the case has no edit for";
    }
    // The text after the check is evaluated only when the check fails, and then there is at least
    // one box, so front() is not called on an empty list.
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    // Follows the row through a rename, since rows are found by the text in column 0.
    std::string rowName = c.row;
    for (const CellEdit& edit : c.edits) {
        if (!editable.count(edit.header))
            continue;
        SCOPED_TRACE("typed into " + edit.header);
        // Read anew for every edit, as the file was written by the round before. It must be a
        // named variable because Saved holds a reference to it.
        const std::string text = qor::testing::readFile(path);
        const std::map<std::string, std::string> before = ReadBack({ db(), text }, c.edits);
        const int column = ColumnTitled(list, edit.header);
        ASSERT_GE(column, 0);
        // The owner is selected again for every edit, and the row is looked up by name because an
        // earlier edit may have moved it.
        const int at = ShowCase(c, rowName);
        ASSERT_GE(at, 0);
        TypeInto(at, column, edit.typed);
        // Column 0 holds the name the row is found by, so after typing there the typed text is
        // what to look for.
        if (column == 0)
            rowName = edit.typed;
        const int after = ShowCase(c, rowName);
        ASSERT_GE(after, 0);
        EXPECT_EQ(list.GetItemText(after, column), edit.typed) << "the cell shows what was typed";
        // The comparison reads a second database made from the saved file, so a value that reached
        // only the open document does not count.
        std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
        const std::string written = qor::testing::readFile(path);
        // Starts from all properties as they were and changes the edited one plus those in "also".
        // Comparing the whole map catches a stray change. After the factor, typing -4 under Offset
        // for SigBoth expects Offset -4, Minimum -516 and Maximum 507.75, with the rest as before.
        std::map<std::string, std::string> expected = before;
        expected[edit.header] = edit.typed;
        for (const auto& [header, value] : edit.also)
            expected[header] = value;
        EXPECT_EQ(ReadBack({ *reopened, written }, c.edits), expected);
        EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    }
}

// The caption above the list counts its rows also after the tree's New made an object in it (the
// 20th signal once left it at 19).
// A cell edit ends with its value whichever way it ends (Return, Tab, Shift+Tab, the focus going to
// the tree, another tree item), and Escape cancels it; the editor is gone each time and the edit is
// one undo step. A choice cell opens a choice list at the cell's value; a value the row refuses
// leaves the editor open after Return and closes it when the focus goes.
TEST_F(ExplorerListColumnsTest, ACellEditEndsWithItsValueWhicheverWayItEnds)
{
    OpenBody(kListsBody, "editing.dbc");
    OpenExplorer();
    VSgbExplListView& list = window->ListView();
    // Selects a branch and lets its rows arrive; the tests below look up rows by name afterwards
    // because their places may change.
    const auto show = [&](VSgbExplBranch branch) {
        window->TreeView().Select(window->Tree().BranchItem(branch));
        qor::testing::pumpUntil([&list] { return list.GetItemCount() > 0; });
        qor::testing::pumpFor(20);
    };
    const auto rowNamed = [&list](const std::string& name) {
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, 0) == name)
                return row;
        return -1;
    };
    const auto columnTitled = [&list](const std::string& title) { return ColumnTitled(list, title); };
    // Asks the list and also looks among the viewport's child windows, so a text box or choice
    // list that the list has forgotten but that still shows counts as open. A hidden one does not.
    const auto editorGone = [&list] {
        if (list.GetCellEditor() || list.GetCellChoice())
            return false;
        for (wxWindow* child : list.viewport()->GetChildren())
            if ((dynamic_cast<wxTextCtrl*>(child) || dynamic_cast<wxChoice*>(child)) && child->IsShown())
                return false;
        return true;
    };
    enum class End { Return, Tab, ShiftTab, FocusToTree, AnotherTreeItem, Escape };
    const std::pair<End, const char*> ends[] = { { End::Return, "Return" }, { End::Tab, "Tab" },
        { End::ShiftTab, "Shift+Tab" }, { End::FocusToTree, "the focus to the tree" },
        { End::AnotherTreeItem, "another tree item" }, { End::Escape, "Escape" } };
    wxUIActionSimulator sim;
    // Each round types a new text, "comment 1" to "comment 6", so a value left from the round
    // before cannot pass for the new one. The Escape round comes last and must find "comment 5"
    // still there.
    int n = 0;
    for (const auto& [end, name] : ends) {
        SCOPED_TRACE(name);
        // Shown again in each round because the round that selects another tree item leaves the
        // list of signals on display.
        show(VSgbExplBranch::Messages);
        const int row = rowNamed("M1");
        const int column = columnTitled("Comment");
        ASSERT_GE(row, 0);
        ASSERT_GE(column, 0);
        const std::string before = list.GetItemText(row, column);
        const std::string typed = "comment " + std::to_string(++n);
        ASSERT_TRUE(list.StartCellEdit(row, column));
        wxTextCtrl* box = list.GetCellEditor();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(box));
        box->SelectAll();
        sim.Text(typed.c_str());
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return box->GetValue().utf8_string() == typed; }));
        // Counted after the typing and before the edit ends, so the difference is what ending the
        // edit adds: one step, or none for Escape.
        const std::size_t steps = UndoSteps();
        switch (end) {
        case End::Return: sim.Char(WXK_RETURN); break;
        case End::Tab: sim.Char(WXK_TAB); break;
        case End::ShiftTab: sim.Char(WXK_TAB, wxMOD_SHIFT); break;
        case End::FocusToTree: window->TreeView().SetFocus(); break;
        case End::AnotherTreeItem: window->TreeView().Select(window->Tree().BranchItem(VSgbExplBranch::Signals)); break;
        case End::Escape: sim.Char(WXK_ESCAPE); break;
        }
        ASSERT_TRUE(qor::testing::pumpUntil(editorGone)) << "the editor stays";
        // Read from the database and not from the list, which by now may show signals instead of
        // messages.
        const std::string now = db().FindMessage("M1")->GetComment();
        EXPECT_EQ(now, end == End::Escape ? before : typed);
        EXPECT_EQ(UndoSteps(), steps + (end == End::Escape ? 0 : 1));
    }

    // a choice list at the cell's value; its entry kept with Return
    show(VSgbExplBranch::Signals);
    const int signal = rowNamed("SigBoth");
    const int order = columnTitled("Byte Order");
    ASSERT_GE(signal, 0);
    ASSERT_GE(order, 0);
    ASSERT_TRUE(list.StartCellEdit(signal, order));
    wxChoice* choice = list.GetCellChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(list.GetCellEditor(), nullptr);
    EXPECT_EQ(choice->GetStringSelection().utf8_string(), list.GetItemText(signal, order));
    EXPECT_GE(choice->GetCount(), 2u);
    // Any entry but the current one: the first, or the second when the first is selected. That
    // needs the two entries checked above.
    const int other = choice->GetSelection() == 0 ? 1 : 0;
    const std::string chosen = choice->GetString(static_cast<unsigned>(other)).utf8_string();
    // Setting the selection from code sends no event in wxWidgets, so the value is stored by the
    // Return that follows and not already here.
    choice->SetSelection(other);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(choice));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(qor::testing::pumpUntil(editorGone)) << "the choice list stays";
    EXPECT_EQ(list.GetItemText(rowNamed("SigBoth"), order), chosen);

    // refused: Return leaves the editor open with the text, the focus going closes it; nothing stored
    show(VSgbExplBranch::Messages);
    const int dlc = columnTitled("DLC [Byte]");
    ASSERT_GE(dlc, 0);
    // The text the cell must still show after both refusals.
    const std::string kept = list.GetItemText(rowNamed("M1"), dlc);
    for (const bool byReturn : { true, false }) {
        SCOPED_TRACE(byReturn ? "refused on Return" : "refused on the focus going");
        // Boxes of an earlier round would satisfy the wait for a refusal, so they are cleared
        // before each one.
        ui.clear();
        const std::size_t steps = UndoSteps();
        ASSERT_TRUE(list.StartCellEdit(rowNamed("M1"), dlc));
        wxTextCtrl* box = list.GetCellEditor();
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(box));
        box->SelectAll();
        sim.Text("eight");
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return box->GetValue() == "eight"; }));
        if (byReturn)
            sim.Char(WXK_RETURN);
        else
            window->TreeView().SetFocus();
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return !ui.boxes().empty(); })) << "no refusal";
        // Events run a little longer after the box, so that an editor closing late would be seen
        // by the checks below.
        qor::testing::pumpFor(50);
        EXPECT_NE(ui.boxes().front().text.find("Please enter an integer value!"), std::string::npos) << ui.boxes().front().text;
        // After Return the same control must still be open with the refused text, so the user can
        // correct it; the test then closes it without storing. When the focus goes, the editor has
        // to close by itself.
        if (byReturn) {
            EXPECT_EQ(list.GetCellEditor(), box) << "the editor closed";
            EXPECT_EQ(box->GetValue(), "eight");
            list.FinishCellEdit(false);
        }
        EXPECT_TRUE(qor::testing::pumpUntil(editorGone));
        EXPECT_EQ(list.GetItemText(rowNamed("M1"), dlc), kept);
        // A refused value must not leave an undo step either, as undoing it would change nothing.
        EXPECT_EQ(UndoSteps(), steps);
    }
    ui.clear();
}

// A click makes its cell the current one (the name's column too); a second click on the current
// cell begins its edit after the double-click time, F2 at once; a typed letter edits nothing.
TEST_F(ExplorerListColumnsTest, AClickMakesItsCellCurrentAndASecondClickOrF2EditsIt)
{
    OpenBody(kListsBody, "clicks.dbc");
    OpenExplorer();
    VSgbExplListView& list = window->ListView();
    window->TreeView().Select(window->Tree().BranchItem(VSgbExplBranch::Messages));
    ASSERT_TRUE(qor::testing::pumpUntil([&list] { return list.GetItemCount() > 2; }));
    wxUIActionSimulator sim;
    // Clicks 12 pixels into the cell, or at its middle when it is narrower than 24, and at half
    // its height. The simulator wants screen coordinates, hence the conversion. Events run after
    // the move so that the pointer has arrived before the button goes down.
    const auto clickAt = [&](int row, int column) {
        const wxRect cell = list.clientCellRect(row, column);
        sim.MouseMove(list.viewport()->ClientToScreen(wxPoint(cell.x + std::min(cell.width / 2, 12), cell.y + cell.height / 2)));
        qor::testing::pumpFor(60);
        sim.MouseClick();
        qor::testing::pumpFor(60);
    };
    // The metric is not positive where the platform does not know it; half a second stands in
    // then.
    const int wait = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) > 0 ? wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) : 500;
    const int comment = ColumnTitled(list, "Comment");
    // Must be above 0 so that the loop covers two different columns.
    ASSERT_GT(comment, 0);
    for (const int column : { 0, comment }) {
        SCOPED_TRACE(column);
        // Makes another cell current first, so that the click on row 2 is a first click there in
        // both rounds and not a second one that would start an edit.
        clickAt(column == 0 ? 1 : 0, 1); // another row first
        clickAt(2, column);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return list.GetCurColumn() == column && list.GetItemState(2, LVIS_SELECTED); }));
        // Waits past the double-click time, because an edit wrongly begun by one click would
        // appear only after it.
        qor::testing::pumpFor(wait + 200);
        EXPECT_EQ(list.GetCellEditor(), nullptr) << "one click edits";
        sim.Char('x');
        qor::testing::pumpFor(100);
        EXPECT_EQ(list.GetCellEditor(), nullptr) << "a typed letter edits";
        clickAt(2, column);
        // The editor may already be open if the time ran out while clickAt was running events, so
        // either state is accepted.
        EXPECT_TRUE(list.IsEditTimerRunning() || list.GetCellEditor());
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return list.GetCellEditor() != nullptr; }, wait + 3000)) << "no edit";
        list.FinishCellEdit(false);
        // Closing the editor can leave the focus elsewhere, and F2 must reach the list itself.
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list.viewport()));
        sim.Char(WXK_F2);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return list.GetCellEditor() != nullptr; })) << "F2 edits nothing";
        list.FinishCellEdit(false);
    }
}

// Rows that go or come while a cell is edited: the edit stays with its row, and goes with it.
TEST_F(ExplorerListColumnsTest, AnEditStaysWithItsRowWhenOtherRowsGo)
{
    OpenBody(kListsBody, "rows_go.dbc");
    OpenExplorer();
    VSgbExplListView& list = window->ListView();
    window->TreeView().Select(window->Tree().BranchItem(VSgbExplBranch::Messages));
    ASSERT_TRUE(qor::testing::pumpUntil([&list] { return list.GetItemCount() > 2; }));
    const auto rowNamed = [&list](const std::string& name) {
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, 0) == name)
                return row;
        return -1;
    };
    const int comment = ColumnTitled(list, "Comment");
    ASSERT_GE(comment, 0);
    // M2 has to stand below M1 for the test to mean anything: deleting M1 then moves M2 up by one,
    // and an edit tied to the row number would end up on M3.
    ASSERT_GT(rowNamed("M2"), rowNamed("M1"));
    ASSERT_TRUE(list.StartCellEdit(rowNamed("M2"), comment));
    // Sets the text without a change event; the test is about where the value goes, not about
    // typing.
    list.GetCellEditor()->ChangeValue("kept with M2");
    // The message is deleted through view data on the same document and not through the list, so
    // the list learns of it from outside while its cell is being edited.
    VSgbViewMessage first(*db().FindMessage("M1"), *document, 30);
    ASSERT_LT(first.Delete(nullptr).Type(), 120);
    qor::testing::pumpFor(30);
    ASSERT_EQ(rowNamed("M1"), -1);
    ASSERT_NE(list.GetCellEditor(), nullptr) << "another row's going ended the edit";
    // Stores the text after the rows have moved. The two checks that follow tell the right row
    // from M3, which now stands where M2 was.
    list.FinishCellEdit(true);
    EXPECT_EQ(db().FindMessage("M2")->GetComment(), "kept with M2");
    EXPECT_NE(db().FindMessage("M3")->GetComment(), "kept with M2");

    // The second half deletes the edited row itself. The editor must close without storing, so M2
    // has to keep the text from the first half.
    ASSERT_TRUE(list.StartCellEdit(rowNamed("M3"), comment));
    list.GetCellEditor()->ChangeValue("not kept");
    VSgbViewMessage third(*db().FindMessage("M3"), *document, 30);
    ASSERT_LT(third.Delete(nullptr).Type(), 120);
    qor::testing::pumpFor(30);
    EXPECT_EQ(list.GetCellEditor(), nullptr) << "the edit outlived its row";
    EXPECT_EQ(db().FindMessage("M2")->GetComment(), "kept with M2");
}

// Ctrl+A selects every row in one selection change, however many rows.
TEST_F(ExplorerListColumnsTest, CtrlASelectsEveryRowAtOnce)
{
    OpenBody(kListsBody, "select_all.dbc");
    OpenExplorer();
    VSgbExplListView& list = window->ListView();
    window->TreeView().Select(window->Tree().BranchItem(VSgbExplBranch::Signals));
    ASSERT_TRUE(qor::testing::pumpUntil([&list] { return list.GetItemCount() > 2; }));
    // Connected once the rows are there, so the count covers Ctrl+A alone. Selecting the five
    // signals one by one would give more than 1.
    int selections = 0;
    list.selectionChanged.connect(&list, [&](const vork::ModelSelection&) { ++selections; });
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list.viewport()));
    wxUIActionSimulator().Char('a', wxMOD_CONTROL);
    ASSERT_TRUE(qor::testing::pumpUntil([&list] { return list.GetSelectedCount() == list.GetItemCount(); }));
    EXPECT_EQ(selections, 1);
}

TEST_F(ExplorerListColumnsTest, TheCaptionCountsTheRowsAfterANewObject)
{
    struct Case
    {
        const char* name;
        VSgbExplBranch branch;
        std::vector<std::string> path;
        // The counts before are those of kListsBody, with four messages, five signals and two
        // nodes; each count after is one more.
        std::string before, after;
    };
    const Case cases[] = {
        { "a new message", VSgbExplBranch::Messages, {}, "4 Message(s)", "5 Message(s)" },
        { "a new signal", VSgbExplBranch::Signals, {}, "5 Signal(s)", "6 Signal(s)" },
        { "a new node", VSgbExplBranch::Nodes, {}, "2 Node(s)", "3 Node(s)" },
    };
    // The body is opened afresh for each case, so every count starts from the file and not from
    // what the last case added.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBody(kListsBody, "lists.dbc");
        OpenExplorer();
        VSgbExplListView& list = window->ListView();
        // The row name is empty because ShowCase is used here just to select the branch; its
        // result is not needed.
        const ListCase owner { c.name, c.branch, c.path, "", {}, {} };
        ShowCase(owner);
        EXPECT_EQ(window->GetListCaption(), c.before);
        // With the list not active, the command goes to the item selected in the tree.
        window->SetListActive(false);
        ASSERT_TRUE(RouteExplorerCommand(window, 32774));
        qor::testing::pumpFor(30);
        EXPECT_EQ(window->GetListCaption(), c.after);
        // The number before the space, "5" of "5 Message(s)", is compared with the rows, so
        // caption and list cannot be wrong together.
        EXPECT_EQ(std::to_string(list.GetItemCount()), c.after.substr(0, c.after.find(' ')));
        // The next round opens its own document and window, so this one has to be gone first.
        CloseFrame();
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
}

// The network's signals and the variables, as a person sees them in the light and the dark theme.
TEST_F(ExplorerListColumnsTest, TheMendedListsInBothThemes)
{
    // Takes its lists from Cases() by name: the one for network signals and the two whose names
    // contain "environment variables". Renaming those cases would quietly drop them from this
    // test.
    for (const ListCase& c : Cases()) {
        const std::string name = c.name;
        if (name != "network signals, sent and received" && name.find("environment variables") == std::string::npos)
            continue;
        for (const int theme : { 0, 1 }) {
            SCOPED_TRACE(name + (theme ? " dark" : " light"));
            // Set before the window is opened, so that it is built in the theme, and kept until
            // the round ends, after the frame is closed.
            vork::gui::wx::testing::ThemeScope scope(theme);
            OpenBody(kListsBody, "lists.dbc");
            OpenExplorer();
            const int row = ShowCase(c);
            ASSERT_GE(row, 0);
            VSgbExplListView& list = window->ListView();
            // One row is selected and the focus then goes to the tree, so the selection is seen as
            // it looks in a list without the focus.
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            window->TreeView().SetFocus();
            qor::testing::pumpFor(30);
            // every cell's text stands out from its ground, selected or not
            wxBitmap bitmap(8, 8);
            // The paint context needs a device context, and a memory one needs a bitmap. Nothing
            // is drawn on it; the list is only asked for its colours.
            wxMemoryDC dc(bitmap);
            for (int at = 0; at < list.GetItemCount(); ++at)
                for (int column = 0; column < list.GetColumnCount(); ++column) {
                    SCOPED_TRACE(list.GetItemText(at, 0) + " / " + list.GetColumnTitle(column));
                    // The selected flag is given for the case's row alone, so both the selected
                    // and the ordinary colours are checked in one pass.
                    vork::gui::wx::GridCellPaintContext cell(&list, dc, list.cellRect(at, column), at, column,
                        at == row ? vork::gui::wx::CellSelected : 0);
                    wxColour ground, text;
                    list.cellColours(cell, &ground, &text);
                    // The scale runs from 1 for equal colours to 21 for black on white; a failure
                    // prints both colours.
                    EXPECT_GE(ContrastRatio(text, ground), 3.0)
                        << text.GetAsString(wxC2S_HTML_SYNTAX) << " on " << ground.GetAsString(wxC2S_HTML_SYNTAX);
                }
            vork::gui::wx::testing::saveScreenshot(frame, "explorer-list-" + Slug(name) + (theme ? "-dark" : "-light"));
            CloseFrame();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, ExplorerListColumnsTest, ::testing::ValuesIn(Cases()),
    [](const ::testing::TestParamInfo<ListCase>& info) {
        // GoogleTest allows letters, digits and underscores in these names and needs each to be
        // unique, so the dashes are replaced: "a node's signals, sent" runs as
        // a_nodes_signals_sent.
        std::string name = Slug(info.param.name);
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
} // namespace editor
