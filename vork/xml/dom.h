// vork::Dom, the library's in-memory XML tree: elements with ordered attributes, text, CDATA and
// comments, owned by their parents, and the cursor that readers and archives walk it with.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "vork/base/string.h"
#include "vork/signals/refcount.h"

namespace vork {

class Archive;
class DomComposite;
class DomElement;
class DomText;
class DomCDATA;
class DomComment;
class DomRoot;

class DomNode
{
public:
    DomNode() = default;
    DomNode(const DomNode&) = delete;
    DomNode& operator=(const DomNode&) = delete;
    virtual ~DomNode();

    /// A deep copy without a parent; the caller owns it.
    virtual DomNode* clone() const = 0;
    /// Composites delete their children; text nodes empty their text.
    virtual void clear();

    virtual DomComposite* asComposite() { return nullptr; }
    virtual const DomComposite* asComposite() const { return nullptr; }
    virtual DomElement* asElement() { return nullptr; }
    virtual const DomElement* asElement() const { return nullptr; }
    virtual DomText* asText() { return nullptr; }
    virtual const DomText* asText() const { return nullptr; }
    virtual DomCDATA* asCDATA() { return nullptr; }
    virtual const DomCDATA* asCDATA() const { return nullptr; }
    virtual DomComment* asComment() { return nullptr; }
    virtual const DomComment* asComment() const { return nullptr; }

    /// The value of the first attribute with exactly that name; empty and *found false when there
    /// is none or the node is no element. found may be null.
    virtual String attribute(const String& name, bool* found = nullptr) const;
    virtual bool hasChildren() const { return false; }

    /// Writes the node through an archive's group, attribute and value calls.
    virtual void writeTo(Archive& archive) const;
    /// Writes what the node holds (attributes and children) without the node itself.
    virtual void writeContentsTo(Archive& archive) const;

    /// Removes and deletes this node from its parent; nothing when it has none.
    void remove();
    DomComposite* parent() const { return parent_; }

private:
    friend class DomComposite;
    DomComposite* parent_ = nullptr;
};

/// A node with an ordered list of owned children. Positions stay valid while siblings are added
/// and removed.
class DomComposite : public DomNode
{
public:
    using Children = std::list<std::unique_ptr<DomNode>>;
    using Position = Children::iterator;

    ~DomComposite() override;
    void clear() override;
    DomComposite* asComposite() override { return this; }
    const DomComposite* asComposite() const override { return this; }
    bool hasChildren() const override { return !children_.empty(); }
    void writeTo(Archive& archive) const override;
    void writeContentsTo(Archive& archive) const override;

    /// Takes ownership of node (which must have no parent), appends it and returns it.
    DomNode* appendChild(DomNode* node);
    /// As appendChild, returning the new child's position.
    Position appendChildAt(DomNode* node);
    /// Deletes a child; nothing when node is not a child.
    void removeChild(DomNode* node);
    /// Exchanges the children of two composites.
    void swapChildren(DomComposite& other);
    /// Appends a clone of each child of source.
    void copyChildren(const DomComposite& source);

    DomNode* firstChild() const;
    DomNode* lastChild() const;
    std::size_t childCount() const { return children_.size(); }
    Children& children() { return children_; }
    const Children& children() const { return children_; }

    /// The first child element with exactly that name, or null.
    DomElement* findChildElement(const String& name) const;
    DomElement* addChildElement(const String& name);
    /// Follows a '/'-separated path of child element names (empty parts ignored); null at the first
    /// missing part. An empty path gives this node when it is an element.
    DomElement* findElementByPath(const String& path);
    /// As findElementByPath, creating missing elements.
    DomElement* elementByPath(const String& path);

private:
    Children children_;
};

class DomElement : public DomComposite
{
public:
    using Attribute = std::pair<String, String>;

    explicit DomElement(const String& name);
    /// Deep copy without a parent.
    DomElement(const DomElement& other);

    DomNode* clone() const override;
    DomElement* asElement() override { return this; }
    const DomElement* asElement() const override { return this; }
    String attribute(const String& name, bool* found = nullptr) const override;
    void writeTo(Archive& archive) const override;
    void writeContentsTo(Archive& archive) const override;

    const String& name() const { return name_; }
    void setName(const String& name) { name_ = name; }
    /// Replaces the value of an attribute of that name (keeping its place) or appends one.
    void setAttribute(const String& name, const String& value);
    const std::vector<Attribute>& attributes() const { return attributes_; }
    std::vector<Attribute>& attributes() { return attributes_; }

private:
    String name_;
    std::vector<Attribute> attributes_;
};

/// The top of a document; its children are the top-level nodes.
class DomRoot : public DomComposite
{
public:
    DomNode* clone() const override;
};

class DomText : public DomNode
{
public:
    explicit DomText(const String& text = String(), bool verbatim = false) : text_(text), verbatim_(verbatim) {}
    DomNode* clone() const override;
    void clear() override { text_.clear(); }
    DomText* asText() override { return this; }
    const DomText* asText() const override { return this; }
    void writeTo(Archive& archive) const override;

    const String& text() const { return text_; }
    String& text() { return text_; }
    void setText(const String& text) { text_ = text; }
    /// Set by the reader when it stored the text undecoded; the writer then does not escape it.
    bool verbatim() const { return verbatim_; }
    void setVerbatim(bool verbatim) { verbatim_ = verbatim; }

private:
    String text_;
    bool verbatim_;
};

class DomCDATA : public DomNode
{
public:
    explicit DomCDATA(const String& text = String()) : text_(text) {}
    DomNode* clone() const override;
    void clear() override { text_.clear(); }
    DomCDATA* asCDATA() override { return this; }
    const DomCDATA* asCDATA() const override { return this; }
    void writeTo(Archive& archive) const override;

    const String& text() const { return text_; }
    String& text() { return text_; }
    void setText(const String& text) { text_ = text; }

private:
    String text_;
};

class DomComment : public DomNode
{
public:
    explicit DomComment(const String& text = String()) : text_(text) {}
    DomNode* clone() const override;
    void clear() override { text_.clear(); }
    DomComment* asComment() override { return this; }
    const DomComment* asComment() const override { return this; }
    void writeTo(Archive& archive) const override;

    const String& text() const { return text_; }
    void setText(const String& text) { text_ = text; }

private:
    String text_;
};

/// A document: a holder whose single child is the DomRoot. Reference counted.
class Dom : public RCObject
{
public:
    Dom();
    ~Dom() override;
    Dom(const Dom&) = delete;
    Dom& operator=(const Dom&) = delete;

    /// Deletes the whole tree and installs a new empty root.
    void reset();
    DomRoot& root() const { return *root_; }
    /// The composite holding the root (where a cursor starts).
    DomComposite& holder() const { return *holder_; }

    /// Reads a file with the default reader settings. Throws vork::Exception "Could not open file for
    /// reading: %0", or the reader's vork::DomXmlException.
    void load(const String& path);
    /// Writes the file with the default writer settings through a temporary file that replaces it
    /// when complete. Throws vork::Exception "Could not open file for writing: %0"; the old file is
    /// then untouched.
    void save(const String& path) const;

private:
    std::unique_ptr<DomComposite> holder_;
    DomRoot* root_ = nullptr;
};

/// A local name with an optional prefix; its text is "prefix:local" or the bare local name.
struct QualifiedName
{
    String local;
    String prefix;
    String text() const { return prefix.empty() ? local : prefix + L":" + local; }
};

/// Iterates over the child elements of one name.
class DomElementIterator
{
public:
    DomElementIterator(const DomComposite& parent, const String& name);
    /// Moves to the next such child; false (for ever) when none is left.
    bool next();
    DomElement* current() const { return current_; }

private:
    const DomComposite::Children* children_;
    DomComposite::Children::const_iterator at_;
    bool started_ = false;
    String name_;
    DomElement* current_ = nullptr;
};

/// A position in a document: a stack of levels, each a container, a position among its children and
/// the points where searches for each name stopped. It owns nothing and must not outlive the nodes
/// it stands on.
class DomCursor
{
public:
    DomCursor() = default;

    /// One level on the document's holder, standing on the root.
    void reset(Dom& document);
    /// Appends node (ownership passes) as the last child of the current node and enters it. When the
    /// current node is missing or no composite, the node is deleted.
    void insert(DomNode* node);
    /// Goes up one level; the level left stays stored below.
    void leave();
    /// Enters the stored level below (or the first child) and finds the next child element of that
    /// name; true when found.
    bool enterChild(const String& name);
    /// Moves the current level to the next child element of that name after the last one found
    /// under that name; true when found, else the position becomes the end.
    bool findNext(const String& name);
    void enterFirstChild();
    void enterLastChild();
    /// Steps the stored level below to its next child, or enters the first child.
    void enterNext();

    /// The node at the current position, or null.
    DomNode* node() const;
    /// The container of the current level, or null.
    DomComposite* parentNode() const;
    bool isValid() const { return node() != nullptr; }
    bool equals(const DomCursor& other) const;
    void assign(const DomCursor& other) { *this = other; }
    bool hasAttribute(const String& name) const;
    bool hasChildElement(const String& name) const;

private:
    struct Level
    {
        DomComposite* container;
        DomComposite::Position position;
        std::vector<std::pair<String, DomComposite::Position>> resume;
    };

    void dropStored();
    bool enterStored();
    bool pushFirstChild();
    bool findOnLevel(Level& level, const String& name);

    std::vector<Level> levels_;
    std::size_t current_ = 0;
};

} // namespace vork
