// A small shared library for the registration tests: copied under several file names and loaded,
// so that a module handle names each of those files.
extern "C" __attribute__((visibility("default"))) int comProbeAnchor()
{
    return 7;
}
