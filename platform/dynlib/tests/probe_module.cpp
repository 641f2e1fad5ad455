// A tiny library the loader tests open.
extern "C" __attribute__((visibility("default"))) int probeAnswer()
{
    return PROBE_ANSWER;
}
