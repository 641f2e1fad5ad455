// The property tree as a model: rows, texts, flags, spans, expansion, editors, archive exchange.
#include "vork/property/property_model.h"

#include <wx/settings.h>

#include "vork/base/format.h"
#include "vork/stream/archive.h"

namespace vork {

// --- PropertyNode

PropertyNode::PropertyNode(Property* property, PropertyNode* parent)
    : property_(property)
    , parent_(parent)
{
}

PropertyNode::~PropertyNode()
{
    // indexes may keep children alive; they must not reach back to this node
    for (auto& c : children_)
        c->parent_ = nullptr;
    children_.clear();
    property_ = nullptr;
}

PropertyNode* PropertyNode::child(int i) const
{
    return i >= 0 && i < childCount() ? children_[static_cast<std::size_t>(i)].get() : nullptr;
}

int PropertyNode::row() const
{
    if (!parent_)
        return -1;
    for (int i = 0; i < parent_->childCount(); ++i)
        if (parent_->child(i) == this)
            return i;
    return -1;
}

// --- PropertyModel

PropertyModel::PropertyModel()
    : root_(new PropertyNode(nullptr))
{
}

PropertyModel::~PropertyModel()
{
    detachListeners();
}

void PropertyModel::append(PropertyNode* parent, Property* property)
{
    if (!property)
        return;
    parent->children_.push_back(RCPtr<PropertyNode>(new PropertyNode(property, parent)));
    property->addListener(this);
}

void PropertyModel::addProperty(Property* property)
{
    append(root_.get(), property);
}

PropertyNode* PropertyModel::findNode(PropertyNode* under, const Property* property) const
{
    for (const auto& c : under->children_)
        if (c->property() == property)
            return c.get();
    for (const auto& c : under->children_)
        if (PropertyNode* found = findNode(c.get(), property))
            return found;
    return nullptr;
}

void PropertyModel::addProperty(Property* property, Property* category)
{
    PropertyNode* parent = category ? findNode(root_.get(), category) : nullptr;
    append(parent ? parent : root_.get(), property);
}

PropertyCategory* PropertyModel::category(const String& name, const String& label)
{
    for (const auto& c : root_->children_) {
        Property* p = c->property();
        if (p && p->name() == name)
            if (auto* cat = dynamic_cast<PropertyCategory*>(p))
                return cat;
    }
    auto* cat = new PropertyCategory(name, label);
    addProperty(cat);
    return cat;
}

PropertyNode* PropertyModel::containerOf(const ModelIndex& index) const
{
    ModelPrivate* node = index.node();
    return node ? dynamic_cast<PropertyNode*>(node) : root_.get();
}

PropertyNode* PropertyModel::nodeAt(const ModelIndex& index) const
{
    if (index.row() < 0)
        return nullptr;
    PropertyNode* container = containerOf(index);
    return container ? container->child(index.row()) : nullptr;
}

Property* PropertyModel::propertyAt(const ModelIndex& index) const
{
    PropertyNode* node = nodeAt(index);
    return node ? node->property() : nullptr;
}

void PropertyModel::stopListening(PropertyNode* node)
{
    if (Property* p = node->property())
        p->removeListener(this);
    for (const auto& c : node->children_)
        stopListening(c.get());
}

void PropertyModel::clear()
{
    const int count = root_->childCount();
    if (count == 0)
        return;
    std::vector<RCPtr<PropertyNode>> dropped;
    dropped.swap(root_->children_);
    // dropped properties may outlive the model; they must not call it any more
    for (const auto& c : dropped) {
        stopListening(c.get());
        c->parent_ = nullptr;
    }
    dropped.clear();
    notifyRowsRemoved(ModelIndex(), 0, count - 1);
    notifyAllChanged();
}

void PropertyModel::detachListeners()
{
    stopListening(root_.get());
}

void PropertyModel::serializeChildren(PropertyNode* node, Archive& archive)
{
    // a copy: reading may change the tree
    const std::vector<RCPtr<PropertyNode>> children = node->children_;
    for (const auto& c : children) {
        Property* p = c->property();
        if (!p || (!archive.isLoading() && !p->isPersistent()))
            continue;
        const String name = p->name();
        if (archive.beginGroup(name.wc_str())) {
            ArchiveGroupGuard group(archive);
            p->serialize(archive);
            serializeChildren(c.get(), archive);
        } else {
            archive.endGroup();
        }
    }
}

void PropertyModel::serialize(Archive& archive)
{
    serializeChildren(root_.get(), archive);
}

String PropertyModel::multipleValuesText()
{
    return translate("{Multiple}");
}

// --- Model

String PropertyModel::text(const ModelIndex& index, int kind) const
{
    const Property* p = propertyAt(index);
    if (!p)
        return String();
    if (kind == RoleDisplay) {
        if (index.column() == 0)
            return p->label();
        if (index.column() == 1)
            return p->valueText();
        return String();
    }
    if (kind == RoleDescription)
        return p->description();
    return String();
}

int PropertyModel::rowCount(const ModelIndex& parent) const
{
    if (parent.row() < 0)
        return root_->childCount();
    const PropertyNode* node = nodeAt(parent);
    return node ? node->childCount() : 0;
}

int PropertyModel::columnCount(const ModelIndex&) const
{
    return 2;
}

std::uint32_t PropertyModel::flags(const ModelIndex& index) const
{
    const Property* p = propertyAt(index);
    if (!p)
        return 0;
    std::uint32_t f = 5;
    if (p->isEditable())
        f |= ItemEditable;
    if (p->isDefault())
        f |= ItemDefaultValue;
    if (p->isCategory())
        f |= ItemCategory;
    return f;
}

bool PropertyModel::colour(const ModelIndex& index, int role, ModelColour& out) const
{
    if (role != RoleBackgroundColour || !dynamic_cast<const PropertyCategory*>(propertyAt(index)))
        return false;
    const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    out = ModelColour{c.Red(), c.Green(), c.Blue(), c.Alpha()};
    return true;
}

bool PropertyModel::hasChildren(const ModelIndex& index) const
{
    const PropertyNode* node = nodeAt(index);
    return node && node->childCount() > 0;
}

bool PropertyModel::canHaveChildren(const ModelIndex&) const
{
    return true;
}

int PropertyModel::columnSpan(const ModelIndex& index) const
{
    if (!dynamic_cast<const PropertyCategory*>(propertyAt(index)))
        return 1;
    return index.column() == 0 ? columnCount() : 0;
}

ModelIndex PropertyModel::index(int row, int column, const ModelIndex& parent) const
{
    return ModelIndex(row, column, nodeAt(parent));
}

ModelIndex PropertyModel::parent(const ModelIndex& index) const
{
    ModelPrivate* held = index.node();
    auto* node = held ? dynamic_cast<PropertyNode*>(held) : nullptr;
    if (!node || node == root_.get() || !node->parent())
        return ModelIndex();
    PropertyNode* grand = node->parent();
    return ModelIndex(node->row(), index.column(), grand == root_.get() ? nullptr : grand);
}

bool PropertyModel::isExpanded(const ModelIndex& index) const
{
    const Property* p = propertyAt(index);
    return p ? p->isExpanded() : true;
}

void PropertyModel::setExpanded(const ModelIndex& index, bool expanded)
{
    if (Property* p = propertyAt(index))
        p->setExpanded(expanded);
}

wxWindow* PropertyModel::createEditor(
    wxWindow* parent, Model*, const ModelIndex& index, const EditorAlignment&, ModelEditorHost*)
{
    Property* p = propertyAt(index);
    return p ? p->createEditor(this, parent) : nullptr;
}

void PropertyModel::destroyEditor(
    wxWindow* editor, Model*, const ModelIndex& index, const EditorAlignment&, ModelEditorHost*)
{
    if (Property* p = propertyAt(index))
        p->destroyEditor(this, editor);
}

void PropertyModel::propertyChanged(Property* property)
{
    GuardedPtr<PropertyModel> self(this);
    propertyChangedSignal.emit(property);
    if (self)
        notifyAllChanged();
}

} // namespace vork
