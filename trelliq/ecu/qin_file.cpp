// Reading and writing description files, and the loader over the installed ones.
#include "trelliq/ecu/qin_file.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "trelliq/ecu/com_type.h"
#include "trelliq/ecu/ecu_install_handler.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/stream/archive.h"

namespace vorkcom {

namespace {

constexpr std::size_t kHeaderSize = 64;
constexpr char kHeaderPrefix[] = "VORK INI File V";
constexpr int kNewestFormat = 34;
constexpr std::uint32_t kMostItems = 1u << 20;

std::string newestHeader()
{
    std::string text = std::string(kHeaderPrefix) + "4.00";
    text.resize(kHeaderSize, ' ');
    return text;
}

void exchangeRegion(vork::Archive& archive, Region& region)
{
    for (std::uint32_t* field : { &region.startAddress, &region.size, &region.elementSize, &region.page,
             &region.checksumAddress, &region.checksumWidth, &region.checksumPage, &region.writeMode,
             &region.checksumType, &region.byteOrder })
        archive.exchange(*field);
}

std::uint32_t readCount(vork::Archive& archive)
{
    std::uint32_t count = 0;
    archive.exchange(count);
    if (count > kMostItems)
        throw vork::Exception(vork::translate("The ECU description lists too many items."));
    return count;
}

} // namespace

int qinFormatOfHeader(const std::string& header)
{
    std::string text = header.substr(0, header.find_last_not_of(' ') + 1);
    if (text.rfind(kHeaderPrefix, 0) != 0)
        return -1;
    text.erase(0, sizeof kHeaderPrefix - 1);
    if (text == "2.00")
        return 0;
    if (text == "4.00")
        return kNewestFormat;
    if (text.size() != 4 || text.compare(0, 2, "3.") != 0
        || !std::isdigit(static_cast<unsigned char>(text[2]))
        || !std::isdigit(static_cast<unsigned char>(text[3])))
        return -1;
    const int minor = (text[2] - '0') * 10 + (text[3] - '0');
    if (minor > 32 || minor == 14)
        return -1;
    return formatOfVersion3(minor);
}

vork::RefCountedGuardedPtr<Qin> readQin(std::istream& input)
{
    vork::Archive archive(&input, vork::ArchiveLoad);
    std::string header(kHeaderSize, '\0');
    archive.readBytes(header.data(), header.size());
    const int format = qinFormatOfHeader(header);
    if (format < 0)
        throw vork::Exception(vork::translate("The file is not an ECU description."));
    archive.setFormatNumber(format);

    vork::RefCountedGuardedPtr<Qin> qin(new Qin);
    std::string identityText;
    archive.readUtf8(identityText);
    if (!qin->identity.fromJsonText(identityText))
        throw vork::Exception(vork::translate("The ECU description has no readable identity."));
    archive.exchange(qin->name);
    archive.exchange(qin->defaultByteOrder);
    for (std::uint32_t n = readCount(archive); n > 0; --n) {
        vork::String name;
        archive.exchange(name);
        Region& region = qin->addRegion(std::make_unique<Region>(nullptr, name));
        exchangeRegion(archive, region);
    }
    for (std::uint32_t n = readCount(archive); n > 0; --n)
        qin->addChannel(std::make_unique<Parameter>()).serialize(archive);
    return qin;
}

vork::RefCountedGuardedPtr<Qin> readQinFile(const vork::String& path)
{
    std::ifstream input(vork::nativePath(path), std::ios::binary);
    if (!input)
        throw vork::Exception(
            vork::FormatArgs(vork::translate("Cannot open the ECU description \"%1\".")).arg(path));
    return readQin(input);
}

void writeQin(std::ostream& output, Qin& qin)
{
    vork::Archive archive(&output, 0);
    archive.setFormatNumber(kNewestFormat);
    const std::string header = newestHeader();
    archive.writeBytes(header.data(), header.size());
    archive.writeUtf8(qin.identity.toJsonText());
    archive.exchange(qin.name);
    archive.exchange(qin.defaultByteOrder);
    std::uint32_t count = static_cast<std::uint32_t>(qin.regionCount());
    archive.exchange(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Region& region = *qin.regionAt(static_cast<std::int32_t>(i));
        vork::String name = region.storedName();
        archive.exchange(name);
        exchangeRegion(archive, region);
    }
    count = static_cast<std::uint32_t>(qin.channelCount());
    archive.exchange(count);
    for (std::uint32_t i = 0; i < count; ++i)
        qin.channelAt(static_cast<std::int32_t>(i))->serialize(archive);
}

vork::String installedQinPath(const EcuIdentity& identity)
{
    const vork::String listed = installedFileFor(identity);
    if (listed.empty())
        return {};
    if (vork::pathExists(listed) && !vork::isDirectory(listed))
        return listed;
    const vork::String shipped
        = vork::joinPath(vork::joinPath(vork::appFolder(), "QIN"), vork::fileNameOf(listed));
    if (vork::pathExists(shipped) && !vork::isDirectory(shipped))
        return shipped;
    return {};
}

void installQinFileLoader()
{
    Qin::setLoader(nullptr, [](void*, vork::RefCountedGuardedPtr<Qin>& result, const EcuIdentity& identity) {
        try {
            const vork::String path = installedQinPath(identity);
            if (path.empty())
                return;
            vork::RefCountedGuardedPtr<Qin> qin = readQinFile(path);
            if (!qin->matchesIdentity(identity)) {
                vork::logging::logWarning("ECU description: ",
                    vork::FormatArgs(vork::translate("\"%1\" describes another ECU.")).arg(path).str());
                return;
            }
            result = qin;
        } catch (const std::exception& e) {
            vork::logging::logWarning("ECU description: ", vork::String(e.what()));
        }
    });
}

} // namespace vorkcom
