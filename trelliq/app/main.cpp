// The display design program: the toolkit's entry creates the program's application object.
#include "trelliq/app/program_app.h"

#include "platform/resource/program_questions.h"

namespace {

const char* const kUsage
    = "Usage: Trelliq [FILE]\n"
      "       Trelliq -embedding | -automated\n"
      "       Trelliq -regserver | -unregister\n"
      "\n"
      "Designs what a vehicle's colour display shows and runs the design on the display simulator.\n"
      "\n"
      "Options (a switch may also begin with /, and its case does not matter):\n"
      "  FILE           a setup file (.qorvx7) to open\n"
      "  -embedding     started by an automation client: no splash screen, no window until the\n"
      "                 client shows one\n"
      "  -automated     the same, for a client that starts the program itself\n"
      "  -regserver     register the automation server and exit\n"
      "  -unregister    remove the automation server's registration and exit\n"
      "  -h, --help     print this text and exit\n"
      "  --version      print the version and exit\n"
      "\n"
      "Exit status: 0 when the program was closed, or after a registration that succeeded.\n";

} // namespace

wxIMPLEMENT_APP_NO_MAIN(ProgramApp);

int main(int argc, char** argv)
{
    // Answered before the toolkit starts, so neither needs a display.
    if (const std::optional<int> answered = platform::resource::answerQuestion(argc, argv, "Trelliq", kUsage))
        return *answered;
    // the file names as the system gave them: the toolkit's copy drops one that is not UTF-8
    platform::resource::keepArguments(argc, argv);
    wxDISABLE_DEBUG_SUPPORT();
    return wxEntry(argc, platform::resource::argumentsForToolkit());
}
