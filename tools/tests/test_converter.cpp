// Stand-in for the LDF converter in the LinFetch tests: appends its arguments, one per line, to the
// file TEST_CONVERTER_ARGS names, and ends with the status TEST_CONVERTER_STATUS gives (default 0).
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (const char* path = std::getenv("TEST_CONVERTER_ARGS")) {
        if (std::FILE* out = std::fopen(path, "a")) {
            for (int i = 1; i < argc; ++i)
                std::fprintf(out, "%s\n", argv[i]);
            std::fclose(out);
        }
    }
    const char* status = std::getenv("TEST_CONVERTER_STATUS");
    return status ? std::atoi(status) : 0;
}
