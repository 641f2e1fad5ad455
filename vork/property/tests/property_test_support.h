// A small edited object with integer fields, an undoable command that sets one field, and a
// property over one field that writes through an undo handler.
#pragma once

#include <map>
#include <set>
#include <string>

#include "vork/base/exception.h"
#include "vork/property/property.h"
#include "vork/undo/command.h"
#include "vork/undo/undo_handler.h"

namespace proptest {

struct Widget : vork::GuardedObject
{
    std::map<std::string, int> values;
    std::set<std::string> set; ///< fields given a value of their own
};

/// Sets one field; afterwards tells the property (when it still exists) that it changed.
class SetField : public vork::Command
{
public:
    SetField(Widget* widget, std::string key, int value, vork::Property* property)
        : widget_(widget)
        , property_(property)
        , key_(std::move(key))
        , old_(widget->values[key_])
        , oldSet_(widget->set.count(key_) > 0)
        , new_(value)
    {
    }
    void redo() override { apply(new_, true); }
    void undo() override { apply(old_, oldSet_); }
    void description(vork::String& out, int, int) const override
    {
        out = vork::String(("Set " + key_).c_str());
    }

private:
    void apply(int value, bool isSet)
    {
        if (Widget* w = widget_.get()) {
            w->values[key_] = value;
            if (isSet)
                w->set.insert(key_);
            else
                w->set.erase(key_);
        }
        if (vork::Property* p = property_.get())
            p->notifyChanged();
    }

    vork::GuardedPtr<Widget> widget_;
    vork::GuardedPtr<vork::Property> property_;
    std::string key_;
    int old_;
    bool oldSet_;
    int new_;
};

/// One integer field of a widget. Writes are one undo step each when an undo handler is given.
class FieldProperty : public vork::Property
{
public:
    FieldProperty(
        Widget* widget, const std::string& key, const vork::String& label, vork::UndoHandler* undo = nullptr)
        : widget_(widget)
        , key_(key)
        , name_(key.c_str())
        , label_(label)
        , description_("The " + label + " of the widget")
        , undo_(undo)
    {
    }

    const vork::String& name() const override { return name_; }
    const vork::String& label() const override { return label_; }
    const vork::String& description() const override { return description_; }
    vork::String valueText() const override { return vork::String::number(read()); }
    void setValueText(const vork::String& text) override
    {
        bool ok = !text.empty();
        const int v = text.toInt(&ok);
        if (ok && !text.empty())
            write(v);
    }
    vork::Variant value() const override { return vork::Variant(static_cast<std::int32_t>(read())); }
    void setValue(const vork::Variant& value) override { write(value.toInt()); }
    wxWindow* createEditor(vork::PropertyModel*, wxWindow*) override
    {
        ++editorsMade;
        return nullptr;
    }
    bool isDefault() const override
    {
        const Widget* w = widget_.get();
        return !w || !w->set.count(key_);
    }
    void setDefault(bool isDefault) override
    {
        if (Widget* w = widget_.get()) {
            if (isDefault)
                w->set.erase(key_);
            else
                w->set.insert(key_);
        }
    }
    bool isEditable() const override { return editable; }
    bool isDetached() const override { return !widget_.get(); }
    void detach() override { widget_.reset(); }

    /// Throws vork::ObjectExpiredException once detached.
    int read() const
    {
        const Widget* w = widget_.get();
        if (!w)
            throw vork::ObjectExpiredException();
        auto it = w->values.find(key_);
        return it == w->values.end() ? 0 : it->second;
    }
    /// No step when the value is unchanged (but a default value becomes a set one).
    void write(int v)
    {
        Widget* w = widget_.get();
        if (!w || (read() == v && !isDefault()))
            return;
        auto* command = new SetField(w, key_, v, this);
        command->redo();
        if (undo_)
            undo_->addCommand(command);
        else
            delete command;
    }

    bool editable = true;
    int editorsMade = 0;

private:
    vork::GuardedPtr<Widget> widget_;
    std::string key_;
    vork::String name_;
    vork::String label_;
    vork::String description_;
    vork::UndoHandler* undo_;
};

} // namespace proptest
