// The scheme operations that work on the main window's action set.
#include "trelliq/app/action_schemes.h"

#include "trelliq/app/app_actions.h"
#include "vork/files/file_ops.h"
#include "vork/files/paths.h"
#include "vork/gui/action_handler.h"
#include "vork/gui/ui_action.h"

ActionGroupModel::ActionGroupModel(const AppActions& actions)
    : ActionGroupModel([&actions](const std::string& id) { return actions.find(id); })
{
}

void ActionGroupModel::apply(AppActions& actions) const
{
    for (const ActionGroup& group : groups_)
        for (const ActionInfo& row : group.rows)
            row.action->setAccelerator(row.modifiers, row.keyCode);
    actions.setActiveSchemeName(schemeName_);
}

void applyUserActionScheme(AppActions& actions)
{
    ActionGroupModel model(actions);
    if (!model.loadUserFile())
        return;
    model.apply(actions);
    vork::gui::wx::ActionHandler::instance().requestFullRefresh();
}

SchemeImport importActionScheme(const AppActions& actions, const vork::String& source,
    const std::function<bool()>& confirmOverwrite, vork::String* installedPath)
{
    ActionGroupModel model(actions);
    return importActionScheme(model, source, confirmOverwrite, installedPath);
}

SchemeImport importActionScheme(ActionGroupModel& model, const vork::String& source,
    const std::function<bool()>& confirmOverwrite, vork::String* installedPath)
{
    if (!model.load(source))
        return SchemeImport::Unreadable;
    const vork::String fileName = plainSchemeFileName(model.schemeName());
    if (fileName.empty())
        return SchemeImport::NoName;
    const vork::String target = actionSchemePath(fileName);
    if (vork::pathExists(target) && !(confirmOverwrite && confirmOverwrite()))
        return SchemeImport::Declined;
    if (!vork::copyFile(source, target, true))
        return SchemeImport::CopyFailed;
    if (installedPath)
        *installedPath = target;
    return SchemeImport::Imported;
}
