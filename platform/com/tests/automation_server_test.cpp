// The automation server over its socket: creation through a registered class object, calls with
// typed values, options objects, release and disconnect, the owner-only socket and the peer check.
#include "platform/com/automation_server.h"

#include "platform/com/activation.h"
#include "platform/com/automation_protocol.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/server.h"
#include "platform/pipe/pipe.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <deque>
#include <iostream>
#include <mutex>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::com;

namespace {

// The fixture registers its factory under this id and maps the name "Probe.Object" to it; clients
// send only the name.
constexpr CLSID kProbeClass = guid("{4C1D37E2-9F55-4C1B-8E0E-7A6B2C1D9E01}");

// Counts the probes that exist, raised in the constructor and lowered in the destructor. The tests
// use it to see whether the server gave up its references, and TearDown expects it back at 0.
std::atomic<int> liveProbes { 0 };

// A scriptable object: "Name" get/put, "Option" reads a named property of an options object,
// "Fail" fails with a text, "Child" makes another probe.
class Probe final : public IDispatch
{
public:
    // A new probe already has a reference count of 1, which belongs to whoever created it.
    Probe() { ++liveProbes; }
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // The output was set to null before this check, so a caller that is refused finds null
        // there and not an old pointer.
        if (iid != IID_IUnknown && iid != IDispatch::iid)
            return E_NOINTERFACE;
        // The pointer handed out carries its own reference, which the caller has to release.
        AddRef();
        *object = static_cast<IDispatch*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++count_; }
    ULONG Release() override
    {
        // The new count is kept in a local because count_ no longer exists after the delete.
        const ULONG left = --count_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
    // Names are looked up in kTable, the table Invoke uses as well, so ids and handlers come from
    // one place.
    HRESULT GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) override
    {
        return idsOfNamesByTable<Probe>(kTable, names, count, ids);
    }
    // The table picks the handler by id and flags. The lambda at the end supplies the probe's
    // failure text.
    HRESULT Invoke(DISPID id, REFIID iid, LCID, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
        EXCEPINFO* exception, UINT* argumentError) override
    {
        return invokeByTable<Probe>(*this, kTable, id, iid, flags, params, result, exception, argumentError,
            [](Probe&) { return std::u16string_view(u"probe failure"); });
    }

    // What "Name" returns until a put changes it; the test with many clients relies on this
    // initial value.
    std::u16string name = u"probe";
    // The size is repeated at the definition, and both must change when a row is added.
    static const DispatchEntry<Probe> kTable[4];

private:
    // Private, so a probe can end only through Release and can never live on the stack or as a
    // member.
    ~Probe() { --liveProbes; }
    std::atomic<ULONG> count_ { 1 };
};

// Id 1 has two rows that share the name, and the flag decides between reading and writing.
// Handlers receive the probe, the arguments in the order the client sent them, and the result to
// fill.
const DispatchEntry<Probe> Probe::kTable[4] = {
    { 1, u"Name", DISPATCH_PROPERTYGET, { VT_EMPTY }, 0, 0,
        [](Probe& p, VARIANT*, VARIANT* r) {
            r->vt = VT_BSTR;
            // The new string goes to the caller together with the result, so the probe keeps no
            // pointer to it.
            r->bstrVal = SysAllocString(p.name);
            return S_OK;
        } },
    { 1, u"Name", DISPATCH_PROPERTYPUT, { VT_BSTR }, 1, 1,
        [](Probe& p, VARIANT* a, VARIANT*) {
            // Copies the text, since the argument's string belongs to the caller and may be gone
            // after the call.
            p.name = std::u16string(bstrView(a[0].bstrVal));
            return S_OK;
        } },
    { 2, u"Option", DISPATCH_METHOD, { VT_DISPATCH, VT_BSTR }, 2, 2,
        [](Probe&, VARIANT* a, VARIANT* r) {
            // A dispatch argument can be null: handle 0 on the wire means no object.
            if (!a[0].pdispVal)
                return E_INVALIDARG;
            // A copy, because GetIDsOfNames takes pointers to writable characters. It has to live
            // until that call returns, as names points into it.
            std::u16string name(bstrView(a[1].bstrVal));
            OLECHAR* names[] = { name.data() };
            DISPID id = 0;
            HRESULT hr = a[0].pdispVal->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id);
            // Passes the lookup's own code on. With empty options the client therefore sees
            // DISP_E_UNKNOWNNAME.
            if (FAILED(hr))
                return hr;
            DISPPARAMS none;
            // Reads the property without arguments and straight into the caller's result, so its
            // type is whatever the option was sent with.
            return a[0].pdispVal->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, r,
                nullptr, nullptr);
        } },
    { 3, u"Child", DISPATCH_PROPERTYGET, { VT_EMPTY }, 0, 0,
        [](Probe&, VARIANT*, VARIANT* r) {
            r->vt = VT_DISPATCH;
            // The initial reference of the new probe passes to the caller, so there is no AddRef
            // here and no Release.
            r->pdispVal = new Probe();
            return S_OK;
        } },
};

// Lives as a member of the fixture, not on the heap. Its reference counts are therefore constants
// that never reach 0, and QueryInterface hands out the pointer without counting.
class ProbeFactory final : public IClassFactory
{
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IClassFactory::iid)
            return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The probe starts at 1, a successful QueryInterface makes it 2, and the Release below
        // brings it back to 1, owned by the caller. If the interface is refused, the same Release
        // takes it from 1 to 0 and deletes it.
        auto* probe = new Probe();
        const HRESULT hr = probe->QueryInterface(iid, object);
        probe->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

// The call thread of the tests: the test's own, which runs the dispatched calls while it waits.
class CallQueue
{
public:
    // Can be called from any thread; the lock protects the queue and the signal wakes a waiting
    // runFor.
    void post(std::function<void()> call)
    {
        std::lock_guard<std::mutex> guard(lock_);
        calls_.push_back(std::move(call));
        ready_.notify_one();
    }
    // Runs queued calls on the calling thread and keeps waiting for more until the time is over,
    // so it takes at least that long even when the queue is empty.
    void runFor(std::chrono::milliseconds time)
    {
        // One deadline for the whole run, not restarted by each call.
        const auto end = std::chrono::steady_clock::now() + time;
        std::unique_lock<std::mutex> guard(lock_);
        // Returns false only when the time is over and the queue is empty, so calls that are
        // already waiting still run after the deadline.
        while (ready_.wait_until(guard, end, [this] { return !calls_.empty(); })) {
            auto call = std::move(calls_.front());
            calls_.pop_front();
            ++ran;
            // The lock is released during the call, otherwise a post made meanwhile would block,
            // or deadlock if the call itself posts.
            guard.unlock();
            call();
            guard.lock();
        }
    }
    // Counts the calls that were run. Tests compare it before and after a request to show that the
    // request was answered without one.
    int ran = 0;

private:
    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> calls_;
};

// Runs a real server on a socket in a private folder. Its calls are queued and run only while the
// test thread is inside calls.runFor, so a test that waits for a dispatched call has to keep
// running the queue.
class AutomationServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The class must be registered before a client can create an object by its name.
        ASSERT_EQ(CoRegisterClassObject(kProbeClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = std::filesystem::path(::testing::TempDir()) / ("automation-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        // The posting function refers to the fixture's queue, so the server must not outlive
        // calls.
        server = std::make_unique<AutomationServer>(folder / "automation.sock",
            [this](std::function<void()> call) { calls.post(std::move(call)); },
            AutomationServer::KnownClasses { { u"Probe.Object", kProbeClass } });
    }
    void TearDown() override
    {
        // The reader is static and would otherwise stay in force for the next test's server.
        AutomationServer::setPeerUidReader({});
        // The server goes first, while the class object, the queue and the folder it uses still
        // exist.
        server.reset();
        CoRevokeClassObject(cookie);
        std::filesystem::remove_all(folder);
        // Checked last: with the server gone, a probe still alive means that a reference was lost.
        EXPECT_EQ(liveProbes.load(), 0);
    }

    // Sends one line and runs calls until its reply arrives (empty when the server closed).
    std::string exchange(platform::pipe::PipeStream& client, const std::string& line)
    {
        try {
            client.write(line);
        } catch (const std::system_error&) {
            return {}; // the server closed the connection already
        }
        std::string reply;
        // At least 5 ms in each of 1000 rounds gives a silent server about five seconds before the
        // test goes on with what it has.
        for (int round = 0; round < 1000; ++round) {
            // The reply to a dispatched call cannot arrive before this thread has run that call,
            // so a plain blocking read would wait for itself.
            calls.runFor(std::chrono::milliseconds(5));
            // Takes only what has already arrived, without waiting, and then returns to running
            // calls.
            while (client.waitReadable(std::chrono::milliseconds(0))) {
                char c = 0;
                try {
                    // One byte at a time, so nothing after the newline is taken from the next
                    // reply. A read of 0 means that the server closed the connection.
                    if (client.read(&c, 1) == 0)
                        return reply;
                } catch (const std::system_error&) {
                    return reply; // reset by the server
                }
                if (c == '\n')
                    return reply;
                reply.push_back(c);
            }
        }
        return reply;
    }
    // Uses EXPECT and falls back to an empty reply, because ASSERT can only be used in functions
    // that return void.
    AutomationReply reply(platform::pipe::PipeStream& client, const std::string& line)
    {
        auto decoded = decodeAutomationReply(exchange(client, line));
        EXPECT_TRUE(decoded) << line;
        return decoded ? *decoded : AutomationReply {};
    }

    ProbeFactory factory;
    DWORD cookie = 0;
    std::filesystem::path folder;
    CallQueue calls;
    // Declared after calls and therefore destroyed before it, which keeps the queue valid even if
    // TearDown did not reset the server.
    std::unique_ptr<AutomationServer> server;
};

// Follows one object through its life on a single connection, with liveProbes as the witness for
// what the server holds.
TEST_F(AutomationServerTest, CreatesCallsAndReleasesObjects)
{
    auto client = platform::pipe::connectPath(server->socketPath());
    AutomationReply created = reply(client, R"({"id":1,"kind":"create","class":"Probe.Object"})" "\n");
    ASSERT_EQ(created.hr, S_OK);
    ASSERT_EQ(created.result.vt, VT_DISPATCH);
    // The server's handle as text, to be put into each later request for this object.
    const std::string obj = std::to_string(created.result.integer);
    EXPECT_EQ(liveProbes.load(), 1);

    // Sends "name" in lowercase where the table says "Name": member names match without regard to
    // case. The next request reads the value back by its id 1.
    EXPECT_EQ(reply(client, R"({"id":2,"kind":"put","obj":)" + obj + R"(,"member":"name","args":[{"vt":"bstr","value":"x\u00e9"}]})" "\n").hr, S_OK);
    AutomationReply name = reply(client, R"({"id":3,"kind":"get","obj":)" + obj + R"(,"member":1})" "\n");
    EXPECT_EQ(name.id, 3);
    EXPECT_EQ(name.result.text, u"x\u00e9");

    // The server turns the options into an object the probe can query. The handler looks up
    // "toggle" there, and the bool goes back as the result.
    AutomationReply option = reply(client, R"({"id":4,"kind":"method","obj":)" + obj
            + R"(,"member":"Option","args":[{"vt":"options","value":{"toggle":{"vt":"bool","value":true}}},{"vt":"bstr","value":"toggle"}]})" "\n");
    EXPECT_EQ(option.hr, S_OK);
    EXPECT_EQ(option.result.vt, VT_BOOL);
    EXPECT_TRUE(option.result.boolean);
    // The same call with nothing set: the failed lookup inside the handler becomes the reply's hr.
    AutomationReply unset = reply(client, R"({"id":5,"kind":"method","obj":)" + obj
            + R"(,"member":"Option","args":[{"vt":"options","value":{}},{"vt":"bstr","value":"toggle"}]})" "\n");
    EXPECT_EQ(unset.hr, DISP_E_UNKNOWNNAME);

    AutomationReply child = reply(client, R"({"id":6,"kind":"get","obj":)" + obj + R"(,"member":"Child"})" "\n");
    ASSERT_EQ(child.result.vt, VT_DISPATCH);
    // The child gets its own handle, and the connection now holds two objects.
    EXPECT_NE(child.result.integer, created.result.integer);
    EXPECT_EQ(liveProbes.load(), 2);
    // Releasing the parent leaves the child alive, so the count falls from 2 to 1 and not to 0.
    EXPECT_EQ(reply(client, R"({"id":7,"kind":"release","obj":)" + obj + "}\n").hr, S_OK);
    EXPECT_EQ(liveProbes.load(), 1);
    // A released handle is refused, not kept usable or given a new object.
    EXPECT_EQ(reply(client, R"({"id":8,"kind":"get","obj":)" + obj + R"(,"member":"Name"})" "\n").hr, E_INVALIDARG);

    // a disconnect releases what the connection still holds
    client.close();
    // The server notices the disconnect on its own time, so this runs calls for about a second at
    // least before giving up.
    for (int i = 0; i < 200 && liveProbes.load() != 0; ++i)
        calls.runFor(std::chrono::milliseconds(5));
    EXPECT_EQ(liveProbes.load(), 0);
}

// Lines that cannot be decoded get an error reply at once, and nothing is posted to the call queue
// for them.
TEST_F(AutomationServerTest, BadLinesAreAnsweredWithoutACall)
{
    auto client = platform::pipe::connectPath(server->socketPath());
    const int before = calls.ran;
    // The line has an id but no member, so the refusal can still name request 4.
    AutomationReply bad = reply(client, "{\"id\":4,\"kind\":\"method\",\"obj\":1}\n");
    EXPECT_EQ(bad.id, 4);
    EXPECT_EQ(bad.hr, E_INVALIDARG);
    EXPECT_FALSE(bad.description.empty());
    EXPECT_EQ(reply(client, "not json\n").hr, E_INVALIDARG);
    EXPECT_EQ(calls.ran, before);
    AutomationReply unknown = reply(client, R"({"id":5,"kind":"create","class":"No.Such.Class"})" "\n");
    EXPECT_EQ(unknown.hr, CO_E_CLASSSTRING);
    // an empty line is answered too, so a client waiting for its reply is not left waiting
    const int beforeEmpty = calls.ran;
    // Covers lines that hold nothing, only a carriage return, or only blanks; each must bring
    // exactly the kind of answer a malformed request gets.
    for (const char* empty : { "\n", "\r\n", "  \t\n" }) {
        SCOPED_TRACE(::testing::PrintToString(std::string(empty)));
        AutomationReply none = reply(client, empty);
        EXPECT_EQ(none.hr, E_INVALIDARG);
        EXPECT_FALSE(none.description.empty());
    }
    EXPECT_EQ(calls.ran, beforeEmpty);
}

// Access is guarded twice: by the mode of the socket file and by the user id of the process that
// connects.
TEST_F(AutomationServerTest, TheSocketIsTheOwnersAlone)
{
    struct stat st {};
    ASSERT_EQ(::stat(server->socketPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // The mask leaves only the permission bits; 0600 lets the owner read and write and gives group
    // and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(AutomationServer::peerAllowed(::geteuid()));
    EXPECT_FALSE(AutomationServer::peerAllowed(::geteuid() + 1));

    // a peer of another user is dropped before any request is read
    AutomationServer::setPeerUidReader([](int) { return static_cast<long>(::geteuid() + 1); });
    // The connection itself still succeeds, since the peer is checked only after it is accepted.
    auto client = platform::pipe::connectPath(server->socketPath());
    const int before = calls.ran;
    // The text is empty whether the write already failed or the read found the end, so the moment
    // of closing does not matter.
    EXPECT_EQ(exchange(client, R"({"id":1,"kind":"create","class":"Probe.Object"})" "\n"), "");
    EXPECT_EQ(calls.ran, before);
    EXPECT_EQ(liveProbes.load(), 0);
}

// Counts the descriptors of the whole process. Server and test share it, so the test's own client
// ends are included.
int openDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count - 1; // the listing's own
}

// Lowers this process's soft limit of open files for a scope.
class FileLimit
{
public:
    // Changes only the soft limit. The hard one stays, so the old value can be restored, and a
    // higher soft value can be set up to that limit.
    explicit FileLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        ok = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~FileLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    // A copy would restore the saved limit a second time, possibly while another scope still
    // relies on its own.
    FileLimit(const FileLimit&) = delete;
    FileLimit& operator=(const FileLimit&) = delete;
    // Has to be checked before use: if setrlimit refuses the value, the old limit is still in
    // force.
    bool ok = false;

private:
    rlimit saved_ {};
};

// A child process that opens count connections (at most 4096) to socket at once, sends each a
// request (or garbage) and never reads, closes them all and opens them again twice; it reports on
// ready when the last are made and holds them until release closes. Only system calls after the fork.
pid_t floodClients(
    const std::filesystem::path& socket, int count, const int (&ready)[2], const int (&release)[2])
{
    // Address and messages are prepared before the fork, because the child of a process with
    // several threads should only make system calls.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
    static const char request[] = R"({"id":9,"kind":"create","class":"Probe.Object"})"
                                  "\n";
    static const char garbage[] = "\x01\x02 not a request at all";
    const pid_t child = ::fork();
    // Only the parent leaves here, with the child's id, or with -1 if the fork failed, which the
    // caller checks.
    if (child != 0)
        return child;
    ::close(ready[0]);
    ::close(release[1]);
    ::alarm(120);
    rlimit limit {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // The child inherits the lowered limit of the test, far too small for 2000 sockets, so it
    // raises its own soft limit as high as the hard one allows.
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    // Three waves: all connect, then all go at once, twice; the last wave stays.
    static int fds[4096];
    int made = 0;
    for (int wave = 0; wave < 3; ++wave) {
        // Each later wave first closes all connections of the one before, so the server sees many
        // disconnects followed at once by new clients.
        if (wave > 0) {
            for (int i = 0; i < count; ++i)
                if (fds[i] >= 0)
                    ::close(fds[i]);
        }
        // Starts again for each wave, so the report is about the last one only.
        made = 0;
        for (int i = 0; i < count && i < 4096; ++i) {
            fds[i] = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fds[i] < 0)
                break;
            if (::connect(fds[i], reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ::close(fds[i]);
                // Marks the place as unused, so the next wave does not close a number that no
                // longer belongs to it.
                fds[i] = -1;
                continue;
            }
            ++made;
            // Even clients send a complete request, odd ones bytes without a newline that never
            // make up a line. sizeof less 1 leaves out the final null, and MSG_DONTWAIT keeps a
            // full buffer from stopping the child.
            if (i % 2 == 0)
                ::send(fds[i], request, sizeof request - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            else
                ::send(fds[i], garbage, sizeof garbage - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    }
    const char byte = made == count ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = ::write(ready[1], &byte, 1);
    char ignored = 0;
    // Blocks until the parent closes its end of release, which ends the read with 0. This works
    // because the child closed its own copy of that end at the start.
    n = ::read(release[0], &ignored, 1);
    ::_exit(0);
}

// Shows that a server with few descriptors keeps serving an existing client while thousands
// connect, never exceeds its bound, tells surplus clients that it is busy, and recovers when they
// leave.
TEST_F(AutomationServerTest, ManyClientsAtOnceNeverEndTheServer)
{
    constexpr int kClients = 2000;
    constexpr rlim_t kFileLimit = 256;
    // Must come before the new server, which takes its bound from the limit in force, and stays
    // until the end of the test.
    const FileLimit limit(kFileLimit);
    ASSERT_TRUE(limit.ok);
    // A server started under the lowered limit keeps its bound below it.
    server.reset();
    server = std::make_unique<AutomationServer>(
        folder / "automation.sock", [this](std::function<void()> call) { calls.post(std::move(call)); },
        AutomationServer::KnownClasses { { u"Probe.Object", kProbeClass } });
    ASSERT_GE(server->connectionLimit(), 8u);
    ASSERT_LE(server->connectionLimit(), kFileLimit / 2);

    // Connects before the flood, so it holds a place of its own that the others cannot take.
    auto good = platform::pipe::connectPath(server->socketPath());
    const AutomationReply created = reply(good,
        R"({"id":1,"kind":"create","class":"Probe.Object"})"
        "\n");
    ASSERT_EQ(created.hr, S_OK);
    const std::string get = R"({"id":2,"kind":"get","obj":)" + std::to_string(created.result.integer)
        + R"(,"member":"Name"})"
          "\n";

    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t flood = floodClients(server->socketPath(), kClients, ready, release);
    ASSERT_GT(flood, 0);
    ::close(ready[1]);
    ::close(release[0]);

    // The well-behaved client is answered throughout, while the clients come and while they stay.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Clock::duration slowest {};
    int answered = 0;
    char floodResult = 0;
    std::size_t most = 0;
    int mostDescriptors = 0;
    // after stays at 0 until the child has reported, then counts up, so the loop lasts as long as
    // the flood does and for 20 more exchanges with all its clients in place.
    for (int after = 0; after < 20; after += floodResult != 0) {
        const auto asked = Clock::now();
        const AutomationReply name = reply(good, get);
        slowest = std::max(slowest, Clock::now() - asked);
        ASSERT_EQ(name.hr, S_OK) << "after " << answered << " answers";
        ASSERT_EQ(name.result.text, u"probe");
        ++answered;
        most = std::max(most, server->connectionCount());
        mostDescriptors = std::max(mostDescriptors, openDescriptors());
        pollfd p { ready[0], POLLIN, 0 };
        // Polls without waiting so that the steady client is never held up, and stops asking once
        // the report has been read.
        if (floodResult == 0 && ::poll(&p, 1, 0) == 1)
            ASSERT_EQ(::read(ready[0], &floodResult, 1), 1);
        // Gives up well before the child's alarm of 120 seconds would end it.
        ASSERT_LT(Clock::now() - start, std::chrono::seconds(90));
    }
    EXPECT_EQ(floodResult, 'y') << "every client got its connection (served or told the server is busy)";
    // Checked against the highest count seen after any answer, not only the last one.
    EXPECT_LE(most, server->connectionLimit());
    // With every place taken (the flood's clients, and ours for places a wave's leaving freed), one
    // more client is told the server is busy and closed.
    std::vector<platform::pipe::PipeStream> fillers;
    // Some places may be free again, so connections are added one by one. The second condition
    // ends the loop even if the count never reaches the limit.
    while (
        server->connectionCount() < server->connectionLimit() && fillers.size() < server->connectionLimit()) {
        const std::size_t before = server->connectionCount();
        fillers.push_back(platform::pipe::connectPath(server->socketPath()));
        // The server accepts on its own time, so each new connection gets about two seconds to
        // show in the count before the next is tried.
        for (int round = 0; round < 400 && server->connectionCount() == before; ++round)
            calls.runFor(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(server->connectionCount(), server->connectionLimit());
    auto extra = platform::pipe::connectPath(server->socketPath());
    std::string busy;
    // Reads up to the newline without running the queue: the refusal does not depend on a
    // dispatched call.
    for (char c = 0; extra.waitReadable(std::chrono::seconds(10)) && extra.read(&c, 1) == 1 && c != '\n';)
        busy.push_back(c);
    const auto refusal = decodeAutomationReply(busy);
    ASSERT_TRUE(refusal) << busy;
    EXPECT_EQ(refusal->hr, hresult(0x8001010Au));
    EXPECT_EQ(refusal->description, u"too many connections, try again later");
    char after = 0;
    // The end of the stream also counts as readable, so this wait ends when the server closes, and
    // the read then gives 0.
    EXPECT_TRUE(extra.waitReadable(std::chrono::seconds(10)));
    EXPECT_EQ(extra.read(&after, 1), 0u) << "closed after the reply";
    fillers.clear();
    EXPECT_LT(static_cast<rlim_t>(mostDescriptors), kFileLimit);
    std::cout << "[ figures  ] " << kClients << " clients under a limit of " << kFileLimit
              << " files: " << most << " served at once (bound " << server->connectionLimit() << "), at most "
              << mostDescriptors << " descriptors open, " << answered
              << " answers to the steady client, slowest "
              << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count() << " ms, all in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()
              << " ms\n";

    // Once they have gone, new clients are served again.
    ::close(release[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(flood, &status, 0), flood);
    // False if the alarm ended the child by a signal instead of it leaving by itself.
    EXPECT_TRUE(WIFEXITED(status)) << status;
    ::close(ready[0]);
    // Waits for 1 and not 0, because the steady client is still connected.
    for (int round = 0; round < 2000 && server->connectionCount() > 1; ++round)
        calls.runFor(std::chrono::milliseconds(5));
    EXPECT_EQ(server->connectionCount(), 1u);
    auto later = platform::pipe::connectPath(server->socketPath());
    EXPECT_EQ(reply(later,
                  R"({"id":3,"kind":"create","class":"Probe.Object"})"
                  "\n")
                  .hr,
        S_OK);
    later.close();
    good.close();
    // Runs the queue until the objects of both closed connections are released, as TearDown
    // expects no probe to be left.
    for (int i = 0; i < 400 && liveProbes.load() != 0; ++i)
        calls.runFor(std::chrono::milliseconds(5));
}

// The bound is the soft limit divided by 4, but at least 1 and at most 4096: 20 gives 5, 3 would
// give 0 and is raised to 1, and 20000 would give 5000 and is cut to 4096.
TEST(AutomationServerBound, IsAQuarterOfTheFileLimit)
{
    struct Case
    {
        rlim_t soft;
        std::size_t bound;
    };
    const Case cases[] = { { 1024, 256 }, { 256, 64 }, { 20, 5 }, { 3, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soft);
        // Restores the old limit at the end of each round, so the rows do not affect each other.
        const FileLimit limit(c.soft);
        ASSERT_TRUE(limit.ok);
        EXPECT_EQ(platform::pipe::connectionBound(), c.bound);
    }
    rlimit current {};
    ::getrlimit(RLIMIT_NOFILE, &current);
    // The upper cap can be tried only where the hard limit allows a soft one of 20000; elsewhere
    // this part is skipped.
    if (current.rlim_max >= 20000) {
        const FileLimit limit(20000);
        EXPECT_EQ(platform::pipe::connectionBound(), 4096u);
    }
}

// The path is built from the runtime folder, the program's name and a fixed file name, and asking
// for it also creates the program's folder.
TEST(AutomationSocketPath, IsInAnOwnerOnlyFolderOfTheProgram)
{
    const std::filesystem::path runtime = std::filesystem::path(::testing::TempDir()) / ("rt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(runtime);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::filesystem::path path = AutomationServer::socketPathFor("Trelliq");
    EXPECT_EQ(path, runtime / "Trelliq" / "automation.sock");
    struct stat st {};
    ASSERT_EQ(::stat(path.parent_path().c_str(), &st), 0);
    // 0700 keeps other users from even reaching the socket inside.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ::chmod(path.parent_path().c_str(), 0755);
    // The folder now exists with mode 0755, open to others for reading. It must be refused with an
    // error, not used as it is or quietly corrected.
    EXPECT_THROW(AutomationServer::socketPathFor("Trelliq"), std::system_error);
    std::filesystem::remove_all(runtime);
}

} // namespace
