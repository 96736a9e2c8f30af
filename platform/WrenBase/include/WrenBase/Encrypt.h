#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).

#include <cstddef>
#include <string>
#include <vector>

namespace Wren {
namespace Base {
namespace Encrypt {

// Empty input gives empty output.
std::string Base64Encode(const void* data, size_t size);
std::string Base64Encode(const std::string& data);
std::string Base64Encode(const std::vector<unsigned char>& data);

// Decodes padded standard Base64 into out. Returns false, with out empty, for
// a length that is not a multiple of 4, a character outside the alphabet,
// misplaced padding or non-zero padding bits.
bool Base64Decode(const std::string& text, std::string& out);

}  // namespace Encrypt
}  // namespace Base
}  // namespace Wren
