// A script stand-in for the tests: started as "<probe> <database> <code>", it ends with the code (an
// empty code: the number in the file "<probe>.code" beside it, else 0); when bit 1 of the code is set
// it first appends a message to the database file, as a script that changes the database would.
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 1;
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
