// Writing an NCF database as a node capability file: the path checks, the write checks and the
// write error record.
#include "zorov/lin/ncf_database.h"

#include "zorov/lin/checker.h"
#include "zorov/lin/codes.h"
#include "zorov/lin/internal/text_out.h"
#include "zorov/lin/internal/write_target.h"
#include "zorov/lin/ncf_writer.h"

// Writes the database as NCF text after passing a chain of checks, each of which ends the call
// with an error code. The path is settled first, then the content is checked, then the whole text
// is built in memory, and the file is saved last. A refusal at any earlier step therefore leaves
// the target file untouched.
SigbaseError NCFdbDatabase::Write(const char* path)
{
    // A node capability file has no DBC form: never NCF text under a DBC name.
    if (zorov_lin::isDbcPath(path ? path : mDbPath)) {
        SetInfoStringLastDBError("A node capability database cannot be written as a DBC file");
        return kSigbaseNotWritten;
    }
    // The save below goes to mDbPath and not to the argument, so this call has to settle which
    // path mDbPath holds.
    const SigbaseError target = zorov_lin::selectWritePath(*this, mDbPath, path, &NCFdbDatabase::ListFindDb);
    if (target != kSigbaseOk)
        return target;
    if (const unsigned errors = GetLINConsistencyChecker().GetNCFWriteErrors(this)) {
        SetWriteError(errors);
        SetDbStatus(kSigbaseNotWritten);
        return kSigbaseNotWritten;
    }
    zorov_lin::TextOut out;
    VNCFWriter(*this).WriteNCF(out);
    // Known only after the text has been produced, which is why this check cannot join the ones
    // above.
    if (out.hasUnreadableNumber()) {
        SetWriteError(VLINWriteErrors::kNumberNotWritable);
        SetInfoStringLastDBError("A number of the database cannot be written: it is infinite or not a number");
        SetDbStatus(kSigbaseNotWritten);
        return kSigbaseNotWritten;
    }
    return zorov_lin::saveText(mDbPath, out.text());
}

void NCFdbDatabase::SetWriteError(unsigned code)
{
    constexpr unsigned kKept = VLINWriteErrors::kNoGlobalDataDefined
        | VLINWriteErrors::kNoLanguageVersionDefined | VLINWriteErrors::kNoProtocolVersionDefined
        | VLINWriteErrors::kNoNodesDefined | VLINWriteErrors::kNoUnconditionalFramesDefined
        | VLINWriteErrors::kNCFNoNodeNameDefined | VLINWriteErrors::kNCFNoBitrateListDefined
        | VLINWriteErrors::kNCFNoStatusManagementDefined | VLINWriteErrors::kNCFNoResponseErrorSigDefined
        | VLINWriteErrors::kNCFNoTextInFreeTextDefined | VLINWriteErrors::kNumberNotWritable;
    // A code outside the mask leaves the last-error record as it was; the caller still gets its
    // return value and the status.
    if (code & kKept)
        GetLastDbError()->SetErrorCode(code);
}
