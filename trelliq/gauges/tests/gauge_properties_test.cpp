// Properties as the property panel edits them: one undo step per changed value, combined editing of
// several objects, the error report of a refused edit, and the lists with their categories.
#include "trelliq/gauges/gauge_properties.h"
#include "trelliq/gauges/page_properties.h"

#include <gtest/gtest.h>

#include "trelliq/gauges/gauge_model.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/ui/scripted_ui.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/exception.h"
#include "vork/undo/command_history.h"

namespace {

// Turns the library's string into UTF-8, so that expectations can compare it with plain literals
// and a failure prints readable text.
std::string U(const vork::String& s)
{
    return vork::toUtf8(s);
}

/// An edited object over one setup item: its text is VID_NAME; the setter also writes VID_TAGS and
/// refuses the text "bad".
class Named : public vork::GuardedObject
{
public:
    explicit Named(SetupItemPtr item)
        : item_(std::move(item))
    {
    }
    // Reads the store on each call and caches nothing, so an undo in the setup shows up in the
    // next text() without a refresh.
    vork::String text() const { return item_->getString(VID_NAME); }
    void setText(const vork::String& text)
    {
        // The refusal comes before the first write. A refused edit therefore leaves both values as
        // they were, and the tests can expect the old text and no new undo step.
        if (text == "bad")
            throw std::runtime_error("The text is refused.");
        item_->insertUtf16(VID_NAME, text);
        // The second write is there so that one edit touches two store values. "Water" stores
        // VID_NAME "Water" and VID_TAGS "Water;copy", and the tests expect a single undo step for
        // the pair.
        item_->insertUtf16(VID_TAGS, text + ";copy");
    }

private:
    SetupItemPtr item_;
};

// Fixture with a fresh setup whose changes go to a command history owned by the test. Tests create
// Named objects with object(), wrap them with textProperty() and measure each edit by how far
// steps() moves.
class PropertyEdits : public ::testing::Test
{
protected:
    PropertyEdits() { setup->setUndoHandler(&history); }
    // history is declared after setup, so it is destroyed first. Clearing the handler here keeps
    // the setup from pointing at a history that is already gone while the setup itself is torn
    // down.
    ~PropertyEdits() override { setup->setUndoHandler(nullptr); }

    // Adds one item to the setup and wraps it. Adding goes through the undo handler as well, which
    // is why the tests take their baseline from steps() after creating their objects.
    std::unique_ptr<Named> object(const char* text)
    {
        // Declared outside the inner block because the item is still needed after the undo scope
        // has closed. The scope ends before the object is handed out, so later edits are not made
        // inside it.
        SetupItemPtr item;
        {
            SetupUndoScope scope(*setup, vork::String("add"));
            item = setup->setupItem()->appendChild(TID_OUTPUT);
            item->insertUtf16(VID_NAME, vork::String(text));
        }
        return std::make_unique<Named>(item);
    }
    // Builds a new property with a description of its own on each call, so two calls for the same
    // object give two independent properties. The object is passed as owner and is also captured
    // by reference in both accessors, so the Named must outlive each read or write that reaches
    // them.
    std::shared_ptr<GaugePropertyT<vork::String>> textProperty(Named& named, const char* group = "design",
        const char* caption = "Design")
    {
        auto info = std::make_shared<PropInfo>();
        info->key = vork::String("test/text");
        info->groupKey = vork::String(group);
        info->groupCaption = vork::String(caption);
        return std::make_shared<GaugePropertyT<vork::String>>(info, GaugePropertyKind::Text, setup.get(), &named,
            [&named] { return named.text(); }, [&named](const vork::String& v) { named.setText(v); });
    }
    // Number of commands in the history. Tests compare differences rather than absolute counts,
    // since object() changes the setup too.
    int steps() const { return history.commandCount(); }

    std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    vork::CommandHistory history;
};

// The rows run in order on one property, so each starts from the text the row before it left.
// After "Water" is committed, typing "Water" again adds nothing, while "water" differs in case and
// adds a step.
TEST_F(PropertyEdits, OnlyAChangedTextMakesOneStep)
{
    auto named = object("Oil");
    auto property = textProperty(*named);
    struct Case
    {
        const char* typed;
        int newSteps;
        const char* after;
    } cases[] = {
        { "Oil", 0, "Oil" }, // the same text again
        { "Water", 1, "Water" }, // two store values, one step
        { "Water", 0, "Water" },
        { "water", 1, "water" }, // case counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const int before = steps();
        property->commitText(vork::String(c.typed));
        EXPECT_EQ(steps(), before + c.newSteps);
        EXPECT_EQ(U(named->text()), c.after);
    }
    // Takes back only the last change, "water", so the object returns to "Water". The property's
    // editor text must follow, although nothing was committed through the property.
    history.undo();
    EXPECT_EQ(U(named->text()), "Water");
    EXPECT_EQ(U(property->editorText().text), "Water");
}

// With "Oil", "Fuel" and "Oil" the combined property has no common text, so the editor gets empty
// text and a hint instead. Once the objects agree, the text returns and the hint disappears.
TEST_F(PropertyEdits, ObjectsThatDifferShowTheHintAndOneCommitWritesThemAll)
{
    auto a = object("Oil");
    auto b = object("Fuel");
    auto c = object("Oil");
    // The property that combine() is called on only starts the combination. The objects edited are
    // those in the list, which is why a's property appears there as well.
    std::shared_ptr<GaugeProperty> multi
        = textProperty(*a)->combine({ textProperty(*a), textProperty(*b), textProperty(*c) });
    ASSERT_TRUE(multi);
    EXPECT_FALSE(multi->isUniform());
    EXPECT_EQ(U(multi->editorText().text), "");
    EXPECT_EQ(U(multi->editorText().hint), "{Multiple}");

    // The commit must be compared with each object and not just with the first one. Typing "Oil"
    // matches a and c but not b, so it still has to write, and it costs one step.
    int before = steps();
    multi->commitText(vork::String("Oil")); // the first object's own text: only b changes
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(U(b->text()), "Oil");
    EXPECT_TRUE(multi->isUniform());
    EXPECT_EQ(U(multi->editorText().text), "Oil");
    EXPECT_EQ(U(multi->editorText().hint), "");

    before = steps();
    multi->commitText(vork::String("Water"));
    EXPECT_EQ(steps(), before + 1);
    for (Named* n : { a.get(), b.get(), c.get() })
        EXPECT_EQ(U(n->text()), "Water");
    // All three objects already hold "Water", so the repeated commit leaves the count at the one
    // step made since the last baseline.
    multi->commitText(vork::String("Water"));
    EXPECT_EQ(steps(), before + 1);

    // Only the "Water" step is undone. b therefore returns to "Oil", which the earlier commit gave
    // it, and not to its first text "Fuel".
    history.undo(); // one step takes back every object
    for (Named* n : { a.get(), b.get(), c.get() })
        EXPECT_EQ(U(n->text()), "Oil");
}

// Combining a property with an already combined one must give a flat list of single parts, so that
// one commit reaches each object directly. A description flagged SingleObjectOnly refuses to
// combine at all.
TEST_F(PropertyEdits, CombinedPropertiesFlattenAndSingleObjectOnesDoNotCombine)
{
    auto a = object("Oil");
    auto b = object("Fuel");
    auto c = object("Water");
    std::shared_ptr<GaugeProperty> pair = textProperty(*b)->combine({ textProperty(*b), textProperty(*c) });
    ASSERT_TRUE(pair);
    std::shared_ptr<GaugeProperty> all = textProperty(*a)->combine({ textProperty(*a), pair });
    ASSERT_TRUE(all);
    // The parts are visible only on the concrete type, hence the cast. The list holds a's property
    // and a pair of two, which gives 1 + 2 = 3 parts; a nested pair kept whole would give 2.
    const auto* flat = dynamic_cast<MultiGaugeProperty<vork::String>*>(all.get());
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->parts().size(), 3u) << "the nested combination adds its parts";
    const int before = steps();
    all->commitText(vork::String("Brake"));
    EXPECT_EQ(steps(), before + 1);
    for (Named* n : { a.get(), b.get(), c.get() })
        EXPECT_EQ(U(n->text()), "Brake");

    auto single = textProperty(*a);
    // Copies the description before setting the flag, so that the restriction applies to the new
    // property alone and the one it was copied from can still combine.
    auto info = std::make_shared<PropInfo>(single->info());
    info->flags |= PropInfo::SingleObjectOnly;
    auto lone = std::make_shared<GaugePropertyT<vork::String>>(info, GaugePropertyKind::Text, setup.get(), a.get(),
        [&a] { return a->text(); }, [&a](const vork::String& v) { a->setText(v); });
    EXPECT_FALSE(info->combinesObjects());
    EXPECT_EQ(lone->combine({ lone, textProperty(*b) }), nullptr);
    EXPECT_TRUE(PropInfo().combinesObjects()) << "descriptions combine by default";
}

// A combined property can die in two ways, and the two are told apart: its list goes and detaches
// it, or one of its objects is destroyed while the property itself stays attached.
TEST_F(PropertyEdits, ACombinedPropertyLivesWhileItsListAndEveryObjectDo)
{
    auto a = object("Oil");
    auto b = object("Fuel");
    std::shared_ptr<GaugeProperty> both = textProperty(*a)->combine({ textProperty(*a), textProperty(*b) });
    ASSERT_TRUE(both);
    EXPECT_TRUE(both->isAlive());
    {
        // Before it joins a list the property is already alive. The list detaches it on
        // destruction, even though the test still holds a shared pointer and both objects still
        // exist.
        Properties list(setup.get());
        list.add(both);
        EXPECT_TRUE(both->isAlive());
    }
    EXPECT_TRUE(both->isDetached());
    EXPECT_FALSE(both->isAlive()) << "detached with its list";

    // This pair never joins a list, so isDetached() stays false. Destroying b alone must make
    // isAlive() false, although a is still there.
    std::shared_ptr<GaugeProperty> pair = textProperty(*a)->combine({ textProperty(*a), textProperty(*b) });
    b.reset();
    EXPECT_FALSE(pair->isDetached());
    EXPECT_FALSE(pair->isAlive()) << "one of its objects went";
}

// A number field given a text that does not read as one: refused with one box naming the text and
// the field, nothing written, and the editor told to show the value held again; a read-only
// property says nothing.
TEST_F(PropertyEdits, ATextThatDoesNotReadIsRefusedWithAMessageAndTheValueKept)
{
    auto info = std::make_shared<PropInfo>();
    info->key = vork::String("gauge/endValue");
    info->label = vork::String("End Value");
    // The value lives in a local variable rather than in the setup, so the test sees directly
    // whether the setter ran. The Named object serves only as the owner whose lifetime guards the
    // property.
    double held = 10.0;
    auto owner = object("Bar");
    auto number = std::make_shared<GaugePropertyT<double>>(info, GaugePropertyKind::Real, setup.get(), owner.get(),
        [&held] { return held; }, [&held](const double& v) { held = v; });
    // The read-only property shares the same value but has no setter. Its commit must end before
    // reaching a write, a message or a refresh.
    auto fixed = std::make_shared<GaugePropertyT<double>>(info, GaugePropertyKind::ReadOnlyText, setup.get(), owner.get(),
        [&held] { return held; }, nullptr);
    struct Case
    {
        const char* typed;
        std::shared_ptr<GaugePropertyT<double>> property;
        std::vector<std::string> said;
        int refreshes;
        double after;
    };
    // A refusal and a successful write both emit one change signal, the refusal so that the editor
    // drops the typed text. Only the read-only row emits none. "12.5" comes last because it
    // changes the shared value that the earlier rows expect to be 10.
    const Case cases[] = {
        { "abc", number, { "\"abc\" is not a value for End Value: it keeps its value." }, 1, 10.0 },
        { "", number, { "\"\" is not a value for End Value: it keeps its value." }, 1, 10.0 },
        { "x12", number, { "\"x12\" is not a value for End Value: it keeps its value." }, 1, 10.0 },
        { "abc", fixed, {}, 0, 10.0 },
        { "12.5", number, {}, 1, 12.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.property == fixed ? " (read-only)" : ""));
        // Each row gets its own scripted interface, so texts() holds just the messages of that row
        // and can be compared as a whole list.
        platform::ui::ScriptedUi ui;
        int refreshes = 0;
        vork::Connection connection = c.property->changed.connect(
            static_cast<const vork::GuardedObject*>(nullptr), [&] { ++refreshes; });
        EXPECT_NO_THROW(c.property->commitText(vork::String(c.typed)));
        EXPECT_EQ(ui.texts(), c.said);
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_DOUBLE_EQ(held, c.after);
        // The property outlives this pass of the loop but the counter does not. Without the
        // disconnect, the next commit on the same property would call a handler that refers to a
        // dead local.
        connection.disconnect();
    }
}

// Parts must agree in both kind and value type, because one typed text is read once for all of
// them in one way. A mismatch or a null entry gives a null result and no partial combination.
TEST_F(PropertyEdits, PropertiesOfAnotherKindOrValueTypeDoNotCombine)
{
    auto a = object("Oil");
    auto b = object("Fuel");
    auto text = textProperty(*a);
    // All the properties here carry the same description contents, so the refusals below can come
    // only from the kind, the value type or the missing entry.
    auto info = std::make_shared<PropInfo>(text->info());
    auto readOnly = std::make_shared<GaugePropertyT<vork::String>>(info, GaugePropertyKind::ReadOnlyText, setup.get(),
        b.get(), [&b] { return b->text(); }, [&b](const vork::String& v) { b->setText(v); });
    auto number = std::make_shared<GaugePropertyT<double>>(
        info, GaugePropertyKind::Real, setup.get(), b.get(), [] { return 1.0; }, [](const double&) {});
    EXPECT_TRUE(text->combine({ text, textProperty(*b) })) << "the same kind and value type";
    EXPECT_EQ(text->combine({ text, readOnly }), nullptr) << "another kind";
    EXPECT_EQ(text->combine({ text, number }), nullptr) << "another value type";
    EXPECT_EQ(text->combine({ text, nullptr }), nullptr) << "no property";
}

// An exception from the setter must not escape commitText(). It becomes one message and one change
// signal, the undo scope is closed again, and both objects keep their texts.
TEST_F(PropertyEdits, ARefusedEditIsReportedOnceAndTheRealValueShown)
{
    auto a = object("Oil");
    auto b = object("Fuel");
    auto single = textProperty(*a);
    std::shared_ptr<GaugeProperty> multi = single->combine({ textProperty(*a), textProperty(*b) });
    // Runs the same checks on a single and on a combined property. For the pair, the message must
    // still appear once and not once per object. The raw pointers stay valid because single and
    // multi hold both properties throughout the loop.
    for (GaugeProperty* property : { static_cast<GaugeProperty*>(single.get()), multi.get() }) {
        SCOPED_TRACE(U(property->valueText()));
        platform::ui::ScriptedUi ui;
        int refreshes = 0;
        vork::Connection c = property->changed.connect(
            static_cast<const vork::GuardedObject*>(nullptr), [&] { ++refreshes; });
        const int before = steps();
        EXPECT_NO_THROW(property->commitText(vork::String("bad")));
        EXPECT_EQ(ui.texts(), std::vector<std::string> { "The text is refused." });
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(steps(), before);
        EXPECT_EQ(U(a->text()), "Oil");
        EXPECT_EQ(U(b->text()), "Fuel");
        // An insert left open by the exception would make later edits part of the refused one, so
        // the setup must be back outside its insert state.
        EXPECT_FALSE(setup->isInInsert());
        c.disconnect();
    }
    // the programmatic path still passes the refusal to its caller
    EXPECT_THROW(single->setValueText(vork::String("bad")), std::runtime_error);
}

// NaN stands for "no number" in an optional property. Since NaN never equals itself, a plain
// comparison would see a change on each repeated commit of an empty text, so these tests count the
// writes exactly.
TEST_F(PropertyEdits, AnEmptyOptionalNumberDiffersFromEveryNumber)
{
    auto a = object("Oil");
    auto b = object("Fuel");
    double valueA = std::nan("");
    double valueB = 2.5;
    int writesA = 0;
    int writesB = 0;
    GaugePropertyPolicy<double> optional;
    optional.optional = true;
    auto info = std::make_shared<PropInfo>();
    info->key = vork::String("test/number");
    // The properties get no setup, so there is no undo step to count and the setter's own counter
    // takes that place. Values and counters are captured by reference and must outlive the
    // properties.
    auto number = [&](Named& named, double& value, int& writes) {
        return std::make_shared<GaugePropertyT<double>>(info, GaugePropertyKind::Real, nullptr, &named,
            [&value] { return value; },
            [&value, &writes](const double& v) {
                value = v;
                ++writes;
            },
            optional);
    };
    auto propertyA = number(*a, valueA, writesA);
    auto propertyB = number(*b, valueB, writesB);

    // The rows build on each other, beginning with an empty value. Blank text counts as empty, so
    // " " after "" writes nothing, whereas "0" is a real number and differs from empty.
    struct Case
    {
        const char* typed;
        int writes;
        const char* shown;
    } cases[] = {
        { "", 0, "" }, // still empty
        { "2.5", 1, "2.5" },
        { "2.5", 0, "2.5" },
        { "", 1, "" }, // emptied again
        { " ", 0, "" },
        { "0", 1, "0" },
        { "-1", 1, "-1" },
        { "", 1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.typed + "'");
        writesA = 0;
        propertyA->commitText(vork::String(c.typed));
        EXPECT_EQ(writesA, c.writes);
        EXPECT_EQ(U(propertyA->valueText()), c.shown);
    }

    struct Pair
    {
        double a;
        double b;
        bool same;
    } pairs[] = {
        { std::nan(""), std::nan(""), true },
        { std::nan(""), 1.0, false },
        { 1.0, std::nan(""), false },
        { 1.0, 1.0, true },
        { 1.0, 2.0, false },
        { 0.0, -0.0, true },
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::to_string(p.a) + " vs " + std::to_string(p.b));
        valueA = p.a;
        valueB = p.b;
        // The comparison is checked in both directions because it must be symmetric: empty against
        // 1.0 and 1.0 against empty are both different, while two empty values are the same.
        EXPECT_EQ(propertyA->sameValue(*propertyB), p.same);
        EXPECT_EQ(propertyB->sameValue(*propertyA), p.same);
    }

    // an empty object and one with a number: only the empty one takes the number
    valueA = std::nan("");
    valueB = 2.5;
    std::shared_ptr<GaugeProperty> pair = propertyA->combine({ propertyA, propertyB });
    ASSERT_TRUE(pair);
    EXPECT_FALSE(pair->isUniform());
    writesA = writesB = 0;
    // The second object already holds 2.5, so just the first one is written. Clearing the pair
    // afterwards has to write both, since each then holds a number.
    pair->commitText(vork::String("2.5"));
    EXPECT_EQ(writesA, 1);
    EXPECT_EQ(writesB, 0);
    EXPECT_EQ(valueA, 2.5);
    EXPECT_TRUE(pair->isUniform());
    writesA = writesB = 0;
    pair->commitText(vork::String(""));
    EXPECT_EQ(writesA, 1);
    EXPECT_EQ(writesB, 1);
    EXPECT_TRUE(std::isnan(valueA) && std::isnan(valueB));
    EXPECT_TRUE(pair->isUniform());
    writesA = writesB = 0;
    pair->commitText(vork::String(""));
    EXPECT_EQ(writesA + writesB, 0) << "both already empty";
}

// Properties stay in the order they were added, while the categories gather them by group key.
// Four properties with the keys design, layout, design and Design give three categories, since the
// key is compared with case and the label plays no part.
TEST_F(PropertyEdits, ListsKeepTheOrderAndFileCategoriesByExactKey)
{
    auto named = object("Oil");
    std::shared_ptr<GaugeProperty> kept;
    {
        Properties list(setup.get());
        const char* groups[][2]
            = { { "design", "Design" }, { "layout", "Layout" }, { "design", "Other label" }, { "Design", "Design" } };
        for (const auto& g : groups)
            list.add(textProperty(*named, g[0], g[1]));
        ASSERT_EQ(list.size(), 4u);
        const std::vector<Properties::Category>& categories = list.categories();
        ASSERT_EQ(categories.size(), 3u);
        EXPECT_EQ(U(categories[0].key), "design");
        EXPECT_EQ(U(categories[0].label), "Design"); // the first label stays
        // The third property carries the label "Other label" but shares the key, so it joins the
        // first category behind property 0. The category holds plain pointers to properties that
        // the list owns.
        EXPECT_EQ(categories[0].properties,
            (std::vector<GaugeProperty*> { list.list()[0].get(), list.list()[2].get() }));
        EXPECT_EQ(U(categories[1].key), "layout");
        EXPECT_EQ(U(categories[2].key), "Design"); // differs only in case: a node of its own
        EXPECT_EQ(categories[2].properties, (std::vector<GaugeProperty*> { list.list()[3].get() }));
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(U(list.list()[i]->info().groupKey), groups[i][0]);

        // a list sharing a property of another does not detach it
        { Properties shared(setup.get()); shared.add(list.list()[1], false); }
        EXPECT_TRUE(list.list()[1]->isAlive());
        // Keeps one property beyond the life of its list, as an open editor might. The shared
        // pointer keeps the object in memory but does not keep it usable.
        kept = list.list()[0];
    }
    // the list went: the property an editor still holds is detached
    EXPECT_TRUE(kept->isDetached());
    EXPECT_FALSE(kept->isAlive());
    EXPECT_TRUE(kept->isReadOnly());
    EXPECT_EQ(U(named->text()), "Oil");
    // Writing to a detached property is silently ignored, while reading its value throws. The
    // object behind it is still alive here, so the unchanged text shows that it is the detachment
    // that stops the write.
    kept->commitText(vork::String("Water"));
    EXPECT_EQ(U(named->text()), "Oil");
    try {
        kept->valueText();
        ADD_FAILURE() << "no exception";
    } catch (const vork::ObjectExpiredException& e) {
        EXPECT_EQ(U(e.message()), "Object Expired");
    }
}

// Collects the keys in list order, so that one comparison checks both which rows exist and how
// they are arranged.
std::vector<std::string> keysOf(const Properties& list)
{
    std::vector<std::string> keys;
    for (const auto& property : list.list())
        keys.push_back(U(property->key()));
    return keys;
}

// Which rows a page shows depends on the page: page 6 has on-change triggers and no splash
// duration, page 253 the reverse. The properties write through to the page and die with the list
// they were built into.
TEST_F(PropertyEdits, PagePropertiesFollowTheirScreen)
{
    ScreenPage* onChange = setup->screen().page(6);
    ASSERT_TRUE(onChange);
    std::shared_ptr<GaugeProperty> triggers;
    {
        Properties list(setup.get());
        buildPageProperties(*onChange, list);
        EXPECT_EQ(keysOf(list),
            (std::vector<std::string> { "screen/screenId", "screen/name", "screen/colour", "screen/tags",
                "screen/favourite", "screen/onChangeTriggers", "screen/defaultBgColour", "screen/defaultLineColour",
                "screen/defaultFillColour", "screen/defaultTextColour", "screen/defaultWarningColour",
                "screen/defaultFont" }));
        ASSERT_EQ(list.categories().size(), 4u);
        EXPECT_EQ(U(list.categories()[2].label), "On Change Triggers");
        EXPECT_EQ(U(list.find(vork::String("screen/screenId"))->valueText()), "On Change Screen");
        // Index 5 is "screen/onChangeTriggers" in the order checked above. The shared pointer is
        // taken from list() because find() gives a plain pointer, which could not keep the
        // property past the end of this block.
        triggers = list.list()[5];
        EXPECT_EQ(U(triggers->valueText()), "{triggers}");
        EXPECT_TRUE(triggers->isReadOnly());

        GaugeProperty* name = list.find(vork::String("screen/name"));
        const int before = steps();
        name->commitText(vork::String("Changes"));
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(U(onChange->name()), "Changes");
        GaugeProperty* background = list.find(vork::String("screen/defaultBgColour"));
        background->commitText(vork::String("#102030"));
        EXPECT_EQ(U(background->valueText()), "#102030");
        // The first two hex digits of "#102030" are the red part, so the page itself, and not just
        // the property's text, must now hold 0x10.
        EXPECT_EQ(onChange->backgroundColour().red, 0x10);
    }
    // the list went with the page's properties: the property left behind is detached
    try {
        triggers->valueText();
        ADD_FAILURE() << "no exception";
    } catch (const vork::ObjectExpiredException& e) {
        EXPECT_EQ(U(e.message()), "Object Expired");
    }

    // the tags row names the page's item for the tags editor, reads "{tags}" and never combines
    {
        Properties list(setup.get());
        buildPageProperties(*onChange, list);
        GaugeProperty* tags = list.find(vork::String("screen/tags"));
        ASSERT_TRUE(tags);
        EXPECT_EQ(tags->kind(), GaugePropertyKind::Tags);
        EXPECT_TRUE(tags->isReadOnly());
        EXPECT_EQ(U(tags->valueText()), "{tags}");
        const auto* row = dynamic_cast<TagsGaugeProperty*>(tags);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->item(), onChange->item());
        // The row is read-only, so a text committed to it must leave the history alone; the item
        // it names is there for a separate editor to work on.
        const int before = steps();
        tags->commitText(vork::String("a;b"));
        EXPECT_EQ(steps(), before);
        Properties other(setup.get());
        buildPageProperties(*setup->screen().page(253), other);
        std::shared_ptr<GaugeProperty> shared;
        std::shared_ptr<GaugeProperty> otherTags;
        // combine() needs shared pointers, and find() gave a plain one, so the owning pointer is
        // looked up by address. Both rows are of kind Tags, so the null result does not come from
        // differing kinds.
        for (const auto& p : list.list())
            if (p.get() == tags)
                shared = p;
        for (const auto& p : other.list())
            if (p->kind() == GaugePropertyKind::Tags)
                otherTags = p;
        ASSERT_TRUE(shared && otherTags);
        EXPECT_EQ(shared->combine({ shared, otherTags }), nullptr);
    }

    Properties splash(setup.get());
    buildPageProperties(*setup->screen().page(253), splash);
    EXPECT_TRUE(splash.find(vork::String("screen/splashDuration")));
    EXPECT_FALSE(splash.find(vork::String("screen/onChangeTriggers")));
}

// Guards against rows wired to the wrong colour. Each row gets a different colour, and the getter
// paired with its key must return exactly that one.
TEST_F(PropertyEdits, EachDefaultColourRowEditsItsOwnColourOfThePage)
{
    ScreenPage* page = setup->screen().page(6);
    ASSERT_TRUE(page);
    struct Row
    {
        const char* key;
        const GaugeColour& (ScreenPage::*colour)() const;
        const char* text;
    };
    const Row rows[] = {
        { "screen/defaultBgColour", &ScreenPage::backgroundColour, "#010203" },
        { "screen/defaultLineColour", &ScreenPage::lineColour, "#112233" },
        { "screen/defaultFillColour", &ScreenPage::fillColour, "#445566" },
        { "screen/defaultTextColour", &ScreenPage::textColour, "#778899" },
        { "screen/defaultWarningColour", &ScreenPage::warningColour, "#AABBCC" },
    };
    Properties list(setup.get());
    buildPageProperties(*page, list);
    // All rows are written before the first one is checked. A row that also overwrote another
    // row's colour would be missed if each were checked straight after its own write.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        GaugeProperty* property = list.find(vork::String(r.key));
        ASSERT_TRUE(property);
        EXPECT_EQ(property->kind(), GaugePropertyKind::Colour);
        property->commitText(vork::String(r.text));
    }
    // each row wrote its own colour and read back only that one
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        const GaugeColour c = (page->*r.colour)();
        // Room for "#", six hex digits and the closing zero: 1 + 6 + 1 = 8.
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c.red, c.green, c.blue);
        EXPECT_EQ(std::string(hex), r.text);
        EXPECT_EQ(U(list.find(vork::String(r.key))->valueText()), r.text);
    }
}

// Descriptions are shared records found by key, so an edit made through find() is visible to
// propertyInfo(). The table may fill an empty label or group key but must not replace text that is
// already there.
TEST(PropertyInfo, TheTableFillsOnlyWhatAKeyLacks)
{
    // Remembers a shared description and puts it back when the test ends, on an early exit too.
    // Without this, labels changed here would remain in the shared records for later tests in the
    // same process.
    struct Saved
    {
        std::shared_ptr<PropInfo> info;
        PropInfo before;
        ~Saved() { *info = before; }
    };
    auto take = [](const char* key) {
        // The second member is a copy of the description taken before the test edits it. The first
        // keeps pointing at the shared record, which is where the destructor writes the copy back.
        std::shared_ptr<PropInfo> info = PropInfo::find(vork::String(key));
        return Saved { info, *info };
    };
    Saved own = take("gauge/inputPreviewValue");
    own.info->label = vork::String("My preview");
    own.info->groupKey.clear();
    Saved unlisted = take("gauge/notInTheTable");
    unlisted.info->label = vork::String("Mine");
    unlisted.info->groupKey.clear();
    // This key is in the table and has both fields cleared, so both must be filled. The first key
    // keeps its own label and gets only its group key back.
    Saved plain = take("gauge/inputFilter");
    plain.info->label.clear();
    plain.info->groupKey.clear();

    std::shared_ptr<PropInfo> kept = GaugeModel::propertyInfo(vork::String("gauge/inputPreviewValue"));
    EXPECT_EQ(U(kept->label), "My preview") << "a label of its own stays";
    EXPECT_EQ(U(kept->groupKey), "design");
    std::shared_ptr<PropInfo> other = GaugeModel::propertyInfo(vork::String("gauge/notInTheTable"));
    EXPECT_EQ(U(other->label), "Mine");
    EXPECT_EQ(U(other->groupKey), "design") << "a key the table lacks goes to the design group";
    std::shared_ptr<PropInfo> filled = GaugeModel::propertyInfo(vork::String("gauge/inputFilter"));
    EXPECT_EQ(U(filled->label), "Input Filter") << "the table's label where there was none";
    EXPECT_EQ(U(filled->groupKey), "design");
}

// The key set must match its names one for one, and interning the same name elsewhere must give an
// equal key, so that code using either route finds the same property.
TEST(ScreenPropertyKeys, InternedInOrderAndSharedWithEveryOtherUser)
{
    registerPropertyKeyGroups();
    const ScreenPropertyKeys& keys = screenPropertyKeys();
    const vork::PropertyKey all[] = { keys.screenId, keys.name, keys.colour, keys.enabled, keys.tags, keys.favourite,
        keys.splashDuration, keys.alarmTriggers, keys.onChangeTriggers, keys.defaultBgColour, keys.defaultLineColour,
        keys.defaultFillColour, keys.defaultTextColour, keys.defaultWarningColour, keys.defaultFont };
    // Runs parallel to the array above: entry i here names entry i there, so a key added to one
    // must be added to the other at the same place.
    const char* names[] = { "screen/screenId", "screen/name", "screen/colour", "screen/enabled", "screen/tags",
        "screen/favourite", "screen/splashDuration", "screen/alarmTriggers", "screen/onChangeTriggers",
        "screen/defaultBgColour", "screen/defaultLineColour", "screen/defaultFillColour", "screen/defaultTextColour",
        "screen/defaultWarningColour", "screen/defaultFont" };
    // Ties the loop bound to both arrays at compile time, so that adding a key to just one of them
    // cannot leave it unchecked or make the loop read past the end.
    static_assert(sizeof all / sizeof all[0] == 15 && sizeof names / sizeof names[0] == 15);
    for (std::size_t i = 0; i < 15; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(U(all[i].name()), names[i]);
        EXPECT_EQ(all[i], vork::internPropertyKey(vork::String(names[i])));
    }
    // A second call must return the same object, so a reference to the key set can be kept.
    EXPECT_EQ(&screenPropertyKeys(), &keys);
}

// The core parser reads decimal digits up to the first one that does not fit and ignores the rest;
// a text with no digit to read is refused and leaves the value.
TEST(Int16Policy, TextAfterTheDigitsIsIgnoredAndTextWithoutDigitsRefused)
{
    struct Case
    {
        const wchar_t* text;
        bool read;
        std::int16_t value;
    };
    for (const Case& c : { Case { L"12abc", true, 12 }, Case { L"7 8", true, 7 }, Case { L"-3x", true, -3 },
             Case { L"abc", false, 7 }, Case { L"x12", false, 7 } }) {
        SCOPED_TRACE(vork::toUtf8(vork::String(c.text)));
        GaugePropertyPolicy<std::int16_t> policy;
        // Starts from 7 so that a refused text is seen to leave the value alone: "abc" and "x12"
        // both expect 7 afterwards.
        std::int16_t out = 7;
        EXPECT_EQ(policy.fromText(vork::String(c.text), out), c.read);
        EXPECT_EQ(out, c.value);
    }
}

// Decimal text must lie within -32768 to 32767, while hexadecimal text is taken as the 16-bit
// pattern. 0xABCD is 43981 unsigned, and 43981 - 65536 = -21555 is the value read.
TEST(Int16Policy, TextByBaseAndBack)
{
    struct Case
    {
        const char* name;
        int base;
        const wchar_t* text;
        bool reads;
        std::int16_t value;
    };
    const Case cases[] = {
        { "decimal", 10, L"-1", true, -1 },
        { "decimal lowest", 10, L"-32768", true, -32768 },
        { "decimal too high", 10, L"32768", false, 0 },
        { "decimal highest", 10, L"32767", true, 32767 },
        { "decimal too low", 10, L"-32769", false, 0 },
        { "hexadecimal pattern", 16, L"0xFFFF", true, -1 },
        { "hexadecimal sign bit", 16, L"0x8000", true, -32768 },
        { "hexadecimal lower case", 16, L"0X00ff", true, 255 },
        { "hexadecimal digits a to f", 16, L"0xabcd", true, -21555 },
        { "hexadecimal digits A to F", 16, L"0xABEF", true, -21521 },
        { "hexadecimal too long", 16, L"0x10000", false, 0 },
        { "hexadecimal bad digit", 16, L"0x12G4", false, 0 },
        { "hexadecimal base still reads decimal", 16, L"42", true, 42 },
        { "binary", 2, L"0b0000000000000101", true, 5 },
        { "binary bad digit", 2, L"0b102", false, 0 },
        { "binary too long", 2, L"0b11111111111111111", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaugePropertyPolicy<std::int16_t> policy;
        // The base decides how values are written and which prefixed form is accepted, but with
        // base 16 a text without a prefix still reads as decimal, so "42" gives 42 and not 66.
        policy.textPolicy.base = c.base;
        std::int16_t out = 7;
        EXPECT_EQ(policy.fromText(vork::String(c.text), out), c.reads);
        // Refused rows check only the result of the read; the zero in their value column is not
        // compared. Accepted rows go on through toText() and back, which must keep the sign for
        // patterns such as 0xFFFF.
        if (c.reads) {
            EXPECT_EQ(out, c.value);
            std::int16_t back = 0;
            EXPECT_TRUE(policy.fromText(policy.toText(out), back));
            EXPECT_EQ(back, out) << "its own text reads back";
        }
    }
    GaugePropertyPolicy<std::int16_t> gauges;
    EXPECT_EQ(gauges.textPolicy.base, 10) << "gauges show plain decimal";
    EXPECT_EQ(U(gauges.toText(-300)), "-300");
    gauges.textPolicy.base = 16;
    // Hexadecimal text is padded to four digits, so 255 becomes "0x00FF".
    EXPECT_EQ(U(gauges.toText(255)), "0x00FF");
}

// A channel's text is its name or its label (the name with its units); the choices are the labels
// in the list's order, and each reads back as its own channel.
TEST(ChannelPolicy, NamesAndLabelsReadAsTheirChannels)
{
    std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    GaugePropertyPolicy<vork::GuardedPtr<Channel>> policy;
    // The policy finds its channels through this setup. Without one it has no choices and refuses
    // even a valid label, as the end of the test shows.
    policy.setup = setup.get();
    ChannelFilterModel& channels = setup->channelFilterModel(0);
    const std::vector<vork::String> choices = policy.choices();
    ASSERT_EQ(choices.size(), static_cast<std::size_t>(channels.rowCount()));
    // With fewer than two channels, a policy that returned the first channel for each text would
    // go unnoticed.
    ASSERT_GE(choices.size(), 2u);
    int labelled = 0;
    for (int row = 0; row < channels.rowCount(); ++row) {
        UnifiedChannel* channel = channels.objectAt(row);
        ASSERT_TRUE(channel);
        SCOPED_TRACE(U(choices[std::size_t(row)]));
        EXPECT_EQ(choices[std::size_t(row)], channel->listText());
        // Counts the rows whose label differs from the plain name. At least one is needed, or
        // reading by label and reading by name would be the same check.
        if (choices[std::size_t(row)] != channel->getName())
            ++labelled;
        vork::GuardedPtr<Channel> out;
        ASSERT_TRUE(policy.fromText(choices[std::size_t(row)], out));
        // The cast brings the row's UnifiedChannel to the base type the policy's pointer holds, so
        // that both sides compare as the same pointer type.
        EXPECT_EQ(out.get(), static_cast<Channel*>(channel)) << "by its label";
        vork::GuardedPtr<Channel> byName;
        ASSERT_TRUE(policy.fromText("  " + channel->getName() + " ", byName));
        EXPECT_EQ(byName.get(), out.get()) << "by its name, spaces around";
    }
    EXPECT_GE(labelled, 1) << "some channel shows units";

    vork::GuardedPtr<Channel> kept(channels.objectAt(0));
    EXPECT_FALSE(policy.fromText(vork::String("No such channel [km]"), kept));
    EXPECT_EQ(kept.get(), static_cast<Channel*>(channels.objectAt(0))) << "a failed read leaves the value";
    // Blank text is a successful read that clears the channel, unlike the unknown name just
    // before, which fails and keeps the old one.
    EXPECT_TRUE(policy.fromText(vork::String("  "), kept));
    EXPECT_EQ(kept.get(), nullptr) << "no text: no channel";

    GaugePropertyPolicy<vork::GuardedPtr<Channel>> without;
    EXPECT_TRUE(without.choices().empty());
    EXPECT_FALSE(without.fromText(choices.front(), kept));
}

// The text is a face, a size and then optional styles, separated by commas. The size must be 1 to
// 65535, so 65536 is refused and does not wrap round to 0 in the 16-bit field.
TEST(FontPolicy, TextByFaceSizeAndStyles)
{
    struct Case
    {
        const char* name;
        const wchar_t* text;
        bool reads;
        const char* face;
        std::uint16_t size;
        std::uint32_t style;
    };
    const Case cases[] = {
        { "face and size", L"Sans, 12", true, "Sans", 12, 0 },
        { "styles in any case", L" Sans ,9, Bold, UNDERLINE ", true, "Sans", 9, GaugeFont::Bold | GaugeFont::Underline },
        { "italic", L"Mono, 65535, italic", true, "Mono", 65535, GaugeFont::Italic },
        { "face only", L"Sans", false, "", 0, 0 },
        { "no face", L", 12", false, "", 0, 0 },
        { "nothing", L"", false, "", 0, 0 },
        { "size zero", L"Sans, 0", false, "", 0, 0 },
        { "size too large", L"Sans, 65536", false, "", 0, 0 },
        { "size not a number", L"Sans, big", false, "", 0, 0 },
        { "unknown style", L"Sans, 12, heavy", false, "", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaugePropertyPolicy<GaugeFont> policy;
        // The starting font is unlike the expected results, so leftovers show. "Sans, 12" names no
        // style and must end with style 0, which means that a successful read clears the Italic
        // set here.
        GaugeFont out { vork::String("Before"), 7, GaugeFont::Italic };
        EXPECT_EQ(policy.fromText(vork::String(c.text), out), c.reads);
        if (c.reads) {
            EXPECT_EQ(U(out.face), c.face);
            EXPECT_EQ(out.pointSize, c.size);
            EXPECT_EQ(out.style, c.style);
            GaugeFont back;
            EXPECT_TRUE(policy.fromText(policy.toText(out), back)) << "its own text reads back";
            EXPECT_EQ(back.face, out.face);
            EXPECT_EQ(back.pointSize, out.pointSize);
            EXPECT_EQ(back.style, out.style);
        } else {
            EXPECT_EQ(U(out.face), "Before") << "a refused text leaves the font";
            EXPECT_EQ(out.pointSize, 7);
        }
    }
}

// Three small value types with one shared rule: a text that does not read leaves the value
// untouched. Flags accept words and digits with spaces around them, but blank text is refused and
// is not taken as false.
TEST(ValuePolicies, FlagsColourMapsAndChoicesReadTheirTexts)
{
    struct FlagCase
    {
        const wchar_t* text;
        bool reads;
        bool value;
    };
    for (const FlagCase& c : { FlagCase { L"true", true, true }, FlagCase { L" No ", true, false },
             FlagCase { L"1", true, true }, FlagCase { L"0", true, false }, FlagCase { L"", false, false },
             FlagCase { L"   ", false, false }, FlagCase { L"maybe", false, false } }) {
        SCOPED_TRACE(U(vork::String(c.text)));
        GaugePropertyPolicy<bool> policy;
        // Starts as the opposite of the expected value, so an accepted text has to write the flag
        // to pass. In the refused rows value is false, so the flag must still be true afterwards.
        bool out = !c.value;
        EXPECT_EQ(policy.fromText(vork::String(c.text), out), c.reads);
        EXPECT_EQ(out, c.reads ? c.value : !c.value) << "a refused text leaves the flag";
    }

    struct MapCase
    {
        const wchar_t* text;
        bool reads;
        ColourMap map;
    };
    // A colour map is exactly three numbers separated by commas. Two parts, four parts or an empty
    // part are refused as a whole, and no missing number is filled in with zero.
    const MapCase maps[] = {
        { L"4, 0, 100", true, { 4, 0.0, 100.0 } },
        { L" 2 ,-2.5, 7.25 ", true, { 2, -2.5, 7.25 } },
        { L"4, 0", false, {} },
        { L"4, 0, 100, 5", false, {} },
        { L", 0, 100", false, {} },
        { L"4, , 100", false, {} },
        { L"4, 0, ", false, {} },
        { L"x, 0, 100", false, {} },
        { L"4, 0, high", false, {} },
    };
    for (const MapCase& c : maps) {
        SCOPED_TRACE(U(vork::String(c.text)));
        GaugePropertyPolicy<ColourMap> policy;
        // No accepted row contains a 9, so a map that is only partly written, or written before a
        // later part fails, would differ from both expected outcomes.
        ColourMap out { 9, 9.0, 9.0 };
        EXPECT_EQ(policy.fromText(vork::String(c.text), out), c.reads);
        EXPECT_EQ(out, c.reads ? c.map : (ColourMap { 9, 9.0, 9.0 }));
        if (c.reads) {
            ColourMap back;
            EXPECT_TRUE(policy.fromText(policy.toText(out), back)) << U(policy.toText(out));
            EXPECT_EQ(back, out);
        }
    }
    EXPECT_EQ(U(GaugePropertyPolicy<ColourMap>().toText({ 3, -1.5, 20.0 })), "3, -1.5, 20");

    // Names are matched to the stored number. The value 7 has no entry, so it gives empty text and
    // does not fall back to a neighbouring name.
    GaugePropertyPolicy<GaugeEnumValue> choice;
    choice.names = { { vork::String("Left"), 0 }, { vork::String("Centre"), 1 }, { vork::String("Right"), 2 } };
    EXPECT_EQ(U(choice.toText(GaugeEnumValue { 1 })), "Centre");
    EXPECT_EQ(U(choice.toText(GaugeEnumValue { 2 })), "Right");
    EXPECT_EQ(U(choice.toText(GaugeEnumValue { 7 })), "") << "a value without a name";
}

} // namespace
