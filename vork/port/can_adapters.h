// The CAN ports over the two adapter makers' libraries: vork::PCanPort ("PCANBasic.dll") and
// vork::KvaserCanPort ("canlib32.dll"), both loaded by name through platform::dynlib. Without a
// library no channel is listed and a port does not open.
#pragma once

#include "vork/base/string.h"
#include "vork/port/can_port.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace vork {

struct PCanChannel
{
    std::uint8_t handle = 0;
    String name;
};

struct KvaserChannel
{
    std::int32_t number = 0;
    String name;
};

class PCanPort final : public CanPort
{
public:
    /// The library's name.
    static constexpr const char* libraryName = "PCANBasic.dll";

    /// Made closed for the channel handle.
    /// Where the library is looked for; empty (the default) for the program's folder.
    static void setLibraryFolder(const std::filesystem::path& folder);

    explicit PCanPort(std::uint8_t channel);
    ~PCanPort() override;

    /// The channels the library reports available, in handle order; empty without the library.
    static std::vector<PCanChannel> channels();
    /// The fixed name of a handle; empty for unknown handles.
    static String channelName(std::uint8_t handle);
    static bool isIsaChannel(std::uint8_t handle) { return handle >= 0x21 && handle <= 0x28; }
    static bool isDongleChannel(std::uint8_t handle) { return handle == 0x31; }

    bool isOpen() override;
    std::uint64_t nearestBitRate(std::uint64_t requested) override;
    CanStatus open(std::uint64_t bitRate) override;
    void close() override;
    CanStatus flush() override;
    CanStatus status() override;
    CanStatus read(CanPortFrame* frame, std::uint64_t* timeStamp, std::uint32_t timeoutMs) override;
    CanStatus write(const CanPortFrame& frame) override;
    void wake() override;
    bool isAvailable() override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

class KvaserCanPort final : public CanPort
{
public:
    static constexpr const char* libraryName = "canlib32.dll";

    /// Loads the library and initialises it once; true when it is present. The program calls it
    /// at start-up; the listing functions call it too.
    static bool initializeLibrary();
    /// Whether an earlier initializeLibrary found the library (looks for nothing itself).
    static bool libraryLoaded();
    /// Where the library is looked for (before its first use); empty for the program's folder.
    static void setLibraryFolder(const std::filesystem::path& folder);
    static int channelCount();
    /// The device description, else "Kvaser CAN Port %0" with n + 1.
    static String channelName(int number);
    static bool isVirtualChannel(int number);
    static std::vector<KvaserChannel> channels();

    explicit KvaserCanPort(int channel);
    ~KvaserCanPort() override;

    bool isOpen() override;
    std::uint64_t nearestBitRate(std::uint64_t requested) override;
    CanStatus open(std::uint64_t bitRate) override;
    void close() override;
    CanStatus flush() override;
    CanStatus status() override;
    CanStatus read(CanPortFrame* frame, std::uint64_t* timeStamp, std::uint32_t timeoutMs) override;
    CanStatus write(const CanPortFrame& frame) override;
    void wake() override;
    bool isAvailable() override;

    /// The port status of a library result.
    static CanStatus mapResult(int result);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace vork
