// XML document model: ownership, attributes, paths, iteration, the cursor's resume points.
#include "vork/xml/dom.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/files/atomic_save.h"
#include "testing/testsupport.h"
#include "vork/base/exception.h"

namespace {

using namespace vork;

// The holder owns the root as its one child. reset() empties the document but must leave exactly
// one root in the holder, not add a second beside the old one.
TEST(Dom, NewAndResetDocumentsHaveAnEmptyRoot)
{
    RCPtr<Dom> doc(new Dom);
    EXPECT_FALSE(doc->root().hasChildren());
    EXPECT_EQ(doc->holder().firstChild(), &doc->root());
    doc->root().addChildElement("a")->addChildElement("b");
    doc->reset();
    EXPECT_EQ(doc->root().childCount(), 0u);
    EXPECT_EQ(doc->holder().childCount(), 1u);
}

// Setting a name again changes the value in place: a stays in front of b with the value 3. This
// keeps written documents stable when values are updated.
TEST(DomElement, AttributesKeepFirstPlaceAndLastValue)
{
    DomElement e("x");
    e.setAttribute("a", "1");
    e.setAttribute("b", "2");
    e.setAttribute("a", "3");
    ASSERT_EQ(e.attributes().size(), 2u);
    EXPECT_EQ(e.attributes()[0], (DomElement::Attribute {"a", "3"}));
    EXPECT_EQ(e.attributes()[1], (DomElement::Attribute {"b", "2"}));
    // Set to the opposite of the expected answer before the call, to prove that the flag is
    // written on failure as well.
    bool found = true;
    EXPECT_EQ(e.attribute("x", &found), String());
    EXPECT_FALSE(found);
    EXPECT_EQ(e.attribute("b", &found), String("2"));
    EXPECT_TRUE(found);
    EXPECT_EQ(e.attribute("A"), String()); // exact names

    // Nodes that are not elements answer the same question with an empty string and false, so code
    // may ask without checking the node type first.
    DomText t("text");
    found = true;
    EXPECT_EQ(t.attribute("a", &found), String());
    EXPECT_FALSE(found);
}

// The copy has no parent, while the nodes within it point to their new parents. clone() hands over
// a raw pointer that the caller owns, hence the unique_ptr.
TEST(DomElement, CloneIsDeepAndDetached)
{
    DomElement source("s");
    source.setAttribute("k", "v");
    DomElement* child = source.addChildElement("c");
    child->appendChild(new DomText("t", true));
    source.appendChild(new DomCDATA("cd"));
    source.appendChild(new DomComment("note"));

    std::unique_ptr<DomNode> copy(source.clone());
    DomElement* e = copy->asElement();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->parent(), nullptr);
    EXPECT_EQ(e->name(), String("s"));
    EXPECT_EQ(e->attribute("k"), String("v"));
    ASSERT_EQ(e->childCount(), 3u);
    const DomElement* c = e->firstChild()->asElement();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->parent(), e);
    EXPECT_EQ(c->firstChild()->asText()->text(), String("t"));
    // The verbatim flag belongs to the node's state and must be copied along with its text.
    EXPECT_TRUE(c->firstChild()->asText()->verbatim());
    EXPECT_EQ(e->lastChild()->asComment()->text(), String("note"));

    // Changes go to the copy at two levels, an attribute and a child's name. The source stays as
    // it was, so no nodes are shared.
    e->setAttribute("k", "changed");
    e->findChildElement("c")->setName("renamed");
    EXPECT_EQ(source.attribute("k"), String("v"));
    EXPECT_NE(source.findChildElement("c"), nullptr);
}

// Swapping moves the nodes themselves: x and y keep their addresses, and their parent pointers
// must change to b. A stale parent pointer would make the x->remove() below search the wrong list.
TEST(DomComposite, RemoveAndSwap)
{
    DomElement a("a"), b("b");
    DomNode* x = a.addChildElement("x");
    DomNode* y = a.addChildElement("y");
    b.addChildElement("z");
    a.swapChildren(b);
    ASSERT_EQ(a.childCount(), 1u);
    EXPECT_EQ(a.firstChild()->parent(), &a);
    ASSERT_EQ(b.childCount(), 2u);
    EXPECT_EQ(x->parent(), &b);
    EXPECT_EQ(y->parent(), &b);
    x->remove();
    EXPECT_EQ(b.childCount(), 1u);
    EXPECT_EQ(b.firstChild(), y);
    // The node passed is z, which belongs to a since the swap.
    b.removeChild(a.firstChild()); // not a child: nothing happens
    EXPECT_EQ(b.childCount(), 1u);
    // This node lives on the stack and has no owner, so remove() must not try to free it.
    DomText orphan("o");
    orphan.remove(); // no parent: nothing happens
}

// elementByPath() creates the steps that are missing, while findElementByPath() only looks.
// Repeated, leading and trailing slashes count for nothing, so "//a///b/" leads to the same b.
TEST(DomComposite, Paths)
{
    DomRoot root;
    DomElement* b = root.elementByPath("a/b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), String("b"));
    EXPECT_EQ(root.elementByPath("//a///b/"), b);
    EXPECT_EQ(root.findElementByPath("a/b"), b);
    EXPECT_EQ(root.findElementByPath("a/c"), nullptr);
    EXPECT_EQ(root.findElementByPath(""), nullptr); // the root is no element
    // An empty path means the starting node itself, which an element can return.
    EXPECT_EQ(b->findElementByPath(""), b);
    // Still one child: the later calls found the existing a and added no second one.
    EXPECT_EQ(root.childCount(), 1u);
}

// Only elements match, so the text node whose content is x is passed over.
TEST(DomElementIterator, YieldsNamedChildrenThenFalseForEver)
{
    DomElement parent("p");
    DomElement* x1 = parent.addChildElement("x");
    parent.addChildElement("y");
    parent.appendChild(new DomText("x"));
    DomElement* x2 = parent.addChildElement("x");
    DomElementIterator it(parent, "x");
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.current(), x1);
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.current(), x2);
    EXPECT_FALSE(it.next());
    // The iterator has ended and stays so, even though a matching child now exists behind the
    // place where it stopped.
    parent.addChildElement("x");
    EXPECT_FALSE(it.next());
    // An empty name matches nothing. The text child must not be taken for an element without a
    // name.
    DomElementIterator none(parent, "");
    EXPECT_FALSE(none.next());
}

// The cursor remembers, for each name, where the last search under a parent stopped. The children
// alternate between item and other, so three entries for item visit positions 0, 2 and 4 and a
// fourth finds nothing.
TEST(DomCursor, SameNamedChildrenAreVisitedInOrder)
{
    RCPtr<Dom> doc(new Dom);
    DomElement* parent = doc->root().addChildElement("p");
    DomElement* items[3];
    for (auto& item : items) {
        item = parent->addChildElement("item");
        parent->addChildElement("other");
    }
    DomCursor c;
    c.reset(*doc);
    EXPECT_EQ(c.node(), &doc->root());
    ASSERT_TRUE(c.enterChild("p"));
    for (DomElement* item : items) {
        ASSERT_TRUE(c.enterChild("item"));
        EXPECT_EQ(c.node(), item);
        EXPECT_EQ(c.parentNode(), parent);
        c.leave();
        EXPECT_EQ(c.node(), parent);
    }
    // A failed search still goes down one level, to no node at all. The leave() after it is
    // required to return to p.
    EXPECT_FALSE(c.enterChild("item"));
    EXPECT_EQ(c.node(), nullptr);
    c.leave();
    // other names are searched independently
    ASSERT_TRUE(c.enterChild("other"));
    // Position 1 is the first other. The search for item had already run past it to the end, so
    // both names cannot share one resume point.
    EXPECT_EQ(c.node(), std::next(parent->children().begin())->get());
    c.leave();
    // entering afresh starts again from the first child
    c.enterFirstChild();
    c.leave();
    ASSERT_TRUE(c.enterChild("item"));
    EXPECT_EQ(c.node(), items[0]);
}

// Leaving the top level keeps the cursor on the root; the last child of a childless element is no
// step at all; cursors are equal only at the same node of the same parent.
TEST(DomCursor, EdgesOfTheTree)
{
    RCPtr<Dom> doc(new Dom);
    DomElement* a = doc->root().addChildElement("a");
    DomElement* b = doc->root().addChildElement("b");
    b->addChildElement("x");
    b->addChildElement("y");
    DomElement* last = b->addChildElement("z");
    DomCursor c;
    c.reset(*doc);
    // Already at the root, where leave() has no effect however often it is called.
    c.leave();
    c.leave();
    EXPECT_EQ(c.node(), &doc->root());
    ASSERT_TRUE(c.enterChild("a"));
    EXPECT_EQ(c.node(), a);
    c.enterLastChild(); // a has none
    EXPECT_EQ(c.node(), a);
    c.leave();
    EXPECT_EQ(c.node(), &doc->root());

    DomCursor atA;
    atA.reset(*doc);
    ASSERT_TRUE(atA.enterChild("a"));
    DomCursor atB;
    atB.reset(*doc);
    ASSERT_TRUE(atB.enterChild("b"));
    // Same parent but different nodes, so comparing parents alone would wrongly call the two
    // cursors equal. Equality is checked in both directions.
    EXPECT_EQ(atA.parentNode(), atB.parentNode());
    EXPECT_FALSE(atA.equals(atB));
    EXPECT_FALSE(atB.equals(atA));
    DomCursor alsoB;
    alsoB.reset(*doc);
    ASSERT_TRUE(alsoB.enterChild("b"));
    EXPECT_TRUE(alsoB.equals(atB));

    atB.enterLastChild();
    EXPECT_EQ(atB.node(), last);
    EXPECT_EQ(atB.parentNode(), b);
}

// insert() adds a node below the current one and moves onto it, so each insert that succeeds needs
// a leave() before a sibling can follow.
TEST(DomCursor, InsertLeaveAndNext)
{
    RCPtr<Dom> doc(new Dom);
    DomCursor c;
    c.reset(*doc);
    c.insert(new DomElement("a"));
    c.insert(new DomText("t"));
    c.insert(new DomElement("lost")); // a text node holds no children: deleted
    // The refused insert did not move the cursor. It needs no leave(), and the one below goes from
    // the text back to a.
    EXPECT_EQ(c.node()->asText()->text(), String("t"));
    c.leave();
    c.insert(new DomElement("b"));
    c.leave();
    c.leave();
    EXPECT_EQ(c.node(), &doc->root());
    DomElement* a = doc->root().findChildElement("a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->childCount(), 2u);

    DomCursor walk;
    walk.reset(*doc);
    walk.enterChild("a");
    walk.enterFirstChild();
    EXPECT_NE(walk.node()->asText(), nullptr);
    walk.leave();
    // Continues behind the child just left. leave() comes first because enterNext() looks for
    // siblings from the parent's level.
    walk.enterNext();
    EXPECT_EQ(walk.node()->asElement()->name(), String("b"));
    walk.leave();
    walk.enterNext();
    // Past the last child there is no node, but the parent is still known, so the caller can go on
    // from there.
    EXPECT_FALSE(walk.isValid());
    EXPECT_TRUE(walk.parentNode() == a);

    DomCursor other;
    // A position without a node can be copied as well, and the copy counts as equal.
    other.assign(walk);
    EXPECT_TRUE(other.equals(walk));
    other.reset(*doc);
    EXPECT_TRUE(other.hasChildElement("a"));
    EXPECT_FALSE(other.hasChildElement("b"));
    other.enterChild("a");
    EXPECT_FALSE(other.hasAttribute("x"));
    a->setAttribute("x", "1");
    // The attribute was added after the cursor entered a: the cursor looks at the living tree and
    // holds no copy.
    EXPECT_TRUE(other.hasAttribute("x"));
    other.enterLastChild();
    EXPECT_EQ(other.node()->asElement()->name(), String("b"));
}

// Writes a document, compares the file, then loads it into a second document. Attribute and text
// must return with the ampersand and the line feed they had.
TEST(Dom, SaveAndLoadFiles)
{
    const auto folder = qor::testing::scratchFolder();
    const String path = String::fromUtf8((folder / "doc.xml").string().c_str(), (folder / "doc.xml").string().size());
    RCPtr<Dom> doc(new Dom);
    DomElement* a = doc->root().addChildElement("a");
    a->setAttribute("k", "v & w");
    a->appendChild(new DomText("line one\nline two"));
    doc->save(path);
    EXPECT_EQ(qor::testing::readFile(folder / "doc.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>"
        "<a k=\"v &amp;amp; w\">line one&amp;lf;line two</a>");

    RCPtr<Dom> back(new Dom);
    back->load(path);
    const DomElement* b = back->root().findChildElement("a");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->attribute("k"), String("v & w"));
    EXPECT_EQ(b->firstChild()->asText()->text(), String("line one\nline two"));

    const String missing = path + "-missing";
    try {
        back->load(missing);
        FAIL();
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message(), "Could not open file for reading: " + missing);
    }
    // Uses the saved file as if it were a folder, which makes opening fail for any user, the
    // superuser included.
    const String badTarget = path + "/inside-a-file.xml";
    try {
        doc->save(badTarget);
        FAIL();
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message(), "Could not open file for writing: " + badTarget);
    }
}

// The same stepwise search for failures as in the archive's test, but Dom::save() reports by
// exception. A round without one ends the loop. Until then the old file must be whole after every
// failure.
TEST(Dom, FailedSaveLeavesTheOldFile)
{
    const auto folder = qor::testing::scratchFolder();
    const auto native = folder / "keep.xml";
    qor::testing::writeFile(native, "<old/>");
    const String path = String::fromUtf8(native.string().c_str(), native.string().size());
    RCPtr<Dom> doc(new Dom);
    doc->root().addChildElement("new");
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        platform::files::fault::reset();
        platform::files::fault::failAt(step);
        try {
            doc->save(path);
            // Clears a failure that was armed but not reached, so that it cannot strike the file
            // checks below or a later test.
            platform::files::fault::reset();
            break;
        } catch (const vork::Exception& e) {
            EXPECT_EQ(e.message(), "Could not open file for writing: " + path);
            EXPECT_EQ(qor::testing::readFile(native), "<old/>");
        }
        ASSERT_LT(step, 20);
    }
    EXPECT_EQ(qor::testing::readFile(native),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><new/>");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1u); // no temporary file left behind
}

} // namespace
