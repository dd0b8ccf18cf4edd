// Memory blocks: zero-filled, addressed by int64_t, freed when the runtime closes.
#include <new>

#include "media/media.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"

namespace media {
namespace runtime {
namespace {

constexpr int64_t kMaxBlockSize = int64_t(1) << 30;

}  // namespace

// Finds the first block starting beyond the address and steps back one. With blocks at 1000 (size
// 100) and 2000, address 1050 gives the first with offset 50; 1100 is one past its end and gives
// nullptr.
const MemoryBlock* blockHolding(int64_t address, int64_t* offset) {
    auto& blocks = state().blocks;
    auto it = blocks.upper_bound(uintptr_t(address));
    if (it == blocks.begin()) return nullptr;
    --it;
    uintptr_t into = uintptr_t(address) - it->first;
    if (into >= uintptr_t(it->second.size)) return nullptr;
    *offset = int64_t(into);
    return &it->second;
}

uint8_t* blockRange(int64_t address, int64_t size) {
    int64_t offset = 0;
    const MemoryBlock* block = size >= 0 ? blockHolding(address, &offset) : nullptr;
    // Compares with what is left of the block instead of adding, which could overflow: at offset
    // 60 of 100, size 40 passes and 41 does not.
    if (!block || size > block->size - offset) return nullptr;
    return block->bytes.get() + offset;
}

}  // namespace runtime

int64_t AllocBlock(int64_t size) {
    runtime::Runtime& rt = runtime::state();
    int64_t address = 0;
    if (size > 0 && size <= runtime::kMaxBlockSize) {
        // When memory runs out this gives null instead of throwing, and the caller gets address 0;
        // the trailing () zero-fills the block.
        std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size_t(size)]());
        if (bytes) {
            address = int64_t(reinterpret_cast<uintptr_t>(bytes.get()));
            rt.blocks[uintptr_t(address)] = {std::move(bytes), size, ++rt.blocksAllocated};
        }
    }
    return runtime::traced(runtime::Address{address}, "AllocBlock", size).value;
}

// An address outside the blocks is ignored; only the low byte is kept, so 300 stores 44.
void PutByte(int64_t address, int64_t value) {
    runtime::trace("PutByte", runtime::Address{address}, value);
    if (uint8_t* byte = runtime::blockRange(address, 1)) *byte = uint8_t(value);
}

}  // namespace media
