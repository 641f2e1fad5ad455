// Byte streams the store reads and writes through: POSIX files and caller memory blocks.
#pragma once

#include <cstdint>
#include <ios>
#include <memory>
#include <string>

namespace calbrin {

/// A failed file or stream operation; err is the errno of the failed call (0 when none applies).
class EFileError : public std::ios_base::failure
{
public:
    EFileError(const char* what, int err)
        : std::ios_base::failure(what)
        , err_(err)
    {
    }
    int error() const { return err_; }

private:
    int err_;
};

class EOpenError : public EFileError
{
public:
    explicit EOpenError(int err)
        : EFileError("Failed to open file", err)
    {
    }
};

class EReadError : public EFileError
{
public:
    explicit EReadError(int err = 0)
        : EFileError("Failed to read from stream", err)
    {
    }
};

class EWriteError : public EFileError
{
public:
    explicit EWriteError(int err = 0)
        : EFileError("Failed to write to stream", err)
    {
    }
};

class TStream
{
public:
    virtual ~TStream() = default;
    /// A new stream over the same data; throws EOpenError.
    virtual std::unique_ptr<TStream> clone() const = 0;
    /// origin 0 start, 1 current, 2 end; false when the position would leave the data.
    virtual bool seek(int64_t offset, int origin) = 0;
    /// Exactly count bytes or EReadError.
    virtual void read(void* buffer, uint64_t count) = 0;
    virtual void write(const void* buffer, uint64_t count) = 0;
    virtual uint64_t size() const = 0;
    virtual uint64_t position() const = 0;
    /// Reads at an absolute offset without moving the position.
    virtual void readAt(uint64_t offset, void* buffer, uint64_t count) = 0;
};

/// Open flag words of TFileStream.
constexpr uint32_t kReadOnly = 1, kShareAll = 2, kCreateAlways = 4, kShareRead = 8;

class TFileStream : public TStream
{
public:
    /// Opens path (native) with the flag word; throws EOpenError.
    TFileStream(const std::string& path, uint32_t flags);
    /// Works on the caller's descriptor and never closes it.
    explicit TFileStream(int fd);
    ~TFileStream() override;

    std::unique_ptr<TStream> clone() const override;
    bool seek(int64_t offset, int origin) override;
    void read(void* buffer, uint64_t count) override;
    void write(const void* buffer, uint64_t count) override;
    uint64_t size() const override;
    uint64_t position() const override;
    void readAt(uint64_t offset, void* buffer, uint64_t count) override;
    int fd() const { return fd_; }

private:
    TFileStream() = default;
    int fd_ = -1;
    bool owned_ = false;
    std::string path_;
    uint32_t flags_ = 0;
};

class TMemRefStream : public TStream
{
public:
    TMemRefStream(void* data, uint64_t size)
        : data_(static_cast<uint8_t*>(data))
        , size_(size)
    {
    }
    std::unique_ptr<TStream> clone() const override;
    bool seek(int64_t offset, int origin) override;
    void read(void* buffer, uint64_t count) override;
    void write(const void* buffer, uint64_t count) override;
    uint64_t size() const override { return size_; }
    uint64_t position() const override { return pos_; }
    void readAt(uint64_t offset, void* buffer, uint64_t count) override;
    const uint8_t* data() const { return data_; }

private:
    uint8_t* data_;
    uint64_t size_;
    uint64_t pos_ = 0;
};

} // namespace calbrin
