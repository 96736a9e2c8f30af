#pragma once
// The simulated central server in a process of its own, so that its CPU time
// and memory are not the client's. Forked before the client starts anything
// (the child must be forked from a process with one thread), it answers a
// few commands over a pair of pipes: clear the journal, send the journal
// (with the server's CPU time and its kept-answer counts), stop.
//
//   BenchCentral::CCentralProcess central;
//   if (!central.Start(options)) { ... }
//   ... a client of central.Sites() ...
//   BenchCentral::CentralReportStruct report;
//   central.Report(report);
//   central.Stop();

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "central_sim/Server.h"

namespace BenchCentral {

struct CentralReportStruct {
    std::vector<CentralSim::JournalEntryStruct> journal;
    double cpuSeconds = 0;  // the server process's CPU time so far
    CentralSim::KeptAnswerCountsStruct kept;
    long peakRssKb = 0;
};

namespace details {

// Whole reads and writes of plain values and strings over a pipe.
class CPipeStream {
public:
    CPipeStream(int in, int out) : in_(in), out_(out) {}

    bool Write(const void* data, std::size_t size) {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = ::write(out_, p, size);
            if (n <= 0) {
                return false;
            }
            p += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }
    bool Read(void* data, std::size_t size) {
        char* p = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t n = ::read(in_, p, size);
            if (n <= 0) {
                return false;
            }
            p += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }
    template <typename T>
    bool Put(const T& value) {
        return Write(&value, sizeof value);
    }
    template <typename T>
    bool Get(T& value) {
        return Read(&value, sizeof value);
    }
    bool PutText(const std::string& text) { return Put<std::uint64_t>(text.size()) && Write(text.data(), text.size()); }
    bool GetText(std::string& text) {
        std::uint64_t size = 0;
        if (!Get(size)) {
            return false;
        }
        text.resize(size);
        return Read(text.data(), size);
    }
    bool PutOptional(const std::optional<std::string>& text) {
        return Put<char>(text ? 1 : 0) && (!text || PutText(*text));
    }
    bool GetOptional(std::optional<std::string>& text) {
        char present = 0;
        if (!Get(present)) {
            return false;
        }
        text.reset();
        if (present) {
            text.emplace();
            return GetText(*text);
        }
        return true;
    }
    bool PutTime(std::chrono::steady_clock::time_point t) { return Put<std::int64_t>(t.time_since_epoch().count()); }
    bool GetTime(std::chrono::steady_clock::time_point& t) {
        std::int64_t ticks = 0;
        if (!Get(ticks)) {
            return false;
        }
        t = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ticks));
        return true;
    }

    // What the client replays and times of a journal entry. The steady
    // clock is the system's monotonic clock, the same in both processes.
    bool PutEntry(const CentralSim::JournalEntryStruct& e) {
        return Put(e.listenerSiteId) && PutText(e.method) && PutText(e.target) && PutText(e.path) &&
               PutOptional(e.module) && PutOptional(e.pattern) && PutOptional(e.timeoutMs) &&
               PutOptional(e.bodySetter) && PutText(e.rawBody) && Put(e.page) && Put(e.httpStatus) &&
               PutTime(e.arrived) && PutTime(e.answered);
    }
    bool GetEntry(CentralSim::JournalEntryStruct& e) {
        return Get(e.listenerSiteId) && GetText(e.method) && GetText(e.target) && GetText(e.path) &&
               GetOptional(e.module) && GetOptional(e.pattern) && GetOptional(e.timeoutMs) &&
               GetOptional(e.bodySetter) && GetText(e.rawBody) && Get(e.page) && Get(e.httpStatus) &&
               GetTime(e.arrived) && GetTime(e.answered);
    }

private:
    int in_;
    int out_;
};

inline double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Minor page faults of this process so far: fresh memory touched.
inline long ProcessPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

inline long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

constexpr char kClear = 'c';
constexpr char kReport = 'r';
constexpr char kStop = 's';

// The child's life: start, tell the listeners, answer commands until told
// to stop or the parent goes away.
[[noreturn]] inline void RunCentral(const CentralSim::ServerOptionsStruct& options, CPipeStream stream) {
    CentralSim::CServer server(options);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "central-sim did not start: %s\n", error.c_str());
        stream.Put<std::uint32_t>(0);
        _exit(1);
    }
    const std::vector<CentralSim::SiteAddressStruct> sites = server.Sites();
    stream.Put<std::uint32_t>(static_cast<std::uint32_t>(sites.size()));
    for (const CentralSim::SiteAddressStruct& site : sites) {
        stream.Put(site.siteId);
        stream.Put(site.port);
    }
    char command = 0;
    while (stream.Get(command) && command != kStop) {
        if (command == kClear) {
            server.Journal().Clear();
            stream.Put<char>(1);
        } else if (command == kReport) {
            const std::vector<CentralSim::JournalEntryStruct> journal = server.Journal().Snapshot();
            const CentralSim::KeptAnswerCountsStruct kept = server.KeptAnswerCounts();
            stream.Put(ProcessCpuSeconds());
            stream.Put(kept.served);
            stream.Put(kept.built);
            stream.Put(PeakRssKb());
            stream.Put<std::uint64_t>(journal.size());
            for (const CentralSim::JournalEntryStruct& entry : journal) {
                stream.PutEntry(entry);
            }
        }
    }
    server.Stop();
    _exit(0);
}

}  // namespace details

class CCentralProcess {
public:
    CCentralProcess() = default;
    CCentralProcess(const CCentralProcess&) = delete;
    CCentralProcess& operator=(const CCentralProcess&) = delete;
    ~CCentralProcess() { Stop(); }

    // Forks the server's process and waits for its listeners; false (with
    // the reason on stderr) when it does not start.
    bool Start(const CentralSim::ServerOptionsStruct& options) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            std::perror("pipe");
            return false;
        }
        pid_ = fork();
        if (pid_ < 0) {
            std::perror("fork");
            return false;
        }
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            details::RunCentral(options, details::CPipeStream(toChild[0], fromChild[1]));
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in_ = fromChild[0];
        out_ = toChild[1];
        details::CPipeStream stream = Stream();
        std::uint32_t count = 0;
        if (!stream.Get(count) || count == 0) {
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            CentralSim::SiteAddressStruct site;
            site.address = "127.0.0.1";
            if (!stream.Get(site.siteId) || !stream.Get(site.port)) {
                return false;
            }
            sites_.push_back(site);
        }
        return true;
    }

    const std::vector<CentralSim::SiteAddressStruct>& Sites() const { return sites_; }

    bool ClearJournal() {
        details::CPipeStream stream = Stream();
        char done = 0;
        return stream.Put(details::kClear) && stream.Get(done);
    }

    bool Report(CentralReportStruct& report) {
        details::CPipeStream stream = Stream();
        std::uint64_t entries = 0;
        if (!stream.Put(details::kReport) || !stream.Get(report.cpuSeconds) || !stream.Get(report.kept.served) ||
            !stream.Get(report.kept.built) || !stream.Get(report.peakRssKb) || !stream.Get(entries)) {
            return false;
        }
        report.journal.assign(entries, {});
        for (CentralSim::JournalEntryStruct& entry : report.journal) {
            if (!stream.GetEntry(entry)) {
                return false;
            }
        }
        return true;
    }

    void Stop() {
        if (pid_ <= 0) {
            return;
        }
        Stream().Put(details::kStop);
        ::close(out_);
        ::close(in_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    details::CPipeStream Stream() const { return details::CPipeStream(in_, out_); }

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::vector<CentralSim::SiteAddressStruct> sites_;
};

}  // namespace BenchCentral
