#include "editor/viewdata/view_data_templates.h"

#include "editor/commands/command.h"
#include "platform/ui/ui.h"

#include <memory>

#include <utility>

namespace editor {

namespace {

VSgbOverwriteQuestion& OverwriteQuestionSlot()
{
    static VSgbOverwriteQuestion question;
    return question;
}

} // namespace

VSgbOverwriteQuestion SetOverwriteQuestion(VSgbOverwriteQuestion question)
{
    return std::exchange(OverwriteQuestionSlot(), std::move(question));
}

VValidationResultSet RefuseLinkAfterTelling(const std::string& text)
{
    platform::ui::messageBox(text, {}, platform::ui::MB_OK);
    return VValidationResultSet(VValidationResult(kLinkRefusedAndReported));
}

void AskOverwrite(const std::string& objectName, int& mode)
{
    if (mode != 0 && mode != 1)
        return;
    // Without the take-over dialog nothing existing is overwritten.
    mode = OverwriteQuestionSlot() ? OverwriteQuestionSlot()(objectName) : 1;
}

void TakeOverAttributes(VSgbDatabaseDocument& target, VDataAdRoot& counterpart, VSgbViewDataRoot& source,
    VSgbComposedCommand& command, VSgbTakeOverState& state, VValidationResultSet& result)
{
    auto values = std::make_unique<VSgbDoneCommands>(TheCommandManager());
    target.TakeOverAttributeValues(result, counterpart, source.GetData(), source.GetData().GetObjectType(), *values,
        source.GetDocument(), state.history);
    if (values->Size() != 0)
        command.AddCommand(*values.release());
}

void TraceViewResult(unsigned stringId, const VValidationResultSet& result, const char* expression, int line)
{
    if (result.Type() > 243)
        TraceCommandResult(stringId, result.Type(), expression, "viewData\\SgbViewdata", line);
}

} // namespace editor
