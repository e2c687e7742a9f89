#include "NumeroDigitado.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

long double TextoParaNumero(std::string_view texto) {
    if (texto.empty()) return 0;
    bool temDigito = false;
    for (const char c : texto) {
        if (c >= '0' && c <= '9')
            temDigito = true;
        else if (c != '.' && c != '-' && c != 'e' && c != 'E' && c != '+')
            return 0;
    }
    if (!temDigito) return 0;

    // The whole text must be one number: [sign] mantissa [exponent], as the specified platform's
    // float conversion accepts it. from_chars ignores the locale and takes no leading '+'.
    std::string_view resto = texto;
    if (resto.front() == '+') {
        resto.remove_prefix(1);
        if (resto.empty() || resto.front() == '+' || resto.front() == '-') return 0;
    }
    long double valor = 0;
    const auto [fim, erro] = std::from_chars(resto.data(), resto.data() + resto.size(), valor);
    if (erro != std::errc() || fim != resto.data() + resto.size() || !std::isfinite(valor)) return 0;
    return valor;
}

float TextoParaFloat(std::string_view texto) {
    const long double valor = TextoParaNumero(texto);
    // A typed number beyond the range of a float is refused like any other bad text.
    if (std::fabs(valor) > std::numeric_limits<float>::max()) return 0;
    return static_cast<float>(valor);
}

char FiltrarTeclaNumerica(char tecla) {
    if ((tecla >= '0' && tecla <= '9') || tecla == '.' || tecla == '-' || tecla == 8) return tecla;
    return 0;
}
