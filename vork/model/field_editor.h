// What a field editor callback is given: the editor parameters of one cell and a counted property
// bound to the edited field of an item.
#pragma once

#include "vork/model/model.h"
#include "vork/signals/guarded.h"
#include "vork/signals/refcount.h"

#include <functional>
#include <utility>

class wxWindow;

namespace vork {

/// The cell to edit and how its editor should behave.
struct FieldTraitsEditorParams
{
    RefCountedGuardedPtr<Model> model;
    wxWindow* parent = nullptr;
    ModelIndex index;
    /// Told when the editor is done (the factories pass 0); may be empty.
    std::function<void(int)> completion;
    /// Start with an empty editor (the user began by typing).
    bool clear = false;
    /// 1 centres the text.
    int alignment = 0;
};

/// One field of an item, read and written through the item's own getter and setter.
template <class T> class FieldProperty : public RCObject
{
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    FieldProperty(Getter getter, Setter setter)
        : getter_(std::move(getter))
        , setter_(std::move(setter))
    {
    }
    T get() const { return getter_(); }
    void set(const T& value) const { setter_(value); }

private:
    Getter getter_;
    Setter setter_;
};

} // namespace vork
