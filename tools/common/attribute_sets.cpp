// The fixed attribute definition sets of the attribute tools.
#include "tools/common/dbcom.h"

#include "platform/com/bstr.h"
#include "tools/common/failure.h"
#include "tools/common/internal/dbcom_rules.h"

#include <initializer_list>
#include <vector>

namespace tools {

namespace {

// Unscoped with a 16-bit base, so the values pass straight into the std::int16_t parameters of
// insert_attribute and are stored unchanged as the row's object type. Renumbering one would change
// what the tools write.
enum ObjectType : std::int16_t { network = 2, node = 6, message = 8, signal = 10, envVar = 20 };
// Stored unchanged as the row's value type. dbcom::CopyAttributes tests for the number 2 to choose
// the text default, so text must keep that value.
enum ValueType : std::int16_t { integer = 0, real = 1, text = 2, enumeration = 3 };

/// Enumeration values as the table keeps them: CR LF between values.
std::u16string values(std::initializer_list<std::u16string_view> items)
{
    // For { No, Yes } the result is "No", CR LF, "Yes"; a single value gets no line break at all.
    std::u16string joined;
    for (std::u16string_view item : items) {
        // The separator depends on what has been joined so far, so the first item must not be
        // empty or the break after it would be missing.
        if (!joined.empty())
            joined += u"\r\n";
        joined += item;
    }
    return joined;
}

// One row of the fixed table in generate_burster. It has no place for enumeration values, as the
// loop there passes an empty list for each row.
struct Numeric
{
    const char16_t* name;
    ObjectType object;
    ValueType type;
    double minimum, maximum, defaultNumber;
};

} // namespace

// Each set is added name by name: insert_attribute leaves a definition alone when the database
// already has one of that name, whatever its type, range or default. A second run therefore adds
// nothing.
void dbcom::generate_tolkgen_base()
{
    // The id and column index are asked for anew in each call, because they move on only after a
    // row was really added. Fetching them once before the calls would give several rows the same
    // id.
    const auto add = [this](const char16_t* name, ObjectType object, ValueType type, double min, double max,
                         const std::u16string& enumValues, double def) {
        insert_attribute(next_db_id(), name, object, type, min, max, enumValues, def, next_colind());
    };
    add(u"GenMsgCycleTime", message, integer, 2, 50000, u"", 100);
    add(u"GenMsgDelayTime", message, integer, 1, 1000, u"", 1);
    add(u"GenMsgNrOfRepetitions", message, integer, 1, 999999, u"", 1);
    add(u"GenMsgSendType", message, enumeration, 0, 0,
        values({ u"cyclic", u"spontaneous", u"cyclicIfActive", u"spontaneousWithDelay", u"cyclicAndSpontaneous",
            u"cyclicAndSpontaneousWithDelay", u"spontaneousWithRepetition", u"cyclicIfActiveAndSpontaneousWD" }),
        1);
    add(u"GenSigInactiveValue", signal, integer, 0, 100000, u"", 0);
    // A default of 1 in a list of one value, like the 2 used with No/Yes further down, lies inside
    // the list only when positions are counted from 1.
    add(u"GenSigSendType", signal, enumeration, 0, 0, values({ u"spontaneous" }), 1);
    // The upper limit does not fit a 32-bit integer, but this definition is real and its limits
    // travel as double. With twelve digits it is still written out in full as 100000000000 in the
    // SQL text for a zod database.
    add(u"GenSigStartValue", signal, real, 0, 100000000000.0, u"", 0);
}

// The order of the calls decides the ids and column indexes of the new rows, so moving a line
// changes the numbers written to a fresh database.
void dbcom::generate_tolkgen_addon()
{
    // Serves definitions without a range: minimum and maximum are both 0. Text definitions added
    // through it get an empty default, since insert_attribute has no parameter for a default
    // string.
    const auto add = [this](const char16_t* name, ObjectType object, ValueType type,
                         const std::u16string& enumValues, double def) {
        insert_attribute(next_db_id(), name, object, type, 0, 0, enumValues, def, next_colind());
    };
    // A text default other than the empty one needs insert_full_attribute. The default number is 0
    // here.
    const auto addText = [this](const char16_t* name, ObjectType object, const char16_t* defaultText) {
        insert_full_attribute(
            next_db_id(), name, object, text, 0, 0, u"", 0, defaultText, next_colind(), u"");
    };
    const std::u16string noYes = values({ u"No", u"Yes" });
    add(u"GenEnvControlType", envVar, enumeration,
        values({ u"NoControl", u"SliderHoriz", u"SliderVert", u"PushButton", u"Edit", u"BitmapSwitch" }), 0);
    add(u"GenEnvMsgName", envVar, text, u"", 0);
    // Called directly because the lambda above would set the range to 0 and 0, while this one runs
    // from 0 to 999999999.
    insert_attribute(next_db_id(), u"GenEnvMsgOffset", envVar, integer, 0, 999999999, u"", 0, next_colind());
    add(u"GenEnvAutoGenCtrl", envVar, enumeration, noYes, 0);
    addText(u"GenEnvVarEndingDsp", network, u"Dsp_");
    addText(u"GenEnvVarEndingSnd", network, u"_");
    addText(u"GenEnvVarPrefix", network, u"Env");
    add(u"GenMsgAltSetting", message, text, u"", 0);
    add(u"GenMsgAutoGenDsp", message, enumeration, noYes, 2);
    add(u"GenMsgAutoGenSnd", message, enumeration, noYes, 2);
    add(u"GenMsgConditionalSend", message, text, u"", 0);
    add(u"GenMsgEVName", message, text, u"", 0);
    for (const char16_t* name : { u"GenSigReceiveSetting", u"GenSigPreSetting", u"GenSigPreIfSetting",
             u"GenSigPostSetting", u"GenSigPostIfSetting", u"GenSigEVName" })
        add(name, signal, text, u"", 0);
    add(u"GenSigEnvVarType", signal, enumeration, values({ u"int", u"Float", u"undef" }), 2);
    add(u"GenSigConditionalSend", signal, text, u"", 0);
    add(u"GenSigAutoGenSnd", signal, enumeration, noYes, 2);
    add(u"GenSigAutoGenDsp", signal, enumeration, noYes, 2);
    add(u"GenSigAssignSetting", signal, text, u"", 0);
    add(u"GenSigAltSetting", signal, text, u"", 0);
    add(u"GenNodAutoGenSnd", node, enumeration, noYes, 2);
    for (const char16_t* name : { u"GenMsgPreSetting", u"GenMsgPreIfSetting", u"GenMsgPostSetting",
             u"GenMsgPostIfSetting" })
        add(name, message, text, u"", 0);
}

// Follows generate_tolkgen_base in both Tolk tools, and the add-on set as well in the extended
// one, so its ids continue after theirs.
void dbcom::generate_tolkgen_nwm()
{
    const auto addText = [this](const char16_t* name, ObjectType object, const char16_t* defaultText) {
        insert_full_attribute(
            next_db_id(), name, object, text, 0, 0, u"", 0, defaultText, next_colind(), u"");
    };
    addText(u"GenNWMApBusSleep", network, u"apBusSleep()");
    addText(u"GenNWMApCanNormal", network, u"apCanNormal()");
    addText(u"GenNWMApCanOff", network, u"apCanOff()");
    addText(u"GenNWMApCanOn", network, u"apCanOn()");
    addText(u"GenNWMApCanSleep", network, u"apCanSleep()");
    addText(u"GenNWMApCanWakeUp", network, u"apCanWakeUp()");
    addText(u"GenNWMGotoMode_Awake", network, u"GotoMode_Awake()");
    addText(u"GenNWMGotoMode_BusSleep", network, u"GotoMode_BusSleep()");
    // An integer with a range, so addText does not fit. GenNodSleepTime below has the same range
    // but belongs to nodes instead of the network.
    insert_full_attribute(
        next_db_id(), u"GenNWMSleepTime", network, integer, 0, 1000000, u"", 0, u"", next_colind(), u"");
    addText(u"GenNWMTalkNM", network, u"TalkNM()");
    insert_attribute(next_db_id(), u"GenNodSleepTime", node, integer, 0, 1000000, u"", 0, next_colind());
    const std::u16string neinJa = values({ u"nein", u"ja" });
    insert_attribute(next_db_id(), u"NWM-Botschaft", message, enumeration, 0, 0, neinJa, 0, next_colind());
    insert_attribute(next_db_id(), u"NWM-Knoten", node, enumeration, 0, 0, neinJa, 0, next_colind());
    insert_attribute(
        next_db_id(), u"NWM-WakeupAllowed", signal, enumeration, 0, 0, values({ u"No", u"Yes" }), 2, next_colind());
    addText(u"NodeLayerModules", node, u"");
}

void dbcom::generate_gateway()
{
    insert_attribute(next_db_id(), u"Gatewaysignal", signal, text, 0, 0, u"", 0, next_colind());
}

// Four integer definitions for nodes, with range and default all 0; the number of nodes in the
// database plays no part, unlike in generate_burster.
void dbcom::generate_marrowint()
{
    for (const char16_t* name : { u"MarrowStartDelay", u"MarrowDrift", u"MarrowJitterMin", u"MarrowJitterMax" })
        insert_attribute(next_db_id(), name, node, integer, 0, 0, u"", 0, next_colind());
}

// Works in three steps: read the node names, refuse if two of them clash, then insert. The refusal
// has to come before the first insert, so that nothing was added when ToolRefusal is thrown. With
// two nodes and no definitions yet, 9 fixed and 2 * 3 per-node definitions are added; without
// nodes only the 9.
void dbcom::generate_burster()
{
    // The last loop picks these by index: 0 is inserted for messages, 1 and 2 for signals.
    // Reordering them would attach the names to the wrong object type.
    constexpr std::u16string_view kPerNode[] = { u"GenMsgTimeoutTime_", u"GenSigTimeoutMsg_", u"GenSigTimeoutTime_" };
    std::vector<std::u16string> nodeNames;
    {
        // The names are collected and the recordset closed before anything is inserted, so no node
        // rows are being read while definitions are added.
        platform::ado::Recordset nodes;
        nodes.Open(u"Sgb_Node", dbcon);
        for (; !nodes.IsEOF(); nodes.MoveNext())
            nodeNames.push_back(field_text(nodes.Field(1)));
        nodes.Close();
    }
    // A DBC file keeps 32 characters of a name: two nodes must not share one set of definitions.
    if (db_type() == "dbc") {
        // The prefix GenMsgTimeoutTime_ has 18 characters, which leaves 14 for the node.
        // EngineControlUnitA and EngineControlUnitB both become GenMsgTimeoutTime_EngineControlU,
        // and the second node's definition would be taken for the first's.
        if (const auto clash = internal::clashingNodes(nodeNames, { std::begin(kPerNode), std::end(kPerNode) })) {
            const std::string first = platform::com::Utf8FromUtf16(clash->first);
            const std::string second = platform::com::Utf8FromUtf16(clash->second);
            const std::string name = platform::com::Utf8FromUtf16(clash->name);
            throw ToolRefusal("The nodes " + first + " and " + second
                + " would share one set of per-node definitions: a DBC file keeps "
                + std::to_string(internal::kDbcNameLength) + " characters of a definition name, and both give "
                + name + ".\nGive the nodes names that differ in their first " + std::to_string(clash->significant)
                + " characters.");
        }
    }

    // GenMsgDelayTime, GenMsgCycleTime, GenSigSendType and GenSigInactiveValue are also in the
    // Tolk base set with other ranges or types. Whichever tool ran first on a database decides, as
    // the later one finds the name and skips it.
    const Numeric fixed[] = {
        { u"MessageManagerUsed", node, integer, 0, 0, 0 },
        { u"GenMsgDelayTime", message, integer, 0, 0, 0 },
        { u"GenMsgCycleTime", message, integer, 0, 0, 0 },
        { u"GenMsgCycleTimeFast", message, integer, 0, 0, 0 },
        { u"GenMsgStartDelayTime", message, integer, 0, 0, 0 },
        { u"GenMsgNoIalSupport", message, integer, 0, 0, 0 },
        { u"GenMsgNrOfRepitition", message, integer, 0, 0, 0 },
        { u"GenSigSendType", signal, integer, 0, 0, 0 },
        { u"GenSigInactiveValue", signal, integer, 0, 0, 0 },
    };
    for (const Numeric& d : fixed)
        insert_attribute(
            next_db_id(), d.name, d.object, d.type, d.minimum, d.maximum, u"", d.defaultNumber, next_colind());

    // Grouped by node: all three definitions of one node get neighbouring numbers before the next
    // node starts.
    for (const std::u16string& nodeName : nodeNames) {
        insert_attribute(next_db_id(), std::u16string(kPerNode[0]) + nodeName, message, integer, 0, 0, u"", 0, next_colind());
        insert_attribute(next_db_id(), std::u16string(kPerNode[1]) + nodeName, signal, integer, 0, 0, u"", 0, next_colind());
        insert_attribute(next_db_id(), std::u16string(kPerNode[2]) + nodeName, signal, integer, 0, 0, u"", 0, next_colind());
    }
}

} // namespace tools
