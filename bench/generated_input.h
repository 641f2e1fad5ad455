// Input files the benchmarks generate once with the scripts under bench/ and the shared folder,
// kept in the temporary folder between runs.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace bench {

// `file` made by `python3 script file arguments` unless it exists; empty when the script fails.
inline std::string generatedFile(
    const std::filesystem::path& file, const std::string& script, const std::string& arguments)
{
    if (!std::filesystem::exists(file)) {
        std::filesystem::create_directories(file.parent_path());
        const std::string command = "python3 " + script + " " + file.string() + " " + arguments;
        if (std::system(command.c_str()) != 0)
            return std::string();
    }
    return file.string();
}

// The common DBC input: 4000 messages with 16 signals each (about 5 MB).
inline const std::string& standardDbcFile()
{
    static const std::string path
        = generatedFile(std::filesystem::temp_directory_path() / "qor_bench" / "gen_dbc_4000_16.dbc",
            std::string(QOR_SHARED_DIR) + "/bench/gen_dbc.py", "4000 16");
    return path;
}

// An LDF of bench/gen_ldf.py at scale quarter / 4 (about 1.2 MB per quarter).
inline const std::string& ldfFile(int quarter)
{
    static std::map<int, std::string> paths;
    auto it = paths.find(quarter);
    if (it == paths.end()) {
        const auto file = std::filesystem::temp_directory_path() / "qor_bench"
            / ("gen_ldf_" + std::to_string(quarter) + ".ldf");
        it = paths
                 .emplace(quarter,
                     generatedFile(file, std::string(QOR_SOURCE_DIR) + "/bench/gen_ldf.py",
                         std::to_string(quarter / 4.0)))
                 .first;
    }
    return it->second;
}

} // namespace bench
