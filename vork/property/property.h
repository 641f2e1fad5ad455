// Properties: named, editable values of an object shown as rows of a property grid, category
// heading rows, and weak stand-ins for properties whose object may go away.
#pragma once

#include <vector>

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/value/variant.h"

class wxWindow;

namespace vork::gui::wx {
class IGridCellRenderer;
struct GridCellPaintContext;
} // namespace vork::gui::wx

namespace vork {

class Archive;
class Property;
class PropertyCategory;
class PropertyModel;

/// Told when a property changed. Not owned by the properties it listens to.
class PropertyListener
{
public:
    virtual void propertyChanged(Property* property) = 0;

protected:
    ~PropertyListener() = default;
};

/// Base of every property. Reference counted (the property model's rows hold one reference each)
/// and watched by guarded pointers. GUI thread only.
class Property : public RefCountedGuardedObject
{
    using CellRenderer = gui::wx::IGridCellRenderer;
    using CellPaintContext = gui::wx::GridCellPaintContext;

public:
    Property() = default;
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    ~Property() override;

    /// The property as a category heading, or null.
    virtual PropertyCategory* asCategory();
    /// The key; names the property's element in an archive.
    virtual const String& name() const = 0;
    /// Text of the name column.
    virtual const String& label() const = 0;
    virtual const String& description() const = 0;
    virtual String valueText() const = 0;
    virtual void setValueText(const String& text) = 0;
    virtual Variant value() const = 0;
    virtual void setValue(const Variant& value) = 0;
    /// The value editor, a child of parent, or null when the property has none.
    virtual wxWindow* createEditor(PropertyModel* owner, wxWindow* parent) = 0;
    /// Destroys the editor later, from the main loop, unless it is gone by then.
    virtual void destroyEditor(PropertyModel* owner, wxWindow* editor);
    /// The value shown is a default rather than one set for this property.
    virtual bool isDefault() const = 0;
    /// Paints the value cell; default: the renderer's standard drawing.
    virtual void drawCell(CellRenderer& renderer, CellPaintContext& context);
    /// Whether archive writing includes the property; default: not isDefault().
    virtual bool isPersistent() const;
    virtual bool isEditable() const;
    virtual bool isExpanded() const;
    virtual void setExpanded(bool expanded);
    virtual bool isCategory() const;
    /// The value currently comes from an attached default source.
    virtual bool followsDefault() const;
    /// Marks the value as default (true) or as set (false); the base does nothing.
    virtual void setDefault(bool isDefault);
    virtual bool hasDefaultSource() const;
    virtual void notifyValueChanged();
    /// The property's object is gone or the property was detached.
    virtual bool isDetached() const;
    /// Cuts the property from its object.
    virtual void detach() = 0;
    /// Writes valueText() as "value", or reads "value" into setValueText() and marks the property
    /// default when it was absent.
    virtual void serialize(Archive& archive);
    /// The property combines the same setting of several objects.
    virtual bool isMulti() const;
    /// All combined objects hold the same value.
    virtual bool isUniform() const;
    /// Equal value texts.
    virtual bool isSameValue(const Property& other) const;
    /// A new combined property over count properties, or null when they cannot be combined.
    virtual Property* createMulti(Property* const* properties, int count);
    virtual bool isEnabled() const;
    /// Stores the flag, then notifyChanged().
    virtual void setEnabled(bool enabled);

    /// Calls every listener with this property, in the order they were added. Listeners may add
    /// and remove listeners meanwhile; removed ones are not called any more. Returns at once when a
    /// listener destroyed the property.
    void notifyChanged();
    /// Adds a listener unless it is listening already.
    void addListener(PropertyListener* listener);
    /// Removes a listener; during a notification its entry is only cleared.
    void removeListener(PropertyListener* listener);
    bool isListening(const PropertyListener* listener) const;
    bool isNotifying() const { return notifying_; }

private:
    bool notifying_ = false;
    std::vector<PropertyListener*> listeners_;
    bool enabled_ = true;
};

/// A heading row that groups the properties added under it.
class PropertyCategory : public Property
{
public:
    PropertyCategory() = default;
    PropertyCategory(const String& name, const String& label);

    PropertyCategory* asCategory() override { return this; }
    const String& name() const override { return name_; }
    const String& label() const override { return label_; }
    const String& description() const override { return description_; }
    /// Empty.
    String valueText() const override;
    void setValueText(const String&) override { }
    /// No value (type tag 0).
    Variant value() const override;
    void setValue(const Variant&) override { }
    /// Null.
    wxWindow* createEditor(PropertyModel* owner, wxWindow* parent) override;
    void destroyEditor(PropertyModel*, wxWindow*) override { }
    bool isDefault() const override { return true; }
    bool isPersistent() const override { return persistent_; }
    bool isEditable() const override { return false; }
    bool isExpanded() const override { return expanded_; }
    void setExpanded(bool expanded) override { expanded_ = expanded; }
    bool isCategory() const override { return true; }
    void detach() override { }

    void setDescription(const String& description) { description_ = description; }
    void setPersistent(bool persistent) { persistent_ = persistent; }

protected:
    String name_;
    String label_;
    String description_;
    bool expanded_ = true;
    bool persistent_ = true;
};

/// Stands for another property without keeping it alive. Once the target is gone it reads as an
/// empty, read-only row, or as a heading when the target was a category.
class PropertyWeakProxy : public PropertyCategory
{
public:
    /// target may be null.
    explicit PropertyWeakProxy(Property* target);

    PropertyCategory* asCategory() override;
    bool isCategory() const override { return categoryStand_; }
    const String& name() const override;
    const String& label() const override;
    const String& description() const override;
    String valueText() const override;
    void setValueText(const String& text) override;
    wxWindow* createEditor(PropertyModel* owner, wxWindow* parent) override;
    /// The target's; without one the editor window is destroyed at once.
    void destroyEditor(PropertyModel* owner, wxWindow* editor) override;
    bool isDefault() const override;
    bool isPersistent() const override;
    bool isEditable() const override;
    bool followsDefault() const override;
    void setDefault(bool isDefault) override;
    bool hasDefaultSource() const override;
    void notifyValueChanged() override;
    bool isExpanded() const override;
    void setExpanded(bool expanded) override;
    bool isDetached() const override;
    /// Releases the target.
    void detach() override;
    void serialize(Archive& archive) override;

    /// The live target, or null.
    Property* target() const { return target_.get(); }

private:
    GuardedPtr<Property> target_;
    bool categoryStand_ = false;
};

} // namespace vork
