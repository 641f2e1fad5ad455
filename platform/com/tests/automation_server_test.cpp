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
#include <deque>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::com;

namespace {

constexpr CLSID kProbeClass = guid("{4C1D37E2-9F55-4C1B-8E0E-7A6B2C1D9E01}");

std::atomic<int> liveProbes { 0 };

// A scriptable object: "Name" get/put, "Option" reads a named property of an options object,
// "Fail" fails with a text, "Child" makes another probe.
class Probe final : public IDispatch
{
public:
    Probe() { ++liveProbes; }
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
    ULONG AddRef() override { return ++count_; }
    ULONG Release() override
    {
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
    HRESULT GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) override
    {
        return idsOfNamesByTable<Probe>(kTable, names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID iid, LCID, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
        EXCEPINFO* exception, UINT* argumentError) override
    {
        return invokeByTable<Probe>(*this, kTable, id, iid, flags, params, result, exception, argumentError,
            [](Probe&) { return std::u16string_view(u"probe failure"); });
    }

    std::u16string name = u"probe";
    static const DispatchEntry<Probe> kTable[4];

private:
    ~Probe() { --liveProbes; }
    std::atomic<ULONG> count_ { 1 };
};

const DispatchEntry<Probe> Probe::kTable[4] = {
    { 1, u"Name", DISPATCH_PROPERTYGET, { VT_EMPTY }, 0, 0,
        [](Probe& p, VARIANT*, VARIANT* r) {
            r->vt = VT_BSTR;
            r->bstrVal = SysAllocString(p.name);
            return S_OK;
        } },
    { 1, u"Name", DISPATCH_PROPERTYPUT, { VT_BSTR }, 1, 1,
        [](Probe& p, VARIANT* a, VARIANT*) {
            p.name = std::u16string(bstrView(a[0].bstrVal));
            return S_OK;
        } },
    { 2, u"Option", DISPATCH_METHOD, { VT_DISPATCH, VT_BSTR }, 2, 2,
        [](Probe&, VARIANT* a, VARIANT* r) {
            if (!a[0].pdispVal)
                return E_INVALIDARG;
            std::u16string name(bstrView(a[1].bstrVal));
            OLECHAR* names[] = { name.data() };
            DISPID id = 0;
            HRESULT hr = a[0].pdispVal->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id);
            if (FAILED(hr))
                return hr;
            DISPPARAMS none;
            return a[0].pdispVal->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, r,
                nullptr, nullptr);
        } },
    { 3, u"Child", DISPATCH_PROPERTYGET, { VT_EMPTY }, 0, 0,
        [](Probe&, VARIANT*, VARIANT* r) {
            r->vt = VT_DISPATCH;
            r->pdispVal = new Probe();
            return S_OK;
        } },
};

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
    void post(std::function<void()> call)
    {
        std::lock_guard<std::mutex> guard(lock_);
        calls_.push_back(std::move(call));
        ready_.notify_one();
    }
    void runFor(std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        std::unique_lock<std::mutex> guard(lock_);
        while (ready_.wait_until(guard, end, [this] { return !calls_.empty(); })) {
            auto call = std::move(calls_.front());
            calls_.pop_front();
            ++ran;
            guard.unlock();
            call();
            guard.lock();
        }
    }
    int ran = 0;

private:
    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> calls_;
};

class AutomationServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoRegisterClassObject(kProbeClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
        folder = std::filesystem::path(::testing::TempDir()) / ("automation-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        server = std::make_unique<AutomationServer>(folder / "automation.sock",
            [this](std::function<void()> call) { calls.post(std::move(call)); },
            AutomationServer::KnownClasses { { u"Probe.Object", kProbeClass } });
    }
    void TearDown() override
    {
        AutomationServer::setPeerUidReader({});
        server.reset();
        CoRevokeClassObject(cookie);
        std::filesystem::remove_all(folder);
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
        for (int round = 0; round < 1000; ++round) {
            calls.runFor(std::chrono::milliseconds(5));
            while (client.waitReadable(std::chrono::milliseconds(0))) {
                char c = 0;
                try {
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
    std::unique_ptr<AutomationServer> server;
};

TEST_F(AutomationServerTest, CreatesCallsAndReleasesObjects)
{
    auto client = platform::pipe::connectPath(server->socketPath());
    AutomationReply created = reply(client, R"({"id":1,"kind":"create","class":"Probe.Object"})" "\n");
    ASSERT_EQ(created.hr, S_OK);
    ASSERT_EQ(created.result.vt, VT_DISPATCH);
    const std::string obj = std::to_string(created.result.integer);
    EXPECT_EQ(liveProbes.load(), 1);

    EXPECT_EQ(reply(client, R"({"id":2,"kind":"put","obj":)" + obj + R"(,"member":"name","args":[{"vt":"bstr","value":"x\u00e9"}]})" "\n").hr, S_OK);
    AutomationReply name = reply(client, R"({"id":3,"kind":"get","obj":)" + obj + R"(,"member":1})" "\n");
    EXPECT_EQ(name.id, 3);
    EXPECT_EQ(name.result.text, u"x\u00e9");

    AutomationReply option = reply(client, R"({"id":4,"kind":"method","obj":)" + obj
            + R"(,"member":"Option","args":[{"vt":"options","value":{"toggle":{"vt":"bool","value":true}}},{"vt":"bstr","value":"toggle"}]})" "\n");
    EXPECT_EQ(option.hr, S_OK);
    EXPECT_EQ(option.result.vt, VT_BOOL);
    EXPECT_TRUE(option.result.boolean);
    AutomationReply unset = reply(client, R"({"id":5,"kind":"method","obj":)" + obj
            + R"(,"member":"Option","args":[{"vt":"options","value":{}},{"vt":"bstr","value":"toggle"}]})" "\n");
    EXPECT_EQ(unset.hr, DISP_E_UNKNOWNNAME);

    AutomationReply child = reply(client, R"({"id":6,"kind":"get","obj":)" + obj + R"(,"member":"Child"})" "\n");
    ASSERT_EQ(child.result.vt, VT_DISPATCH);
    EXPECT_NE(child.result.integer, created.result.integer);
    EXPECT_EQ(liveProbes.load(), 2);
    EXPECT_EQ(reply(client, R"({"id":7,"kind":"release","obj":)" + obj + "}\n").hr, S_OK);
    EXPECT_EQ(liveProbes.load(), 1);
    EXPECT_EQ(reply(client, R"({"id":8,"kind":"get","obj":)" + obj + R"(,"member":"Name"})" "\n").hr, E_INVALIDARG);

    // a disconnect releases what the connection still holds
    client.close();
    for (int i = 0; i < 200 && liveProbes.load() != 0; ++i)
        calls.runFor(std::chrono::milliseconds(5));
    EXPECT_EQ(liveProbes.load(), 0);
}

TEST_F(AutomationServerTest, BadLinesAreAnsweredWithoutACall)
{
    auto client = platform::pipe::connectPath(server->socketPath());
    const int before = calls.ran;
    AutomationReply bad = reply(client, "{\"id\":4,\"kind\":\"method\",\"obj\":1}\n");
    EXPECT_EQ(bad.id, 4);
    EXPECT_EQ(bad.hr, E_INVALIDARG);
    EXPECT_FALSE(bad.description.empty());
    EXPECT_EQ(reply(client, "not json\n").hr, E_INVALIDARG);
    EXPECT_EQ(calls.ran, before);
    AutomationReply unknown = reply(client, R"({"id":5,"kind":"create","class":"No.Such.Class"})" "\n");
    EXPECT_EQ(unknown.hr, CO_E_CLASSSTRING);
}

TEST_F(AutomationServerTest, TheSocketIsTheOwnersAlone)
{
    struct stat st {};
    ASSERT_EQ(::stat(server->socketPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(AutomationServer::peerAllowed(::geteuid()));
    EXPECT_FALSE(AutomationServer::peerAllowed(::geteuid() + 1));

    // a peer of another user is dropped before any request is read
    AutomationServer::setPeerUidReader([](int) { return static_cast<long>(::geteuid() + 1); });
    auto client = platform::pipe::connectPath(server->socketPath());
    const int before = calls.ran;
    EXPECT_EQ(exchange(client, R"({"id":1,"kind":"create","class":"Probe.Object"})" "\n"), "");
    EXPECT_EQ(calls.ran, before);
    EXPECT_EQ(liveProbes.load(), 0);
}

TEST(AutomationSocketPath, IsInAnOwnerOnlyFolderOfTheProgram)
{
    const std::filesystem::path runtime = std::filesystem::path(::testing::TempDir()) / ("rt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(runtime);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::filesystem::path path = AutomationServer::socketPathFor("Trelliq");
    EXPECT_EQ(path, runtime / "Trelliq" / "automation.sock");
    struct stat st {};
    ASSERT_EQ(::stat(path.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ::chmod(path.parent_path().c_str(), 0755);
    EXPECT_THROW(AutomationServer::socketPathFor("Trelliq"), std::system_error);
    std::filesystem::remove_all(runtime);
}

} // namespace
