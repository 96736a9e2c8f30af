#include "SpareShapeCaches.h"

#include <array>
#include <mutex>
#include <new>
#include <utility>

namespace Wirelink {
namespace details {
namespace {

// About as many as documents with views are read at once (a page counted, one
// read in full, one applied, another list's).
constexpr std::size_t kMaxSpare = 4;

class CSpareShapeCaches {
public:
    static CSpareShapeCaches& Instance() {
        static CSpareShapeCaches* const spares = new CSpareShapeCaches();  // never destroyed: documents may outlive statics
        return *spares;
    }

    std::unique_ptr<CShapeCache> Take() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_count == 0 ? nullptr : std::move(m_caches[--m_count]);
    }

    // The cache back when enough are kept, to be freed after the lock.
    std::unique_ptr<CShapeCache> Keep(std::unique_ptr<CShapeCache> cache) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_count == kMaxSpare) {
            return cache;
        }
        m_caches[m_count++] = std::move(cache);
        return nullptr;
    }

    std::array<std::unique_ptr<CShapeCache>, kMaxSpare> TakeAll() {
        std::array<std::unique_ptr<CShapeCache>, kMaxSpare> all;
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (std::size_t i = 0; i < m_count; ++i) {
            all[i] = std::move(m_caches[i]);
        }
        m_count = 0;
        return all;
    }

    std::size_t Count() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }

private:
    std::mutex m_mutex;
    std::array<std::unique_ptr<CShapeCache>, kMaxSpare> m_caches;
    std::size_t m_count = 0;
};

}  // namespace

std::unique_ptr<CShapeCache> TakeShapeCache() noexcept {
    try {
        if (std::unique_ptr<CShapeCache> kept = CSpareShapeCaches::Instance().Take()) {
            return kept;
        }
        return std::make_unique<CShapeCache>();
    } catch (...) {
        return nullptr;
    }
}

void KeepShapeCache(std::unique_ptr<CShapeCache> cache) noexcept {
    if (!cache) {
        return;
    }
    try {
        cache = CSpareShapeCaches::Instance().Keep(std::move(cache));
    } catch (...) {
        // Not kept: freed below.
    }
}

void ReleaseShapeCaches() noexcept {
    try {
        const auto all = CSpareShapeCaches::Instance().TakeAll();
    } catch (...) {
        // None kept.
    }
}

std::size_t SpareShapeCaches() noexcept {
    try {
        return CSpareShapeCaches::Instance().Count();
    } catch (...) {
        return 0;
    }
}

}  // namespace details
}  // namespace Wirelink
