// Preloaded into the program under test: counts its presents in the file MERRY_PRESENT_COUNT
// names, so that a test can say how far a show that ended before a check had come. The count is a
// shared mapping of the file, kept up to date with no system call per present.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

struct SDL_Renderer;

namespace {

std::atomic<uint64_t>* mapCount() {
    const char* path = std::getenv("MERRY_PRESENT_COUNT");
    if (path == nullptr) return nullptr;
    const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return nullptr;
    void* mapped = ftruncate(fd, sizeof(uint64_t)) == 0
                       ? mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                       : MAP_FAILED;
    close(fd);
    return mapped == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(mapped);
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const Present next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static std::atomic<uint64_t>* const count = mapCount();
    next(renderer);
    if (count != nullptr) count->fetch_add(1, std::memory_order_relaxed);
}
