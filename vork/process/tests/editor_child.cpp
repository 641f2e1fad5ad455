// Stands in for the code editor in the launch tests: writes each argument after the program on a
// line of its own into the file that QOR_EDITOR_ARGS names, through a temporary file renamed over it
// so that the test never reads a half-written list.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const char* target = std::getenv("QOR_EDITOR_ARGS");
    if (!target)
        return 2;
    const std::string partial = std::string(target) + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return 3;
    for (int i = 1; i < argc; ++i)
        std::fprintf(file, "%s\n", argv[i]);
    std::fclose(file);
    return std::rename(partial.c_str(), target) == 0 ? 0 : 4;
}
