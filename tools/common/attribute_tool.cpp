/*
 * Runs one attribute tool from its row in a table: the row gives the program name, the success
 * text, the failure status and the usage wording, while addSets maps the tool to the dbcom calls
 * that add its definitions. runAttributeTool opens the database, adds the sets and closes it,
 * committing only when at least one row was added. Problems become a message and the tool's own
 * failure status. A new tool needs an enumerator, a table row and a case in addSets.
 */
#include "tools/common/attribute_tool.h"

#include "tools/common/cmd_extractor.h"
#include "tools/common/dbcom.h"
#include "tools/common/failure.h"
#include "tools/common/open_report.h"
#include "tools/common/tool_ui.h"
#include "tools/common/usage.h"

#include "platform/resource/program_questions.h"

namespace tools {

namespace {

struct ToolInfo
{
    AttributeTool tool;
    const char* name;
    // Also shown when every definition was there already and nothing was written.
    const char* success;
    // Differs between tools, 5 or 1, and is quoted in the usage text, so the two agree by
    // themselves.
    int failureStatus;
    const char* sets; ///< what the tool adds, for its usage
};

constexpr ToolInfo kTools[] = {
    { AttributeTool::marrow, "add_marrow_attributes", "Marrow integration attributes successfully inserted", 5,
        "the Marrow integration attribute definitions" },
    { AttributeTool::tolkgenExtended, "add_tolkgen_extended_attributes", "Tolk attributes successfully inserted", 5,
        "the Tolk generator's base, add-on and network management attribute definitions" },
    { AttributeTool::tolkgenBasic, "add_tolkgen_basic_attributes", "Tolk attributes successfully inserted", 1,
        "the Tolk generator's base and network management attribute definitions" },
    { AttributeTool::burster, "add_burster_attributes", "CAN driver generator attributes successfully inserted", 1,
        "the CAN driver generator's attribute definitions" },
};

const ToolInfo& infoOf(AttributeTool tool)
{
    for (const ToolInfo& info : kTools)
        if (info.tool == tool)
            return info;
    // Reached only by a tool without a row in kTools. Such a tool would go by the name, texts and
    // status of the first row.
    return kTools[0];
}

void addSets(AttributeTool tool, dbcom& db)
{
    // There is no default case: a tool without its own case would add nothing and still report
    // success.
    switch (tool) {
    case AttributeTool::marrow: db.generate_marrowint(); break;
    case AttributeTool::tolkgenExtended:
        db.generate_tolkgen_base();
        db.generate_tolkgen_addon();
        db.generate_tolkgen_nwm();
        break;
    case AttributeTool::tolkgenBasic:
        db.generate_tolkgen_base();
        db.generate_tolkgen_nwm();
        break;
    case AttributeTool::burster: db.generate_burster(); break;
    }
}

} // namespace

const char* attributeToolName(AttributeTool tool)
{
    return infoOf(tool).name;
}

std::string attributeToolUsage(AttributeTool tool)
{
    const ToolInfo& info = infoOf(tool);
    const std::string failure = std::to_string(info.failureStatus);
    const std::string text = "Adds " + std::string(info.sets) + "\n"
        + "to the CAN database DATABASE and says so in a message box (on standard error without a\n"
        + "display).\n\n"
        + "Exit status: 0 after the definitions were added, also when the database already held\n"
        + "them (it is then left as it was); " + failure
        + " when the database does not open or a database error\nends the run.\n";
    // text is a named local because the usage takes a bare pointer from c_str(), which must stay
    // valid until usageText has returned.
    return usageText({ info.name, "DATABASE", 1, text.c_str() });
}

std::optional<int> answerAttributeToolQuestion(AttributeTool tool, int argc, char** argv)
{
    return platform::resource::answerQuestion(argc, argv, attributeToolName(tool), attributeToolUsage(tool));
}

int runAttributeTool(AttributeTool tool, const std::string& commandLine)
{
    const ToolInfo& info = infoOf(tool);
    return runGuarded(info.name, info.failureStatus, [&] {
        dbcom db;
        VSgbCmdExtractor cmd;
        cmd.SetCmd(commandLine);
        // Only the first argument is used and further ones are ignored. Without arguments the name
        // is empty, and openDatabase decides what to report.
        const std::string file = cmd.GetArgNum() > 0 ? cmd.GetArg(0) : std::string();
        // An empty string means success here and for closeDatabase; anything else is the message
        // to show.
        if (const std::string failure = openDatabase(db, file); !failure.empty()) {
            toolMessage(info.name, failure);
            return info.failureStatus;
        }
        // Only refusals are handled here, to name the file in the message; other exceptions pass
        // on to runGuarded. The early return destroys db, whose destructor closes the connection
        // without committing.
        try {
            addSets(tool, db);
        } catch (const ToolRefusal& refusal) {
            // Nothing is committed: the file stays as it is.
            toolMessage(info.name, "The definitions were not added to " + file + "\n\n" + refusal.what());
            return info.failureStatus;
        }
        // Nothing added: the file stays as it is, byte for byte.
        if (const std::string failure = closeDatabase(db, file, db.added_count() > 0); !failure.empty()) {
            toolMessage(info.name, failure);
            return info.failureStatus;
        }
        toolMessage(info.name, info.success);
        return 0;
    });
}

} // namespace tools
