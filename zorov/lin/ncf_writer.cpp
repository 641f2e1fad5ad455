// The NCF writer: every block of a node capability file from the objects of an NCF database.
#include "zorov/lin/ncf_writer.h"

#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/text_out.h"
#include "zorov/lin/ncf_database.h"
#include "zorov/lin/ncf_frame.h"
#include "zorov/lin/ncf_interfaces.h"
#include "zorov/lin/signal_interfaces.h"

#include <cstring>
#include <string>

using zorov_lin::NCFDatabaseAccess;
using zorov_lin::TextOut;

namespace {

// Turns a null name into an empty text, so that optional names can be streamed and measured
// without a check at each call.
const char* text(const char* name)
{
    return name ? name : "";
}

// Ten times the value (rounded up by a half tenth) has an integer part.
bool rangeValueGiven(double value)
{
    // The cast cuts towards zero: 0.02 gives 0.7 and so 0, not given, while 0.06 gives 1.1 and so
    // 1, given. A negative bound works as well: -40 gives -399.5 and so -399.
    return static_cast<long long>(10.0 * (value + 0.05)) != 0;
}

} // namespace

namespace zorov_lin {

// Writes one encoding value including its closing semicolon, but neither indent nor line end. Both
// callers depend on that, since they place the values differently: one per line in the encoding
// block, or aligned behind the brace inside a signal.
void writeNCFValue(TextOut& out, const I_lin_db_encoding_type_comdval& value)
{
    switch (value.GetKind()) {
    case 0:
        out << "physical_value, " << value.GetMinValue() << ", " << value.GetMaxValue() << ", ";
        out.real(value.GetFactor(), 14);
        out << ", ";
        out.real(value.GetOffset(), 14);
        break;
    case 1:
        out << "logical_value, " << value.GetLogicalValue();
        break;
    // ASCII and BCD values return here with their own semicolon, so a text attached to them is not
    // written.
    case 2:
        out << "ascii_value;";
        return;
    default:
        out << "bcd_value;";
        return;
    }
    // Only the physical and logical kinds get this far. Their text is optional and comes last, as
    // in logical_value, 3, "on"; for the value 3 with the text on.
    if (value.GetText())
        out << ", \"" << value.GetText() << "\"";
    out << ";";
}

} // namespace zorov_lin

// Decides for the whole file from the global language version, by substring, while is21Node
// decides for each node from its own protocol. Without a global object or a version the answer is
// false.
bool VNCFWriter::isJ2602File() const
{
    const I_lin_db_global_t* global = mDatabase.GetNCFGlobal();
    const char* language = global ? global->GetLanguageVersion() : nullptr;
    return language && std::strstr(language, "J2602");
}

bool VNCFWriter::is21Node() const
{
    // Outside the node loop there is no protocol to ask, and the 2.1 form is taken.
    if (!mNode)
        return true;
    const char* protocol = mNode->GetProtocolVersion();
    // The match is exact, so a node with no protocol or with any other text gets the older form.
    return protocol && std::strcmp(protocol, "2.1") == 0;
}

// Finishes the current line, with or without a comment. The first comment line follows what is
// already written; later ones are indented by mIndent plus the column, which the caller passes as
// the width of the text in front of the comment.
void VNCFWriter::writeComment(TextOut& out, const I_lin_db_item& item, int column)
{
    if (!item.HasComment()) {
        out.le();
        return;
    }
    mIndent += column;
    const char* commentLine = nullptr;
    for (unsigned i = 0; item.GetCommentLine(&commentLine, i); ++i) {
        if (i > 0)
            out.blanks(mIndent);
        out << commentLine;
        out.le();
    }
    // Undoes the addition above, so that the next comment starts from the same base.
    mIndent -= column;
}

// Starts an entry one blank deeper than the keyword of the block that is open.
void VNCFWriter::line(TextOut& out)
{
    out.blanks(mLevel + 1);
}

void VNCFWriter::OpenBlock(TextOut& out, const char* keyword, const char* name)
{
    // The level goes up before the keyword is written and stays up until CloseBlock, so each call
    // needs a matching CloseBlock or the rest of the node shifts to the right.
    ++mLevel;
    out.blanks(mLevel);
    out << keyword;
    if (name)
        out << " " << name;
    out << " {";
    out.le();
}

void VNCFWriter::CloseBlock(TextOut& out, const I_lin_db_item* item)
{
    out.blanks(mLevel);
    out << "} ";
    // The column is the block's blanks plus the two characters of "} ". The level must not drop
    // before this, because both the brace and the column use it.
    if (item)
        writeComment(out, *item, mLevel + 2);
    else
        out.le();
    // The node's own brace is closed at level 0 without a matching OpenBlock; the test keeps the
    // level from going negative there.
    if (mLevel > 0)
        --mLevel;
}

// Writes the file header and language version, then runs the block writers for each node in turn.
// They take the node from mNode and the depth from mLevel, so both must be set before the first of
// them is called.
void VNCFWriter::WriteNCF(TextOut& out)
{
    if (const char* header = NCFDatabaseAccess::fileHeader(mDatabase)) {
        out << header;
        out.le();
    }
    out.le();
    out << "node_capability_file;";
    out.le();
    out.le();
    const I_lin_db_global_t* global = mDatabase.GetNCFGlobal();
    // Without a global object the line is still written, with an empty version between the quotes.
    out << "LIN_language_version = \"" << text(global ? global->GetLanguageVersion() : nullptr) << "\";";
    out.le();
    out.le();
    for (const symblk* record = NCFDatabaseAccess::nodes(mDatabase); record; record = record->next) {
        mNode = static_cast<const I_lin_db_ncf_node*>(record);
        mLevel = 0;
        out << "node " << text(mNode->GetName()) << " {";
        out.le();
        writeGeneral(out);
        writeDiagnostic(out);
        writeFrames(out);
        // Signals of a 2.1 node name their encoding, and this block holds the definitions. For
        // other protocols writeSignals has already written them in place.
        if (is21Node())
            writeEncodings(out);
        writeStatus(out);
        writeFreeText(out);
        mLevel = 0;
        CloseBlock(out);
        out.le();
    }
    // Leaves no pointer to a node behind once the loop is done.
    mNode = nullptr;
    mLevel = 0;
}

void VNCFWriter::writeBitrate(TextOut& out, int bitsPerSecond)
{
    if (is21Node()) {
        out.real(bitsPerSecond / 1000.0);
        out << " kbps";
    } else {
        out << bitsPerSecond;
    }
}

void VNCFWriter::writeGeneral(TextOut& out)
{
    const I_lin_db_ncf_node& node = *mNode;
    OpenBlock(out, "general");
    line(out);
    // The keyword depends on the file's language version, but the value is the node's own
    // protocol.
    out << (isJ2602File() ? "LIN_protocol" : "LIN_protocol_version") << " = \""
        << text(node.GetProtocolVersion()) << "\";";
    out.le();
    line(out);
    out << "supplier = ";
    // The unset mark -1 must not reach the hexadecimal output, so it is written as 0. The function
    // below is treated alike.
    out.hex(node.GetSupplierID() == -1 ? 0 : node.GetSupplierID());
    out << ";";
    out.le();
    line(out);
    out << "function = ";
    out.hex(node.GetFunctionID() == -1 ? 0 : node.GetFunctionID());
    out << ";";
    out.le();
    // An absent variant stays absent: "variant = 0" would read back as variant 0.
    if (node.GetVariant() != -1) {
        line(out);
        out << "variant = " << node.GetVariant() << ";";
        out.le();
    }
    line(out);
    out << "bitrate = ";
    switch (node.GetBitrateKind()) {
    case 0:
        out << "automatic ";
        // A limit at its default is left out. Outside 2.1, the limits 1000 and 19200 give
        // "automatic max 19200;", and 2400 with 19200 gives "automatic min 2400 max 19200;".
        if (node.GetMinBitrate() != 1000) {
            out << "min ";
            writeBitrate(out, node.GetMinBitrate());
            out << " ";
        }
        if (node.GetMaxBitrate() != 20000) {
            out << "max ";
            writeBitrate(out, node.GetMaxBitrate());
            if (is21Node())
                out << " ";
        }
        out << ";";
        break;
    case 1:
        out << "select {";
        for (const I_lin_db_ncf_bitrates* rate = node.GetBitrates(); rate; rate = rate->GetNext()) {
            writeBitrate(out, rate->GetValue());
            // The last entry also closes the list: 9600 and 19200 outside 2.1 give "select {9600,
            // 19200};".
            out << (rate->GetNext() ? ", " : "};");
        }
        break;
    default:
        writeBitrate(out, node.GetFixedBitrate());
        out << ";";
        break;
    }
    out.le();
    char wakeUp = 0;
    // A return of 1 means the value was stated. A stated "no" is written too, so it stays distinct
    // from a missing line.
    if (node.GetSendsWakeUpSignal(&wakeUp) == 1) {
        line(out);
        out << "sends_wake_up_signal = \"" << (wakeUp ? "yes" : "no") << "\";";
        out.le();
    }
    // Both bounds have to count as given; with one of them near zero the whole line is dropped.
    // The temperature range follows the same rule.
    if (rangeValueGiven(node.GetMinVoltage()) && rangeValueGiven(node.GetMaxVoltage())) {
        line(out);
        out << "volt_range = ";
        out.real(node.GetMinVoltage());
        out << ", ";
        out.real(node.GetMaxVoltage());
        out << ";";
        out.le();
    }
    if (rangeValueGiven(node.GetMinTemperature()) && rangeValueGiven(node.GetMaxTemperature())) {
        line(out);
        out << "temp_range = ";
        out.real(node.GetMinTemperature());
        out << ", ";
        out.real(node.GetMaxTemperature());
        out << ";";
        out.le();
    }
    if (node.GetConformance() && *node.GetConformance()) {
        line(out);
        out << "conformance = \"" << node.GetConformance() << "\";";
        out.le();
    }
    double tolerance = 0;
    if (node.GetResponseTolerance(&tolerance) == 1) {
        line(out);
        out << "response_tolerance = ";
        out.real(tolerance);
        out << " %;";
        out.le();
    }
    CloseBlock(out);
}

void VNCFWriter::writeDiagnostic(TextOut& out)
{
    const I_lin_db_ncf_node& node = *mNode;
    OpenBlock(out, "diagnostic");
    line(out);
    out << "NAD = ";
    // Form 0 writes one address, form 1 the stored list, and other forms a first and a last
    // address.
    switch (node.GetNADForm()) {
    case 0:
        out.hex(node.GetNAD(0));
        break;
    case 1: {
        const int count = node.GetNADCount();
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                out << ",";
            out.hex(node.GetNAD(i));
        }
        // A list needs one address to be read again.
        if (count == 0)
            out.hex(0);
        break;
    }
    default:
        out.hex(node.GetNAD(0));
        // Outside 2.1 the two addresses are separated by a comma, in the manner of a list.
        out << (is21Node() ? " to " : ", ");
        out.hex(node.GetNAD(1));
        break;
    }
    out << ";";
    out.le();
    int diagnosticClass = 0;
    if (node.GetDiagnosticClass(&diagnosticClass) == 1) {
        line(out);
        out << "diagnostic_class = " << diagnosticClass << ";";
        out.le();
    }
    // An exact comparison suffices, because an untouched node holds this very literal; 49.9 would
    // be written.
    if (node.GetP2Min() != 50.0) {
        line(out);
        out << "P2_min = ";
        out.real(node.GetP2Min());
        out << " ms;";
        out.le();
    }
    if (node.GetSTMin() != 0.0) {
        line(out);
        out << "ST_min = ";
        out.real(node.GetSTMin());
        out << " ms;";
        out.le();
    }
    // One variable serves both timeouts. It is printed only after the getter before it has
    // returned 1, so the first value cannot show up in the second line.
    double timeout = 0;
    if (node.GetNAsTimeout(&timeout) == 1) {
        line(out);
        out << "N_As_timeout = ";
        out.real(timeout);
        out << " ms;";
        out.le();
    }
    if (node.GetNCrTimeout(&timeout) == 1) {
        line(out);
        out << "N_Cr_timeout = ";
        out.real(timeout);
        out << " ms;";
        out.le();
    }
    // The standard identifiers are implied by leaving the line out, and so is an empty chain,
    // which also means the loop below has at least one entry to close the brace.
    if (node.GetSupportSids() && !node.HasDefaultSupportSids()) {
        line(out);
        out << "support_sid {";
        for (const I_lin_db_ncf_support_sid* sid = node.GetSupportSids(); sid; sid = sid->GetNext()) {
            out.hex(sid->GetValue());
            out << (sid->GetNext() ? ", " : "};");
        }
        out.le();
    }
    if (node.GetMaxMessageLength() != 4095) {
        line(out);
        out << "max_message_length = " << node.GetMaxMessageLength() << ";";
        out.le();
    }
    CloseBlock(out);
}

void VNCFWriter::writeFrames(TextOut& out)
{
    OpenBlock(out, "frames");
    for (const I_lin_db_ncf_frame* frame = mNode->GetFrames(); frame; frame = frame->GetNext()) {
        OpenBlock(out, frame->IsPublished() ? "publish" : "subscribe", text(frame->GetName()));
        const auto* concrete = dynamic_cast<const V_lin_db_ncf_frame*>(frame);
        // The concrete frame class can tell whether a message ID exists. A frame of another
        // implementation fails the cast and is judged by -1 as the mark for none.
        if (concrete ? concrete->HasMessageID() : frame->GetFrameID() != -1) {
            line(out);
            out << "message_ID = ";
            out.hex(frame->GetFrameID());
            out << ";";
            out.le();
        }
        line(out);
        out << "length = " << frame->GetFrameSize() << ";";
        out.le();
        // Zero stands for no period, here and for the maximum.
        if (frame->GetMinPeriod() != 0) {
            line(out);
            out << "min_period = " << frame->GetMinPeriod() << " ms;";
            out.le();
        }
        if (frame->GetMaxPeriod() != 0) {
            line(out);
            out << "max_period = " << frame->GetMaxPeriod() << " ms;";
            out.le();
        }
        // The name of the event-triggered frame takes precedence. The numeric ID is written only
        // when there is no name, so the two lines never appear together.
        const char* triggerName = nullptr;
        if (frame->GetEventTriggeredFrameName(&triggerName) == 1 && triggerName) {
            line(out);
            out << "event_triggered_frame = " << triggerName << ";";
            out.le();
        } else if (frame->GetEventTriggeredID() != -1) {
            line(out);
            out << "event_triggered_message_ID = ";
            out.hex(frame->GetEventTriggeredID());
            out << ";";
            out.le();
        }
        writeSignals(out, *frame);
        // Passing the frame puts its comment behind the closing brace.
        CloseBlock(out, frame);
    }
    CloseBlock(out);
}

void VNCFWriter::writeSignals(TextOut& out, const I_lin_db_ncf_frame& frame)
{
    if (!frame.GetSignals())
        return;
    OpenBlock(out, "signals");
    for (const I_lin_db_sig_t_ext* signal = frame.GetSignals(); signal; signal = signal->GetNextInFrame()) {
        // The signal's opening line is written by hand instead of by OpenBlock, so the level is
        // raised here; the CloseBlock at the end of the loop lowers it again.
        ++mLevel;
        const std::string name = text(signal->GetName());
        out.blanks(mLevel);
        out << name << " {";
        if (signal->IsByteArray()) {
            out << "init_value = {";
            const int count = signal->GetInitValueCount();
            // A byte array needs a byte to stay one.
            if (count == 0)
                out << "0";
            for (int i = 0; i < count; ++i)
                out << (i > 0 ? ", " : "") << signal->GetInitValueByte(i);
            out << "};";
        } else {
            out << "init_value = " << signal->GetInitValue() << ";";
        }
        out << " size = " << signal->GetSize() << "; offset = " << signal->GetStartBit() << ";";
        out.le();
        const I_lin_db_signal_encoding_type* type = signal->GetEncodingType();
        // The column just behind the opening brace: at level 4 a signal with a five-letter name
        // gives 4 + 5 + 2 = 11, the 2 being the blank and the brace.
        const int column = mLevel + static_cast<int>(name.size()) + 2;
        if (type && is21Node()) {
            if (type->GetName()) {
                out.blanks(column);
                out << type->GetName() << ";";
                out.le();
            }
        } else if (type && type->GetName() && *type->GetName() && type->GetValues()) {
            // The length written since this point gives the column for further values. With column
            // 11 and an encoding named Temp it is 11 + 9 + 4 + 2 = 26.
            const std::size_t start = out.size();
            out.blanks(column);
            out << "encoding " << type->GetName() << " {";
            const int valueColumn = static_cast<int>(out.size() - start);
            for (const I_lin_db_encoding_type_comdval* value = type->GetValues(); value;
                 value = value->GetNext()) {
                // The first value stays on the line of the brace; each later one starts a new line
                // below it.
                if (value != type->GetValues()) {
                    out.le();
                    out.blanks(valueColumn);
                }
                zorov_lin::writeNCFValue(out, *value);
            }
            out << "}; ";
            writeComment(out, *type, valueColumn);
        }
        CloseBlock(out, signal);
    }
    CloseBlock(out);
}

void VNCFWriter::writeEncodings(TextOut& out)
{
    const I_lin_db_signal_encoding_type* first = mNode->GetEncodingTypes();
    if (!first)
        return;
    OpenBlock(out, "encoding");
    for (const I_lin_db_signal_encoding_type* type = first; type; type = type->GetNext()) {
        // The format needs one value per encoding.
        if (!type->GetName() || !type->GetValues())
            continue;
        line(out);
        out << type->GetName() << " {";
        out.le();
        for (const I_lin_db_encoding_type_comdval* value = type->GetValues(); value;
             value = value->GetNext()) {
            line(out);
            zorov_lin::writeNCFValue(out, *value);
            out.le();
        }
        line(out);
        // The comment column is the mLevel + 1 blanks from line() plus the two characters of "} ".
        out << "} ";
        writeComment(out, *type, mLevel + 3);
    }
    CloseBlock(out);
}

// The block is written even when the node has no status object, and is then empty.
void VNCFWriter::writeStatus(TextOut& out)
{
    OpenBlock(out, "status_management");
    const I_lin_db_ncf_status* status = mNode->GetStatus();
    const I_lin_db_sig_t_ext* responseError = status ? status->GetResponseErrorSignal() : nullptr;
    // The write check refuses a node without response error signal before the writer runs.
    if (responseError) {
        line(out);
        out << (isJ2602File() ? "response_error" : "error_response") << " = "
            << text(responseError->GetName()) << ";";
        out.le();
    }
    if (status && status->GetFaultStateSignalCount() > 0) {
        line(out);
        out << "fault_state_signals = ";
        const unsigned count = status->GetFaultStateSignalCount();
        for (unsigned i = 0; i < count; ++i) {
            const I_lin_db_sig_t_ext* signal = status->GetFaultStateSignal(i);
            // A null signal contributes an empty name, so separators and the final semicolon still
            // follow the count.
            out << (signal ? text(signal->GetName()) : "") << (i + 1 < count ? ", " : ";");
        }
        out.le();
    }
    CloseBlock(out);
}

void VNCFWriter::writeFreeText(TextOut& out)
{
    const I_lin_db_ncf_freetext* freeText = mNode->GetFreeText();
    const char* words = freeText ? freeText->GetText() : nullptr;
    // A node whose free text is empty gets no block at all.
    if (!words || !*words)
        return;
    OpenBlock(out, "free_text");
    line(out);
    out << words;
    out.le();
    CloseBlock(out);
}
