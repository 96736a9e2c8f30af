// One kind's index on its own: any mix of insertions, erasures (the last
// entry fills the gap) and re-keyings after a record changed agrees with a
// plain model, for the finds by id, the finds by key (the smallest id), the
// listings by key and of the whole index (in id order); an element whose
// record changes without a Reindex stays filed under the keys last read.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "Resource/Entity/Logical/ElementIndex.h"
#include "Resource/Entity/Logical/ElementStoreKinds.h"
#include "StoreFixture.h"

namespace StoreTest {
namespace {

using Inventory::CCameraElement;
using Inventory::CElementIndex;
using Inventory::ElementKey;
using Keys = Inventory::ElementIndexKeys<CCameraElement>;
using Kind = Inventory::ElementStoreKind<CCameraElement>;

class CElementIndexTest : public CStoreTest {};

// What a camera is filed by.
struct FieldsStruct {
    ID site;
    ID device;
    std::uint32_t number;
};

Inventory::CameraStruct CameraOf(ID id, const FieldsStruct& fields) {
    auto record = Camera(id, fields.site, 50, fields.number);
    record.device_attribute.device_id = fields.device;
    return record;
}

class CIndexModel {
public:
    explicit CIndexModel(CElementIndex<CCameraElement>& index) : m_index(index) {}

    void Insert(ID id, const FieldsStruct& fields) {
        const Ref<CCameraElement> made = Kind::New(CameraOf(id, fields));
        const Ref<CCameraElement> held = m_index.Insert(id, made);
        const bool added = m_filed.emplace(id, fields).second;
        if (added) {
            m_elements[id] = made;
        }
        EXPECT_EQ(held, m_elements[id]) << "id " << id;
    }
    void Erase(ID id) {
        const Ref<CCameraElement> erased = m_index.Erase(id);
        const auto found = m_elements.find(id);
        EXPECT_EQ(erased, found == m_elements.end() ? Ref<CCameraElement>() : found->second) << "id " << id;
        m_filed.erase(id);
        m_elements.erase(id);
    }
    // Changes the record; the index follows only when told.
    void Change(ID id, const FieldsStruct& fields, bool reindex) {
        const auto found = m_elements.find(id);
        if (found == m_elements.end()) {
            return;
        }
        Kind::Update(*found->second, CameraOf(id, fields));
        if (reindex) {
            m_index.Reindex(id);
            m_filed[id] = fields;
        }
    }

    void Check(ID idSpace, ID siteSpace, ID deviceSpace, std::uint32_t numberSpace) const {
        EXPECT_EQ(m_index.Size(), m_filed.size());
        for (ID id = 0; id < idSpace; ++id) {
            const auto found = m_elements.find(id);
            EXPECT_EQ(m_index.Find(id), found == m_elements.end() ? Ref<CCameraElement>() : found->second) << id;
        }
        for (ID site = 0; site < siteSpace; ++site) {
            EXPECT_EQ(Listed(Keys::kSite, ElementKey(site)), Matching([&](const FieldsStruct& f) { return f.site == site; }));
            for (ID device = 0; device < deviceSpace; ++device) {
                EXPECT_EQ(Listed(Keys::kSiteDevice, ElementKey(site, device)),
                          Matching([&](const FieldsStruct& f) { return f.site == site && f.device == device; }));
                for (std::uint32_t number = 0; number < numberSpace; ++number) {
                    const std::vector<ID> expected = Matching([&](const FieldsStruct& f) {
                        return std::tie(f.site, f.device, f.number) == std::tie(site, device, number);
                    });
                    const Ref<CCameraElement> first =
                        m_index.FindFirst(Keys::kSiteDeviceNumber, ElementKey(site, device, number));
                    EXPECT_EQ(first ? first->GetID() : INVALID_ID, expected.empty() ? INVALID_ID : expected.front());
                }
            }
        }
        std::map<ID, Ref<CCameraElement>> all;
        m_index.CopyAll(all);
        EXPECT_EQ(all, m_elements);
    }

private:
    template <typename Predicate>
    std::vector<ID> Matching(Predicate&& matches) const {
        std::vector<ID> ids;
        for (const auto& filed : m_filed) {
            if (matches(filed.second)) {
                ids.push_back(filed.first);
            }
        }
        return ids;
    }
    std::vector<ID> Listed(Keys::Slot slot, const ElementKey& key) const {
        RefList<CCameraElement> listed;
        m_index.AppendAll(slot, key, listed);
        return IdsOf(listed);
    }

    CElementIndex<CCameraElement>& m_index;
    std::map<ID, FieldsStruct> m_filed;  // as last filed
    std::map<ID, Ref<CCameraElement>> m_elements;
};

TEST_F(CElementIndexTest, RandomStepsAgreeWithAModel) {
    constexpr ID kIds = 400;
    constexpr ID kSites = 3;
    constexpr ID kDevices = 4;
    constexpr std::uint32_t kNumbers = 3;
    std::mt19937 random(11);
    CElementIndex<CCameraElement> index;
    CIndexModel model(index);
    const auto fields = [&] {
        return FieldsStruct{static_cast<ID>(random() % kSites), static_cast<ID>(random() % kDevices),
                            static_cast<std::uint32_t>(random() % kNumbers)};
    };
    for (int step = 0; step < 3000; ++step) {
        const ID id = random() % kIds;
        const unsigned what = random() % 10;
        if (what < 5) {
            model.Insert(id, fields());
        } else if (what < 8) {
            model.Erase(id);
        } else {
            model.Change(id, fields(), what == 8);
        }
        if (step % 500 == 499) {
            model.Check(kIds, kSites, kDevices, kNumbers);
        }
    }
    model.Check(kIds, kSites, kDevices, kNumbers);
    const std::vector<Ref<CCameraElement>> taken = index.TakeAll();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_FALSE(index.Find(taken.empty() ? 0 : taken.front()->GetID()));
}

TEST_F(CElementIndexTest, RoomMadeAheadKeepsEveryFind) {
    // A number a camera, so that the table of their keys is sized ahead too.
    constexpr ID kIds = 1200;
    CElementIndex<CCameraElement> index;
    CIndexModel model(index);
    const auto fields = [](ID id) { return FieldsStruct{id % 3, id % 4, static_cast<std::uint32_t>(id)}; };
    index.Reserve(500);  // nothing held: the entries and places alone
    for (ID id = 0; id < 300; ++id) {
        model.Insert(id, fields(id));
    }
    index.Reserve(900);  // the keys per element known by now
    model.Check(kIds, 3, 4, kIds);
    for (ID id = 300; id < kIds; ++id) {
        model.Insert(id, fields(id));
        if (id == 700) {
            index.Reserve(std::size_t{1} << 30);  // far more than ever comes
        }
    }
    for (ID id = 0; id < kIds; id += 3) {
        model.Erase(id);
    }
    model.Check(kIds, 3, 4, kIds);
}

}  // namespace
}  // namespace StoreTest
