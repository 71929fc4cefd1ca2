#pragma once
// How many threads the native build compresses on by default.
namespace ostrel {

// The processors this process may run on (its affinity), at least 1.
unsigned UsableCores();

}  // namespace ostrel
