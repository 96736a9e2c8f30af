// The area buffer on its own: any mix of additions (mostly in runs of one
// area and type, as a download makes them), removals and clearings agrees
// with a plain model, for what each addition answers and for every list.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "Resource/Entity/Logical/ElementStoreAreaBuffer.h"
#include "Resource/Entity/Logical/ElementStoreKinds.h"
#include "StoreFixture.h"

namespace StoreTest {
namespace {

using Inventory::CElementAreaBuffer;
using Type = comm_method::ResourceType;
using Kind = Inventory::ElementStoreKind<Inventory::CCameraElement>;

class CAreaBufferTest : public CStoreTest {};

class CAreaBufferModel {
public:
    explicit CAreaBufferModel(CElementAreaBuffer& buffer) : m_buffer(buffer) {}

    void Add(ID area, Type type, ID id) {
        std::vector<ID>* const open = Find(area, type);
        CElementAreaBuffer::AddResult expected = CElementAreaBuffer::AddResult::kAppended;
        if (open == nullptr) {
            expected = CElementAreaBuffer::AddResult::kOpenedList;
            m_lists[{area, type}].push_back(id);
        } else if (std::find(open->begin(), open->end(), id) != open->end()) {
            expected = CElementAreaBuffer::AddResult::kAlreadyListed;
        } else {
            open->push_back(id);
        }
        const Wren::Base::CScopedRefptr<Inventory::CElement> element(Kind::New(Camera(id, 0, area, id)));
        EXPECT_EQ(m_buffer.Add(area, type, element), expected) << "area " << area << " type " << type << " id " << id;
    }
    void Remove(ID area, Type type, ID id) {
        std::vector<ID>* const open = Find(area, type);
        const auto place = open == nullptr ? std::vector<ID>::iterator() : std::find(open->begin(), open->end(), id);
        const bool listed = open != nullptr && place != open->end();
        if (listed) {
            open->erase(place);
        }
        EXPECT_EQ(m_buffer.Remove(area, type, id), listed) << "area " << area << " id " << id;
    }
    void Clear() {
        m_buffer.Clear();
        m_lists.clear();
    }
    void Check(const std::vector<ID>& areas, const std::vector<Type>& types) const {
        for (const ID area : areas) {
            for (const Type type : types) {
                std::vector<CElementAreaBuffer::ElementRef> copy;
                const auto found = m_lists.find({area, type});
                ASSERT_EQ(m_buffer.Copy(area, type, copy), found != m_lists.end()) << "area " << area;
                std::vector<ID> ids;
                for (const auto& element : copy) {
                    ids.push_back(element->GetID());
                }
                EXPECT_EQ(ids, found == m_lists.end() ? std::vector<ID>() : found->second) << "area " << area;
                EXPECT_EQ(m_buffer.Count(area, type), ids.size());
            }
        }
    }

private:
    std::vector<ID>* Find(ID area, Type type) {
        const auto found = m_lists.find({area, type});
        return found == m_lists.end() ? nullptr : &found->second;
    }

    CElementAreaBuffer& m_buffer;
    std::map<std::pair<ID, Type>, std::vector<ID>> m_lists;  // opened lists, entry order
};

TEST_F(CAreaBufferTest, RunsRemovalsAndClearingsAgreeWithAModel) {
    const std::vector<ID> areas = {1, 2, 3};
    const std::vector<Type> types = {comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_DOOR};
    CElementAreaBuffer buffer;
    CAreaBufferModel model(buffer);
    std::mt19937 random(29);
    ID area = 1;
    Type type = types[0];
    for (int step = 0; step < 4000; ++step) {
        const unsigned int dice = random() % 100;
        if (dice < 25) {  // the run moves to another list
            area = areas[random() % areas.size()];
            type = types[random() % types.size()];
        }
        const ID id = 1 + random() % 40;
        if (dice == 99) {
            model.Clear();
        } else if (dice >= 80) {
            model.Remove(areas[random() % areas.size()], types[random() % types.size()], id);
        } else {
            model.Add(area, type, id);
        }
        if (step % 100 == 0) {
            model.Check(areas, types);
        }
    }
    model.Check(areas, types);

    // After a clearing the list the last run added to opens anew.
    model.Add(2, types[1], 7);
    model.Clear();
    model.Add(2, types[1], 7);
    model.Add(2, types[1], 7);
    model.Check(areas, types);
}

}  // namespace
}  // namespace StoreTest
