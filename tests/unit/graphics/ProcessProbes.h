// What the operating system says of this process: how much it has read, which pages are in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include <optional>

// Bytes this process has read from files so far; nothing where the system does not count them.
std::optional<uint64_t> BytesRead();
size_t PageSize();
// Pages of [P, P + Bytes) that are backed by memory now.
size_t ResidentPages(const void* P, uint64_t Bytes);
