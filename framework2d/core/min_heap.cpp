/*
 * Keeps the smallest key at items[0] of an array laid out as a binary tree, where entry i has its
 * parent at (i - 1) / 2. A push moves larger parents down; a pop moves the last entry down from
 * the root. The array belongs to the pool, so a heap must not be used after that pool is reset or
 * freed.
 */
#include "framework2d/core/min_heap.h"

namespace fw2d {

int heapCreate(MinHeap& heap, uint32_t n, WorkPool& pool)
{
    // Cleared first, so a failed allocation leaves capacity 0, which heapPush refuses.
    heap.capacity = 0;
    heap.count = 0;
    heap.items = poolAllocArray<HeapItem>(pool, n);
    if (!heap.items)
        return 0;
    heap.capacity = n;
    return 1;
}

int heapPush(MinHeap& heap, uint32_t key, int32_t value)
{
    // A heap that was never created, or is full, takes nothing.
    if (heap.capacity == 0 || heap.count + 1 >= heap.capacity)
        return 0;
    uint32_t i = heap.count;
    while (i > 0) {
        uint32_t parent = (i - 1) / 2;
        if (key >= heap.items[parent].key)
            break;
        heap.items[i] = heap.items[parent];
        i = parent;
    }
    heap.items[i] = HeapItem{value, key};
    ++heap.count;
    return 1;
}

int heapPop(MinHeap& heap)
{
    if (heap.count == 0)
        return 0;
    --heap.count;
    // Held aside while smaller children move up, then written where no child is smaller.
    HeapItem last = heap.items[heap.count];
    uint32_t b = 0;
    for (;;) {
        uint32_t l = 2 * b + 1;
        uint32_t r = 2 * b + 2;
        // Without a right child at most one leaf is left below, so one comparison ends the
        // descent.
        if (r >= heap.count) {
            if (l < heap.count && heap.items[l].key < last.key) {
                heap.items[b] = heap.items[l];
                heap.items[l] = last;
            } else {
                heap.items[b] = last;
            }
            return 1;
        }
        uint32_t child = heap.items[l].key < heap.items[r].key ? l : r;
        if (heap.items[child].key >= last.key) {
            heap.items[b] = last;
            return 1;
        }
        heap.items[b] = heap.items[child];
        b = child;
    }
}

int32_t heapPopValue(MinHeap& heap)
{
    if (heap.count == 0)
        return -1;
    int32_t value = heap.items[0].value;
    heapPop(heap);
    return value;
}

} // namespace fw2d
