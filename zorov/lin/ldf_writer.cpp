// The LDF writer: every section of an LDF file from the objects of a LIN database, and the kept
// section texts of a file as it was read.
#include "zorov/lin/ldf_writer.h"

#include "zorov/ldf/text_source.h"
#include "zorov/lin/database.h"
#include "zorov/lin/encoding.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/numbers.h"
#include "zorov/lin/internal/text_out.h"
#include "zorov/lin/schedule_interfaces.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

using zorov_lin::DatabaseAccess;
using zorov_lin::TextOut;

namespace {

// A missing name becomes an empty string, so the result can go to strcmp or into the output
// without a null test. A name that exists is handed back as the same pointer, not as a copy.
const char* text(const char* name)
{
    return name ? name : "";
}

// Null equals nothing here, not even another null, so a missing name or version matches none of
// the literals it is compared with.
bool equal(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

// A null name has no prefix. The comparison stops after the prefix length, so anything may follow
// it and the caller has to look at the rest.
bool startsWith(const char* name, const char* prefix)
{
    return name && std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// The sixteen diagnostic signals: "MasterReqB0" to "MasterReqB7" and "SlaveRespB0" to "SlaveRespB7".
// Another name that only begins like them is an ordinary signal's.
bool isDiagnosticSignalName(const char* name)
{
    if (!startsWith(name, "MasterReqB") && !startsWith(name, "SlaveRespB"))
        return false;
    // Both prefixes are ten characters long, so one offset serves for either. In "SlaveRespB3" it
    // points at the 3 and the string must end after it; "MasterReqB10" fails because a 0 follows
    // the 1.
    const char* digit = name + std::strlen("MasterReqB");
    return digit[0] >= '0' && digit[0] <= '7' && digit[1] == '\0';
}

// The diagnostic sections hold exactly the sixteen signals and two frames of eight bytes each; a
// database that has only some of them gets neither section, which the reader implies.
bool hasAllDiagnosticSignals(const I_lin_db_sig_t_ext* first)
{
    std::vector<std::string> names;
    for (const I_lin_db_sig_t_ext* signal = first; signal; signal = signal->GetNext()) {
        if (isDiagnosticSignalName(signal->GetName()))
            names.emplace_back(signal->GetName());
    }
    // unique() removes only neighbours, so the names are sorted first. The name test accepts two
    // times eight names, so sixteen different ones are the whole set, while a repeated signal does
    // not stand in for a missing one.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names.size() == 16;
}

bool isDiagnosticFrameName(const char* name)
{
    return equal(name, "MasterReq") || equal(name, "SlaveResp");
}

// Folds the ASCII letters only and does not consult the locale, so the order of a written file is
// the same on every machine.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Name order: without regard to letter case; names that differ only in case by their bytes, so
// that every object is written and the order does not depend on the list.
bool nameLess(const char* a, const char* b)
{
    a = text(a);
    b = text(b);
    for (const char *x = a, *y = b;; ++x, ++y) {
        // Bytes are compared as unsigned, so those above 127 sort after ASCII whether or not char
        // is signed. The end of a string counts as 0, which puts "Sig" before "Sig1".
        const unsigned char cx = static_cast<unsigned char>(lower(*x));
        const unsigned char cy = static_cast<unsigned char>(lower(*y));
        if (cx != cy)
            return cx < cy;
        if (!cx)
            break;
    }
    // Reached only when the names agree apart from case; then the raw bytes decide, as "Abc"
    // before "abc" because 'A' is 65 and 'a' is 97. Only names that are the same byte for byte
    // compare as equal.
    return std::strcmp(a, b) < 0;
}

// The sort is stable, so objects with identical names keep the order they had in the list.
template <class T> void sortByName(std::vector<const T*>& objects)
{
    std::stable_sort(objects.begin(), objects.end(),
        [](const T* a, const T* b) { return nameLess(a->GetName(), b->GetName()); });
}

// Follows GetNext() from the given head and collects plain pointers; the objects stay with the
// database and must outlive the vector. A null head gives an empty vector, so callers need no test
// for an empty list.
template <class T> std::vector<const T*> chain(const T* first)
{
    std::vector<const T*> objects;
    for (const T* walk = first; walk; walk = walk->GetNext())
        objects.push_back(walk);
    return objects;
}

// The list itself is not relinked: only the vector of pointers is sorted, so writing a file leaves
// the order in the database as it was.
template <class T> std::vector<const T*> byName(const T* first)
{
    std::vector<const T*> objects = chain(first);
    sortByName(objects);
    return objects;
}

// Nodes are linked through the next field of their records instead of GetNext(), so chain() does
// not serve here. Each record is cast to the node interface, whose name the sort then reads.
std::vector<const I_lin_db_sym_t*> nodesByName(const LINdbDatabase& db)
{
    std::vector<const I_lin_db_sym_t*> nodes;
    for (const symblk* record = DatabaseAccess::nodes(db); record; record = record->next)
        nodes.push_back(static_cast<const I_lin_db_sym_t*>(record));
    sortByName(nodes);
    return nodes;
}

// Ascending keys; among equal keys the list order stays, so that a file read back is written the
// same.
template <class T, class Key> void sortByKey(std::vector<const T*>& objects, Key key)
{
    std::stable_sort(
        objects.begin(), objects.end(), [&key](const T* a, const T* b) { return key(*a) < key(*b); });
}

// The signals of a frame in start-bit order.
std::vector<const I_lin_db_sig_t_ext*> frameSignals(const I_lin_db_uncond_frame_t& frame)
{
    // The signals of a frame hang on a chain of their own, followed with GetNextInFrame().
    // GetNext() would walk the signal list of the database instead.
    std::vector<const I_lin_db_sig_t_ext*> signals;
    for (const I_lin_db_sig_t_ext* signal = frame.GetSignals(); signal; signal = signal->GetNextInFrame())
        signals.push_back(signal);
    sortByKey(signals, [](const I_lin_db_sig_t_ext& signal) { return signal.GetStartBit(); });
    return signals;
}

// The text has to match exactly. A null version is not LIN 1.x, so isLin2Protocol() answers true
// for a null or empty protocol.
bool isLin1Version(const char* version)
{
    return equal(version, "1.0") || equal(version, "1.1") || equal(version, "1.2") || equal(version, "1.3");
}

// A node protocol whose node attributes carry the LIN 2 items: every protocol but LIN 1.x, since an
// ISO 17987 text or one the writer does not know stands for the newest version it knows.
bool isLin2Protocol(const char* protocol)
{
    return !isLin1Version(protocol);
}

// The raw bounds of a physical range as stored (64 bits).
std::int64_t rawMinimum(const I_lin_db_encoding_type_comdval& value)
{
    // The stored bounds are reachable only through the concrete class. A value of another
    // implementation of the interface falls back to what GetMinValue() gives.
    const auto* stored = dynamic_cast<const V_lin_db_encoding_type_comdval*>(&value);
    return stored ? stored->RawMinimum() : value.GetMinValue();
}

// The counterpart of rawMinimum() for the upper bound, with the same fallback for other
// implementations.
std::int64_t rawMaximum(const I_lin_db_encoding_type_comdval& value)
{
    const auto* stored = dynamic_cast<const V_lin_db_encoding_type_comdval*>(&value);
    return stored ? stored->RawMaximum() : value.GetMaxValue();
}

// Shared by the ordinary and the diagnostic frame sections, which both list their entries in this
// form. The caller writes the braces around them.
void writeFrameSignals(TextOut& out, const I_lin_db_uncond_frame_t& frame)
{
    for (const I_lin_db_sig_t_ext* signal : frameSignals(frame)) {
        out << "    " << signal->GetName() << ", " << signal->GetStartBit() << " ;";
        out.le();
    }
}

} // namespace

// ---- whole file ----

int VLDFWriter::GetVersionKind() const
{
    // The result is 0 without global data or protocol version, 1 to 4 for LIN 1.0 to 1.3, 5 for
    // the LIN 2 family and 6 for J2602. The section writers choose their syntax by these numbers,
    // so a new kind has to fit the range tests in isLin1File() and isLin2File().
    const I_lin_db_global_t* global = mDatabase.GetLINGlobal();
    const char* protocol = global ? global->GetProtocolVersion() : nullptr;
    // Kind 0 is neither a LIN 1 nor a LIN 2 file, so neither diagnostic addresses nor node
    // attributes are written for it.
    if (!protocol)
        return 0;
    static const char* const kKinds[] = { "1.0", "1.1", "1.2", "1.3" };
    // The position in the table gives the kind: "1.2" stands at index 2 and yields 3. The order of
    // the entries therefore matters.
    for (int i = 0; i < 4; ++i) {
        if (equal(protocol, kKinds[i]))
            return i + 1;
    }
    if (equal(protocol, "J2602_1_1.0"))
        return 6;
    // "2.0", "2.1", ISO 17987 and any text the writer does not know: the newest version it knows,
    // so that no section is left out.
    return 5;
}

bool VLDFWriter::isLin1File() const
{
    const int kind = GetVersionKind();
    return kind >= 1 && kind <= 4;
}

// Kind 6 is included, so a J2602 file gets node attributes as well.
bool VLDFWriter::isLin2File() const
{
    return GetVersionKind() >= 5;
}

void VLDFWriter::WriteAll(TextOut& out)
{
    writeSections(out, true);
}

void VLDFWriter::WriteAllButScheduleTables(TextOut& out)
{
    writeSections(out, false);
}

// The one place that fixes the order of the sections. Most section writers finish with an empty
// line even when they have nothing to write, so the spacing between sections comes from them and
// not from here.
void VLDFWriter::writeSections(TextOut& out, bool withScheduleTables)
{
    WriteFileHeader(out);
    WriteGlobal(out);
    WriteNodes(out);
    // The order of the file format: node composition before the diagnostic addresses.
    WriteComposite(out);
    WriteDiagnosticAddresses(out);
    WriteSignals(out);
    WriteDiagnosticSignals(out);
    WriteDynamicFrames(out);
    WriteFrames(out);
    WriteSporadicFrames(out);
    WriteEventTriggeredFrames(out);
    WriteDiagnosticFrames(out);
    WriteNodeAttributes(out);
    // The only difference between WriteAll() and WriteAllButScheduleTables(). All other sections
    // come out the same in both.
    if (withScheduleTables)
        WriteScheduleTables(out);
    WriteSignalGroups(out);
    WriteSignalEncodingTypes(out);
    WriteSignalRepresentation(out);
    WriteEnd(out);
}

void VLDFWriter::WriteFileHeader(TextOut& out)
{
    if (const char* header = DatabaseAccess::fileHeader(mDatabase)) {
        out << header;
        out.le();
    }
}

// Finishes a line that the caller has left open: with a bare line end when the item has no
// comment, otherwise with the comment lines. The column is the width already written on that line,
// so the later comment lines stand under the first. After "  S1: 8, 0, N1 ; " it is 17.
void VLDFWriter::WriteComment(TextOut& out, const I_lin_db_item& item, int column)
{
    if (!item.HasComment()) {
        out.le();
        return;
    }
    // The indent is a member that is raised for the loop and lowered by the same amount
    // afterwards. A return added in between would leave everything written later shifted.
    mIndent += column;
    const char* line = nullptr;
    // The loop runs until GetCommentLine() reports that there is no line with this index. The
    // first line continues the text already written, so only the later ones get the indent.
    for (unsigned i = 0; item.GetCommentLine(&line, i); ++i) {
        if (i > 0)
            out.blanks(mIndent);
        out << line;
        out.le();
    }
    mIndent -= column;
}

void VLDFWriter::WriteEnd(TextOut& out)
{
    out.le();
}

// ---- sections ----

void VLDFWriter::WriteGlobal(TextOut& out)
{
    if (const I_lin_db_global_t* global = mDatabase.GetLINGlobal()) {
        // Without a comment this call writes one empty line. With a comment its last line is
        // ended, and the extra line end below sets it apart from the description keyword.
        WriteComment(out, *global, 0);
        if (global->HasComment())
            out.le();
        const char* protocol = text(global->GetProtocolVersion());
        // The stored language version; a J2602 file needs the J2602 language for its J2602 items.
        const char* language = global->GetLanguageVersion() ? global->GetLanguageVersion() : protocol;
        out << "LIN_description_file;";
        out.le();
        out << "LIN_protocol_version = \"" << protocol << "\";";
        out.le();
        // For kind 6 the stored language version is not used. For the others a missing language
        // version falls back to the protocol version, so a database with only protocol "2.1"
        // writes "2.1" in both lines.
        out << "LIN_language_version = \"" << (GetVersionKind() == 6 ? "J2602_3_1.0" : language) << "\";";
        out.le();
        if (const char* revision = global->GetFileRevision()) {
            out << "LDF_file_revision = \"" << revision << "\";";
            out.le();
        }
        out << "LIN_speed = ";
        out.real(global->GetSpeed());
        out << " kbps;";
        out.le();
        const char* channel = nullptr;
        if (global->GetChannelName(&channel) || channel) {
            out.le();
            out << "Channel_name = \"" << channel << "\";";
            out.le();
        }
        // Order 0 means that none is set and writes no line. Of the other values 2 is big endian
        // and the rest are written as little endian.
        if (const int order = global->GetSignalByteOrder()) {
            out.le();
            out << (order == 2 ? "LIN_sig_byte_order_big_endian;" : "LIN_sig_byte_order_little_endian;");
            out.le();
        }
    }
    out.le();
}

void VLDFWriter::WriteNodes(TextOut& out)
{
    const std::vector<const I_lin_db_sym_t*> nodes = nodesByName(mDatabase);
    if (!nodes.empty()) {
        out << "Nodes {";
        out.le();
        // The first master in name order gets the master line, and the remaining nodes go to the
        // slave line below. If no node is a master, the pointer stays null, the master line is
        // left out and every node counts as a slave.
        const I_lin_db_sym_t* master = nullptr;
        for (const I_lin_db_sym_t* node : nodes) {
            if (node->IsMaster()) {
                master = node;
                break;
            }
        }
        if (master) {
            // The output size before the line is remembered, so that the difference after writing
            // gives the column at which the comment of the master begins. The other sections with
            // one-line entries do the same.
            const std::size_t start = out.size();
            out << "  Master: " << master->GetName() << ", ";
            out.real(master->GetTimeBase());
            out << " ms, ";
            out.real(master->GetJitter());
            out << " ms ";
            if (GetVersionKind() == 6) {
                double bits = 0;
                double tolerance = 0;
                // Only a result of 1 counts as a value that is present. Both answers are needed
                // before anything is written, because the two items are told apart by their
                // position in the line.
                const bool withBits = master->GetMaxHeaderLength(&bits) == 1;
                const bool withTolerance = master->GetResponseTolerance(&tolerance) == 1;
                // The tolerance can only follow the bit length: its default stands in for it.
                if (withBits || withTolerance) {
                    out << ", ";
                    out.real(bits);
                    out << " bits";
                }
                if (withTolerance) {
                    out << ", ";
                    out.real(tolerance);
                    out << " %";
                }
            }
            out << "; ";
            WriteComment(out, *master, static_cast<int>(out.size() - start));
        }
        out << "  Slaves: ";
        std::vector<const I_lin_db_sym_t*> slaves;
        for (const I_lin_db_sym_t* node : nodes) {
            if (node != master)
                slaves.push_back(node);
        }
        for (std::size_t i = 0; i < slaves.size(); ++i) {
            out << slaves[i]->GetName();
            // The last slave closes the list with a semicolon and ends the line; the ones before
            // it are followed by a comma.
            if (i + 1 < slaves.size()) {
                out << ", ";
            } else {
                out << " ;";
                out.le();
            }
        }
        out << "}";
        out.le();
    }
    out.le();
}

void VLDFWriter::WriteDiagnosticAddresses(TextOut& out)
{
    // Only a LIN 1.x file has this section; the LIN 2 kinds give the address as configured_NAD in
    // the node attributes. On this return not even the separating empty line is written.
    if (!isLin1File())
        return;
    bool written = false;
    // In name order like the node section: the node list of a file read back follows that section,
    // so list order would change from one write to the next.
    for (const I_lin_db_sym_t* node : nodesByName(mDatabase)) {
        // -1 marks a node without a configured address.
        if (node->GetConfiguredNAD() == -1)
            continue;
        // The section is opened by the first entry that is really written, so a database without
        // addresses gets no empty braces. The same flag decides below about the closing brace;
        // WriteComposite() and WriteNodeAttributes() work in the same way.
        if (!written) {
            out << "Diagnostic_addresses {";
            out.le();
            written = true;
        }
        out << "  " << node->GetName() << ": ";
        out.hex(node->GetConfiguredNAD());
        out << " ;";
        out.le();
    }
    if (written) {
        out << "}";
        out.le();
    }
    out.le();
}

void VLDFWriter::WriteComposite(TextOut& out)
{
    // The format needs a logical node in every composite node and a composite node in every
    // configuration: entries without them are left out.
    auto writable = [](const I_lin_db_composite_node_t& entry) {
        // Checks the composite node, its name and the head of its list of logical nodes. The
        // writing loop below dereferences the first two without another test and relies on the
        // third to get its closing brace.
        return entry.GetNode() && entry.GetNode()->GetName() && entry.GetFunctionalNodes();
    };
    // One writable entry is enough for the configuration to be written, so a configuration that
    // passes may still hold entries that are not.
    auto configurationWritable = [&writable](const I_lin_db_configuration_t& configuration) {
        for (const I_lin_db_composite_node_t* entry = configuration.GetCompositeNodes(); entry;
             entry = entry->GetNext()) {
            if (writable(*entry))
                return true;
        }
        return false;
    };
    bool written = false;
    for (const I_lin_db_configuration_t* configuration = DatabaseAccess::configurations(mDatabase);
         configuration; configuration = configuration->GetNext()) {
        if (!configurationWritable(*configuration))
            continue;
        if (!written) {
            out << "composite {";
            out.le();
            written = true;
        }
        out << "  configuration " << configuration->GetName() << " {";
        out.le();
        for (const I_lin_db_composite_node_t* entry = configuration->GetCompositeNodes(); entry;
             entry = entry->GetNext()) {
            // The test is repeated for the single entry, because the configuration was accepted
            // for having at least one good entry, not for all of them.
            if (!writable(*entry))
                continue;
            out << "    " << entry->GetNode()->GetName() << " {";
            out.le();
            out << "      ";
            for (const I_lin_db_functional_node* logical = entry->GetFunctionalNodes(); logical;
                 logical = logical->GetNext()) {
                out << (logical->GetNode() ? text(logical->GetNode()->GetName()) : "");
                // The last logical node also closes the brace of its composite node: N1 and N2
                // give "N1, N2 }". An empty list would leave that brace open, which is why
                // writable() demands a list.
                out << (logical->GetNext() ? ", " : " }");
            }
            out.le();
        }
        out << "  }";
        out.le();
    }
    if (written) {
        out << "}";
        out.le();
    }
    out.le();
}

void VLDFWriter::WriteSignals(TextOut& out)
{
    const I_lin_db_sig_t_ext* first = DatabaseAccess::signals(mDatabase);
    // The section depends on the whole signal list, so it is opened even when all signals are
    // diagnostic ones and the loop skips them.
    if (first) {
        out << "Signals {";
        out.le();
        for (const I_lin_db_sig_t_ext* signal : byName(first)) {
            // Diagnostic signals do not belong in this section. Whether they are written at all is
            // decided in WriteDiagnosticSignals().
            if (isDiagnosticSignalName(signal->GetName()))
                continue;
            const std::size_t start = out.size();
            out << "  " << signal->GetName() << ": " << signal->GetSize() << ", ";
            if (signal->IsByteArray()) {
                out << "{";
                // A byte array is written as a list in braces, a scalar signal as a bare number.
                // The braces are what tells the two apart in the file, so they stay even around a
                // single byte.
                const int count = signal->GetInitValueCount();
                // A byte array needs a byte to stay one.
                if (count == 0)
                    out << 0;
                for (int i = 0; i < count; ++i) {
                    if (i > 0)
                        out << ", ";
                    out << signal->GetInitValueByte(i);
                }
                out << "}";
            } else {
                out << signal->GetInitValue();
            }
            out << ", ";
            // The publisher has a fixed place before the subscribers. Without one the place stays
            // empty but its comma remains, as in "0, , N2 ;", so that the first subscriber does
            // not move into the publisher's position.
            if (const I_lin_db_sym_t* publisher = signal->GetPublisher())
                out << publisher->GetName();
            for (const I_lin_db_sig_subscriber* subscriber = signal->GetSubscribers(); subscriber;
                 subscriber = subscriber->GetNext()) {
                out << ", " << (subscriber->GetNode() ? text(subscriber->GetNode()->GetName()) : "");
            }
            out << " ; ";
            WriteComment(out, *signal, static_cast<int>(out.size() - start));
        }
        out << "}";
        out.le();
    }
    out.le();
}

void VLDFWriter::WriteDiagnosticSignals(TextOut& out)
{
    // Taken from the name order, so MasterReqB0 to MasterReqB7 come first and SlaveRespB0 to
    // SlaveRespB7 after them.
    std::vector<const I_lin_db_sig_t_ext*> diagnostic;
    for (const I_lin_db_sig_t_ext* signal : byName(DatabaseAccess::signals(mDatabase))) {
        if (isDiagnosticSignalName(signal->GetName()))
            diagnostic.push_back(signal);
    }
    // Both tests are needed. The count turns down seventeen objects with sixteen different names,
    // and the set test turns down sixteen objects of which two share a name while another is
    // missing.
    if (diagnostic.size() == 16 && hasAllDiagnosticSignals(DatabaseAccess::signals(mDatabase))) {
        out << "Diagnostic_signals {";
        out.le();
        for (const I_lin_db_sig_t_ext* signal : diagnostic) {
            out << "  " << signal->GetName() << ": " << signal->GetSize() << ", " << signal->GetInitValue()
                << " ;";
            out.le();
        }
        out << "}";
        out.le();
    }
    out.le();
}

void VLDFWriter::WriteDynamicFrames(TextOut& out)
{
    if (const I_lin_db_uncond_frame_t* frames = DatabaseAccess::frames(mDatabase)) {
        // Unconditional and event triggered frames share one list of dynamic identifiers, so both
        // are collected before anything is written.
        std::vector<int> ids;
        for (const I_lin_db_uncond_frame_t* frame = frames; frame; frame = frame->GetNext()) {
            if (frame->IsIDDynamic())
                ids.push_back(frame->GetFrameID());
        }
        for (const I_lin_db_event_triggered_frames* frame = DatabaseAccess::eventTriggeredFrames(mDatabase);
             frame; frame = frame->GetNext()) {
            if (frame->IsIDDynamic())
                ids.push_back(frame->GetFrameID());
        }
        // Sorting brings equal identifiers together for unique(). The identifiers 20, 5 and 20 are
        // written as "dynamic_frames {5, 20}".
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        // The closing brace is written together with the last identifier, so with an empty list
        // the section could not be closed and must not be opened.
        if (!ids.empty()) {
            out << "dynamic_frames {";
            for (std::size_t i = 0; i < ids.size(); ++i)
                out << ids[i] << (i + 1 < ids.size() ? ", " : "}");
        }
    }
    // The section text does not end its own line, so the first line end finishes it and the second
    // gives the empty line. Without a section both are empty lines.
    out.le();
    out.le();
}

void VLDFWriter::WriteFrames(TextOut& out)
{
    const I_lin_db_uncond_frame_t* first = DatabaseAccess::frames(mDatabase);
    if (first) {
        out << "Frames {";
        out.le();
        for (const I_lin_db_uncond_frame_t* frame : byName(first)) {
            // MasterReq and SlaveResp belong to the diagnostic frames section, which has its own
            // conditions for being written.
            if (isDiagnosticFrameName(frame->GetName()))
                continue;
            out << "  " << frame->GetName() << ": " << frame->GetFrameID() << ", "
                << (frame->GetPublisher() ? text(frame->GetPublisher()->GetName()) : "") << ", "
                << frame->GetFrameSize() << " {";
            out.le();
            writeFrameSignals(out, *frame);
            out << "  } ";
            // The comment follows the closing brace and not the first line of the frame, so the
            // column is the width of "  } ", which is 4. Changing that text means changing this
            // number.
            WriteComment(out, *frame, 4);
        }
        out << "}";
        out.le();
    }
    out.le();
}

void VLDFWriter::WriteSporadicFrames(TextOut& out)
{
    // A sporadic frame without associated frames cannot be written; without any that can, the
    // section (which needs one entry) is left out.
    std::vector<const I_lin_db_sporadic_frames*> frames;
    for (const I_lin_db_sporadic_frames* frame : byName(DatabaseAccess::sporadicFrames(mDatabase))) {
        // The frames are filtered before the section is opened, so the test for an empty section
        // sees only those that will be written.
        if (frame->GetAssociatedFrames())
            frames.push_back(frame);
    }
    if (!frames.empty()) {
        out << "Sporadic_frames {";
        out.le();
        for (const I_lin_db_sporadic_frames* frame : frames) {
            const std::size_t start = out.size();
            out << "  " << frame->GetName() << ": ";
            for (const I_lin_db_associated_frame* entry = frame->GetAssociatedFrames(); entry;
                 entry = entry->GetNext()) {
                out << (entry->GetFrame() ? text(entry->GetFrame()->GetName()) : "");
                // The comma depends on the next entry and not on the name just written, so an
                // entry without a frame still keeps its place in the list.
                if (entry->GetNext())
                    out << ", ";
            }
            out << " ; ";
            WriteComment(out, *frame, static_cast<int>(out.size() - start));
        }
        out << "}";
        out.le();
    }
    out.le();
}

void VLDFWriter::WriteEventTriggeredFrames(TextOut& out)
{
    const I_lin_db_event_triggered_frames* first = DatabaseAccess::eventTriggeredFrames(mDatabase);
    if (first) {
        out << "Event_triggered_frames {";
        out.le();
        for (const I_lin_db_event_triggered_frames* frame : byName(first)) {
            const std::size_t start = out.size();
            out << "  " << frame->GetName() << ": ";
            // The collision resolving table stands before the identifier only when the frame has
            // one; otherwise the identifier follows the colon directly.
            if (const I_lin_db_sched_t* table = frame->GetCollisionResolvingTable())
                out << table->GetName() << ", ";
            out << frame->GetFrameID();
            // Each associated frame brings its own leading comma, so a frame without any still
            // ends correctly after its identifier.
            for (const I_lin_db_associated_frame* entry = frame->GetAssociatedFrames(); entry;
                 entry = entry->GetNext())
                out << ", " << (entry->GetFrame() ? text(entry->GetFrame()->GetName()) : "");
            out << " ; ";
            WriteComment(out, *frame, static_cast<int>(out.size() - start));
        }
        out << "}";
        out.le();
    }
    out.le();
}

void VLDFWriter::WriteDiagnosticFrames(TextOut& out)
{
    // The name order puts MasterReq before SlaveResp, whatever their order in the frame list.
    std::vector<const I_lin_db_uncond_frame_t*> frames;
    for (const I_lin_db_uncond_frame_t* frame : byName(DatabaseAccess::frames(mDatabase))) {
        if (isDiagnosticFrameName(frame->GetName()))
            frames.push_back(frame);
    }
    // One diagnostic signal is enough here and ends the search. The stricter demand comes from the
    // frames, which must have eight signals each.
    bool diagnosticSignals = false;
    for (const I_lin_db_sig_t_ext* signal = DatabaseAccess::signals(mDatabase); signal && !diagnosticSignals;
         signal = signal->GetNext())
        diagnosticSignals = isDiagnosticSignalName(signal->GetName());
    // The section holds both frames with eight entries each, or it does not read.
    auto eightSignals = [](const I_lin_db_uncond_frame_t* frame) { return frameSignals(*frame).size() == 8; };
    // Unlike most sections this one returns without an empty line when it is left out. The count
    // is tested first; all_of() alone would accept an empty list.
    if (frames.size() != 2 || !diagnosticSignals || !std::all_of(frames.begin(), frames.end(), eightSignals))
        return;
    out << "Diagnostic_frames {";
    out.le();
    for (const I_lin_db_uncond_frame_t* frame : frames) {
        out << "  " << frame->GetName() << ": ";
        out.hex(frame->GetFrameID());
        out << " {";
        out.le();
        writeFrameSignals(out, *frame);
        out << "  }";
        out.le();
    }
    out << "}";
    out.le();
    out.le();
}

void VLDFWriter::WriteNodeAttributes(TextOut& out)
{
    // Kind 0 ends here too, so a database without a protocol version gets only the separating
    // line.
    if (!isLin2File()) {
        out.le();
        return;
    }
    bool written = false;
    const bool j2602 = GetVersionKind() == 6;
    for (const I_lin_db_sym_t* node : nodesByName(mDatabase)) {
        // A node without a configured address gets no entry at all, even if other attributes are
        // set for it.
        if (node->GetConfiguredNAD() == -1)
            continue;
        if (!written) {
            out << "Node_attributes {";
            out.le();
            written = true;
        }
        const char* protocol = nullptr;
        // The protocol comes back through the pointer, which starts as null and stays usable
        // through text(). An empty protocol is then treated as LIN 2 by the test further down.
        node->GetProtocolVersion(&protocol);
        protocol = text(protocol);
        out << "  " << node->GetName() << "{";
        out.le();
        out << "    LIN_protocol = \"" << protocol << "\" ;";
        out.le();
        out << "    configured_NAD = ";
        out.hex(node->GetConfiguredNAD());
        out << " ;";
        out.le();
        int initialNAD = 0;
        // A result of 1 means that there is an initial address to write. The other optional values
        // with an output argument in this method follow the same rule.
        if (node->GetInitialNAD(&initialNAD) == 1) {
            out << "    initial_NAD = ";
            out.hex(initialNAD);
            out << " ;";
            out.le();
        }
        // The protocol of the single node decides, not the kind of the file. A LIN 1.x node in a
        // LIN 2 file gets its protocol and addresses but none of the items in this block.
        if (isLin2Protocol(protocol)) {
            // -1 stands for a missing number. The product id needs supplier and function together,
            // while the variant may be missing and is then left off the end.
            const bool productIds = node->GetSupplierID() != -1 && node->GetFunctionID() != -1;
            if (productIds) {
                out << "    product_id = ";
                out.hex(node->GetSupplierID());
                out << ", ";
                out.hex(node->GetFunctionID());
                if (node->GetVariant() == -1)
                    out << " ;";
                else
                    out << ", " << node->GetVariant() << " ;";
                out.le();
            }
            const I_lin_db_sig_t_ext* responseError = node->GetResponseErrorSignal();
            if (responseError) {
                out << "    response_error = " << responseError->GetName() << " ;";
                out.le();
            }
            // A count of 0 skips the whole line. This matters because the semicolon is written
            // with the last signal.
            if (const unsigned count = node->GetFaultStateSignalCount()) {
                out << "    fault_state_signals = ";
                for (unsigned i = 0; i < count; ++i) {
                    const I_lin_db_sig_t_ext* signal = node->GetFaultStateSignal(i);
                    out << (signal ? text(signal->GetName()) : "") << (i + 1 < count ? ", " : " ;");
                }
                out.le();
            }
            const I_lin_db_sym_conf_frames* configurable = node->GetConfigurableFrames();
            // For a "2.0" node that has product id, response error and configurable frames, both
            // times are written even at their defaults. Otherwise a time appears only when it
            // differs from its default of 50 ms or 0 ms: a "2.1" node with P2 50 and ST 10 gets
            // just ST_min.
            const bool bothTimes = productIds && responseError && configurable && equal(protocol, "2.0");
            if (bothTimes || node->GetP2Min() != 50.0f) {
                out << "    P2_min = ";
                out.real(node->GetP2Min());
                out << " ms ;";
                out.le();
            }
            if (bothTimes || node->GetSTMin() != 0.0f) {
                out << "    ST_min = ";
                out.real(node->GetSTMin());
                out << " ms ;";
                out.le();
            }
            // One variable serves both timeouts. That works because each value is written only
            // after its own call has answered 1.
            double timeout = 0;
            if (node->GetNAsTimeout(&timeout) == 1) {
                out << "    N_As_timeout = ";
                out.real(timeout);
                out << " ms ;";
                out.le();
            }
            if (node->GetNCrTimeout(&timeout) == 1) {
                out << "    N_Cr_timeout = ";
                out.real(timeout);
                out << " ms ;";
                out.le();
            }
            if (configurable) {
                out << "    configurable_frames {";
                out.le();
                std::vector<const I_lin_db_sym_conf_frames*> entries;
                for (const I_lin_db_sym_conf_frames* entry = configurable; entry; entry = entry->GetNext()) {
                    // Entries without a frame or a frame name are dropped here, so the writing
                    // loop can use the name without a test.
                    if (entry->GetFrame() && entry->GetFrame()->GetName())
                        entries.push_back(entry);
                }
                // Message identifiers are written when the node has them, except for protocol
                // "2.1", which lists the frame names alone. Only entries with identifiers are
                // sorted, by identifier; bare names keep their list order.
                const bool withIds = node->HasConfigurableFrameIDs() && !equal(protocol, "2.1");
                if (withIds) {
                    sortByKey(
                        entries, [](const I_lin_db_sym_conf_frames& entry) { return entry.GetMessageID(); });
                }
                for (const I_lin_db_sym_conf_frames* entry : entries) {
                    out << "      " << entry->GetFrame()->GetName();
                    if (withIds) {
                        out << " = ";
                        out.hex(entry->GetMessageID());
                    }
                    out << " ;";
                    out.le();
                }
                out << "    }";
                out.le();
            }
        }
        double tolerance = 0;
        // Stands outside the LIN 2 block on purpose of the test alone: the kind of the file
        // decides, so a node with a LIN 1.x protocol in a J2602 file can have a tolerance too.
        if (j2602 && node->GetResponseTolerance(&tolerance) == 1) {
            out << "    response_tolerance = ";
            out.real(tolerance);
            out << " %;";
            out.le();
        }
        out << "  } ";
        // As with the frames, the comment follows the closing brace, whose text "  } " is 4
        // characters wide.
        WriteComment(out, *node, 4);
    }
    if (written) {
        out << "}";
        out.le();
    }
    out.le();
}

namespace {

// Accepts a missing node as well as a node without a name; both give an empty string. The slot
// commands use it to write first and report the missing node afterwards.
const char* nodeName(const I_lin_db_sym_t* node)
{
    return node ? text(node->GetName()) : "";
}

// Does the same for frames. Its parameter is the common frame type, so one function serves the
// unconditional, diagnostic, event triggered and sporadic slots.
const char* frameName(const I_lin_db_frame* frame)
{
    return frame ? text(frame->GetName()) : "";
}

// The command of a slot before " delay"; false for a slot that names no frame or node it needs.
bool slotCommand(TextOut& out, const I_lin_db_schedt_slot& slot)
{
    // The slot type alone selects the class for the static_cast, with no check at run time, so
    // type and class must agree. Text is written before the result is known: after false the
    // output may hold half a command, and the caller has to throw it away.
    switch (slot.GetType()) {
    case 0: {
        // In types 0 to 3 the command is nothing but the frame name. They differ only in the slot
        // class and the method that gives the frame.
        const I_lin_db_frame* frame = static_cast<const I_lin_db_slot_uncframe&>(slot).GetUncFrame();
        out << frameName(frame);
        return frame != nullptr;
    }
    case 1: {
        const I_lin_db_frame* frame = static_cast<const I_lin_db_slot_diagnostic&>(slot).GetDiagFrame();
        out << frameName(frame);
        return frame != nullptr;
    }
    case 2: {
        const I_lin_db_frame* frame
            = static_cast<const I_lin_db_slot_eventtriggered&>(slot).GetEventTriggeredFrame();
        out << frameName(frame);
        return frame != nullptr;
    }
    case 3: {
        const I_lin_db_frame* frame = static_cast<const I_lin_db_slot_sporadic&>(slot).GetSporadicFrame();
        out << frameName(frame);
        return frame != nullptr;
    }
    case 4:
    case 5: {
        // Types 4 and 5 share one slot class and one layout, so the type is asked again just for
        // the keyword. Both the node and the frame are required.
        const auto& assign = static_cast<const I_lin_db_slot_unassignassign&>(slot);
        out << (slot.GetType() == 4 ? "AssignFrameId " : "UnassignFrameId ") << "{ "
            << nodeName(assign.GetNode()) << ", " << frameName(assign.GetFrame()) << " }";
        return assign.GetNode() && assign.GetFrame();
    }
    case 6: {
        const auto& assign = static_cast<const I_lin_db_slot_assign_nad&>(slot);
        out << "AssignNAD "
            << "{ ";
        // There are two forms: the name of a node, or the four numbers when no node is set. One of
        // them can be written in any case, so this command does not fail.
        if (assign.GetNode()) {
            out << nodeName(assign.GetNode());
        } else {
            out.hex(assign.GetOldNAD());
            out << ", ";
            out.hex(assign.GetNewNAD());
            out << ", ";
            out.hex(assign.GetSupplierID());
            out << ", ";
            out.hex(assign.GetFunctionID());
        }
        out << " }";
        return true;
    }
    case 7: {
        const auto& freeFormat = static_cast<const I_lin_db_slot_freeformat&>(slot);
        out << "FreeFormat "
            << "{ ";
        for (int i = 0; i < 8; ++i) {
            if (i > 0)
                out << ", ";
            out.hex(freeFormat.GetFreeFormatData(i));
        }
        out << " }";
        return true;
    }
    case 8: {
        const auto& range = static_cast<const I_lin_db_slot_AssignFrameIdRange&>(slot);
        out << "AssignFrameIdRange "
            << "{ " << nodeName(range.GetNode()) << ", " << range.GetFrameIndex();
        for (unsigned i = 0; i < 4; ++i) {
            unsigned char pid = 0;
            // Only stored identifiers are written, without a placeholder for the others. With the
            // first two of the four stored, two numbers follow the frame index.
            if (range.GetPID(pid, i) == kLINValueStored) {
                out << ", ";
                out.hex(pid);
            }
        }
        out << " }";
        return range.GetNode() != nullptr;
    }
    case 9: {
        const auto& save = static_cast<const I_lin_db_slot_SaveConfiguration&>(slot);
        out << "SaveConfiguration "
            << "{ " << nodeName(save.GetNode()) << " }";
        return save.GetNode() != nullptr;
    }
    case 10: {
        const auto& dump = static_cast<const I_lin_db_slot_DataDump&>(slot);
        out << "DataDump "
            << "{ " << nodeName(dump.GetNode());
        for (unsigned i = 0; i < 5; ++i) {
            out << ", ";
            out.hex(dump.GetDataDumpByte(i));
        }
        out << " }";
        return dump.GetNode() != nullptr;
    }
    case 11: {
        const auto& change = static_cast<const I_lin_db_slot_ConditionalChangeNAD&>(slot);
        out << "ConditionalChangeNAD "
            << "{ ";
        // This command names neither a node nor a frame, so nothing can be missing and the slot is
        // kept in any case. The identifier and the byte index are decimal, the other values
        // hexadecimal.
        out.hex(change.GetNAD());
        out << ", " << change.GetID() << ", " << change.GetByteIndex() << ", ";
        out.hex(change.GetMask());
        out << ", ";
        out.hex(change.GetInvert());
        out << ", ";
        out.hex(change.GetNewNAD());
        out << " }";
        return true;
    }
    // An unknown type writes nothing and reports false, so the slot is left out of its table.
    default:
        return false;
    }
}

} // namespace

// Tables are written in list order, not by name, and slots in the order of their table, since that
// order is the schedule. The section appears even when there are no tables.
void VLDFWriter::WriteScheduleTables(TextOut& out)
{
    out << "Schedule_tables {";
    out.le();
    for (const I_lin_db_sched_t* table = DatabaseAccess::scheduleTables(mDatabase); table;
         table = table->GetNext()) {
        out << " " << table->GetName() << " {";
        out.le();
        for (const I_lin_db_schedt_slot* slot = table->GetSlots(); slot; slot = slot->GetNext()) {
            // Every slot is built in a buffer of its own, because slotCommand() may have written
            // part of a command before it returns false. Skipping the slot then discards that
            // part, and only finished lines reach the output.
            TextOut line;
            line << "    ";
            // A slot whose frame or node is gone would make the file unreadable.
            if (!slotCommand(line, *slot))
                continue;
            line << " delay ";
            line.real(slot->GetSlotTime());
            line << " ms ;";
            out << line;
            out.le();
        }
        out << "  }";
        out.le();
    }
    out << "}";
    out.le();
    out.le();
}

void VLDFWriter::WriteSignalGroups(TextOut& out)
{
    if (const I_lin_db_signal_group* first = DatabaseAccess::groups(mDatabase)) {
        out << "Signal_groups {";
        out.le();
        // Groups and their members keep the list order; unlike signals and frames they are not
        // sorted by name.
        for (const I_lin_db_signal_group* group = first; group; group = group->GetNext()) {
            out << "  " << group->GetName() << ": " << group->GetGroupSize() << " {";
            out.le();
            for (const I_lin_db_signal_group_signals* member = group->GetSignals(); member;
                 member = member->GetNext()) {
                // GetSignal() gives a const pointer, and the const is taken off for the
                // GetSignalOffset() call below. Nothing in this loop changes the signal.
                auto* signal = const_cast<I_lin_db_sig_t_ext*>(member->GetSignal());
                // A member without a signal has neither a name nor an offset to write and is
                // passed over.
                if (!signal)
                    continue;
                out << "    " << signal->GetName() << ", " << group->GetSignalOffset(signal) << " ;";
                out.le();
            }
            out << "  }";
            out.le();
        }
        out << "}";
        out.le();
    }
    out.le();
}

void VLDFWriter::WriteSignalEncodingTypes(TextOut& out)
{
    if (const I_lin_db_signal_encoding_type* first = DatabaseAccess::encodings(mDatabase)) {
        out << "Signal_encoding_types {";
        out.le();
        for (const I_lin_db_signal_encoding_type* type : byName(first)) {
            out << "  " << type->GetName() << " {";
            out.le();
            // The values of an encoding type stay in list order; only the types themselves are
            // sorted by name.
            for (const I_lin_db_encoding_type_comdval* value = type->GetValues(); value;
                 value = value->GetNext()) {
                switch (value->GetKind()) {
                case 0:
                    // The bounds come from the stored 64-bit values where the class has them. The
                    // cast gives the output one fixed integer type, since std::int64_t is long on
                    // some platforms and long long on others.
                    out << "    physical_value, " << static_cast<long long>(rawMinimum(*value)) << ", "
                        << static_cast<long long>(rawMaximum(*value)) << ", ";
                    out.real(value->GetFactor(), 14);
                    out << ", ";
                    out.real(value->GetOffset(), 14);
                    break;
                case 1:
                    out << "    logical_value, " << value->GetLogicalValue();
                    break;
                case 2:
                    out << "    ascii_value";
                    break;
                case 3:
                    out << "    bcd_value";
                    break;
                // This continue belongs to the for loop, not to the switch, so it also jumps over
                // the semicolon and the line end below. A break would leave a line holding only "
                // ;".
                default:
                    // No text of its own: left out.
                    continue;
                }
                // Only physical and logical values carry a text. Without one the quoted part is
                // left out together with its comma.
                if ((value->GetKind() == 0 || value->GetKind() == 1) && value->GetText())
                    out << ", \"" << value->GetText() << "\"";
                out << " ;";
                out.le();
            }
            out << "  } ";
            WriteComment(out, *type, 4);
        }
        out << "}";
        out.le();
    }
    out.le();
}

void VLDFWriter::WriteSignalRepresentation(TextOut& out)
{
    // The map orders the encoding types by the bytes of their names, so upper case comes before
    // lower case here. Signals are added in name order and keep it within their type: "b" and "A"
    // with type T give "  T: A, b ;". Types with the same name fall into one line.
    std::map<std::string, std::vector<const char*>> groups;
    for (const I_lin_db_sig_t_ext* signal : byName(DatabaseAccess::signals(mDatabase))) {
        const I_lin_db_signal_encoding_type* type = signal->GetEncodingType();
        if (type && type->GetName())
            groups[type->GetName()].push_back(text(signal->GetName()));
    }
    // Without any signal that has a named encoding type, nothing is written, not even an empty
    // line.
    if (groups.empty())
        return;
    out << "Signal_representation {";
    out.le();
    for (const auto& [typeName, names] : groups) {
        out << "  " << typeName << ": ";
        // A map entry is created only when a name is added to it, so no list is empty and the
        // semicolon is written for every type.
        for (std::size_t i = 0; i < names.size(); ++i)
            out << names[i] << (i + 1 < names.size() ? ", " : " ;");
        out.le();
    }
    out << "}";
    out.le();
}

// ---- kept file text ----

namespace {

// Pairs a keyword as it stands in the file with the section it opens. Several keywords may lead to
// the same section.
struct SectionKeyword
{
    std::string_view text;
    VLDFSectionText::Section section;
};

// split() compares whole words and respects case, so "Frames" is not found inside
// "Diagnostic_frames" and the order of the entries does not matter. The singular and the plural of
// the signal representation open the same section.
constexpr SectionKeyword kSectionKeywords[] = {
    { "Nodes", VLDFSectionText::kNodes },
    { "composite", VLDFSectionText::kComposite },
    { "Diagnostic_addresses", VLDFSectionText::kDiagnosticAddresses },
    { "Signals", VLDFSectionText::kSignals },
    { "Diagnostic_signals", VLDFSectionText::kDiagnosticSignals },
    { "dynamic_frames", VLDFSectionText::kDynamicFrames },
    { "Frames", VLDFSectionText::kFrames },
    { "Sporadic_frames", VLDFSectionText::kSporadicFrames },
    { "Event_triggered_frames", VLDFSectionText::kEventTriggeredFrames },
    { "Diagnostic_frames", VLDFSectionText::kDiagnosticFrames },
    { "Node_attributes", VLDFSectionText::kNodeAttributes },
    { "Schedule_tables", VLDFSectionText::kScheduleTables },
    { "Signal_groups", VLDFSectionText::kSignalGroups },
    { "Signal_encoding_types", VLDFSectionText::kSignalEncodingTypes },
    { "Signal_representation", VLDFSectionText::kSignalRepresentation },
    { "Signal_representations", VLDFSectionText::kSignalRepresentation },
};

// Tests for ASCII letters, digits and the underscore without the locale. The underscore has to be
// included, or "Signal_groups" would fall apart into two words.
bool isWordByte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Every line ended with CR LF, the last one too.
// The bytes that matter inside braces: comments, strings and braces.
constexpr std::array<bool, 256> kInsideBraces = [] {
    // Filled at compile time and indexed by the byte value. With 256 entries each unsigned char
    // has its place, but a plain char must be cast first, since it can be negative.
    std::array<bool, 256> table {};
    for (const unsigned char c : { '/', '"', '{', '}' })
        table[c] = true;
    return table;
}();

// A carriage return before the line feed is removed and the pair is then added anew, so "a\nb" and
// "a\r\nb" both become "a\r\nb\r\n". An empty text stays empty.
std::string withLineEnds(std::string_view text)
{
    std::string result;
    // The extra sixteenth is only an estimate for the added line ends. A text with many short
    // lines makes the string grow further, which costs time but does no harm.
    result.reserve(text.size() + text.size() / 16 + 2);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        result.append(line);
        result += "\r\n";
        // After a last line without a line feed this moves past the size and ends the loop. A text
        // that ends with a line feed stops exactly at its size, so no extra empty line is added.
        start = end + 1;
    }
    return result;
}

} // namespace

// Reads and splits the file at once. On a null path or a file that cannot be opened or read it
// returns early, and mState keeps its initial value; 0 is set only after the text has been taken
// in.
VLDFSectionText::VLDFSectionText(const char* path)
{
    if (!path)
        return;
    // Opened in binary mode, so the bytes arrive as stored and withLineEnds() alone deals with the
    // line ends on every platform.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;
    std::ostringstream content;
    content << file.rdbuf();
    // The state of the file stream is tested, not that of the string stream. Copying an empty file
    // sets the fail bit of the string stream only, so an empty file still counts as read.
    if (file.bad())
        return;
    split(content.str());
    mState = 0;
}

VLDFSectionText::~VLDFSectionText()
{
    // The file text is given up as the last act of the object, so nothing may use mFileText after
    // this call.
    zorov_ldf::recycleFileText(std::move(mFileText));
}

// Splits right away. The sections are copied out of the argument, so the text it views need not
// live longer than this call.
VLDFSectionText VLDFSectionText::FromText(std::string_view text)
{
    VLDFSectionText kept;
    kept.split(text);
    kept.mState = 0;
    return kept;
}

// Takes over the whole text and leaves the splitting to splitOnce(), so a text whose sections are
// never asked for is not scanned.
VLDFSectionText VLDFSectionText::FromFileText(std::string text)
{
    VLDFSectionText kept;
    kept.mFileText = std::move(text);
    kept.mState = 0;
    return kept;
}

// Does the postponed work on first use and nothing afterwards, since split() sets mSplit. It is
// const but fills in members, so the first use of an object changes it. Without a text that was
// read, mState is not 0 and nothing is split.
void VLDFSectionText::splitOnce() const
{
    if (!mSplit && mState == 0)
        split(mFileText);
}

// Works in two steps: it finds the first place of each section keyword, then cuts the text at
// these places. Each part reaches to the next start, so in file order the parts join up to the
// whole text. "H\nNodes { }\n" becomes "H\r\n" as the file start and "Nodes { }\r\n" as the node
// section.
void VLDFSectionText::split(std::string_view original) const
{
    mSplit = true;
    // All offsets below refer to this copy with its new line ends and not to the original, whose
    // positions can differ.
    const std::string text = withLineEnds(original);
    // Section keywords are found as tokens outside comments and strings, and outside braces, so
    // that comments before a keyword on its line do not hide it.
    std::array<std::size_t, kSectionCount> starts;
    // npos marks a keyword that has not been found. Zero would not do, because a section can begin
    // at the very first byte.
    starts.fill(std::string::npos);
    int depth = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (depth > 0) {
            // Inside braces only comments, strings and braces matter.
            const char* at = text.data() + pos;
            const char* const end = text.data() + text.size();
            while (at < end && !kInsideBraces[static_cast<unsigned char>(*at)])
                ++at;
            // The text ended inside a brace. No further keyword can follow at the outer level, so
            // the search is over and the starts found so far are used.
            if (at == end)
                break;
            pos = static_cast<std::size_t>(at - text.data());
        }
        const char c = text[pos];
        if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '/') {
            const std::size_t end = text.find('\n', pos);
            // The position stays on the line feed, which the last branch then steps over. Comments
            // are handled before strings and braces, so a quote or brace within a comment has no
            // effect.
            pos = end == std::string::npos ? text.size() : end;
        } else if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '*') {
            const std::size_t end = text.find("*/", pos + 2);
            pos = end == std::string::npos ? text.size() : end + 2;
        } else if (c == '"') {
            const std::size_t end = text.find('"', pos + 1);
            // A quote without a partner is stepped over alone, and the scan goes on right behind
            // it instead of giving up the rest of the file. There are no escapes: the next quote
            // ends the string.
            pos = end == std::string::npos ? pos + 1 : end + 1;
        } else if (c == '{') {
            ++depth;
            ++pos;
        } else if (c == '}') {
            // A surplus closing brace is ignored. A negative depth would fail the test for depth
            // 0, and the keywords after it would be missed.
            if (depth > 0)
                --depth;
            ++pos;
        } else if (isWordByte(c)) {
            std::size_t end = pos;
            // Takes the whole word before comparing and moves past it afterwards, so a keyword is
            // not found in the middle of a longer name.
            while (end < text.size() && isWordByte(text[end]))
                ++end;
            const std::string_view word(text.data() + pos, end - pos);
            if (depth == 0) {
                for (const SectionKeyword& keyword : kSectionKeywords) {
                    // The first occurrence counts. A later one starts no new section, and its text
                    // stays with the section before it.
                    if (word == keyword.text && starts[keyword.section] == std::string::npos) {
                        starts[keyword.section] = pos;
                        break;
                    }
                }
            }
            pos = end;
        } else {
            ++pos;
        }
    }
    // A section starts with the line of its keyword when only blanks stand before the keyword.
    for (std::size_t& start : starts) {
        if (start == std::string::npos)
            continue;
        std::size_t lineStart = start;
        while (lineStart > 0 && (text[lineStart - 1] == ' ' || text[lineStart - 1] == '\t'))
            --lineStart;
        if (lineStart == 0 || text[lineStart - 1] == '\n')
            start = lineStart;
    }
    std::vector<std::pair<std::size_t, int>> order;
    // The part before the first keyword is entered at offset 0 even when it is empty, so the parts
    // cover the text from its first byte.
    order.emplace_back(0, kFileStart);
    for (int section = kNodes; section < kSectionCount; ++section) {
        if (starts[section] != std::string::npos) {
            order.emplace_back(starts[section], section);
            mFound[section] = true;
        }
    }
    mFound[kFileStart] = true;
    // The sections may stand in any order in the file, so they are sorted by offset. If a keyword
    // stands at offset 0, the section number decides, and kFileStart must be the lower one: it
    // then becomes an empty part, and the section keeps its text.
    std::stable_sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // A part ends where the next one begins, and the last one at the end of the text. Comments
        // behind a closing brace therefore stay with the section before them.
        const std::size_t end = i + 1 < order.size() ? order[i + 1].first : text.size();
        mTexts[order[i].second] = text.substr(order[i].first, end - order[i].first);
    }
}
