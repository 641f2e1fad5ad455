// A script stand-in for the tests: started as "<probe> <database> <code>", it ends with the code (an
// empty code: the number in the file "<probe>.code" beside it, else 0); when bit 1 of the code is set
// it first appends a message to the database file, as a script that changes the database would. The
// code "interrupted" appends the message and then dies by SIGINT, as a script stopped halfway does.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 1;
    if (std::string(argv[2]) == "interrupted") {
        std::ofstream(argv[1], std::ios::app) << "BO_ 999 Added: 1 Korvid__XXX\n";
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
    }
    int code = std::atoi(argv[2]);
    if (std::string(argv[2]).empty()) {
        std::ifstream side(std::string(argv[0]) + ".code");
        side >> code;
    }
    if (code & 2) {
        std::ofstream out(argv[1], std::ios::app);
        out << "BO_ 999 Added: 1 Korvid__XXX\n";
    }
    return code;
}
