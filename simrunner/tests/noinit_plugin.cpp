// A loadable library without the plug-in exports, for the host's loading tests.
extern "C" __attribute__((visibility("default"))) int simtest_unrelated_export()
{
    return 7;
}
