// The global data of a LIN or NCF database.
#pragma once

#include "zorov/lin/internal/comment.h"
#include "zorov/lin/item_interfaces.h"

// Implements the global-data interface, with the comment operations coming from Commented. The
// object owns its four texts and frees them in the destructor. The getters hand out the stored
// pointers themselves, which are null until a text is set, so a caller must not free them or keep
// them longer than the object.
class SigbaseDatabase;

class V_lin_db_global_t : public zorov_lin::Commented<I_lin_db_global_t>
{
public:
    /// Every value unset (a file is read into it).
    explicit V_lin_db_global_t(SigbaseDatabase* database);
    /// Copies the texts (null allowed) and the speed without testing them.
    V_lin_db_global_t(
        const char* protocolVersion, const char* languageVersion, double speed, SigbaseDatabase* database);
    // A member-wise copy would share the text pointers, and both destructors would free them.
    V_lin_db_global_t(const V_lin_db_global_t&) = delete;
    V_lin_db_global_t& operator=(const V_lin_db_global_t&) = delete;
    ~V_lin_db_global_t() override;

    const char* GetProtocolVersion() const override { return mProtocolVersion; }
    unsigned SetProtocolVersion(const char* version) override;
    const char* GetLanguageVersion() const override { return mLanguageVersion; }
    unsigned SetLanguageVersion(const char* version) override;
    double GetSpeed() const override { return mSpeed; }
    unsigned SetSpeed(double kbps) override;
    unsigned GetConflicts() const override;
    bool GetChannelName(const char** name) const override;
    unsigned SetChannelName(const char* name) override;
    void SetChannelPostfix(bool on) override;
    bool HasChannelPostfix() const override;
    const char* GetFileRevision() const override { return mFileRevision; }
    void SetFileRevision(const char* text) override;
    int GetSignalByteOrder() const override { return mSignalByteOrder; }
    unsigned SetSignalByteOrder(int order) override;

private:
    char* mProtocolVersion = nullptr;
    char* mLanguageVersion = nullptr;
    double mSpeed = 0;
    char* mChannelName = nullptr;
    // Whether the object names carry the postfix now; changed only in SetChannelPostfix.
    bool mChannelPostfix = false;
    char* mFileRevision = nullptr;
    // Stays within 0 to 2, as SetSignalByteOrder refuses other values.
    int mSignalByteOrder = 0;
    // Not owned; when it is null, switching the postfix does nothing.
    SigbaseDatabase* mDatabase;
};
