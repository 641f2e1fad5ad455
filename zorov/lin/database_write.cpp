// Writing a LIN database as an LDF file: the path checks, the write checks, whole and
// incremental writes and the write error record.
#include "zorov/lin/database.h"

#include "zorov/core/dbc_reader.h"
#include "zorov/core/symbols.h"
#include "zorov/ldf/converter.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/codes.h"
#include "zorov/lin/internal/text_out.h"
#include "zorov/lin/internal/write_target.h"
#include "zorov/lin/ldf_writer.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>

namespace {

// Takes the channel postfix off the names for the time of a write and puts it back afterwards.
class PostfixOff
{
public:
    explicit PostfixOff(I_lin_db_global_t* global)
        : mGlobal(global)
        , mOn(global && global->HasChannelPostfix())
    {
        if (mGlobal)
            mGlobal->SetChannelPostfix(false);
    }
    ~PostfixOff()
    {
        if (mGlobal)
            mGlobal->SetChannelPostfix(mOn);
    }
    PostfixOff(const PostfixOff&) = delete;
    PostfixOff& operator=(const PostfixOff&) = delete;

private:
    I_lin_db_global_t* mGlobal;
    bool mOn;
};

} // namespace

SigbaseError LINdbDatabase::Write(const char* path)
{
    if (zorov_lin::isDbcPath(path ? path : mDbPath))
        return WriteDbc(path ? path : mDbPath);
    const SigbaseError target = zorov_lin::selectWritePath(*this, mDbPath, path, &LINdbDatabase::ListFindDb);
    if (target != kSigbaseOk)
        return target;
    PostfixOff postfixOff(linGlobal);
    if (const unsigned errors = GetLINConsistencyChecker().GetLDFWriteErrors(this)) {
        SetWriteError(errors);
        SetDbStatus(kSigbaseNotWritten);
        return kSigbaseNotWritten;
    }
    if (!mLDFWriteMode)
        return WriteAll();
    if (!mWriteIncrementalLDFdb || mWriteIncrementalLDFdb->GetState() != 0)
        return kSigbaseNotWritten;
    return WriteIncremental();
}

SigbaseError LINdbDatabase::WriteAll()
{
    if (!mWriteLDFdb)
        mWriteLDFdb = std::make_unique<VLDFWriter>(*this);
    zorov_lin::TextOut out;
    mWriteLDFdb->WriteAll(out);
    if (const SigbaseError refused = RefuseUnreadableNumbers(out))
        return refused;
    return SaveText(out.text());
}

SigbaseError LINdbDatabase::RefuseUnreadableNumbers(const zorov_lin::TextOut& out)
{
    if (!out.hasUnreadableNumber())
        return kSigbaseOk;
    SetWriteError(VLINWriteErrors::kNumberNotWritable);
    SetInfoStringLastDBError("A number of the database cannot be written: it is infinite or not a number");
    SetDbStatus(kSigbaseNotWritten);
    return kSigbaseNotWritten;
}

SigbaseError LINdbDatabase::WriteDbc(const char* path)
{
    char* unchanged = mDbPath;
    const SigbaseError target
        = zorov_lin::selectWritePath(*this, unchanged, path, &LINdbDatabase::ListFindDb, false);
    if (target != kSigbaseOk)
        return target;
    PostfixOff postfixOff(linGlobal);
    if (const unsigned errors = GetLINConsistencyChecker().GetLDFWriteErrors(this)) {
        SetWriteError(errors);
        SetDbStatus(kSigbaseNotWritten);
        return kSigbaseNotWritten;
    }
    VLDFWriter writer(*this);
    zorov_lin::TextOut out;
    writer.WriteAll(out);
    if (const SigbaseError refused = RefuseUnreadableNumbers(out))
        return refused;
    // The converter reads the text as it reads a file and writes the DBC text through an atomic save.
    std::string source;
    int errors = 1;
    try {
        source = sig_db_register_memory_text(out.text());
        errors = zorov_ldf::ParseFile(("DMP::LDF::" + source.substr(std::strlen("DMP::"))).c_str());
        if (errors == 0)
            errors = zorov_ldf::PrintDB(path, "Korvid");
    } catch (const std::bad_alloc&) {
        errors = 1;
    }
    if (!source.empty())
        sig_db_unregister_memory_text(source);
    if (errors == 0)
        return kSigbaseOk;
    const std::string messages = zorov_ldf::RunMessages();
    SetInfoStringLastDBError(("The LDF to DBC conversion failed: " + messages).c_str());
    return kSigbaseNotWritten;
}

SigbaseError LINdbDatabase::WriteIncremental()
{
    if (!mWriteLDFdb)
        mWriteLDFdb = std::make_unique<VLDFWriter>(*this);
    if (!mWriteIncrementalLDFdb || mWriteIncrementalLDFdb->GetState() != 0)
        return kSigbaseNotWritten;
    // The kept text stands for the objects only while they still write what they wrote when it
    // was kept; after any other change than to the schedule tables the whole file is written.
    zorov_lin::TextOut objects;
    mWriteLDFdb->WriteAllButScheduleTables(objects);
    if (!mWriteIncrementalLDFdb->HasKeptObjectsText() && !KeepObjectsTextOfRead())
        return WriteAll();
    if (objects.text() != mWriteIncrementalLDFdb->KeptObjectsText())
        return WriteAll();
    zorov_lin::TextOut out;
    if (objects.hasUnreadableNumber())
        return RefuseUnreadableNumbers(objects);
    for (int section = VLDFSectionText::kFileStart; section < VLDFSectionText::kScheduleTables; ++section)
        out << mWriteIncrementalLDFdb->Text(static_cast<VLDFSectionText::Section>(section));
    mWriteLDFdb->WriteScheduleTables(out);
    for (int section = VLDFSectionText::kScheduleTables + 1; section < VLDFSectionText::kSectionCount;
         ++section)
        out << mWriteIncrementalLDFdb->Text(static_cast<VLDFSectionText::Section>(section));
    mWriteLDFdb->WriteEnd(out);
    if (const SigbaseError refused = RefuseUnreadableNumbers(out))
        return refused;
    return SaveText(out.text());
}

void LINdbDatabase::KeepFileText()
{
    if (!mLDFWriteMode || mWriteIncrementalLDFdb)
        return;
    mWriteIncrementalLDFdb = std::make_unique<VLDFSectionText>(mDbPath);
    if (!mWriteLDFdb)
        mWriteLDFdb = std::make_unique<VLDFWriter>(*this);
    // What the objects write now; their names have no channel postfix yet, as in a write.
    zorov_lin::TextOut objects;
    mWriteLDFdb->WriteAllButScheduleTables(objects);
    mWriteIncrementalLDFdb->SetKeptObjectsText(std::move(objects.text()));
}

void LINdbDatabase::KeepReadText(std::optional<std::string> fileText)
{
    if (!mLDFWriteMode || mWriteIncrementalLDFdb)
        return;
    if (!fileText) {
        // Not a file (a memory text): as a file that cannot be read again, nothing to write from.
        mWriteIncrementalLDFdb = std::make_unique<VLDFSectionText>(nullptr);
        return;
    }
    mWriteIncrementalLDFdb
        = std::make_unique<VLDFSectionText>(VLDFSectionText::FromFileText(std::move(*fileText)));
    mWriteIncrementalLDFdb->SetReadSymbolLength(sig_db_symbol_length());
}

bool LINdbDatabase::KeepObjectsTextOfRead()
{
    VLDFSectionText& kept = *mWriteIncrementalLDFdb;
    // Names are cut to the limit as they are read: under another limit the read would differ.
    if (kept.ReadSymbolLength() != sig_db_symbol_length())
        return false;
    // The read leaves the process-wide records as it found them.
    const V_last_db_error lastError = *GetLastDbError();
    const bool truncated = symbols_truncated();
    std::optional<std::string> objects;
    std::string source;
    try {
        source = sig_db_register_memory_text(kept.FileText());
        LINdbDatabase scratch(nullptr);
        scratch.mObjectsTextOfRead = &objects;
        scratch.ReadLDF(("DMP::LDF::" + source.substr(std::strlen("DMP::"))).c_str());
    } catch (const std::bad_alloc&) {
        objects.reset();
    }
    if (!source.empty())
        sig_db_unregister_memory_text(source);
    *GetLastDbError() = lastError;
    if (!truncated)
        reset_symbols_truncated();
    if (!objects)
        return false;
    kept.SetKeptObjectsText(std::move(*objects));
    return true;
}

SigbaseError LINdbDatabase::SaveText(const std::string& text)
{
    if (!mDbPath)
        return kSigbaseFileMissing;
    return zorov_lin::saveText(mDbPath, text);
}

void LINdbDatabase::SetWriteError(unsigned code)
{
    constexpr unsigned kKept = VLINWriteErrors::kNoGlobalDataDefined
        | VLINWriteErrors::kNoLanguageVersionDefined | VLINWriteErrors::kNoProtocolVersionDefined
        | VLINWriteErrors::kNoNodesDefined | VLINWriteErrors::kNoUnconditionalFramesDefined
        | VLINWriteErrors::kLDFNoMasterNodeDefined | VLINWriteErrors::kLDFNoSlaveNodeDefined
        | VLINWriteErrors::kLDFNoSignalsDefined | VLINWriteErrors::kLDFNoFramePublisherDefined
        | VLINWriteErrors::kLDFNoSectionScheduleTablesDefined | VLINWriteErrors::kNumberNotWritable;
    if (code & kKept)
        GetLastDbError()->SetErrorCode(code);
}
