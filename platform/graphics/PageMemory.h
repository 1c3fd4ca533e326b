// Memory straight from the operating system, in whole pages: the large pixel blocks, and how much the
// system can still give.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of readable and writable memory, or null when the system has none to give.
void* MapPages(size_t Bytes);
void UnmapPages(void* Base, size_t Bytes);
// Advice only: the block is written whole next (huge pages pay), or stays mostly unwritten (they do not).
void AdvisePages(void* Start, size_t Bytes, bool WrittenWhole);
