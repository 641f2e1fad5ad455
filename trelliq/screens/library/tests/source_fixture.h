// Shared pieces of the screen library's window tests: setup and screen files written through the
// default setup builder, a preview cache in a scratch folder, and a log that keeps its lines.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "trelliq/app/cache_context.h"
#include "vork/base/log.h"
#include "vork/base/string.h"

class Setup;

namespace library_testing {

vork::String S(const std::string& text);
vork::String S(const std::filesystem::path& path);
vork::String S(const char* text);

/// One page of a file to write: its name, tags, comment and favourite mark.
struct PageSpec
{
    std::string name;
    std::string tags;
    std::string comment;
    bool favourite = false;
};

/// A new default setup whose first pages get the names and marks given (the others keep theirs).
std::shared_ptr<Setup> makeSetup(const std::vector<PageSpec>& pages);
/// Writes such a setup to path (any extension); fails the test when it cannot.
void writeSetup(const std::filesystem::path& path, const std::vector<PageSpec>& pages);

/// Keeps every line written to the program log while it lives.
class LogLines
{
public:
    LogLines();
    ~LogLines();
    std::vector<std::string> lines() const;
    /// Lines that contain the text.
    int count(const std::string& text) const;

private:
    struct Policy;
    std::shared_ptr<std::vector<std::string>> lines_;
    std::shared_ptr<std::mutex> lock_;
};

class CacheFixture : public ::testing::Test
{
protected:
    CacheFixture();
    ~CacheFixture() override;

    std::filesystem::path folder;
    std::unique_ptr<CacheContextDefault> context;
};

} // namespace library_testing
