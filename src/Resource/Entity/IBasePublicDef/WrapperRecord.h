#pragma once
// Wrapper records: the classes through which plain records cross the boundary
// to the other plug-ins (and between the parts of this library).
//
// A wrapper is named after its record with a C in front (CElementCount around
// ElementCount) and is a handle to one shared record:
//   CFoo(std::shared_ptr<Foo>)  shares that record; an empty pointer gets a new
//                               default record, so a wrapper always holds one;
//   CFoo()                      holds a new record with the record's defaults;
//   CFoo(const Foo&)            holds a new copy of the given record;
//   copying a CFoo              shares the record, as copying the pointer would;
//                               write CFoo(*other.GetDataPtr()) for a copy;
//   GetDataPtr()                returns the shared pointer itself (for a
//                               record held in place, one that shares the
//                               record's block; see InPlaceTag).
// Setters write into the shared record, so every holder sees the change; a
// record handed to another thread should therefore be a copy. Nothing here
// locks.
//
// A wrapper is a few lines:
//
//   class CElementCount : public CWrapperRecord<ElementCount> {
//   public:
//       using CWrapperRecord::CWrapperRecord;
//       INVENTORY_RECORD_FIELD(online_num)
//       INVENTORY_RECORD_FIELD(total_num)
//   };
//
// The accessor macros take the field's type from the record, so a wrapper
// cannot disagree with its record. Getters are const; setters take the value
// by const reference and are callable only on a modifiable wrapper (&).

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Inventory {

template <typename Record>
class CWrapperRecord {
public:
    using RecordType = Record;
    using RecordPtr = std::shared_ptr<Record>;

    CWrapperRecord() : m_record(std::make_shared<Record>()) {}
    explicit CWrapperRecord(RecordPtr record)
        : m_record(record ? std::move(record) : std::make_shared<Record>()) {}
    explicit CWrapperRecord(const Record& record) : m_record(std::make_shared<Record>(record)) {}

    // A copy shares the record. No move operations: a moved-from wrapper would
    // hold no record.
    CWrapperRecord(const CWrapperRecord& other) : m_record(other.GetDataPtr()) {}
    CWrapperRecord& operator=(const CWrapperRecord& other) {
        RecordPtr record = other.GetDataPtr();
        // A wrapper in place given a record of its own block (its own record
        // back, or a saved copy of it) must not own that block, which would
        // then never be freed: it points at the record as it did.
        const std::shared_ptr<const void> block = OwnerOfRecord();
        if (block && !record.owner_before(block) && !block.owner_before(record)) {
            m_record = RecordPtr(RecordPtr(), record.get());
        } else {
            m_record = std::move(record);
        }
        return *this;
    }
    virtual ~CWrapperRecord() = default;

    RecordPtr GetDataPtr() const {
        if (m_record.use_count() != 0) {
            return m_record;
        }
        return RecordPtr(OwnerOfRecord(), m_record.get());  // a record in place: see below
    }

protected:
    // A wrapper whose record lives in one block with the wrapper itself (a
    // notice made in a single allocation). The wrapper cannot own its own
    // block, so it points at the record without owning it, and the pointer
    // that leaves it (GetDataPtr, a copy of the wrapper) shares the owner that
    // OwnerOfRecord() names: what leaves keeps the record alive as always.
    struct InPlaceTag {};
    CWrapperRecord(InPlaceTag, Record& record) : m_record(std::shared_ptr<Record>(), &record) {}
    // The owner of a record in place; only such a wrapper overrides it.
    virtual std::shared_ptr<const void> OwnerOfRecord() const { return nullptr; }

    Record& Data() { return *m_record; }
    const Record& Data() const { return *m_record; }

private:
    RecordPtr m_record;
};

// A record and its wrapper in one block: one allocation instead of two, for
// records made by the thousand (a notice carried by its task, a step of an
// element's area path). The wrapper cannot own the block it lives in, so it
// points at its record without owning it, and what leaves it (GetDataPtr, a
// copy of the wrapper) shares the block's owner: the record stays shared and
// alive exactly as a record of its own would.
template <typename Wrapper>
class CWrappedInPlace {
public:
    using Record = typename Wrapper::RecordType;

    // The record made from `args`.
    template <typename... Args>
    explicit CWrappedInPlace(Args&&... args) : m_record(std::forward<Args>(args)...) {}
    CWrappedInPlace(const CWrappedInPlace&) = delete;
    CWrappedInPlace& operator=(const CWrappedInPlace&) = delete;

    // The record, to be filled before the block is shared.
    Record& RecordToFill() { return m_record; }

    // The block's wrapper, sharing `block`'s ownership; once per block.
    static std::shared_ptr<Wrapper> Share(std::shared_ptr<CWrappedInPlace> block) {
        CInPlace& wrapper = block->m_wrapper;
        wrapper.m_owner = block;
        return std::shared_ptr<Wrapper>(std::move(block), &wrapper);
    }

private:
    class CInPlace final : public Wrapper {
    public:
        explicit CInPlace(Record& record) : Wrapper(typename Wrapper::InPlaceTag{}, record) {}

    private:
        friend class CWrappedInPlace;
        // A weak reference, as the block holds this wrapper.
        std::shared_ptr<const void> OwnerOfRecord() const override { return m_owner.lock(); }
        std::weak_ptr<const void> m_owner;
    };

    Record m_record;
    CInPlace m_wrapper{m_record};
};

namespace details {

// Copies the record of `wrapper` into `target`; an empty pointer leaves
// `target` as it was and gives false.
template <typename Record, typename Wrapper>
bool CopyRecordFrom(Record& target, const std::shared_ptr<Wrapper>& wrapper) {
    static_assert(std::is_same<typename Wrapper::RecordType, Record>::value,
                  "wrapper of another record");
    if (!wrapper) {
        return false;
    }
    target = *wrapper->GetDataPtr();
    return true;
}

// Appends to `out` (a vector or a list of wrapper pointers) one new
// wrapper around a copy of each record.
template <typename Wrappers, typename Records>
void AppendWrappedCopies(const Records& records, Wrappers& out) {
    using Wrapper = typename Wrappers::value_type::element_type;
    if constexpr (std::is_same<Wrappers, std::vector<std::shared_ptr<Wrapper>>>::value) {
        out.reserve(out.size() + records.size());
    }
    for (const auto& record : records) {
        out.push_back(std::make_shared<Wrapper>(record));
    }
}

// Appends to `records` a copy of the record of each wrapper of `wrappers`
// (a vector or a list of wrapper pointers); empty pointers are skipped.
template <typename Wrappers, typename Records>
void AppendRecordCopies(const Wrappers& wrappers, Records& records) {
    for (const auto& wrapper : wrappers) {
        if (wrapper) {
            records.push_back(*wrapper->GetDataPtr());
        }
    }
}

}  // namespace details

}  // namespace Inventory

// --- Accessor pairs, one per field -------------------------------------------

// Getter returning the value (numbers, flags, enumerations, texts as copies,
// lists of the copy form) and setter replacing it, under the given names.
#define INVENTORY_RECORD_ACCESSORS(field, getter, setter)                        \
    decltype(RecordType::field) getter() const { return this->Data().field; }   \
    void setter(const decltype(RecordType::field)& value) & { this->Data().field = value; }

// Getter of the out form: replaces the content of the caller's container.
#define INVENTORY_RECORD_OUT_ACCESSORS(field, getter, setter)                                  \
    void getter(decltype(RecordType::field)& out) const { out = this->Data().field; }           \
    void setter(const decltype(RecordType::field)& value) & { this->Data().field = value; }

// GetVal_<field> / SetVal_<field>, value form.
#define INVENTORY_RECORD_FIELD(field) \
    INVENTORY_RECORD_ACCESSORS(field, GetVal_##field, SetVal_##field)

// GetVal_<field>(out) / SetVal_<field>, out form.
#define INVENTORY_RECORD_OUT_FIELD(field) \
    INVENTORY_RECORD_OUT_ACCESSORS(field, GetVal_##field, SetVal_##field)

// Get<field> / Set<field>, value form (the physical-search records).
#define INVENTORY_RECORD_GETSET(field) INVENTORY_RECORD_ACCESSORS(field, Get##field, Set##field)

// A field holding another record by value: the getter returns a new wrapper
// around a copy; the setter copies the given wrapper's record in (an empty
// pointer changes nothing).
#define INVENTORY_RECORD_WRAPPED_FIELD(Wrapper, field)                                        \
    static_assert(std::is_same<Wrapper::RecordType, decltype(RecordType::field)>::value,      \
                  #Wrapper " does not wrap the record of " #field);                           \
    std::shared_ptr<Wrapper> GetVal_##field() const {                                         \
        return std::make_shared<Wrapper>(this->Data().field);                                 \
    }                                                                                         \
    void SetVal_##field(const std::shared_ptr<Wrapper>& wrapper) & {                          \
        ::Inventory::details::CopyRecordFrom(this->Data().field, wrapper);                    \
    }
