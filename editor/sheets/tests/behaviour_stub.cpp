// Stands in for the behaviour module whose presence in the process restricts what may be changed.
extern "C" int BehaviourStubLoaded()
{
    return 1;
}
