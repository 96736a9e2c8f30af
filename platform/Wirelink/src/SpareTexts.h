#pragma once
// The texts of large documents (answer pages), kept once their document is
// done for the next large answer to be received into.
//
// An answer's text is heap memory of the thread that received it; through
// the heap alone, page after page takes fresh memory, which the system must
// map and zero first. A text kept here goes to the next answer of about its
// size, whichever thread receives it, so that a run of pages writes the same
// memory again. Every member may be called from any thread.

#include <cstddef>
#include <string>

namespace Wirelink {
namespace details {

// Texts shorter than this are never kept, nor texts of more than kMaxKept
// bytes: one huge answer must not stay resident.
constexpr std::size_t kMinSpareText = 64 * 1024;
constexpr std::size_t kMaxSpareText = 8 * 1024 * 1024;
// The room of a text that could be kept is whole granules.
constexpr std::size_t kSpareTextGranule = 256 * 1024;

// An empty text with room for `capacity` bytes: the smallest spare that has
// it, else a new one (of whole granules, for a text that could be kept).
// Less room (or none) when memory ran out.
std::string RoomForText(std::size_t capacity) noexcept;

// Keeps `text`'s memory as a spare when its room is within the sizes kept
// (when that makes too many, the smallest goes); frees it otherwise.
void KeepSpareText(std::string&& text) noexcept;

// Frees the spare texts.
void ReleaseSpareTexts() noexcept;

// The room of the spare texts, for tests and diagnostics.
std::size_t SpareTextBytes() noexcept;

}  // namespace details
}  // namespace Wirelink
