// The name index of LIN databases: every entry stays findable through growth and removals, checked
// against a standard map as the model.
#include "zorov/lin/internal/name_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <map>
#include <random>
#include <unordered_map>
#include <string>
#include <vector>

namespace {

using zorov_lin::EntryName;
using zorov_lin::NameIndex;

struct Object
{
    int id = 0;
};

// Every model entry is found with its object, the index holds nothing else, and a name outside the
// model is not found.
void expectSame(const NameIndex<Object>& index, const std::map<std::string, Object*>& model)
{
    ASSERT_EQ(index.size(), model.size());
    EXPECT_EQ(index.empty(), model.empty());
    for (const auto& [name, object] : model) {
        const auto entry = index.find(name);
        ASSERT_NE(entry, index.end()) << name;
        EXPECT_EQ(entry->first, name);
        EXPECT_EQ(entry->second, object) << name;
    }
    EXPECT_EQ(index.find("not a name in the model"), index.end());
}

// An entry's name through every change, kept inline or in a block of its own: the text, its end,
// the room, and copies and moves of each kind that leave the source usable.
TEST(EntryName, EveryChangeKeepsTheTextAndItsRoom)
{
    const std::string inlineMost(EntryName::kInlineLength, 'i');
    const std::string past = inlineMost + "p";
    const std::string longer = past + "_and_more_of_it";
    const struct
    {
        const char* label;
        std::string text;
        std::size_t room;
        std::string appended;
        std::size_t capacity; // after construction
    } cases[] = {
        { "empty", "", 0, "", EntryName::kInlineLength },
        { "empty, appended", "", 0, "_Bus", EntryName::kInlineLength },
        { "short with room", "Speed", 6, "_Bench", EntryName::kInlineLength },
        { "room up to the inline size", inlineMost.substr(6), 6, "_Bench", EntryName::kInlineLength },
        { "room past the inline size", inlineMost.substr(5), 6, "_Bench", EntryName::kInlineLength + 1 },
        { "the inline size exactly", inlineMost, 0, "", EntryName::kInlineLength },
        { "inline, appended past it", inlineMost, 0, "_X", EntryName::kInlineLength },
        { "one past the inline size", past, 0, "", past.size() },
        { "in a block, appended", past, 0, "_Channel", past.size() },
        { "in a block with room", longer, 4, "_Bus", longer.size() + 4 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        EntryName name(row.text, row.room);
        auto expectText = [](const EntryName& got, const std::string& want) {
            EXPECT_EQ(std::string_view(got), want);
            EXPECT_EQ(got.size(), want.size());
            EXPECT_EQ(got.c_str()[want.size()], '\0');
            EXPECT_GE(got.capacity(), want.size());
            EXPECT_TRUE(got == want);
            EXPECT_FALSE(got == want + "?");
        };
        expectText(name, row.text);
        EXPECT_EQ(name.capacity(), row.capacity);
        const char* before = name.data();
        name.append(row.appended);
        const std::string whole = row.text + row.appended;
        expectText(name, whole);
        // The room kept is used in place.
        if (whole.size() <= row.capacity)
            EXPECT_EQ(name.data(), before);

        EntryName copy(name);
        expectText(copy, whole);
        EXPECT_NE(copy.data(), name.data());
        EntryName assigned("x", 0);
        assigned = name;
        expectText(assigned, whole);
        assigned = assigned;
        expectText(assigned, whole);
        EntryName moved(std::move(copy));
        expectText(moved, whole);
        expectText(copy, "");
        copy.append("again");
        expectText(copy, "again");
        EntryName moveAssigned(longer, 0);
        moveAssigned = std::move(moved);
        expectText(moveAssigned, whole);
        expectText(moved, "");

        // Its own text, a part of it, a longer and a shorter text.
        name.assign(std::string_view(name).substr(whole.size() / 2));
        expectText(name, whole.substr(whole.size() / 2));
        name.assign(longer);
        expectText(name, longer);
        name.assign("S");
        expectText(name, "S");
        name.append(std::string_view(name));
        expectText(name, "SS");
        EntryName self(past, 0);
        self.append(std::string_view(self));
        expectText(self, past + past);
    }
}

TEST(NameIndex, EmptyIndexFindsNothingAndErasesNothing)
{
    NameIndex<Object> index;
    EXPECT_TRUE(index.empty());
    EXPECT_EQ(index.find("A"), index.end());
    EXPECT_EQ(index.find(""), index.end());
    EXPECT_EQ(index.erase("A"), 0u);
    EXPECT_EQ(index.size(), 0u);
}

TEST(NameIndex, AnEnteredNameKeepsItsFirstObject)
{
    NameIndex<Object> index;
    Object first { 1 }, second { 2 };
    const auto made = index.emplace("Speed", &first);
    EXPECT_TRUE(made.second);
    EXPECT_EQ(made.first->second, &first);
    const auto again = index.emplace("Speed", &second);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first->second, &first);
    EXPECT_EQ(index.size(), 1u);
    EXPECT_EQ(index.find("Speed")->second, &first);
    EXPECT_EQ(index.find("speed"), index.end());
    EXPECT_EQ(index.find("Speed_"), index.end());
    EXPECT_EQ(index.erase("Speed"), 1u);
    EXPECT_EQ(index.find("Speed"), index.end());
    EXPECT_EQ(index.erase("Speed"), 0u);
    EXPECT_TRUE(index.empty());
}

// Long runs of probing: many names, removals from the start, the middle and the end of what was
// entered, each followed by a full comparison; then the names entered again.
TEST(NameIndex, RemovalsKeepEveryOtherNameFindable)
{
    struct Case
    {
        const char* name;
        int names;
        int firstRemoved;
        int step;
    };
    const Case cases[] = {
        { "every name from the first", 300, 0, 1 },
        { "every third name", 300, 1, 3 },
        { "the second half", 300, 150, 1 },
        { "the last name only", 17, 16, 1 },
        { "just below a growth", 8, 0, 2 },
        { "every seventh of many", 3000, 5, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Object> objects(static_cast<std::size_t>(c.names));
        NameIndex<Object> index;
        std::map<std::string, Object*> model;
        for (int i = 0; i < c.names; ++i) {
            const std::string name = "Signal_" + std::to_string(i) + "_Bench";
            objects[static_cast<std::size_t>(i)].id = i;
            EXPECT_TRUE(index.emplace(name, &objects[static_cast<std::size_t>(i)]).second);
            model.emplace(name, &objects[static_cast<std::size_t>(i)]);
        }
        expectSame(index, model);
        for (int i = c.firstRemoved; i < c.names; i += c.step) {
            const std::string name = "Signal_" + std::to_string(i) + "_Bench";
            const auto entry = index.find(name);
            ASSERT_NE(entry, index.end());
            index.erase(entry);
            model.erase(name);
            EXPECT_EQ(index.find(name), index.end());
        }
        expectSame(index, model);
        for (int i = c.firstRemoved; i < c.names; i += c.step) {
            const std::string name = "Signal_" + std::to_string(i) + "_Bench";
            EXPECT_TRUE(index.emplace(name, &objects[static_cast<std::size_t>(i)]).second);
            model.emplace(name, &objects[static_cast<std::size_t>(i)]);
        }
        expectSame(index, model);
    }
}

// Random enters, removals by name and by entry, and renames (remove, then enter the new name), as the
// database's objects make them, against the model after every step.
TEST(NameIndex, RandomChangesAgreeWithTheModel)
{
    for (const std::uint32_t seed : { 1u, 7u, 2024u }) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::vector<Object> objects(64);
        NameIndex<Object> index;
        std::map<std::string, Object*> model;
        auto someName = [&] {
            std::string name(1, 'N');
            const auto number = random() % 200;
            name.append(std::to_string(number));
            // A third of the names do not fit into an entry.
            if (number % 3 == 0)
                name.append(" and a tail past what an entry keeps in itself");
            return name;
        };
        for (int step = 0; step < 4000; ++step) {
            const std::string name = someName();
            Object* object = &objects[random() % objects.size()];
            switch (random() % 5) {
            case 0:
            case 1: {
                const bool added = model.emplace(name, object).second;
                EXPECT_EQ(index.emplace(name, object).second, added);
                break;
            }
            case 2:
                EXPECT_EQ(index.erase(name), model.erase(name));
                break;
            case 3: {
                // In place, to a name that may be free, taken or the entry's own.
                const auto entry = index.find(name);
                ASSERT_EQ(entry != index.end(), model.count(name) == 1);
                if (entry == index.end())
                    break;
                const std::string renamed = someName();
                Object* const held = entry->second;
                index.rename(entry, renamed);
                model.erase(name);
                model.emplace(renamed, held);
                break;
            }
            default: {
                const auto entry = index.find(name);
                ASSERT_EQ(entry != index.end(), model.count(name) == 1);
                if (entry == index.end())
                    break;
                Object* const held = entry->second;
                index.erase(entry);
                model.erase(name);
                std::string renamed = name;
                renamed.append("_x");
                EXPECT_EQ(index.emplace(renamed, held).second, model.emplace(renamed, held).second);
                break;
            }
            }
            if (step % 97 == 0)
                expectSame(index, model);
        }
        expectSame(index, model);
        index.clear();
        EXPECT_TRUE(index.empty());
        EXPECT_EQ(index.find(model.begin()->first), index.end());
    }
}

// rename gives what erase and emplace of the new name give: to a free name the entry moves, to a
// taken one it goes and the other object keeps the name, to its own name nothing changes.
TEST(NameIndex, RenameIsEraseThenEmplace)
{
    Object a { 1 }, b { 2 }, c { 3 };
    struct Case
    {
        const char* label;
        const char* from;
        const char* to;
        std::map<std::string, Object*> after;
    };
    const std::vector<Case> cases = {
        { "to a free name", "A", "A_Bench", { { "A_Bench", &a }, { "B", &b }, { "C", &c } } },
        { "to a taken name", "A", "B", { { "B", &b }, { "C", &c } } },
        { "to its own name", "B", "B", { { "A", &a }, { "B", &b }, { "C", &c } } },
        { "to the empty name", "C", "", { { "A", &a }, { "B", &b }, { "", &c } } },
    };
    // By the entry alone, and with both names given with their hashes, the entry's own name held
    // elsewhere (as an object renaming itself holds it).
    for (const bool keyed : { false, true })
        for (const Case& test : cases) {
            SCOPED_TRACE(test.label);
            SCOPED_TRACE(keyed ? "keyed" : "by the entry");
            NameIndex<Object> index;
            index.emplace("A", &a);
            index.emplace("B", &b);
            index.emplace("C", &c);
            if (keyed) {
                const std::string own = test.from;
                const NameIndex<Object>::Key current(own);
                const auto entry = index.find(current);
                ASSERT_NE(entry, index.end());
                index.rename(entry, current, NameIndex<Object>::Key(test.to));
            } else {
                index.rename(index.find(test.from), test.to);
            }
            expectSame(index, test.after);
            // The index goes on working: a further name and a removal.
            std::map<std::string, Object*> model = test.after;
            index.emplace("D", &a);
            model.emplace("D", &a);
            EXPECT_EQ(index.erase(test.to), model.erase(test.to));
            expectSame(index, model);
        }
}

// Every name of a full index given the same postfix, one after the other, as a database does for its
// channel: each is found under its new name only, through the growth of the table before.
TEST(NameIndex, EveryNameRenamedInTurnStaysFindable)
{
    std::vector<Object> objects(500);
    NameIndex<Object> index;
    std::map<std::string, Object*> model;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const std::string name = "Signal_" + std::to_string(i);
        index.emplace(name, &objects[i]);
        model.emplace(name, &objects[i]);
    }
    std::map<std::string, Object*> renamed;
    for (const auto& [name, object] : model) {
        index.rename(index.find(name), name + "_Bench");
        renamed.emplace(name + "_Bench", object);
    }
    expectSame(index, renamed);
    for (const auto& [name, object] : model)
        EXPECT_EQ(index.find(name), index.end()) << name;
}

// Names entered while room is kept take the longer name in their own storage; the index finds them as
// ever, and names entered after the room ends get none.
TEST(NameIndex, RoomKeptForAPostfixTakesTheLongerNameInPlace)
{
    const std::string postfix = "_Bench";
    std::vector<Object> objects(40);
    NameIndex<Object> index;
    index.keepRoom(postfix.size());
    std::map<std::string, Object*> model;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Short names and names past the inline size of a text.
        const std::string name = (i % 2 ? "S" : "Signal_with_a_name_past_the_inline_size_") + std::to_string(i);
        index.emplace(name, &objects[i]);
        model.emplace(name, &objects[i]);
    }
    expectSame(index, model);
    std::map<std::string, Object*> renamed;
    for (const auto& [name, object] : model) {
        SCOPED_TRACE(name);
        const auto entry = index.find(name);
        ASSERT_NE(entry, index.end());
        EXPECT_GE(entry->first.capacity(), name.size() + postfix.size());
        const char* storage = entry->first.data();
        index.rename(entry, name + postfix);
        const auto moved = index.find(name + postfix);
        ASSERT_NE(moved, index.end());
        EXPECT_EQ(moved->first.data(), storage);
        renamed.emplace(name + postfix, object);
    }
    expectSame(index, renamed);
    index.keepRoom(0);
    Object later;
    // Longer than an entry keeps in itself: its block has no room beyond the name.
    const std::string name = "Signal_entered_after_the_read_with_a_long_name";
    ASSERT_GT(name.size(), EntryName::kInlineLength);
    index.emplace(name, &later);
    EXPECT_EQ(index.find(name)->first.capacity(), name.size());
    renamed.emplace(name, &later);
    expectSame(index, renamed);
}

TEST(NameIndex, AppendingToTheNamesOfSomeEntriesKeepsEveryEntryFindableAndInOrder)
{
    const struct
    {
        const char* label;
        std::size_t count; // names entered, several runs of colliding slots among them
        std::size_t removedFirst; // entries erased before the append (each the first one)
        std::uint32_t every; // every n-th place takes the text
    } cases[] = {
        { "nothing entered", 0, 0, 1 },
        { "one name", 1, 0, 1 },
        { "every name", 300, 0, 1 },
        { "every third name", 300, 0, 3 },
        { "none of the names", 40, 0, 1000 },
        { "after removals", 300, 25, 2 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        std::vector<Object> objects(row.count);
        NameIndex<Object> index;
        std::map<std::string, Object*> model;
        for (std::size_t n = 0; n < row.count; ++n) {
            const std::string name = "Sig" + std::to_string(n * 7919 % 1000);
            index.emplace(name, &objects[n]);
            model.emplace(name, &objects[n]);
        }
        for (std::size_t n = 0; n < row.removedFirst; ++n) {
            model.erase(std::string(index.at(0).first));
            index.erase(index.at(0).first);
        }
        std::vector<std::string> before;
        for (std::size_t place = 0; place < index.size(); ++place)
            before.push_back(std::string(index.at(place).first));
        EXPECT_EQ(index.anyNameEndsWith("_Qx"), false);
        index.appendToNames([&row](std::size_t place) { return place % row.every == 0; }, "_Qx");
        std::map<std::string, Object*> appended;
        for (std::size_t place = 0; place < before.size(); ++place) {
            const std::string name = place % row.every == 0 ? before[place] + "_Qx" : before[place];
            EXPECT_EQ(index.at(place).first, name);
            appended.emplace(name, model.at(before[place]));
        }
        expectSame(index, appended);
        EXPECT_EQ(index.anyNameEndsWith("_Qx"), !before.empty());
        EXPECT_EQ(index.anyNameEndsWith("Qwil_Qx"), false);
        // The slots stay sound for later removals and entries.
        for (std::size_t place = 0; place < before.size(); place += 2) {
            const std::string name = place % row.every == 0 ? before[place] + "_Qx" : before[place];
            EXPECT_EQ(index.erase(name), 1u) << name;
            appended.erase(name);
        }
        Object later;
        index.emplace("Later", &later);
        appended.emplace("Later", &later);
        expectSame(index, appended);
    }
}

} // namespace

namespace {

// The names of a test of table sizes; several share a home slot in a table of 16.
std::string sizedName(std::size_t n)
{
    return "Wend" + std::to_string(n * 7919 % 100003);
}

} // namespace

// A table made to size for a count is the one growth would reach with that many entries, and
// entering up to the count rebuilds it no more; the entries keep their places.
TEST(NameIndex, ATableMadeToSizeTakesItsEntriesWithoutGrowing)
{
    const struct
    {
        std::size_t count;
        std::size_t table; // what reserveTable(count) gives an empty index
    } cases[] = { { 0, 0 }, { 1, 16 }, { 8, 16 }, { 9, 32 }, { 16, 32 }, { 17, 64 }, { 1000, 2048 },
        { 1025, 4096 } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.count);
        std::vector<Object> objects(row.count + 1);
        NameIndex<Object> sized;
        NameIndex<Object> grown;
        sized.reserveTable(row.count);
        EXPECT_EQ(sized.tableSize(), row.table);
        EXPECT_TRUE(sized.empty());
        std::map<std::string, Object*> model;
        for (std::size_t n = 0; n < row.count; ++n) {
            sized.emplace(sizedName(n), &objects[n]);
            grown.emplace(sizedName(n), &objects[n]);
            model.emplace(sizedName(n), &objects[n]);
            ASSERT_EQ(sized.tableSize(), row.table) << n;
        }
        EXPECT_EQ(grown.tableSize(), row.table);
        expectSame(sized, model);
        for (std::size_t place = 0; place < row.count; ++place)
            EXPECT_EQ(sized.at(place).first, sizedName(place));
        // Past the count it grows as before.
        sized.emplace(sizedName(row.count), &objects[row.count]);
        grown.emplace(sizedName(row.count), &objects[row.count]);
        model.emplace(sizedName(row.count), &objects[row.count]);
        EXPECT_EQ(sized.tableSize(), grown.tableSize());
        expectSame(sized, model);
    }
}

// Made to size while it holds entries, some removed: every entry stays findable in its place, the
// table only grows, and later removals and entries find sound slots.
TEST(NameIndex, ATableMadeToSizeKeepsWhatItHolds)
{
    const struct
    {
        const char* label;
        std::size_t entered;
        std::size_t removed; // the first ones, each in turn
        std::size_t count; // asked for
        std::size_t table; // after
    } cases[] = {
        { "a larger table", 300, 20, 5000, 16384 },
        { "one step larger", 300, 0, 600, 2048 },
        { "smaller than it is", 300, 0, 10, 1024 },
        { "as large as it is", 300, 100, 512, 1024 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        std::vector<Object> objects(row.entered + 1);
        NameIndex<Object> index;
        std::map<std::string, Object*> model;
        for (std::size_t n = 0; n < row.entered; ++n) {
            index.emplace(sizedName(n), &objects[n]);
            model.emplace(sizedName(n), &objects[n]);
        }
        for (std::size_t n = 0; n < row.removed; ++n) {
            model.erase(std::string(index.at(0).first));
            index.erase(index.at(0).first);
        }
        std::vector<std::string> before;
        for (std::size_t place = 0; place < index.size(); ++place)
            before.push_back(std::string(index.at(place).first));
        index.reserveTable(row.count);
        EXPECT_EQ(index.tableSize(), row.table);
        expectSame(index, model);
        for (std::size_t place = 0; place < before.size(); ++place)
            EXPECT_EQ(index.at(place).first, before[place]);
        for (std::size_t place = 0; place < before.size(); place += 3) {
            EXPECT_EQ(index.erase(before[place]), 1u) << before[place];
            model.erase(before[place]);
        }
        index.emplace("Later", &objects[row.entered]);
        model.emplace("Later", &objects[row.entered]);
        expectSame(index, model);
        EXPECT_EQ(index.tableSize(), row.table);
    }
}

// Two names whose hashes agree in the bits a slot keeps are told apart by their names: each keeps
// its own object through entries, removals and renames.
TEST(NameIndex, NamesOfTheSameSlotCodeStayApart)
{
    std::unordered_map<std::uint32_t, std::string> seen;
    std::string first, second;
    for (std::size_t n = 0; second.empty(); ++n) {
        std::string name = "Quill" + std::to_string(n);
        const auto code = static_cast<std::uint32_t>(zorov_ldf::nameHash(name));
        const auto [at, added] = seen.emplace(code, name);
        if (!added) {
            first = at->second;
            second = std::move(name);
        }
        ASSERT_LT(n, 4000000u) << "no two names of the same code";
    }
    ASSERT_NE(zorov_ldf::nameHash(first), zorov_ldf::nameHash(second)) << "the whole hashes differ";
    Object a, b, c;
    NameIndex<Object> index;
    EXPECT_TRUE(index.emplace(first, &a).second);
    EXPECT_TRUE(index.emplace(second, &b).second);
    EXPECT_FALSE(index.emplace(second, &c).second);
    expectSame(index, { { first, &a }, { second, &b } });
    index.rename(index.find(first), "Quill_renamed");
    expectSame(index, { { "Quill_renamed", &a }, { second, &b } });
    index.rename(index.find("Quill_renamed"), first);
    EXPECT_EQ(index.erase(second), 1u);
    expectSame(index, { { first, &a } });
    EXPECT_EQ(index.erase(second), 0u);
    EXPECT_TRUE(index.emplace(second, &c).second);
    expectSame(index, { { first, &a }, { second, &c } });
}
