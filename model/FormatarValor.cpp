#include "FormatarValor.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "Numeros.h"

namespace {

// Set rarely (settings, project), read by every drawing pass; the lock keeps a reader on
// another thread from seeing a half-copied text.
std::mutex mutexFormato;
std::string formatoModelo;
int decimaisModelo = 2;

} // namespace

void DefinirFormatoValores(std::string_view formato, int decimais) {
    std::lock_guard trava(mutexFormato);
    formatoModelo.assign(formato);
    decimaisModelo = decimais < 0 ? 0 : decimais;
}

std::string FormatoValores() {
    std::lock_guard trava(mutexFormato);
    return formatoModelo;
}

int DecimaisValores() {
    std::lock_guard trava(mutexFormato);
    return decimaisModelo;
}

std::string FormatarValor(double valor) {
    std::string formato;
    int decimais;
    {
        std::lock_guard trava(mutexFormato);
        formato = formatoModelo;
        decimais = decimaisModelo;
    }
    return FormatarValor(valor, formato, decimais);
}

std::string FormatarValor(double valor, std::string_view formato, int decimais) {
    if (valor == 0) return "0";
    decimais = std::max(decimais, 0);
    // Magnitudes: a large negative value is as unreadable in fixed notation as a positive one.
    const double modulo = std::fabs(valor);
    if (modulo > 1e8) return plat::FormatarFloat(valor, "#.##E+0");
    // 1 / 10^d, not 10^-d: the power of a negative exponent lands just above 0.001.
    if (modulo < 1.0 / std::pow(10.0, decimais)) return plat::FormatarFloat(valor, "#.##E-0");
    return plat::FormatarFloat(valor, formato.empty() ? "0.0#" : formato);
}
