// What the document's delete operations share: the confirmation of a deletion, the frame of one
// delete (gate, deferred updates, composed command, one Do) and distinct gateway signals.
#pragma once

#include "editor/commands/command.h"
#include "editor/dialogs/confirm_questions.h"
#include "editor/document/sgb_document.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace editor {

class VGatewaySignalAd;

namespace deleting {

inline constexpr char kDeleteSource[] = "Database\\SgbDocument";

/// Whether deletions of objects still in use are confirmed: the stored "NoConfirmForObjectsDeletion"
/// as the deletes read it, 1 (the default) asking and 0 (the check box ticked) not.
inline bool DeletionQuestionsOn()
{
    return GetConfirmDeletion();
}

/// Whether the user lets the deletion go on after the question: asked only while the confirmation
/// setting is on, by the program's delete dialog when one is installed; the check box turns the
/// setting off (also when the answer is No).
inline bool ConfirmDeletionQuestion(const std::string& question)
{
    if (!DeletionQuestionsOn())
        return true;
    if (const std::optional<bool> answer = AskDeleteConfirmation(question))
        return *answer;
    namespace ui = platform::ui;
    ui::TaskDialogRequest request;
    request.title = "Sigbase++";
    request.text = question;
    request.icon = ui::MB_ICONWARNING;
    request.buttons = { { ui::IDOK, "Yes" }, { ui::IDCANCEL, "No" } };
    request.defaultButton = ui::IDOK;
    request.verificationText = "&Don't display this message any more";
    const ui::TaskDialogResult answer = ui::taskDialog(request);
    if (answer.verified)
        SetConfirmDeletion(false);
    return answer.button != ui::IDCANCEL;
}

/// The question of the text with the object's name and the number of its users; true at once when
/// nothing uses the object.
inline bool ConfirmObjectDeletion(unsigned textId, const std::string& name, std::size_t users)
{
    if (users == 0 || !DeletionQuestionsOn())
        return true;
    VResString question(textId);
    question.Arg(name).ArgUInt(static_cast<unsigned long>(users));
    return ConfirmDeletionQuestion(question.str());
}

/// CanModify's refusal (traced), or false when the document may change.
inline bool RefusedByGate(const VSgbDatabaseDocument& document, VValidationResultSet& refusal)
{
    const int code = document.CanModify();
    if (code < 120)
        return false;
    TraceCommandResult(33155, code, "CanModify()", kDeleteSource, 1590);
    refusal = VValidationResultSet(VValidationResult(code));
    return true;
}

/// The list an operation works in: the caller's, or one of its own that goes on the undo list as one
/// step when the operation ends with something in it. An operation that ends empty (a question answered
/// No) leaves no step behind and pushes no older step off the list.
class GroupScope
{
public:
    explicit GroupScope(VSgbDoneCommands*& doneCommands)
        : mCallers(doneCommands)
    {
        if (!doneCommands) {
            mOwn = new VSgbDoneCommands(TheCommandManager());
            doneCommands = mOwn;
        }
    }
    ~GroupScope()
    {
        if (!mOwn)
            return;
        if (mOwn->Size() != 0) {
            mOwn->RegisterWithManager();
            return;
        }
        mCallers = nullptr;
        delete mOwn;
    }
    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;
    VSgbDoneCommands& operator*() const { return *mCallers; }

private:
    VSgbDoneCommands*& mCallers;
    VSgbDoneCommands* mOwn = nullptr;
};

/// Does the composed command: registered as its own step, or appended to the caller's list (which
/// owns it from then on, also when a sub-command throws).
inline VValidationResultSet RunComposed(VSgbComposedCommand& composed, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet result;
    if (doneCommands) {
        try {
            result = composed.Do(false);
        } catch (...) {
            doneCommands->AddCommand(composed);
            throw;
        }
        doneCommands->AddCommand(composed);
    } else {
        result = composed.Do(true);
    }
    TraceCommandResult(33165, result.Type(), "valResSet", kDeleteSource, 1610);
    return result;
}

/// The common frame of a delete: the gate, deferred updates, the composed command filled by
/// build (which answers false when the user refused: nothing is done then, code 3), the object's own
/// command last, one Do.
template <typename Build>
VValidationResultSet RunDeleteFrame(
    VSgbDatabaseDocument& document, VSgbDoneCommands* doneCommands, const Build& build)
{
    VValidationResultSet refusal;
    if (RefusedByGate(document, refusal))
        return refusal;
    VSgbDeferredUpdates deferred(document);
    auto* composed = new VSgbComposedCommand(TheCommandManager());
    bool accepted = false;
    try {
        accepted = build(*composed);
    } catch (...) {
        delete composed;
        throw;
    }
    if (!accepted) {
        delete composed;
        return VValidationResultSet(VValidationResult(3));
    }
    return RunComposed(*composed, doneCommands);
}

/// The gateway signals of the list, each once, in the order first met.
inline std::vector<VGatewaySignalAd*> DistinctGatewaySignals(std::vector<VGatewaySignalAd*> list)
{
    std::vector<VGatewaySignalAd*> distinct;
    for (VGatewaySignalAd* gateway : list)
        if (std::find(distinct.begin(), distinct.end(), gateway) == distinct.end())
            distinct.push_back(gateway);
    return distinct;
}

} // namespace deleting
} // namespace editor
