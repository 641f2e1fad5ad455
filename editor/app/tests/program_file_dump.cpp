/*
 * Turns a database into sorted text lines and compares texts line by line, so that a test can see
 * what an edit changed. Dump flattens an open database to key=value lines. FreshDump gets such
 * lines from a second process: it runs this same program on the disabled test below, hands over
 * the source and target paths in two environment variables and reads the result back from the
 * target file. Difference works on the raw text of two files instead and ignores line order, runs
 * of blanks and empty lines.
 */
#include "editor/app/tests/program_file_dump.h"

#include "editor/app/tests/program_fixture.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace editor::testing {

namespace fs = std::filesystem;

namespace {
// A multiset keeps repeated lines, so a line found twice in one text and once in the other still
// counts as one difference. Lines that Normal reduces to nothing are left out, which makes added
// or removed empty lines invisible to Difference.
std::multiset<std::string> Lines(const std::string& text)
{
    std::multiset<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (const std::string normal = Normal(line); !normal.empty())
            lines.insert(normal);
    return lines;
}

// The stream's default format keeps six significant digits and no padding zeros: 0.1 gives "0.1",
// where std::to_string would give "0.100000", and 1234567 gives "1.23457e+06". Values that differ
// only past the sixth digit give the same text.
std::string Number(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// FreshDump sets both variables in the parent and the disabled test reads them in the child, which
// inherits the environment.
constexpr const char* kDumpSource = "EDIT_MATRIX_DUMP_SOURCE";
constexpr const char* kDumpTarget = "EDIT_MATRIX_DUMP_TARGET";

// Run only by FreshDump, in a process of its own: the program started without a file, the database
// the file gives opened beside it and written as its dump.
class EditMatrixFreshRead : public ProgramTest
{
};

// The DISABLED_ prefix keeps this test out of an ordinary run. FreshDump spells the suite and test
// name in its filter string, so renaming either one means changing that string too.
TEST_F(EditMatrixFreshRead, DISABLED_Dump)
{
    const char* source = std::getenv(kDumpSource);
    const char* target = std::getenv(kDumpTarget);
    // Without both variables, as when somebody runs the disabled tests by hand, the test ends here
    // before the program is started.
    ASSERT_TRUE(source && target);
    ASSERT_TRUE(Start({}));
    VSgbDataSourceDesc description;
    ASSERT_TRUE(description.InitFromFilePath(source));
    VSgbDatabase database;
    ASSERT_EQ(database.Open(description, false).Type(), 0);
    std::ofstream out(target);
    // An exception from Dump becomes a test failure carrying its text, which FreshDump's
    // redirection sends to the log, and the database is still closed below.
    try {
        for (const std::string& line : Dump(database))
            out << line << "\n";
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
    database.Close();
}

} // namespace

/// A line with its runs of blanks made one, and without blanks at its ends.
std::string Normal(const std::string& line)
{
    std::string out;
    bool blank = false;
    for (char c : line) {
        // std::getline cuts at the line feed and leaves the carriage return on the line. Dropping
        // it makes a file with CRLF ends compare equal to one with LF ends.
        if (c == '\r')
            continue;
        if (c == ' ' || c == '\t') {
            // A blank is only remembered here and written when the next visible character comes,
            // so blanks at the end are never written. While out is empty it isn't even remembered,
            // which drops those at the start: "  a \t b " gives "a b".
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}


std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

/// The lines of b that a lacks, and the lines of a that b lacks.
std::pair<std::vector<std::string>, std::vector<std::string>> Difference(const std::string& a, const std::string& b)
{
    const std::multiset<std::string> before = Lines(a), after = Lines(b);
    std::vector<std::string> added, removed;
    // std::set_difference needs sorted input, which a multiset's iteration order gives. It
    // subtracts counts: a line three times in after and once in before is added twice.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(removed));
    // Added lines come first, removed ones second. A line whose text was changed shows up in both,
    // with its new form in the first and its old form in the second.
    return { added, removed };
}


/// Every value of every object of the database, one "kind name property=value" line each.
std::vector<std::string> Dump(VSgbDatabase& database)
{
    std::vector<std::string> lines;
    const auto put = [&](const std::string& key, const std::string& value) { lines.push_back(key + "=" + value); };
    const auto tableOf = [&](const VDataAdRoot& object) {
        const VValueTableAd* table = database.FindValueTableOfObject(object);
        return table ? table->GetName() : std::string("<none>");
    };
    // the object's attribute values, its own or the default
    const auto attributes = [&](const std::string& key, VDataAdRoot& object) {
        for (const VSgbAttribute& attribute : object.GetAttributeList())
            put(key + " attribute " + attribute.GetAttrDefAd()->GetName(), attribute.GetValueText(false));
    };
    for (VNetworkAd* n : database.GetNetworkList()) {
        const std::string key = "network " + n->GetName();
        put(key + " comment", n->GetComment());
        put(key + " protocol", std::to_string(n->GetProtocol()));
        put(key + " baudrate", std::to_string(n->GetBaudrate()));
        attributes(key, *n);
    }
    for (VControlUnitAd* u : database.GetControlUnitList()) {
        put("ecu " + u->GetName() + " comment", u->GetComment());
        attributes("ecu " + u->GetName(), *u);
    }
    for (VNodeAd* n : database.GetNodeList()) {
        put("node " + n->GetName() + " comment", n->GetComment());
        put("node " + n->GetName() + " address", std::to_string(n->GetAddress()));
        attributes("node " + n->GetName(), *n);
    }
    for (VMessageAd* m : database.GetMessageList()) {
        const std::string key = "message " + m->GetName();
        put(key + " id", std::to_string(m->GetCanId()));
        put(key + " format", std::to_string(m->GetIdFormat()));
        put(key + " dlc", std::to_string(m->GetDlc()));
        put(key + " comment", m->GetComment());
        const VDataAdRoot* sender = m->GetTransmitterAd(database);
        put(key + " transmitter", sender ? sender->GetName() : "<none>");
        put(key + " txmethod", m->GetTxMethodText());
        put(key + " cycletime", std::to_string(m->GetCycleTime()));
        attributes(key, *m);
    }
    for (VSignalAd* s : database.GetSignalList()) {
        const std::string key = "signal " + s->GetName();
        put(key + " length", std::to_string(s->GetBitsize()));
        put(key + " byteorder", std::to_string(s->GetByteOrder()));
        put(key + " valuetype", std::to_string(s->GetValueType()));
        put(key + " factor", Number(s->GetFactor()));
        put(key + " offset", Number(s->GetOffset()));
        put(key + " minimum", Number(s->GetMinimum()));
        put(key + " maximum", Number(s->GetMaximum()));
        put(key + " unit", s->GetUnit());
        put(key + " initial", Number(s->GetInitialValue()));
        put(key + " comment", s->GetComment());
        put(key + " valuetable", tableOf(*s));
        attributes(key, *s);
    }
    for (VMessageSignalAd* ms : database.GetMessageSignalList()) {
        // A placement is named by its message and signal together, as in "placement M.S startbit",
        // so a signal placed in two messages gets separate lines for each.
        const std::string key = "placement " + ms->GetMessageAd().GetName() + "." + ms->GetSignalAd().GetName();
        put(key + " startbit", std::to_string(ms->GetStartBit()));
        put(key + " multiplexing", ms->GetMultiplexingText());
        std::vector<std::string> receivers;
        for (VNodeRxSignalAd* rx : ms->GetRxSignals())
            receivers.push_back(rx->GetNodeAd().GetName());
        // Sorting the names hides the order in which the receivers are stored, so only a change in
        // who receives the signal shows up. Without receivers the value is empty.
        std::sort(receivers.begin(), receivers.end());
        std::string names;
        for (const std::string& name : receivers)
            names += name + " ";
        put(key + " receivers", names);
    }
    for (VEnvVarAd* e : database.GetEnvVarList()) {
        const std::string key = "envvar " + e->GetName();
        put(key + " type", std::to_string(e->GetVarType()));
        put(key + " unit", e->GetUnit());
        put(key + " minimum", Number(e->GetMinimum()));
        put(key + " maximum", Number(e->GetMaximum()));
        put(key + " initial", Number(e->GetStartupValue()));
        put(key + " length", std::to_string(e->GetSize()));
        put(key + " access", std::to_string(e->GetAccess()));
        put(key + " comment", e->GetComment());
        put(key + " valuetable", tableOf(*e));
        attributes(key, *e);
    }
    for (VValueTableAd* t : database.GetValueTableList()) {
        put("valuetable " + t->GetName() + " comment", t->GetComment());
        std::vector<VValueDescriptionAd*> descriptions;
        // The descriptions are run together as value, colon, text and semicolon in the order this
        // call returns them. A table without descriptions gives an empty value.
        database.CollectValueDescriptionsSorted(*t, descriptions);
        std::string entries;
        for (const VValueDescriptionAd* d : descriptions)
            entries += std::to_string(d->GetValue()) + ":" + d->GetDescription() + ";";
        put("valuetable " + t->GetName() + " entries", entries);
    }
    for (VAttrDefAd* d : database.GetAttrDefList()) {
        const std::string key = "definition " + d->GetName();
        put(key + " object", std::to_string(d->GetAttrObjectType()));
        put(key + " type", std::to_string(d->GetValueType()));
        put(key + " minimum", Number(d->GetMinimum()));
        put(key + " maximum", Number(d->GetMaximum()));
        put(key + " default", d->GetDefaultValueText(false));
        std::string enums;
        // Unlike the receivers, the enum values keep their stored order, so a mere reordering
        // counts as a change.
        for (const std::string& value : d->GetEnumValueList())
            enums += (enums.empty() ? "" : ",") + value;
        put(key + " enums", enums);
        put(key + " comment", d->GetComment());
    }
    // With the whole list sorted, the order of the objects in the database's lists has no effect,
    // and two dumps can be compared directly.
    std::sort(lines.begin(), lines.end());
    return lines;
}



/// The dump of the database another run of this program reads from the file; empty when it fails.
std::vector<std::string> FreshDump(const fs::path& file)
{
    // Both files lie beside the one being read: "x.dbc" gives "x.dbc.dump" and "x.dbc.dump.log".
    // Its folder must therefore be writable.
    const fs::path target = file.string() + ".dump";
    const fs::path log = file.string() + ".dump.log";
    // A dump left by an earlier call on the same file must not be taken for this one's result.
    // Removing a file that isn't there is no error.
    fs::remove(target);
    ::setenv(kDumpSource, file.c_str(), 1);
    ::setenv(kDumpTarget, target.c_str(), 1);
    // The link is resolved here, in the parent, because inside the shell that runs the command
    // /proc/self/exe would name another program. The quotes keep a path with blanks in one
    // argument.
    const std::string command = "'" + fs::read_symlink("/proc/self/exe").string()
        + "' --gtest_also_run_disabled_tests --gtest_filter=EditMatrixFreshRead.DISABLED_Dump >'" + log.string()
        + "' 2>&1";
    // The call returns only when the child has ended, so the dump is completely written before it
    // is opened below. The variables are cleared straight after, so later children don't inherit
    // them.
    const int status = std::system(command.c_str());
    ::unsetenv(kDumpSource);
    ::unsetenv(kDumpTarget);
    std::vector<std::string> lines;
    if (status != 0) {
        // The child's own messages are visible only in its log, so the log's text is copied into
        // this failure.
        ADD_FAILURE() << "the fresh read failed:\n" << qor::testing::readFile(log);
        return lines;
    }
    std::ifstream in(target);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The cut is at the first "=", so a value may contain more of them: "signal S unit=a=b" gives
// "signal S unit". A line without "=" comes back whole, because find then returns npos.
std::string KeyOf(const std::string& line)
{
    return line.substr(0, line.find('='));
}

} // namespace editor::testing
