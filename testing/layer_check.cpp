/*
 * Holds two graphs against one ordered list of layers: which folders include each other, read from
 * the sources, and which library targets link each other, read from a text file. In both, a
 * dependency may point to the same or an earlier layer, and one to a later layer is a problem. The
 * include check also reports folders in no layer and circles, which can arise inside a single
 * layer; the link check also reports allowances that nothing uses. Problems come back as text, an
 * empty list meaning none, while an unreadable or malformed layers file throws.
 */
#include "testing/layer_check.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace qor::testing {

namespace {

struct Layers
{
    std::map<std::string, int> layerOf; // folder -> layer from 1
    std::vector<std::string> longestFirst;
    std::set<std::pair<std::string, std::string>> allowedLinks; // library -> library of a later layer

    /// The longest listed folder that holds the path; empty when none does.
    std::string owner(const std::string& path) const
    {
        // The first hit is the longest because of the sort in readLayers: with lib and lib/net
        // listed, lib/net/a.h belongs to lib/net. The slash test keeps lib/net2/a.h out of
        // lib/net. A path equal to a listed folder is not held by that folder.
        for (const std::string& folder : longestFirst)
            if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0
                && path[folder.size()] == '/')
                return folder;
        return {};
    }
};

// Each line that names folders is one layer, and its folders share the number. The lines "base",
// "util net" and "app" give base 1, util and net 2, app 3; blank lines, comments and allow-link
// lines do not advance the count.
Layers readLayers(const fs::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be read");
    Layers layers;
    std::string line;
    int lineNumber = 0;
    int layer = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string folder;
        bool named = false;
        // The space in the compared text is part of the keyword, so a folder called allow-linked
        // is still read as a folder.
        if (line.find_first_not_of(" \t") != std::string::npos && line.compare(line.find_first_not_of(" \t"), 11, "allow-link ") == 0) {
            std::string keyword, from, to, more;
            words >> keyword >> from >> to;
            if (to.empty() || (words >> more))
                throw std::runtime_error(file.string() + ":" + std::to_string(lineNumber) + ": allow-link takes two targets");
            layers.allowedLinks.emplace(from, to);
            continue;
        }
        while (words >> folder) {
            // owner expects a slash right after the folder's name, so a stored trailing slash
            // would stop it from matching. It would also let src and src/ pass as two folders.
            while (folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            if (!named)
                ++layer;
            named = true;
            if (!layers.layerOf.emplace(folder, layer).second)
                throw std::runtime_error(file.string() + ":" + std::to_string(lineNumber) + ": " + folder + " is listed twice");
        }
    }
    for (const auto& [folder, layerNumber] : layers.layerOf)
        layers.longestFirst.push_back(folder);
    // Two different folders of equal length cannot both hold one path, so only the length matters
    // to owner.
    std::stable_sort(layers.longestFirst.begin(), layers.longestFirst.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return layers;
}

/// A path of test code, benchmarks, fuzz targets, the test support or a build folder.
bool leftAlone(const fs::path& relative)
{
    bool top = true;
    for (const fs::path& part : relative) {
        const std::string name = part.string();
        // Hidden folders, tests, bench and fuzz count at any depth, but testing and names starting
        // with build only as the first part: build-debug/x is left alone, src/builder is not.
        if ((!name.empty() && name.front() == '.' && name != "." && name != "..") || name == "tests" || name == "bench"
            || name == "fuzz" || (top && (name == "testing" || name.rfind("build", 0) == 0)))
            return true;
        top = false;
    }
    return false;
}

bool isSource(const fs::path& path)
{
    // Only these files are scanned for includes. A file with another ending can still be the
    // target of an include.
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".hpp";
}

/// The quoted name of an include line; empty for any other line.
std::string quotedInclude(const std::string& line)
{
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#')
        return {};
    i = line.find_first_not_of(" \t", i + 1);
    // This is a scan of the text without preprocessing, so an include in an inactive #if branch
    // counts too.
    if (i == std::string::npos || line.compare(i, 7, "include") != 0)
        return {};
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"')
        return {};
    const std::size_t end = line.find('"', i + 1);
    if (end == std::string::npos)
        return {};
    return line.substr(i + 1, end - i - 1);
}

struct Edge
{
    std::string firstAt; // path:line of the first include
    int count = 0;
};

/// The folders that include each other round a circle: the strongly connected parts of more than
/// one folder, each sorted, in the order of their first folder.
std::vector<std::vector<std::string>> circles(const std::map<std::string, std::set<std::string>>& graph)
{
    std::map<std::string, int> index;
    std::map<std::string, int> low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> found;
    int next = 0;
    // Tarjan's algorithm: index is the order of the visit, low the smallest index known to be
    // reachable on the stack. With a -> b, b -> a and b -> c, a gets 0 and b 1; b sees a on the
    // stack and its low drops to 0. c has no way back and is popped alone, then a pops b and
    // itself as one part.
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        // A folder that is included but includes no other has no entry in the graph.
        if (auto out = graph.find(v); out != graph.end())
            for (const std::string& w : out->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    // Folders already popped belong to a finished part and cannot lead back here;
                    // counting them would give v a wrong low and join separate parts.
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] != index[v])
            return;
        std::vector<std::string> part;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            part.push_back(w);
        } while (w != v);
        if (part.size() > 1) {
            std::sort(part.begin(), part.end());
            found.push_back(std::move(part));
        }
    };
    for (const auto& [v, out] : graph)
        if (!index.count(v))
            visit(v);
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

// Problems come in a fixed order: includes of a later layer by path and line, then unlisted
// folders, then circles.
std::vector<std::string> checkLayers(const fs::path& root, const fs::path& layersFile)
{
    const Layers layers = readLayers(layersFile);

    std::vector<fs::path> sources;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = it->path().lexically_relative(root);
        // Tests, benchmarks, fuzz targets, the test support and build folders are not production code.
        if (it->is_directory()) {
            // Only folders are tested, and by their path below the root, so the name of the root
            // itself does not matter.
            if (leftAlone(relative))
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && isSource(relative))
            sources.push_back(relative);
    }
    // Directory iteration has no set order; sorting keeps the reports, and the first include noted
    // for each edge, the same from run to run.
    std::sort(sources.begin(), sources.end());

    std::vector<std::string> problems;
    std::set<std::string> unlisted;
    std::map<std::pair<std::string, std::string>, Edge> edges;
    for (const fs::path& source : sources) {
        const std::string path = source.generic_string();
        const std::string from = layers.owner(path);
        if (from.empty()) {
            // A set, so a folder is reported once however many sources it holds; the includes of
            // those sources are not read.
            unlisted.insert(source.has_parent_path() ? source.parent_path().generic_string() : ".");
            continue;
        }
        std::ifstream in(root / source);
        std::string line;
        int lineNumber = 0;
        while (std::getline(in, line)) {
            ++lineNumber;
            const std::string name = quotedInclude(line);
            if (name.empty())
                continue;
            // Beside the including file first, then from the root.
            fs::path target = (source.parent_path() / name).lexically_normal();
            // With the error code, a path that cannot be examined counts as absent instead of
            // throwing. A name found in neither place is passed over.
            std::error_code error;
            if (!fs::exists(root / target, error)) {
                target = fs::path(name).lexically_normal();
                if (!fs::exists(root / target, error))
                    continue;
            }
            const std::string to = layers.owner(target.generic_string());
            if (to.empty() || to == from)
                continue;
            const std::string at = path + ":" + std::to_string(lineNumber);
            // Edges to earlier layers are recorded as well, since the search for circles needs
            // every direction.
            Edge& edge = edges[{ from, to }];
            if (edge.count++ == 0)
                edge.firstAt = at;
            const int fromLayer = layers.layerOf.at(from);
            const int toLayer = layers.layerOf.at(to);
            // With base in layer 1 and app in 3, base including app is reported and app including
            // base is not.
            if (toLayer > fromLayer)
                problems.push_back(at + ": " + from + " (layer " + std::to_string(fromLayer) + ") includes " + name + " of "
                    + to + " (layer " + std::to_string(toLayer) + ")");
        }
    }
    for (const std::string& folder : unlisted)
        problems.push_back(folder + ": in no layer");

    std::map<std::string, std::set<std::string>> graph;
    for (const auto& [ends, edge] : edges)
        graph[ends.first].insert(ends.second);
    for (const std::vector<std::string>& circle : circles(graph)) {
        std::string text = "circle:";
        for (const std::string& folder : circle)
            text += " " + folder;
        // Lists the edges inside the circle only; the binary search relies on circles having
        // sorted each part.
        for (const std::string& a : circle)
            for (const std::string& b : graph[a])
                if (std::binary_search(circle.begin(), circle.end(), b)) {
                    const Edge& edge = edges.at({ a, b });
                    text += "\n  " + a + " -> " + b + ": " + edge.firstAt + " (" + std::to_string(edge.count) + " includes)";
                }
        problems.push_back(text);
    }
    return problems;
}

std::vector<LinkedTarget> readLinkGraph(const fs::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be read");
    std::vector<LinkedTarget> targets;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '|');)
            fields.push_back(field);
        // A line ending in its fifth '|' yields only five fields, because getline returns nothing
        // after a final separator, and is skipped.
        if (fields.size() < 6)
            continue;
        LinkedTarget target { fields[0], fields[1], fields[5], {} };
        std::istringstream links(fields[3]);
        for (std::string link; std::getline(links, link, ',');)
            if (!link.empty())
                target.links.push_back(link);
        targets.push_back(std::move(target));
    }
    return targets;
}

std::vector<std::string> checkLinkLayers(const std::vector<LinkedTarget>& targets, const fs::path& layersFile)
{
    const Layers layers = readLayers(layersFile);
    // target -> its folder of the layers file; only libraries in a listed folder
    std::map<std::string, std::string> ownerOf;
    // A pass of its own, because a target may link to one that comes later in the list.
    for (const LinkedTarget& target : targets) {
        static const std::set<std::string> kLibraries { "STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY" };
        if (!kLibraries.count(target.type) || leftAlone(target.folder))
            continue;
        // owner wants something below the folder, so net is looked up as net/. and found in net.
        if (const std::string owner = layers.owner(target.folder + "/."); !owner.empty())
            ownerOf[target.name] = owner;
    }
    std::vector<std::string> problems;
    std::set<std::pair<std::string, std::string>> allowedSeen;
    for (const LinkedTarget& target : targets) {
        const auto from = ownerOf.find(target.name);
        if (from == ownerOf.end())
            continue;
        const int fromLayer = layers.layerOf.at(from->second);
        for (const std::string& link : target.links) {
            // Links to anything but a library in a listed folder, such as a system library, are
            // not judged.
            const auto to = ownerOf.find(link);
            if (to == ownerOf.end())
                continue;
            const int toLayer = layers.layerOf.at(to->second);
            if (toLayer <= fromLayer)
                continue;
            // Reached only for links to a later layer, so an allowance for any other link stays
            // unseen and is reported below.
            if (layers.allowedLinks.count({ target.name, link })) {
                allowedSeen.emplace(target.name, link);
                continue;
            }
            problems.push_back(target.name + " (" + from->second + ", layer " + std::to_string(fromLayer) + ") links "
                + link + " (" + to->second + ", layer " + std::to_string(toLayer) + ")");
        }
    }
    // An allowance for a link no longer made goes, so that it cannot hide a new one.
    for (const auto& [from, to] : layers.allowedLinks)
        if (!allowedSeen.count({ from, to }))
            problems.push_back("allow-link " + from + " " + to + ": no such link to a later layer");
    return problems;
}

} // namespace qor::testing
