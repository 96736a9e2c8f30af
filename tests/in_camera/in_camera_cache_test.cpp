// The per-camera rule cache fed by the web-service requests: what a
// download stores after a success answer, and that an error answer stores
// nothing (no "camera without rules" for the next hour).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "InCameraFixture.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "WrenBase/Error.h"

namespace InCameraTest {
namespace {

using CentralSim::FaultKind;
using CentralSim::InCameraRecordTypes::kPointConfig;
using CentralSim::InCameraRecordTypes::kQueueConfig;
using CentralSim::InCameraRecordTypes::kSourceQuery;
using Inventory::CInnerCameraManager;
using Inventory::RuleInCameraList;

// Used for the VCA download and for the read that follows, which must agree. The same number is
// expected as the event type of points and sub-rules.
constexpr int kDefaultKind = 10100;

// One instance serves the whole process, so the downloads and reads of a test, from whichever
// thread, meet in the same cache.
CInnerCameraManager& Cache() { return CInnerCameraManager::Instance(); }

// One of the three downloads with the reader of what it stored.
struct CacheKindCase {
    const char* name;
    const char* path;
    // The VCA download needs a rule kind that the other two do not take. Wrapping each call gives
    // them one signature, so one test body can run for all three.
    std::function<bool(Inventory::ID site, Inventory::ID camera)> download;
    // Reads by camera id alone; the site matters for the download and not for the lookup.
    std::function<bool(Inventory::ID camera, RuleInCameraList& out)> read;
};

const std::vector<CacheKindCase>& Kinds() {
    // Built on first use, so it is ready whenever GoogleTest asks for test names, and the
    // references handed out stay valid to the end of the program.
    static const std::vector<CacheKindCase> kinds{
        {"Queues", kQueuePath, [](Inventory::ID site, Inventory::ID camera) { return Cache().SynDownloadQueueEIT(site, camera); },
         [](Inventory::ID camera, RuleInCameraList& out) { return Cache().GetQueues(camera, out); }},
        {"ThermalImagery", kPointPath,
         [](Inventory::ID site, Inventory::ID camera) { return Cache().SynDownloadThermalImageryEIT(site, camera); },
         [](Inventory::ID camera, RuleInCameraList& out) { return Cache().GetThermalImagerys(camera, out); }},
        {"VCARules", kVCAPath,
         [](Inventory::ID site, Inventory::ID camera) { return Cache().SynDownloadVCARuleEIT(site, camera, kDefaultKind); },
         [](Inventory::ID camera, RuleInCameraList& out) {
             // Kind and sub-type must be the ones the download stored under, or the read would
             // miss the rules.
             return Cache().GetVCARules(camera, out, kDefaultKind, CInnerCameraManager::kDefaultSubType);
         }},
    };
    return kinds;
}

class RuleCacheKindTest : public InCameraFixture, public ::testing::WithParamInterface<std::size_t> {
protected:
    // The parameter is an index into Kinds(), so a new entry there is not tested until its index
    // is added to the instantiation below.
    const CacheKindCase& Kind() const { return Kinds()[GetParam()]; }
};

TEST_P(RuleCacheKindTest, AnErrorAnswerIsNotCached) {
    Fault(FaultKind::kErrorEnvelope, Kind().path, false, 55);
    // Clears the last error first, so the 55 checked below can have come from this download and
    // not from an earlier one.
    Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode());

    EXPECT_FALSE(Kind().download(0, 101));

    RuleInCameraList out;
    // False means that nothing is known about the camera, which is not the same as true with an
    // empty list. Keeping the two apart lets a caller download again after an error.
    EXPECT_FALSE(Kind().read(101, out));
    EXPECT_EQ(Wren::Base::Error::GetLastError().GetSubError(), 55);
}

TEST_P(RuleCacheKindTest, ACameraWithoutRulesIsCachedAsKnownAndEmpty) {
    // No record was put for camera 101, so the server answers with success but has no rules for
    // it. That is an answer worth keeping, unlike an error.
    ASSERT_TRUE(Kind().download(0, 101));

    RuleInCameraList out(1);  // replaced by the cached list
    EXPECT_TRUE(Kind().read(101, out));
    EXPECT_TRUE(out.empty());
}

INSTANTIATE_TEST_SUITE_P(Downloads, RuleCacheKindTest, ::testing::Values(0u, 1u, 2u),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(Kinds()[info.param].name);
                         });

class RuleCacheTest : public InCameraFixture {};

TEST_F(RuleCacheTest, DownloadedRulesAreCachedUnderTheCameraId) {
    // The ids differ on purpose: the server keeps the queues under number 3, while the cache must
    // file them under camera id 11.
    HoldRemoteCamera(kRemoteSite, 11, 3);
    Put(kRemoteSite, kQueueConfig, 3, QueueRecord(3, {{5, "Remote queue"}}));
    Put(0, kPointConfig, 101, ThermometryRecord(101, {{2, "Preset", {{7, "Point"}}}}));
    Put(0, kSourceQuery, 101, VCARecord(101, {{31, "Rule", {{311, "Sub-rule"}}}}));

    ASSERT_TRUE(Cache().SynDownloadQueueEIT(kRemoteSite, 11));
    ASSERT_TRUE(Cache().SynDownloadThermalImageryEIT(0, 101));
    ASSERT_TRUE(Cache().SynDownloadVCARuleEIT(0, 101, kDefaultKind));

    RuleInCameraList queues;
    ASSERT_TRUE(Cache().GetQueues(11, queues));
    EXPECT_EQ(View(queues), (std::vector<RuleView>{{5, "Remote queue", {}}}));
    RuleInCameraList thermal;
    ASSERT_TRUE(Cache().GetThermalImagerys(101, thermal));
    // The server record has no event type; the point gets 10100 on the client's side.
    EXPECT_EQ(View(thermal), (std::vector<RuleView>{{2, "Preset", {{7, "Point", kDefaultKind}}}}));
    RuleInCameraList vca;
    ASSERT_TRUE(Cache().GetVCARules(101, vca, kDefaultKind, CInnerCameraManager::kDefaultSubType));
    EXPECT_EQ(View(vca), (std::vector<RuleView>{{31, "Rule", {{311, "Sub-rule", kDefaultKind}}}}));
    // The VCA download asks for the sub-type it stores under.
    const auto requests = Requests(kVCAPath);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_TRUE(requests[0].body);
    // The fallback -99 is returned when the member is missing, so an absent sub-type cannot pass
    // for 1.
    EXPECT_EQ(CentralSim::GetInt(*requests[0].body, "RequestSourceQueryList/Filter/SourceSubType", -99), 1);
}

TEST_F(RuleCacheTest, ConcurrentDownloadsOfDifferentCamerasEachCacheTheirOwnRules) {
    constexpr int kThreads = 4;
    for (int t = 0; t < kThreads; ++t) {
        const Inventory::ID camera = 101 + static_cast<Inventory::ID>(t);
        // Camera 101 gets rule 0 "Queue 0", camera 104 gets rule 3 "Queue 3", so rules stored
        // under the wrong camera would be seen.
        Put(0, kQueueConfig, camera, QueueRecord(camera, {{t, "Queue " + std::to_string(t)}}));
    }
    std::vector<std::thread> threads;
    // One int per thread, sized before the threads start, so each writes its own element without a
    // lock. A vector of bool would pack neighbours into shared bytes and race.
    std::vector<int> succeeded(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop variable changes while the thread runs.
        // The vector may be captured by reference since the threads are joined before it goes
        // away.
        threads.emplace_back([t, &succeeded] {
            const Inventory::ID camera = 101 + static_cast<Inventory::ID>(t);
            for (int round = 0; round < 3; ++round) {
                succeeded[t] += Cache().SynDownloadQueueEIT(0, camera) ? 1 : 0;
                RuleInCameraList out;
                // Reads while other threads may be storing; the result is ignored here, and the
                // content is checked after the join.
                Cache().GetQueues(camera, out);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    for (int t = 0; t < kThreads; ++t) {
        // Each of the three rounds must succeed, so a failure caused by another thread's download
        // shows as a lower count.
        EXPECT_EQ(succeeded[t], 3);
        RuleInCameraList out;
        ASSERT_TRUE(Cache().GetQueues(101 + static_cast<Inventory::ID>(t), out));
        EXPECT_EQ(View(out), (std::vector<RuleView>{{static_cast<Inventory::ID>(t), "Queue " + std::to_string(t), {}}}));
    }
}

}  // namespace
}  // namespace InCameraTest
