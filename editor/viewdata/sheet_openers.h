// How a view's property sheet is opened: the windows install one opener per view class (the views
// know no windows), and a view's EditProperties, EditNewObject and ShowPropertySheet run the opener of
// its class: the one installed for exactly its class, else the first installed for a class it
// derives from (a list row is a view of its kind).
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace editor {

class VSgbDoneCommands;
class VSgbViewDataRoot;

/// Opens the view's sheet when the view is of the opener's class (true), else does nothing (false):
/// the handed-in list of a new object, or none; viewOnly shows it without applying.
using VSgbSheetOpenerFn = std::function<bool(VSgbViewDataRoot& view, VSgbDoneCommands* handedIn, bool viewOnly)>;

/// Installs (or, with an empty one, removes) the opener of the views of one class.
void SetSheetOpenerFor(std::type_index viewClass, VSgbSheetOpenerFn opener);
/// Runs the opener of the view's class; false when none is installed for it.
bool OpenSheetFor(VSgbViewDataRoot& view, VSgbDoneCommands* handedIn, bool viewOnly);

/// The sheet of a just-created object over the list of its creation (not registered): the sheet
/// takes the list over; when no sheet takes it, the creation becomes one undo step of its own (or
/// the list goes, when empty).
void EditCreatedObject(VSgbViewDataRoot& created, std::unique_ptr<VSgbDoneCommands> creation);

template <typename View> void SetSheetOpener(std::function<void(View&, VSgbDoneCommands*, bool)> opener)
{
    if (!opener) {
        SetSheetOpenerFor(typeid(View), nullptr);
        return;
    }
    SetSheetOpenerFor(typeid(View),
        [opener = std::move(opener)](VSgbViewDataRoot& view, VSgbDoneCommands* handedIn, bool viewOnly) {
            auto* of = dynamic_cast<View*>(&view);
            if (!of)
                return false;
            opener(*of, handedIn, viewOnly);
            return true;
        });
}

} // namespace editor
