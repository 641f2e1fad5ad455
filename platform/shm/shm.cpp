// Shared memory objects through Boost.Interprocess (shm_open and mmap underneath).
#include "platform/shm/shm.h"

#include <boost/interprocess/exceptions.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>

#include <cerrno>
#include <sys/mman.h>
#include <system_error>

namespace bip = boost::interprocess;

namespace platform::shm {
namespace {

// Turns a Boost error into std::system_error. The system's own error number wins when there is
// one, so codes that Boost has no name for reach the caller unchanged; the switch only serves
// errors without a number. A taken name, for example, ends as EEXIST, which compares equal to
// std::errc::file_exists.
[[noreturn]] void rethrow(const bip::interprocess_exception& e, const char* what)
{
    int code = e.get_native_error();
    if (code == 0) {
        switch (e.get_error_code()) {
        case bip::already_exists_error:
            code = EEXIST;
            break;
        case bip::not_found_error:
            code = ENOENT;
            break;
        case bip::security_error:
            code = EACCES;
            break;
        case bip::out_of_space_error:
            code = ENOSPC;
            break;
        default:
            code = EIO;
            break;
        }
    }
    throw std::system_error(code, std::generic_category(), what);
}

} // namespace

// Destroying an Impl unmaps and closes but does not remove the name; only SharedMemory::reset()
// does that for an owner.
struct SharedMemory::Impl
{
    std::string name;
    bip::shared_memory_object object;
    bip::mapped_region region;
    bool owner = false;
};

SharedMemory::SharedMemory() = default;

SharedMemory::~SharedMemory()
{
    reset();
}

// The moved-from object is left with a null impl_, so its destructor removes nothing.
SharedMemory::SharedMemory(SharedMemory&& other) noexcept = default;

SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept
{
    if (this != &other) {
        // Must come before the move: replacing impl_ directly would free the old Impl and leave
        // its name behind. The self-check above keeps this call from discarding the very mapping
        // that is to be kept.
        reset();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

SharedMemory SharedMemory::create(const std::string& name, std::size_t size)
{
    auto impl = std::make_unique<Impl>();
    impl->name = name;
    try {
        // Only this user may open it.
        impl->object = bip::shared_memory_object(
            bip::create_only, name.c_str(), bip::read_write, bip::permissions(0600));
        // Set only once the object exists. If the name was taken, the catch block sees false and
        // leaves the other owner's object alone; if sizing or mapping fails, it removes the new
        // name.
        impl->owner = true;
        // A new object has length zero, so it must get its size before it is mapped.
        impl->object.truncate(static_cast<bip::offset_t>(size));
        impl->region = bip::mapped_region(impl->object, bip::read_write);
    } catch (const bip::interprocess_exception& e) {
        if (impl->owner)
            bip::shared_memory_object::remove(name.c_str());
        rethrow(e, "shared memory");
    }
    SharedMemory memory;
    memory.impl_ = std::move(impl);
    return memory;
}

SharedMemory SharedMemory::open(const std::string& name, bool writable)
{
    auto impl = std::make_unique<Impl>();
    impl->name = name;
    const bip::mode_t mode = writable ? bip::read_write : bip::read_only;
    try {
        impl->object = bip::shared_memory_object(bip::open_only, name.c_str(), mode);
        // With no size given, the mapping covers the whole object, and size() reports that length.
        impl->region = bip::mapped_region(impl->object, mode);
    } catch (const bip::interprocess_exception& e) {
        rethrow(e, "shared memory");
    }
    SharedMemory memory;
    memory.impl_ = std::move(impl);
    return memory;
}

bool SharedMemory::remove(const std::string& name) noexcept
{
    return bip::shared_memory_object::remove(name.c_str());
}

// Probes by opening and closing the object, so a failed open of whatever cause counts as absent.
bool SharedMemory::exists(const std::string& name) noexcept
{
    try {
        bip::shared_memory_object object(bip::open_only, name.c_str(), bip::read_only);
        return true;
    } catch (const bip::interprocess_exception&) {
        return false;
    }
}

bool SharedMemory::isMapped() const
{
    return impl_ && impl_->region.get_address() != nullptr;
}

// The pointer is not const even for a mapping opened with writable false; such a mapping may only
// be read.
unsigned char* SharedMemory::data() const
{
    return impl_ ? static_cast<unsigned char*>(impl_->region.get_address()) : nullptr;
}

std::size_t SharedMemory::size() const
{
    return impl_ ? impl_->region.get_size() : 0;
}

const std::string& SharedMemory::name() const
{
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return impl_ ? impl_->name : none;
}

void SharedMemory::reset() noexcept
{
    // True after default construction, a move or an earlier reset, which makes repeated calls
    // harmless.
    if (!impl_)
        return;
    impl_->region = bip::mapped_region();
    impl_->object = bip::shared_memory_object();
    if (impl_->owner)
        bip::shared_memory_object::remove(impl_->name.c_str());
    // Comes last because the name and the owner flag are still needed for the removal above.
    impl_.reset();
}

} // namespace platform::shm
