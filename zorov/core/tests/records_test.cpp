// Record creation, lookups, list changes, multiplexor ranges, error texts, ENUM texts, J1939 search
// and list copies.
#include "dbc_test_support.h"

#include "platform/ui/scripted_ui.h"
#include "zorov/core/attribute_enum.h"
#include "zorov/core/errors.h"
#include "zorov/core/heap.h"
#include "zorov/core/internal/record_alloc.h"
#include "zorov/core/list_copy.h"
#include "zorov/core/record_functions.h"
#include "zorov/core/symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

// The sanitizer build takes every block from malloc, with guard zones around it.
#if defined(__SANITIZE_ADDRESS__)
#define RECORDS_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
// The feature query stands in an #if of its own, since a preprocessor without __has_feature cannot
// parse the call even when a defined() test on the same line is false.
#define RECORDS_PLAIN_HEAP 1
#endif
#endif

namespace {

// Puts a literal into a block of the library's own heap. Texts held by a record must be such
// blocks, because they are released with sig_db_mfree, as the cache test below does when it
// exchanges an ENUM text.
char* heap(const char* text)
{
    return sig_db_strdup(text);
}

// The new node is in no list. A test that needs several links them through next itself and later
// releases them with can_delete_symbol.
symblk* node(const char* name)
{
    symblk* n = sig_db_create_symbol();
    n->name = heap(name);
    return n;
}

// Collects the names in list order, so a whole list can be compared at once. Works for a record
// type with next and name; every name must be set, since a std::string cannot be made from a null
// pointer.
template <typename T> std::vector<std::string> names(T* list)
{
    std::vector<std::string> result;
    for (T* p = list; p; p = p->next)
        result.push_back(p->name);
    return result;
}

// The definition is in no list, so a test releases it with can_delete_attr_def and a null list.
// strncpy pads a short name with zeros but writes no terminator after one that fills all
// kSigDbNameMax characters; the names passed here are much shorter.
attr_def* defNamed(const char* name, sig_db_data_t type, sig_db_obj_t obj = kObjMessage)
{
    attr_def* d = sig_db_create_attr_def();
    std::strncpy(d->name, name, kSigDbNameMax);
    d->dtyp = type;
    d->obj = obj;
    return d;
}

} // namespace

// Pins the values a record has before anything is read into it. A message starts with signal_count
// 1 although its signal list is empty, so that field cannot be taken for the length of the list.
TEST(Records, FreshRecordsHaveTheirStartValues)
{
    msgblk* msg = sig_db_create_msgblk();
    EXPECT_EQ(msg->dlc, 1);
    EXPECT_EQ(msg->signal_count, 1);
    EXPECT_EQ(msg->signals, nullptr);
    sigblk* sig = sig_db_create_sigblk();
    EXPECT_EQ(sig->length, 1);
    EXPECT_EQ(sig->factor, 1.0);
    EXPECT_EQ(sig->offset, 0.0);
    EXPECT_EQ(sig->unit[0], '\0');
    siggroupblk* group = sig_db_create_siggroup(msg);
    EXPECT_EQ(group->repetitions, 1u);
    EXPECT_EQ(group->message, msg);
    symblk* n = node("N");
    rxblk* rx = sig_db_create_rx(n);
    EXPECT_EQ(rx->symbol, n);
    EXPECT_EQ(rx->next, nullptr);
    EXPECT_EQ(rx->attrs, nullptr);
    // Freeing the receiver list leaves the node it refers to alone; the node is deleted by its own
    // call at the end.
    sig_db_free_rx_list(rx);
    // The group goes before the message its back pointer names.
    can_deallocate_siggroup(group);
    can_deallocate_sig(sig);
    // A null list pointer releases a record that stands in no list; the tests below use it the
    // same way.
    can_delete_msg(nullptr, msg);
    can_delete_symbol(nullptr, n);
}

TEST(Records, FixedNameLookupsCompareFirst32Characters)
{
    const std::string forty(40, 'A');
    attr_def* defs = nullptr;
    attr_def* d = sig_db_create_attr_def();
    // The truncation mark is kept between calls, so it is cleared first. Otherwise the check below
    // could pass because of a cut made earlier.
    reset_symbols_truncated();
    copy_symbol_limited(d->name, forty.c_str(), kSigDbNameMax);
    EXPECT_EQ(std::string(d->name), std::string(32, 'A'));
    EXPECT_TRUE(symbols_truncated());
    // A list is just the pointer to its first record, so this one assignment makes a list of one
    // definition.
    defs = d;
    // Another text with the same first 32 characters finds the same definition.
    EXPECT_EQ(sig_db_get_attr_def_name(defs, (std::string(32, 'A') + "different").c_str()), d);
    // The test sets no type, so kDtypInt is the value of a fresh definition. The 35 characters are
    // cut to 32 for the comparison and match. An unknown name gives -1.
    EXPECT_EQ(sig_db_get_attrtype(defs, std::string(35, 'A').c_str()), kDtypInt);
    EXPECT_EQ(sig_db_get_attrtype(defs, "B"), -1);

    // Node names are compared whole.
    symblk* nodes = node((std::string(32, 'N') + "1").c_str());
    // The two names have 33 characters and differ in the last one alone, so a comparison cut at 32
    // would return the first node for both.
    nodes->next = node((std::string(32, 'N') + "2").c_str());
    EXPECT_EQ(sig_db_get_symbol_name(nodes, (std::string(32, 'N') + "2").c_str()), nodes->next);
    // The common 32 characters by themselves are the name of neither node.
    EXPECT_EQ(sig_db_get_symbol_name(nodes, std::string(32, 'N').c_str()), nullptr);
    can_delete_attr_def(&defs, d);
    EXPECT_EQ(defs, nullptr);
    // The second node goes first, while the head is still there to reach it. Deleting the head
    // then writes null into nodes, which the last check relies on.
    can_delete_symbol(&nodes, nodes->next);
    can_delete_symbol(&nodes, nodes);
    EXPECT_EQ(nodes, nullptr);
}

// Tells a position that is not there from a wrong argument: 1 on an empty list quietly gives null,
// 0 gives null and raises an assertion box. ScriptedUi records the boxes, so the test can read
// their texts.
TEST(Records, NthLookupsCountFromOneAndAssertOnZero)
{
    platform::ui::ScriptedUi ui;
    symblk* nodes = nullptr;
    EXPECT_EQ(sig_db_get_symbol_n(nodes, 1), nullptr);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(sig_db_get_symbol_n(nodes, 0), nullptr);
    // ASSERT rather than EXPECT, because the next line reads the first box and must not run
    // without one.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("n > 0"), std::string::npos);

    msgblk* msg = sig_db_create_msgblk();
    sigblk* a = sig_db_create_sigblk();
    sigblk* b = sig_db_create_sigblk();
    // The position is the number of entries in front of the new one: a goes to the head, b after
    // it, so b is number 2 when counted from one.
    can_insert_sig(msg, a, 0);
    can_insert_sig(msg, b, 1);
    EXPECT_EQ(sig_db_get_signal_of_msg_n(msg, 2), b);
    EXPECT_EQ(sig_db_get_signal_of_msg_n(msg, 3), nullptr);
    EXPECT_EQ(sig_db_get_signal_of_msg_n(nullptr, 1), nullptr);
    // The earlier box for n > 0 is still recorded, so the text of the null message is looked for
    // at the end.
    EXPECT_NE(ui.texts().back().find("msg != NULL"), std::string::npos);
    can_delete_msg(nullptr, msg);
}

TEST(Records, InsertPositions)
{
    struct Case
    {
        const char* name;
        int position;
        std::vector<std::string> expected;
        bool asserts;
    };
    // The list is A, B, C before each case. Position 3 puts X behind all three. Position 4 would
    // leave a gap, so the call raises one assertion and leaves the list as it was.
    const Case cases[] = {
        { "head", 0, { "X", "A", "B", "C" }, false },
        { "after first", 1, { "A", "X", "B", "C" }, false },
        { "at the end", 3, { "A", "B", "C", "X" }, false },
        { "past the end", 4, { "A", "B", "C" }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so the box count checked below starts at zero.
        platform::ui::ScriptedUi ui;
        msgblk* list = nullptr;
        // Each record goes in at the head, so the names are given backwards to get A, B, C.
        for (const char* n : { "C", "B", "A" }) {
            msgblk* m = sig_db_create_msgblk();
            m->name = heap(n);
            can_insert_msg(&list, m, 0);
        }
        msgblk* x = sig_db_create_msgblk();
        x->name = heap("X");
        can_insert_msg(&list, x, c.position);
        EXPECT_EQ(names(list), c.expected);
        EXPECT_EQ(ui.boxes().size(), c.asserts ? 1u : 0u);
        // A refused record was not taken into the list, so the loop below would miss it and the
        // test has to release it.
        if (c.asserts)
            can_delete_msg(nullptr, x);
        // The head is passed both as the list and as the record; the call moves list on to the
        // next record, which ends the loop.
        while (list)
            can_delete_msg(&list, list);
    }
}

TEST(Records, MultiplexorRanges)
{
    msgblk* msg = sig_db_create_msgblk();
    sigblk* mux1 = sig_db_create_sigblk();
    sigblk* mux2 = sig_db_create_sigblk();
    sigblk* sig = sig_db_create_sigblk();
    // Insertion at the head turns the order round, so the message holds mux1, mux2, sig. The test
    // sets the back pointer to the message itself before each insertion.
    for (sigblk* s : { sig, mux2, mux1 }) {
        s->message = msg;
        can_insert_sig(msg, s, 0);
    }
    ASSERT_NE(sig_db_add_multiplexor_value_range(sig, mux1, 1, 2), nullptr);
    EXPECT_TRUE(mux1->flags & kSigFlagMultiplexor);
    EXPECT_TRUE(sig_db_signal_is_multiplexed(sig));
    // First and last value may be equal; 5 to 5 is a range of one value. It joins the range 1 to 2
    // because the multiplexor is the same.
    muxor_val_range* second = sig_db_add_multiplexor_value_range(sig, mux1, 5, 5);
    ASSERT_EQ(sig->mux_ranges, second); // new ranges go to the head
    EXPECT_EQ(second->next->first, 1u);

    // A range with another multiplexor replaces the old multiplexing and moves the flag.
    ASSERT_NE(sig_db_add_multiplexor_value_range(sig, mux2, 7, 9), nullptr);
    EXPECT_EQ(sig->multiplexor, mux2);
    // Both earlier ranges, 1 to 2 and 5 to 5, belonged to mux1 and are gone, so 7 to 9 stands
    // alone.
    EXPECT_EQ(sig->mux_ranges->next, nullptr);
    EXPECT_FALSE(mux1->flags & kSigFlagMultiplexor);
    EXPECT_TRUE(mux2->flags & kSigFlagMultiplexor);

    // Replacing the multiplexor by none gives none and leaves the signal unmultiplexed.
    EXPECT_EQ(sig_db_add_multiplexor_value_range(sig, nullptr, 1, 1), nullptr);
    EXPECT_FALSE(sig_db_signal_is_multiplexed(sig));

    // Deleting the last range drops the multiplexor's flag when it serves no other signal.
    muxor_val_range* only = sig_db_add_multiplexor_value_range(sig, mux2, 3, 3);
    // The range 3 to 3 is the signal's only one, so its removal also clears the signal's
    // multiplexor pointer.
    can_delete_multiplexor_value_range(sig, only);
    EXPECT_EQ(sig->multiplexor, nullptr);
    EXPECT_FALSE(mux2->flags & kSigFlagMultiplexor);

    // The recorder is made only now for the one call that is expected to assert: 4 to 3 runs
    // backwards and is refused.
    platform::ui::ScriptedUi ui;
    EXPECT_EQ(sig_db_add_multiplexor_value_range(sig, mux1, 4, 3), nullptr);
    EXPECT_NE(ui.texts().at(0).find("firstVal <= lastVal"), std::string::npos);

    // Three insertions have left signal_count at its start value 1, while can_delete_sig lowers it
    // by one. The loop below therefore counts the list itself and finds the two multiplexors still
    // there.
    EXPECT_EQ(msg->signal_count, 1);
    can_delete_sig(msg, sig);
    EXPECT_EQ(msg->signal_count, 0);
    int count = 0;
    for (sigblk* s = msg->signals; s; s = s->next)
        ++count;
    EXPECT_EQ(count, 2);
    can_delete_msg(nullptr, msg);
}

TEST(Records, ErrorTexts)
{
    struct Case
    {
        const char* name;
        int code;
        int line;
        const char* detail;
        std::string expected;
    };
    const Case cases[] = {
        { "code, line and detail", 16, 12, "x.dbc", "Database: not found, line 12: x.dbc" },
        { "line without message", 0, 3, nullptr, "Line 3" },
        { "detail without line", 2, 0, "d", "Error , d" },
        { "empty detail", 24, 0, "", "Not enough memory" },
        { "syntax error in first line", 1, 0, "syntax error", ", syntax error" },
        { "unknown code", 99, 0, nullptr, "Unknown error" },
        { "negative code", -1, 0, nullptr, "Unknown error" },
        { "nothing", 0, 0, nullptr, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sig_db_error_text(c.code, c.line, c.detail), c.expected);
    }
    EXPECT_STREQ(sig_db_error_message(31),
        "Not allowed: Message contains cyclic dependencies for multiplexor signal (error-linenumber may "
        "ignored)");
    // The message, the line and 3000 characters of detail are cut to 999 characters, which makes
    // 1000 with the terminator.
    const std::string longDetail(3000, 'x');
    EXPECT_EQ(std::strlen(sig_db_error_text(16, 1, longDetail.c_str())), 999u);
}

// Whether warnings are shown is remembered between calls, so the test switches them on at the
// start and again at the end, for the tests that run after it.
TEST(Records, WarningPromptCanBeSilenced)
{
    platform::ui::ScriptedUi ui;
    SigbaseEnableReadWarnings();
    // One answer is scripted for three warnings. The first box takes Yes; the second finds no
    // scripted answer and gets the default button, No; the third warning then shows no box, which
    // leaves two.
    ui.answer(platform::ui::IDYES);
    sig_db_show_warning(26, 4, "FOO_");
    sig_db_show_warning(26, 5, "FOO_"); // default answer No switches warnings off
    sig_db_show_warning(26, 6, "FOO_");
    ASSERT_EQ(ui.boxes().size(), 2u);
    // The first part has the form sig_db_error_text gives for code, line and detail; the question
    // follows after an empty line.
    EXPECT_EQ(ui.boxes()[0].text, "New symbol not supported, line 4: FOO_\n\nShow further warnings?");
    using namespace platform::ui;
    // MB_DEFBUTTON2 makes No the default button, and that is why an unanswered box switches the
    // warnings off.
    EXPECT_EQ(ui.boxes()[0].style, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TOPMOST);
    EXPECT_FALSE(sig_db_warnings_enabled());
    SigbaseEnableReadWarnings();
}

TEST(Records, ModuleParameters)
{
    char path[4096] = {};
    // Seven letters and the terminator fill these eight bytes exactly, so the smallest buffer that
    // holds the whole text is tested.
    char version[8] = {};
    EXPECT_TRUE(ZOROVGetModuleParameters(path, sizeof path, version, sizeof version, 853));
    EXPECT_FALSE(ZOROVGetModuleParameters(nullptr, 0, nullptr, 0, 854));
    EXPECT_STREQ(version, "Zurivid");
    // The path is absolute; its further text depends on where the program lies, so it is not
    // compared.
    EXPECT_EQ(path[0], '/');
}

TEST(Records, EnumContainerSplitsAtLineFeeds)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::vector<std::string> values;
    };
    // A line feed ends a value and does not announce another. "A\n" is therefore one value,
    // "A\n\n" is A and an empty one ended by the second line feed, and "A\n\nB" is three. An empty
    // text has no value at all, not one empty value.
    const Case cases[] = {
        { "empty middle value", "A\n\nB", { "A", "", "B" } },
        { "final line feed adds nothing", "A\n", { "A" } },
        { "empty text", "", {} },
        { "single", "On", { "On" } },
        { "trailing empty value", "A\n\n", { "A", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attr_def* def = defNamed("E", kDtypEnum);
        def->enum_values = heap(c.text);
        VSigbaseAttributeEnumContainer container(def);
        ASSERT_EQ(container.GetCount(), c.values.size());
        for (unsigned i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(container.GetEnumText(i), c.values[i]);
        // Indexes count from zero, so the number of values is the first index past the end. It
        // gives null, which a caller can tell from an existing empty value.
        EXPECT_EQ(container.GetEnumText(static_cast<unsigned>(c.values.size())), nullptr);
        // The container is still alive here and is destroyed after its definition at the end of
        // the loop body, so its destructor must not reach into the definition.
        can_delete_attr_def(nullptr, def);
    }
}

TEST(Records, EnumManagerCachesPerDefinitionAndDatabase)
{
    attr_def* a = defNamed("A", kDtypEnum);
    a->enum_values = heap("x\ny");
    attr_def* b = defNamed("B", kDtypEnum);
    b->enum_values = heap("p\nq");
    VSigbaseAttributeEnumManager manager;
    // The first query for a definition and database splits the ENUM text and keeps the result;
    // later queries are answered from that.
    EXPECT_STREQ(manager.GetValueText(a, "db1", 1), "y");
    EXPECT_STREQ(manager.GetValueText(b, "db2", 0), "p");
    // The cache answers from its copy until the definition is removed.
    sig_db_mfree(a->enum_values);
    a->enum_values = heap("changed");
    EXPECT_STREQ(manager.GetValueText(a, "db1", 1), "y");
    manager.Remove(a);
    // After Remove the text is split anew. "changed" is a single value, so index 1, which gave "y"
    // before, is now past the end.
    EXPECT_EQ(manager.GetValueText(a, "db1", 1), nullptr);
    EXPECT_STREQ(manager.GetValueText(a, "db1", 0), "changed");
    // Drops the entry that holds "p" and "q", so the query after the exchange has to read the new
    // text "r".
    manager.RemoveDatabase("db2");
    sig_db_mfree(b->enum_values);
    b->enum_values = heap("r");
    EXPECT_STREQ(manager.GetValueText(b, "db2", 0), "r");
    // Null stands for every database. The cache is emptied before the definitions are deleted, so
    // no entry outlives the definition it was made from.
    manager.RemoveDatabase(nullptr);
    can_delete_attr_def(nullptr, a);
    can_delete_attr_def(nullptr, b);
}

// The list keeps entries in order under their database names; removing entries (one of a
// definition, every entry of a database, everything at the end) frees them without an assertion.
TEST(Records, EnumContainerListRemovesEntries)
{
    // Records assertions during the whole test, those of the list's destructor too; the check for
    // no texts comes after the inner block.
    platform::ui::ScriptedUi ui;
    attr_def* a = defNamed("A", kDtypEnum);
    a->enum_values = heap("a0\na1");
    attr_def* b = defNamed("B", kDtypEnum);
    b->enum_values = heap("b0");
    attr_def* c = defNamed("C", kDtypEnum);
    c->enum_values = heap("c0\nc1\nc2");
    // Two database names that agree in their first 32 characters.
    const std::string longName(32, 'n');
    const std::string longFirst = longName + "_first";
    const std::string longSecond = longName + "_second";
    {
        // The inner block destroys the list while the definitions still exist.
        VSigbaseAttributeEnumContainerList list;
        VSigbaseAttributeEnumContainer* a1 = list.Add(a, "db1", false);
        ASSERT_NE(a1, nullptr);
        // With true as the last argument Add returns the entry that a already has under db1
        // instead of making a second one.
        EXPECT_EQ(list.Add(a, "db1", true), a1);
        VSigbaseAttributeEnumContainer* a2 = list.Add(a, "db2", false);
        ASSERT_NE(a2, nullptr);
        EXPECT_NE(a2, a1);
        VSigbaseAttributeEnumContainer* b2 = list.Add(b, "db2", false);
        VSigbaseAttributeEnumContainer* c1 = list.Add(c, longFirst.c_str(), false);
        ASSERT_NE(c1, nullptr);
        EXPECT_EQ(c1->GetCount(), 3u);
        EXPECT_STREQ(c1->GetEnumText(2), "c2");
        // Now a has two entries, under db1 and db2. Find is given no database and returns the one
        // added first.
        EXPECT_EQ(list.Find(a), a1);
        EXPECT_EQ(list.Find(b), b2);

        // Only the first entry of the definition goes.
        list.Remove(a);
        // The list was a1, a2, b2, c1. With a1 gone the search for a reaches a2.
        EXPECT_EQ(list.Find(a), a2);
        EXPECT_EQ(list.Find(b), b2);
        EXPECT_EQ(list.Find(c), c1);

        // Takes two neighbouring entries, a2 and b2, out of the front and leaves c1 alone in the
        // list.
        list.RemoveDatabase("db2");
        EXPECT_EQ(list.Find(a), nullptr);
        EXPECT_EQ(list.Find(b), nullptr);
        EXPECT_EQ(list.Find(c), c1);

        // The list goes on after its last entry was removed.
        VSigbaseAttributeEnumContainer* b3 = list.Add(b, "db3", false);
        ASSERT_NE(b3, nullptr);
        EXPECT_EQ(list.Find(b), b3);
        EXPECT_EQ(list.Find(c), c1);
        // b3 is the last of c1, b3. After this the end of the list must be c1 again, or the a3
        // added next would hang on a freed entry and Find would not reach it.
        list.Remove(b);
        EXPECT_EQ(list.Find(b), nullptr);
        VSigbaseAttributeEnumContainer* a3 = list.Add(a, "db3", false);
        ASSERT_NE(a3, nullptr);
        EXPECT_EQ(list.Find(a), a3);
        EXPECT_EQ(list.Find(c), c1);
        EXPECT_STREQ(a3->GetEnumText(1), "a1");

        // Names compare in their first 32 characters.
        list.RemoveDatabase(longSecond.c_str());
        // c1 was added under the name ending in _first, and the removal was asked for the one
        // ending in _second. Both begin with the same 32 letters, so c1 goes.
        EXPECT_EQ(list.Find(c), nullptr);
        EXPECT_EQ(list.Find(a), a3);
        // There is no entry of b left. Removing it again changes nothing and raises no assertion.
        list.Remove(b);
        EXPECT_EQ(list.Find(a), a3);

        // A database's entries at the end of the list, then the whole list, go; the next entry is
        // the only one.
        VSigbaseAttributeEnumContainer* c4 = list.Add(c, "db4", false);
        VSigbaseAttributeEnumContainer* b4 = list.Add(b, "db4", false);
        // The list is a3, c4, b4, and the last two go in one call. The b5 added after that shows
        // that the end was set back to a3.
        list.RemoveDatabase("db4");
        EXPECT_EQ(list.Find(c), nullptr);
        EXPECT_EQ(list.Find(b), nullptr);
        EXPECT_EQ(list.Find(a), a3);
        VSigbaseAttributeEnumContainer* b5 = list.Add(b, "db5", false);
        EXPECT_EQ(list.Find(b), b5);
        EXPECT_EQ(list.Find(a), a3);
        // Null empties the list, and the Add that follows must work on an empty list just as on a
        // new one.
        list.RemoveDatabase(nullptr);
        EXPECT_EQ(list.Find(a), nullptr);
        EXPECT_EQ(list.Find(b), nullptr);
        VSigbaseAttributeEnumContainer* c6 = list.Add(c, "db6", false);
        ASSERT_NE(c6, nullptr);
        EXPECT_EQ(list.Find(c), c6);
        EXPECT_NE(c4, nullptr);
        EXPECT_NE(b4, nullptr);
    }
    EXPECT_EQ(ui.texts(), std::vector<std::string> {});
    can_delete_attr_def(nullptr, a);
    can_delete_attr_def(nullptr, b);
    can_delete_attr_def(nullptr, c);
}

TEST(Records, AttributeAndValueDescriptionQueries)
{
    zorov_test::Db db;
    // The value 1 of signal S is described twice, as One and as Again, so that the two directions
    // of the lookup can be told apart below.
    ASSERT_EQ(db.readText("BS_:\nBU_: N1\nBO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (2,3) [0|0] \"\" N1\n"
                          "BA_DEF_ BO_ \"Cycle\" INT 0 100;\nBA_DEF_ \"DBName\" STRING ;\n"
                          "BA_DEF_ BU_ \"Layer\" STRING ;\n"
                          "BA_DEF_DEF_ \"Cycle\" 10;\nBA_DEF_DEF_ \"DBName\" \"x\";\n"
                          "BA_ \"Cycle\" BO_ 1 50;\nBA_ \"DBName\" \"net\";\nBA_ \"Layer\" BU_ N1 \"x\";\n"
                          "VAL_ 1 S 1 \"One\" 0 \"Zero\" 1 \"Again\";\n"),
        0);
    // These queries ask for a value set at the record itself. The message has one for Cycle;
    // DBName is a value of the database, not of the message.
    EXPECT_TRUE(sig_db_is_msg_attribute_defined(db.messages, "Cycle"));
    EXPECT_FALSE(sig_db_is_msg_attribute_defined(db.messages, "DBName"));
    EXPECT_TRUE(sig_db_is_sym_attribute_defined(db.nodes, "Layer"));
    EXPECT_FALSE(sig_db_is_sym_attribute_defined(db.nodes, "Cycle"));
    EXPECT_FALSE(sig_db_is_sym_attribute_defined(nullptr, "Layer"));
    EXPECT_EQ(sig_db_get_msg_attrval(db.messages, "Cycle").number, 50);
    // A missing attribute gives the number 0, the same as a value of 0, so callers that need the
    // difference have to ask the query for a defined attribute first.
    EXPECT_EQ(sig_db_get_msg_attrval(db.messages, "Missing").number, 0);
    EXPECT_STREQ(sig_db_get_db_attrval(db.dbValues, "DBName").text, "net");
    // The default 10 comes from the definition and is not touched by the 50 that the message has
    // for itself.
    EXPECT_EQ(sig_db_get_attrdefault(db.defs, "Cycle").number, 10);
    EXPECT_TRUE(sig_db_is_attribute_defined_for_type(db.defs, kObjMessage, "Cycle"));
    // Cycle is defined for messages, so the same name asked for signals is not found.
    EXPECT_FALSE(sig_db_is_attribute_defined_for_type(db.defs, kObjSignal, "Cycle"));
    sigblk* s = sig_db_get_signal(db.messages, 1, "S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(sig_db_get_sig_factor(s), 2);
    EXPECT_EQ(sig_db_get_sig_offset(s), 3);
    // The search by value stops at the first description, One, and passes over Again. The search
    // by text below finds Again and returns its value 1.
    EXPECT_STREQ(sig_db_get_sig_enumsymbol(s, 1), "One");
    EXPECT_EQ(sig_db_get_sig_enumsymbol(s, 7), nullptr);
    EXPECT_EQ(sig_db_get_sig_enumvalue(s, "Again"), 1);
    // An unknown text gives 0, which is also the value of Zero; the result alone does not tell the
    // two apart.
    EXPECT_EQ(sig_db_get_sig_enumvalue(s, "None"), 0);
    char buffer[4];
    // Four bytes hold three characters and the terminator. The result is the number of characters
    // copied, not the length of the comment.
    EXPECT_EQ(sig_db_get_file_comment("comment", buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "com");
    // A null comment empties the buffer, so the "com" of the call before does not stay in it.
    EXPECT_EQ(sig_db_get_file_comment(nullptr, buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "");
}

TEST(Records, J1939Search)
{
    zorov_test::Db db;
    // 0x98FEF1FE: priority 6, PGN FEF1 (PF 254 >= 240), source 0xFE; 0x98EA00FE: PF 0xEA < 240, dest 0,
    // source FE.
    ASSERT_EQ(db.readText("BS_:\nBU_:\n"
                          "BO_ 2566844926 Broadcast: 8 Korvid__XXX\n"
                          "BO_ 2565472510 Request: 3 Korvid__XXX\n"
                          "BO_ 2565472257 Direct: 3 Korvid__XXX\n"
                          "BA_DEF_ BO_ \"VFrameFormat\" ENUM \"StandardCAN\",\"J1939PG\";\n"
                          "BA_DEF_DEF_ \"VFrameFormat\" \"J1939PG\";\n"
                          "BA_ \"VFrameFormat\" BO_ 2565472257 0;\n"),
        0);
    // The messages are listed in the order of the text, so following next gives them in that
    // order.
    msgblk* broadcast = db.messages;
    msgblk* request = broadcast->next;
    msgblk* direct = request->next;
    struct Case
    {
        const char* name;
        std::uint32_t id;
        std::uint32_t flags;
        msgblk* expected;
    };
    // An exact identifier is taken first. After it the priority is left out: 0x98 at the top is
    // priority 6, 0x8C is 3 and 0x9C is 7, each with bit 31 set. Flag 2 asks for a J1939 frame
    // format. Broadcast has it by the default, while Direct has StandardCAN as its own value. So
    // Direct is found under flag 2 by its exact identifier 0x98EA0001, but not as 0x9CEA0001,
    // where only its group and addresses match.
    const Case cases[] = {
        { "exact identifier", 0x98FEF1FE, 0, broadcast },
        { "same group from another source finds source 254", 0x98FEF121, 0, broadcast },
        { "other priority, same group", 0x8CFEF121, 0, broadcast },
        { "unknown group", 0x98FEF221, 0, nullptr },
        { "request to 0 from 1 is the direct one", 0x98EA0001, 0, direct },
        { "request to 5 from 254 finds source and destination", 0x98EA05FE, 0, nullptr },
        { "check passes by default value", 0x98FEF121, 2, broadcast },
        { "an exact identifier is taken without the check", 0x98EA0001, 2, direct },
        { "check fails on own StandardCAN value", 0x9CEA0001, 2, nullptr },
        { "same source and destination at another priority", 0x9CEA0001, 0, direct },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sig_db_get_j1939_message(db.messages, db.defs, c.id, c.flags), c.expected);
    }
}

// With flag 1 the messages hold identifiers in the database form: bit 31, the source in bits 21-28,
// data page and PF in bits 8-17, and the destination (below PF 240) or the PS in bits 0-7.
// PF 239 is the last format with a destination address, PF 240 the first with a group extension.
TEST(Records, J1939SearchAtTheFormatBoundary)
{
    zorov_test::Db db;
    // 0x98F005FE: PF 240, group extension 05, source FE; 0x98EF05FE: PF 239 to 05 from FE;
    // 0x98EFFE21: PF 239 to FE from 21.
    ASSERT_EQ(db.readText("BS_:\nBU_:\n"
                          "BO_ 2565867006 Group5: 8 Korvid__XXX\n"
                          "BO_ 2565801470 ToFive: 8 Korvid__XXX\n"
                          "BO_ 2565864993 FromTwo: 8 Korvid__XXX\n"),
        0);
    msgblk* group5 = sig_db_get_message_name(db.messages, "Group5");
    msgblk* toFive = sig_db_get_message_name(db.messages, "ToFive");
    msgblk* fromTwo = sig_db_get_message_name(db.messages, "FromTwo");
    ASSERT_NE(group5, nullptr);
    ASSERT_NE(toFive, nullptr);
    ASSERT_NE(fromTwo, nullptr);
    struct Case
    {
        const char* name;
        std::uint32_t id;
        msgblk* expected;
    };
    // At PF 240 the second byte belongs to the group, so F005 and F006 are two groups. At PF 239
    // it is the destination, so one group can match in two ways. From 21 to 05 both FromTwo (21 to
    // 254) and ToFive (254 to 05) would do, and the message of the real source wins. From 33 to 06
    // neither fits.
    const Case cases[] = {
        { "PF 240 from another source", 0x98F00521, group5 },
        { "PF 240 at another priority", 0x8CF00521, group5 },
        { "PF 240 with another group extension", 0x98F00621, nullptr },
        { "PF 241 is another group", 0x98F10521, nullptr },
        { "PF 239 to 05 from 33: from any source", 0x98EF0533, toFive },
        { "PF 239 to 05 from 21: the source's own to any destination first", 0x98EF0521, fromTwo },
        { "PF 239 to 06 from 21", 0x98EF0621, fromTwo },
        { "PF 239 to 06 from 33", 0x98EF0633, nullptr },
        { "PF 238 is another group", 0x98EE0533, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sig_db_get_j1939_message(db.messages, db.defs, c.id, 0), c.expected);
    }
}

TEST(Records, J1939SearchOfDatabaseIdentifiers)
{
    auto stored = [](std::uint32_t source, std::uint32_t group, std::uint32_t dest) {
        // An example: source 0x20, group 0xEF and destination 0x10 give 0x80000000 + 0x04000000 +
        // 0xEF00 + 0x10, which is 0x8400EF10. A group above 0xFF, such as 0x1EF, carries the data
        // page in its ninth bit.
        return 0x80000000u | source << 21 | group << 8 | dest;
    };
    // Requests: priority 6, PF EF with destination 10 or 254 from source 20, PF FF with PS 10.
    constexpr std::uint32_t kTo10 = 0x18EF1020, kTo254 = 0x18EFFE20, kBroadcast = 0x18FF1020;
    struct Message
    {
        const char* name;
        std::uint32_t id;
    };
    struct Case
    {
        const char* name;
        std::vector<Message> messages;
        std::uint32_t id;
        const char* expected;
    };
    // The five messages differ in how closely they answer a request from 0x20 to 0x10; 254 as the
    // source stands for any source, as the destination for all.
    const Message exact { "Exact", stored(0x20, 0xEF, 0x10) };
    const Message fromSourceToAll { "FromSourceToAll", stored(0x20, 0xEF, 254) };
    const Message anyoneToDest { "AnyoneToDest", stored(254, 0xEF, 0x10) };
    const Message anyoneToOther { "AnyoneToOther", stored(254, 0xEF, 0x30) };
    const Message anyoneToAll { "AnyoneToAll", stored(254, 0xEF, 254) };
    // The lists put the best match last, so a search that took the first possible message would
    // fail. The groups EF and FF are compared in the stored form with the source. For other groups
    // the message holds the request without priority and source, and without a destination:
    // 0x18EA1020 is looked for as 0x80EA0000, while 0x18FEF120 keeps its PS and becomes
    // 0x80FEF100. A plain identifier counts outside the two special groups, and then only when it
    // is equal.
    const Case cases[] = {
        { "same source and destination first", { anyoneToOther, anyoneToDest, fromSourceToAll, exact }, kTo10, "Exact" },
        { "then the source's message to all", { anyoneToOther, anyoneToDest, fromSourceToAll }, kTo10, "FromSourceToAll" },
        { "then a message of any source to the destination", { anyoneToOther, anyoneToDest }, kTo10, "AnyoneToDest" },
        { "any source to another destination is no match", { anyoneToOther }, kTo10, nullptr },
        { "another source to the destination is no match", { { "Other", stored(0x21, 0xEF, 0x10) } }, kTo10, nullptr },
        { "another group is no match", { { "Other", stored(0x20, 0xEE, 0x10) } }, kTo10, nullptr },
        { "another data page is no match", { { "Other", stored(0x20, 0x1EF, 0x10) } }, kTo10, nullptr },
        { "a plain identifier is skipped", { { "Plain", 0x18EF1020 } }, kTo10, nullptr },
        { "a request to all takes any source to another destination", { anyoneToOther }, kTo254, "AnyoneToOther" },
        { "a request to all takes any source to all", { anyoneToAll }, kTo254, "AnyoneToAll" },
        { "a request to all takes the source's message to all", { anyoneToOther, fromSourceToAll }, kTo254, "FromSourceToAll" },
        { "a request to all and the source to one destination", { exact }, kTo254, nullptr },
        { "PS of a broadcast group is part of it", { { "Group10", stored(0x20, 0xFF, 0x10) } }, kBroadcast, "Group10" },
        { "a broadcast group from any source", { { "Group10", stored(254, 0xFF, 0x10) } }, kBroadcast, "Group10" },
        { "a broadcast group of another PS", { { "Group11", stored(0x20, 0xFF, 0x11) } }, kBroadcast, nullptr },
        { "other groups match the group's identifier", { { "Group", 0x80EA0000 } }, 0x18EA1020, "Group" },
        { "other broadcast groups with PS", { { "Group", 0x80FEF100 } }, 0x18FEF120, "Group" },
        { "other groups with the source are no match", { { "Group", 0x80EA1020 } }, 0x18EA1020, nullptr },
        { "a plain identifier matches itself", { { "Plain", 0x18EA1020 } }, 0x18EA1020, "Plain" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "BS_:\nBU_:\n";
        // The identifiers are written as decimal numbers, as a BO_ line needs them, in the order
        // of the case's list.
        for (const Message& m : c.messages)
            text += "BO_ " + std::to_string(m.id) + " " + m.name + ": 8 Korvid__XXX\n";
        zorov_test::Db db;
        ASSERT_EQ(db.readText(text), 0);
        // Flag 1 tells the search that the messages hold identifiers in the stored form. The
        // request itself stays an ordinary 29-bit identifier.
        const msgblk* found = sig_db_get_j1939_message(db.messages, db.defs, c.id, 1);
        if (!c.expected) {
            // The name is streamed only when the check fails, and found is not null then, so
            // reading it does no harm in the normal case.
            EXPECT_EQ(found, nullptr) << found->name;
        } else {
            // Stops the test here when nothing was found, since the next line reads the name.
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found->name, c.expected);
        }
    }
}

TEST(Records, ListCopiesResolveReferencesInTheTarget)
{
    zorov_test::Db source;
    // The text holds a record of nearly every kind with references between them: a multiplexed
    // signal, a signal type with a value table, categories, relation attributes, a signal group
    // and a filter.
    ASSERT_EQ(source.readText("VERSION \"v\"\nBS_:\n 500:1,2\nBU_: A B\n"
                              "VAL_TABLE_ T 1 \"x\" ;\n"
                              "BO_ 1 M: 8 A\n SG_ Mux M : 0|4@1+ (1,0) [0|0] \"\" B\n"
                              " SG_ S m1 : 4|4@1- (0.5,1) [-1|1] \"V\" A,B\n"
                              "BO_TX_BU_ 1 : A,B;\n"
                              "EV_ E: 0 [0|10] \"u\" 1 1 DUMMY_NODE_KORVID3 A;\n"
                              "SGTYPE_ ST : 8@1+ (1,0) [0|255] \"\" 0 T;\n"
                              "CM_ SG_ 1 S \"signal\";\n"
                              "BA_DEF_ SG_ \"Start\" INT 0 9;\nBA_DEF_REL_ BU_SG_REL_ \"Rel\" STRING ;\n"
                              "BA_DEF_DEF_ \"Start\" 0;\nBA_DEF_DEF_REL_ \"Rel\" \"\";\n"
                              "BA_ \"Start\" SG_ 1 S 3;\nBA_REL_ \"Rel\" BU_SG_REL_ B SG_ 1 S \"r\";\n"
                              "VAL_ 1 S 0 \"zero\" ;\nCAT_DEF_ 2 Cat 7;\nCAT_ BU_ A 2;\n"
                              "FILTER 1 CAT_ 2 BU_ B ;\nSIG_TYPE_REF_ 1 S : ST;\n"
                              "SIG_GROUP_ 1 G 1 : S Mux;\nSIG_VALTYPE_ 1 S : 1;\n"),
        0);
    zorov_test::Db copy;
    // The lists are copied in the order of their references: definitions first, then categories
    // and value tables, types after the tables, nodes, and after those the messages and
    // environment variables. Each call is given the lists already copied and binds its records to
    // them, so a call made too early would find nothing to bind to.
    copy.defs = copy_attr_def_list(source.defs, &copy.predefined);
    copy.dbValues = copy_attr_list(source.dbValues, copy.defs);
    copy.categories = copy_cat_list(source.categories);
    copy.tables = copy_valtable_list(source.tables);
    copy.types = copy_sigtype_list(source.types, copy.tables, copy.defs);
    copy.nodes = copy_symbol_list(source.nodes, copy.categories, copy.defs);
    copy.messages = copy_msg_list(source.messages, copy.nodes, copy.categories, copy.defs, copy.types);
    copy.envVars = copy_evblk_list(source.envVars, copy.nodes, copy.categories, copy.defs);
    copy.timings = copy_btl_list(source.timings);
    // The filter refers to categories and nodes, so it follows them and is bound to the copied
    // lists as well.
    copy.filter.categories = copy_c_list(source.filter.categories, copy.categories);
    copy.filter.nodes = copy_rx_list(source.filter.nodes, copy.nodes, copy.defs);
    copy.filter.value = source.filter.value;
    copy.userData = sig_db_strdup(source.userData);
    // Compares the content of the two databases as text; the pointer checks below add where the
    // references lead.
    EXPECT_EQ(zorov_test::dump(copy), zorov_test::dump(source));
    // References point into the copy, not the source.
    EXPECT_EQ(copy.messages->station, copy.nodes);
    // S is the second signal, and its m1 makes it depend on Mux, the first one. The pointer must
    // lead to the Mux of the copied message.
    EXPECT_EQ(copy.messages->signals->next->multiplexor, copy.messages->signals);
    EXPECT_EQ(copy.messages->signals->next->sig_type, copy.types);
    EXPECT_EQ(copy.types->value_list, copy.tables);
    // The group names S before Mux, so its first member is the second signal of the message.
    EXPECT_EQ(copy.messages->groups->signals->signal, copy.messages->signals->next);
}

// A message copies with whichever of its optional parts it has, each alone and all together.
TEST(Records, MessageCopiesKeepEachOptionalPart)
{
    // Shared by the two cases that have an attribute value. A BA_ line needs its definition in
    // front of it, so this text goes before the value.
    const std::string defs = "BA_DEF_ BO_ \"Cycle\" INT 0 1000;\nBA_DEF_DEF_ \"Cycle\" 0;\n";
    const struct
    {
        const char* name;
        std::string text;
        bool attrs;
    } cases[] = {
        { "bare", "BO_ 1 M: 8 A\n", false },
        { "no transmitter", "BO_ 1 M: 8 Korvid__XXX\n", false },
        { "no transmitter, a signal", "BO_ 1 M: 8 Korvid__XXX\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" B\n", false },
        { "a signal", "BO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" B\n", false },
        { "an attribute value", "BO_ 1 M: 8 A\n" + defs + "BA_ \"Cycle\" BO_ 1 100;\n", true },
        { "transmitters", "BO_ 1 M: 8 A\nBO_TX_BU_ 1 : A,B;\n", false },
        { "a signal group", "BO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" B\nSIG_GROUP_ 1 G 1 : S;\n", false },
        { "all of them",
            "BO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" B\nBO_TX_BU_ 1 : A,B;\n" + defs
                + "BA_ \"Cycle\" BO_ 1 100;\nSIG_GROUP_ 1 G 1 : S;\n",
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zorov_test::Db source;
        ASSERT_EQ(source.readText("BS_:\nBU_: A B\n" + c.text), 0);
        ASSERT_NE(source.messages, nullptr);
        // Checks the table against the text that was read. If the value were lost while reading,
        // source and copy would agree and the case would test nothing.
        ASSERT_EQ(source.messages->attrs != nullptr, c.attrs);
        zorov_test::Db copy;
        copy.defs = copy_attr_def_list(source.defs, &copy.predefined);
        // No case has categories or signal types, so those lists of the copy stay empty and are
        // passed on as they are.
        copy.nodes = copy_symbol_list(source.nodes, copy.categories, copy.defs);
        copy.messages = copy_msg_list(source.messages, copy.nodes, copy.categories, copy.defs, copy.types);
        copy.userData = sig_db_strdup(source.userData);
        ASSERT_NE(copy.messages, nullptr);
        EXPECT_EQ(zorov_test::dump(copy), zorov_test::dump(source));
        // A message without a transmitter must stay without one. Where there is one, the copy has
        // to point at the node of the same name in its own node list.
        EXPECT_EQ(copy.messages->station == nullptr, source.messages->station == nullptr);
        if (source.messages->station)
            EXPECT_EQ(copy.messages->station, sig_db_get_symbol_name(copy.nodes, source.messages->station->name));
        if (c.attrs) {
            ASSERT_NE(copy.messages->attrs, nullptr);
            // The definitions hold Cycle alone, so the value's definition is the head of the
            // copied list.
            EXPECT_EQ(copy.messages->attrs->def, copy.defs);
        }
    }
}

// An environment variable copies with whichever of its optional parts it has, each alone and all
// together, among variables that have other parts.
TEST(Records, EnvironmentVariableCopiesKeepEachOptionalPart)
{
    const std::string defs = "BA_DEF_ EV_ \"Level\" INT 0 9;\nBA_DEF_DEF_ \"Level\" 0;\n";
    // The cases build on these two lines, which differ in the access nodes at the end and in
    // nothing else.
    const std::string bare = "EV_ E: 0 [0|10] \"u\" 1 1 DUMMY_NODE_KORVID0 Korvid__XXX;\n";
    const std::string accessed = "EV_ E: 0 [0|10] \"u\" 1 1 DUMMY_NODE_KORVID0 A,B;\n";
    const struct
    {
        const char* name;
        std::string text;
        bool accessNodes;
        bool attrs;
    } cases[] = {
        { "bare", bare, false, false },
        { "access nodes", accessed, true, false },
        { "a comment", bare + "CM_ EV_ E \"level\";\n", false, false },
        { "an attribute value", bare + defs + "BA_ \"Level\" EV_ E 3;\n", false, true },
        { "value descriptions", bare + "VAL_ E 0 \"off\" 1 \"on\" ;\n", false, false },
        { "a category", bare + "CAT_DEF_ 2 Cat 7;\nCAT_ EV_ E 2;\n", false, false },
        { "bare after one with access nodes",
            "EV_ F: 0 [0|1] \"\" 0 2 DUMMY_NODE_KORVID0 A;\n" + bare, false, false },
        { "all of them",
            accessed + "CM_ EV_ E \"level\";\n" + defs + "BA_ \"Level\" EV_ E 3;\nVAL_ E 0 \"off\" 1 \"on\" ;\n",
            true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zorov_test::Db source;
        ASSERT_EQ(source.readText("BS_:\nBU_: A B\n" + c.text), 0);
        ASSERT_NE(source.envVars, nullptr);
        // The variable under test is E, and it is always the last one. In the case with two
        // variables F comes first with an access node, and E must not take that over.
        env_var_blk* last = source.envVars;
        while (last->next)
            last = last->next;
        ASSERT_EQ(last->access_nodes != nullptr, c.accessNodes);
        ASSERT_EQ(last->attrs != nullptr, c.attrs);
        zorov_test::Db copy;
        copy.defs = copy_attr_def_list(source.defs, &copy.predefined);
        copy.dbValues = copy_attr_list(source.dbValues, copy.defs);
        copy.categories = copy_cat_list(source.categories);
        copy.nodes = copy_symbol_list(source.nodes, copy.categories, copy.defs);
        copy.envVars = copy_evblk_list(source.envVars, copy.nodes, copy.categories, copy.defs);
        copy.userData = sig_db_strdup(source.userData);
        ASSERT_NE(copy.envVars, nullptr);
        EXPECT_EQ(zorov_test::dump(copy), zorov_test::dump(source));
        // Where a case expects access nodes, E is the only variable, so the head of the copied
        // list is E. A is its first access node and also the first node.
        if (c.accessNodes) {
            ASSERT_NE(copy.envVars->access_nodes, nullptr);
            EXPECT_EQ(copy.envVars->access_nodes->symbol, copy.nodes);
        }
    }
}

TEST(Records, CopyWithUnresolvableReferenceGivesNoneAndLeaksNothing)
{
    platform::ui::ScriptedUi ui;
    zorov_test::Db source;
    ASSERT_EQ(source.readText("BS_:\nBU_: A\nBA_DEF_ BU_ \"X\" INT 0 1;\nBA_ \"X\" BU_ A 1;\n"), 0);
    // Without the definitions in the target the value cannot be copied.
    EXPECT_EQ(copy_symbol_list(source.nodes, nullptr, nullptr), nullptr);
    // One value that cannot be bound gives up the whole list, not just that value, and raises a
    // single assertion.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("copy->def != NULL"), std::string::npos);
}

// Blocks come back zero-filled, also when the heap reuses memory after every block was released.
TEST(Records, HeapBlocksAreZeroAfterReuse)
{
    struct Size
    {
        const char* name;
        std::size_t bytes;
    };
    const Size sizes[] = { { "smallest class", 1 }, { "record sized", 72 }, { "largest small", 256 },
        { "from malloc", 4000 } };
    // 4096 zeros, enough for the largest size, 4000.
    const std::vector<unsigned char> zeros(256 * 16);
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.name);
        // The first round may get fresh memory; the later ones get blocks that the round before
        // filled and released. Zeros in those show that the heap clears them.
        for (int round = 0; round < 3; ++round) {
            std::vector<unsigned char*> blocks;
            // More than one chunk and one region of blocks.
            for (int i = 0; i < 20000; ++i) {
                auto* block = static_cast<unsigned char*>(sig_db_malloc(size.bytes));
                ASSERT_NE(block, nullptr);
                ASSERT_EQ(std::memcmp(block, zeros.data(), size.bytes), 0) << "block " << i;
                // Leaves a pattern without a zero byte, so each byte that is not cleared shows up
                // when the block is handed out again.
                std::memset(block, 0xA5, size.bytes);
                blocks.push_back(block);
            }
            // Nothing is released before the round ends, so all 20000 blocks are in use at the
            // same time.
            for (unsigned char* block : blocks)
                sig_db_mfree(block);
        }
    }
}

// Blocks of several sizes taken at once: zero-filled also after reuse, apart from each other, each
// released on its own; more than 64 at once are refused.
TEST(Records, HeapBlocksTakenAtOnce)
{
    struct Set
    {
        const char* name;
        std::vector<std::size_t> sizes;
    };
    // The sizes mix small blocks with large ones: 256 and 257 lie on both sides of the largest
    // small size, and 0 must still give a block. 64 is the greatest number one call accepts.
    const Set sets[] = {
        { "a signal with three receivers",
            { sizeof(sigblk), 10, sizeof(rxblk), sizeof(rxblk), sizeof(rxblk) } },
        { "small and large", { 1, 4000, 256, 257, 0 } },
        { "one block", { 72 } },
        { "64 blocks", std::vector<std::size_t>(64, 24) },
    };
    for (const Set& set : sets) {
        SCOPED_TRACE(set.name);
        for (int round = 0; round < 3; ++round) {
            std::vector<std::vector<void*>> taken;
            // More than one chunk of every class.
            for (int i = 0; i < 3000; ++i) {
                std::vector<void*> blocks(set.sizes.size(), nullptr);
                // One call fills the whole array, with one block for each size in the same order.
                // It succeeds or fails as a whole.
                ASSERT_TRUE(zorov_core::allocateBlocks(set.sizes.data(), set.sizes.size(), blocks.data()));
                for (std::size_t k = 0; k < blocks.size(); ++k) {
                    // A block asked for with size 0 is treated as holding one byte, so it too is
                    // compared, filled and checked for overlaps.
                    const std::size_t bytes = std::max<std::size_t>(set.sizes[k], 1);
                    const std::vector<unsigned char> zeros(bytes);
                    ASSERT_NE(blocks[k], nullptr);
                    ASSERT_EQ(std::memcmp(blocks[k], zeros.data(), bytes), 0) << "block " << i << "." << k;
                    std::memset(blocks[k], 0xA5, bytes);
                }
                taken.push_back(std::move(blocks));
            }
            // No block overlaps another: each still holds only its own fill.
            for (const std::vector<void*>& blocks : taken) {
                for (std::size_t k = 0; k < blocks.size(); ++k) {
                    const auto* bytes = static_cast<const unsigned char*>(blocks[k]);
                    // Each block is checked and then cleared whole. A block checked later that
                    // began inside it would read 0 here instead of 0xA5.
                    ASSERT_EQ(bytes[0], 0xA5);
                    std::memset(blocks[k], 0, std::max<std::size_t>(set.sizes[k], 1));
                }
            }
            // The blocks came several at a time but go one by one; none depends on the others of
            // its call.
            for (const std::vector<void*>& blocks : taken)
                for (void* block : blocks)
                    sig_db_mfree(block);
        }
    }
    // One more than the limit is refused: the call returns false and leaves the array as it was,
    // with its null pointers.
    const std::vector<std::size_t> tooMany(65, 8);
    std::vector<void*> blocks(65, nullptr);
    EXPECT_FALSE(zorov_core::allocateBlocks(tooMany.data(), tooMany.size(), blocks.data()));
    EXPECT_EQ(blocks[0], nullptr);
}

namespace {

// Resident bytes of this process.
std::size_t residentBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long size = 0, resident = 0;
    if (statm) {
        // The second number in statm is the resident size in pages, so it is multiplied by the
        // page size below. When the file cannot be opened or read, the result is 0.
        if (std::fscanf(statm, "%lu %lu", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace

// Small blocks lie packed in memory, also when taken several at once: a database takes little more
// memory than its records' bytes.
TEST(Records, SmallBlocksArePacked)
{
#ifdef RECORDS_PLAIN_HEAP
    GTEST_SKIP() << "under the sanitizer blocks come from malloc, each with its guard zones";
#endif
    constexpr int kSignals = 40000;
    const std::size_t sizes[] = { sizeof(sigblk), 10, sizeof(rxblk), sizeof(rxblk), sizeof(rxblk) };
    std::size_t bytes = 0;
    // Each size is rounded up to a multiple of 8, so the 10 bytes of the name count as (10 + 7) /
    // 8 * 8 = 16.
    for (std::size_t size : sizes)
        bytes += (size + 7) / 8 * 8;
    bytes *= kSignals;
    // Made before the first measurement. The constructor writes all 200000 pointers, so their
    // memory is already counted in before and not taken for growth of the heap.
    std::vector<void*> blocks(kSignals * 5);
    const std::size_t before = residentBytes();
    for (int i = 0; i < kSignals; ++i) {
        ASSERT_TRUE(zorov_core::allocateBlocks(sizes, 5, &blocks[std::size_t(i) * 5]));
        // Memory becomes resident when it is touched, so one byte of every block is written;
        // untouched blocks would make the heap look smaller than it is.
        for (int k = 0; k < 5; ++k)
            static_cast<char*>(blocks[std::size_t(i) * 5 + k])[0] = 1;
    }
    // Both values are unsigned. The min keeps the difference from wrapping to a huge number when
    // the process has become smaller than before.
    const std::size_t grown = residentBytes() - std::min(before, residentBytes());
    // The limit allows a quarter more than the rounded sizes, and 1 MiB for whatever else the
    // process takes meanwhile.
    EXPECT_LT(grown, bytes + bytes / 4 + (std::size_t(1) << 20)) << "records of " << bytes << " bytes";
    for (void* block : blocks)
        sig_db_mfree(block);
}

namespace {

// Pages of the 64 KiB chunk holding the block that are in memory.
std::size_t residentChunkPages(const void* block)
{
    constexpr std::uintptr_t kChunk = 1 << 16;
    // Clearing the low 16 bits of the address gives the start of the chunk: 0x7f0000012345 becomes
    // 0x7f0000010000. This holds because chunks begin at multiples of 64 KiB, and it gives mincore
    // the page-aligned address it needs.
    auto* chunk = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(block) & ~(kChunk - 1));
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> pages(kChunk / page);
    // A failed query also gives 0, so 0 by itself does not prove that the chunk is mapped.
    if (::mincore(chunk, kChunk, pages.data()) != 0)
        return 0;
    return static_cast<std::size_t>(
        std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return (p & 1) != 0; }));
}

} // namespace

// A size's first chunk stays out of memory until its blocks are used; the chunks after it, taken
// while the size is in demand, come into memory whole at once instead of a page at a time.
TEST(Records, BusyBlockSizesTakeTheirChunksIntoMemoryWhole)
{
#ifdef RECORDS_PLAIN_HEAP
    GTEST_SKIP() << "under the sanitizer blocks come from malloc";
#endif
    // The test reasons about first chunks and fresh memory, which blocks still held by others
    // would disturb, so it skips then instead of failing.
    if (sig_db_blocks_in_use() != 0)
        GTEST_SKIP() << "blocks of earlier tests are still in use";
    // Past every chunk used before: blocks of another size, never touched.
    std::vector<void*> ballast;
    // About 62 MB of blocks of 248 bytes, which use up the chunks left over from earlier tests.
    for (int i = 0; i < 250000; ++i)
        ballast.push_back(sig_db_malloc(248));
    constexpr std::size_t kSize = 232;
    // The block is not written or read before its pages are counted; a single access would bring a
    // page into memory and spoil the check for 0.
    std::vector<void*> blocks { sig_db_malloc(kSize) };
    ASSERT_NE(blocks[0], nullptr);
    EXPECT_EQ(residentChunkPages(blocks[0]), 0u) << "the first chunk of a size";
    const auto chunkOf = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p) >> 16; };
    // Takes blocks until one lies in another chunk. A chunk has room for at most 65536 / 232 = 282
    // of them, so this ends soon, and the last block is the first one of the next chunk.
    while (chunkOf(blocks.back()) == chunkOf(blocks[0]))
        blocks.push_back(sig_db_malloc(kSize));
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // All pages of the chunk count as resident, 16 with pages of 4 KiB, although none of its
    // blocks was touched by the test.
    EXPECT_EQ(residentChunkPages(blocks.back()), (std::size_t(1) << 16) / page) << "the next chunk";
    const std::vector<unsigned char> zeros(kSize);
    // Blocks of a chunk brought in whole must be zero-filled like any others.
    EXPECT_EQ(std::memcmp(blocks.back(), zeros.data(), kSize), 0);
    for (void* block : blocks)
        sig_db_mfree(block);
    for (void* block : ballast)
        sig_db_mfree(block);
}

// With flag 2 a message found by its group counts only when its own frame format is a J1939 one:
// the ENUM text of its value, found by skipping the texts before it.
TEST(Records, J1939CheckReadsTheFrameFormatByIndex)
{
    zorov_test::Db db;
    ASSERT_EQ(db.readText("BS_:\nBU_:\n"
                          "BO_ 2566844926 Zero: 8 Korvid__XXX\n"
                          "BO_ 2566845182 One: 8 Korvid__XXX\n"
                          "BO_ 2566845438 Two: 8 Korvid__XXX\n"
                          "BO_ 2566845694 Three: 8 Korvid__XXX\n"
                          "BO_ 2566845950 Four: 8 Korvid__XXX\n"
                          "BO_ 2566846206 Five: 8 Korvid__XXX\n"
                          "BA_DEF_ BO_ \"VFrameFormat\" ENUM \"StandardCAN\",\"ExtendedCAN\",\"J1939PG\",\"J1939PG_FD\";\n"
                          "BA_DEF_DEF_ \"VFrameFormat\" \"StandardCAN\";\n"
                          "BA_ \"VFrameFormat\" BO_ 2566844926 0;\n"
                          "BA_ \"VFrameFormat\" BO_ 2566845182 1;\n"
                          "BA_ \"VFrameFormat\" BO_ 2566845438 2;\n"
                          "BA_ \"VFrameFormat\" BO_ 2566845694 3;\n"
                          "BA_ \"VFrameFormat\" BO_ 2566846206 4;\n"),
        0);
    // The value is an index into the ENUM texts, counted from zero: 2 is J1939PG and 3 is
    // J1939PG_FD, and these two pass. Message Four has no value of its own and falls back to
    // StandardCAN. Five has the value 4, one past the last text, and is treated as not J1939.
    const struct
    {
        const char* name;
        std::uint32_t id; // the message's group from source 0x21
        bool found;
    } cases[] = {
        { "Zero", 0x98FEF121, false },
        { "One", 0x98FEF221, false },
        { "Two", 0x98FEF321, true },
        { "Three", 0x98FEF421, true },
        { "Four", 0x98FEF521, false }, // the default
        { "Five", 0x98FEF621, false }, // past the last text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        msgblk* message = sig_db_get_message_name(db.messages, c.name);
        ASSERT_NE(message, nullptr);
        // Without the check every message is found, so a null in the next line comes from the
        // frame format and not from the group. The messages have source 254 and the requests 0x21,
        // because an exact identifier would be taken without the check.
        EXPECT_EQ(sig_db_get_j1939_message(db.messages, db.defs, c.id, 0), message);
        EXPECT_EQ(sig_db_get_j1939_message(db.messages, db.defs, c.id, 2), c.found ? message : nullptr);
    }
}

TEST(Records, BitTimingByBaudrate)
{
    btlblk* fast = sig_db_create_btlblk();
    btlblk* slow = sig_db_create_btlblk();
    ASSERT_NE(fast, nullptr);
    ASSERT_NE(slow, nullptr);
    fast->baudrate = 500;
    slow->baudrate = 250;
    fast->next = slow;
    // Finds the record by its baud rate wherever it stands in the list; a rate that is missing and
    // an empty list both give null.
    EXPECT_EQ(sig_db_get_btlblk(fast, 500), fast);
    EXPECT_EQ(sig_db_get_btlblk(fast, 250), slow);
    EXPECT_EQ(sig_db_get_btlblk(fast, 125), nullptr);
    EXPECT_EQ(sig_db_get_btlblk(nullptr, 500), nullptr);
    btlblk* head = fast;
    // The second entry goes first. The head pointer is kept apart from fast, since deleting the
    // head changes it.
    can_delete_btl(&head, slow);
    can_delete_btl(&head, fast);
    EXPECT_EQ(head, nullptr);
}

TEST(Records, AttributeValuesOfEachKindAreFound)
{
    zorov_test::Db db;
    ASSERT_EQ(db.readText("BS_:\nBU_: N1\nBO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N1\n"
                          "EV_ Level: 0 [0|10] \"\" 0 1 DUMMY_NODE_ZETA0 N1;\n"
                          "BA_DEF_ SG_ \"SigAttr\" INT 0 10;\nBA_DEF_ EV_ \"EvAttr\" INT 0 10;\n"
                          "BA_DEF_ \"DbAttr\" INT 0 10;\nBA_DEF_ EV_ \"EvUnset\" INT 0 10;\n"
                          "BA_DEF_DEF_ \"SigAttr\" 0;\nBA_DEF_DEF_ \"EvAttr\" 0;\nBA_DEF_DEF_ \"DbAttr\" 0;\n"
                          "BA_DEF_DEF_ \"EvUnset\" 0;\n"
                          "BA_ \"SigAttr\" SG_ 1 S 5;\nBA_ \"EvAttr\" EV_ Level 3;\nBA_ \"DbAttr\" 7;\n"),
        0);
    sigblk* signal = sig_db_get_signal(db.messages, 1, "S");
    ASSERT_NE(signal, nullptr);
    ASSERT_NE(db.envVars, nullptr);
    // For each kind of record the attribute of that kind is found, one of another kind is not, and
    // a null record gives false without a failure.
    EXPECT_TRUE(sig_db_is_sig_attribute_defined(signal, "SigAttr"));
    EXPECT_FALSE(sig_db_is_sig_attribute_defined(signal, "EvAttr"));
    EXPECT_FALSE(sig_db_is_sig_attribute_defined(nullptr, "SigAttr"));
    EXPECT_TRUE(sig_db_is_ev_attribute_defined(db.envVars, "EvAttr"));
    // EvUnset is defined for environment variables and has a default, but Level has no value of
    // its own, and that alone counts here.
    EXPECT_FALSE(sig_db_is_ev_attribute_defined(db.envVars, "EvUnset"));
    EXPECT_FALSE(sig_db_is_ev_attribute_defined(nullptr, "EvAttr"));
    EXPECT_TRUE(sig_db_is_db_attribute_defined(db.dbValues, "DbAttr"));
    EXPECT_FALSE(sig_db_is_db_attribute_defined(db.dbValues, "SigAttr"));
    // This query takes the list of values itself, whatever record it belongs to.
    EXPECT_TRUE(sig_db_is_attribute_defined(signal->attrs, "SigAttr"));
    EXPECT_FALSE(sig_db_is_attribute_defined(signal->attrs, "DbAttr"));
    EXPECT_FALSE(sig_db_is_attribute_defined(nullptr, "SigAttr"));
}

TEST(Records, DeletingASignalGroupNeedsBoth)
{
    platform::ui::ScriptedUi ui;
    zorov_test::Db db;
    ASSERT_EQ(db.readText("BS_:\nBU_: N1\nBO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N1\n"
                          "SIG_GROUP_ 1 G 1 : S;\n"),
        0);
    ASSERT_NE(db.messages->groups, nullptr);
    siggroupblk* group = db.messages->groups;
    // With either argument missing the call does nothing: the group stays in the message and no
    // assertion is raised.
    can_delete_siggroup(nullptr, group);
    can_delete_siggroup(db.messages, nullptr);
    EXPECT_EQ(db.messages->groups, group);
    EXPECT_TRUE(ui.texts().empty());
    can_delete_siggroup(db.messages, group);
    EXPECT_EQ(db.messages->groups, nullptr);
    EXPECT_TRUE(ui.texts().empty());
}

TEST(Records, DeletingAMultiplexorRangeNeedsBoth)
{
    platform::ui::ScriptedUi ui;
    msgblk* msg = sig_db_create_msgblk();
    sigblk* mux = sig_db_create_sigblk();
    sigblk* sig = sig_db_create_sigblk();
    // The multiplexor ends up in front of the signal, as each goes in at the head.
    for (sigblk* s : { sig, mux }) {
        s->message = msg;
        can_insert_sig(msg, s, 0);
    }
    muxor_val_range* range = sig_db_add_multiplexor_value_range(sig, mux, 2, 4);
    ASSERT_NE(range, nullptr);
    // A missing signal or range leaves range and multiplexor as they are, without an assertion;
    // the complete call further down then removes the range.
    can_delete_multiplexor_value_range(nullptr, range);
    can_delete_multiplexor_value_range(sig, nullptr);
    EXPECT_EQ(sig->mux_ranges, range);
    EXPECT_EQ(sig->multiplexor, mux);
    EXPECT_TRUE(ui.texts().empty());
    can_delete_multiplexor_value_range(sig, range);
    EXPECT_EQ(sig->mux_ranges, nullptr);
    EXPECT_TRUE(ui.texts().empty());
    can_delete_msg(nullptr, msg);
}

// Of several messages of one group and source the lowest priority wins, unless one has the
// priority asked for; the priority is the three bits above the data page.
TEST(Records, J1939SearchChoosesByPriority)
{
    zorov_test::Db db;
    // Group FEF1 from FE at priorities 5 (0x94FEF1FE) and 4 (0x90FEF1FE); group FEF2 from 0x33
    // (not 254) at priorities 4 (0x90FEF233) and 5 (0x94FEF233).
    ASSERT_EQ(db.readText("BS_:\nBU_:\n"
                          "BO_ 2499736062 FromFE5: 8 Korvid__XXX\n"
                          "BO_ 2432627198 FromFE4: 8 Korvid__XXX\n"
                          "BO_ 2432627251 From33P4: 8 Korvid__XXX\n"
                          "BO_ 2499736115 From33P5: 8 Korvid__XXX\n"),
        0);
    msgblk* fe5 = sig_db_get_message_name(db.messages, "FromFE5");
    msgblk* fe4 = sig_db_get_message_name(db.messages, "FromFE4");
    msgblk* p4 = sig_db_get_message_name(db.messages, "From33P4");
    msgblk* p5 = sig_db_get_message_name(db.messages, "From33P5");
    ASSERT_NE(fe5, nullptr);
    ASSERT_NE(fe4, nullptr);
    ASSERT_NE(p4, nullptr);
    ASSERT_NE(p5, nullptr);
    // The priority is bits 26 to 28: 0x94 at the top gives 5, 0x90 gives 4, 0x9C gives 7. For
    // 0x9CFEF121 no message has priority 7, so the one with the lower number, FromFE4, is taken
    // although FromFE5 stands first in the list. Requests from 0x21 are answered by the messages
    // of source 254, requests from 0x33 by that source's own.
    const struct
    {
        const char* name;
        std::uint32_t id;
        msgblk* expected;
    } cases[] = {
        { "from 0x21 at priority 5: the one of that priority", 0x94FEF121, fe5 },
        { "from 0x21 at priority 4", 0x90FEF121, fe4 },
        { "from 0x21 at priority 7: the lower priority", 0x9CFEF121, fe4 },
        { "from 0x33 at priority 7: the lower priority", 0x9CFEF233, p4 },
        { "from 0x33 at priority 6", 0x98FEF233, p4 },
        { "exact identifier", 0x94FEF233, p5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sig_db_get_j1939_message(db.messages, db.defs, c.id, 0), c.expected);
    }
}

// Two messages of one identifier: the first one is found, by the identifier and by its group.
TEST(Records, J1939SearchTakesTheFirstOfEqualMessages)
{
    zorov_test::Db db;
    ASSERT_EQ(db.readText("BS_:\nBU_:\nBO_ 2432627251 First: 8 Korvid__XXX\nBO_ 2432627251 Second: 8 Korvid__XXX\n"),
        0);
    msgblk* first = sig_db_get_message_name(db.messages, "First");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(sig_db_get_message_name(db.messages, "Second"), nullptr);
    // The first identifier, 0x90FEF233, is that of both messages. The other two ask for the same
    // group at priorities 7 and 1, which neither has, so they go through the search by group.
    for (const std::uint32_t id : { 0x90FEF233u, 0x9CFEF233u, 0x84FEF233u }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(sig_db_get_j1939_message(db.messages, db.defs, id, 0), first);
    }
}

// A held name keeps its block when the new text fits, also a text taken from inside it; a null text
// frees it.
TEST(Records, AssignNameReusesABlockThatFits)
{
    // A text of the same length or shorter stays in the block; "abcdef" does not fit where "ab"
    // was held, and with no name held there is no block to keep.
    const struct
    {
        const char* held;
        const char* text;
        bool sameBlock;
    } cases[] = {
        { nullptr, "abc", false },
        { "longer", "abc", true },
        { "xyz", "abc", true },
        { "", "", true },
        { "ab", "abcdef", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char* name = c.held ? sig_db_strdup(c.held) : nullptr;
        char* const before = name;
        EXPECT_TRUE(AssignName(c.text, &name));
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, c.text);
        // The address is compared only where the block must be kept. In the other cases nothing is
        // said about it, since a heap may give a released address out again.
        if (c.sameBlock)
            EXPECT_EQ(name, before);
        sig_db_mfree(name);
    }
    char* name = sig_db_strdup("abcdef");
    char* const before = name;
    // Source and target overlap in the same block. The characters must be moved so that none is
    // overwritten before it is read, and the block must not be released first.
    EXPECT_TRUE(AssignName(name + 2, &name));
    EXPECT_EQ(name, before);
    EXPECT_STREQ(name, "cdef");
    // Null is not an error in the sense of leaving things alone: the call returns false, but the
    // old block is freed and the pointer cleared, so nothing is left to release here.
    EXPECT_FALSE(AssignName(nullptr, &name));
    EXPECT_EQ(name, nullptr);
}

// An ENUM definition copies its texts and its default; a signal type copies its attribute values,
// bound to the copied definitions.
TEST(Records, CopiesOfEnumDefinitionsAndTypedAttributes)
{
    zorov_test::Db source;
    ASSERT_EQ(source.readText("BS_:\nBU_: A\nSGTYPE_ ST : 8@1+ (1,0) [0|255] \"\" 0;\n"
                              "BA_DEF_ BO_ \"Mode\" ENUM \"Off\",\"On\";\nBA_DEF_ \"Level\" INT 0 10;\n"
                              "BA_DEF_DEF_ \"Mode\" \"On\";\nBA_DEF_DEF_ \"Level\" 1;\nBA_ \"Level\" 4;\n"),
        0);
    ASSERT_NE(source.types, nullptr);
    ASSERT_NE(source.dbValues, nullptr);
    // The text gives the signal type no attribute values, so the test hands it a copy of the
    // database's value, bound to the source's definitions.
    source.types->attrs = copy_attr_list(source.dbValues, source.defs);
    ASSERT_NE(source.types->attrs, nullptr);

    zorov_test::Db copy;
    copy.defs = copy_attr_def_list(source.defs, &copy.predefined);
    const attr_def* mode = sig_db_get_attr_def_name(copy.defs, "Mode");
    const attr_def* sourceMode = sig_db_get_attr_def_name(source.defs, "Mode");
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(mode->enum_values, nullptr);
    ASSERT_NE(mode->default_value.text, nullptr);
    EXPECT_STREQ(mode->enum_values, sourceMode->enum_values);
    EXPECT_STREQ(mode->default_value.text, "On");
    // Equal text at another address: the copy has its own block for the default, so either
    // definition can be deleted without the other.
    EXPECT_NE(mode->default_value.text, sourceMode->default_value.text);

    copy.types = copy_sigtype_list(source.types, copy.tables, copy.defs);
    ASSERT_NE(copy.types, nullptr);
    ASSERT_NE(copy.types->attrs, nullptr);
    EXPECT_NE(copy.types->attrs, source.types->attrs);
    // The value must lead to Level among the copied definitions; Mode stands beside it, so the
    // right one has to be picked out.
    EXPECT_EQ(copy.types->attrs->def, sig_db_get_attr_def_name(copy.defs, "Level"));
    // 4 is the value that was set, not the default 1 of the definition.
    EXPECT_EQ(copy.types->attrs->value.number, 4);
    EXPECT_EQ(copy.types->attrs->next, nullptr);
}
