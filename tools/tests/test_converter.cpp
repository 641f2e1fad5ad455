// Stand-in for the LDF converter in the LinFetch tests: appends its arguments, one per line, to the
// file TEST_CONVERTER_ARGS names, writes TEST_CONVERTER_ERROR to standard error, and ends with the
// status TEST_CONVERTER_STATUS gives (default 0; "terminate" ends it by SIGTERM).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (const char* path = std::getenv("TEST_CONVERTER_ARGS")) {
        if (std::FILE* out = std::fopen(path, "a")) {
            for (int i = 1; i < argc; ++i)
                std::fprintf(out, "%s\n", argv[i]);
            std::fclose(out);
        }
    }
    if (const char* error = std::getenv("TEST_CONVERTER_ERROR"))
        std::fputs(error, stderr);
    const char* status = std::getenv("TEST_CONVERTER_STATUS");
    if (status && std::strcmp(status, "terminate") == 0)
        std::raise(SIGTERM);
    return status ? std::atoi(status) : 0;
}
