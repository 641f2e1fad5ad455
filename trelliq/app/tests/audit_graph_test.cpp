// The setup audit graph: its fixed lines, channel nodes and labels, group and gauge nodes, source
// and owner nodes, and names that DOT must see escaped.
#include "trelliq/app/audit_graph.h"

#include "setupvocab/vocabulary.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup_undo_scope.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

// Leaves the graph open, so each expected text adds its own closing brace. In DOT the second node
// statement replaces the default style but keeps the colours: ordinary nodes are rounded without a
// fill, and a gauge has to ask for "filled" itself.
const std::string kAuditHeader = "digraph Audit {\n"
                            "bgcolor=\"#1E1E1E\"\n"
                            "node[shape=box style=\"rounded,filled\" fontcolor=white fillcolor=\"#2D2D30\" "
                            "fontname=\"Segoe UI:bold\" color=\"#f1f1f1\"];\n"
                            "edge[color=\"#f1f1f1\"];\n"
                            "node[shape=box style=rounded];\n"
                            "rankdir = LR;\n"
                            "size = \"8,5\";\n"
                            "concentrate = true;\n";

// Builds a small setup whose graph holds just what a test adds. Members are destroyed in reverse
// order, so the undo scope ends while the setup it was opened on still exists; keep setup declared
// before scope.
class AuditGraph : public ::testing::Test
{
protected:
    AuditGraph()
    {
        setup = SetupModel::createNew(8);
        scope = std::make_unique<SetupUndoScope>(*setup, vork::String("audit"));
        // Removes the channels a new setup may bring along, which would otherwise add nodes to the
        // exact texts compared below.
        setup->rootChildren(TID_OUTPUT)->clear();
        holder = setup->rootItem()->appendChild(TID_GROUP);
    }
    SetupItemPtr channel(const char* name, const char* units = "")
    {
        SetupItemPtr made = setup->rootChildren(TID_OUTPUT)->insert(-1);
        made->insertUtf16(VID_NAME, vork::String(name));
        // With empty units no units attribute is inserted at all. A test that needs an attribute
        // with empty text inserts it itself.
        if (*units)
            made->insertUtf8(VID_UNITS, units);
        return made;
    }
    // Places the item under the holder group and not among the output channels, so in these tests
    // it shows up in the graph through a reference to or from a channel.
    SetupItemPtr item(std::uint16_t tid, const char* name)
    {
        SetupItemPtr made = holder->appendChild(tid);
        made->insertUtf16(VID_NAME, vork::String(name));
        return made;
    }
    // "_" and the store item's address in upper-case hexadecimal.
    static std::string id(const SetupItemPtr& item)
    {
        char text[32];
        // The address changes from run to run, so expected texts are put together with this
        // function. The buffer has ample room: an underscore, up to 16 digits and the terminator
        // take 18 characters.
        std::snprintf(text, sizeof text, "_%llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(item->storeItem())));
        return text;
    }
    std::string graph()
    {
        std::ostringstream out;
        writeAuditGraph(*setup, out);
        return out.str();
    }

    std::shared_ptr<SetupModel> setup;
    std::unique_ptr<SetupUndoScope> scope;
    SetupItemPtr holder;
};

TEST_F(AuditGraph, WithoutChannelsOnlyTheFixedLines)
{
    // The holder group already exists here, so this also shows that a group without references
    // adds no node.
    EXPECT_EQ(graph(), kAuditHeader + "}\n");
}

TEST_F(AuditGraph, AChannelAloneIsOneNodeAndItsUnitsGoInBrackets)
{
    SetupItemPtr speed = channel("Speed", "km/h");
    EXPECT_EQ(graph(), kAuditHeader + id(speed) + " [label=\"Speed [km/h]\"];\n}\n");
    SetupItemPtr rpm = channel("RPM");
    EXPECT_EQ(graph(), kAuditHeader + id(speed) + " [label=\"Speed [km/h]\"];\n" + id(rpm) + " [label=\"RPM\"];\n}\n");
}

TEST_F(AuditGraph, AnEmptyUnitsTextGivesNoBrackets)
{
    SetupItemPtr rpm = channel("RPM");
    rpm->insertUtf8(VID_UNITS, "");
    EXPECT_EQ(graph(), kAuditHeader + id(rpm) + " [label=\"RPM\"];\n}\n");
}

TEST_F(AuditGraph, AGaugeOfTwoChannelsIsOneNodeWithAnEdgeFromEach)
{
    SetupItemPtr speed = channel("Speed");
    SetupItemPtr rpm = channel("RPM");
    SetupItemPtr gauge = item(TID_GAUGE, "Dial");
    // The reference is stored on the gauge and points to the channel, but the edge runs the other
    // way, from the channel to the gauge that uses it.
    gauge->createReference(1, VID_NAME, speed.get());
    gauge->createReference(2, VID_NAME, rpm.get());
    const std::string expected = kAuditHeader + id(speed) + " [label=\"Speed\"];\n" + id(speed) + " -> " + id(gauge) + ";\n"
        + id(rpm) + " [label=\"RPM\"];\n" + id(rpm) + " -> " + id(gauge) + ";\n" + id(gauge)
        + " [label=\"Gauge: Dial\", style=\"filled\"];\n}\n";
    EXPECT_EQ(graph(), expected);
}

TEST_F(AuditGraph, ReferencesAtTheFirstAndTheLastUsableKeyGiveEdges)
{
    SetupItemPtr input = item(TID_A2D, "Input 1");
    SetupItemPtr other = channel("Other");
    SetupItemPtr speed = channel("Speed");
    speed->createReference(1, VID_NAME, other.get());
    // Keys 1 and 63 are the two ends of the range that gives incoming edges. The test below uses
    // 65, which is treated differently.
    speed->createReference(63, VID_NAME, input.get());
    const std::string text = graph();
    for (const SetupItemPtr& from : { other, input })
        EXPECT_NE(text.find(id(from) + " -> " + id(speed) + ";\n"), std::string::npos) << text;
    EXPECT_NE(text.find(id(input) + " [label=\"Input 1\", shape=underline];\n"), std::string::npos) << "a source";
}

TEST_F(AuditGraph, SourcesGroupsAndTheOwnerOfAChannel)
{
    SetupItemPtr input = item(TID_A2D, "Input 1");
    SetupItemPtr other = channel("Other");
    SetupItemPtr speed = channel("Speed", "km/h");
    speed->createReference(1, VID_NAME, input.get());
    speed->createReference(2, VID_NAME, other.get());
    SetupItemPtr group = speed->appendChild(TID_GROUP);
    // The group is a child of the channel, so it takes the channel's label with ":Group.0" added
    // and gets an edge from it, besides the edge for its own reference.
    group->createReference(1, VID_NAME, input.get());
    SetupItemPtr owner = item(TID_SCALAR, "Scale");
    // Key 65 marks an owner: the edge leaves Speed for Scale, while the references at keys 1 and 2
    // give edges into Speed.
    speed->createReference(65, VID_NAME, owner.get());
    const std::string s = id(speed);
    // The order is part of the expectation. Input 1 is used by both the channel and its group, yet
    // its node is written once, at the end, after the edges that name it.
    const std::string expected = kAuditHeader + id(other) + " [label=\"Other\"];\n" + s + " [label=\"Speed [km/h]\"];\n"
        + id(input) + " -> " + s + ";\n" + id(other) + " -> " + s + ";\n"
        + id(group) + " [label=\"Speed [km/h]:Group.0\"];\n" + s + " -> " + id(group) + ";\n"
        + id(input) + " -> " + id(group) + ";\n"
        + id(owner) + " [label=\"TID_SCALAR: Scale\", shape=underline];\n" + s + " -> " + id(owner) + ";\n"
        + id(input) + " [label=\"Input 1\", shape=underline];\n}\n";
    EXPECT_EQ(graph(), expected);
}

TEST_F(AuditGraph, QuotesAndLineBreaksInNamesAreEscaped)
{
    SetupItemPtr odd = channel("Say \"hi\"\nnow\\");
    // The final backslash has to be doubled, or it would escape the quote that closes the label.
    // The line break becomes a backslash followed by the letter n.
    EXPECT_EQ(graph(), kAuditHeader + id(odd) + " [label=\"Say \\\"hi\\\"\\nnow\\\\\"];\n}\n");
    // A carriage return is dropped, so a CR LF pair gives one line break and not two.
    EXPECT_EQ(dotEscaped("a\r\nb"), "a\\nb");
    EXPECT_EQ(dotEscaped("plain"), "plain");
}

} // namespace
