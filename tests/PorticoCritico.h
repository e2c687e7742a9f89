#pragma once
// The sway buckling load of each column of a portal on fixed bases, both columns loaded alike at
// their heads, the beam without axial force, with G = (Ic/h)/(Ib/b): x = h·√(P/E·Ic) is the root
// in (π/2, π) of tan x = −G·x/6 (the beam bent in double curvature resists each head's turn by
// 6·E·Ib/b; the sway equation of the alignment charts, exact for this portal), found by
// bisection. G = 0 gives π²·E·Ic/h², the column held against turning at its head; G without
// bound π²·E·Ic/4h², the cantilever.
#include <cmath>

inline double CargaCriticaPortico(double G, double EIc, double h) {
    const double pi = std::acos(-1.0);
    double a = pi / 2, b = pi;
    for (int i = 0; i < 200; ++i) {
        const double x = 0.5 * (a + b);
        (6 * std::sin(x) + G * x * std::cos(x) > 0 ? a : b) = x;
    }
    const double x = 0.5 * (a + b);
    return x * x * EIc / (h * h);
}
