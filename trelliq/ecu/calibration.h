// vorkcom::Calibration, the contents of an ECU's calibration memory as one description lays it
// out: a byte image, a reference copy and a flag byte per data byte for every region, pages for
// the bytes outside the regions, the learned data of the log maps, user-scalar states, notes,
// template references and output names. Changes are announced in batches; region checksums are
// computed over the images. The stored form (calibration blocks) is in calibration_block.h.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "trelliq/ecu/calibration_interface.h"
#include "trelliq/ecu/log_map.h"
#include "vork/base/exception.h"

namespace Calbrin5 {
class LegacySession;
}

namespace vorkcom {

class CalibrationBlock;

/// Errors of loading calibrations.
class CalibrationException : public vork::Exception
{
public:
    using vork::Exception::Exception;
};

class BadCalibration : public CalibrationException
{
public:
    using CalibrationException::CalibrationException;
};

/// Always "Incorrect calibration type.".
class IncorrectCalibration : public CalibrationException
{
public:
    IncorrectCalibration();
};

class Calibration : public ICalibration
{
public:
    /// Bound to the description (a counted reference), zero-filled, not attached to it.
    explicit Calibration(Qin& qin);
    /// A copy bound to a new copy of the other's description, attached to that copy.
    Calibration(const Calibration& other);
    ~Calibration() override;

    Qin* qin() override { return qin_.get(); }
    ICalibration* calibrationObject() override { return this; }
    void markAllRegionsChanged() override;
    int saveToFile(const vork::String& path, Messages& messages) override;
    int saveToBuffer(std::vector<std::uint8_t>& buffer, Messages& messages) override;
    /// Tells the read observers, then reads; bytes past a region's end read as 0.
    EcuRaw rawAt(const EcuDataRef& location, std::uint8_t* flag) override;
    EcuRaw referenceRawAt(const EcuDataRef& location) override { return referenceRawAt2(location, nullptr); }
    bool writeRawAt(const EcuDataRef& location, const EcuRaw& value, const EcuRaw& mask, std::uint8_t flag) override;
    void beginChanges() override { ++batchDepth_; }
    void endChanges() override;
    void updateChecksums() override;
    bool readBytes(const EcuDataRef& location, std::uint8_t* data, std::uint8_t* flags) override;
    bool writeBytes(const EcuDataRef& location, const std::uint8_t* data, std::uint8_t flag) override;
    bool writeBytesFlags(const EcuDataRef& location, const std::uint8_t* data, const std::uint8_t* flags) override;
    vork::String filePath() const override { return filePath_; }
    void setFilePath(const vork::String& path) override { filePath_ = path; }

    bool logMapCell(const LogMap* map, std::int32_t x, std::int32_t y, float* value, float* weight,
        std::uint8_t* state) override;
    bool logMapTargetRaw(const LogMap* map, std::int32_t x, std::int32_t y, vork::Number& out) override;
    bool logMapModValue(const LogMap* map, std::int32_t x, std::int32_t y, std::int32_t& out) override;
    bool setLogMapCell(
        const LogMap* map, std::int32_t x, std::int32_t y, float value, float weight, std::uint8_t state) override;
    bool setLogMapTargetRaw(const LogMap* map, std::int32_t x, std::int32_t y, const vork::Number& raw) override;
    bool setLogMapModValue(const LogMap* map, std::int32_t x, std::int32_t y, std::int32_t value) override;

    const TemplateReferences& templateReferences() const override { return templateReferences_; }
    const vork::String& userScalarText() const override { return userScalarText_; }
    void setUserScalarText(const vork::String& text) override;
    vork::String outputText(const vork::String& name) const override;
    vork::String outputNameAt(std::int32_t i) const override;
    vork::String outputTextAt(std::int32_t i) const override;
    std::int32_t outputNameCount() const override { return static_cast<std::int32_t>(outputNames_.size()); }
    void setOutputName(const vork::String& name, const vork::String& text) override;
    void removeOutputName(const vork::String& name) override;
    void clearOutputNames() override;
    bool setNotes(const vork::String& text) override;
    vork::String notes() const override { return notes_; }
    void applyUserScalars() override;
    bool checksumsValid() override;
    void recordChange(const EcuDataRef& location) override;
    bool computeChecksum(std::int32_t region, std::uint32_t& out) override;
    EcuRaw referenceRawAt2(const EcuDataRef& location, bool* inRegion) override;
    void addReadObserver(ReadObserver* observer) override;
    void removeReadObserver(ReadObserver* observer) override;
    Calibration* asCalibration() override { return this; }
    vork::RefCountedGuardedPtr<ICalibration> clone() override;

    // Calibration blocks.
    /// A new calibration loaded from a block for the description. Throws BadCalibration or
    /// IncorrectCalibration; warnings go to messages.
    static vork::RefCountedGuardedPtr<Calibration> load(
        const std::uint8_t* data, std::size_t length, Qin& qin, Messages& messages);
    /// Store-form blocks only (else BadCalibration); the file path becomes the block's name.
    void loadBlock(CalibrationBlock& block, Messages& messages);
    /// Fills the calibration from an open store session; problems become warnings.
    bool readStore(Calbrin5::LegacySession& session, Messages& messages);
    /// Writes the calibration into the session as a new document (checksums updated first).
    bool writeStore(Calbrin5::LegacySession& session, Messages& messages);

    /// The data record of a log map (created and shaped when missing).
    LogMapData& logMapDataFor(LogMap& map);
    /// The record of a log map when the calibration has one.
    LogMapData* findLogMapRecord(const LogMap* map);
    /// Log maps that came with a loaded block and have no namesake in the description.
    const std::vector<std::unique_ptr<LogMap>>& ownedLogMaps() const { return ownedLogMaps_; }
    TemplateReferences& templateReferencesToChange() { return templateReferences_; }
    const vork::String& templateText() const { return templateText_; }
    void setTemplateText(const vork::String& text) { templateText_ = text; }
    int batchDepth() const { return batchDepth_; }
    /// The region image (empty for a position out of range).
    const std::vector<std::uint8_t>& regionBytes(std::size_t region) const;
    const std::vector<std::uint8_t>& regionFlagBytes(std::size_t region) const;
    const std::vector<std::uint8_t>& referenceBytes(std::size_t region) const;
    std::size_t pageCount() const { return pages_.size(); }

    struct UserScalarState
    {
        vork::String text;
        bool hasSource = false;
        bool fractional = false;
        vork::Number gain;
        vork::Number offset;
    };
    std::vector<UserScalarState>& userScalarStates() { return userScalarStates_; }

private:
    friend class CalibrationStore;

    struct RegionEntry
    {
        std::uint32_t start = 0;
        std::uint32_t size = 0;
        std::uint32_t page = 0;
    };
    static constexpr std::uint32_t kPageSize = 4096;
    using Page = std::array<std::uint8_t, 2 * kPageSize>;

    void buildRegions();
    void resetUserScalarStates();
    /// The region of an address and its offset; -1 outside.
    std::int32_t regionOf(std::uint32_t address, std::uint32_t& offset) const;
    Page& pageAt(std::uint64_t key);
    /// Walks the pages of a location: visit(page, offset in page, position in the location, count).
    template <class Visit> void forEachPageSpan(const EcuDataRef& location, Visit visit);
    bool writeBytesWith(const EcuDataRef& location, const std::uint8_t* data, const std::uint8_t* flags,
        std::uint8_t flag);
    void flush();
    void announceTextChange();
    /// The record and the cell index of (x, y); null when the cell is outside the map.
    LogMapData* findLogMapData(const LogMap* map, std::int32_t x, std::int32_t y, std::size_t& cell);
    /// Whether the region takes part in checksum work.
    bool hasChecksum(const Region& region) const;
    bool accumulateChecksum(std::size_t region, std::uint32_t type, std::uint32_t width, std::uint32_t& out) const;

    vork::RefCountedGuardedPtr<Qin> qin_;
    std::vector<std::vector<std::uint8_t>> regionData_;
    std::vector<std::vector<std::uint8_t>> referenceData_;
    std::vector<std::vector<std::uint8_t>> regionFlags_;
    std::vector<UserScalarState> userScalarStates_;
    vork::String notes_;
    std::map<const LogMap*, LogMapData> logMapData_;
    std::vector<std::unique_ptr<LogMap>> ownedLogMaps_;
    std::vector<std::pair<vork::String, vork::String>> outputNames_;
    int batchDepth_ = 0;
    std::map<std::uint64_t, std::unique_ptr<Page>> pages_;
    ChangeList pendingRegionChanges_;
    ChangeList pendingOtherChanges_;
    vork::String filePath_;
    vork::String userScalarText_;
    TemplateReferences templateReferences_;
    std::vector<RegionEntry> regionTable_;
    vork::String templateText_;
    std::vector<ReadObserver*> readObservers_;
};

} // namespace vorkcom
