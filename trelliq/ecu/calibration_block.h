// Calibration blocks: the header check that tells the store form from the old-style form with its
// 256-byte header and reads the block's identity, and the identity item of a stored calibration.
// Loading and writing the store form are Calibration::readStore and Calibration::writeStore.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "trelliq/ecu/ecu_identity.h"
#include "vork/base/string.h"

struct StoreItem;

namespace Calbrin5 {
class LegacySession;
}

namespace vorkcom {

class CalibrationBlock
{
public:
    /// Checks the header and reads the identity. Throws BadCalibration.
    CalibrationBlock(const std::uint8_t* data, std::size_t length);
    ~CalibrationBlock();

    bool isStoreForm() const { return storeForm_; }
    const EcuIdentity& identity() const { return identity_; }
    /// The name used in messages: "buffer".
    const vork::String& name() const { return name_; }
    const std::vector<std::uint8_t>& header() const { return header_; }
    /// The open session of a store-form block (null for the old-style form).
    Calbrin5::LegacySession* session() const { return session_.get(); }

private:
    const std::uint8_t* data_;
    std::size_t length_;
    std::vector<std::uint8_t> header_;
    EcuIdentity identity_;
    bool storeForm_ = false;
    vork::String name_;
    std::unique_ptr<Calbrin5::LegacySession> session_;
};

/// The identity item (the first TID_ROOT child) of a store root; false when it gives no entry.
bool readStoredIdentity(StoreItem* root, EcuIdentity& identity);

/// The store type id under which template names of an item kind are kept: 7 options, 9 tables,
/// 10 maps; 0 for any other kind.
std::uint16_t templateKindTypeId(std::int32_t kind);

} // namespace vorkcom
