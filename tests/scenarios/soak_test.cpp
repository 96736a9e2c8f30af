// A soak of the change synchronisation: many rounds of random adds, changes
// and deletes on the server, each followed by one synchronisation; the model
// must end equal to the server's, and stay so along the way.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ScenarioFixture.h"

namespace ScenarioTest {
namespace {

using CentralSim::EditStruct;

constexpr int kRounds = 500;
constexpr int kCheckEvery = 100;

// Picks edits from the server's current records, deterministically.
class CRandomEdits {
public:
    explicit CRandomEdits(CentralSim::CInventoryModel& model) : m_model(model) {}

    std::vector<EditStruct> NextRound() {
        std::vector<EditStruct> edits;
        std::set<std::pair<int, std::uint32_t>> touched;  // one edit per record and round
        const int count = std::uniform_int_distribution<int>(1, 3)(m_random);
        for (int i = 0; i < count; ++i) {
            EditStruct edit;
            if (Pick(edit) && touched.insert({edit.type, edit.id}).second) {
                edits.push_back(std::move(edit));
            }
        }
        return edits;
    }

private:
    static constexpr int kElementTypes[] = {Types::kCamera, Types::kDoor, Types::kAlarmInput, kOtherType};

    std::vector<std::uint32_t> Ids(int type) const {
        std::vector<std::uint32_t> ids;
        for (const CentralSim::RecordEntryStruct& entry : m_model.List(type)) {
            if (CentralSim::GetInt(*entry.record, "SiteID", 0) == 0) {
                ids.push_back(entry.id);
            }
        }
        return ids;
    }

    template <typename T>
    T Any(const std::vector<T>& values) {
        return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(m_random)];
    }

    bool Pick(EditStruct& edit) {
        const int what = std::uniform_int_distribution<int>(0, 9)(m_random);
        const std::vector<std::uint32_t> areas = Ids(Types::kArea);
        if (areas.empty()) {
            return false;
        }
        if (what == 0) {  // a new leaf area under an area of the original tree
            const std::uint32_t id = m_nextAreaId++;
            m_spareAreas.push_back(id);
            edit = Edit(EditStruct::Op::kAdd, Types::kArea, id, AreaRecord(id, Any(m_originalAreas(areas)), "soak area"));
            return true;
        }
        if (what == 1) {  // rename an area
            edit = Patch(Types::kArea, Any(areas), R"({"Name":"renamed )" + std::to_string(m_serial++) + R"("})");
            return true;
        }
        if (what == 2 && !m_spareAreas.empty()) {  // delete an empty area of the soak's own
            const std::uint32_t id = m_spareAreas.back();
            m_spareAreas.pop_back();
            edit = Remove(Types::kArea, id);
            return true;
        }
        const int type = Any(std::vector<int>(std::begin(kElementTypes), std::end(kElementTypes)));
        const std::vector<std::uint32_t> elements = Ids(type);
        if (what <= 5 || elements.empty()) {  // a new element in an original area
            const std::uint32_t id = m_nextElementId++;
            edit = Edit(EditStruct::Op::kAdd, type, id,
                        ElementRecord(type, id, Any(m_originalAreas(areas)), "soak " + std::to_string(id)));
            return true;
        }
        const std::uint32_t element = Any(elements);
        if (what == 6) {
            edit = Patch(type, element, R"({"Name":"renamed )" + std::to_string(m_serial++) + R"("})");
        } else if (what == 7) {
            edit = Patch(type, element, R"({"AreaID":)" + std::to_string(Any(m_originalAreas(areas))) + "}");
        } else {
            edit = Remove(type, element);
        }
        return true;
    }

    // The areas no soak edit deletes: those not added by the soak.
    struct OriginalAreas {
        const std::vector<std::uint32_t>& spare;
        std::vector<std::uint32_t> operator()(const std::vector<std::uint32_t>& areas) const {
            std::vector<std::uint32_t> out;
            for (std::uint32_t id : areas) {
                if (id < kFirstSoakAreaId) {
                    out.push_back(id);
                }
            }
            return out.empty() ? areas : out;
        }
    };
    static constexpr std::uint32_t kFirstSoakAreaId = 500000;

    CentralSim::CInventoryModel& m_model;
    std::mt19937 m_random{20261231};
    std::vector<std::uint32_t> m_spareAreas;
    OriginalAreas m_originalAreas{m_spareAreas};
    std::uint32_t m_nextAreaId = kFirstSoakAreaId;
    std::uint32_t m_nextElementId = 600000;
    int m_serial = 0;
};

TEST_F(ScenarioTest, FiveHundredRoundsOfChangesEndEqualToTheServer) {
    StartServer();
    ErrorCode error;
    ASSERT_TRUE(InitialDownload(error)) << error.ToString();
    ASSERT_TRUE(HeldEqualsServer());

    CRandomEdits edits(Model());
    const int firstVersion = Model().Version();
    for (int round = 1; round <= kRounds; ++round) {
        const std::vector<EditStruct> batch = edits.NextRound();
        if (!batch.empty()) {
            Apply(batch);
        }
        ASSERT_TRUE(Synchronise(error)) << "round " << round << ": " << error.ToString();
        if (round % kCheckEvery == 0) {
            ASSERT_TRUE(HeldEqualsServer()) << "after round " << round;
        }
    }
    EXPECT_GT(Model().Version(), firstVersion + kRounds / 2) << "the rounds changed the server";
    EXPECT_TRUE(HeldEqualsServer());
    EXPECT_EQ(ClientVersion(), Model().Version());
}

}  // namespace
}  // namespace ScenarioTest
