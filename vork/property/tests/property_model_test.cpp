// The property model: rows and flags, tree navigation, change signals, undo through the history,
// clearing, archive exchange and listener lifetime.
#include "vork/property/property_model.h"

#include <gtest/gtest.h>

#include "property_test_support.h"
#include "vork/undo/command_history.h"
#include "vork/xml/archive_xml.h"

namespace {

using namespace vork;
using proptest::FieldProperty;
using proptest::Widget;

using Log = std::vector<std::string>;

/// Logs a model's change signals as text.
struct SignalLog : GuardedObject
{
    explicit SignalLog(Model& m)
    {
        m.dataChanged.connect(
            this, [this](const ModelSelection& s) { log.push_back(s.isEmpty() ? "data" : "data cells"); });
        m.rowsInserted.connect(
            this, [this](const ModelIndex& p, int a, int b) { log.push_back(range("inserted", p, a, b)); });
        m.rowsRemoved.connect(
            this, [this](const ModelIndex& p, int a, int b) { log.push_back(range("removed", p, a, b)); });
    }
    static std::string range(const char* what, const ModelIndex& p, int a, int b)
    {
        return std::string(what) + (p.isValid() ? " child " : " root ") + std::to_string(a) + ".."
            + std::to_string(b);
    }
    Log take() { return std::exchange(log, {}); }
    Log log;
};

struct PropertyModelTest : ::testing::Test
{
    /// A property model over a widget: category "size" with width and height, category "look"
    /// with colour and, under it, the category "detail" with depth.
    void build()
    {
        size = model->category("size", "Size");
        width = new FieldProperty(&widget, "width", "Width", &history);
        height = new FieldProperty(&widget, "height", "Height", &history);
        model->addProperty(width, size);
        model->addProperty(height, size);
        look = model->category("look", "Look");
        colour = new FieldProperty(&widget, "colour", "Colour", &history);
        model->addProperty(colour, look);
        detail = new PropertyCategory("detail", "Detail");
        model->addProperty(detail, look);
        depth = new FieldProperty(&widget, "depth", "Depth", &history);
        model->addProperty(depth, detail);
        model->notifyAllChanged();
    }
    ModelIndex row(int r, const ModelIndex& parent = ModelIndex()) const
    {
        return model->index(r, 0, parent);
    }
    String cell(const ModelIndex& i, int column) const
    {
        return model->text(model->index(i.row(), column, model->parent(i)), RoleDisplay);
    }

    Widget widget;
    CommandHistory history;
    RefCountedGuardedPtr<PropertyModel> model { new PropertyModel };
    PropertyCategory* size = nullptr;
    PropertyCategory* look = nullptr;
    PropertyCategory* detail = nullptr;
    FieldProperty* width = nullptr;
    FieldProperty* height = nullptr;
    FieldProperty* colour = nullptr;
    FieldProperty* depth = nullptr;
};

TEST_F(PropertyModelTest, CategoryRows)
{
    build();
    const ModelIndex heading = row(0);
    EXPECT_EQ(model->flags(heading), 29u);
    EXPECT_EQ(model->text(heading, RoleDisplay), "Size");
    EXPECT_EQ(model->text(model->index(0, 1), RoleDisplay), "");
    EXPECT_EQ(model->columnSpan(model->index(0, 0)), 2);
    EXPECT_EQ(model->columnSpan(model->index(0, 1)), 0);
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_TRUE(model->isExpanded(heading));
    model->setExpanded(heading, false);
    EXPECT_FALSE(size->isExpanded());
    EXPECT_TRUE(model->isExpanded(ModelIndex())); // no property
}

TEST_F(PropertyModelTest, FlagsOfValueRows)
{
    build();
    struct Case
    {
        const char* name;
        bool editable;
        bool setValue;
        std::uint32_t flags;
    };
    for (const Case& c :
        { Case { "editable_default", true, false, 15 }, Case { "editable_set", true, true, 7 },
            Case { "read_only_default", false, false, 13 }, Case { "read_only_set", false, true, 5 } }) {
        SCOPED_TRACE(c.name);
        width->editable = c.editable;
        widget.set.clear();
        if (c.setValue)
            widget.set.insert("width");
        EXPECT_EQ(model->flags(row(0, row(0))), c.flags);
        EXPECT_EQ(model->columnSpan(row(0, row(0))), 1);
    }
    EXPECT_EQ(model->flags(row(9)), 0u);
    EXPECT_EQ(model->flags(model->index(-1, 0)), 0u);
}

TEST_F(PropertyModelTest, WeakProxyRowSpansLikeAHeading)
{
    RefCountedGuardedPtr<FieldProperty> target(new FieldProperty(&widget, "x", "X"));
    widget.set.insert("x");
    model->addProperty(new PropertyWeakProxy(target.get()));
    // not a category by isCategory, but a category object for spans
    EXPECT_EQ(model->flags(row(0)), 7u);
    EXPECT_EQ(model->columnSpan(model->index(0, 0)), 2);
    EXPECT_EQ(model->columnSpan(model->index(0, 1)), 0);
    EXPECT_EQ(model->text(model->index(0, 1), RoleDisplay), "0");
    target = nullptr;
    EXPECT_EQ(model->flags(row(0)), 13u); // empty and read-only once the target is gone
    EXPECT_EQ(model->text(model->index(0, 0), RoleDisplay), "");
}

TEST_F(PropertyModelTest, TreeNavigation)
{
    build();
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->rowCount(model->index(-1, 0)), 2); // a negative row means the root
    const ModelIndex sizeRow = row(0);
    const ModelIndex lookRow = row(1);
    EXPECT_EQ(model->rowCount(sizeRow), 2);
    EXPECT_EQ(model->rowCount(lookRow), 2);
    EXPECT_TRUE(model->hasChildren(lookRow));
    EXPECT_FALSE(model->hasChildren(row(0, sizeRow)));
    EXPECT_FALSE(model->hasChildren(ModelIndex()));
    EXPECT_TRUE(model->canHaveChildren(row(0, sizeRow)));
    EXPECT_EQ(model->rowCount(row(7)), 0);

    const ModelIndex detailRow = row(1, lookRow);
    const ModelIndex depthRow = row(0, detailRow);
    EXPECT_EQ(model->propertyAt(sizeRow), size);
    EXPECT_EQ(model->propertyAt(row(1, sizeRow)), height);
    EXPECT_EQ(model->propertyAt(detailRow), detail);
    EXPECT_EQ(model->propertyAt(depthRow), depth);
    EXPECT_EQ(model->propertyAt(ModelIndex()), nullptr);

    // parent() walks back up, keeping the column
    EXPECT_EQ(model->parent(ModelIndex(0, 1, depthRow.node())), ModelIndex(1, 1, detailRow.node()));
    EXPECT_EQ(model->parent(depthRow), detailRow);
    EXPECT_EQ(model->parent(detailRow), lookRow);
    EXPECT_EQ(model->parent(lookRow), ModelIndex());
    EXPECT_EQ(model->parent(ModelIndex()), ModelIndex());

    EXPECT_EQ(model->text(depthRow, RoleDisplay), "Depth");
    EXPECT_EQ(model->text(depthRow, RoleDescription), "The Depth of the widget");
    EXPECT_EQ(model->text(model->index(0, 1, detailRow), RoleDescription), "The Depth of the widget");
    EXPECT_EQ(model->text(model->index(0, 2, detailRow), RoleDisplay), "");
    EXPECT_EQ(model->text(depthRow, RoleSortKey), "");
}

TEST_F(PropertyModelTest, CategoryIsMadeOnce)
{
    SignalLog sig(*model);
    PropertyCategory* a = model->category("size", "Size");
    PropertyCategory* b = model->category("size", "Other label");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->label(), "Size");
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_TRUE(sig.take().empty()); // adding announces nothing by itself
    // a plain property of that name is not a category
    model->addProperty(new FieldProperty(&widget, "speed", "Speed"));
    EXPECT_NE(model->category("speed", "Speed"), nullptr);
    EXPECT_EQ(model->rowCount(), 3);
}

TEST_F(PropertyModelTest, UnknownCategoryFilesUnderTheRoot)
{
    RefCountedGuardedPtr<PropertyCategory> stray(new PropertyCategory("stray", "Stray"));
    model->addProperty(new FieldProperty(&widget, "x", "X"), stray.get());
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->text(row(0), RoleDisplay), "X");
}

TEST_F(PropertyModelTest, ValueEditsAreUndoneThroughTheHistory)
{
    build();
    SignalLog sig(*model);
    std::vector<Property*> changed;
    model->propertyChangedSignal.connect(nullptr, [&](Property* p) {
        changed.push_back(p);
        sig.log.push_back("property");
    });
    const ModelIndex widthValue = model->index(0, 1, row(0));
    EXPECT_EQ(model->text(widthValue, RoleDisplay), "0");

    model->propertyAt(widthValue)->setValueText("120");
    EXPECT_EQ(widget.values["width"], 120);
    EXPECT_EQ(model->text(widthValue, RoleDisplay), "120");
    EXPECT_EQ(sig.take(), (Log { "property", "data" }));
    EXPECT_EQ(changed, (std::vector<Property*> { width }));
    EXPECT_EQ(history.commandCount(), 1);
    EXPECT_EQ(model->flags(widthValue), 7u); // set, no longer default

    model->propertyAt(widthValue)->setValue(Variant(std::int32_t(80)));
    model->propertyAt(widthValue)->setValue(Variant(std::int32_t(80))); // unchanged: no step
    EXPECT_EQ(history.commandCount(), 2);
    sig.take();

    history.undo();
    EXPECT_EQ(model->text(widthValue, RoleDisplay), "120");
    EXPECT_EQ(sig.take(), (Log { "property", "data" }));
    history.undo();
    EXPECT_EQ(model->text(widthValue, RoleDisplay), "0");
    EXPECT_EQ(model->flags(widthValue), 15u); // back to the default
    history.setPosition(2);
    EXPECT_EQ(model->text(widthValue, RoleDisplay), "80");
    EXPECT_EQ(changed.size(), 6u);
}

TEST_F(PropertyModelTest, ClearRemovesEveryRowAndStopsListening)
{
    RefCountedGuardedPtr<FieldProperty> kept(new FieldProperty(&widget, "a", "A"));
    model->addProperty(kept.get());
    model->addProperty(new FieldProperty(&widget, "b", "B"));
    model->addProperty(new FieldProperty(&widget, "c", "C"));
    EXPECT_TRUE(kept->isListening(model.get()));
    const int refs = kept->referenceCount();
    SignalLog sig(*model);
    model->clear();
    EXPECT_EQ(sig.take(), (Log { "removed root 0..2", "data" }));
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(kept->referenceCount(), refs - 1);
    EXPECT_FALSE(kept->isListening(model.get()));
    kept->notifyChanged();
    EXPECT_TRUE(sig.take().empty());
    model->clear();
    EXPECT_TRUE(sig.take().empty());
}

TEST_F(PropertyModelTest, StaleIndexesAfterClearAreHarmless)
{
    build();
    const ModelIndex depthRow = row(0, row(1, row(1)));
    model->clear();
    EXPECT_EQ(model->parent(depthRow), ModelIndex());
    EXPECT_EQ(model->propertyAt(depthRow), depth); // the index keeps its node alive
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(PropertyModelTest, PropertiesOutlivingTheModelDoNotCallIt)
{
    RefCountedGuardedPtr<FieldProperty> survivor(new FieldProperty(&widget, "a", "A"));
    RefCountedGuardedPtr<FieldProperty> nested(new FieldProperty(&widget, "b", "B"));
    PropertyCategory* cat = model->category("c", "C");
    model->addProperty(survivor.get(), cat);
    model->addProperty(nested.get(), survivor.get());
    const PropertyModel* dead = model.get();
    model = nullptr;
    EXPECT_FALSE(survivor->isListening(dead));
    EXPECT_FALSE(nested->isListening(dead));
    survivor->notifyChanged();
    nested->notifyChanged();
}

/// A listener that destroys the model while a property is telling it about a change.
TEST_F(PropertyModelTest, ModelDestroyedDuringNotification)
{
    RefCountedGuardedPtr<FieldProperty> p(new FieldProperty(&widget, "a", "A"));
    model->addProperty(p.get());
    SignalLog sig(*model);
    model->propertyChangedSignal.connect(nullptr, [&](Property*) { model = nullptr; });
    p->notifyChanged();
    EXPECT_FALSE(model);
    EXPECT_TRUE(sig.log.empty());
    p->notifyChanged();
}

TEST_F(PropertyModelTest, ArchiveRoundTrip)
{
    build();
    width->setValueText("640");
    depth->setValueText("3");
    // height and colour keep their defaults: not written
    String xml;
    {
        ArchiveXml out(0);
        out.beginGroup(L"properties");
        model->serialize(out);
        out.endGroup();
        xml = out.toString(false);
    }
    EXPECT_NE(xml.find("<width value=\"640\"/>"), String::npos) << xml;
    EXPECT_NE(xml.find("<depth value=\"3\"/>"), String::npos) << xml;
    EXPECT_EQ(xml.find("height"), String::npos) << xml;
    EXPECT_EQ(xml.find("colour"), String::npos) << xml;

    // read into a model over a fresh widget whose height was set before
    Widget fresh;
    fresh.values["height"] = 5;
    fresh.set.insert("height");
    CommandHistory freshHistory;
    RefCountedGuardedPtr<PropertyModel> other(new PropertyModel);
    PropertyCategory* s = other->category("size", "Size");
    other->addProperty(new FieldProperty(&fresh, "width", "Width", &freshHistory), s);
    other->addProperty(new FieldProperty(&fresh, "height", "Height", &freshHistory), s);
    PropertyCategory* l = other->category("look", "Look");
    auto* d = new PropertyCategory("detail", "Detail");
    other->addProperty(d, l);
    other->addProperty(new FieldProperty(&fresh, "depth", "Depth", &freshHistory), d);
    ArchiveXml in(ArchiveLoad);
    ASSERT_TRUE(in.fromString(xml).ok);
    ASSERT_TRUE(in.beginGroup(L"properties"));
    other->serialize(in);
    in.endGroup();
    EXPECT_EQ(fresh.values["width"], 640);
    EXPECT_EQ(fresh.values["depth"], 3);
    EXPECT_EQ(fresh.values["height"], 5);
    // a property without a group is left alone; one whose group has no value becomes default
    EXPECT_EQ(fresh.set, (std::set<std::string> { "depth", "height", "width" }));
    // the read values are undoable steps like any edit
    EXPECT_EQ(freshHistory.commandCount(), 2);
}

TEST_F(PropertyModelTest, EditorsComeFromTheProperty)
{
    build();
    EXPECT_TRUE(model->wantsSourceIndexes());
    EditorAlignment align;
    EXPECT_EQ(model->createEditor(nullptr, model.get(), model->index(0, 1, row(0)), align, nullptr), nullptr);
    EXPECT_EQ(width->editorsMade, 1);
    EXPECT_EQ(model->createEditor(nullptr, model.get(), row(5), align, nullptr), nullptr);
    model->destroyEditor(nullptr, model.get(), row(5), align, nullptr);
    EXPECT_EQ(PropertyModel::multipleValuesText(), "{Multiple}");
}

} // namespace
