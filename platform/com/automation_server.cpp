/*
 * Runs a socket server that lets local clients drive automation objects with JSON lines. One
 * worker thread polls the listener, a wake pipe and the live connections, cuts input into lines
 * and hands each decoded request to the dispatcher. The dispatched call resolves a handle or
 * class, invokes the object, queues the reply under the connection's output lock and wakes the
 * worker to send it. Objects stay in a per-connection handle table, and clients see only the
 * numbers. A dropped connection is marked closed first, so calls still waiting for it do nothing,
 * and its objects are then released through the dispatcher.
 */
#include "platform/com/automation_server.h"

#include "platform/com/activation.h"
#include "platform/com/automation_protocol.h"
#include "platform/com/dispatch.h"
#include "platform/com/server.h"
#include "platform/pipe/pipe.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform::com {

namespace {

// At 4 MiB of unsent replies the worker stops reading from that client until it takes some. This
// is no hard cap: calls already dispatched still add their replies.
constexpr std::size_t kMaxPendingOutput = 4u << 20;
// How long accepting rests after the process ran out of descriptors.
constexpr std::chrono::milliseconds kAcceptPause { 100 };
// The reply to a client beyond the bound: the server is busy, call again later.
constexpr HRESULT kServerBusy = hresult(0x8001010Au);

std::mutex& peerReaderLock()
{
    static std::mutex lock;
    return lock;
}

// Read or replace the function only while holding peerReaderLock.
std::function<long(int)>& peerReaderSlot()
{
    static std::function<long(int)> reader;
    return reader;
}

// Asks the kernel who is at the other end of the socket. A failure gives -1, which acceptWaiting
// treats as a refusal.
long socketPeerUid(int fd)
{
    ucred cred {};
    socklen_t length = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return -1;
    return static_cast<long>(cred.uid);
}

long readPeerUid(int fd)
{
    std::function<long(int)> reader;
    {
        // The reader is copied under the lock and run outside it, so a slow reader blocks nobody
        // and one that calls setPeerUidReader does not deadlock.
        std::lock_guard<std::mutex> guard(peerReaderLock());
        reader = peerReaderSlot();
    }
    return reader ? reader(fd) : socketPeerUid(fd);
}

// The options object of a request: named values read by late-bound property gets (names exact).
class WireOptionsBag final : public IDispatch
{
public:
    // Ids are the index plus one: with options "a" and "b", "b" has index 1 and id 2. Starting at
    // 1 keeps clear of 0, the id of an object's default member.
    static constexpr DISPID firstId = 1;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IDispatch::iid)
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IDispatch*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++count_); }
    ULONG Release() override
    {
        // The new count is kept in a local because count_ is gone once the object has deleted
        // itself.
        const long left = --count_;
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return DISP_E_BADINDEX;
    }
    // Only the first name can be a member. Further names would be argument names, which a plain
    // value does not have, so a count above 1 ends in DISP_E_UNKNOWNNAME even when ids[0] was
    // found. If an option name occurs twice, the first one wins.
    HRESULT GetIDsOfNames(REFIID iid, OLECHAR** names, UINT count, LCID, DISPID* ids) override
    {
        if (iid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        if (count == 0)
            return S_OK;
        if (!names || !ids)
            return E_POINTER;
        for (UINT i = 0; i < count; ++i)
            ids[i] = -1;
        if (!names[0])
            return DISP_E_UNKNOWNNAME;
        const std::u16string_view name(names[0]);
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (names_[i] == name) {
                ids[0] = firstId + static_cast<DISPID>(i);
                return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
            }
        }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, std::uint16_t flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
        UINT*) override
    {
        // Widened to 64 bits so that subtracting from the lowest possible id cannot overflow.
        const std::int64_t index = static_cast<std::int64_t>(id) - firstId;
        // The get flag is tested as a bit, so a caller that combines method and property get, as
        // late-bound languages do, is served too.
        if (index < 0 || index >= static_cast<std::int64_t>(values_.size()) || !(flags & DISPATCH_PROPERTYGET))
            return DISP_E_MEMBERNOTFOUND;
        if (params && params->cArgs != 0)
            return DISP_E_BADPARAMCOUNT;
        if (!result)
            return S_OK;
        // The caller receives its own copy and clears it; the bag's value stays for later reads.
        return VariantCopy(result, values_[static_cast<std::size_t>(index)].get());
    }

    // Both vectors grow together: the index found in names_ selects the value in values_, so they
    // must keep equal length and order.
    void add(std::u16string name, Variant value)
    {
        names_.push_back(std::move(name));
        values_.push_back(std::move(value));
    }

private:
    // Private, so the bag can only live on the heap and end through Release.
    ~WireOptionsBag() = default;
    // Starts at 1 for the creator, so the first holder takes that reference over without calling
    // AddRef.
    std::atomic<long> count_ { 1 };
    std::vector<std::u16string> names_;
    std::vector<Variant> values_;
};

// Handles the types that need no handle table. On failure out is left as an empty variant, so
// callers may clear it either way.
HRESULT variantOfPlain(const WireValue& wire, VARIANT& out)
{
    VariantInit(&out);
    out.vt = wire.vt;
    switch (wire.vt) {
    case VT_I2: out.iVal = static_cast<std::int16_t>(wire.integer); break;
    case VT_I4: out.lVal = static_cast<std::int32_t>(wire.integer); break;
    // Going through the unsigned type keeps the 32-bit pattern whichever way the client wrote it:
    // 2147942487 and -2147024809 both give 0x80070057.
    case VT_ERROR: out.scode = static_cast<HRESULT>(static_cast<std::uint32_t>(wire.integer)); break;
    case VT_R8: out.dblVal = wire.real; break;
    case VT_BOOL: out.boolVal = wire.boolean ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_BSTR:
        out.bstrVal = SysAllocString(wire.text);
        if (!out.bstrVal) {
            out.vt = VT_EMPTY;
            return E_OUTOFMEMORY;
        }
        break;
    case VT_EMPTY:
    case VT_NULL: break;
    // A dispatch value inside an options object ends here too, because options are converted
    // without access to the handles.
    default: out.vt = VT_EMPTY; return E_INVALIDARG;
    }
    return S_OK;
}

} // namespace

// Shared by the worker and the dispatched calls, and held by shared_ptr so that a call in progress
// keeps it alive after the worker has dropped it. The worker alone fills and parses input; output
// is touched by both sides and needs outputLock.
struct AutomationServer::Connection
{
    pipe::PipeStream stream;
    std::string input;
    std::mutex outputLock;
    std::string output;
    std::atomic<bool> closed { false };
    // Used on the call thread only.
    std::map<std::int64_t, ComPtr<IDispatch>> handles;
    // Starts at 1 because 0 means no object on the wire. Numbers are not reused within a
    // connection, so a stale handle cannot reach a newer object.
    std::int64_t nextHandle = 1;

    // A whole line is appended under one lock, so replies from different threads cannot mix within
    // a line.
    void queue(std::string line)
    {
        std::lock_guard<std::mutex> guard(outputLock);
        output += line;
    }
    std::size_t pendingOutput()
    {
        std::lock_guard<std::mutex> guard(outputLock);
        return output.size();
    }

    // Does not look for an existing entry: an object returned twice gets two handles, and the
    // client has to release both.
    std::int64_t keep(IDispatch* object)
    {
        if (!object)
            return 0;
        const std::int64_t handle = nextHandle++;
        handles[handle] = ComPtr<IDispatch>(object);
        return handle;
    }
    void releaseAll()
    {
        // released one by one: a release may run program code that looks at the table
        while (!handles.empty()) {
            // The entry leaves the table before its object is let go, so code run by the release
            // finds no dying entry. begin() is fetched anew each round because that code may have
            // changed the table.
            ComPtr<IDispatch> object = std::move(handles.begin()->second);
            handles.erase(handles.begin());
            object.reset();
        }
    }

    // Builds one call argument that the caller must clear. On failure out is empty or null, and
    // why is filled only for an unknown handle.
    HRESULT argument(const WireValue& wire, VARIANT& out, std::u16string& why)
    {
        VariantInit(&out);
        if (wire.isOptions) {
            auto* bag = new (std::nothrow) WireOptionsBag();
            if (!bag)
                return E_OUTOFMEMORY;
            for (const auto& option : wire.options) {
                Variant value;
                const HRESULT hr = variantOfPlain(option.second, value.v);
                if (FAILED(hr)) {
                    // This is the bag's only reference, so it is destroyed here together with the
                    // values added so far.
                    bag->Release();
                    return hr;
                }
                bag->add(option.first, value);
            }
            out.vt = VT_DISPATCH;
            // The creator's reference passes to the variant; clearing the argument after the call
            // gives it up.
            out.pdispVal = bag;
            return S_OK;
        }
        if (wire.vt == VT_DISPATCH) {
            out.vt = VT_DISPATCH;
            out.pdispVal = nullptr;
            // Handle 0 is a valid argument: an object variant that points to nothing.
            if (wire.integer == 0)
                return S_OK;
            auto found = handles.find(wire.integer);
            if (found == handles.end()) {
                why = u"unknown object handle";
                out.vt = VT_EMPTY;
                return E_INVALIDARG;
            }
            out.pdispVal = found->second.get();
            // Balances the release done when the argument is cleared; the table keeps its own hold
            // on the object.
            out.pdispVal->AddRef();
            return S_OK;
        }
        return variantOfPlain(wire, out);
    }

    // Converting an object has a side effect: it enters the handle table under a new number.
    // Convert a result once, and only when the reply will carry it.
    WireValue wireOf(const VARIANT& value)
    {
        WireValue wire;
        wire.vt = value.vt;
        switch (value.vt) {
        case VT_I2: wire.integer = value.iVal; break;
        case VT_I4: wire.integer = value.lVal; break;
        case VT_ERROR: wire.integer = value.scode; break;
        case VT_R8: wire.real = value.dblVal; break;
        case VT_BOOL: wire.boolean = value.boolVal != 0; break;
        case VT_BSTR: wire.text = std::u16string(bstrView(value.bstrVal)); break;
        case VT_EMPTY:
        case VT_NULL: break;
        case VT_DISPATCH: wire.integer = keep(value.pdispVal); break;
        // An object known only by IUnknown is usable by the client if it also offers IDispatch.
        // Otherwise the reply says dispatch with handle 0.
        case VT_UNKNOWN: {
            wire.vt = VT_DISPATCH;
            ComPtr<IDispatch> dispatch;
            if (value.punkVal && SUCCEEDED(value.punkVal->QueryInterface(IDispatch::iid, dispatch.putVoid())))
                wire.integer = keep(dispatch.get());
            break;
        }
        // Types without a wire form, such as dates and currency, travel as text. What cannot
        // become text arrives as empty, not as an error.
        default: {
            Variant text;
            if (SUCCEEDED(VariantChangeType(text.get(), &value, 0, VT_BSTR))) {
                wire.vt = VT_BSTR;
                wire.text = std::u16string(bstrView(text.v.bstrVal));
            } else {
                wire.vt = VT_EMPTY;
            }
        }
        }
        return wire;
    }

    // Turns a class name into a new object and its handle. The name must not be empty, since its
    // first character decides between CLSID and ProgID; a braced name that does not parse is not
    // tried as a ProgID.
    std::string create(const AutomationRequest& request, const KnownClasses& classes)
    {
        CLSID clsid {};
        bool resolved = false;
        if (request.className.front() == u'{') {
            if (auto parsed = parseGuid(Utf8FromUtf16(request.className))) {
                clsid = *parsed;
                resolved = true;
            }
        } else {
            // A registered ProgID takes precedence; the server's own table is consulted only when
            // that lookup fails, and its first match counts.
            resolved = SUCCEEDED(CLSIDFromProgID(request.className.c_str(), &clsid));
            for (const auto& known : classes) {
                if (!resolved && known.first == request.className) {
                    clsid = known.second;
                    resolved = true;
                }
            }
        }
        if (!resolved)
            return encodeAutomationReply(request.id, CO_E_CLASSSTRING, nullptr, u"unknown class");
        ComPtr<IClassFactory> factory;
        HRESULT hr = CoGetClassObject(clsid, CLSCTX_LOCAL_SERVER, nullptr, IClassFactory::iid, factory.putVoid());
        if (FAILED(hr))
            return encodeAutomationReply(request.id, hr, nullptr, u"class not available");
        ComPtr<IDispatch> object;
        hr = factory->CreateInstance(nullptr, IDispatch::iid, object.putVoid());
        if (FAILED(hr))
            return encodeAutomationReply(request.id, hr, nullptr, {});
        WireValue result;
        result.vt = VT_DISPATCH;
        result.integer = keep(object.get());
        return encodeAutomationReply(request.id, S_OK, &result, {});
    }

    // Runs a release, get, put or method call on an object the client already holds. Each path
    // returns exactly one reply line carrying the request's id.
    std::string call(const AutomationRequest& request)
    {
        auto found = handles.find(request.object);
        if (found == handles.end())
            return encodeAutomationReply(request.id, E_INVALIDARG, nullptr, u"unknown object handle");
        ComPtr<IDispatch> object = found->second; // kept while the call runs, even if released meanwhile
        if (request.kind == AutomationRequest::Kind::Release) {
            handles.erase(found);
            object.reset();
            return encodeAutomationReply(request.id, S_OK, nullptr, {});
        }
        DISPID id = request.memberId;
        if (!request.memberById) {
            // A copy, because GetIDsOfNames takes a pointer to writable characters.
            std::u16string name = request.memberName;
            OLECHAR* names[] = { name.data() };
            const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id);
            if (FAILED(hr))
                return encodeAutomationReply(request.id, hr, nullptr, u"There is no member \"" + name + u"\".");
        }
        // Elements start zeroed, that is as VT_EMPTY, so clearArgs may run over all of them even
        // when conversion stopped halfway.
        std::vector<VARIANT> args(request.args.size());
        std::u16string why;
        HRESULT hr = S_OK;
        // Counts the converted arguments and so picks the source from the end: for [a, b, c], made
        // = 0 takes index 3 - 1 - 0 = 2, and args becomes c, b, a, the order DISPPARAMS requires.
        std::size_t made = 0;
        // the last argument first
        for (; made < args.size() && SUCCEEDED(hr); ++made)
            hr = argument(request.args[request.args.size() - 1 - made], args[made], why);
        auto clearArgs = [&args] {
            for (VARIANT& a : args)
                VariantClear(&a);
        };
        if (FAILED(hr)) {
            clearArgs();
            return encodeAutomationReply(request.id, hr, nullptr, why);
        }
        // params points at this variable, so it has to outlive the Invoke call.
        DISPID putId = DISPID_PROPERTYPUT;
        DISPPARAMS params;
        params.rgvarg = args.empty() ? nullptr : args.data();
        params.cArgs = static_cast<UINT>(args.size());
        std::uint16_t flags = DISPATCH_METHOD;
        if (request.kind == AutomationRequest::Kind::Get) {
            flags = DISPATCH_PROPERTYGET;
        } else if (request.kind == AutomationRequest::Kind::Put) {
            flags = DISPATCH_PROPERTYPUT;
            // A put must mark the new value as the named argument DISPID_PROPERTYPUT. Named
            // arguments come first in rgvarg, and after the reversal that is the request's last
            // one: [2, "x"] puts "x" at index 2.
            params.rgdispidNamedArgs = &putId;
            params.cNamedArgs = 1;
        }
        Variant result;
        EXCEPINFO exception;
        UINT argumentError = 0;
        hr = object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, &params, result.get(), &exception, &argumentError);
        clearArgs();
        std::u16string description;
        if (hr == DISP_E_EXCEPTION) {
            description = std::u16string(bstrView(exception.bstrDescription));
            // The object's own error code tells the client more than the general DISP_E_EXCEPTION,
            // which stays only when scode is no failure.
            if (FAILED(exception.scode))
                hr = exception.scode;
        } else if (FAILED(hr)) {
            // an object may say why it refused the call itself
            description = std::u16string(bstrView(exception.bstrDescription));
        }
        // These strings belong to the caller of Invoke. They are freed only after the description
        // was copied; freeing a null one does nothing.
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        if (FAILED(hr))
            return encodeAutomationReply(request.id, hr, nullptr, description);
        // Reached on success only, so a failed call adds no handle. hr is passed on as it is,
        // since it may be a success code other than S_OK.
        const WireValue wire = wireOf(result.v);
        return encodeAutomationReply(request.id, hr, &wire, {});
    }
};

// Makes the program's private folder if needed and returns the socket path in it. A folder that
// already exists is accepted only after the checks below; any failure throws.
std::filesystem::path AutomationServer::socketPathFor(std::string_view program)
{
    const std::filesystem::path folder = pipe::runtimeFolder() / std::string(program);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::system_error(errno, std::generic_category(), "automation folder");
    struct stat st {};
    // lstat does not follow a symbolic link, so a link in place of the folder fails the directory
    // test.
    if (::lstat(folder.c_str(), &st) != 0)
        throw std::system_error(errno, std::generic_category(), "automation folder");
    // No permission bit for group or others may be set: 0700 passes, while 0750 leaves 050 and is
    // refused.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        throw std::system_error(EACCES, std::generic_category(), "automation folder");
    return folder / "automation.sock";
}

// Only the user this process runs as may connect; root gets no exception.
bool AutomationServer::peerAllowed(uid_t peer)
{
    return peer == ::geteuid();
}

// An empty function brings back the kernel's answer from socketPeerUid.
void AutomationServer::setPeerUidReader(std::function<long(int fd)> reader)
{
    std::lock_guard<std::mutex> guard(peerReaderLock());
    peerReaderSlot() = std::move(reader);
}

AutomationServer::AutomationServer(
    const std::filesystem::path& socketPath, Dispatcher dispatcher, KnownClasses classes)
    : dispatcher_(std::move(dispatcher))
    , classes_(std::make_shared<const KnownClasses>(std::move(classes)))
    , limit_(pipe::connectionBound())
{
    server_ = std::make_unique<pipe::PipeServer>(socketPath, pipe::PipeServer::AtPath {});
    int fds[2];
    // Non-blocking on both ends: the worker can drain the pipe until it is empty, and wake never
    // stalls on a full one.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "automation server");
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    // Started last, because run uses the listener and the wake pipe at once.
    worker_ = std::thread([this] { run(); });
}

AutomationServer::~AutomationServer()
{
    // Set before the wake, so the worker sees it when poll returns. Only after the join may this
    // thread touch live_, which the worker uses without a lock.
    stop_ = true;
    wake();
    if (worker_.joinable())
        worker_.join();
    for (const std::shared_ptr<Connection>& connection : live_) {
        // Calls still queued for this connection then return before they use their pointer to the
        // server.
        connection->closed = true;
        connection->releaseAll();
        connection->stream.close();
    }
    live_.clear();
    server_.reset();
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

const std::filesystem::path& AutomationServer::socketPath() const
{
    return server_->path();
}

// The result may be ignored: a write fails on a full pipe, but then unread bytes are already there
// to make poll return.
void AutomationServer::wake()
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &byte, 1);
}

// Runs on the worker. Replies need not follow request order, since an undecodable line may be
// answered before earlier calls have run; clients match them by id.
void AutomationServer::serve(std::shared_ptr<Connection> connection)
{
    // Complete lines become calls; a line that does not decode is answered here and calls nothing.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = connection->input.find('\n', start);
        if (end == std::string::npos)
            break;
        std::string_view line(connection->input.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            connection->queue(encodeAutomationReply(0, E_INVALIDARG, nullptr, u"an empty line is no request"));
            continue;
        }
        std::string error;
        std::int64_t id = 0;
        std::optional<AutomationRequest> request = decodeAutomationRequest(line, &error, &id);
        if (!request) {
            connection->queue(encodeAutomationReply(id, E_INVALIDARG, nullptr, Utf16FromUtf8(error)));
            continue;
        }
        // Each call holds its own reference to the class table, like the one to the connection, so
        // neither depends on the worker still keeping it.
        std::shared_ptr<const KnownClasses> classes = classes_;
        auto self = this;
        dispatcher_([connection, classes, self, call = std::move(*request)] {
            if (connection->closed)
                return;
            std::string reply;
            // No exception may reach the dispatcher's thread; the client gets E_UNEXPECTED instead
            // of waiting for a reply that never comes.
            try {
                reply = call.kind == AutomationRequest::Kind::Create ? connection->create(call, *classes)
                                                                     : connection->call(call);
            } catch (...) {
                reply = encodeAutomationReply(call.id, E_UNEXPECTED, nullptr, u"the call raised an exception");
            }
            // Tested again because the client may have been dropped while the call ran. The server
            // pointer is used only after this test.
            if (connection->closed)
                return;
            connection->queue(std::move(reply));
            // The worker may be sleeping in a poll set up when there was no output, so it must
            // rebuild its list to ask for POLLOUT.
            self->wake();
        });
    }
    // Handled lines go in one step, and an unfinished one stays at the front for the next read.
    connection->input.erase(0, start);
}

void AutomationServer::run()
{
    std::vector<pollfd> polls;
    std::vector<char> buffer(64 * 1024);
    std::chrono::steady_clock::time_point resumeAccepts {};
    while (!stop_) {
        const auto now = std::chrono::steady_clock::now();
        const bool accepting = now >= resumeAccepts;
        polls.clear();
        // Slot 0 is the wake pipe, slot 1 the listener, and live_[i] sits in slot i + 2. live_
        // must therefore not change until all results have been read; drops and accepts come
        // afterwards.
        polls.push_back(pollfd { wakeRead_, POLLIN, 0 });
        // During an accept pause the listener asks for no events; otherwise its waiting clients
        // would make poll return at once, over and over.
        polls.push_back(pollfd { server_->nativeHandle(), static_cast<short>(accepting ? POLLIN : 0), 0 });
        for (const auto& connection : live_) {
            const std::size_t pending = connection->pendingOutput();
            short events = pending < kMaxPendingOutput ? POLLIN : 0;
            if (pending > 0)
                events |= POLLOUT;
            polls.push_back(pollfd { connection->stream.nativeHandle(), events, 0 });
        }
        // Rounded up, since 0.4 ms cut to 0 would make the loop spin until the pause ends. Without
        // a pause, poll waits for the next event with no limit.
        const int wait = accepting
            ? -1
            : static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(resumeAccepts - now).count());
        if (::poll(polls.data(), polls.size(), wait) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (polls[0].revents & POLLIN) {
            char drain[64];
            // Emptied completely, because a leftover byte would end the next poll immediately.
            // Many wakes thus collapse into one round.
            while (::read(wakeRead_, drain, sizeof drain) > 0) { }
        }
        if (stop_)
            break;
        std::vector<std::shared_ptr<Connection>> dropped;
        for (std::size_t i = 0; i < live_.size(); ++i) {
            const std::shared_ptr<Connection>& connection = live_[i];
            const short revents = polls[i + 2].revents;
            const int fd = connection->stream.nativeHandle();
            bool drop = false;
            if (revents & POLLOUT) {
                std::lock_guard<std::mutex> guard(connection->outputLock);
                const ssize_t sent = ::send(fd, connection->output.data(), connection->output.size(),
                    MSG_DONTWAIT | MSG_NOSIGNAL);
                // A send may take only part of the output; the rest waits for the next POLLOUT.
                if (sent > 0)
                    connection->output.erase(0, static_cast<std::size_t>(sent));
                else if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                    drop = true;
            }
            // Hang-up and error also lead to a read, which fetches remaining bytes first and then
            // reports the end or the error that drops the connection.
            if (!drop && (revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
                if (got > 0) {
                    connection->input.append(buffer.data(), static_cast<std::size_t>(got));
                    serve(connection);
                    // Checked after serve has removed the complete lines, so the limit applies to
                    // a line still missing its end.
                    if (connection->input.size() > maxAutomationLine)
                        drop = true;
                } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                    drop = true;
                }
            }
            if (drop)
                dropped.push_back(connection);
        }
        for (const std::shared_ptr<Connection>& connection : dropped) {
            // Set before the clean-up is dispatched, so calls that have not started yet skip their
            // work.
            connection->closed = true;
            std::erase(live_, connection);
            --connections_;
            // the objects go on the call thread, where they live
            dispatcher_([connection] {
                connection->releaseAll();
                connection->stream.close();
            });
        }
        if (polls[1].revents & POLLIN)
            acceptWaiting(resumeAccepts);
    }
}

// Runs on the worker after drops were handled, so places freed in this round can be taken at once.
// It sets resumeAccepts only on failure, and run then leaves the listener alone until that time.
void AutomationServer::acceptWaiting(std::chrono::steady_clock::time_point& resumeAccepts)
{
    // Every waiting client is taken; past the bound each is told so and closed at once. When the
    // process is out of descriptors the clients wait in the queue for a while.
    for (;;) {
        try {
            // With a zero wait, an empty queue shows up as a timed_out exception, the normal way
            // out of this loop.
            pipe::PipeStream stream = server_->accept(std::chrono::milliseconds(0));
            const long uid = readPeerUid(stream.nativeHandle());
            if (uid < 0 || !peerAllowed(static_cast<uid_t>(uid))) {
                stream.close(); // refused before anything is read
                continue;
            }
            if (live_.size() >= limit_) {
                // Carries id 0 because no request was read. It is sent once without blocking, so a
                // client that does not read cannot hold up the worker.
                const std::string refusal = encodeAutomationReply(
                    0, kServerBusy, nullptr, u"too many connections, try again later");
                [[maybe_unused]] const ssize_t sent = ::send(
                    stream.nativeHandle(), refusal.data(), refusal.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
                stream.close();
                continue;
            }
            auto connection = std::make_shared<Connection>();
            connection->stream = std::move(stream);
            live_.push_back(std::move(connection));
            ++connections_;
        } catch (const std::system_error& e) {
            if (e.code() == std::errc::timed_out)
                return; // none left
            resumeAccepts = std::chrono::steady_clock::now() + kAcceptPause;
            return;
        } catch (...) {
            resumeAccepts = std::chrono::steady_clock::now() + kAcceptPause;
            return;
        }
    }
}

} // namespace platform::com
