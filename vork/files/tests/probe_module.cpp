// A tiny library the library-holder tests open.
extern "C" __attribute__((visibility("default"))) int probeAnswer()
{
    return 7;
}
