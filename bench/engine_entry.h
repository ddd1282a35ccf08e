// The one entry point of an engine built as a shared object by compare_engines.sh: plain C, so
// the benchmark can look it up with dlsym and hold engines of two commits side by side.

#ifndef SUDOKU_BENCH_ENGINE_ENTRY_H_
#define SUDOKU_BENCH_ENGINE_ENTRY_H_

extern "C" {

// Solves `digits81` (81 characters '0'-'9', row-major) with that commit's solve() and writes the
// grid solve() leaves to `out81` (81 characters, not terminated). Returns 1 iff solved.
// `nodes`, if not null, receives solve()'s node count.
typedef int EngineSolve(const char* digits81, char* out81, unsigned long long* nodes);

__attribute__((visibility("default"))) EngineSolve engine_solve;
}

#endif  // SUDOKU_BENCH_ENGINE_ENTRY_H_
