/*
 * Multiplies page count by page size as doubles, which keeps the product from overflowing a long.
 */
#include "platform/base/SystemMemory.h"

#include <unistd.h>

double PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageBytes = sysconf(_SC_PAGESIZE);
  return pages > 0 && pageBytes > 0 ? static_cast<double>(pages) * static_cast<double>(pageBytes) : 0.0;
}
