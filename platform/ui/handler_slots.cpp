/*
 * Creates the shared slots on first use, with both handlers empty.
 */
#include "platform/ui/internal/handler_slots.h"

QorUiHandlerSlots* qor_ui_handler_slots()
{
    static QorUiHandlerSlots slots;
    return &slots;
}
