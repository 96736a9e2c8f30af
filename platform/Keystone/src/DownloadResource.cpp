#include "Keystone/DownloadResource.h"

#include <exception>
#include <utility>

#include "DownloadRun.h"
#include "WrenBase/Log.h"

#define KEYSTONE_LOG_ERROR(format, ...) \
    WREN_LOG(Error, ::Wren::Base::LoggerName::kKeystone, format, ##__VA_ARGS__)

namespace Keystone {

namespace DownloadFrameworkError {
Wren::Base::Error::ErrorCode Make(int subError) { return Wren::Base::Error::ErrorCode(kSubSystem, kMainError, subError); }
}  // namespace DownloadFrameworkError

namespace {

// Runs one object, turning an exception into a report of its own.
void RunObject(CDownloadResourceObject& object, details::CDownloadRun& run) {
    try {
        object.DownloadEIT();
    } catch (const std::exception& error) {
        KEYSTONE_LOG_ERROR("a download object failed: %s", error.what());
        run.Report(DownloadFrameworkError::Make(DownloadFrameworkError::kObjectFailed));
    } catch (...) {
        KEYSTONE_LOG_ERROR("a download object failed with an unknown exception.");
        run.Report(DownloadFrameworkError::Make(DownloadFrameworkError::kObjectFailed));
    }
}

}  // namespace

CDownloadResource::CDownloadResource() = default;

CDownloadResource::~CDownloadResource() = default;

void CDownloadResource::AddDownloadResourceObject(const DownloadObjectList& objects) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& object : objects) {
        if (object) {
            m_pending.push_back(object);
        }
    }
}

bool CDownloadResource::StartSynDownload(Wren::Base::Error::ErrorCode& error) {
    return RunPending(error, [] { return false; });
}

void CDownloadResource::StopDownload() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_running) {
        m_stopRequested = true;
    }
}

std::size_t CDownloadResource::PendingObjectCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending.size();
}

bool CDownloadResource::IsDownloading() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

bool CDownloadResource::RunPending(Wren::Base::Error::ErrorCode& error, const std::function<bool()>& superseded) {
    std::lock_guard<std::mutex> oneRun(m_runMutex);
    DownloadObjectList objects;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        objects.swap(m_pending);
        m_running = true;
        m_stopRequested = false;
    }
    auto stopped = [&] {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stopRequested || superseded();
    };

    std::vector<std::shared_ptr<details::CDownloadRun>> runs;
    bool skipped = false;
    for (const auto& object : objects) {
        if (stopped()) {
            skipped = true;
            break;
        }
        std::shared_ptr<details::CDownloadRun> run = object->BeginRun();
        RunObject(*object, *run);
        runs.push_back(std::move(run));
    }
    for (const auto& run : runs) {
        run->WaitForHeldWork();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        skipped = skipped || m_stopRequested;
        m_running = false;
        m_stopRequested = false;
    }

    for (const auto& run : runs) {
        const std::optional<Wren::Base::Error::ErrorCode> result = run->Result();
        if (!result) {
            KEYSTONE_LOG_ERROR("a download object returned without reporting its outcome.");
            error = DownloadFrameworkError::Make(DownloadFrameworkError::kNotReported);
            return false;
        }
        if (result->GetSubError() != 0) {
            error = *result;
            return false;
        }
    }
    if (skipped) {
        error = DownloadFrameworkError::Make(DownloadFrameworkError::kStopped);
        return false;
    }
    error.Clear();
    return true;
}

}  // namespace Keystone
