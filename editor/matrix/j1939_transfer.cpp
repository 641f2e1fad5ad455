/*
 * Turns pasted or dropped view objects into commands collected in one root list. Both transfer
 * functions turn away an empty list, hold a VSgbDeferredUpdates on the document, let the objects
 * add their commands in list order, hand the root over and beep if the collected result is not 0.
 * TransferOntoNode and DropEffectOnNode sort objects with the same two helpers, so the effect
 * reported and the transfer carried out rest on the same test.
 */
#include "editor/matrix/j1939_transfer.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/commands/command.h"
#include "editor/document/sgb_document.h"
#include "editor/matrix/j1939_assign.h"
#include "editor/shell/output.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/view_data_root.h"

#include <memory>

namespace editor::J1939Util {

namespace {

constexpr int kWarningIconIndex = 5;

// The code counts as the set's overall type or as that of a single entry, so it is still found
// among several results.
bool holdsCode(const VValidationResultSet& result, std::int32_t code)
{
    if (result.Type() == code)
        return true;
    for (const VValidationResult& entry : result.GetEntries())
        if (entry.Code() == code)
            return true;
    return false;
}

// Registers the list as one undo step when it got commands, else drops it.
void finishRootList(std::unique_ptr<VSgbDoneCommands> root)
{
    // release() gives up ownership before the registration, so the unique_ptr no longer deletes
    // the list; an empty list stays owned and is destroyed on return.
    if (root->Size() != 0)
        root.release()->RegisterWithManager();
}

// Null also for a message that is not J1939, which sends it to the object's own Drop or Paste in
// TransferOntoNode.
VSgbViewMessage* parameterGroupMessage(VSgbViewDataRoot* object)
{
    auto* message = dynamic_cast<VSgbViewMessage*>(object);
    return message && IsJ1939Message(message->GetData()) ? message : nullptr;
}

VSgbViewNodeTxMsg* transmittedParameterGroup(VSgbViewDataRoot* object)
{
    auto* relation = dynamic_cast<VSgbViewNodeTxMsg*>(object);
    return relation && IsJ1939Message(relation->GetMessageAd()) ? relation : nullptr;
}

VValidationResultSet emptyList()
{
    Beep();
    const VValidationResult unexpected(VValidationResult::RuntimeError_UnexpectedCase);
    TraceValidationResult(unexpected, "objects.empty()", "View\\SgbJ1939ComMatrixTreeView", 0);
    return VValidationResultSet(unexpected);
}

} // namespace

VValidationResultSet TransferOntoNode(VSgbViewNode& target, const std::vector<VSgbViewDataRoot*>& objects,
    bool drop, unsigned keyState, VSgbDatabaseDocument& document, const StatusSink& status)
{
    if (objects.empty())
        return emptyList();
    const bool control = (keyState & kKeyStateControl) != 0;
    const bool shift = (keyState & kKeyStateShift) != 0;
    VValidationResultSet result;
    {
        // Lives until the end of the block and so outlasts the registration of the root list.
        const VSgbDeferredUpdates deferred(document);
        auto root = std::make_unique<VSgbDoneCommands>(TheCommandManager());
        VNodeAd& node = target.GetData();
        for (VSgbViewDataRoot* object : objects) {
            VValidationResultSet step;
            bool matrixRule = true;
            if (VSgbViewMessage* message = parameterGroupMessage(object)) {
                // The flag is false only for a drop with Ctrl; a paste passes true whatever keys
                // are held.
                step = DropMessageOnNode(
                    message->GetData(), node, drop ? !control : true, root.get(), document);
            } else if (VSgbViewNodeTxMsg* relation = transmittedParameterGroup(object)) {
                step = DropTxMessageOnNode(relation->GetData(), node, drop && shift, root.get(), document);
            } else {
                matrixRule = false;
                // As the object's target: typed as a node it would pick the overloads that take a node
                // dropped onto the object.
                VSgbViewDataRoot& onto = target;
                step = drop ? object->Drop(onto, root.get()) : object->Paste(onto, root.get());
            }
            // Only results of the two J1939 calls are looked at, once per object. The sink may be
            // empty, and calling an empty std::function would throw.
            if (matrixRule && holdsCode(step, 139)) {
                Beep();
                if (status)
                    status(VResString(34311).str(), kWarningIconIndex);
            }
            // A failed step does not end the loop: later objects are still transferred, and the
            // commands gathered so far stay in the root.
            result.Append(step);
        }
        finishRootList(std::move(root));
    }
    if (result.Type() != 0)
        Beep();
    TraceValidationResult(result.ValidationResult(), "valResSet", "View\\SgbJ1939ComMatrixTreeView", 0);
    return result;
}

VValidationResultSet TransferOntoNodes(VSgbViewDataRoot& target,
    const std::vector<VSgbViewDataRoot*>& objects, bool drop, const std::vector<VNetworkAd*>& networks,
    VSgbDatabaseDocument& document)
{
    if (objects.empty())
        return emptyList();
    VValidationResultSet result;
    {
        const VSgbDeferredUpdates deferred(document);
        auto root = std::make_unique<VSgbDoneCommands>(TheCommandManager());
        for (VSgbViewDataRoot* object : objects) {
            if (auto* node = dynamic_cast<VSgbViewNode*>(object)) {
                VNodeAd* copy = nullptr;
                result.Append(CopyNode(node->GetData(), copy, networks, *root, document));
            } else if (drop) {
                // In a paste, an object that is not a node adds neither a command nor a result.
                result.Append(object->Drop(target, root.get()));
            }
        }
        finishRootList(std::move(root));
    }
    if (result.Type() != 0)
        Beep();
    return result;
}

int DropEffectOnNode(const std::vector<VSgbViewDataRoot*>& objects, unsigned keyState, VSgbViewNode& target)
{
    // -1 means that no object has set an effect yet, so the first answer is taken as it is.
    int effect = -1;
    bool mixed = false;
    for (VSgbViewDataRoot* object : objects) {
        if (parameterGroupMessage(object)) {
            effect = (keyState & kKeyStateControl) ? DropLink : DropCopy;
            mixed = true;
        } else if (transmittedParameterGroup(object)) {
            effect = (keyState & kKeyStateShift) ? DropMove : DropCopy;
            mixed = true;
        } else {
            const int own = object->GetDropEffect(keyState, static_cast<VSgbViewDataRoot&>(target));
            if (effect != -1 && own != effect) {
                // Two other objects answering DropCopy and DropMove give DropNone. After a J1939
                // object has set the effect, a differing answer is ignored: a parameter group
                // followed by an object answering DropNone keeps DropCopy. A J1939 object later in
                // the list overwrites whatever stood before, DropNone included.
                if (!mixed)
                    effect = DropNone;
            } else {
                effect = own;
            }
        }
    }
    return effect;
}

} // namespace editor::J1939Util
