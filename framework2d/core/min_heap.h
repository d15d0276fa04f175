#pragma once
// MinHeap: a binary min-heap of {value, key} entries ordered by key, its array
// taken from a WorkPool. A heap of capacity n holds at most n - 1 entries.
#include <cstdint>

#include "framework2d/core/work_pool.h"

namespace fw2d {

struct HeapItem {
    int32_t value;
    uint32_t key;
};

struct MinHeap {
    uint32_t capacity = 0;
    uint32_t count = 0;
    HeapItem* items = nullptr;
};

int heapCreate(MinHeap& heap, uint32_t n, WorkPool& pool);
int heapPush(MinHeap& heap, uint32_t key, int32_t value);
int heapPop(MinHeap& heap);
// The value of the smallest entry, removed; -1 when empty.
int32_t heapPopValue(MinHeap& heap);

} // namespace fw2d
