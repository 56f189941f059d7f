// What the operating system tells about this machine's memory.
#pragma once

// Bytes of physical memory in this machine; 0 when the system does not say.
double PhysicalMemoryBytes();
