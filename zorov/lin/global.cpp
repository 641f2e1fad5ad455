// Protocol and language version, speed and channel name of a LIN or NCF database.
#include "zorov/lin/global.h"

#include "zorov/core/heap.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/database.h"

// Keeps the global values of one database and judges them through the LIN consistency checker. The
// version and speed setters store the value first and then return a conflict bit or 0, so an
// invalid value stays in place and GetConflicts reports it again. The channel name is tied to the
// object names of the database: changing it takes the old postfix off them and puts the new one
// on.
V_lin_db_global_t::V_lin_db_global_t(SigbaseDatabase* database)
    : mDatabase(database)
{
}

V_lin_db_global_t::V_lin_db_global_t(
    const char* protocolVersion, const char* languageVersion, double speed, SigbaseDatabase* database)
    : mSpeed(speed)
    , mDatabase(database)
{
    AssignName(protocolVersion, &mProtocolVersion);
    AssignName(languageVersion, &mLanguageVersion);
}

V_lin_db_global_t::~V_lin_db_global_t()
{
    sig_db_mfree(mProtocolVersion);
    sig_db_mfree(mLanguageVersion);
    sig_db_mfree(mChannelName);
    sig_db_mfree(mFileRevision);
}

unsigned V_lin_db_global_t::SetProtocolVersion(const char* version)
{
    // Null leaves the stored version as it is and counts as no conflict.
    if (!version)
        return 0;
    AssignName(version, &mProtocolVersion);
    return GetLINConsistencyChecker().IsValidProtocolVersion(version)
        ? 0
        : VGlobalDataConflicts::kInvalidProtocolVersion;
}

unsigned V_lin_db_global_t::SetLanguageVersion(const char* version)
{
    if (!version)
        return 0;
    AssignName(version, &mLanguageVersion);
    return GetLINConsistencyChecker().IsValidLanguageVersion(version)
        ? 0
        : VGlobalDataConflicts::kInvalidLanguageVersion;
}

unsigned V_lin_db_global_t::SetSpeed(double kbps)
{
    // Stored before the test because the checker is handed this object, not the number.
    mSpeed = kbps;
    return GetLINConsistencyChecker().IsValidBaudrate(this) ? 0
                                                            : VGlobalDataConflicts::kInvalidSpeedDefinition;
}

unsigned V_lin_db_global_t::GetConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.IsValidLanguageVersion(mLanguageVersion))
        result |= VGlobalDataConflicts::kInvalidLanguageVersion;
    if (!checker.IsValidProtocolVersion(mProtocolVersion))
        result |= VGlobalDataConflicts::kInvalidProtocolVersion;
    if (!checker.IsValidBaudrate(this))
        result |= VGlobalDataConflicts::kInvalidSpeedDefinition;
    // Concerns the two versions as a pair, so it is tested apart from the single checks above.
    if (!checker.IsLanguageMatchingProtocol(mProtocolVersion, mLanguageVersion))
        result |= VGlobalDataConflicts::kConflictingLanguageProtocolVersions;
    return result;
}

bool V_lin_db_global_t::GetChannelName(const char** name) const
{
    // Written even when the result is false, so the caller may get null or an empty text.
    if (name)
        *name = mChannelName;
    return mChannelName && *mChannelName;
}

unsigned V_lin_db_global_t::SetChannelName(const char* name)
{
    if (!name)
        return VGeneralConflicts::kInvalidParameter;
    // The objects lose the old postfix before the name changes and get the new one afterwards.
    SetChannelPostfix(false);
    AssignName(name, &mChannelName);
    // With an empty new name this returns early and the flag stays off.
    SetChannelPostfix(true);
    return 0;
}

void V_lin_db_global_t::SetChannelPostfix(bool on)
{
    // The type test guards the cast below, and the comparison with the flag keeps a repeated call
    // from adding the postfix twice.
    if (!mDatabase || mDatabase->GetDBType() != kSigbaseDbLin || !GetChannelName(nullptr)
        || on == mChannelPostfix)
        return;
    mChannelPostfix = on;
    auto* database = static_cast<LINdbDatabase*>(mDatabase);
    if (on)
        database->AddChannelPostfix();
    else
        database->RemoveChannelPostfix();
}

void V_lin_db_global_t::SetFileRevision(const char* text)
{
    // Unlike in the version setters, null clears the text; the pointer is reset so that the
    // destructor does not free it again.
    if (!text) {
        sig_db_mfree(mFileRevision);
        mFileRevision = nullptr;
        return;
    }
    AssignName(text, &mFileRevision);
}

unsigned V_lin_db_global_t::SetSignalByteOrder(int order)
{
    // Accepts 0, 1 and 2; for -1 or 3 the call is refused and the old order stays.
    if (order < 0 || order > 2)
        return VGeneralConflicts::kInvalidParameter;
    mSignalByteOrder = order;
    return 0;
}

bool V_lin_db_global_t::HasChannelPostfix() const
{
    return GetChannelName(nullptr) && mChannelPostfix;
}
