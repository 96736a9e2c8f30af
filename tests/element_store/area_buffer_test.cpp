// The area buffer on its own: any mix of additions (mostly in runs of one
// area and type, as a download makes them), replacements, removals and
// clearings agrees with a plain model, for what each addition answers and
// for every list, as lists grow past a scan and shrink back.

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
    using ElementRef = CElementAreaBuffer::ElementRef;

    explicit CAreaBufferModel(CElementAreaBuffer& buffer) : m_buffer(buffer) {}

    void Add(ID area, Type type, ID id) {
        Listed* const open = Find(area, type);
        CElementAreaBuffer::AddResult expected = CElementAreaBuffer::AddResult::kAppended;
        const ElementRef element = Make(area, id);
        if (open == nullptr) {
            expected = CElementAreaBuffer::AddResult::kOpenedList;
            m_lists[{area, type}].emplace_back(id, element);
        } else if (PlaceOf(*open, id) != open->end()) {
            expected = CElementAreaBuffer::AddResult::kAlreadyListed;
        } else {
            open->emplace_back(id, element);
        }
        EXPECT_EQ(m_buffer.Add(area, type, element), expected) << "area " << area << " type " << type << " id " << id;
    }
    // Replaces the listed element of that id by a new one, or (`listedOne`
    // false) asks with another element of the id, which changes nothing.
    void Replace(ID area, Type type, ID id, bool listedOne) {
        Listed* const open = Find(area, type);
        const auto place = open == nullptr ? Listed::iterator() : PlaceOf(*open, id);
        const bool listed = open != nullptr && place != open->end();
        const ElementRef from = listed && listedOne ? place->second : Make(area, id);
        const ElementRef to = Make(area, id);
        if (listed && listedOne) {
            place->second = to;
        }
        m_buffer.ReplaceListed(area, type, from, to);
    }
    void Remove(ID area, Type type, ID id) {
        Listed* const open = Find(area, type);
        const auto place = open == nullptr ? Listed::iterator() : PlaceOf(*open, id);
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
                std::vector<ElementRef> copy;
                const auto found = m_lists.find({area, type});
                ASSERT_EQ(m_buffer.Copy(area, type, copy), found != m_lists.end()) << "area " << area;
                std::vector<ElementRef> expected;
                if (found != m_lists.end()) {
                    for (const auto& listed : found->second) {
                        expected.push_back(listed.second);
                    }
                }
                // The very elements (not only their ids), in entry order.
                EXPECT_EQ(copy, expected) << "area " << area << " type " << type;
                EXPECT_EQ(m_buffer.Count(area, type), expected.size());
            }
        }
    }

private:
    using Listed = std::vector<std::pair<ID, ElementRef>>;  // entry order

    static ElementRef Make(ID area, ID id) { return ElementRef(Kind::New(Camera(id, 0, area, id))); }
    static Listed::iterator PlaceOf(Listed& list, ID id) {
        return std::find_if(list.begin(), list.end(), [id](const auto& listed) { return listed.first == id; });
    }
    Listed* Find(ID area, Type type) {
        const auto found = m_lists.find({area, type});
        return found == m_lists.end() ? nullptr : &found->second;
    }

    CElementAreaBuffer& m_buffer;
    std::map<std::pair<ID, Type>, Listed> m_lists;  // opened lists
};

TEST_F(CAreaBufferTest, RunsReplacementsRemovalsAndClearingsAgreeWithAModel) {
    const std::vector<ID> areas = {1, 2, 3};
    const std::vector<Type> types = {comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_DOOR};
    CElementAreaBuffer buffer;
    CAreaBufferModel model(buffer);
    std::mt19937 random(29);
    ID area = 1;
    Type type = types[0];
    for (int step = 0; step < 6000; ++step) {
        const unsigned int dice = random() % 100;
        // Phases that mostly add and mostly remove: lists outgrow a scan
        // and come back to one.
        const unsigned int removals = (step / 500) % 2 == 0 ? 80 : 40;
        if (dice < 25) {  // the run moves to another list
            area = areas[random() % areas.size()];
            type = types[random() % types.size()];
        }
        const ID id = 1 + random() % 40;
        if (dice == 99 && random() % 4 == 0) {
            model.Clear();
        } else if (dice >= 94) {
            model.Replace(area, type, id, dice % 2 == 0);
        } else if (dice >= removals) {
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
