// The model base: defaults without a source, index equality, find, compare, moveIndex, header
// values and mapping through chains of proxies.
#include "vork/model/model.h"

#include "test_models.h"
#include "vork/model/model_proxy.h"

#include <gtest/gtest.h>

using namespace vork;
using modeltest::ListModel;
using modeltest::Row;

namespace {

/// A model that only has rows and titles of its own.
class PlainModel : public Model
{
public:
    // Set apart from texts, so a model can have rows without text; such rows read as empty
    // strings.
    int rows = 0;
    std::vector<String> texts;
    int rowCount(const ModelIndex& = ModelIndex()) const override { return rows; }
    // Fixed at three, which makes 2 the last column that moveIndex can reach.
    int columnCount(const ModelIndex& = ModelIndex()) const override { return 3; }
    String columnTitle(int column, const ModelIndex& = ModelIndex()) const override
    {
        return String("col") + String::number(column);
    }
    String rowTitle(int row, const ModelIndex& = ModelIndex()) const override
    {
        return String("row") + String::number(row);
    }
    String text(const ModelIndex& index, int kind) const override
    {
        // The check is against texts and not rows, and the column plays no part: cells of one row
        // share their text.
        if (kind != RoleDisplay || index.row() < 0 || index.row() >= static_cast<int>(texts.size()))
            return String();
        return texts[index.row()];
    }
};

// Overrides nothing, so what it answers is the base class's own default.
class EmptyModel : public Model
{
};

struct EqualNode : ModelPrivate
{
    explicit EqualNode(int id)
        : id(id)
    {
    }
    // Compares by id and not by address, so two separate nodes can stand for the same place. A
    // node of another type makes the cast give null and counts as unequal.
    bool equals(const ModelPrivate& other) const override
    {
        auto* o = dynamic_cast<const EqualNode*>(&other);
        return o && o->id == id;
    }
    int id;
};

} // namespace

TEST(ModelDefaults, ModelWithoutSourceAnswersFixedDefaults)
{
    RefCountedGuardedPtr<Model> m(new EmptyModel);
    // Lies outside a model without rows on purpose: the defaults below answer without checking the
    // range.
    const ModelIndex any(4, 2);
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(m->columnCount(), 1);
    EXPECT_EQ(m->flags(any), 7u);
    EXPECT_EQ(m->columnSpan(any), 1);
    EXPECT_EQ(m->rowSpan(any), 1);
    EXPECT_TRUE(m->isExpanded(ModelIndex()));
    EXPECT_FALSE(m->isExpanded(any));
    EXPECT_TRUE(m->parent(any).isRoot());
    // The default index() leaves the parent out; the result equals a plain top-level index.
    EXPECT_EQ(m->index(3, 1, any), ModelIndex(3, 1));
    EXPECT_EQ(m->data(any, RoleDisplay).type(), Variant::Type::Null);
    EXPECT_EQ(m->text(any, RoleDisplay), String());
    EXPECT_FALSE(m->setData(any, RoleDisplay, Variant(1)));
    // Without a source a model is its own base, so mapping to the base changes nothing.
    EXPECT_EQ(m->baseModel(), m.get());
    EXPECT_EQ(m->mapToBase(any), any);
}

TEST(ModelDefaults, HeaderValuesComeFromTitles)
{
    RefCountedGuardedPtr<PlainModel> m(new PlainModel);
    // The column header uses only the column and the row header only the row; the 7 here and the 1
    // in the next check have no effect.
    EXPECT_EQ(m->headerData(ModelIndex(7, 2), RoleDisplay).toString(), String("col2"));
    EXPECT_EQ(m->rowHeaderData(ModelIndex(4, 1), RoleDisplay).toString(), String("row4"));
    EXPECT_EQ(m->headerData(ModelIndex(7, 2), RoleAltText).type(), Variant::Type::Null);
    EXPECT_EQ(m->rowHeaderData(ModelIndex(4, 1), RoleSortKey).type(), Variant::Type::Null);
}

TEST(ModelIndexTest, EqualityUsesNodeEquality)
{
    RCPtr<ModelPrivate> a(new EqualNode(1));
    RCPtr<ModelPrivate> b(new EqualNode(1));
    RCPtr<ModelPrivate> c(new EqualNode(2));
    EXPECT_EQ(ModelIndex(2, 3, a), ModelIndex(2, 3, b));
    EXPECT_FALSE(ModelIndex(2, 3, a) == ModelIndex(2, 3, c));
    // A node on one side only makes indexes unequal, even at the same row and column.
    EXPECT_FALSE(ModelIndex(2, 3, a) == ModelIndex(2, 3));
    EXPECT_FALSE(ModelIndex(2, 3) == ModelIndex(2, 4));
    EXPECT_TRUE(ModelIndex().isRoot());
    // A single -1 names a whole column and is still valid; with -1 on both sides it is the node
    // that makes the index valid.
    EXPECT_TRUE(ModelIndex(-1, 0).isValid());
    EXPECT_TRUE(ModelIndex(-1, -1, a).isValid());
}

TEST(ModelIndexTest, CopiesShareTheNode)
{
    RCPtr<ModelPrivate> node(new EqualNode(1));
    {
        ModelIndex a(1, 1, node);
        ModelIndex b = a;
        // One reference is the test's own and one each belongs to a and b. Giving b an index
        // without a node releases its share at once, and leaving the block releases that of a.
        EXPECT_EQ(node->referenceCount(), 3);
        b = ModelIndex(2, 2);
        EXPECT_EQ(node->referenceCount(), 2);
    }
    EXPECT_EQ(node->referenceCount(), 1);
}

// A match needs the whole text, so "ab" does not find "abc". Ignoring case, "ABC" stops at row 1,
// the first fit, though row 2 is the exact one.
TEST(ModelFind, CaseRules)
{
    RefCountedGuardedPtr<PlainModel> m(new PlainModel);
    m->rows = 3;
    m->texts = { "xyz", "abc", "ABC" };
    struct Case
    {
        const char* name;
        const char* text;
        bool caseSensitive;
        int row;
    };
    const Case cases[] = {
        { "sensitive exact", "ABC", true, 2 },
        { "sensitive lower", "abc", true, 1 },
        { "insensitive finds first", "ABC", false, 1 },
        { "prefix is no match", "ab", false, -1 },
        { "absent", "q", true, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModelIndex found = m->find(String(c.text), RoleDisplay, c.caseSensitive);
        EXPECT_EQ(found.row(), c.row);
        if (c.row >= 0)
            EXPECT_EQ(found.column(), 0);
        else
            EXPECT_TRUE(found.isRoot());
    }
}

TEST(ModelCompare, SortKeyFirstThenTextIgnoringCase)
{
    RefCountedGuardedPtr<PlainModel> m(new PlainModel);
    m->rows = 3;
    m->texts = { "beta", "ALPHA", "alpha" };
    EXPECT_GT(m->compare(ModelIndex(0, 0), ModelIndex(1, 0)), 0);
    EXPECT_EQ(m->compare(ModelIndex(1, 0), ModelIndex(2, 0)), 0);

    RefCountedGuardedPtr<ListModel> list(new ListModel);
    // Name and key disagree here: a comes before b by name, but key 5 is above key 2, so a
    // positive result can only come from the key.
    list->fill({ { "a", 5 }, { "b", 2 } });
    EXPECT_GT(list->compare(list->index(0, 0), list->index(1, 0)), 0); // by key, not by name
}

TEST(ModelMoveIndex, Cases)
{
    RefCountedGuardedPtr<PlainModel> m(new PlainModel);
    m->rows = 5;
    struct Case
    {
        const char* name;
        ModelIndex start;
        // The column step comes first, the reverse of the row-then-column order in ModelIndex.
        int dc, dr;
        bool ok;
        ModelIndex expected;
    };
    const Case cases[] = {
        { "cell down", { 1, 1 }, 0, 1, true, { 2, 1 } },
        { "cell right", { 1, 1 }, 1, 0, true, { 1, 2 } },
        { "past last row", { 4, 0 }, 0, 1, false, { 4, 0 } },
        { "past last column", { 1, 2 }, 1, 0, false, { 1, 2 } },
        { "above first row", { 0, 0 }, 0, -1, false, { 0, 0 } },
        { "whole row keeps column", { 2, -1 }, 5, 1, true, { 3, -1 } },
        { "whole column keeps row", { -1, 0 }, 2, 9, true, { -1, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // moveIndex writes into its argument, so each case works on a copy. After a refused move
        // the copy must still equal the start.
        ModelIndex i = c.start;
        // For a whole row the column step is ignored, so { 2, -1 } with steps 5 and 1 becomes { 3,
        // -1 }. For a whole column the row step of 9 is ignored too, though there are only five
        // rows.
        EXPECT_EQ(m->moveIndex(i, c.dc, c.dr), c.ok);
        EXPECT_EQ(i, c.expected);
    }
}

TEST(ModelChain, MapToModelAndBack)
{
    RefCountedGuardedPtr<ListModel> list(new ListModel);
    list->fill({ { "a", 1 }, { "b", 2 } });
    RefCountedGuardedPtr<ForwardingModelProxy> p1(new ForwardingModelProxy);
    RefCountedGuardedPtr<ForwardingModelProxy> p2(new ForwardingModelProxy);
    RefCountedGuardedPtr<ListModel> unrelated(new ListModel);
    p1->setSource(list.get());
    // Builds the chain p2, p1, list. Mapping from p2 has to pass through p1 to reach the list, and
    // both proxies keep row and column.
    p2->setSource(p1.get());
    const ModelIndex i(1, 0);
    EXPECT_EQ(p2->mapToModel(i, p2.get()), i);
    EXPECT_EQ(p2->mapToModel(i, list.get()), i);
    // A model that is not in the chain gives the root index, and for a selection an empty one.
    EXPECT_TRUE(p2->mapToModel(i, unrelated.get()).isRoot());
    EXPECT_EQ(p2->mapFromModel(list.get(), i), i);
    EXPECT_EQ(p2->baseModel(), list.get());
    EXPECT_EQ(p2->text(i, RoleDisplay), String("b"));
    EXPECT_EQ(p2->mapSelectionToModel(ModelSelection(i), list.get()), ModelSelection(i));
    EXPECT_TRUE(p2->mapSelectionToModel(ModelSelection(i), unrelated.get()).isEmpty());
}

// reset also announces changed(all) after its own signal. The notify calls only send: the list is
// empty, yet rows 1 to 2 are reported as inserted just as given.
TEST(ModelSignals, ResetAndNotifications)
{
    RefCountedGuardedPtr<ListModel> m(new ListModel);
    modeltest::SignalRecorder rec(*m);
    m->beginReset();
    m->reset();
    m->notifyRowsInserted(ModelIndex(), 1, 2);
    m->notifyColumnsRemoved(ModelIndex(), 0, 0);
    m->notifyDataChanged(ModelSelection(ModelIndex(1, 1)));
    EXPECT_EQ(rec.take(),
        (std::vector<std::string> { "aboutToReset", "reset", "changed(all)", "rowsInserted(root,1,2)",
            "columnsRemoved(root,0,0)", "changed(1,1)" }));
}

TEST(ModelSignals, RequestSelectionAsksForThatOneIndex)
{
    PlainModel model;
    model.rows = 4;
    struct Guard : GuardedObject
    {
    } guard;
    std::vector<ModelSelection> asked;
    const Model* from = nullptr;
    model.selectionRequested.connect(&guard, [&](const ModelSelection& s, Model* m) {
        asked.push_back(s);
        from = m;
    });
    model.requestSelection(model.index(2, 1));
    // Stops the test here if no signal came, since reading asked[0] of an empty vector would be
    // undefined.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(from, &model);
    ASSERT_EQ(asked[0].size(), 1);
    EXPECT_EQ(asked[0].at(0), model.index(2, 1));
    // The requested index is both the single entry and the current one, so a listener can use
    // either.
    EXPECT_EQ(asked[0].current(), model.index(2, 1));
}
