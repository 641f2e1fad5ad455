#include "trelliq/devices/driver_media.h"

#include "trelliq/devices/command_block.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/files/file_ops.h"
#include "vork/files/paths.h"
#include "vork/stream/tstream.h"

#include <cerrno>
#include <cwctype>
#include <cstring>
#include <unistd.h>

namespace Display {

namespace {

constexpr std::size_t kPiece = 4096;

Error failedFrom(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const vork::Exception*>(&e))
        return Error::failed(own->message());
    return Error::failed(vork::String::fromUtf8(e.what(), std::strlen(e.what())));
}

} // namespace

MediaInfo readMediaInfo(const vork::String& path)
{
    MediaInfo info;
    const std::list<vork::String> lines = vork::readLines(path);
    bool first = true;
    for (const vork::String& line : lines) {
        if (first) {
            info.model = line;
            first = false;
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == vork::String::npos)
            continue;
        const vork::String key = line.mid(0, colon).toLower();
        vork::String value = line.mid(colon + 1);
        std::size_t start = 0;
        while (start < value.length() && std::iswspace(wint_t(value[start].GetValue())))
            ++start;
        value = value.mid(start);
        bool ok = true;
        if (key == vork::String("version"))
            info.version = value;
        else if (key == vork::String("serial"))
            info.serial = value;
        else if (key == vork::String("boot"))
            info.boot = value;
        else if (key == vork::String("logging_version"))
            info.loggingVersion = value.toUInt(&ok);
        else if (key == vork::String("page_size"))
            info.pageSize = value.toUInt(&ok);
        else if (key == vork::String("ecc_size"))
            info.eccSize = value.toUInt(&ok);
        else if (key == vork::String("life_timer"))
            info.lifeTimer = value.toUInt(&ok);
        else if (key == vork::String("odometer"))
            info.odometer = value.toDouble(&ok);
    }
    return info;
}

std::tuple<Error, DriverPtr> DriverMedia::create(const MediaInfo& info, const vork::String& root, DriverInfoRef model)
{
    return { Error {}, std::make_shared<DriverMedia>(info, root, std::move(model)) };
}

DriverMedia::DriverMedia(const MediaInfo& info, const vork::String& root, DriverInfoRef model)
    : Driver(std::move(model))
    , info_(info)
    , root_(root)
{
}

vork::String DriverMedia::file(const char* name) const
{
    return vork::joinPath(root_, name);
}

Error DriverMedia::programLocalTime()
{
    try {
        const auto clock = toBcdClock(localClockNow());
        vork::TFileStream out(file(MediaClockFile), vork::FileOpenCreate);
        out.write(clock.data(), clock.size());
    } catch (const vork::Exception& e) {
        return Error::failed(e.message());
    }
    return {};
}

Error DriverMedia::erase(const char* name)
{
    const std::string path = vork::nativePath(file(name)).string();
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return {};
    const int code = errno;
    return Error::failed(vork::String::fromUtf8(std::strerror(code), std::strlen(std::strerror(code))));
}

Error DriverMedia::eraseLog()
{
    return erase(MediaLogFile);
}

Error DriverMedia::eraseOriginalSetup()
{
    return erase(MediaOriginalSetupFile);
}

Error DriverMedia::writeFrom(const char* name, const StreamPtr& stream)
{
    try {
        vork::TFileStream out(file(name), vork::FileOpenCreate);
        std::int64_t remaining = stream->size();
        std::vector<std::uint8_t> piece;
        while (remaining > 0) {
            piece.resize(std::size_t(std::min<std::int64_t>(remaining, kPiece)));
            Error error = stream->read(piece.data(), piece.size());
            if (!error.ok())
                return error;
            out.write(piece.data(), piece.size());
            remaining -= std::int64_t(piece.size());
        }
    } catch (const std::exception& e) {
        return failedFrom(e);
    }
    return {};
}

Error DriverMedia::uploadSetup(const StreamPtr& stream)
{
    return writeFrom(MediaSetupFile, stream);
}

Error DriverMedia::uploadFirmware(const StreamPtr& stream)
{
    return writeFrom(MediaFirmwareFile, stream);
}

Error DriverMedia::uploadOriginalSetup(const StreamPtr& stream)
{
    return writeFrom(MediaOriginalSetupFile, stream);
}

Error DriverMedia::uploadLoggerSetup(const StreamPtr& stream)
{
    return writeFrom(MediaLoggerSetupFile, stream);
}

Error DriverMedia::downloadOriginalSetup(const StreamPtr& stream)
{
    try {
        vork::TFileStream in(file(MediaOriginalSetupFile), vork::FileOpenRead | vork::FileOpenShare);
        std::int64_t remaining = in.size();
        std::vector<std::uint8_t> piece;
        while (remaining > 0) {
            piece.resize(std::size_t(std::min<std::int64_t>(remaining, kPiece)));
            in.read(piece.data(), piece.size());
            Error error = stream->write(piece.data(), piece.size());
            if (!error.ok())
                return error;
            remaining -= std::int64_t(piece.size());
        }
    } catch (const std::exception& e) {
        return failedFrom(e);
    }
    return {};
}

Error DriverMedia::downloadAppletLog(const StreamPtr&, AppletLogDownload)
{
    return Error { NotSupported, {} };
}

std::tuple<Error, DeviceInfo> DriverMedia::readDeviceInfo()
{
    info_ = readMediaInfo(file(MediaInfoFile));
    DeviceInfo device;
    device.loggingVersion = info_.loggingVersion;
    device.pageSize = info_.pageSize;
    device.eccSize = info_.eccSize;
    device.lifeTimer = info_.lifeTimer;
    device.odometer = info_.odometer;
    // An empty serial is not a number either: it throws like any other.
    if (info_.serial.empty())
        throw vork::BadStringConversion(
            vork::FormatArgs(vork::translate("Converting: \"%1\" to type: %2")).arg(info_.serial).argText("unsigned int").str());
    device.serialNumber = info_.serial.toUInt();
    device.version = vork::toUtf8(info_.version);
    device.firmware = vork::toUtf8(info_.model + " " + info_.version);
    device.driverInfo = driverInfo;
    return { Error {}, device };
}

std::tuple<Error, std::shared_ptr<LogRunList>> DriverMedia::logRuns()
{
    auto list = std::make_shared<LogRunList>();
    const vork::String path = file(MediaLogRunFile);
    if (!vork::pathExists(path))
        return { Error {}, list };
    try {
        vork::TFileStream in(path, vork::FileOpenRead | vork::FileOpenShare);
        std::uint8_t countBytes[2];
        in.read(countBytes, 2);
        const unsigned count = unsigned(countBytes[0] | countBytes[1] << 8);
        for (unsigned i = 0; i < count; ++i) {
            std::uint8_t entry[12];
            in.read(entry, 12);
            list->push_back(LogRun::fromBytes(entry));
        }
    } catch (const vork::Exception& e) {
        return { Error::failed(e.message()), list };
    }
    return { Error {}, list };
}

std::tuple<Error, std::uint32_t> DriverMedia::logRunCount()
{
    auto [error, list] = logRuns();
    return { error, std::uint32_t(list->size()) };
}

std::tuple<Error, std::string> DriverMedia::bootloaderVersion()
{
    return { Error {}, vork::toUtf8(info_.boot) };
}

} // namespace Display
