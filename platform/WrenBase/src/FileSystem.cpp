#include "WrenBase/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>

namespace Wren {
namespace Base {
namespace FileSystem {

struct FileObject {
    int descriptor = -1;
};

namespace {

struct ExePathOverride {
    std::mutex mutex;
    std::optional<std::string> path;
};

ExePathOverride& TheExePathOverride() {
    // Leaked on purpose: platform state outlives static destruction.
    static ExePathOverride* state = new ExePathOverride();
    return *state;
}

std::optional<std::string> RealExePath() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path) {
        return std::nullopt;
    }
    return std::string(path, static_cast<size_t>(length));
}

}  // namespace

FileHandle OpenFile(const std::string& path, int access, int flags) {
    if (access != kAccessRead || (flags & ~kOpenExisting) != 0) {
        return nullptr;
    }
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    FileObject* file = new (std::nothrow) FileObject{descriptor};
    if (file == nullptr) {
        close(descriptor);
    }
    return file;
}

int64_t FileStat(FileHandle file) {
    struct stat info {};
    if (file == nullptr || fstat(file->descriptor, &info) != 0) {
        return -1;
    }
    return static_cast<int64_t>(info.st_size);
}

int64_t ReadFile(FileHandle file, void* buffer, size_t size) {
    if (file == nullptr || (buffer == nullptr && size != 0)) {
        return -1;
    }
    auto* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = read(file->descriptor, bytes + done, size - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break;  // end of file
        }
        done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
}

void CloseFile(FileHandle file) {
    if (file == nullptr) {
        return;
    }
    close(file->descriptor);
    delete file;
}

bool GetCurExePath(char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) {
        return false;
    }
    buffer[0] = '\0';
    std::optional<std::string> path;
    {
        ExePathOverride& state = TheExePathOverride();
        std::lock_guard<std::mutex> lock(state.mutex);
        path = state.path;
    }
    if (!path) {
        path = RealExePath();
    }
    if (!path || path->empty() || path->size() >= size) {
        return false;  // never hand out a cut path
    }
    std::memcpy(buffer, path->c_str(), path->size() + 1);
    return true;
}

void SetCurExePathForTest(const std::string& path) {
    ExePathOverride& state = TheExePathOverride();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.path = path;
}

void ClearCurExePathForTest() {
    ExePathOverride& state = TheExePathOverride();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.path.reset();
}

}  // namespace FileSystem
}  // namespace Base
}  // namespace Wren
