// Stand-in for the connection-design library. It lets the user pick a connection type and
// variant with an input box, names the profile families it accepts for the beam, column and
// supporting-beam roles, and checks the simple shear connections (types 3, 6, 10, 50 and 51:
// a beam web bolted to a plate or angles welded to the support) for the shear VSd1 of each
// hypothesis the exchange file holds. Other types are left not computed.
//
// Resistances (steel design code, gamma a2 = gamma w2 = 1.35), per connection:
//   bolts in single shear, thread in the shear plane:  Fv,Rd = 0.4 Ab fub / 1.35, Ab = pi d² / 4
//   bearing of the connected plate:                    Fc,Rd = 2.4 d t fu / 1.35
//   bolt group:                                        n min(Fv,Rd; Fc,Rd)
//   two fillet welds (weld metal):                     2 x 0.6 (0.707 a L) fw / 1.35
// The ratio is VSd / min(bolt group, welds). The connection's own data (number and diameter
// of the bolts, fub, plate thickness and fu, weld leg, length and fw) are read from its data
// lines, which get the defaults below when they lack them; the resistances in kN and the
// ratio go back as data lines and force lines.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <numbers>
#include <string>
#include <vector>

#include "BibliotecaLigacoes.h"
#include "Ini.h"
#include "Registro.h"
#include "Sistema.h"
#include "Texto.h"
#include "U_unidades.h"
#include "Ui.h"

using namespace BibliotecaLigacoes;

namespace {

constexpr double Gama = 1.35;

struct Padrao {
    const char* Chave;
    const char* Valor;
};
// A325 bolts of 16 mm, an 8 mm plate of fu 400 MPa, 6 mm welds 150 mm long of E70 metal.
const Padrao Padroes[] = {
    {"parafusos_n", "2"},   {"parafuso_d", "16"}, {"parafuso_fub", "825"}, {"chapa_t", "8"},
    {"chapa_fu", "400"},    {"solda_a", "6"},     {"solda_l", "150"},      {"solda_fw", "485"},
};

bool Calculada(int tipo) {
    return tipo == 3 || tipo == 6 || tipo == 10 || tipo == 50 || tipo == 51;
}

double Numero(const std::string& texto, double padrao) {
    char* fim = nullptr;
    const double v = std::strtod(texto.c_str(), &fim);
    return fim && fim != texto.c_str() && std::isfinite(v) ? v : padrao;
}

std::string Texto(double v) {
    char t[40];
    std::snprintf(t, sizeof t, "%.3f", v);
    return t;
}

// The section's data as name=value pairs, looked up by name ignoring case.
struct Dados {
    std::vector<std::pair<std::string, std::string>> Linhas;
    std::string Valor(const std::string& nome) const {
        for (const auto& [n, v] : Linhas)
            if (plat::IguaisSemCaixa(n, nome)) return v;
        return {};
    }
    void Definir(const std::string& nome, const std::string& valor) {
        for (auto& [n, v] : Linhas)
            if (plat::IguaisSemCaixa(n, nome)) {
                v = valor;
                return;
            }
        Linhas.emplace_back(nome, valor);
    }
};

Dados LerDados(plat::ArquivoIni& ini, const std::string& s) {
    Dados d;
    const int n = std::max(0, ini.LerInteiro(s, ChaveDadosCount, 0));
    for (int j = 0; j < n; ++j)
        d.Linhas.emplace_back(ini.LerTexto(s, PrefixoDadosNome + std::to_string(j)),
                              ini.LerTexto(s, PrefixoDadosValor + std::to_string(j)));
    return d;
}

void GravarDados(plat::ArquivoIni& ini, const std::string& s, const Dados& d) {
    ini.GravarInteiro(s, ChaveDadosCount, static_cast<int>(d.Linhas.size()));
    for (std::size_t j = 0; j < d.Linhas.size(); ++j) {
        ini.GravarTexto(s, PrefixoDadosNome + std::to_string(j), d.Linhas[j].first);
        ini.GravarTexto(s, PrefixoDadosValor + std::to_string(j), d.Linhas[j].second);
    }
}

// Design resistance of the connection in kN.
double Resistencia(Dados& d) {
    for (const Padrao& p : Padroes)
        if (d.Valor(p.Chave).empty()) d.Definir(p.Chave, p.Valor);
    const double n = Numero(d.Valor("parafusos_n"), 2);
    const double diametro = Numero(d.Valor("parafuso_d"), 16);
    const double fub = Numero(d.Valor("parafuso_fub"), 825);
    const double t = Numero(d.Valor("chapa_t"), 8);
    const double fu = Numero(d.Valor("chapa_fu"), 400);
    const double a = Numero(d.Valor("solda_a"), 6);
    const double l = Numero(d.Valor("solda_l"), 150);
    const double fw = Numero(d.Valor("solda_fw"), 485);
    // N and mm give newtons; /1000 gives kN.
    const double fv = 0.4 * (std::numbers::pi * diametro * diametro / 4.0) * fub / Gama / 1000.0;
    const double fc = 2.4 * diametro * t * fu / Gama / 1000.0;
    const double parafusos = n * std::min(fv, fc);
    const double solda = 2.0 * 0.6 * (0.707 * a * l) * fw / Gama / 1000.0;
    d.Definir("FvRd", Texto(fv));
    d.Definir("FcRd", Texto(fc));
    d.Definir("FwRd", Texto(solda));
    const double rd = std::min(parafusos, solda);
    d.Definir("Rd", Texto(rd));
    return rd;
}

void Calcular(S_ListaLigacoesBiblioteca* lista) {
    const std::string caminho = plat::PastaConfiguracao() + ArquivoTroca;
    plat::ArquivoIni ini(caminho);
    ini.IniciarLote();
    int calculadas = 0;
    for (std::int32_t i = 0; lista && i < lista->Quantidade; ++i) {
        S_LigacaoBiblioteca& lig = lista->Itens[i];
        const std::string s = PrefixoSecao + std::to_string(i);
        if (!Calculada(lig.Tipo) || !ini.ExisteSecao(s)) continue;
        Dados d = LerDados(ini, s);
        const double rd = Resistencia(d);
        const int uf = static_cast<int>(Numero(d.Valor("UF"), 256));
        const int hipoteses = std::min(lig.NumeroHipoteses, ini.LerInteiro(s, ChaveHipotesesCount, 0));
        float maior = 0.0f;
        for (int h = 0; h < hipoteses; ++h) {
            const std::string hip = std::to_string(h);
            const std::string chave = PrefixoHipotese + hip + "_Count";
            const int n = std::max(0, ini.LerInteiro(s, chave, 0));
            double vsd = 0;
            for (int k = 0; k < n; ++k)
                if (plat::IguaisSemCaixa(ini.LerTexto(s, PrefixoSolNome + hip + "_" + std::to_string(k)), "VSd1"))
                    vsd = std::fabs(Numero(ini.LerTexto(s, PrefixoSolValor + hip + "_" + std::to_string(k)), 0));
            const double kn = static_cast<double>(
                ConverterUnidadesCod(static_cast<std::int16_t>(uf), 255, 257, 255, static_cast<long double>(vsd)));
            const float razao = rd > 0 ? static_cast<float>(kn / rd) : -1.0f;
            ini.GravarTexto(s, PrefixoSolNome + hip + "_" + std::to_string(n), "Razao");
            ini.GravarTexto(s, PrefixoSolValor + hip + "_" + std::to_string(n), Texto(razao));
            ini.GravarInteiro(s, chave, n + 1);
            if (lig.RazoesHipoteses) lig.RazoesHipoteses[h] = razao;
            maior = std::max(maior, razao);
        }
        GravarDados(ini, s, d);
        lig.Razao = maior;
        lig.Estado = 1;
        ++calculadas;
    }
    ini.TerminarLote();
    RegistrarStandin("BW_QuelmarLIG3D: " + std::to_string(calculadas) + " ligações calculadas\n");
}

void AdicionarGrupo(S_ListaTextosBiblioteca* lista, const char* papel) {
    static const char* const Familias[] = {"W", "HP", "I", "IPE", "ILAM", "CS", "CVS", "VS", "PS", "U", "UPE"};
    lista->Adicionar(lista->Contexto, papel);
    for (const char* f : Familias)
        lista->Adicionar(lista->Contexto, f);
    lista->Adicionar(lista->Contexto, "-");
}

} // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t CalcularLig(S_ListaLigacoesBiblioteca* lista,
                                                                           std::int32_t modo, void*,
                                                                           std::int32_t* variante) {
    try {
        if (modo == ModoEscolher) {
            const plat::ResultadoTexto r =
                plat::Ui().PedirTexto("QuelmarLIG", "Tipo da ligação e variante (ex.: 6 0):", "6 0");
            if (!r.ok) return -1;
            int tipo = -1, v = 0;
            if (std::sscanf(r.texto.c_str(), "%d %d", &tipo, &v) < 1 || tipo < 0) return -1;
            if (variante) *variante = v;
            return tipo;
        }
        if (modo == ModoCalcular) Calcular(lista);
        return 0;
    } catch (...) {
        return -1;
    }
}

extern "C" __attribute__((visibility("default"))) void NomesPerfisDaLig(std::int32_t tipo,
                                                                        S_ListaTextosBiblioteca* lista) {
    try {
        if (!lista || !lista->Adicionar || !Calculada(tipo)) return;
        AdicionarGrupo(lista, "VIGA");
        AdicionarGrupo(lista, "PILAR");
        AdicionarGrupo(lista, "APOIO");
    } catch (...) {
    }
}
