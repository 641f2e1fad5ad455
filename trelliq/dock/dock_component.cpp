#include "trelliq/dock/dock_component.h"

#include "trelliq/dock/dock_panel_base.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/stream/archive.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

// --- name tables

DockEnumNames::DockEnumNames(std::initializer_list<std::pair<const wchar_t*, int>> entries)
{
    for (const auto& [name, value] : entries) {
        byName_[vork::String(name)] = value;
        names_.emplace_back(vork::String(name), value);
    }
}

vork::String DockEnumNames::name(int value) const
{
    for (const auto& [name, v] : names_)
        if (v == value)
            return name;
    return {};
}

int DockEnumNames::value(const vork::String& name) const
{
    auto it = byName_.find(name);
    return it == byName_.end() ? 0 : it->second;
}

const DockEnumNames& dockStateNames()
{
    static const DockEnumNames names { { L"Docked", 0 }, { L"Dragging", 1 }, { L"Floating", 2 }, { L"Hidden", 3 },
        { L"AutoHide", 4 } };
    return names;
}

const DockEnumNames& dockOrientationNames()
{
    static const DockEnumNames names { { L"None", 0 }, { L"Vertical", 1 }, { L"Horizontal", 2 } };
    return names;
}

const DockEnumNames& dockTabAttributeNames()
{
    static const DockEnumNames names { { L"DockedWindowAttributesNone", 0 }, { L"DockedWindowNonDestructiveClose", 1 } };
    return names;
}

// --- layout records

void DockAxisLayout::serialize(vork::Archive& archive)
{
    if (archive.isLoading()) {
        frac1 = 0.0;
        frac2 = 0.0;
    }
    archive.exchangeElement(L"position", position);
    archive.exchangeElement(L"size", size);
    archive.exchangeElement(L"min", min);
    archive.exchangeElement(L"max", max);
    archive.exchangeElement(L"autohide", autohide);
    archive.exchangeElement(L"best", best);
    archive.exchangeElement(L"frac1", frac1);
    archive.exchangeElement(L"frac2", frac2);
    archive.exchangeElement(L"priority", priority);
}

// --- component

DockComponent::DockComponent() = default;

DockComponent::~DockComponent()
{
    owner_.reset();
    parent_.reset();
}

DockPanelBase* DockComponent::rootPanel() const
{
    DockPanelBase* owner = ownerPanel();
    return owner ? owner->mainPanel() : nullptr;
}

void DockComponent::setOwner(DockPanelBase* panel)
{
    DockPanelBase* old = ownerPanel();
    if (panel != old)
        owner_ = panel;
    ownerChanged(old, panel);
}

void DockComponent::setParent(DockComponent* parent)
{
    if (parent_.get() != parent)
        parent_ = parent;
}

void DockComponent::setState(int state)
{
    if (state == state_)
        return;
    const int old = state_;
    if (old != DockStateDragging && old != DockStateHidden)
        unhidden_ = old == DockStateAutoHide ? DockStateDocked : old;
    state_ = state;
    stateChanged(state, old);
    if (state_ != DockStateDragging)
        settledState_ = state_;
}

void DockComponent::stateChanged(int, int) { }

void DockComponent::setVisible(bool visible)
{
    show(visible);
    if (visible && state_ == DockStateHidden)
        setState(unhidden_);
}

void DockComponent::setRect(int x, int y, int width, int height, int mode)
{
    layout_.horz.position = x;
    layout_.vert.position = y;
    layout_.horz.size = width;
    layout_.vert.size = height;
    if (mode != 3)
        return;
    DockPanelBase* root = rootPanel();
    if (!root)
        return;
    const DockRect area = root->dockAreaRect();
    const double w = area.width - 1;
    const double h = area.height - 1;
    layout_.horz.frac1 = x / w;
    layout_.vert.frac1 = y / h;
    layout_.horz.frac2 = (x + width - 1) / w;
    layout_.vert.frac2 = (y + height - 1) / h;
}

bool DockComponent::revealWindow(wxWindow*)
{
    return false;
}

DockComponent* DockComponent::hitTest(int x, int y, DockComponent* excluded)
{
    return this != excluded && contains(x, y) ? this : nullptr;
}

DockComponent* DockComponent::findPanel(wxWindow*)
{
    return nullptr;
}

DockComponent* DockComponent::holdsTab(DockedWindowInfo*)
{
    return nullptr;
}

bool DockComponent::contains(int x, int y) const
{
    return x >= layout_.horz.position && x < layout_.horz.position + layout_.horz.size && y >= layout_.vert.position
        && y < layout_.vert.position + layout_.vert.size;
}

DockRect DockComponent::clampSize(const DockRect& rect) const
{
    auto clampAxis = [](int requested, const DockAxisLayout& axis) {
        int v = std::max(requested, std::max(axis.min, 2));
        if (axis.max > 2)
            v = std::min(v, axis.max);
        return v;
    };
    return { rect.x, rect.y, clampAxis(rect.width, layout_.horz), clampAxis(rect.height, layout_.vert) };
}

int DockComponent::dockSide() const
{
    DockPanelBase* root = rootPanel();
    DockComponent* document = root ? root->documentComponent() : nullptr;
    if (!document)
        return DockNone;
    std::unordered_set<const DockComponent*> ancestors;
    for (DockComponent* p = document->parent(); p; p = p->parent())
        ancestors.insert(p);
    const DockComponent* branch = this;
    for (DockComponent* p = parent(); p; branch = p, p = p->parent()) {
        if (!ancestors.count(p))
            continue;
        const int index = p->childIndex(const_cast<DockComponent*>(branch));
        switch (p->orientation()) {
        case 1: return index == 0 ? DockTop : index == 1 ? DockBottom : DockNone;
        case 2: return index == 0 ? DockLeft : index == 1 ? DockRight : DockNone;
        default: return DockNone;
        }
    }
    return DockNone;
}

void DockComponent::serializeLayout(vork::Archive& archive)
{
    const bool reading = archive.isLoading();
    if (reading) {
        state_ = DockStateDocked;
        unhidden_ = DockStateDocked;
        settledState_ = DockStateDocked;
    }
    {
        const bool present = archive.beginGroup(L"size");
        vork::ArchiveGroupGuard sizeGroup(archive);
        if (present) {
            archive.exchangeElement(L"priority", layout_.priority);
            archive.exchangeGroup(L"horz", layout_.horz);
            archive.exchangeGroup(L"vert", layout_.vert);
        }
    }
    vork::String stateName = dockStateNames().name(state_);
    vork::String unhiddenName = dockStateNames().name(unhidden_);
    if (!reading) {
        if (state_ != DockStateDocked)
            archive.exchangeElement(L"state", stateName);
        if (unhidden_ != DockStateDocked)
            archive.exchangeElement(L"unhidden", unhiddenName);
        return;
    }
    stateName.clear();
    unhiddenName.clear();
    archive.exchangeElement(L"state", stateName);
    archive.exchangeElement(L"unhidden", unhiddenName);
    const int readState = dockStateNames().value(stateName);
    unhidden_ = dockStateNames().value(unhiddenName);
    settledState_ = readState;
    state_ = readState;
    if (readState != DockStateDocked)
        stateChanged(readState, DockStateDocked);
    if (state_ != DockStateDragging)
        settledState_ = state_;
    if (state_ == DockStateHidden)
        show(false);
}

namespace {

struct ComponentRegistry
{
    std::mutex lock;
    std::map<std::type_index, vork::String> names;
    std::map<vork::String, DockComponent::Factory> factories;
};

ComponentRegistry& componentRegistry()
{
    static ComponentRegistry registry;
    return registry;
}

vork::String& readingClassName()
{
    static vork::String name;
    return name;
}

} // namespace

bool DockComponent::serializeComponent(vork::Archive& archive, DockComponentRef& ref, DockComponent* parent,
    DockPanelBase* owner)
{
    if (!archive.isLoading()) {
        DockComponent* component = ref.get();
        if (!component)
            return true;
        archive.beginGroup(L"component");
        vork::ArchiveGroupGuard group(archive);
        vork::String name = componentClassName(*component);
        archive.exchangeElement(L"class", name);
        component->serialize(archive);
        return true;
    }
    const bool present = archive.beginGroup(L"component");
    vork::ArchiveGroupGuard group(archive);
    if (!present)
        return true;
    DockComponentRef created;
    try {
        vork::String& name = readingClassName();
        name.clear();
        archive.exchangeElement(L"class", name);
        if (DockComponent* component = createComponent(name)) {
            created = DockComponentRef(component);
            component->setParent(parent);
            component->setOwner(owner);
            component->serialize(archive);
        }
    } catch (const vork::Exception& e) {
        archive.reportError(vork::FormatArgs(vork::translate("Failed to read component: %1")).arg(e.message()).str());
        return false;
    }
    ref = created;
    return true;
}

void DockComponent::registerComponentClass(std::type_index type, const vork::String& name, Factory factory)
{
    ComponentRegistry& r = componentRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    r.names[type] = name;
    r.factories[name] = std::move(factory);
}

DockComponent* DockComponent::createComponent(const vork::String& name)
{
    Factory factory;
    {
        ComponentRegistry& r = componentRegistry();
        std::lock_guard<std::mutex> hold(r.lock);
        auto it = r.factories.find(name);
        if (it == r.factories.end())
            return nullptr;
        factory = it->second;
    }
    return factory ? factory() : nullptr;
}

vork::String DockComponent::componentClassName(const DockComponent& component)
{
    ComponentRegistry& r = componentRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    auto it = r.names.find(std::type_index(typeid(component)));
    return it == r.names.end() ? vork::String() : it->second;
}
