// On x86-64 the pair loops are compiled for several vector units and the
// widest one present is chosen at load time. SSE4.1 is the least that rounds
// up in a vector instruction; without it ceil becomes a call per pair.
#pragma once

#if defined(__x86_64__)
#define DALK_VECTOR_CLONES(...) __attribute__((target_clones(__VA_ARGS__)))
#else
#define DALK_VECTOR_CLONES(...)
#endif
