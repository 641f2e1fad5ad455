// SetupBuilder: writes the default structure of a new setup and completes every opened one with what
// its display model needs (screen pages, internal items, predefined inputs and status channels, trip
// computer, timers, lap timing, CAN connections), straight into the store session without undo.
#pragma once

#include <cstdint>

#include "trelliq/setup/calbrin_session.h"

class DisplayModelInfo;

/// Short-lived; owns nothing. Moves the session's current item as it goes and leaves it wherever its
/// last step put it. Store refusals are absorbed (the step goes on); nothing is rolled back.
class SetupBuilder
{
public:
    /// topType: EQUIP_VX24 for a display setup, TID_SCREEN_PAGES for a screen package. The display
    /// record is read only and must outlive the builder.
    SetupBuilder(Calbrin5::LegacySession& session, std::uint16_t topType, const DisplayModelInfo& display);
    SetupBuilder(const SetupBuilder&) = delete;
    SetupBuilder& operator=(const SetupBuilder&) = delete;

    /// The default structure of a new setup; the session must be new and empty. Throws
    /// vork::Exception "Failed to create Gauge node" or "Failed to create Output node" when the store
    /// refuses such an item.
    void buildNew();
    /// The completion pass: adds what is missing, renames items whose names changed and repairs known
    /// defects; a second run changes nothing. Does nothing for a screen package.
    void addPredefined();
    /// Pages 0 to the last page, 253 and (with a No-CAN page) 252; throws std::runtime_error when the
    /// setup has screen pages already.
    void addAllScreens();

private:
    class Steps;

    Calbrin5::LegacySession& session_;
    std::uint16_t topType_;
    const DisplayModelInfo& display_;
    StoreItem* pageZero_ = nullptr; ///< dropped whenever the builder deletes an item
    bool x1Fixed_ = false;
};
