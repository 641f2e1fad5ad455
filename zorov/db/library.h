// Library-wide helpers of the database library: entry, placeholders, name rules and file state.
#pragma once

#include "zorov/core/records.h"

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)


/// Records the process attaching to or detaching from the library (the shared library's load and
/// unload code calls them). Detaching the last attachment sets the unloading flag.
void SigbaseLibraryAttach();
void SigbaseLibraryDetach();
/// True after the last detach: managers destroyed then do no clean-up.
bool SigbaseLibraryUnloading();

/// Placeholder records named "None" for filter and group entries without a target. Never fail.
cat& SigbaseNoneFilterCategory();
symblk& SigbaseNoneFilterNode();
sigblk& SigbaseNoneSubsignal();

/// Splits "db::object" in place at the first "::". Returns false (objName null) when there is none.
bool SigbaseSplitQualifiedName(char* text, const char** dbName, const char** objName);

/// True for 1 to 32 characters: a letter or "_" first, then letters, digits and "_".
bool SigbaseVerifyDatabaseName(const char* name);

/// 2 when the path cannot be examined (missing), 8 when the file carries no write permission bit,
/// 0 otherwise. A null path is a reported assertion and gives 2.
int GetFileState(const char* path);

#pragma GCC visibility pop
