#pragma once
// Read access to files through handles, and the running executable's path.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Wren {
namespace Base {
namespace FileSystem {

// Opaque open file.
struct FileObject;
using FileHandle = FileObject*;

// OpenFile access bits and flags. Only reading is offered.
constexpr int kAccessRead = 0x1;
constexpr int kOpenExisting = 0x1000;

// Size of the path buffer the callers hand to GetCurExePath.
constexpr size_t kPathBufferSize = 260;

// Opens an existing regular file for reading: OpenFile(path, kAccessRead,
// kOpenExisting). Returns null when the file cannot be opened, is not a
// regular file, or other access is asked for.
FileHandle OpenFile(const std::string& path, int access, int flags);

// The file's size in bytes, or -1.
int64_t FileStat(FileHandle file);

// Reads up to size bytes, fewer only at the end of the file. Returns the
// number read, or -1.
int64_t ReadFile(FileHandle file, void* buffer, size_t size);

// Closes the handle; null is accepted.
void CloseFile(FileHandle file);

struct FileCloser {
    void operator()(FileHandle file) const { CloseFile(file); }
};
using ScopedFile = std::unique_ptr<FileObject, FileCloser>;

// Writes the running executable's path, terminated, into buffer. A path that
// does not fit (size - 1 characters at most) is not cut: the call fails and
// buffer holds "". Also fails when the path cannot be found.
bool GetCurExePath(char* buffer, size_t size);

// Test hook: GetCurExePath reports this path instead of the real one.
void SetCurExePathForTest(const std::string& path);
void ClearCurExePathForTest();

}  // namespace FileSystem
}  // namespace Base
}  // namespace Wren
