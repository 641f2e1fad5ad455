#include "trelliq/devices/driver_service.h"

#include "vork/base/exception.h"
#include "vork/thread/delegate_server.h"

#include <cstring>

namespace Display {

void CommandQueue::push(CommandPtr command)
{
    if (spare_.empty())
        spare_.emplace_back();
    spare_.front() = std::move(command);
    waiting_.splice(waiting_.end(), spare_, spare_.begin());
    changed.notify_all();
}

CommandPtr CommandQueue::take()
{
    if (waiting_.empty())
        return nullptr;
    CommandPtr command = std::move(waiting_.front());
    spare_.splice(spare_.end(), waiting_, waiting_.begin());
    return command;
}

void CommandQueue::recycle(std::list<CommandPtr>& nodes)
{
    for (CommandPtr& node : nodes)
        node.reset();
    spare_.splice(spare_.end(), nodes);
}

DriverService::DriverService() = default;

DriverService::~DriverService()
{
    onResults = nullptr;
}

void DriverService::post(CommandPtr command)
{
    std::lock_guard<std::mutex> hold(lock_);
    requests_.push(std::move(command));
}

void DriverService::postResult(CommandPtr command)
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        results_.push(std::move(command));
    }
    notifyResults();
}

void DriverService::notifyResults()
{
    if (onResults)
        onResults();
}

void DriverService::execute(const CommandPtr& command)
{
    try {
        command->execute();
    } catch (const vork::OperationAbortedException& e) {
        command->fail(Error { Aborted, e.message() });
    } catch (const vork::Exception& e) {
        command->fail(Error { Failed, e.message() });
    } catch (const std::exception& e) {
        command->fail(Error { Failed, vork::String::fromUtf8(e.what(), std::strlen(e.what())) });
    } catch (...) {
        command->fail(Error { Failed, {} });
    }
}

void DriverService::run()
{
    while (isRunning()) {
        CommandPtr command;
        {
            std::unique_lock<std::mutex> hold(lock_);
            requests_.changed.wait(hold, [this] { return !isRunning() || !requests_.empty(); });
            command = requests_.take();
        }
        if (!command)
            continue;
        execute(command);
        {
            std::lock_guard<std::mutex> hold(lock_);
            results_.push(std::move(command));
        }
        notifyResults();
    }
}

void DriverService::stop()
{
    running_.exchange(0);
    bool aborted = false;
    {
        std::lock_guard<std::mutex> hold(lock_);
        while (CommandPtr command = requests_.take()) {
            command->fail(Error { Aborted, {} });
            results_.push(std::move(command));
            aborted = true;
        }
        requests_.changed.notify_all();
    }
    if (aborted)
        notifyResults();
}

void DriverService::deliverResults()
{
    std::list<CommandPtr> finished;
    {
        std::lock_guard<std::mutex> hold(lock_);
        results_.takeAll(finished);
    }
    for (CommandPtr& command : finished) {
        command->complete();
        command.reset();
    }
    std::lock_guard<std::mutex> hold(lock_);
    results_.recycle(finished);
}

DriverServiceThread::DriverServiceThread(DriverService& service)
    : service_(&service)
{
    resultsReady.connect(this, [this] { service_->deliverResults(); });
    std::weak_ptr<vork::SignalImpl<>> signal = resultsReady.impl();
    service.onResults = [signal] {
        if (auto target = signal.lock())
            vork::MessageDelegateServer::instance().postSignal(target);
    };
}

DriverServiceThread::~DriverServiceThread()
{
    stop();
    service_->onResults = nullptr;
}

void DriverServiceThread::run()
{
    vork::setCurrentThreadName("Display::DriverService");
    service_->run();
}

void DriverServiceThread::requestStop()
{
    service_->stop();
}

} // namespace Display
