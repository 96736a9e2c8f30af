#pragma once
// The shape caches of documents that are done, for the views of the next
// documents. A cache's shapes own their names and fit objects by them alone,
// so they serve any document; handed on, a cache finds the shapes of a run
// of answers of one kind at once instead of making them again on fresh
// memory. Every member may be called from any thread.

#include <cstddef>
#include <memory>

#include "ObjectShape.h"

namespace Wirelink {
namespace details {

// A cache that a document done with gave back, or a new one; null when
// there is no memory for one.
std::unique_ptr<CShapeCache> TakeShapeCache() noexcept;

// Keeps `cache` for the next document (freed when enough are kept).
void KeepShapeCache(std::unique_ptr<CShapeCache> cache) noexcept;

// Frees the caches kept.
void ReleaseShapeCaches() noexcept;

// How many are kept, for tests.
std::size_t SpareShapeCaches() noexcept;

}  // namespace details
}  // namespace Wirelink
