// The XML tree's nodes, their archive output, the document holder and the cursor.
#include "vork/xml/dom.h"

#include <sstream>
#include <system_error>

#include "platform/files/atomic_save.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/regular_file.h"
#include "vork/stream/archive.h"
#include "vork/xml/internal/native_path.h"
#include "vork/xml/xml_serializer.h"

namespace vork {

// Nodes live in a tree in which a composite owns its children and each child points back to its
// parent, so deleting a composite deletes all below it. Output starts at writeTo, which turns a
// node into archive calls and recurses through writeContentsTo. A document keeps its root inside a
// holder composite, which lets a cursor stand on the root as on any other child. The cursor walks
// down a stack of levels made of list iterators, and the level it last left stays stored so that a
// later search can resume there. Loading and saving go through memory and XmlSerializer.
DomNode::~DomNode() = default;

void DomNode::clear() {}

String DomNode::attribute(const String&, bool* found) const
{
    if (found)
        *found = false;
    return String();
}

void DomNode::writeTo(Archive& archive) const
{
    writeContentsTo(archive);
}

void DomNode::writeContentsTo(Archive&) const {}

void DomNode::remove()
{
    // The parent deletes this object during the call, so no member may be touched afterwards.
    if (parent_)
        parent_->removeChild(this);
}

// ---------------------------------------------------------------------------------------------

DomComposite::~DomComposite()
{
    // In a destructor the virtual call stops at this class, so it is DomComposite::clear that
    // runs, whatever the derived type.
    clear();
}

void DomComposite::clear()
{
    // first to last, as the children were added
    while (!children_.empty())
        children_.pop_front();
}

void DomComposite::writeTo(Archive& archive) const
{
    // No group is opened here, so a root's children land directly at the archive's current place.
    writeContentsTo(archive);
}

void DomComposite::writeContentsTo(Archive& archive) const
{
    for (const auto& child : children_)
        child->writeTo(archive);
}

DomNode* DomComposite::appendChild(DomNode* node)
{
    return appendChildAt(node)->get();
}

DomComposite::Position DomComposite::appendChildAt(DomNode* node)
{
    // A previous parent is not told about the move. A node still owned elsewhere would be deleted
    // twice, hence the rule that it has no parent.
    node->parent_ = this;
    children_.emplace_back(node);
    return std::prev(children_.end());
}

void DomComposite::removeChild(DomNode* node)
{
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == node) {
            // Erasing deletes the node, so the caller's pointer dangles from here on. Iterators to
            // siblings stay valid, but one standing on the erased child does not.
            children_.erase(it);
            return;
        }
    }
}

void DomComposite::swapChildren(DomComposite& other)
{
    // Swapping lists moves no nodes in memory, so pointers to them hold, and only the parent
    // pointers need to be set again.
    children_.swap(other.children_);
    for (auto& child : children_)
        child->parent_ = this;
    for (auto& child : other.children_)
        child->parent_ = &other;
}

void DomComposite::copyChildren(const DomComposite& source)
{
    // The source must be another composite, because the loop would otherwise run over the list it
    // is appending to.
    for (const auto& child : source.children_)
        appendChild(child->clone());
}

DomNode* DomComposite::firstChild() const
{
    return children_.empty() ? nullptr : children_.front().get();
}

DomNode* DomComposite::lastChild() const
{
    return children_.empty() ? nullptr : children_.back().get();
}

DomElement* DomComposite::findChildElement(const String& name) const
{
    for (const auto& child : children_) {
        DomElement* element = child->asElement();
        if (element && element->name() == name)
            return element;
    }
    return nullptr;
}

DomElement* DomComposite::addChildElement(const String& name)
{
    return static_cast<DomElement*>(appendChild(new DomElement(name)));
}

namespace {

std::vector<String> pathParts(const String& path)
{
    std::list<String> parts;
    splitString(parts, path, L'/', false);
    return {parts.begin(), parts.end()};
}

} // namespace

DomElement* DomComposite::findElementByPath(const String& path)
{
    DomComposite* at = this;
    for (const String& part : pathParts(path)) {
        at = at->findChildElement(part);
        if (!at)
            return nullptr;
    }
    // An empty path skips the loop, which leaves this node itself: an element is returned as is, a
    // root or holder gives null.
    return at->asElement();
}

DomElement* DomComposite::elementByPath(const String& path)
{
    DomComposite* at = this;
    for (const String& part : pathParts(path)) {
        DomElement* next = at->findChildElement(part);
        // For "a/b/c" with only "a" present, "a" is reused, then "b" is added below it and "c"
        // below "b".
        at = next ? next : at->addChildElement(part);
    }
    return at->asElement();
}

// ---------------------------------------------------------------------------------------------

DomElement::DomElement(const String& name) : name_(name) {}

// The base is default-constructed because nodes cannot be copied, so the copy starts with no
// parent and no children. The children are then cloned recursively.
DomElement::DomElement(const DomElement& other) : DomComposite(), name_(other.name_), attributes_(other.attributes_)
{
    copyChildren(other);
}

DomNode* DomElement::clone() const
{
    return new DomElement(*this);
}

String DomElement::attribute(const String& name, bool* found) const
{
    for (const Attribute& a : attributes_) {
        if (a.first == name) {
            if (found)
                *found = true;
            return a.second;
        }
    }
    // The flag is what tells an absent attribute from one whose value is empty, since both return
    // an empty string.
    if (found)
        *found = false;
    return String();
}

void DomElement::setAttribute(const String& name, const String& value)
{
    for (Attribute& a : attributes_) {
        if (a.first == name) {
            a.second = value;
            return;
        }
    }
    attributes_.emplace_back(name, value);
}

void DomElement::writeTo(Archive& archive) const
{
    if (!archive.beginGroup(name_.wc_str())) {
        // A begun group is ended even when beginGroup returned false. The attributes and children
        // are then written without a group of their own.
        archive.endGroup();
        writeContentsTo(archive);
        return;
    }
    ArchiveGroupGuard guard(archive);
    writeContentsTo(archive);
}

void DomElement::writeContentsTo(Archive& archive) const
{
    // Attributes go out before children, and the guard's scope is a single attribute. Each must be
    // left before the first child group begins, since ArchiveXml refuses a group while an
    // attribute is pending.
    for (const Attribute& a : attributes_) {
        ArchiveElementGuard guard(archive);
        archive.enterElement(a.first.wc_str());
        archive.writeString(a.second);
    }
    DomComposite::writeContentsTo(archive);
}

DomNode* DomRoot::clone() const
{
    auto* copy = new DomRoot;
    copy->copyChildren(*this);
    return copy;
}

DomNode* DomText::clone() const
{
    // The verbatim flag has to travel with the text, or the writer would escape text that was
    // stored undecoded.
    return new DomText(text_, verbatim_);
}

void DomText::writeTo(Archive& archive) const
{
    archive.writeString(text_);
}

DomNode* DomCDATA::clone() const
{
    return new DomCDATA(text_);
}

void DomCDATA::writeTo(Archive& archive) const
{
    archive.beginCData();
    // A local destructor closes the section even if writeString throws. It is set up after
    // beginCData, so a section that failed to open is not closed.
    struct EndCData
    {
        Archive& a;
        ~EndCData() { a.endCData(); }
    } end {archive};
    archive.writeString(text_);
}

DomNode* DomComment::clone() const
{
    return new DomComment(text_);
}

void DomComment::writeTo(Archive& archive) const
{
    archive.writeComment(text_);
}

// ---------------------------------------------------------------------------------------------

namespace {

// The composite that holds a document's root.
class DomHolder final : public DomComposite
{
public:
    DomNode* clone() const override
    {
        auto* copy = new DomHolder;
        copy->copyChildren(*this);
        return copy;
    }
};

} // namespace

Dom::Dom() : holder_(std::make_unique<DomHolder>())
{
    reset();
}

Dom::~Dom() = default;

void Dom::reset()
{
    // This deletes the old root, so root_ dangles until the next line, and any cursor on the old
    // tree must be reset before further use.
    holder_->clear();
    root_ = static_cast<DomRoot*>(holder_->appendChild(new DomRoot));
}

void Dom::load(const String& path)
{
    // a FIFO, a folder or a device is refused at once
    std::string bytes;
    // The whole file is read before the tree is touched, so a file that cannot be read leaves the
    // document as it was.
    if (!readRegularFile(xmlpath::native(path).string(), bytes))
        throw Exception(FormatArgs(translate("Could not open file for reading: %0")).arg(path).str());
    std::istringstream in(std::move(bytes), std::ios::binary);
    XmlSerializer serializer;
    serializer.read(*this, in);
}

void Dom::save(const String& path) const
{
    // The document is serialized in memory first, so a failure while writing the XML happens
    // before the file is involved.
    std::ostringstream out(std::ios::binary);
    XmlSerializer serializer;
    serializer.write(*this, out);
    // A result that tests true means failure here.
    if (platform::files::trySaveFileAtomically(xmlpath::native(path), out.str()))
        throw Exception(FormatArgs(translate("Could not open file for writing: %0")).arg(path).str());
}

// ---------------------------------------------------------------------------------------------

void DomCursor::reset(Dom& document)
{
    levels_.clear();
    DomComposite& holder = document.holder();
    levels_.push_back({&holder, holder.children().begin(), {}});
    current_ = 0;
}

void DomCursor::dropStored()
{
    // Resume points vanish with the dropped levels. Callers drop before pushing, so that the new
    // last level is exactly one below the current one.
    if (!levels_.empty())
        levels_.resize(current_ + 1);
}

DomNode* DomCursor::node() const
{
    if (levels_.empty())
        return nullptr;
    const Level& level = levels_[current_];
    // The end position is a legal state, meaning that a search or step found nothing. It must be
    // tested before the iterator is dereferenced.
    return level.position == level.container->children().end() ? nullptr : level.position->get();
}

DomComposite* DomCursor::parentNode() const
{
    return levels_.empty() ? nullptr : levels_[current_].container;
}

void DomCursor::insert(DomNode* node)
{
    DomNode* at = this->node();
    DomComposite* composite = at ? at->asComposite() : nullptr;
    if (!composite) {
        delete node;
        return;
    }
    dropStored();
    const DomComposite::Position position = composite->appendChildAt(node);
    levels_.push_back({composite, position, {}});
    // The cursor now stands on the new node, so the next insert nests inside it. Call leave first
    // to add a sibling.
    current_ = levels_.size() - 1;
}

void DomCursor::leave()
{
    if (levels_.empty() || current_ == 0)
        return;
    // Dropping comes before the step up, so at most one level stays stored. With levels 0 to 3 and
    // level 2 current, level 3 goes, level 2 is kept and level 1 becomes current.
    dropStored();
    --current_;
}

bool DomCursor::pushFirstChild()
{
    DomNode* at = node();
    DomComposite* composite = at ? at->asComposite() : nullptr;
    if (!composite)
        return false;
    // A composite without children is entered too, with the position at the end, so true does not
    // mean that there is a node.
    levels_.push_back({composite, composite->children().begin(), {}});
    current_ = levels_.size() - 1;
    return true;
}

bool DomCursor::enterStored()
{
    if (levels_.size() <= current_ + 1)
        return false;
    ++current_;
    return true;
}

void DomCursor::enterFirstChild()
{
    dropStored();
    pushFirstChild();
}

void DomCursor::enterLastChild()
{
    dropStored();
    DomNode* at = node();
    DomComposite* composite = at ? at->asComposite() : nullptr;
    // Unlike enterFirstChild, this does not enter an empty composite, as there is nothing before
    // the end of an empty list.
    if (!composite || !composite->hasChildren())
        return;
    levels_.push_back({composite, std::prev(composite->children().end()), {}});
    current_ = levels_.size() - 1;
}

void DomCursor::enterNext()
{
    if (enterStored()) {
        Level& level = levels_[current_];
        // Stepping beyond the end is undefined, so an exhausted level stays there. Over children
        // a, b and c, calls with a leave between them give a, b, c and then no node.
        if (level.position != level.container->children().end())
            ++level.position;
        return;
    }
    enterFirstChild();
}

bool DomCursor::enterChild(const String& name)
{
    if (levels_.empty())
        return false;
    // The stored level is preferred because it holds the resume points: enterChild, leave and
    // enterChild again with one name reach the first and then the second child of that name.
    if (!enterStored()) {
        dropStored();
        pushFirstChild();
    }
    return findNext(name);
}

bool DomCursor::findNext(const String& name)
{
    if (levels_.empty())
        return false;
    return findOnLevel(levels_[current_], name);
}

// Each name has its own resume point, so searches for different names do not disturb each other.
// With children a1, b1, a2, searching a, b, a finds a1, b1, a2. A child that a resume point stands
// on must not be erased while the cursor is still used.
bool DomCursor::findOnLevel(Level& level, const String& name)
{
    auto& children = level.container->children();
    auto resume = level.resume.begin();
    while (resume != level.resume.end() && resume->first != name)
        ++resume;
    DomComposite::Position it = children.begin();
    if (resume != level.resume.end())
        it = resume->second == children.end() ? children.end() : std::next(resume->second);
    for (; it != children.end(); ++it) {
        const DomElement* element = (*it)->asElement();
        if (element && element->name() == name)
            break;
    }
    level.position = it;
    const bool found = it != children.end();
    // A name that ran out keeps the end and is not found again, even if such a child is appended
    // later. A first search that fails records nothing, so the next one starts at the first child.
    if (resume != level.resume.end())
        resume->second = it;
    else if (found)
        level.resume.emplace_back(name, it);
    return found;
}

bool DomCursor::equals(const DomCursor& other) const
{
    // Containers are compared as well, because two cursors at the end of different lists both have
    // a null node. Outer levels and resume points do not count.
    return parentNode() == other.parentNode() && node() == other.node();
}

bool DomCursor::hasAttribute(const String& name) const
{
    const DomNode* at = node();
    bool found = false;
    if (at)
        at->attribute(name, &found);
    return found;
}

bool DomCursor::hasChildElement(const String& name) const
{
    const DomNode* at = node();
    const DomComposite* composite = at ? at->asComposite() : nullptr;
    // This looks from the first child and leaves the position and the resume points alone, so it
    // can be asked between searches.
    return composite && composite->findChildElement(name) != nullptr;
}

// ---------------------------------------------------------------------------------------------

DomElementIterator::DomElementIterator(const DomComposite& parent, const String& name)
    : children_(&parent.children()), at_(parent.children().begin()), name_(name)
{
}

bool DomElementIterator::next()
{
    if (name_.empty()) {
        current_ = nullptr;
        return false;
    }
    // The step is delayed until the next call, so the iterator still stands on the current child
    // meanwhile, and that child must not be removed before then.
    if (started_)
        ++at_;
    started_ = true;
    for (; at_ != children_->end(); ++at_) {
        DomElement* element = (*at_)->asElement();
        if (element && element->name() == name_) {
            current_ = element;
            return true;
        }
    }
    current_ = nullptr;
    // An empty name marks the iteration as finished. Without it the next call would step beyond
    // the end.
    name_.clear();
    return false;
}

} // namespace vork
