// The models of tags: TagsModel (one item's tag list), SetupTagDefinitionsModel (the tags defined in
// the setup, TID_TAG children of the root item) and TagDefinitionsModel (the tags of the setup, the
// user's tags file and the common tags file, merged by name).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "trelliq/setup/setup_node.h"
#include "trelliq/setup/tid_model.h"
#include "vork/model/field_traits.h"
#include "vork/model/list_model.h"

class Setup;
class TagDefinitionsFile;

/// Standard traits of a list of texts: one column, the text itself.
class TagTextTraits : public vork::FieldTraits<vork::String>
{
public:
    TagTextTraits();
};

/// The tags of one item's VID_TAGS list, in list order. Follows the item's value changes.
class TagsModel final : public vork::ModelAddTraits<vork::VectorModel<vork::String, TagTextTraits>, TagTextTraits>,
                        public SetupNodeListener
{
public:
    explicit TagsModel(SetupItemPtr item);
    ~TagsModel() override;

    const vork::String& listText() const { return text_; }
    /// Re-reads the list; replaces every row only when the text changed.
    void reload();
    void onNodeEvent(const SetupNodeEvent& event) override;

    // Each command is one undo step. The rows and the held text change only once the item took the
    // new text; a refused write throws (after the step closed) and leaves the model as it was.
    /// Appends a tag unless a row equals it (case-sensitive). Undo text "Add tag "%0" to %1".
    void addTag(const vork::String& tag);
    /// Appends the tags not yet present, in order ("Add multiple tags to %1"); one tag is addTag.
    void addTags(const std::vector<vork::String>& tags);
    /// Removes every row equal to the tag ("Remove tag "%0" from %1").
    void removeTag(const vork::String& tag);

private:
    /// Writes the rows joined with ";" when that differs from the held text, then takes them.
    /// firstNew: the rows from there on are new (rows-inserted); removedFrom: the old rows from there
    /// on went (rows-removed).
    void commit(std::vector<vork::String> rows, int firstNew, int removedFrom);

    SetupItemPtr item_;
    vork::String text_;
    bool loaded_ = false;
};

/// The TID_TAG children of the setup's root item, one row per tag item. Header "Tag", icon
/// "label.png".
class SetupTagDefinitionsModel final : public TidModel
{
public:
    explicit SetupTagDefinitionsModel(Setup& setup);

    vork::Variant data(const vork::ModelIndex& index, int role) const override;
    vork::Variant headerData(const vork::ModelIndex& index, int kind) const override;

    /// The first row of the name, -1 when none.
    int findRow(const vork::String& name) const;
    vork::String nameAt(int row) const;
    /// A valid name gets a new tag item (undo macro "Define Tag: %0"); an invalid one does nothing.
    void defineTag(const vork::String& name);
    /// Takes the tag out of every item's list and deletes its tag item, as one undo step "Delete tag
    /// "%0"".
    void deleteTag(const vork::String& name);
    /// Whether any item of the setup lists the tag; their descriptions go to users when given.
    bool isTagUsed(const vork::String& name, std::vector<vork::String>* users = nullptr) const;

private:
    Setup* setup_;
};

/// One row of the merged tag list.
struct TagDefinition
{
    enum Flag : std::uint32_t { InUserFile = 0x1, InSetup = 0x2 };
    vork::String name;
    std::uint32_t flags = 0;
};

/// Column "Tag": the name; icon "label.png".
class TagDefinitionTraits : public vork::FieldTraits<TagDefinition>
{
public:
    TagDefinitionTraits();
};

/// One per open setup. Rows ascending by name (code unit order).
class TagDefinitionsModel final
    : public vork::ModelAddTraits<vork::DequeModel<TagDefinition, TagDefinitionTraits>, TagDefinitionTraits>
{
public:
    /// Reads both files (their errors go to the caller) and builds the list.
    TagDefinitionsModel(Setup& setup, const vork::String& commonFile, const vork::String& userFile);
    ~TagDefinitionsModel() override;

    /// "tags.xml" in the common and the per-user data folders (made when missing).
    static vork::String commonFilePath();
    static vork::String userFilePath();

    bool contains(const vork::String& name) const { return map_.count(name) != 0; }
    vork::String nameAt(int row) const;
    /// The flags of a listed name; 0 when it is not listed.
    std::uint32_t flagsOf(const vork::String& name) const;
    /// Throws vork::Exception "Invalid tag name "%0"" for an invalid name (nothing changes); else
    /// defines it in the setup and in the user file (saved at once).
    void defineTag(const vork::String& name);
    /// Takes a name out of the setup and out of the user file; the common file never changes.
    void removeTag(const vork::String& name);
    /// The list anew from both files and the setup.
    void rebuild();
    bool isTagUsed(const vork::String& name, std::vector<vork::String>* users = nullptr) const
    {
        return setupTags_->isTagUsed(name, users);
    }
    SetupTagDefinitionsModel& setupTags() const { return *setupTags_; }

private:
    vork::RefCountedGuardedPtr<SetupTagDefinitionsModel> setupTags_;
    std::unique_ptr<TagDefinitionsFile> common_;
    std::unique_ptr<TagDefinitionsFile> user_;
    std::map<vork::String, TagDefinition> map_;
    vork::Connection rebuildOnChange_;
};
