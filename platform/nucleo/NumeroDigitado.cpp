#include "NumeroDigitado.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "Numeros.h"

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

std::string RecusaNumeroDigitado(std::string_view campo, std::string_view texto, bool inteiro) {
    std::optional<double> v;
    if (!inteiro) {
        v = plat::LerRealEstrito(texto);
    } else if (const std::optional<long long> i = plat::LerInteiroEstrito(texto);
               i && *i >= -2147483648LL && *i <= 2147483647LL) {
        v = static_cast<double>(*i);
    }
    const std::string prefixo = "No item '" + std::string(campo) + "' o valor \"" + std::string(texto) + "\" ";
    if (!v) return prefixo + (inteiro ? "não é um número inteiro." : "não é um número.");
    // The model keeps single precision: past it a value would be infinite, or nothing.
    const float f = static_cast<float>(*v);
    if (!std::isfinite(f) || (*v != 0 && f == 0)) return prefixo + "está fora dos limites.";
    return {};
}
