// The database editor Sigbase: the toolkit runs the program's application.
#include "editor/app/sigbase_app.h"

#include "platform/resource/program_questions.h"

namespace {

// One string made of adjacent literals, so each line needs its own \n. It is only printed, by
// answerQuestion(); changing it here does not change which options are accepted.
const char* const kUsage
    = "Usage: Sigbase [-r] [-compareTo OTHER.dbc] [-Templates FOLDER] [-callerPath FOLDER] [FILE.dbc]\n"
      "       Sigbase -p FILE.dbc | -pt FILE.dbc PRINTER DRIVER PORT\n"
      "       Sigbase -RegServer | -UnregServer\n"
      "\n"
      "Edits CAN network databases (DBC files): messages, signals, nodes and attributes.\n"
      "\n"
      "Options (their case does not matter):\n"
      "  FILE.dbc              the database to open\n"
      "  -r                    open databases read-only\n"
      "  -v, -j, -l, -m, -f, -b, -i, -x, -k\n"
      "                        the default message type: VAN, J1939, LIN, MOST, FlexRay, BEAN,\n"
      "                        Ethernet, AFDX, J1587\n"
      "  -compareTo OTHER.dbc  compare the database with OTHER.dbc\n"
      "  -Templates FOLDER     the folder of the database templates\n"
      "  -callerPath FOLDER    the folder the program was started for\n"
      "  -p, -pt               kept for older callers: the database opens as FILE.dbc alone opens it;\n"
      "                        nothing is printed, and PRINTER, DRIVER and PORT are ignored\n"
      "  -Embedding, -Automation\n"
      "                        started by an automation client\n"
      "  -RegServer            register the automation server and exit (the whole last argument;\n"
      "                        also /RegServer)\n"
      "  -UnregServer          remove the automation server's registration and exit\n"
      "  -h, --help            print this text and exit\n"
      "  --version             print the version and exit\n";

} // namespace

// Defines the function with which the toolkit creates the application object, but no main(). The
// one below takes its place because it has work to do before the toolkit starts.
wxIMPLEMENT_APP_NO_MAIN(editor::SigbaseApp);

// The steps depend on their order: questions that end the program first, then keeping the
// arguments, then the toolkit. An answered question returns its value as the exit code, and no
// application object is created.
int main(int argc, char** argv)
{
    // Answered before the toolkit starts, so neither needs a display.
    if (const std::optional<int> answered = platform::resource::answerQuestion(argc, argv, "Sigbase", kUsage))
        return *answered;
    // the file names as the system gave them: the toolkit's copy drops one that is not UTF-8
    platform::resource::keepArguments(argc, argv);
    // Comes before wxEntry() so that the setting already holds while the toolkit starts.
    wxDISABLE_DEBUG_SUPPORT();
    // Creates the application, runs its event loop and returns the exit code. wxEntry() takes argc
    // by reference, so it has to be a variable.
    return wxEntry(argc, platform::resource::argumentsForToolkit());
}
