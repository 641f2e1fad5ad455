#include "trelliq/ecu/ecu_install_handler.h"

#include <memory>

#include "vork/base/hex.h"
#include "vork/crypto/file_digest.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/xml/archive_xml.h"

namespace vorkcom {

using vork::String;

namespace {

std::string trimmedCopy(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r\n\f\v");
    if (begin == std::string::npos)
        return std::string();
    const auto end = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(begin, end - begin + 1);
}

String folderUnder(int kind, const wchar_t* first, const wchar_t* second)
{
    String base = vork::specialFolderPath(kind);
    if (base.empty())
        base = vork::appFolder();
    const String folder = vork::joinPath(vork::joinPath(base, first), second);
    vork::createDirectories(folder);
    return folder;
}

std::recursive_mutex& installationLock()
{
    static std::recursive_mutex lock;
    return lock;
}

} // namespace

EcuInstallHandler::EcuInstallHandler(const String& listPath)
    : listPath_(listPath)
    , descriptionFolder_(descriptionFolder())
{
    refresh();
}

EcuInstallHandler::~EcuInstallHandler() = default;

String EcuInstallHandler::defaultListPath()
{
    return vork::joinPath(folderUnder(vork::FolderAppData, L"VORK", L"v4_00"), L"ecu_installations.xml");
}

String EcuInstallHandler::descriptionFolder()
{
    return folderUnder(vork::FolderCommonAppData, L"VORK", L"QIN");
}

EcuInstallHandler& EcuInstallHandler::instance()
{
    static std::mutex creation;
    static std::unique_ptr<EcuInstallHandler> handler;
    std::lock_guard<std::mutex> guard(creation);
    if (!handler)
        handler = std::make_unique<EcuInstallHandler>(defaultListPath());
    return *handler;
}

String EcuInstallHandler::resolve(const String& fileName) const
{
    if (vork::isDirectory(fileName) || fileName.find(L'/') != String::npos || fileName.find(L'\\') != String::npos)
        return fileName;
    return vork::joinPath(descriptionFolder_, fileName);
}

void EcuInstallHandler::refresh()
{
    std::lock_guard<std::recursive_mutex> outer(installationLock());
    std::lock_guard<std::recursive_mutex> guard(lock_);
    std::string digest;
    if (vork::pathExists(listPath_)) {
        const auto sha = vork::fileSha1(listPath_);
        digest = vork::toHex(sha.data(), sha.size());
    } else {
        vork::ArchiveXml create(listPath_, vork::ArchiveSaveFile);
    }
    if (!digest.empty() && digest == lastDigest_)
        return;
    lastDigest_ = digest;
    {
        vork::ArchiveXml archive(listPath_, vork::ArchiveLoad);
        if (archive.beginGroup(L"installations")) {
            installations_.clear();
            aliases_.clear();
            // Each child entered is left again before the next.
            for (bool more = archive.enterFirstChild(); more; archive.endGroup(), more = archive.nextChild()) {
                if (archive.currentName() != String(L"ecu"))
                    continue;
                String name, version, fileName, originalPath;
                bool checkUpdates = true;
                archive.exchangeElement(L"name", name);
                archive.exchangeElement(L"version", version);
                archive.exchangeElement(L"filename", fileName);
                archive.exchangeElement(L"origpath", originalPath);
                String checkText;
                if (archive.exchangeElement(L"check_updates", checkText) && !checkText.empty()) {
                    bool ok = false;
                    const bool value = checkText.toBool(&ok);
                    checkUpdates = ok ? value : true;
                }
                EcuInstallation installation;
                installation.fileName = fileName;
                installation.checkUpdates = checkUpdates;
                installation.originalPathText = vork::toUtf8(originalPath);
                const std::string& origin = installation.originalPathText;
                if (!origin.empty() && origin[0] == '{') {
                    installation.identity.fromJsonText(origin);
                    const std::string path = installation.identity.text("OriginalPath");
                    installation.originalPath = String::fromUtf8(path.data(), path.size());
                } else {
                    installation.identity = defaultIdentity(name, version);
                    if (!origin.empty()) {
                        installation.identity.setText("OriginalPath", origin);
                        installation.originalPath = originalPath;
                    }
                }
                installation.fileTime = vork::fileWriteTime(resolve(fileName));
                const std::string narrow = vork::toUtf8(name);
                const std::string trimmed = trimmedCopy(narrow);
                if (trimmed != narrow)
                    aliases_[String::fromUtf8(trimmed.data(), trimmed.size())] = name;
                installations_[name][version] = std::move(installation);
            }
        }
    }
    changed.emit(this);
}

bool EcuInstallHandler::fits(const EcuInstallation& installation, const EcuIdentity& identity) const
{
    const std::string installPath = identity.text("InstallPath");
    if (!installPath.empty()
        && vork::isSameFile(resolve(installation.fileName), String::fromUtf8(installPath.data(), installPath.size())))
        return true;
    return identitiesMatch(installation.identity, identity);
}

bool EcuInstallHandler::findInstallation(const EcuIdentity& identity, EcuInstallation* result)
{
    refresh();
    std::lock_guard<std::recursive_mutex> outer(installationLock());
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const EcuInstallation* found = nullptr;
    const std::string name = nameOf(identity);
    if (!name.empty()) {
        String listed = String::fromUtf8(name.data(), name.size());
        if (installations_.find(listed) == installations_.end()) {
            const auto alias = aliases_.find(listed);
            if (alias != aliases_.end())
                listed = alias->second;
        }
        const auto versions = installations_.find(listed);
        if (versions != installations_.end())
            for (const auto& [version, installation] : versions->second)
                if (fits(installation, identity)) {
                    found = &installation;
                    break;
                }
    }
    for (auto n = installations_.begin(); !found && n != installations_.end(); ++n)
        for (const auto& [version, installation] : n->second)
            if (fits(installation, identity)) {
                found = &installation;
                break;
            }
    if (found && result)
        *result = *found;
    return found != nullptr;
}

std::map<String, std::map<String, EcuInstallation>> EcuInstallHandler::installations() const
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return installations_;
}

std::map<String, String> EcuInstallHandler::aliases() const
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return aliases_;
}

String installedFileFor(const EcuIdentity& identity)
{
    EcuInstallHandler& handler = EcuInstallHandler::instance();
    EcuInstallation installation;
    if (!handler.findInstallation(identity, &installation))
        return String();
    return handler.resolve(installation.fileName);
}

bool isInstalled(const EcuIdentity& identity)
{
    const String file = installedFileFor(identity);
    return !file.empty() && vork::pathExists(file);
}

} // namespace vorkcom
