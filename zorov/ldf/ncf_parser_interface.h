// What the NCF reader hands to its import: one call per item of a node capability file, in file
// order, and its error reports. The import implements it over a database.
#pragma once

#include <cstdint>

class INCFParserInterface
{
public:
    virtual ~INCFParserInterface() = default;

    /// The file's language version (null when the file has none); the import's result.
    virtual unsigned SetLanguageVersion(const char* version) = 0;
    virtual void BeginNode(const char* name) = 0;
    virtual void SetGeneralValues(const char* protocol, int supplier, int function, int variant,
        int minVoltage, int maxVoltage, int minTemperature, int maxTemperature, const char* conformance)
        = 0;
    virtual void AddSelectBitrate(int bitsPerSecond) = 0;
    virtual void SetAutomaticBitrate(int bitsPerSecond, bool isMinimum) = 0;
    virtual void SetFixedBitrate(int bitsPerSecond) = 0;
    virtual void SetNADPair(int first, int second) = 0;
    virtual void SetP2min(double ms) = 0;
    virtual void SetSTmin(double ms) = 0;
    virtual void SetMaxMessageLength(int length) = 0;
    virtual void AddSupportSid(int sid) = 0;
    virtual void BeginFrameValues(
        const char* name, bool published, int messageID, int size, int minPeriod, int maxPeriod, int etfID)
        = 0;
    virtual void AddSignal(const char* name, bool byteArray, int initValue, int size, int startBit) = 0;
    virtual void AddInitValue(int value) = 0;
    virtual void BeginEncoding(const char* name) = 0;
    virtual void AddEncodingValue(const char* keyword) = 0;
    virtual void AddLogicalValue(const char* keyword, int value, const char* text) = 0;
    virtual void AddPhysicalValue32(
        const char* keyword, int minimum, int maximum, double scale, double offset, const char* text)
        = 0;
    virtual void SetResponseErrorSignal(const char* name) = 0;
    virtual void SetFreeText(const char* text) = 0;
    virtual void ReportParseError(int line, const char* token) = 0;
    /// An error of the read: its text, its kind (0 to 9) and line.
    virtual void ReportError(const char* text, unsigned kind, int line) = 0;
    virtual void SetGeneralWithTolerance(const char* protocol, int supplier, int function, int variant,
        int minVoltage, int maxVoltage, int minTemperature, int maxTemperature, const char* conformance,
        const double* tolerance)
        = 0;
    /// Null pointers stand for absent items.
    virtual void SetGeneral(const char* protocol, int supplier, int function, const int* variant,
        const double* minVoltage, const double* maxVoltage, const double* minTemperature,
        const double* maxTemperature, const char* conformance, const double* tolerance,
        const unsigned char* sendsWakeUpSignal)
        = 0;
    virtual void SetNADValues(const int* values, unsigned count) = 0;
    virtual void SetDiagnosticTimeouts(const int* diagnosticClass, const double* nAs, const double* nCr) = 0;
    virtual void BeginFrame(const char* name, bool published, const int* messageID, int size,
        const int* minPeriod, const int* maxPeriod, const int* etfID, const char* etfName)
        = 0;
    virtual void EndFrame() = 0;
    virtual void AddFaultStateSignal(const char* name) = 0;
    /// form: 0 one NAD, 1 a range or a LIN 2.0 list, 2 a LIN 2.1 list.
    virtual void SetNADs(const int* values, unsigned count, int form) = 0;
    virtual void AddPhysicalValue(const char* keyword, std::int64_t minimum, std::int64_t maximum,
        double scale, double offset, const char* text)
        = 0;
};
