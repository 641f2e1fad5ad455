/*
 * Explicitly instantiates the copy, delete and create command templates for chosen adapter
 * classes, compiling their members here.
 */
#include "editor/commands/copy_command.h"
#include "editor/commands/delete_command.h"
namespace editor {
template class VSgbCopyCommandEx<VNodeAd>;
template class VSgbDeleteCommandEx<VNodeAd>;
template class VSgbDeleteCommandEx<VAttrDefAd>;
template class VSgbCreateCommandEx<VAttrDefAd>;
template class VSgbCopyCommandEx<VVehicleAd>;
}
