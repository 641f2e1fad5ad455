// add_tolkgen_extended_attributes: adds its attribute definition sets to the database named on the command line.
#include "tools/common/attribute_tool.h"
#include "tools/common/cmd_extractor.h"
#include "tools/common/tool_app.h"

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = tools::answerAttributeToolQuestion(tools::AttributeTool::tolkgenExtended, argc, argv))
        return *answered;
    tools::ToolUi ui(argc, argv);
    return tools::runAttributeTool(tools::AttributeTool::tolkgenExtended, tools::JoinArguments(argc, argv));
}
