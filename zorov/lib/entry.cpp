// Load and unload code of the shared library: tracks the process attachment.
#include "zorov/db/library.h"

namespace {

__attribute__((constructor)) void attachLibrary()
{
    SigbaseLibraryAttach();
}

__attribute__((destructor)) void detachLibrary()
{
    SigbaseLibraryDetach();
}

} // namespace
