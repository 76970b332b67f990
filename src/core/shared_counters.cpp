/*
 * Each call returns the same SharedCounters, created on the first call.
 */
#include "core/shared_counters.hpp"

namespace kestrel {

SharedCounters& Counters() {
    static SharedCounters counters;
    return counters;
}

} // namespace kestrel
