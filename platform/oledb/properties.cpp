#include "platform/oledb/properties.h"

#include "platform/com/activation.h"

#include <cstring>
#include <new>

namespace platform::oledb {

using com::CoTaskMemAlloc;
using com::CoTaskMemFree;

namespace {

template <class T> T* allocArray(std::size_t count)
{
    if (count == 0)
        return nullptr;
    void* block = CoTaskMemAlloc(count * sizeof(T));
    if (!block)
        return nullptr;
    T* items = static_cast<T*>(block);
    for (std::size_t i = 0; i < count; ++i)
        new (&items[i]) T();
    return items;
}

HRESULT summary(std::size_t total, std::size_t failed)
{
    if (failed == 0)
        return com::S_OK;
    return failed >= total ? DB_E_ERRORSOCCURRED : DB_S_ERRORSOCCURRED;
}

struct AllSet
{
    GUID all;
    DBPROPFLAGS group;
};
constexpr AllSet allSets[] = {
    { DBPROPSET_DATASOURCEALL, DBPROPFLAGS_DATASOURCE },
    { DBPROPSET_DATASOURCEINFOALL, DBPROPFLAGS_DATASOURCEINFO },
    { DBPROPSET_DBINITALL, DBPROPFLAGS_DBINIT },
    { DBPROPSET_ROWSETALL, DBPROPFLAGS_ROWSET },
    { DBPROPSET_SESSIONALL, DBPROPFLAGS_SESSION },
};

} // namespace

PropertyStore::PropertyStore(std::vector<PropertySetDefinition> sets)
{
    for (auto& definition : sets) {
        SetState state;
        for (const auto& p : definition.properties)
            state.values.push_back(p.defaultValue);
        state.definition = std::move(definition);
        mSets.push_back(std::move(state));
    }
}

const PropertyStore::SetState* PropertyStore::findSet(REFGUID set) const
{
    for (const auto& s : mSets) {
        if (s.definition.set == set)
            return &s;
    }
    return nullptr;
}

PropertyStore::SetState* PropertyStore::findSet(REFGUID set)
{
    return const_cast<SetState*>(static_cast<const PropertyStore*>(this)->findSet(set));
}

const VARIANT* PropertyStore::value(REFGUID set, DBPROPID id) const
{
    const SetState* s = findSet(set);
    if (!s)
        return nullptr;
    for (std::size_t i = 0; i < s->definition.properties.size(); ++i) {
        if (s->definition.properties[i].id == id)
            return s->values[i].get();
    }
    return nullptr;
}

void PropertyStore::CopyValuesFrom(const PropertyStore& other)
{
    for (SetState& s : mSets) {
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            if (const VARIANT* v = other.value(s.definition.set, s.definition.properties[i].id))
                s.values[i] = com::Variant(*v);
        }
    }
}

HRESULT PropertyStore::GetProperties(ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* setCount,
    DBPROPSET** sets, const SetFilter& visible) const
{
    if (setCount)
        *setCount = 0;
    if (sets)
        *sets = nullptr;
    if (!setCount || !sets || (idSetCount > 0 && !idSets))
        return com::E_INVALIDARG;
    for (ULONG i = 0; i < idSetCount; ++i) {
        if (idSets[i].cPropertyIDs > 0 && !idSets[i].rgPropertyIDs)
            return com::E_INVALIDARG;
    }

    // The requests: each a set and either all its properties or the listed ids.
    struct Request
    {
        GUID set;
        const DBPROPID* ids;
        ULONG count;
    };
    std::vector<Request> requests;
    if (idSetCount == 0) {
        for (const auto& s : mSets) {
            if (visible(s.definition.set))
                requests.push_back({ s.definition.set, nullptr, 0 });
        }
    } else {
        for (ULONG i = 0; i < idSetCount; ++i)
            requests.push_back(
                { idSets[i].guidPropertySet, idSets[i].rgPropertyIDs, idSets[i].cPropertyIDs });
    }
    if (requests.empty())
        return com::S_OK;

    DBPROPSET* result = allocArray<DBPROPSET>(requests.size());
    if (!result)
        return com::E_OUTOFMEMORY;
    std::size_t total = 0;
    std::size_t failed = 0;
    for (std::size_t r = 0; r < requests.size(); ++r) {
        const Request& request = requests[r];
        DBPROPSET& out = result[r];
        out.guidPropertySet = request.set;
        const SetState* s = visible(request.set) ? findSet(request.set) : nullptr;
        const std::size_t count = request.ids ? request.count : (s ? s->values.size() : 0);
        if (count == 0) {
            // A whole set that is unknown or hidden counts as one failure.
            ++total;
            if (!s)
                ++failed;
            continue;
        }
        out.rgProperties = allocArray<DBPROP>(count);
        if (!out.rgProperties) {
            FreePropertySets(static_cast<ULONG>(r), result);
            return com::E_OUTOFMEMORY;
        }
        out.cProperties = static_cast<ULONG>(count);
        for (std::size_t p = 0; p < count; ++p) {
            DBPROP& prop = out.rgProperties[p];
            prop.colid = dbNullId();
            ++total;
            std::size_t index = p;
            if (request.ids) {
                prop.dwPropertyID = request.ids[p];
                index = s ? s->values.size() : 0;
                for (std::size_t k = 0; s && k < s->values.size(); ++k) {
                    if (s->definition.properties[k].id == prop.dwPropertyID)
                        index = k;
                }
                if (!s || index >= s->values.size()) {
                    prop.dwStatus = DBPROPSTATUS_NOTSUPPORTED;
                    ++failed;
                    continue;
                }
            } else {
                prop.dwPropertyID = s->definition.properties[index].id;
            }
            prop.dwOptions = DBPROPOPTIONS_REQUIRED;
            prop.dwStatus = DBPROPSTATUS_OK;
            if (FAILED(com::VariantCopy(&prop.vValue, s->values[index].get()))) {
                FreePropertySets(static_cast<ULONG>(r + 1), result);
                return com::E_OUTOFMEMORY;
            }
        }
    }
    *setCount = static_cast<ULONG>(requests.size());
    *sets = result;
    return summary(total, failed);
}

HRESULT PropertyStore::SetProperties(
    ULONG setCount, DBPROPSET sets[], const SetFilter& visible, const SetFilter& settable)
{
    if (setCount > 0 && !sets)
        return com::E_INVALIDARG;
    for (ULONG i = 0; i < setCount; ++i) {
        if (sets[i].cProperties > 0 && !sets[i].rgProperties)
            return com::E_INVALIDARG;
    }
    std::size_t total = 0;
    std::size_t failed = 0;
    for (ULONG i = 0; i < setCount; ++i) {
        SetState* s = visible(sets[i].guidPropertySet) ? findSet(sets[i].guidPropertySet) : nullptr;
        const bool canSet = s && settable(sets[i].guidPropertySet);
        for (ULONG p = 0; p < sets[i].cProperties; ++p) {
            DBPROP& prop = sets[i].rgProperties[p];
            ++total;
            std::size_t index = s ? s->values.size() : 0;
            for (std::size_t k = 0; s && k < s->values.size(); ++k) {
                if (s->definition.properties[k].id == prop.dwPropertyID)
                    index = k;
            }
            if (!s || index >= s->values.size())
                prop.dwStatus = DBPROPSTATUS_NOTSUPPORTED;
            else if (prop.dwOptions != DBPROPOPTIONS_REQUIRED && prop.dwOptions != DBPROPOPTIONS_OPTIONAL)
                prop.dwStatus = DBPROPSTATUS_BADOPTION;
            else if (!canSet || !s->definition.properties[index].writable)
                prop.dwStatus = DBPROPSTATUS_NOTSETTABLE;
            else if (prop.vValue.vt != com::VT_EMPTY
                && prop.vValue.vt != s->definition.properties[index].type)
                prop.dwStatus = DBPROPSTATUS_BADVALUE;
            else if (prop.vValue.vt == com::VT_EMPTY) {
                s->values[index] = s->definition.properties[index].defaultValue;
                prop.dwStatus = DBPROPSTATUS_OK;
            } else {
                s->values[index] = com::Variant(prop.vValue);
                prop.dwStatus = DBPROPSTATUS_OK;
            }
            if (prop.dwStatus != DBPROPSTATUS_OK)
                ++failed;
        }
    }
    return summary(total, failed);
}

HRESULT PropertyStore::GetPropertyInfo(ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* infoSetCount,
    DBPROPINFOSET** infoSets, OLECHAR** descriptions, const SetFilter& visible) const
{
    if (infoSetCount)
        *infoSetCount = 0;
    if (infoSets)
        *infoSets = nullptr;
    if (descriptions)
        *descriptions = nullptr;
    if (!infoSetCount || !infoSets || (idSetCount > 0 && !idSets))
        return com::E_INVALIDARG;
    for (ULONG i = 0; i < idSetCount; ++i) {
        if (idSets[i].cPropertyIDs > 0 && !idSets[i].rgPropertyIDs)
            return com::E_INVALIDARG;
    }

    struct Request
    {
        GUID set;
        const DBPROPID* ids;
        ULONG count;
    };
    std::vector<Request> requests;
    auto addGroup = [&](DBPROPFLAGS group) {
        for (const auto& s : mSets) {
            if ((group == 0 || s.definition.group == group) && visible(s.definition.set))
                requests.push_back({ s.definition.set, nullptr, 0 });
        }
    };
    if (idSetCount == 0)
        addGroup(0);
    for (ULONG i = 0; i < idSetCount; ++i) {
        bool isAll = false;
        for (const AllSet& a : allSets) {
            if (a.all == idSets[i].guidPropertySet) {
                addGroup(a.group);
                isAll = true;
            }
        }
        if (!isAll)
            requests.push_back(
                { idSets[i].guidPropertySet, idSets[i].rgPropertyIDs, idSets[i].cPropertyIDs });
    }
    if (requests.empty())
        return com::S_OK;

    // Descriptions go into one block, in request order.
    std::u16string text;
    struct Slot
    {
        std::size_t set;
        std::size_t prop;
        std::size_t offset;
    };
    std::vector<Slot> slots;

    DBPROPINFOSET* result = allocArray<DBPROPINFOSET>(requests.size());
    if (!result)
        return com::E_OUTOFMEMORY;
    std::size_t total = 0;
    std::size_t failed = 0;
    for (std::size_t r = 0; r < requests.size(); ++r) {
        const Request& request = requests[r];
        DBPROPINFOSET& out = result[r];
        out.guidPropertySet = request.set;
        const SetState* s = visible(request.set) ? findSet(request.set) : nullptr;
        const std::size_t count = request.ids ? request.count : (s ? s->values.size() : 0);
        if (count == 0) {
            ++total;
            if (!s)
                ++failed;
            continue;
        }
        out.rgPropertyInfos = allocArray<DBPROPINFO>(count);
        if (!out.rgPropertyInfos) {
            FreePropertyInfoSets(static_cast<ULONG>(r), result, nullptr);
            return com::E_OUTOFMEMORY;
        }
        out.cPropertyInfos = static_cast<ULONG>(count);
        for (std::size_t p = 0; p < count; ++p) {
            DBPROPINFO& info = out.rgPropertyInfos[p];
            ++total;
            std::size_t index = p;
            if (request.ids) {
                info.dwPropertyID = request.ids[p];
                index = s ? s->values.size() : 0;
                for (std::size_t k = 0; s && k < s->values.size(); ++k) {
                    if (s->definition.properties[k].id == info.dwPropertyID)
                        index = k;
                }
                if (!s || index >= s->values.size()) {
                    info.dwFlags = DBPROPFLAGS_NOTSUPPORTED;
                    ++failed;
                    continue;
                }
            }
            const PropertyDefinition& def = s->definition.properties[index];
            info.dwPropertyID = def.id;
            info.dwFlags = s->definition.group | DBPROPFLAGS_READ | (def.writable ? DBPROPFLAGS_WRITE : 0);
            info.vtType = def.type;
            slots.push_back({ r, p, text.size() });
            text += def.description;
            text.push_back(u'\0');
        }
    }
    if (descriptions && !text.empty()) {
        auto* block = static_cast<OLECHAR*>(CoTaskMemAlloc(text.size() * sizeof(OLECHAR)));
        if (!block) {
            FreePropertyInfoSets(static_cast<ULONG>(requests.size()), result, nullptr);
            return com::E_OUTOFMEMORY;
        }
        std::memcpy(block, text.data(), text.size() * sizeof(OLECHAR));
        for (const Slot& slot : slots)
            result[slot.set].rgPropertyInfos[slot.prop].pwszDescription = block + slot.offset;
        *descriptions = block;
    }
    *infoSetCount = static_cast<ULONG>(requests.size());
    *infoSets = result;
    return summary(total, failed);
}

void FreePropertySets(ULONG count, DBPROPSET* sets)
{
    for (ULONG i = 0; sets && i < count; ++i) {
        for (ULONG p = 0; p < sets[i].cProperties; ++p)
            com::VariantClear(&sets[i].rgProperties[p].vValue);
        CoTaskMemFree(sets[i].rgProperties);
    }
    CoTaskMemFree(sets);
}

void FreePropertyInfoSets(ULONG count, DBPROPINFOSET* sets, OLECHAR* descriptions)
{
    for (ULONG i = 0; sets && i < count; ++i) {
        for (ULONG p = 0; p < sets[i].cPropertyInfos; ++p)
            com::VariantClear(&sets[i].rgPropertyInfos[p].vValues);
        CoTaskMemFree(sets[i].rgPropertyInfos);
    }
    CoTaskMemFree(sets);
    CoTaskMemFree(descriptions);
}

} // namespace platform::oledb
