// Macro commands: order of undo and redo, descriptions, merging, compaction, removal, failures.
#include "vork/undo/command.h"

#include <gtest/gtest.h>

#include "undo_test_support.h"

namespace {

using namespace vork;
using undotest::Doc;
using undotest::SetValue;

using Log = std::vector<std::string>;

String describe(const Command& c)
{
    // The text starts as "stale" so that a description() which leaves its output untouched shows
    // up, above all in the case that expects an empty string.
    String out = "stale";
    c.description(out, 1, 5);
    return out;
}

TEST(MacroCommand, RedoesInOrderAndUndoesInReverse)
{
    // apply() writes the value without logging, so the log holds only what the macro itself runs.
    // Each key starts at 0, the map's default, hence "undo c=0".
    Doc doc;
    MacroCommand macro("Edit");
    macro.addChild(SetValue::apply(doc, "a", 1));
    macro.addChild(SetValue::apply(doc, "b", 2));
    macro.addChild(SetValue::apply(doc, "c", 3));
    macro.undo();
    EXPECT_EQ(doc.log, (Log { "undo c=0", "undo b=0", "undo a=0" }));
    doc.log.clear();
    macro.redo();
    EXPECT_EQ(doc.log, (Log { "redo a=1", "redo b=2", "redo c=3" }));
}

TEST(MacroCommand, Descriptions)
{
    Doc doc;
    struct Case
    {
        const char* name;
        const char* own;
        int children;
        const char* expected;
    };
    // At most two children are named. Three and four children give the same text, with "..."
    // standing for everything after k1.
    for (const Case& c : { Case { "own_text_wins", "Move", 3, "Move" }, Case { "empty", "", 0, "" },
             Case { "one_child", "", 1, "k0=0" }, Case { "two_children", "", 2, "k0=0, k1=1" },
             Case { "three_children", "", 3, "k0=0, k1=1, ..." },
             Case { "four_children", "", 4, "k0=0, k1=1, ..." } }) {
        SCOPED_TRACE(c.name);
        MacroCommand macro(c.own);
        for (int i = 0; i < c.children; ++i)
            macro.addChild(SetValue::apply(doc, "k" + std::to_string(i), i));
        EXPECT_EQ(describe(macro), c.expected);
    }
}

// Adds nothing to the base, so a macro can tell it from a plain one only by its dynamic type.
class DerivedMacro : public MacroCommand
{
};

TEST(MacroCommand, MergesOnlyPlainMacros)
{
    Doc doc;
    MacroCommand later;
    later.addChild(SetValue::apply(doc, "c", 3));

    MacroCommand earlier;
    earlier.addChild(SetValue::apply(doc, "a", 1));
    earlier.addChild(SetValue::apply(doc, "b", 2));
    DerivedMacro derived;
    derived.addChild(SetValue::apply(doc, "d", 4));
    // A command on the stack, never handed to a macro, because a macro deletes a child it removes.
    SetValue plain(doc, "e", 5);

    EXPECT_FALSE(later.mergeWith(&derived));
    EXPECT_FALSE(later.mergeWith(&plain));
    EXPECT_FALSE(later.mergeWith(&later));
    EXPECT_EQ(later.children().size(), 1u);

    // The receiver is the later macro and takes the earlier one's children in front of its own: c
    // becomes a, b, c. The earlier macro is left empty.
    ASSERT_TRUE(later.mergeWith(&earlier));
    EXPECT_TRUE(earlier.isEmpty());
    EXPECT_EQ(describe(later), "a=1, b=2, ...");
    EXPECT_EQ(later.children().size(), 3u);
    // a subclass may absorb a plain macro
    EXPECT_TRUE(derived.mergeWith(&later));
    EXPECT_EQ(derived.children().size(), 4u);
}

TEST(MacroCommand, CompactionMergesNeighbours)
{
    Doc doc;
    // two plain macros with A, B and C, D become one holding A, B, C, D
    MacroCommand outer;
    auto* first = new MacroCommand;
    first->addChild(SetValue::apply(doc, "A", 1));
    first->addChild(SetValue::apply(doc, "B", 2));
    auto* second = new MacroCommand;
    second->addChild(SetValue::apply(doc, "C", 3));
    second->addChild(SetValue::apply(doc, "D", 4));
    outer.addChild(first);
    outer.addChild(second);
    outer.compact();
    ASSERT_EQ(outer.children().size(), 1u);
    // The later neighbour absorbs the earlier one, so the surviving pointer is second, not first.
    EXPECT_EQ(outer.children()[0], second);
    EXPECT_EQ(describe(*second), "A=1, B=2, ...");
    ASSERT_EQ(second->children().size(), 4u);
    doc.log.clear();
    outer.undo();
    EXPECT_EQ(doc.log, (Log { "undo D=0", "undo C=0", "undo B=0", "undo A=0" }));
}

TEST(MacroCommand, CompactionKeepsUnmergeableOrder)
{
    Doc doc;
    MacroCommand macro;
    // The old and new values are x 0 to 1, x 1 to 2, y 0 to 7, x 2 to 3 and x 3 to 4. Merging
    // neighbours leaves x 0 to 2, y 0 to 7 and x 2 to 4. The y in the middle keeps the two x pairs
    // apart, and the two absorbed commands are deleted.
    macro.addChild(SetValue::apply(doc, "x", 1, true));
    macro.addChild(SetValue::apply(doc, "x", 2, true));
    macro.addChild(SetValue::apply(doc, "y", 7, true));
    macro.addChild(SetValue::apply(doc, "x", 3, true));
    macro.addChild(SetValue::apply(doc, "x", 4, true));
    macro.compact();
    ASSERT_EQ(macro.children().size(), 3u);
    EXPECT_EQ(doc.deleted, 2);
    EXPECT_EQ(describe(*macro.children()[0]), "x=2");
    EXPECT_EQ(describe(*macro.children()[1]), "y=7");
    EXPECT_EQ(describe(*macro.children()[2]), "x=4");
    // the merged commands undo to the values before the first of them
    doc.log.clear();
    macro.undo();
    EXPECT_EQ(doc.log, (Log { "undo x=2", "undo y=0", "undo x=0" }));
    EXPECT_EQ(doc.values["x"], 0);
}

TEST(MacroCommand, RemoveChildKeepsTheOthers)
{
    Doc doc;
    MacroCommand macro;
    Command* a = SetValue::apply(doc, "a", 1);
    Command* b = SetValue::apply(doc, "b", 2);
    Command* c = SetValue::apply(doc, "c", 3);
    macro.addChild(a);
    macro.addChild(b);
    macro.addChild(c);
    macro.addChild(b); // already a child: not taken twice
    EXPECT_EQ(macro.children().size(), 3u);
    macro.removeChild(b);
    // The macro deletes the child it removes, so b dangles from here on and must not be used
    // again.
    EXPECT_EQ(doc.deleted, 1);
    EXPECT_EQ(macro.children(), (std::vector<Command*> { a, c }));
    SetValue stranger(doc, "z", 9);
    macro.removeChild(&stranger); // not a child: nothing deleted
    EXPECT_EQ(doc.deleted, 1);
}

TEST(MacroCommand, FailingChildLeavesTheDataAsItWas)
{
    struct Case
    {
        const char* name;
        bool redo;
        // Index of the child that throws. Undo runs backwards, so "undo_first" fails at the last
        // step and "undo_last" at the very first.
        int failing;
    };
    for (const Case& c : { Case { "redo_first", true, 0 }, Case { "redo_middle", true, 1 },
             Case { "redo_last", true, 2 }, Case { "undo_first", false, 0 }, Case { "undo_middle", false, 1 },
             Case { "undo_last", false, 2 } }) {
        SCOPED_TRACE(c.name);
        Doc doc;
        MacroCommand macro;
        SetValue* children[3];
        for (int i = 0; i < 3; ++i) {
            children[i] = SetValue::apply(doc, "k" + std::to_string(i), 10 + i);
            macro.addChild(children[i]);
        }
        // Redo needs undone children to work on, so these cases begin with all values at 0 and the
        // undo cases with 10, 11 and 12.
        if (c.redo)
            macro.undo();
        // A full copy, compared after the throw. In "undo_middle" k2 has already gone from 12 to 0
        // when k1 throws, so the macro must bring it back to 12.
        const auto before = doc.values;
        (c.redo ? children[c.failing]->failRedo : children[c.failing]->failUndo) = true;
        EXPECT_THROW(c.redo ? macro.redo() : macro.undo(), std::runtime_error);
        EXPECT_EQ(doc.values, before);
        // With the fault cleared the same call must succeed, which shows that a failure leaves the
        // macro usable as well as the data.
        children[c.failing]->failRedo = children[c.failing]->failUndo = false;
        c.redo ? macro.redo() : macro.undo();
        EXPECT_EQ(doc.values["k2"], c.redo ? 12 : 0);
    }
}

} // namespace
