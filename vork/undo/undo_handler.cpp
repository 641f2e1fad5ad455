// Defaults of the undo interface.
#include "vork/undo/undo_handler.h"

#include "vork/base/exception.h"

namespace vork {

// Pure virtual in the header, yet every derived destructor still calls it, so listeners would not
// link without this body. The same class stays abstract because of its pure virtual functions.
UndoHandlerListener::~UndoHandlerListener() = default;

UndoHandler::~UndoHandler() = default;

bool UndoHandler::openPriorUndoMacro()
{
    return false;
}

void UndoHandler::setPosition(int)
{
    throw InternalException("UndoHandler: Unsupported operation");
}

int UndoHandler::position() const
{
    return 0;
}

bool UndoHandler::canRedo() const
{
    return false;
}

void UndoHandler::combineUndo(unsigned, const String&)
{
    throw InternalException("UndoHandler: Unsupported operation");
}

} // namespace vork
