// Header values as a model.
#include "vork/model/header_proxy.h"

namespace vork {

ModelProxyHeader::ModelProxyHeader(int orientation)
    : orientation_(orientation)
{
}

ModelProxyHeader::~ModelProxyHeader() = default;

Variant ModelProxyHeader::data(const ModelIndex& index, int role) const
{
    Model* src = sourceModel();
    if (!src)
        return Variant(String());
    if (vertical())
        return Variant(src->rowHeaderData(ModelIndex(index.row(), 0), role).toString());
    return Variant(src->headerData(ModelIndex(0, index.column()), role).toString());
}

String ModelProxyHeader::text(const ModelIndex& index, int kind) const
{
    return data(index, kind).toString();
}

int ModelProxyHeader::rowCount(const ModelIndex&) const
{
    Model* src = sourceModel();
    return vertical() && src ? src->rowCount(ModelIndex()) : 1;
}

int ModelProxyHeader::columnCount(const ModelIndex&) const
{
    Model* src = sourceModel();
    return horizontal() && src ? src->columnCount(ModelIndex()) : 1;
}

std::uint32_t ModelProxyHeader::flags(const ModelIndex&) const
{
    return flags_;
}

ModelIndex ModelProxyHeader::mapToSource(const ModelIndex&) const
{
    return ModelIndex();
}

ModelIndex ModelProxyHeader::mapFromSource(const ModelIndex&) const
{
    return ModelIndex();
}

ModelSelection ModelProxyHeader::mapSelectionFromBase(const ModelSelection&) const
{
    return ModelSelection();
}

ModelSelection ModelProxyHeader::mapSelectionToBase(const ModelSelection&) const
{
    return ModelSelection();
}

ModelSelection ModelProxyHeader::mapSelectionFromSource(const ModelSelection&) const
{
    return ModelSelection();
}

ModelSelection ModelProxyHeader::mapSelectionToSource(const ModelSelection&) const
{
    return ModelSelection();
}

void ModelProxyHeader::sectionsChanged()
{
    announceSource(sourceModel());
    notifyAllChanged();
}

void ModelProxyHeader::onSourceRowsInserted(const ModelIndex&, int, int)
{
    if (vertical())
        sectionsChanged();
}

void ModelProxyHeader::onSourceRowsRemoved(const ModelIndex&, int, int)
{
    if (vertical())
        sectionsChanged();
}

void ModelProxyHeader::onSourceColumnsInserted(const ModelIndex&, int, int)
{
    if (horizontal())
        sectionsChanged();
}

void ModelProxyHeader::onSourceColumnsRemoved(const ModelIndex&, int, int)
{
    if (horizontal())
        sectionsChanged();
}

void ModelProxyHeader::onSourceDataChanged(const ModelSelection&, const Model*)
{
    notifyAllChanged();
}

} // namespace vork
