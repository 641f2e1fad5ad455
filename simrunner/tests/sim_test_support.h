// Helpers of the host's tests: environment settings of the test plug-in, a plug-in folder with shells,
// a recording owner, a log that keeps its lines, and byte-level reading of messages and frame blocks
// written from the formats, independently of the host's own code.
#pragma once

#include "simrunner/host_impl.h"
#include "simrunner/tests/sound_image.h"

#include "vork/base/log.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace simtest {

/// Sets (or with null removes) an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

/// A copy of the test plug-in in a fresh folder, where shell folders can be put beside it.
class PluginFolder
{
public:
    PluginFolder();
    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& plugin() const { return plugin_; }
    /// Writes <folder>/<name>/layout.json (and background.png when given).
    void addShell(const std::string& name, const std::string& layout, const std::string& png = {});

private:
    std::filesystem::path folder_;
    std::filesystem::path plugin_;
};

/// PNG bytes of a picture given as 0xAARRGGBB pixels (written by the image library directly).
std::string pngOf(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& argb);

/// Collects what the host sends.
class RecordingOwner : public simrunner::HostOwner
{
public:
    void sendCanFrame(const simrunner::CanFrameRecord& frame) override { frames.push_back(frame); }
    void sendStreamData(std::uint8_t stream, std::uint16_t length, const std::uint8_t* bytes) override
    {
        streams.push_back({ stream, std::vector<std::uint8_t>(bytes, bytes + length) });
    }

    struct StreamPiece
    {
        std::uint8_t stream;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<simrunner::CanFrameRecord> frames;
    std::vector<StreamPiece> streams;
};

/// Installs a process log whose lines are kept in memory, and removes it again.
class CapturedLog
{
public:
    CapturedLog();
    ~CapturedLog();
    /// Every line so far, each as "<Level> :text" (the heads with counter and times cut off).
    std::vector<std::string> lines() const;
    bool contains(const std::string& text) const;

private:
    std::shared_ptr<std::vector<std::string>> lines_;
};

// Little-endian reading (the writing: sound_image.h).
std::uint16_t le16(const std::uint8_t* at);
std::uint32_t le32(const std::uint8_t* at);
std::uint64_t le64(const std::uint8_t* at);

/// A framed message: u16 type, u32 length, body.
std::string framed(std::uint16_t type, const std::string& body);

/// Asks the plug-in for a test counter (pins 7000-7006).
std::uint32_t pluginCounter(simrunner::HostImpl& host, std::uint32_t pin);

} // namespace simtest
