// The NCF import: the items of a node capability file, as the NCF reader hands them over, become
// the objects of an NCF database.
#pragma once

#include "zorov/ldf/ncf_parser_interface.h"

// Receives the callbacks of an NCF reader and turns them into objects of a database that the
// caller keeps owning. The calls build on each other: pointers to the current node, frame, signal
// and encoding type are held between calls and start as null. Their order therefore carries
// context that the arguments leave out. AddSignal, for example, is told no frame, and
// AddLogicalValue no encoding type. Signals that a call gives by name are found through a lookup
// that prefers the current node.
class NCFdbDatabase;
class I_lin_db_ncf_node;
class I_lin_db_ncf_frame;
class I_lin_db_sig_t_ext;
class I_lin_db_signal_encoding_type;

class VNCFParserInterface : public INCFParserInterface
{
public:
    /// Fills the database (not owned).
    explicit VNCFParserInterface(NCFdbDatabase* database);

    unsigned SetLanguageVersion(const char* version) override;
    void BeginNode(const char* name) override;
    void SetGeneralValues(const char* protocol, int supplier, int function, int variant, int minVoltage,
        int maxVoltage, int minTemperature, int maxTemperature, const char* conformance) override;
    void AddSelectBitrate(int bitsPerSecond) override;
    void SetAutomaticBitrate(int bitsPerSecond, bool isMinimum) override;
    void SetFixedBitrate(int bitsPerSecond) override;
    void SetNADPair(int first, int second) override;
    void SetP2min(double ms) override;
    void SetSTmin(double ms) override;
    void SetMaxMessageLength(int length) override;
    void AddSupportSid(int sid) override;
    void BeginFrameValues(const char* name, bool published, int messageID, int size, int minPeriod,
        int maxPeriod, int etfID) override;
    void AddSignal(const char* name, bool byteArray, int initValue, int size, int startBit) override;
    void AddInitValue(int value) override;
    void BeginEncoding(const char* name) override;
    void AddEncodingValue(const char* keyword) override;
    void AddLogicalValue(const char* keyword, int value, const char* text) override;
    void AddPhysicalValue32(const char* keyword, int minimum, int maximum, double scale, double offset,
        const char* text) override;
    void SetResponseErrorSignal(const char* name) override;
    void SetFreeText(const char* text) override;
    void ReportParseError(int line, const char* token) override;
    void ReportError(const char* text, unsigned kind, int line) override;
    void SetGeneralWithTolerance(const char* protocol, int supplier, int function, int variant,
        int minVoltage, int maxVoltage, int minTemperature, int maxTemperature, const char* conformance,
        const double* tolerance) override;
    void SetGeneral(const char* protocol, int supplier, int function, const int* variant,
        const double* minVoltage, const double* maxVoltage, const double* minTemperature,
        const double* maxTemperature, const char* conformance, const double* tolerance,
        const unsigned char* sendsWakeUpSignal) override;
    void SetNADValues(const int* values, unsigned count) override;
    void SetDiagnosticTimeouts(const int* diagnosticClass, const double* nAs, const double* nCr) override;
    void BeginFrame(const char* name, bool published, const int* messageID, int size, const int* minPeriod,
        const int* maxPeriod, const int* etfID, const char* etfName) override;
    void EndFrame() override;
    void AddFaultStateSignal(const char* name) override;
    void SetNADs(const int* values, unsigned count, int form) override;
    // The 64-bit bounds hold raw ranges that AddPhysicalValue32 cannot take, for example 0 to
    // 4294967295, whose upper end does not fit a 32-bit int.
    void AddPhysicalValue(const char* keyword, std::int64_t minimum, std::int64_t maximum, double scale,
        double offset, const char* text) override;

private:
    /// The signal of that name: one of the current node's frames first, else the database's first.
    I_lin_db_sig_t_ext* findSignal(const char* name) const;
    // Takes the bounds as 64-bit values, so that the ranges of both physical value callbacks fit
    // without loss.
    void addPhysical(
        std::int64_t minimum, std::int64_t maximum, double scale, double offset, const char* text);

    // Kept as a plain pointer between calls, so the database has to outlive this object.
    NCFdbDatabase* mDatabase;
    I_lin_db_ncf_node* mNode = nullptr;
    I_lin_db_ncf_frame* mFrame = nullptr;
    I_lin_db_sig_t_ext* mSignal = nullptr;
    I_lin_db_signal_encoding_type* mEncoding = nullptr;
    // Starts false. A new node already holds two default service identifiers, and its
    // CreateSupportSid adds to them instead of replacing them.
    bool mSidsCleared = false;
    // AddInitValue gets a value but no position, so the position has to be kept here from one call
    // to the next.
    int mInitValueIndex = 0;
};
