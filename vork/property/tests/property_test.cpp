// Properties: defaults, listener notification, archive exchange, categories and weak proxies.
#include "vork/property/property.h"

#include <gtest/gtest.h>

#include "property_test_support.h"
#include "vork/xml/archive_xml.h"

namespace {

using namespace vork;
using proptest::FieldProperty;
using proptest::Widget;

TEST(Property, BaseDefaults)
{
    Widget w;
    RefCountedGuardedPtr<FieldProperty> p(new FieldProperty(&w, "width", "Width"));
    EXPECT_EQ(p->asCategory(), nullptr);
    EXPECT_TRUE(p->isEditable());
    EXPECT_FALSE(p->isExpanded());
    EXPECT_FALSE(p->isCategory());
    EXPECT_FALSE(p->followsDefault());
    EXPECT_FALSE(p->hasDefaultSource());
    EXPECT_FALSE(p->isDetached());
    EXPECT_FALSE(p->isMulti());
    EXPECT_TRUE(p->isUniform());
    EXPECT_TRUE(p->isEnabled());
    EXPECT_EQ(p->createMulti(nullptr, 0), nullptr);
    // persistent exactly when a value of its own is set
    EXPECT_TRUE(p->isDefault());
    EXPECT_FALSE(p->isPersistent());
    p->setValueText("12");
    EXPECT_FALSE(p->isDefault());
    EXPECT_TRUE(p->isPersistent());
    EXPECT_EQ(p->value().toInt(), 12);
}

TEST(Property, SameValueComparesTexts)
{
    Widget a, b;
    RefCountedGuardedPtr<FieldProperty> pa(new FieldProperty(&a, "x", "X"));
    RefCountedGuardedPtr<FieldProperty> pb(new FieldProperty(&b, "y", "Y"));
    pa->setValueText("5");
    pb->setValueText("5");
    EXPECT_TRUE(pa->isSameValue(*pb));
    pb->setValueText("50");
    EXPECT_FALSE(pa->isSameValue(*pb));
}

TEST(Property, DetachedPropertyExpires)
{
    Widget w;
    RefCountedGuardedPtr<FieldProperty> p(new FieldProperty(&w, "x", "X"));
    p->detach();
    EXPECT_TRUE(p->isDetached());
    try {
        p->valueText();
        FAIL() << "no exception";
    } catch (const ObjectExpiredException& e) {
        EXPECT_EQ(e.message(), "Object Expired");
    }
}

/// Records calls; may remove listeners or destroy the property when called.
struct Listener : PropertyListener
{
    explicit Listener(std::vector<std::string>& log, std::string name)
        : log(log)
        , name(std::move(name))
    {
    }
    void propertyChanged(Property* p) override
    {
        log.push_back(name);
        if (removeSelf)
            p->removeListener(this);
        if (removeOther)
            p->removeListener(removeOther);
        if (addOther)
            p->addListener(addOther);
        if (onCall)
            onCall();
    }
    std::vector<std::string>& log;
    std::string name;
    bool removeSelf = false;
    PropertyListener* removeOther = nullptr;
    PropertyListener* addOther = nullptr;
    std::function<void()> onCall;
};

TEST(Property, NotifiesListenersInOrder)
{
    Widget w;
    RefCountedGuardedPtr<FieldProperty> p(new FieldProperty(&w, "x", "X"));
    std::vector<std::string> log;
    Listener a(log, "a"), b(log, "b"), c(log, "c"), d(log, "d");
    p->addListener(&a);
    p->addListener(&b);
    p->addListener(&a); // once only
    p->addListener(&c);
    p->notifyChanged();
    EXPECT_EQ(log, (std::vector<std::string> { "a", "b", "c" }));

    // a removes itself, b removes c before its turn and adds d: a and b run, c does not, d does
    log.clear();
    a.removeSelf = true;
    b.removeOther = &c;
    b.addOther = &d;
    p->notifyChanged();
    EXPECT_EQ(log, (std::vector<std::string> { "a", "b", "d" }));
    EXPECT_FALSE(p->isNotifying());
    EXPECT_FALSE(p->isListening(&a));
    EXPECT_FALSE(p->isListening(&c));
    EXPECT_TRUE(p->isListening(&d));

    log.clear();
    b.removeOther = nullptr;
    b.addOther = nullptr;
    p->setEnabled(false); // enabling notifies
    EXPECT_FALSE(p->isEnabled());
    EXPECT_EQ(log, (std::vector<std::string> { "b", "d" }));
}

TEST(Property, ListenerMayDropTheLastReference)
{
    Widget w;
    auto* raw = new FieldProperty(&w, "x", "X");
    auto holder = std::make_unique<RefCountedGuardedPtr<FieldProperty>>(raw);
    GuardedPtr<FieldProperty> watch(raw);
    std::vector<std::string> log;
    Listener a(log, "a"), b(log, "b");
    a.onCall = [&] { holder.reset(); };
    raw->addListener(&a);
    raw->addListener(&b);
    raw->notifyChanged();
    EXPECT_FALSE(watch);
    EXPECT_EQ(log, (std::vector<std::string> { "a" }));
}

TEST(Property, ArchiveWritesAndReadsTheValue)
{
    Widget w;
    RefCountedGuardedPtr<FieldProperty> p(new FieldProperty(&w, "x", "X"));
    p->setValueText("42");
    String xml;
    {
        ArchiveXml out(0);
        out.beginGroup(L"x");
        p->serialize(out);
        out.endGroup();
        xml = out.toString(false);
    }
    EXPECT_NE(xml.find("value=\"42\""), String::npos) << xml;

    struct Case
    {
        const char* name;
        const char* text;
        int value;
        bool isDefault;
    };
    for (const Case& c :
        { Case { "present", "<x value=\"7\"/>", 7, false }, Case { "absent", "<x/>", 0, true } }) {
        SCOPED_TRACE(c.name);
        Widget r;
        r.values["x"] = 99;
        r.set.insert("x");
        RefCountedGuardedPtr<FieldProperty> q(new FieldProperty(&r, "x", "X"));
        ArchiveXml in(ArchiveLoad);
        ASSERT_TRUE(in.fromString(c.text).ok);
        ASSERT_TRUE(in.beginGroup(L"x"));
        q->serialize(in);
        in.endGroup();
        // an absent value sets the empty text (which this property ignores) and marks it default
        EXPECT_EQ(r.values["x"], c.isDefault ? 99 : c.value);
        EXPECT_EQ(q->isDefault(), c.isDefault);
    }
}

TEST(PropertyCategory, IsAReadOnlyHeading)
{
    RefCountedGuardedPtr<PropertyCategory> c(new PropertyCategory("general", "General"));
    EXPECT_EQ(c->asCategory(), c.get());
    EXPECT_EQ(c->name(), "general");
    EXPECT_EQ(c->label(), "General");
    EXPECT_EQ(c->description(), "");
    EXPECT_EQ(c->valueText(), "");
    EXPECT_EQ(c->value().type(), Variant::Type::Null);
    EXPECT_EQ(c->createEditor(nullptr, nullptr), nullptr);
    EXPECT_TRUE(c->isDefault());
    EXPECT_TRUE(c->isPersistent());
    EXPECT_FALSE(c->isEditable());
    EXPECT_TRUE(c->isCategory());
    EXPECT_TRUE(c->isExpanded());
    c->setExpanded(false);
    EXPECT_FALSE(c->isExpanded());
    c->setPersistent(false);
    EXPECT_FALSE(c->isPersistent());
    EXPECT_EQ(PropertyCategory().name(), "");
}

TEST(PropertyWeakProxy, FollowsAnOrdinaryPropertyWhileItLives)
{
    Widget w;
    auto target = std::make_unique<RefCountedGuardedPtr<FieldProperty>>(new FieldProperty(&w, "x", "Width"));
    (*target)->setValueText("3");
    RefCountedGuardedPtr<PropertyWeakProxy> proxy(new PropertyWeakProxy(target->get()));
    EXPECT_FALSE(proxy->isCategory());
    EXPECT_EQ(proxy->asCategory(), nullptr);
    EXPECT_EQ(proxy->name(), "x");
    EXPECT_EQ(proxy->label(), "Width");
    EXPECT_EQ(proxy->description(), "The Width of the widget");
    EXPECT_EQ(proxy->valueText(), "3");
    EXPECT_FALSE(proxy->isDefault());
    EXPECT_TRUE(proxy->isEditable());
    proxy->setValueText("4");
    EXPECT_EQ(w.values["x"], 4);
    proxy->setExpanded(true); // passed on; the field ignores it
    EXPECT_FALSE(proxy->isExpanded());
    EXPECT_FALSE(proxy->isDetached());

    target.reset(); // the object goes
    EXPECT_TRUE(proxy->isDetached());
    EXPECT_EQ(proxy->name(), "");
    EXPECT_EQ(proxy->label(), "");
    EXPECT_EQ(proxy->valueText(), "");
    EXPECT_TRUE(proxy->isDefault());
    EXPECT_FALSE(proxy->isEditable());
    EXPECT_FALSE(proxy->followsDefault());
    EXPECT_EQ(proxy->createEditor(nullptr, nullptr), nullptr);
    proxy->setValueText("5"); // nothing to pass to
    proxy->setExpanded(true);
    EXPECT_TRUE(proxy->isExpanded());
}

TEST(PropertyWeakProxy, KeepsACategorysHeadingAfterItDies)
{
    auto target = std::make_unique<RefCountedGuardedPtr<PropertyCategory>>(
        new PropertyCategory("colours", "Colours"));
    RefCountedGuardedPtr<PropertyWeakProxy> proxy(new PropertyWeakProxy(target->get()));
    EXPECT_TRUE(proxy->isCategory());
    EXPECT_EQ(proxy->asCategory(), proxy.get());
    proxy->setExpanded(false); // a heading keeps its own state
    EXPECT_FALSE(proxy->isExpanded());
    EXPECT_TRUE((*target)->isExpanded());
    target.reset();
    EXPECT_TRUE(proxy->isDetached());
    EXPECT_TRUE(proxy->isCategory());
    EXPECT_EQ(proxy->name(), "colours");
    EXPECT_EQ(proxy->label(), "Colours");
    EXPECT_TRUE(proxy->isDefault());
    EXPECT_FALSE(proxy->isExpanded());

    RefCountedGuardedPtr<PropertyWeakProxy> none(new PropertyWeakProxy(nullptr));
    EXPECT_TRUE(none->isDetached());
    EXPECT_FALSE(none->isCategory());
    EXPECT_EQ(none->name(), "");
}

// A field whose value may come from a default source.
class SourcedField : public FieldProperty
{
public:
    SourcedField(Widget* widget, bool source, bool follows)
        : FieldProperty(widget, "s", "Sourced")
        , source_(source)
        , follows_(follows)
    {
    }
    bool hasDefaultSource() const override { return source_; }
    bool followsDefault() const override { return follows_; }

private:
    bool source_;
    bool follows_;
};

TEST(PropertyWeakProxy, PassesOnTheDefaultSourceOfItsTarget)
{
    const struct
    {
        bool source;
        bool follows;
    } cases[] = { { false, false }, { true, false }, { true, true }, { false, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << ", follows " << c.follows);
        Widget w;
        auto target = std::make_unique<RefCountedGuardedPtr<SourcedField>>(new SourcedField(&w, c.source, c.follows));
        RefCountedGuardedPtr<PropertyWeakProxy> proxy(new PropertyWeakProxy(target->get()));
        EXPECT_EQ(proxy->hasDefaultSource(), c.source);
        EXPECT_EQ(proxy->followsDefault(), c.follows);
        target.reset();
        EXPECT_FALSE(proxy->hasDefaultSource()) << "nothing left to have one";
        EXPECT_FALSE(proxy->followsDefault());
    }
}

TEST(PropertyWeakProxy, DetachReleasesTheTarget)
{
    Widget w;
    RefCountedGuardedPtr<FieldProperty> target(new FieldProperty(&w, "x", "X"));
    RefCountedGuardedPtr<PropertyWeakProxy> proxy(new PropertyWeakProxy(target.get()));
    proxy->detach();
    EXPECT_TRUE(proxy->isDetached());
    EXPECT_FALSE(target->isDetached());
    EXPECT_EQ(proxy->target(), nullptr);
}

} // namespace
