// LinFetch: turns a LIN description file into a DBC file by running the converter linconv.
#include "tools/common/cmd_extractor.h"
#include "tools/common/tool_app.h"
#include "tools/linfetch/ldf_import.h"

int main(int argc, char** argv)
{
    tools::ToolUi ui(argc, argv);
    return tools::linfetch::runImport(tools::JoinArguments(argc, argv));
}
