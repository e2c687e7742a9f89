#pragma once
// The wind tests' own reckoning of the inside pressure, apart from the library's.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// The inside coefficient x that balances the flow through the openings (area, Cpe):
// sum A sign(Cpe - x) sqrt|Cpe - x| = 0. The sum falls as x grows, so halving between the
// smallest and the largest Cpe closes on its one root.
inline double CpiDoBalanco(const std::vector<std::pair<double, double>>& aberturas) {
    double baixo = aberturas.front().second, alto = baixo;
    for (auto [area, cpe] : aberturas) {
        baixo = std::min(baixo, cpe);
        alto = std::max(alto, cpe);
    }
    for (int i = 0; i < 200; ++i) {
        const double x = (baixo + alto) / 2;
        double soma = 0;
        for (auto [area, cpe] : aberturas)
            soma += (cpe >= x ? area : -area) * std::sqrt(std::fabs(cpe - x));
        (soma > 0 ? baixo : alto) = x;
    }
    return (baixo + alto) / 2;
}
