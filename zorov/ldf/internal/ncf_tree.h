// The NCF parse tree: one class per construct of a node capability file, built bottom-up by the
// parser's actions and handed to the import in file order (Emit) when the text has been read.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class INCFParserInterface;

namespace zorov_ldf::ncf {

class VNCF
{
public:
    virtual void Emit(INCFParserInterface&) { }
    virtual ~VNCF() = default;
};

/// A scanned token as a parser value: its text, and its number for integers and reals.
class VNCFToken : public VNCF
{
public:
    std::string text;
    std::int64_t integer = 0;
    double real = 0;
};

/// A list under construction; elements are put at the front, so it ends in file order.
template <class T> class VNCFList : public VNCF
{
public:
    std::deque<T> items;
};

class VIntegerOrReal : public VNCF
{
public:
    double value = 0;
};

class VNCFminmax : public VNCF
{
public:
    VIntegerOrReal minimum;
    VIntegerOrReal maximum;
};

class VNCFbitrate : public VNCF
{
public:
    void Emit(INCFParserInterface& target) override;
    int minimum = -1;
    int maximum = -1;
    int fixed = -1;
    std::optional<std::vector<int>> select;
};

class VNCFgeneral : public VNCF
{
public:
    /// "2." and "1." become "2.0" and "1.0".
    explicit VNCFgeneral(std::string protocol);
    void Emit(INCFParserInterface& target) override;
    std::string protocolVersion;
    int supplier = 0;
    int function = 0;
    std::optional<int> variant;
    std::optional<VNCFminmax> voltage;
    std::optional<VNCFminmax> temperature;
    std::optional<std::string> conformance;
    std::unique_ptr<VNCFbitrate> bitrate;
    std::optional<double> responseTolerance;
    std::optional<int> wakeupTime;
    std::optional<int> poweronTime;
    std::optional<unsigned char> sendsWakeUpSignal;
};

class VNCFnad : public VNCF
{
public:
    std::vector<int> nads;
    int kind = 0;
};

class VNCFdiagnostic : public VNCF
{
public:
    void Emit(INCFParserInterface& target) override;
    std::unique_ptr<VNCFnad> nad;
    double p2Min = 50.0;
    double stMin = 0.0;
    std::optional<std::vector<int>> supportSids;
    int maxMessageLength = 4095;
    std::optional<int> diagnosticClass;
    std::optional<double> nAsTimeout;
    std::optional<double> nCrTimeout;
};

class VNCFencodings;

class VNCFencoding : public VNCF
{
public:
    void Emit(INCFParserInterface& target) override;
    std::string name;
    std::vector<std::unique_ptr<VNCFencodings>> values;
};

class VNCFencodings : public VNCF
{
public:
    explicit VNCFencodings(std::string kindText);
    void Emit(INCFParserInterface& target) override;
    /// "bcd_value", "ascii_value", "logical_value" or "physical_value" (at most 39 characters).
    std::string kind;
};

class VNCFlogical : public VNCFencodings
{
public:
    VNCFlogical()
        : VNCFencodings("logical_value")
    {
    }
    void Emit(INCFParserInterface& target) override;
    int value = 0;
    std::optional<std::string> text;
};

class VNCFphysical : public VNCFencodings
{
public:
    VNCFphysical()
        : VNCFencodings("physical_value")
    {
    }
    void Emit(INCFParserInterface& target) override;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    VIntegerOrReal scale;
    VIntegerOrReal offset;
    std::optional<std::string> text;
};

class VNCFsignal : public VNCF
{
public:
    void Emit(INCFParserInterface& target) override;
    /// The signal takes the encoding (shared with the other signals that take it).
    void SetEncoding(std::shared_ptr<VNCFencoding> encoding) { this->encoding = std::move(encoding); }
    /// How many signals share the encoding.
    long EncodingUseCount() const { return encoding.use_count(); }
    std::string name;
    bool byteArray = false;
    int initValue = 0;
    std::vector<int> initValues;
    int size = 0;
    int offset = 0;
    std::shared_ptr<VNCFencoding> encoding;
};

class VNCFframe : public VNCF
{
public:
    void Emit(INCFParserInterface& target) override;
    std::string name;
    bool published = false;
    std::optional<int> messageID;
    int length = 0;
    std::optional<int> minPeriod;
    std::optional<int> maxPeriod;
    std::optional<std::string> etfName;
    std::optional<int> etfID;
    /// Null without a signals block.
    std::unique_ptr<std::vector<std::unique_ptr<VNCFsignal>>> signals;
};

class VNCFstatus : public VNCF
{
public:
    void Emit(INCFParserInterface& target) override;
    std::string responseError;
    std::optional<std::vector<std::string>> faultStateSignals;
};

class VNCFfreetext : public VNCF
{
public:
    void Emit(INCFParserInterface& target) override;
    /// Appends each word and one blank.
    void AppendWords(const std::deque<std::string>& words);
    std::string text;
};

class VNCFNode : public VNCF
{
public:
    void Emit(INCFParserInterface& target) override;
    std::string name;
    std::unique_ptr<VNCFgeneral> general;
    std::unique_ptr<VNCFdiagnostic> diagnostic;
    std::vector<std::unique_ptr<VNCFframe>> frames;
    std::unique_ptr<VNCFstatus> status;
    std::unique_ptr<VNCFfreetext> freeText;
    /// The encodings of the node's encoding section that no signal took; null without a section.
    std::unique_ptr<std::vector<std::shared_ptr<VNCFencoding>>> encodings;
};

class VNCFfile : public VNCF
{
public:
    void Emit(INCFParserInterface& target) override;
    /// "2." and "1." become "2.0" and "1.0".
    void SetLanguageVersion(std::string version);
    void AddNode(std::unique_ptr<VNCFNode> node) { nodes.push_back(std::move(node)); }
    std::optional<std::string> languageVersion;
    std::vector<std::unique_ptr<VNCFNode>> nodes;
};

/// Attaches a finished encoding of the node's section to every signal read so far whose encoding
/// has the same name (no encoding: the empty name). True when at least one signal took it.
bool AttachEncodingToSignals(
    const std::shared_ptr<VNCFencoding>& encoding, const std::vector<VNCFsignal*>& nodeSignals);

} // namespace zorov_ldf::ncf
