/*
 * Stores what one user-started operation needs and gives delegates their saved-setup signal.
 * requireSetup lets a derived delegate turn a task away, after reporting it, when no setup is
 * open.
 */
#include "trelliq/common/user_task.h"

#include "vork/base/log.h"

UserTask::UserTask(wxWindow* parentWindow, const vork::String& taskTitle, std::shared_ptr<Setup> taskSetup)
    : parent(parentWindow), title(taskTitle), setup(std::move(taskSetup))
{
    vork::logging::logInfo("UserTask: ", title);
}

UserTask::~UserTask() = default;

UserTaskDelegate::UserTaskDelegate() : setupSaved(std::make_shared<vork::Signal<std::shared_ptr<Setup>>>()) { }

UserTaskDelegate::~UserTaskDelegate() = default;

int UserTaskDelegate::requireSetup(UserTask& task)
{
    if (task.setup)
        return UserTaskGoOn;
    reportSetupNotOpen(task);
    return UserTaskStop;
}
