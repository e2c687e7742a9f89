/*
 * Loads a table of steel sections from a text file and answers searches on it by name or by
 * family. Carregar checks each line and gathers the profiles in a local list, which replaces the
 * member only once the whole file has passed. Searches and the duplicate check both reduce names
 * with AnalisarNome and compare them with MesmoPerfil, so spelling differences do not matter. The
 * searches return pointers into Perfis_, which the next Carregar invalidates.
 */
#include "CatalogoPerfis.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Arquivos.h"
#include "Texto.h"

namespace {

bool Letra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Digito(char c) { return c >= '0' && c <= '9'; }

// The whole text must be one finite number: "13 kg" fails because parsing stops before the end,
// and "inf" fails the last test. The decimal mark must be a point, whatever the locale.
bool LerNumero(std::string_view texto, double& valor) {
    while (!texto.empty() && (texto.front() == ' ' || texto.front() == '\t'))
        texto.remove_prefix(1);
    while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\t'))
        texto.remove_suffix(1);
    if (texto.empty()) return false;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return erro == std::errc() && fim == texto.data() + texto.size() && std::isfinite(valor);
}

// Empty fields are kept, so "a;;b" gives three and the count exposes a missing column. The views
// point into the caller's text and must not outlive it.
std::vector<std::string_view> Campos(std::string_view linha) {
    std::vector<std::string_view> campos;
    std::size_t inicio = 0;
    for (;;) {
        const std::size_t p = linha.find(';', inicio);
        campos.push_back(linha.substr(inicio, p == std::string_view::npos ? std::string_view::npos : p - inicio));
        if (p == std::string_view::npos) break;
        inicio = p + 1;
    }
    return campos;
}

// Two names are one profile when the family matches and every number agrees to 0.5 %
// ("13" and "13.0", "76.2" and "76.20").
bool MesmoPerfil(const NomePerfil& a, const NomePerfil& b) {
    // A name without numbers matches nothing, not even itself, so the empty result of a failed
    // AnalisarNome never finds a profile.
    if (a.Familia != b.Familia || a.Numeros.size() != b.Numeros.size() || a.Numeros.empty()) return false;
    // The tolerance is taken from a, the catalogue's side in both callers: against 150 it is 0.75,
    // so 150.7 matches and 151 does not. The 1e-9 floor keeps it above zero when a's number is 0.
    for (std::size_t i = 0; i < a.Numeros.size(); ++i)
        if (std::fabs(a.Numeros[i] - b.Numeros[i]) > 0.005 * std::max(std::fabs(a.Numeros[i]), 1e-9)) return false;
    return true;
}

} // namespace

// "w150 x 13,0" gives family "W" and numbers 150 and 13. An unreadable name gives an empty result,
// not a partial one.
NomePerfil AnalisarNome(std::string_view nome) {
    NomePerfil r;
    std::size_t i = 0;
    while (i < nome.size() && nome[i] == ' ')
        ++i;
    while (i < nome.size() && Letra(nome[i]))
        r.Familia += nome[i++];
    r.Familia = plat::MaiusculasAnsi(r.Familia);
    while (i < nome.size()) {
        const char c = nome[i];
        if (Digito(c) || (c == '.' && i + 1 < nome.size() && Digito(nome[i + 1]))) {
            std::string numero;
            while (i < nome.size() && (Digito(nome[i]) || nome[i] == '.' || nome[i] == ',')) {
                // A decimal comma becomes a point, so "1.234,5" turns into "1.234.5", which
                // LerNumero refuses.
                numero += nome[i] == ',' ? '.' : nome[i];
                ++i;
            }
            double v = 0;
            if (!LerNumero(numero, v)) return {};
            r.Numeros.push_back(v);
        } else if (c == ' ' || c == 'x' || c == 'X' || c == '\t') {
            ++i;
        } else {
            return {}; // anything else is not a catalogue name
        }
    }
    return r;
}

bool CatalogoPerfis::Carregar(const std::string& caminho) {
    // Cleared before reading, so a failed reload leaves the catalogue empty, not holding the old
    // profiles.
    Perfis_.clear();
    Erro_.clear();
    std::string conteudo;
    if (!plat::LerArquivoInteiro(caminho, conteudo)) {
        Erro_ = "Catálogo de perfis não encontrado: " + caminho;
        return false;
    }
    std::vector<Perfil> perfis;
    int numeroLinha = 0;
    for (const std::string_view linha : plat::LinhasDoArquivo(conteudo)) {
        // Comments and blank lines count too, so the number in an error message is the line's
        // position in the file.
        ++numeroLinha;
        if (linha.empty() || linha.front() == '#') continue;

        const auto campos = Campos(linha);
        const auto falha = [&](const char* motivo) {
            Erro_ = "Catálogo de perfis danificado (" + caminho + ", linha " + std::to_string(numeroLinha) +
                    "): " + motivo;
            return false;
        };
        if (campos.size() != 22) return falha("a linha não tem 22 campos");
        Perfil p;
        if (campos[0] == "I")
            p.Tipo = TipoPerfil::I;
        else if (campos[0] == "U")
            p.Tipo = TipoPerfil::U;
        else if (campos[0] == "L")
            p.Tipo = TipoPerfil::L;
        else
            return falha("tipo de perfil desconhecido");
        p.Nome = std::string(campos[1]);
        const NomePerfil nome = AnalisarNome(p.Nome);
        if (nome.Familia.empty() || nome.Numeros.empty() || p.Nome.size() >= 48) return falha("nome inválido");
        p.Familia = nome.Familia;
        // The order here is the file's column order: entry k takes field k + 2, after type and
        // name.
        double* valores[] = {&p.d,  &p.bf, &p.tw, &p.tf, &p.h,  &p.A,     &p.Ix, &p.Wx, &p.Zx, &p.rx,
                             &p.Iy, &p.Wy, &p.Zy, &p.ry, &p.It, &p.Cw,    &p.Massa, &p.xg, &p.x0, &p.rMin};
        for (std::size_t k = 0; k < std::size(valores); ++k)
            if (!LerNumero(campos[k + 2], *valores[k])) return falha("valor numérico inválido");
        // Every value a check divides by must be positive; warping and the offsets may be 0.
        for (const double v : {p.d, p.bf, p.tw, p.tf, p.h, p.A, p.Ix, p.Wx, p.Zx, p.rx, p.Iy, p.Wy, p.Zy, p.ry,
                               p.It, p.Massa, p.rMin})
            if (!(v > 0)) return falha("valor que deve ser positivo");
        if (p.Cw < 0 || p.xg < 0 || p.x0 < 0) return falha("valor negativo");
        if (p.Tipo == TipoPerfil::I && p.Cw <= 0) return falha("perfil I sem constante de empenamento");
        // Procurar returns the first match, so a second profile within the tolerance could be
        // hidden behind the earlier one.
        for (const Perfil& outro : perfis)
            if (MesmoPerfil(AnalisarNome(outro.Nome), nome)) return falha("perfil repetido");
        perfis.push_back(std::move(p));
    }
    if (perfis.empty()) {
        Erro_ = "Catálogo de perfis vazio: " + caminho;
        return false;
    }
    Perfis_ = std::move(perfis);
    return true;
}

const Perfil* CatalogoPerfis::Procurar(std::string_view nome) const {
    const NomePerfil procurado = AnalisarNome(nome);
    for (const Perfil& p : Perfis_)
        if (MesmoPerfil(AnalisarNome(p.Nome), procurado)) return &p;
    return nullptr;
}

// Expects the family letters alone, in either case: "W 150" matches nothing.
std::vector<const Perfil*> CatalogoPerfis::Familia(std::string_view familia) const {
    const std::string f = plat::MaiusculasAnsi(familia);
    std::vector<const Perfil*> r;
    for (const Perfil& p : Perfis_)
        if (p.Familia == f) r.push_back(&p);
    std::stable_sort(r.begin(), r.end(), [](const Perfil* a, const Perfil* b) { return a->Massa < b->Massa; });
    return r;
}
