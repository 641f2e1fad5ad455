// A scoped index of attribute values by definition and object, for checks that load the attributes of
// every object of a kind.
#pragma once

namespace editor {

class VSgbDatabase;

/// While it lives, the database finds an object's value of a definition in an index of the
/// definition's values made on first use, instead of walking all its values; the same value is found.
/// Attribute values must not be added, removed or moved to other objects meanwhile. Scopes nest (the
/// innermost one over a database serves it, so one scope per database can be open); one thread only.
class VAttributeValueIndexScope
{
public:
    explicit VAttributeValueIndexScope(const VSgbDatabase& database);
    ~VAttributeValueIndexScope();
    VAttributeValueIndexScope(const VAttributeValueIndexScope&) = delete;
    VAttributeValueIndexScope& operator=(const VAttributeValueIndexScope&) = delete;

    struct Index;

private:
    Index* mIndex;
    Index* mOuter;
};

} // namespace editor
