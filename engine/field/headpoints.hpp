// Heads of one layer at many independent points, on several threads.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace engine {

// heads[i] = HeadAtD(layer, points[i]) for i below the shorter of the two spans, bit for bit, on
// `threads` threads (0: the CPUs this process may run on). Each point is evaluated whole by one
// thread, so the values do not depend on the thread count; the evaluation counter advances as for
// the serial loop.
// progress(done), when given, is called on the calling thread only, with the points finished so far.
// Runs serially where a point could end in the fatal stop (a layer with a zero conductivity or
// thickness) or the layer has variable density. What the families write while the field is
// evaluated is thread_local (each face says so in its Field section).
void HeadAtPoints(std::int32_t layer, std::span<const std::complex<double>> points, std::span<double> heads,
                  int threads, const std::function<void(std::size_t)>& progress = {});

// The thread count HeadAtPoints uses for `threads`: for 0 the number of CPUs this process may run on
// (its affinity mask), at least 1.
int FieldThreadCount(int threads);

}  // namespace engine
