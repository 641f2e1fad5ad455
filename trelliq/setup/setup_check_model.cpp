// Setup check messages: reporting with the SHA-1 key of severity and text, check passes and the
// sweep of messages a pass no longer reports.
#include "trelliq/setup/setup_check_model.h"

#include <algorithm>

#include "trelliq/setup/list_sort.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/crypto/sha1.h"

// Turns each reported message into a row that later passes can recognise. beginUpdate puts an
// algorithm on the scope stack and raises its runCount; report stamps the message with that count
// and either appends a row or overwrites the one with the same key. When the outermost endUpdate
// empties the stack, sweep drops rows whose stamp has fallen behind their algorithm's count.
// Reporting therefore needs an open scope, and scopes must close in reverse order. The row list
// owns the items while index_ holds raw pointers to them, so the two have to change together.
SetupCheckAlgorithm::~SetupCheckAlgorithm() = default;

// --- SetupCheckItem

const std::string& SetupCheckItem::computeKey()
{
    // The key is fixed on the first call. A later change of severity or message leaves it alone,
    // so it still matches the entry stored in index_.
    if (!key.empty())
        return key;
    std::vector<std::uint8_t> bytes;
    const auto s = static_cast<std::uint32_t>(severity);
    // Low byte first, whatever the machine's byte order: Warning (2) gives 02 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(s >> (8 * i)));
    auto unit = [&](std::uint32_t u) {
        bytes.push_back(static_cast<std::uint8_t>(u));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    for (wchar_t wc : message) {
        const auto c = static_cast<std::uint32_t>(wc);
        // Where wchar_t has 32 bits, a character above 0xFFFF is split into a surrogate pair, so
        // the hash sees the same UTF-16 as with a 16-bit wchar_t: 0x1F600 gives 0xD83D and 0xDE00.
        if (c > 0xFFFF) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    std::uint8_t digest[20];
    vork::Sha1::digest(bytes.data(), bytes.size(), digest);
    static const char hex[] = "0123456789abcdef";
    key.reserve(40);
    for (std::uint8_t b : digest) {
        key.push_back(hex[b >> 4]);
        key.push_back(hex[b & 15]);
    }
    return key;
}

// --- traits

vork::String SetupCheckModelTraits::severityName(std::int32_t severity)
{
    static const vork::String names[4] = { vork::translate("Error"), vork::translate("Warning"),
        vork::translate("Info"), vork::translate("Debug") };
    return severity >= 1 && severity <= 4 ? names[severity - 1] : vork::String();
}

vork::String SetupCheckModelTraits::severityIcon(std::int32_t severity)
{
    static const char* const icons[5] = { "tick.png", "error.png", "warning.png", "info.png", "debug.png" };
    return severity >= 0 && severity <= 4 ? vork::String(icons[severity]) : vork::String();
}

SetupCheckModelTraits::SetupCheckModelTraits()
{
    using Item = std::unique_ptr<SetupCheckItem>;
    Field& severity = addField(vork::translate("Severity"));
    severity.displayText = [](const Item& item, const vork::ModelIndex&) {
        return item ? severityName(item->severity) : vork::String();
    };
    severity.getters[vork::RoleIcon] = [](const Item& item, const vork::ModelIndex&) {
        const vork::String icon = item ? severityIcon(item->severity) : vork::String();
        return icon.empty() ? vork::noValue() : vork::Variant(icon);
    };
    Field& message = addField(vork::translate("Message"));
    message.displayText
        = [](const Item& item, const vork::ModelIndex&) { return item ? item->message : vork::String(); };
}

// --- model

SetupCheckModel::SetupCheckModel(Setup* setup)
    : setup_(setup)
{
}

SetupCheckModel::~SetupCheckModel() = default;

void SetupCheckModel::beginUpdate(SetupCheckAlgorithm& algorithm)
{
    scopes_.push_back(&algorithm);
    ++algorithm.runCount;
}

void SetupCheckModel::endUpdate(SetupCheckAlgorithm& algorithm)
{
    // Checked before the pop, so a mismatched call throws and leaves the stack as it was.
    if (scopes_.empty() || scopes_.back() != &algorithm)
        throw vork::InternalException("SetupCheckModel::endUpdate: not matched with beginUpdate");
    scopes_.pop_back();
    if (scopes_.empty())
        sweep();
}

SetupCheckAlgorithm& SetupCheckModel::currentAlgorithm() const
{
    if (scopes_.empty())
        throw vork::InternalException("SetupCheckModel::currentAlgorithm(): Scope not active");
    return *scopes_.back();
}

SetupCheckItem& SetupCheckModel::addError(const vork::String& message, SetupItemPtr subject, bool persistent)
{
    return report(SetupCheckItem::Error, message, std::move(subject), persistent ? 1 : 0);
}

SetupCheckItem& SetupCheckModel::addWarning(
    const vork::String& message, SetupItemPtr subject, bool persistent)
{
    return report(SetupCheckItem::Warning, message, std::move(subject), persistent ? 1 : 0);
}

SetupCheckItem& SetupCheckModel::addInfo(const vork::String& message, SetupItemPtr subject)
{
    return report(SetupCheckItem::Info, message, std::move(subject), 1);
}

SetupCheckItem& SetupCheckModel::report(
    std::int32_t severity, const vork::String& message, SetupItemPtr subject, std::int32_t persistent)
{
    SetupCheckAlgorithm& algorithm = currentAlgorithm();
    auto item = std::make_unique<SetupCheckItem>();
    item->algorithm = &algorithm;
    item->severity = severity;
    item->message = message;
    item->subject = std::move(subject);
    item->persistent = persistent;
    item->pass = static_cast<std::uint32_t>(algorithm.runCount);
    const std::string& key = item->computeKey();
    SetupCheckItem* row = nullptr;
    auto it = index_.find(key);
    if (it == index_.end()) {
        row = item.get();
        index_.emplace(key, row);
        append(std::move(item));
        notifyAllChanged();
    } else {
        // The newest report wins: algorithm, subject and the persistent flag are replaced too, so
        // a sticky message reported again with persistent 0 can be swept later. The item stays at
        // its address, which keeps the pointer in index_ valid.
        row = it->second;
        *row = std::move(*item); // the same key; no row notification
    }
    row->pass = static_cast<std::uint32_t>(row->algorithm->runCount);
    return *row;
}

void SetupCheckModel::sweep()
{
    std::vector<SetupCheckItem*> stale;
    // A row is compared with its own algorithm's count, so messages of algorithms that did not run
    // stay. A row stamped 3 goes once that algorithm has begun run 4 without reporting it again.
    for (const auto& row : elements())
        if (row->persistent != 1 && static_cast<std::int64_t>(row->pass) < row->algorithm->runCount)
            stale.push_back(row.get());
    for (SetupCheckItem* item : stale) {
        // The index entry goes first, because the key is read from the item that the row owns.
        index_.erase(item->key);
        for (int r = 0; r < size(); ++r) {
            if (at(r).get() == item) {
                removeAt(r);
                notifyAllChanged();
                break;
            }
        }
    }
}

std::array<int, 5> SetupCheckModel::countBySeverity() const
{
    std::array<int, 5> counts {};
    for (const auto& row : elements()) {
        const std::int32_t s = row->severity;
        // Severity 3 is counted in slot 2; 0 or 7 falls into slot 4.
        ++counts[s >= 1 && s <= 4 ? static_cast<std::size_t>(s - 1) : 4];
    }
    return counts;
}

void SetupCheckModel::clear()
{
    // Emptied before the rows it points to. Open scopes and run counts are kept, so a pass in
    // progress can go on reporting.
    index_.clear();
    VectorModel::clear();
}

void SetupCheckModel::sort(vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode)
{
    trelliq::sortByDisplayText(*this, source, rows, column, mode);
}
