// The automation tests: a main frame with its display commands over a simulated USB bus, the
// application object made through the class factory, and late-bound calls by member name as a
// script makes them.
#pragma once

#include "platform/com/dispatch.h"
#include "platform/usb/tests/sim_usb.h"
#include "trelliq/app/automation/interfaces.h"
#include "trelliq/app/main_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace automationtest {

using platform::com::ComPtr;
using platform::com::HRESULT;
using platform::com::Variant;

/// The result of a late-bound call.
struct CallResult
{
    HRESULT hr = 0;
    Variant value;
    HRESULT scode = 0;          ///< the failing member's result when hr is DISP_E_EXCEPTION
    std::u16string description; ///< the exception's description
};

/// kind: DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT; args in declaration order.
CallResult call(platform::com::IDispatch* object, const char16_t* name, std::uint16_t kind,
    std::vector<Variant> args = {});
/// A VT_DISPATCH variant holding object.
Variant objectVariant(platform::com::IDispatch* object);
std::u16string textOf(const Variant& value);

class AutomationFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A display on the bus with that USB serial number; the frame's list is refreshed until it
    /// shows it.
    std::shared_ptr<platform::usb::sim::SimDisplay> plug(std::uint16_t product, const std::string& usbSerial);
    void refreshDevices();
    /// An options object with the given boolean properties.
    ComPtr<trelliq::automation::ITrelOptionsMap> options(const std::vector<std::pair<const char16_t*, bool>>& values);

    std::shared_ptr<platform::usb::sim::SimBus> bus;
    AppMainFrame* frame = nullptr;
    ComPtr<trelliq::automation::ITrelApplication> app;
    int quits = 0;
    int displays = 0;
};

} // namespace automationtest
