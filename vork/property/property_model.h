// The property model: properties arranged in a tree under category headings, shown in two columns
// (label, value) by a property grid, which asks the model for the value editors.
#pragma once

#include <vector>

#include "vork/model/grid_interfaces.h"
#include "vork/model/model.h"
#include "vork/property/property.h"
#include "vork/signals/refcount.h"

namespace vork {

/// One row of the property tree. An index of the model holds the node whose children it counts:
/// {row, column, node} is child `row` of `node`, or of the root without a node.
class PropertyNode : public ModelPrivate
{
public:
    /// Takes one reference on property (null for the root).
    explicit PropertyNode(Property* property, PropertyNode* parent = nullptr);
    /// Releases the children (cutting their parent links), then the property.
    ~PropertyNode() override;

    Property* property() const { return property_.get(); }
    PropertyNode* parent() const { return parent_; }
    const std::vector<RCPtr<PropertyNode>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    PropertyNode* child(int i) const;
    /// Position among the parent's children, or -1.
    int row() const;

private:
    friend class PropertyModel;

    RefCountedGuardedPtr<Property> property_;
    PropertyNode* parent_ = nullptr;
    std::vector<RCPtr<PropertyNode>> children_;
};

/// Columns: 0 the label, 1 the value. Listens to every property it shows and announces their
/// changes. GUI thread only.
class PropertyModel : public Model, public PropertyListener
{
public:
    PropertyModel();
    /// Stops listening to every property first.
    ~PropertyModel() override;

    /// Appends the property under the root. The caller announces the change (notifyAllChanged).
    void addProperty(Property* property);
    /// Appends the property under the row of category (found anywhere in the tree; null or a
    /// category that is not in the model means the root).
    void addProperty(Property* property, Property* category);
    /// The top-level category of that name, made and appended when there is none.
    PropertyCategory* category(const String& name, const String& label);
    /// The property of the row the index refers to, or null.
    Property* propertyAt(const ModelIndex& index) const;
    /// The node of the row the index refers to, or null.
    PropertyNode* nodeAt(const ModelIndex& index) const;
    PropertyNode* root() const { return root_.get(); }
    /// Drops every row: rowsRemoved (root, 0, n-1) and notifyAllChanged; nothing when empty.
    void clear();
    /// Stops listening to every property in the tree.
    void detachListeners();
    /// Exchanges the tree with an archive, one group per property named by its name(); writing
    /// skips properties that are not persistent (and their rows below).
    void serialize(Archive& archive);

    /// The translated hint that editors of non-uniform properties show.
    static String multipleValuesText();

    /// Emitted with a property that reported a change, before notifyAllChanged.
    Signal<Property*> propertyChangedSignal;

    // --- Model
    /// Kind 5: label (column 0) or value text (column 1); kind 8: the description.
    String text(const ModelIndex& index, int kind) const override;
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    int columnCount(const ModelIndex& parent = ModelIndex()) const override;
    std::uint32_t flags(const ModelIndex& index) const override;
    /// Role 16 of a category row: the system's button face colour.
    bool colour(const ModelIndex& index, int role, ModelColour& out) const override;
    bool hasChildren(const ModelIndex& index) const override;
    bool canHaveChildren(const ModelIndex& index) const override;
    /// A category row spans both columns.
    int columnSpan(const ModelIndex& index) const override;
    ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const override;
    ModelIndex parent(const ModelIndex& index) const override;
    bool isExpanded(const ModelIndex& index) const override;
    void setExpanded(const ModelIndex& index, bool expanded) override;

    // --- editor factory of the property grid
    bool wantsSourceIndexes() const { return true; }
    /// The property's editor, or null when the index has no property.
    wxWindow* createEditor(wxWindow* parent, Model* model, const ModelIndex& index,
        const EditorAlignment& alignment, ModelEditorHost* host);
    void destroyEditor(wxWindow* editor, Model* model, const ModelIndex& index,
        const EditorAlignment& alignment, ModelEditorHost* host);

    // --- PropertyListener
    void propertyChanged(Property* property) override;

private:
    PropertyNode* containerOf(const ModelIndex& index) const;
    PropertyNode* findNode(PropertyNode* under, const Property* property) const;
    void append(PropertyNode* parent, Property* property);
    void stopListening(PropertyNode* node);
    void serializeChildren(PropertyNode* node, Archive& archive);

    RCPtr<PropertyNode> root_;
};

} // namespace vork
