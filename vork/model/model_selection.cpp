// Selection entries, ranges, offsets and the text form.
#include "vork/model/model_selection.h"

#include "vork/model/model.h"
#include "vork/value/json.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

namespace vork {

namespace {

// Keeps an ordered list of selected indexes, plus the anchor and current corners of the last
// range, and converts both to and from JSON text. Selecting goes through add, which asks contains
// first, so an index that an entry already covers is not stored again. contains treats -1 as a
// wildcard, while remove needs an exactly equal entry. For long lists contains builds a Lookup on
// demand; single edits keep it in step, and bulk edits drop it through changed().
bool matches(const ModelIndex& entry, const ModelIndex& index)
{
    // A -1 on either side matches any value: entry (3, -1) matches index (3, 7), and index (-1, 7)
    // matches entry (3, 7). The nodes must agree in any case.
    const bool rowOk = entry.row() == index.row() || entry.row() == -1 || index.row() == -1;
    const bool columnOk = entry.column() == index.column() || entry.column() == -1 || index.column() == -1;
    return rowOk && columnOk && sameNode(entry, index);
}

void writeChain(std::string& out, const Model& model, const ModelIndex& index)
{
    // The parents are written first, so the path reads from the root down: row 1 under top-level
    // row 2, both in column 0, gives [2,0],[1,0]. The recursion ends where parent() answers the
    // invalid index.
    const ModelIndex up = model.parent(index);
    if (up.isValid()) {
        writeChain(out, model, up);
        out += ',';
    }
    out += '[';
    out += std::to_string(index.row());
    out += ',';
    out += std::to_string(index.column());
    out += ']';
}

void writePath(std::string& out, const Model& model, const ModelIndex& index)
{
    out += '[';
    writeChain(out, model, index);
    out += ']';
}

bool readInt(JsonReader& reader, int& out)
{
    if (reader.token() != JsonToken::Value || reader.scalar() != JsonScalar::Number) {
        reader.expect(JsonToken::None); // records the reader's error at this place
        return false;
    }
    char* end = nullptr;
    const long long v = std::strtoll(reader.text().c_str(), &end, 10);
    // strtoll stops at the first character it cannot use, so 1.5 leaves end at the point and is
    // refused. A number too large even for long long is clamped to that type's limit, which the
    // range test refuses as well.
    if (!end || *end != '\0' || v < -2147483648LL || v > 2147483647LL) {
        reader.expect(JsonToken::None);
        return false;
    }
    out = static_cast<int>(v);
    reader.advance();
    return true;
}

/// [[row,column],...] from the root of model.
bool readPath(JsonReader& reader, const Model& model, ModelIndex& out, bool& badIndex)
{
    if (!reader.expect(JsonToken::BeginArray))
        return false;
    // The invalid index stands for the root, so the first pair is looked up at top level and each
    // later pair under the index found before it. An empty path yields the root itself.
    ModelIndex current;
    while (reader.token() == JsonToken::BeginArray) {
        reader.advance();
        int row = 0;
        int column = 0;
        if (!readInt(reader, row) || !readInt(reader, column) || !reader.expect(JsonToken::EndArray))
            return false;
        current = model.index(row, column, current);
        // The text is well formed here but the model has no such item. The flag lets fromText tell
        // this from a syntax error, for which the reader has its own message.
        if (!current.isValid()) {
            badIndex = true;
            return false;
        }
    }
    if (!reader.expect(JsonToken::EndArray))
        return false;
    out = current;
    return true;
}

} // namespace

// Counts of the entries without a node, by cell, row and column, so that contains need not scan
// the list. Counts are needed because entries share rows and columns: with (3, 1) and (3, 2),
// byRow[3] is 2, and removing one must leave row 3 matched.
struct ModelSelection::Lookup
{
    static std::uint64_t key(int row, int column)
    {
        // Row in the upper half, column in the lower. Going through uint32 keeps a column of -1
        // from extending its sign over the row bits: (2, -1) becomes 0x00000002FFFFFFFF.
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(column);
    }
    void add(const ModelIndex& e)
    {
        if (e.node())
            return;
        ++cells[key(e.row(), e.column())];
        ++byRow[e.row()];
        ++byColumn[e.column()];
        ++withoutNode;
    }
    void remove(const ModelIndex& e)
    {
        if (e.node())
            return;
        const auto less = [](auto& map, auto at) {
            const auto found = map.find(at);
            // A count that reaches zero is erased, since matchesAny tests the cells by the
            // presence of a key and not by its count.
            if (found != map.end() && --found->second == 0)
                map.erase(found);
        };
        less(cells, key(e.row(), e.column()));
        less(byRow, e.row());
        less(byColumn, e.column());
        --withoutNode;
    }
    int count(const std::unordered_map<int, int>& map, int at) const
    {
        const auto found = map.find(at);
        return found == map.end() ? 0 : found->second;
    }
    /// As matches() against every entry, for an index without a node.
    bool matchesAny(const ModelIndex& index) const
    {
        const int row = index.row(), column = index.column();
        if (row == -1 && column == -1)
            return withoutNode > 0;
        // A whole-column index matches entries in that column and entries that cover whole rows,
        // which are counted under column -1.
        if (row == -1)
            return count(byColumn, column) + count(byColumn, -1) > 0;
        if (column == -1)
            return count(byRow, row) + count(byRow, -1) > 0;
        // A single cell can be covered in four ways: by itself, its whole row, its whole column,
        // or an entry with -1 for both.
        for (const std::uint64_t k : { key(row, column), key(row, -1), key(-1, column), key(-1, -1) })
            if (cells.count(k))
                return true;
        return false;
    }

    std::unordered_map<std::uint64_t, int> cells;
    std::unordered_map<int, int> byRow;
    std::unordered_map<int, int> byColumn;
    int withoutNode = 0;
};

namespace {
// Below this many entries a scan is as quick as the lookup.
constexpr std::size_t kLookupFrom = 48;
} // namespace

// The lookup is not copied; contains builds a new one when the copy needs it.
ModelSelection::ModelSelection(const ModelSelection& other)
    : entries_(other.entries_)
    , anchor_(other.anchor_)
    , current_(other.current_)
{
}

ModelSelection::ModelSelection() = default;

// Must be called by an edit that changes entries_ without updating the lookup, or contains would
// go on answering from the old counts.
void ModelSelection::changed()
{
    lookup_.reset();
}

ModelSelection::ModelSelection(ModelSelection&&) noexcept = default;
ModelSelection& ModelSelection::operator=(ModelSelection&&) noexcept = default;
ModelSelection::~ModelSelection() = default;

ModelSelection::ModelSelection(const ModelIndex& index)
{
    select(index);
}

ModelSelection::ModelSelection(const ModelIndex& from, const ModelIndex& to)
{
    selectRange(from, to);
}

ModelSelection& ModelSelection::operator=(const ModelSelection& other)
{
    if (this == &other)
        return *this;
    changed();
    // Reuses the elements already there: assigning 3 entries over 5 overwrites the first 3 and
    // erases the other 2.
    const std::size_t common = std::min(entries_.size(), other.entries_.size());
    std::copy(other.entries_.begin(), other.entries_.begin() + common, entries_.begin());
    if (entries_.size() > other.entries_.size())
        entries_.erase(entries_.begin() + common, entries_.end());
    else
        entries_.insert(entries_.end(), other.entries_.begin() + common, other.entries_.end());
    anchor_ = other.anchor_;
    current_ = other.current_;
    return *this;
}

ModelIndex ModelSelection::at(int i) const
{
    if (i < 0 || i >= size())
        return ModelIndex();
    return entries_[i];
}

bool ModelSelection::contains(const ModelIndex& index) const
{
    // An index without a node matches only entries without one: those the lookup holds.
    if (!index.node() && entries_.size() >= kLookupFrom) {
        if (!lookup_) {
            lookup_ = std::make_unique<Lookup>();
            for (const ModelIndex& e : entries_)
                lookup_->add(e);
        }
        return lookup_->matchesAny(index);
    }
    return std::any_of(
        entries_.begin(), entries_.end(), [&](const ModelIndex& e) { return matches(e, index); });
}

// Rows in the order of selection, repeated when several cells of a row are selected. Whole-column
// entries have no row and are left out.
std::vector<int> ModelSelection::rows() const
{
    std::vector<int> out;
    for (const ModelIndex& e : entries_)
        if (e.row() >= 0)
            out.push_back(e.row());
    return out;
}

std::vector<int> ModelSelection::sortedRows() const
{
    std::vector<int> out = rows();
    std::sort(out.begin(), out.end());
    // unique drops only neighbouring equals, so the sort has to come first: 5, 2, 5 becomes 2, 5.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool ModelSelection::add(const ModelIndex& index)
{
    if (!index.isValid() || contains(index))
        return false;
    entries_.push_back(index);
    if (lookup_)
        lookup_->add(index);
    return true;
}

bool ModelSelection::select(const ModelIndex& index)
{
    // The corners move even when the index is already selected; the result tells only whether an
    // entry was added.
    anchor_ = index;
    current_ = index;
    return add(index);
}

void ModelSelection::toggle(const ModelIndex& index)
{
    if (contains(index))
        remove(index);
    else {
        entries_.push_back(index);
        if (lookup_)
            lookup_->add(index);
    }
}

bool ModelSelection::remove(const ModelIndex& index)
{
    auto it = std::find(entries_.begin(), entries_.end(), index);
    if (it == entries_.end())
        return false;
    // The lookup is updated before the erase, which invalidates the iterator.
    if (lookup_)
        lookup_->remove(*it);
    entries_.erase(it);
    return true;
}

// Compares the row number alone, so entries of that row under different parents all go.
void ModelSelection::removeRow(int row)
{
    changed();
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                       [row](const ModelIndex& e) { return e.row() == row; }),
        entries_.end());
}

void ModelSelection::clear()
{
    changed();
    entries_.clear();
    anchor_ = ModelIndex();
    current_ = ModelIndex();
}

// Records the corners only; the entries stay as they are.
void ModelSelection::setRange(const ModelIndex& anchor, const ModelIndex& current)
{
    anchor_ = anchor;
    current_ = current;
}

bool ModelSelection::rangeOp(const ModelIndex& from, const ModelIndex& to, bool adding)
{
    // The corners may come in either order. As -1 is the smallest value, a -1 in either corner
    // selects whole rows or columns: (5, -1) to (3, -1) covers rows 3, 4 and 5 with column -1.
    const int r0 = std::min(from.row(), to.row());
    const int r1 = std::max(from.row(), to.row());
    const int c0 = std::min(from.column(), to.column());
    const int c1 = std::max(from.column(), to.column());
    bool changed = false;
    auto apply = [&](int r, int c) {
        const ModelIndex index(r, c);
        // The right side of |= is evaluated even when changed is already true, so no cell is
        // skipped.
        changed |= adding ? add(index) : remove(index);
    };
    if (r0 == -1) {
        if (c0 == -1)
            apply(-1, -1);
        else
            for (int c = c0; c <= c1; ++c)
                apply(-1, c);
    } else {
        for (int r = r0; r <= r1; ++r) {
            if (c0 == -1)
                apply(r, -1);
            else
                for (int c = c0; c <= c1; ++c)
                    apply(r, c);
        }
    }
    return changed;
}

bool ModelSelection::selectRange(const ModelIndex& from, const ModelIndex& to)
{
    const bool changed = rangeOp(from, to, true);
    // The corners are kept as given, not sorted, so an anchor below the current index stays the
    // anchor.
    anchor_ = from;
    current_ = to;
    return changed;
}

bool ModelSelection::deselectRange(const ModelIndex& from, const ModelIndex& to)
{
    return rangeOp(from, to, false);
}

// Goes through select, so anchor and current end on the last entry of other, not on other's own
// corners.
void ModelSelection::addAll(const ModelSelection& other)
{
    for (const ModelIndex& e : other.entries_)
        select(e);
}

void ModelSelection::toRowSelection()
{
    changed();
    // Whole-column entries must go first: with their column set to -1 too they would become (-1,
    // -1).
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const ModelIndex& e) { return e.row() == -1; }),
        entries_.end());
    for (ModelIndex& e : entries_)
        e.setColumn(-1);
    anchor_.setColumn(-1);
    current_.setColumn(-1);
}

void ModelSelection::toColumnSelection()
{
    changed();
    // The same for whole-row entries, which would lose their only coordinate.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                       [](const ModelIndex& e) { return e.column() == -1; }),
        entries_.end());
    for (ModelIndex& e : entries_)
        e.setRow(-1);
    anchor_.setRow(-1);
    current_.setRow(-1);
}

namespace {
bool unselectable(const Model& model, const ModelIndex& e)
{
    // The row is checked against the count of the entry's own parent. A whole-column entry has row
    // -1 and passes that test, so its flags decide.
    return e.row() >= model.rowCount(model.parent(e)) || (model.flags(e) & ItemSelectable) == 0;
}
} // namespace

bool ModelSelection::pruneUnselectable(const Model& model)
{
    const std::size_t before = entries_.size();
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                       [&](const ModelIndex& e) { return unselectable(model, e); }),
        entries_.end());
    if (entries_.size() != before)
        changed();
    return entries_.size() != before;
}

bool ModelSelection::hasUnselectable(const Model& model) const
{
    return std::any_of(
        entries_.begin(), entries_.end(), [&](const ModelIndex& e) { return unselectable(model, e); });
}

bool ModelSelection::offset(const Model& model, int columnDelta, int rowDelta)
{
    // All or nothing: the moves are made on copies, and one entry that would leave the model's
    // bounds makes the call fail with the selection untouched.
    std::vector<ModelIndex> moved;
    moved.reserve(entries_.size());
    for (const ModelIndex& e : entries_) {
        ModelIndex m = e;
        if (!model.moveIndex(m, columnDelta, rowDelta))
            return false;
        moved.push_back(std::move(m));
    }
    ModelSelection result;
    for (const ModelIndex& m : moved)
        result.select(m);
    ModelIndex a = anchor_;
    ModelIndex c = current_;
    // The results are ignored on purpose of the fallback: moveIndex leaves a corner unchanged when
    // it cannot be moved.
    model.moveIndex(a, columnDelta, rowDelta);
    model.moveIndex(c, columnDelta, rowDelta);
    entries_.swap(result.entries_);
    // The lookup still describes the entries from before the swap and has to be dropped.
    changed();
    anchor_ = a;
    current_ = c;
    return true;
}

void ModelSelection::swap(ModelSelection& other) noexcept
{
    entries_.swap(other.entries_);
    // The lookup travels with the entries it was built from, so neither side has to rebuild.
    lookup_.swap(other.lookup_);
    std::swap(anchor_, other.anchor_);
    std::swap(current_, other.current_);
}

// Cells (0, 0) and (1, 0) at top level, selected as a range, give
// {"range":[[[0,0]],[[1,0]]],"indices":[[[0,0]],[[1,0]]]}. Without a range and entries the result
// is {}.
std::string ModelSelection::toText(const Model& model) const
{
    std::string out = "{";
    const bool range = hasRange();
    if (range) {
        out += "\"range\":[";
        writePath(out, model, anchor_);
        out += ',';
        writePath(out, model, current_);
        out += ']';
    }
    if (!entries_.empty()) {
        if (range)
            out += ',';
        out += "\"indices\":[";
        bool first = true;
        for (const ModelIndex& e : entries_) {
            if (!first)
                out += ',';
            first = false;
            writePath(out, model, e);
        }
        out += ']';
    }
    out += '}';
    return out;
}

SelectionParseResult ModelSelection::fromText(
    const Model& model, const std::string& text, ModelSelection& target)
{
    SelectionParseResult result;
    JsonReader reader(text, false);
    // Parsing fills a separate selection, so target is written only once the outcome is known: the
    // parsed selection on success, an empty one on failure.
    ModelSelection parsed;
    bool badIndex = false;
    bool ok = reader.expect(JsonToken::BeginObject);
    while (ok && reader.token() == JsonToken::Key) {
        const std::string key = reader.text();
        reader.advance();
        if (key == "range") {
            ModelIndex from;
            ModelIndex to;
            ok = reader.expect(JsonToken::BeginArray) && readPath(reader, model, from, badIndex)
                && readPath(reader, model, to, badIndex) && reader.expect(JsonToken::EndArray);
            if (ok)
                parsed.selectRange(from, to);
        } else if (key == "indices") {
            ok = reader.expect(JsonToken::BeginArray);
            while (ok && reader.token() == JsonToken::BeginArray) {
                ModelIndex index;
                ok = readPath(reader, model, index, badIndex);
                if (ok)
                    parsed.select(index);
            }
            ok = ok && reader.expect(JsonToken::EndArray);
        } else {
            // Unknown keys are skipped with their values and do not fail the parse.
            ok = reader.skipValue();
        }
    }
    ok = ok && reader.expect(JsonToken::EndObject);
    result.line = reader.line();
    result.column = reader.column();
    if (!ok) {
        std::string message = reader.errorMessage();
        // The model's refusal comes first, as the reader met no error of its own in that case. The
        // last text serves when the reader gives no message.
        if (badIndex)
            message = "invalid index in path";
        else if (message.empty())
            message = "expect: unexpected symbol";
        result.message = String::fromUtf8(message.data(), message.size());
        target = ModelSelection();
        return result;
    }
    result.ok = true;
    target = std::move(parsed);
    return result;
}

} // namespace vork
