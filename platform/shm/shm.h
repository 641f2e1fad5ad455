// Named shared memory: a POSIX shared memory object mapped into this process (Boost.Interprocess).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform::shm {

/// One mapping of a named shared memory object. The object that created the name removes it again.
class SharedMemory
{
public:
    /// Nothing mapped.
    SharedMemory();
    /// Unmaps, closes the object and, for the creator, removes the name.
    ~SharedMemory();
    SharedMemory(SharedMemory&& other) noexcept;
    SharedMemory& operator=(SharedMemory&& other) noexcept;
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    /// Creates a new object of `size` zero bytes (an existing name is an error) and maps it for
    /// reading and writing. Throws std::system_error (std::errc::file_exists for a taken name).
    static SharedMemory create(const std::string& name, std::size_t size);
    /// Maps an existing object whole, for reading only unless `writable`. Throws std::system_error
    /// (std::errc::no_such_file_or_directory when there is none).
    static SharedMemory open(const std::string& name, bool writable = true);
    /// Removes a name; the memory lives on while mapped. False when there was nothing to remove.
    static bool remove(const std::string& name) noexcept;
    /// True when an object of that name exists.
    static bool exists(const std::string& name) noexcept;

    bool isMapped() const;
    /// The first byte of the mapping; null when nothing is mapped.
    unsigned char* data() const;
    std::size_t size() const;
    const std::string& name() const;
    /// Unmaps and closes now (as the destructor does).
    void reset() noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::shm
