// The short pointer list against a vector doing the same: appends, removals of every equal entry,
// clears and copies, across the change from the pointer kept in the list to a heap array and back.
#include "editor/data/pointer_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace editor {
namespace {

// Only the addresses of these eight ints are used, never their values. With so few targets, random
// runs hold equal pointers often.
int gTargets[8];

std::vector<int*> Contents(const VPointerList<int>& list)
{
    return std::vector<int*>(list.begin(), list.end());
}

// A size mismatch ends this helper before list[i] could read past the list's end. The calling test
// still runs on, as ASSERT leaves just the function it stands in.
void ExpectSame(const VPointerList<int>& list, const std::vector<int*>& model)
{
    ASSERT_EQ(list.size(), model.size());
    EXPECT_EQ(list.empty(), model.empty());
    EXPECT_EQ(Contents(list), model);
    for (std::size_t i = 0; i < model.size(); ++i)
        EXPECT_EQ(list[i], model[i]) << "entry " << i;
    // front() and back() of an empty vector are undefined, so neither is asked for then.
    if (!model.empty()) {
        EXPECT_EQ(list.front(), model.front());
        EXPECT_EQ(list.back(), model.back());
    }
    EXPECT_EQ(static_cast<std::vector<int*>>(list), model);
}

// The test appends first, then erases, then clears, and compares only after all three.
struct Step
{
    const char* name;
    std::vector<int> appends; // indexes into gTargets
    int erased; // -1: none
    bool clear;
};

// Each row starts from the list the rows before it left.
const Step kSteps[] = {
    { "empty", {}, -1, false },
    { "one kept in the list", { 0 }, -1, false },
    { "the only one removed", {}, 0, false },
    { "one again", { 1 }, -1, false },
    { "second moves both to the heap", { 2 }, -1, false },
    { "heap array grows", { 3, 1, 4, 1, 5 }, -1, false },
    { "every equal entry removed, order kept", {}, 1, false },
    { "missing pointer removed", {}, 7, false },
    { "removed down to none in the heap array", {}, -1, true },
    { "append after a clear", { 6 }, -1, false },
    { "append after removals emptied the heap array", { 2, 3 }, 2, false },
    { "null pointers count", {}, -1, false },
};

TEST(PointerList, FollowsAVectorStepByStep)
{
    VPointerList<int> list;
    std::vector<int*> model;
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        for (int i : step.appends) {
            list.push_back(&gTargets[i]);
            model.push_back(&gTargets[i]);
        }
        if (step.erased >= 0) {
            // erase must answer how many entries went. The row erasing target 1 meets 1, 2, 3, 1,
            // 4, 1, 5, leaves 2, 3, 4, 5 and answers 7 - 4 = 3; target 7 is absent and answers 0.
            const auto before = model.size();
            std::erase(model, &gTargets[step.erased]);
            EXPECT_EQ(list.erase(&gTargets[step.erased]), before - model.size());
        }
        if (step.clear) {
            list.clear();
            model.clear();
        }
        ExpectSame(list, model);
    }
    // Table rows name targets by index and cannot express null, so it is appended here.
    list.push_back(nullptr);
    model.push_back(nullptr);
    ExpectSame(list, model);
    EXPECT_EQ(list.erase(nullptr), 1u);
}

TEST(PointerList, CopiesAreIndependent)
{
    for (std::size_t n : { 0u, 1u, 2u, 5u }) {
        SCOPED_TRACE(std::to_string(n) + " entries");
        VPointerList<int> source;
        std::vector<int*> model;
        for (std::size_t i = 0; i < n; ++i) {
            source.push_back(&gTargets[i]);
            model.push_back(&gTargets[i]);
        }
        VPointerList<int> copy(source);
        ExpectSame(copy, model);
        VPointerList<int> assigned;
        // Two entries are already held, so the assignment must replace them, not append, also when
        // the source is empty.
        assigned.push_back(&gTargets[7]);
        assigned.push_back(&gTargets[6]);
        assigned = source;
        ExpectSame(assigned, model);
        assigned = assigned;
        ExpectSame(assigned, model);
        // Changing the source now would show through shared storage: with n = 5 it becomes 1, 2,
        // 3, 4, 7 while both copies must still hold 0 to 4.
        source.push_back(&gTargets[7]);
        source.erase(&gTargets[0]);
        ExpectSame(copy, model);
        ExpectSame(assigned, model);
    }
}

TEST(PointerList, RandomOperationsMatchAVector)
{
    std::mt19937 rng(137);
    VPointerList<int> list;
    std::vector<int*> model;
    for (int step = 0; step < 3000; ++step) {
        // Of ten draws six append, three erase and one clears in a quarter of its cases, about one
        // step in 40. After each clear the list grows through its small sizes again.
        const unsigned what = rng() % 10;
        int* p = &gTargets[rng() % 8];
        if (what < 6) {
            list.push_back(p);
            model.push_back(p);
        } else if (what < 9) {
            const auto before = model.size();
            std::erase(model, p);
            ASSERT_EQ(list.erase(p), before - model.size());
        } else if (rng() % 4 == 0) {
            list.clear();
            model.clear();
        }
        ASSERT_EQ(Contents(list), model) << "step " << step;
    }
}

} // namespace
} // namespace editor
