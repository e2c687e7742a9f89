#pragma once
// This process's processor time to the nanosecond, and the best of a few runs of a piece of work
// by it: the figure the other loads of a shared machine disturb least.
#include <algorithm>
#include <ctime>

namespace bench {

inline double TempoDeProcessador() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

template <class F> double Melhor(F&& f, int vezes) {
    double melhor = 1e30;
    for (int i = 0; i < vezes; ++i) {
        const double t0 = TempoDeProcessador();
        f();
        melhor = std::min(melhor, TempoDeProcessador() - t0);
    }
    return melhor;
}

} // namespace bench
