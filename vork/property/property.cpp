// Property defaults, listener notification, categories and weak proxies.
#include "vork/property/property.h"

#include "vork/grid/cell_renderer_interface.h"

#include <algorithm>

#include <wx/weakref.h>
#include <wx/window.h>

#include "vork/signals/message_delegate.h"
#include "vork/stream/archive.h"
#include "vork/thread/delegate_server.h"

namespace vork {

Property::~Property() = default;

void Property::drawCell(CellRenderer& renderer, CellPaintContext& context)
{
    renderer.paint(context);
}

PropertyCategory* Property::asCategory()
{
    return nullptr;
}

void Property::destroyEditor(PropertyModel*, wxWindow* editor)
{
    if (!editor)
        return;
    wxWeakRef<wxWindow> window(editor);
    auto destroy = [window]() {
        if (window)
            window->Destroy();
    };
    MessageDelegateServer::instance().post(new MessageDelegate0<decltype(destroy)>(destroy));
}

bool Property::isPersistent() const
{
    return !isDefault();
}

bool Property::isEditable() const
{
    return true;
}

bool Property::isExpanded() const
{
    return false;
}

void Property::setExpanded(bool) { }

bool Property::isCategory() const
{
    return false;
}

bool Property::followsDefault() const
{
    return false;
}

void Property::setDefault(bool) { }

bool Property::hasDefaultSource() const
{
    return false;
}

void Property::notifyValueChanged() { }

bool Property::isDetached() const
{
    return false;
}

void Property::serialize(Archive& archive)
{
    String text;
    if (!archive.isLoading()) {
        text = valueText();
        archive.exchangeElement(L"value", text);
        return;
    }
    const bool found = archive.exchangeElement(L"value", text);
    if (!found)
        text.clear();
    setValueText(text);
    setDefault(!found);
}

bool Property::isMulti() const
{
    return false;
}

bool Property::isUniform() const
{
    return true;
}

bool Property::isSameValue(const Property& other) const
{
    const String a = valueText();
    const String b = other.valueText();
    return a.length() == b.length() && a == b;
}

Property* Property::createMulti(Property* const*, int)
{
    return nullptr;
}

bool Property::isEnabled() const
{
    return enabled_;
}

void Property::setEnabled(bool enabled)
{
    enabled_ = enabled;
    notifyChanged();
}

void Property::notifyChanged()
{
    const bool nested = notifying_;
    notifying_ = true;
    GuardedPtr<Property> self(this);
    // by index: listeners added meanwhile are called too
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        if (PropertyListener* l = listeners_[i]) {
            l->propertyChanged(this);
            if (!self)
                return;
        }
    }
    notifying_ = nested;
    if (!nested)
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

void Property::addListener(PropertyListener* listener)
{
    if (listener && !isListening(listener))
        listeners_.push_back(listener);
}

void Property::removeListener(PropertyListener* listener)
{
    if (!listener)
        return;
    if (notifying_)
        std::replace(listeners_.begin(), listeners_.end(), listener, static_cast<PropertyListener*>(nullptr));
    else
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool Property::isListening(const PropertyListener* listener) const
{
    return listener && std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

// --- PropertyCategory

PropertyCategory::PropertyCategory(const String& name, const String& label)
    : name_(name)
    , label_(label)
{
}

String PropertyCategory::valueText() const
{
    return String();
}

Variant PropertyCategory::value() const
{
    return Variant::null();
}

wxWindow* PropertyCategory::createEditor(PropertyModel*, wxWindow*)
{
    return nullptr;
}

// --- PropertyWeakProxy

PropertyWeakProxy::PropertyWeakProxy(Property* target)
    : target_(target)
{
    if (target && target->asCategory()) {
        categoryStand_ = true;
        name_ = target->name();
        label_ = target->label();
        description_ = target->description();
    }
}

PropertyCategory* PropertyWeakProxy::asCategory()
{
    return categoryStand_ ? this : nullptr;
}

const String& PropertyWeakProxy::name() const
{
    const Property* t = target_.get();
    return t ? t->name() : name_;
}

const String& PropertyWeakProxy::label() const
{
    const Property* t = target_.get();
    return t ? t->label() : label_;
}

const String& PropertyWeakProxy::description() const
{
    const Property* t = target_.get();
    return t ? t->description() : description_;
}

String PropertyWeakProxy::valueText() const
{
    const Property* t = target_.get();
    return t ? t->valueText() : String();
}

void PropertyWeakProxy::setValueText(const String& text)
{
    if (Property* t = target_.get())
        t->setValueText(text);
}

wxWindow* PropertyWeakProxy::createEditor(PropertyModel* owner, wxWindow* parent)
{
    Property* t = target_.get();
    return t ? t->createEditor(owner, parent) : nullptr;
}

void PropertyWeakProxy::destroyEditor(PropertyModel* owner, wxWindow* editor)
{
    if (Property* t = target_.get())
        t->destroyEditor(owner, editor);
    else if (editor)
        editor->Destroy();
}

bool PropertyWeakProxy::isDefault() const
{
    const Property* t = target_.get();
    return t ? t->isDefault() : true;
}

bool PropertyWeakProxy::isPersistent() const
{
    const Property* t = target_.get();
    return t ? t->isPersistent() : persistent_;
}

bool PropertyWeakProxy::isEditable() const
{
    const Property* t = target_.get();
    return t && t->isEditable();
}

bool PropertyWeakProxy::followsDefault() const
{
    const Property* t = target_.get();
    return t && t->followsDefault();
}

void PropertyWeakProxy::setDefault(bool isDefault)
{
    if (Property* t = target_.get())
        t->setDefault(isDefault);
}

bool PropertyWeakProxy::hasDefaultSource() const
{
    const Property* t = target_.get();
    return t && t->hasDefaultSource();
}

void PropertyWeakProxy::notifyValueChanged()
{
    if (Property* t = target_.get())
        t->notifyValueChanged();
}

bool PropertyWeakProxy::isExpanded() const
{
    if (categoryStand_)
        return expanded_;
    const Property* t = target_.get();
    return t ? t->isExpanded() : expanded_;
}

void PropertyWeakProxy::setExpanded(bool expanded)
{
    Property* t = target_.get();
    if (!categoryStand_ && t)
        t->setExpanded(expanded);
    else
        expanded_ = expanded;
}

bool PropertyWeakProxy::isDetached() const
{
    return !target_.get();
}

void PropertyWeakProxy::detach()
{
    target_.reset();
}

void PropertyWeakProxy::serialize(Archive& archive)
{
    if (Property* t = target_.get())
        t->serialize(archive);
    else if (categoryStand_)
        Property::serialize(archive);
}

} // namespace vork
