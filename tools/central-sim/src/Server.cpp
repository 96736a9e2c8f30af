#include "central_sim/Server.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>

#include "HttpListener.h"
#include "SiteService.h"
#include "central_sim/Config.h"
#include "central_sim/Endpoints.h"

namespace CentralSim {
namespace details {
namespace {

constexpr std::size_t kMaxFixtureBytes = 512 * 1024 * 1024;

bool Fail(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
    return false;
}

bool CheckOptions(const ServerOptionsStruct& o, std::string* error) {
    if (o.ioThreads < 1 || o.ioThreads > 64) {
        return Fail(error, "the I/O threads must number 1..64");
    }
    if (o.certFile.empty() != o.keyFile.empty()) {
        return Fail(error, "TLS needs both a certificate and a key file");
    }
    if (o.maxBodyBytes < 1 || o.maxHeaderBytes < 1024) {
        return Fail(error, "the body limit must be at least 1 byte and the header limit at least 1024 bytes");
    }
    if (o.idleTimeoutMs < 1) {
        return Fail(error, "the idle time-out must be positive");
    }
    std::set<std::string> names;
    for (const UserStruct& user : o.users) {
        if (user.name.empty() || !names.insert(user.name).second) {
            return Fail(error, "user names must be present and unique");
        }
    }
    return true;
}

bool BuildFixture(const ServerOptionsStruct& o, rapidjson::Document& fixture, std::string* error) {
    if (o.fixtureFile.empty()) {
        return GenerateFixture(o.generator, fixture, error);
    }
    std::string text;
    std::string parseError;
    if (!ReadTextFile(o.fixtureFile, kMaxFixtureBytes, text, error)) {
        return false;
    }
    if (!ParseJson(text, fixture, &parseError) || !fixture.IsObject()) {
        return Fail(error, o.fixtureFile + ": not a JSON object" + (parseError.empty() ? "" : " (" + parseError + ")"));
    }
    return true;
}

// The remote sites a fixture names: the ids of its site records, 0 excepted.
std::vector<std::uint32_t> RemoteSiteIds(const rapidjson::Value& fixture) {
    std::set<std::uint32_t> ids;
    const rapidjson::Value* sites = FindPath(fixture, "Records/" + std::to_string(ResourceTypes::kSite));
    if (sites && sites->IsArray()) {
        for (const rapidjson::Value& site : sites->GetArray()) {
            std::uint32_t id = 0;
            if (RecordId(site, id) && id != 0) {
                ids.insert(id);
            }
        }
    }
    return {ids.begin(), ids.end()};
}

// Writes a listener's address into the site record, where the model has one.
void PublishAddress(CInventoryModel& model, std::uint32_t siteId, const std::string& address, std::uint16_t port) {
    if (!model.Find(ResourceTypes::kSite, siteId)) {
        return;
    }
    rapidjson::Document patch(rapidjson::kObjectType);
    SetString(patch, "Address", address, patch.GetAllocator());
    SetInt(patch, "Port", port, patch.GetAllocator());
    model.Modify(ResourceTypes::kSite, siteId, patch);
}

}  // namespace
}  // namespace details

struct CServer::CImpl {
    enum class StateType { kIdle, kRunning, kStopped };

    explicit CImpl(ServerOptionsStruct o) : options(std::move(o)) {
        shared.router = std::make_shared<CRouter>();
        shared.faults = std::make_shared<CFaultPlan>();
        shared.journal = std::make_shared<CRequestJournal>(options.journalCapacity);
        shared.push = std::make_shared<CPushQueue>();
        if (options.keepAnswers) {
            shared.answers = std::make_shared<CAnswerCache>();
        }
        RegisterDefaultEndpoints(*shared.router);
    }

    bool StartNTS(std::string* error);
    void StopNTS();

    const ServerOptionsStruct options;
    SharedPartsStruct shared;
    mutable std::mutex mutex;  // guards the state and the containers below
    StateType state = StateType::kIdle;
    std::map<std::uint32_t, std::shared_ptr<CSiteService>> services;
    // Destroyed in this order by StopNTS: listeners, then the io_context
    // (which drops every connection), then the TLS context they used.
    std::unique_ptr<boost::asio::ssl::context> tls;
    std::unique_ptr<boost::asio::io_context> ioc;
    std::vector<std::shared_ptr<CHttpListener>> listeners;  // the central site first
    std::vector<std::thread> threads;
};

bool CServer::CImpl::StartNTS(std::string* error) {
    if (state != StateType::kIdle) {
        return details::Fail(error, state == StateType::kRunning ? "the server runs already"
                                                                 : "a stopped server does not start again");
    }
    if (!details::CheckOptions(options, error)) {
        return false;
    }
    rapidjson::Document fixture;
    if (!details::BuildFixture(options, fixture, error)) {
        return false;
    }
    std::vector<std::uint32_t> siteIds = details::RemoteSiteIds(fixture);
    siteIds.insert(siteIds.begin(), 0);
    std::map<std::uint32_t, std::shared_ptr<CSiteService>> built;
    for (std::uint32_t siteId : siteIds) {
        auto service = std::make_shared<CSiteService>(siteId, options.users, shared);
        std::string loadError;
        // The central model holds every site's records; a remote site's own
        // model holds only its own.
        if (!service->Model().Load(fixture, siteId == 0 ? -1 : static_cast<std::int64_t>(siteId), &loadError)) {
            return details::Fail(error, "the inventory does not load: " + loadError);
        }
        built[siteId] = std::move(service);
    }

    std::unique_ptr<boost::asio::ssl::context> context;
    if (!options.certFile.empty()) {
        namespace ssl = boost::asio::ssl;
        context = std::make_unique<ssl::context>(ssl::context::tls_server);
        boost::system::error_code ec;
        context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                                 ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use,
                             ec);
        if (!ec) {
            context->use_certificate_chain_file(options.certFile, ec);
        }
        if (!ec) {
            context->use_private_key_file(options.keyFile, ssl::context::pem, ec);
        }
        if (ec) {
            return details::Fail(error, "the certificate or key does not load: " + ec.message());
        }
    }

    auto io = std::make_unique<boost::asio::io_context>(options.ioThreads);
    ConnectionLimitsStruct limits;
    limits.maxBodyBytes = options.maxBodyBytes;
    limits.maxHeaderBytes = options.maxHeaderBytes;
    limits.idleTimeout = std::chrono::milliseconds(options.idleTimeoutMs);
    std::vector<std::shared_ptr<CHttpListener>> opened;
    for (const auto& [siteId, service] : built) {
        auto listener = std::make_shared<CHttpListener>(*io, context.get(), service, limits);
        if (!listener->Open(options.bindAddress, siteId == 0 ? options.port : 0, error)) {
            opened.clear();
            listener.reset();
            return false;
        }
        opened.push_back(std::move(listener));
    }
    for (const auto& listener : opened) {
        const std::uint32_t siteId = listener->Service()->SiteId();
        details::PublishAddress(built.at(0)->Model(), siteId, options.bindAddress, listener->Port());
        if (siteId != 0) {
            details::PublishAddress(listener->Service()->Model(), siteId, options.bindAddress, listener->Port());
        }
        listener->StartAccepting();
    }

    services = std::move(built);
    tls = std::move(context);
    ioc = std::move(io);
    listeners = std::move(opened);
    for (int i = 0; i < options.ioThreads; ++i) {
        threads.emplace_back([io = ioc.get()] { io->run(); });
    }
    state = StateType::kRunning;
    return true;
}

void CServer::CImpl::StopNTS() {
    if (state != StateType::kRunning) {
        state = StateType::kStopped;
        return;
    }
    ioc->stop();
    for (std::thread& thread : threads) {
        thread.join();
    }
    threads.clear();
    listeners.clear();
    // Destroying the io_context destroys the handlers still queued, and with
    // them the last references to the connections and listeners.
    ioc.reset();
    tls.reset();
    state = StateType::kStopped;
}

CServer::CServer(ServerOptionsStruct options) : impl_(std::make_unique<CImpl>(std::move(options))) {}

CServer::~CServer() {
    Stop();
}

bool CServer::Start(std::string* error) {
    std::lock_guard lock(impl_->mutex);
    return impl_->StartNTS(error);
}

void CServer::Stop() {
    std::lock_guard lock(impl_->mutex);
    impl_->StopNTS();
}

bool CServer::Running() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->state == CImpl::StateType::kRunning;
}

bool CServer::Tls() const {
    return !impl_->options.certFile.empty();
}

const std::string& CServer::Address() const {
    return impl_->options.bindAddress;
}

std::uint16_t CServer::Port() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->listeners.empty() ? 0 : impl_->listeners.front()->Port();
}

std::vector<SiteAddressStruct> CServer::Sites() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<SiteAddressStruct> sites;
    for (const auto& listener : impl_->listeners) {
        sites.push_back(SiteAddressStruct{listener->Service()->SiteId(), impl_->options.bindAddress, listener->Port()});
    }
    return sites;
}

CInventoryModel* CServer::Model(std::uint32_t siteId) {
    std::lock_guard lock(impl_->mutex);
    const auto it = impl_->services.find(siteId);
    return it == impl_->services.end() ? nullptr : &it->second->Model();
}

CSessionStore* CServer::Sessions(std::uint32_t siteId) {
    std::lock_guard lock(impl_->mutex);
    const auto it = impl_->services.find(siteId);
    return it == impl_->services.end() ? nullptr : &it->second->Sessions();
}

CRouter& CServer::Router() {
    return *impl_->shared.router;
}

CFaultPlan& CServer::Faults() {
    return *impl_->shared.faults;
}

CRequestJournal& CServer::Journal() {
    return *impl_->shared.journal;
}

CPushQueue& CServer::Push() {
    return *impl_->shared.push;
}

KeptAnswerCountsStruct CServer::KeptAnswerCounts() const {
    const std::shared_ptr<CAnswerCache>& answers = impl_->shared.answers;
    return answers ? KeptAnswerCountsStruct{answers->Served(), answers->Built()} : KeptAnswerCountsStruct{};
}

}  // namespace CentralSim
