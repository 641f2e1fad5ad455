/*
 * Starts a program in a forked child with an edited copy of this process's environment, waits for
 * it to end and gathers what it left. Parent and child meet in files of one scratch folder: the
 * answers are written there before the fork, and the output and the log of shown boxes are read
 * after the wait.
 */
#include "tools/tests/program_run.h"

#include "testing/testsupport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace tools::testing {

namespace fs = std::filesystem;

ToolRun runProgram(const fs::path& program, const std::vector<std::string>& args,
    const std::vector<std::string>& answers, fs::path cwd,
    const std::map<std::string, std::string>& extra)
{
    static int counter = 0;
    const fs::path folder = qor::testing::runFolder() / ("run-" + std::to_string(++counter));
    fs::create_directories(folder);
    std::string script;
    for (const std::string& answer : answers)
        script += answer + "\n";
    qor::testing::writeFile(folder / "script", script);
    if (cwd.empty())
        cwd = folder;

    std::map<std::string, std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string item = *e;
        // Split at the first '=', so that a value may hold others: A=b=c gives A and b=c.
        const std::size_t equals = item.find('=');
        variables[item.substr(0, equals)] = equals == std::string::npos ? "" : item.substr(equals + 1);
    }
    variables["QOR_TOOL_UI_SCRIPT"] = (folder / "script").string();
    variables["QOR_TOOL_UI_LOG"] = (folder / "log").string();
    variables.erase("DISPLAY");
    // Applied last, so that a test can override the script, for example with an empty value, or
    // put DISPLAY back.
    for (const auto& [key, value] : extra)
        variables[key] = value;
    std::vector<std::string> envTexts;
    for (const auto& [key, value] : variables)
        envTexts.push_back(key + "=" + value);
    std::vector<char*> envp;
    // The pointers are taken once envTexts is complete, since a vector that grows moves its
    // strings.
    for (std::string& text : envTexts)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> argTexts { program.string() };
    argTexts.insert(argTexts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& text : argTexts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    ToolRun run;
    const pid_t child = ::fork();
    const std::string outputFile = (folder / "stdout").string();
    const std::string errorFile = (folder / "stderr").string();
    if (child == 0) {
        // Opened before chdir, while a relative folder still means the same place. Status 126
        // tells that this set-up failed, 127 that execve did.
        const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return run;
    // A program ended by a signal gives -1, and its output is still read.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = qor::testing::readFile(outputFile);
    run.error = qor::testing::readFile(errorFile);
    std::ifstream log(folder / "log");
    std::string line;
    while (std::getline(log, line)) {
        Shown shown;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t'))
            shown.push_back(field);
        // getline gives no field after a trailing tab, and texts() reads the fourth field of a
        // box, so short lines are filled up.
        while (shown.size() < 4)
            shown.emplace_back();
        run.shown.push_back(shown);
    }
    return run;
}

} // namespace tools::testing
