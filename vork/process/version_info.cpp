// Version records read through the platform's compiled-in record reader.
#include "vork/process/version_info.h"

#include "platform/resource/version_record.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace vork {
namespace {

namespace pr = platform::resource;

constexpr std::size_t kMaxSubBlock = 260;

} // namespace

VersionInfo::VersionInfo() = default;
VersionInfo::~VersionInfo() = default;

std::unique_ptr<VersionInfo> VersionInfo::forProgram()
{
    auto info = std::make_unique<VersionInfo>();
    info->loadProgram();
    return info;
}

std::unique_ptr<VersionInfo> VersionInfo::forFile(const String& path)
{
    auto info = std::make_unique<VersionInfo>();
    info->load(path);
    return info;
}

void VersionInfo::reset()
{
    fixed_.fill(0);
    block_.clear();
    translations_.clear();
    selected_ = 0;
    translationCount_ = 0;
    valid_ = false;
}

bool VersionInfo::load(const String& path)
{
    reset();
    std::optional<std::string> block = pr::readVersionBlock(toUtf8(path));
    return loadBlock(block ? &*block : nullptr);
}

bool VersionInfo::loadProgram()
{
    reset();
    std::optional<std::string> block = pr::readProgramVersionBlock();
    return loadBlock(block ? &*block : nullptr);
}

bool VersionInfo::loadBlock(const std::string* block)
{
    if (!block || block->empty())
        return false;
    block_ = *block;
    std::optional<std::string> fixed = pr::queryVersionValue(block_, "\\");
    if (fixed && fixed->size() == sizeof(pr::FixedFileInfo)) {
        std::memcpy(fixed_.data(), fixed->data(), sizeof(pr::FixedFileInfo));
        valid_ = fixed_[0] == pr::kFixedInfoSignature;
    }
    std::optional<std::string> table;
    if (valid_)
        table = pr::queryVersionValue(block_, "\\VarFileInfo\\Translation");
    if (!valid_ || !table) {
        reset();
        return false;
    }
    translations_ = std::move(*table);
    translationCount_ = static_cast<std::uint32_t>(translations_.size() / 4);
    return true;
}

std::array<std::uint32_t, 4> VersionInfo::fileVersion() const
{
    if (!valid_)
        return {0, 0, 0, 0};
    const std::uint32_t ms = fixed_[2];
    const std::uint32_t ls = fixed_[3];
    return {ms >> 16, ms & 0xFFFF, ls & 0xFFFF, ls >> 16};
}

std::uint32_t VersionInfo::translation(std::uint32_t index) const
{
    if (!valid_ || index >= translationCount_)
        return 0;
    std::uint32_t entry = 0;
    for (int i = 3; i >= 0; --i)
        entry = (entry << 8) | static_cast<unsigned char>(translations_[index * 4 + static_cast<std::uint32_t>(i)]);
    return entry;
}

String VersionInfo::string(const String& key) const
{
    if (!valid_ || key.empty())
        return String();
    const std::uint32_t entry = translation(selected_ < translationCount_ ? selected_ : 0);
    char table[16];
    std::snprintf(table, sizeof table, "%04X%04X", entry & 0xFFFF, entry >> 16);
    std::string subBlock = std::string("\\StringFileInfo\\") + table + "\\" + toUtf8(key);
    if (subBlock.size() > kMaxSubBlock)
        return String();
    std::optional<std::string> value = pr::queryVersionValue(block_, subBlock);
    if (!value)
        return String();
    return String::fromUtf8(value->data(), value->size());
}

String VersionInfo::buildDateTime() const
{
    return string(String(L"BuildDateTime"));
}

} // namespace vork
