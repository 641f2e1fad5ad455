// Arbitrary bytes read as a keyboard-shortcut scheme file: the model keeps shortcuts it can write back,
// or the reading fails with the archive's exception; never a crash.
#include "trelliq/app/action_schemes.h"

#include "vork/base/exception.h"
#include "vork/gui/ui_action.h"

#include <wx/accel.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// One action per category row, with a default shortcut for every third one.
std::map<std::string, std::unique_ptr<vork::gui::wx::UiAction>>& actions()
{
    static wxInitializer init;
    static const bool quiet = [] { wxLog::EnableLogging(false); return true; }();
    (void)quiet;
    static std::map<std::string, std::unique_ptr<vork::gui::wx::UiAction>> all = [] {
        std::map<std::string, std::unique_ptr<vork::gui::wx::UiAction>> made;
        int n = 0;
        for (const auto& category : ActionGroupModel::categoryIds())
            for (const std::string& id : category.second) {
                auto action = std::make_unique<vork::gui::wx::UiAction>();
                const wxString label = n % 3 == 0 ? wxString::Format("Item %d\tCtrl+F%d", n, 1 + n % 12) : wxString("Item");
                action->setup(nullptr, vork::String(label));
                action->setHelpId(vork::String(id));
                made[id] = std::move(action);
                ++n;
            }
        return made;
    }();
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& all = actions();
    ActionGroupModel model([&all](const std::string& id) {
        auto found = all.find(id);
        return found == all.end() ? nullptr : found->second.get();
    });
    try {
        model.fromText(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const vork::Exception&) {
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
    if (model.rowCount() != 42)
        std::abort();
    for (const ActionGroup& group : model.groups())
        for (const ActionInfo& row : group.rows) {
            if (!row.hasShortcut())
                continue;
            // every shortcut read has a text form that reads back to the same keys
            wxAcceleratorEntry entry;
            if (row.shortcutText().empty() || !entry.FromString("\t" + row.shortcutText()))
                std::abort();
            if (entry.GetKeyCode() != row.keyCode || entry.GetFlags() != row.modifiers)
                std::abort();
        }
    (void)model.toText(vork::String());
    return 0;
}
