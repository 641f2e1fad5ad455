// The installed box and dialog handlers, one set per process: libQorUi.so holds them and gives them
// out under a C name, so that the program and every module it loads share them while the box
// functions themselves stay in each module's own static copy.
#pragma once

#include "platform/ui/ui.h"

#include <mutex>

#if defined(QOR_UI_BUILDING)
#define QOR_UI_API __attribute__((visibility("default")))
#else
#define QOR_UI_API
#endif

struct QorUiHandlerSlots
{
    std::mutex mutex;
    platform::ui::MessageBoxHandler box;
    platform::ui::TaskDialogHandler dialog;
};

extern "C" {
/// The process's handler slots; never null.
QOR_UI_API QorUiHandlerSlots* qor_ui_handler_slots();
}
