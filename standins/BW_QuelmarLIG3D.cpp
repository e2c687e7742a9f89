// Stand-in for the connection-design library. It lets the user pick a connection type and
// variant with an input box, names the profile families it accepts for the beam, column and
// supporting-beam roles, and checks the simple shear connections (types 3, 6, 10, 50 and 51:
// a beam web bolted to a plate that two fillet welds join to the support) for the resultant
// of the axial force NSd1 and the shear VSd1 of each hypothesis the exchange file holds.
// Other types are left not computed.
//
// Resistances by the steel design code, per connection (N, mm, MPa; gamma a1 = 1.10,
// gamma a2 = gamma w2 = 1.35):
//   bolt in single shear, thread in the shear plane:  Fv,Rd = 0.4 Ab fub / 1.35, Ab = pi d^2 / 4
//   bearing and tear-out of the plate, per bolt:      Fc,Rd = 1.2 lf t fu / 1.35 <= 2.4 d t fu / 1.35
//   bolt group:                                       sum over the bolts of min(Fv,Rd; Fc,Rd)
//   two fillet welds, weld metal:                     2 x 0.6 (0.707 a L) fw / 1.35
//   two fillet welds, base metal of the plate:        2 x 0.6 (a L) fy / 1.10
// The bolts stand in one line along the shear, at spacing s, the end ones at e from the plate's
// edges (hole d + 1.5). lf, the clear distance from a hole to the next hole or edge in the
// direction of the force: e - (d + 1.5)/2 for the end bolt, s - (d + 1.5) for the others;
// with an axial force the bolts also bear across the line, towards an edge e away, and the
// smaller distance counts, since the resultant's direction changes along the bolt line.
// The ratio is the resultant over the smaller of the bolt group and the welds. The
// connection's own data are read from its data lines, which get the defaults below when they
// lack them; a value out of its range leaves the connection not computed, with a message. The
// resistances in kN go back as data lines (one bolt in shear "FvRd" and in bearing away from
// edges "FcRd", the bolt group "FpRd", the welds "FwRd" and their base metal "FmbRd", all
// under shear alone "Rd"), and each hypothesis gets its resultant "RSd", the resistance "Rd"
// (both kN) and the ratio "Razao" as force lines.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <numbers>
#include <optional>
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

constexpr double GamaA1 = 1.10;
constexpr double GamaA2 = 1.35;
constexpr double GamaW2 = 1.35;
constexpr double FolgaFuro = 1.5; // standard hole: d + 1.5 mm

struct Padrao {
    const char* Chave;
    const char* Valor;
};
// A325 bolts of 16 mm, an 8 mm plate of A36 steel (fy 250, fu 400 MPa), 6 mm welds 150 mm
// long of E70 metal. Spacing and edge distance default from the bolt's diameter (below).
const Padrao Padroes[] = {
    {"parafusos_n", "2"}, {"parafuso_d", "16"}, {"parafuso_fub", "825"},
    {"chapa_t", "8"},     {"chapa_fy", "250"},  {"chapa_fu", "400"},
    {"solda_a", "6"},     {"solda_l", "150"},   {"solda_fw", "485"},
};

bool Calculada(int tipo) {
    return tipo == 3 || tipo == 6 || tipo == 10 || tipo == 50 || tipo == 51;
}

std::optional<double> Numero(const std::string& texto) {
    char* fim = nullptr;
    const double v = std::strtod(texto.c_str(), &fim);
    if (!fim || fim == texto.c_str() || !std::isfinite(v)) return std::nullopt;
    while (*fim == ' ')
        ++fim;
    if (*fim) return std::nullopt;
    return v;
}

double Numero(const std::string& texto, double padrao) {
    return Numero(texto).value_or(padrao);
}

std::string Texto(double v) {
    char t[40];
    std::snprintf(t, sizeof t, "%.3f", v);
    return t;
}

std::string TextoCurto(double v) {
    char t[40];
    std::snprintf(t, sizeof t, "%g", v);
    return t;
}

// Smallest distance from the centre of a standard hole to a rolled or thermally cut edge
// (steel design code, Table 14), mm; a diameter between two rows takes the larger row.
double BordaMinima(double d) {
    static const double Tabela[][2] = {{16, 22}, {20, 27}, {22, 29}, {24, 31}, {27, 34}, {30, 38}, {36, 46}};
    for (const auto& linha : Tabela)
        if (d <= linha[0] + 1e-9) return linha[1];
    return 1.25 * d;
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

// The connection's data in N and mm.
struct Ligacao {
    int n = 2;
    double d = 16, fub = 825, s = 48, e = 22;
    double t = 8, fy = 250, fu = 400;
    double a = 6, l = 150, fw = 485;
};

// Reads the data, filling the missing lines with their defaults. A value out of its range
// gives the text that says so and no connection.
std::optional<Ligacao> LerLigacao(Dados& dados, std::string& erro) {
    for (const Padrao& p : Padroes)
        if (dados.Valor(p.Chave).empty()) dados.Definir(p.Chave, p.Valor);
    const auto positivo = [&](const char* chave, double& destino) {
        const std::string texto = dados.Valor(chave);
        const std::optional<double> v = Numero(texto);
        if (v && *v > 0) {
            destino = *v;
            return true;
        }
        if (erro.empty()) erro = "O valor \"" + texto + "\" de " + chave + " não é um número positivo.";
        return false;
    };
    Ligacao c;
    double n = 0;
    if (positivo("parafusos_n", n) && (n != std::floor(n) || n > 100))
        erro = "O número de parafusos (" + dados.Valor("parafusos_n") + ") deve ser um inteiro de 1 a 100.";
    c.n = static_cast<int>(n);
    positivo("parafuso_d", c.d);
    positivo("parafuso_fub", c.fub);
    positivo("chapa_t", c.t);
    positivo("chapa_fy", c.fy);
    positivo("chapa_fu", c.fu);
    positivo("solda_a", c.a);
    positivo("solda_l", c.l);
    positivo("solda_fw", c.fw);
    if (!erro.empty()) return std::nullopt;
    // The least the code allows: 3 d between holes, the edge distance of Table 14.
    if (dados.Valor("parafusos_s").empty()) dados.Definir("parafusos_s", TextoCurto(3 * c.d));
    if (dados.Valor("parafuso_e").empty()) dados.Definir("parafuso_e", TextoCurto(BordaMinima(c.d)));
    positivo("parafusos_s", c.s);
    positivo("parafuso_e", c.e);
    if (!erro.empty()) return std::nullopt;
    if (c.fy > c.fu)
        erro =
            "O fy da chapa (" + TextoCurto(c.fy) + " MPa) é maior que o fu (" + TextoCurto(c.fu) + " MPa).";
    else if (c.n > 1 && c.s < 2.7 * c.d)
        erro = "O espaçamento entre parafusos (" + TextoCurto(c.s) + " mm) é menor que 2.7 d (" +
               TextoCurto(2.7 * c.d) + " mm).";
    else if (c.e < BordaMinima(c.d))
        erro = "A distância do furo à borda (" + TextoCurto(c.e) + " mm) é menor que a mínima de " +
               TextoCurto(BordaMinima(c.d)) + " mm para parafusos de " + TextoCurto(c.d) + " mm.";
    if (!erro.empty()) return std::nullopt;
    return c;
}

// Resistances in N.
double CisalhamentoParafuso(const Ligacao& c) {
    return 0.4 * (std::numbers::pi * c.d * c.d / 4.0) * c.fub / GamaA2;
}

double PressaoDeContato(const Ligacao& c, double lf) {
    return std::min(1.2 * lf * c.t * c.fu, 2.4 * c.d * c.t * c.fu) / GamaA2;
}

// The bolt group; `transversal` when the force also has a component across the bolt line.
double Parafusos(const Ligacao& c, bool transversal) {
    const double furo = c.d + FolgaFuro;
    const double borda = c.e - furo / 2.0;
    const double fv = CisalhamentoParafuso(c);
    double soma = 0;
    for (int i = 0; i < c.n; ++i) {
        double lf = i == 0 ? borda : c.s - furo;
        if (transversal) lf = std::min(lf, borda);
        soma += std::min(fv, PressaoDeContato(c, std::max(lf, 0.0)));
    }
    return soma;
}

double MetalDaSolda(const Ligacao& c) {
    return 2.0 * 0.6 * (0.707 * c.a * c.l) * c.fw / GamaW2;
}

double MetalBase(const Ligacao& c) {
    return 2.0 * 0.6 * (c.a * c.l) * c.fy / GamaA1;
}

double Resistencia(const Ligacao& c, bool transversal) {
    return std::min({Parafusos(c, transversal), MetalDaSolda(c), MetalBase(c)});
}

// The force lines of one hypothesis.
struct Esforcos {
    std::vector<std::pair<std::string, std::string>> Linhas;
    double Valor(const char* nome) const {
        for (const auto& [n, v] : Linhas)
            if (plat::IguaisSemCaixa(n, nome)) return std::fabs(Numero(v, 0));
        return 0;
    }
};

void Calcular(S_ListaLigacoesBiblioteca* lista) {
    const std::string caminho = plat::PastaTrabalho() + ArquivoTroca;
    plat::ArquivoIni ini(caminho);
    ini.IniciarLote();
    int calculadas = 0;
    for (std::int32_t i = 0; lista && i < lista->Quantidade; ++i) {
        S_LigacaoBiblioteca& lig = lista->Itens[i];
        const std::string s = PrefixoSecao + std::to_string(i);
        if (!Calculada(lig.Tipo) || !ini.ExisteSecao(s)) continue;
        Dados d = LerDados(ini, s);
        std::string erro;
        const std::optional<Ligacao> c = LerLigacao(d, erro);
        if (!c) {
            // Not verified, rather than an earlier run's ratios standing for data that changed.
            for (std::int32_t h = 0; lig.RazoesHipoteses && h < lig.NumeroHipoteses; ++h)
                lig.RazoesHipoteses[h] = -1.0f;
            lig.Razao = -1.0f;
            GravarDados(ini, s, d);
            plat::Ui().MostrarMensagem("QuelmarLIG - " + d.Valor("trabalho") + ": " + erro);
            continue;
        }
        const double kN = 1000.0;
        d.Definir("FvRd", Texto(CisalhamentoParafuso(*c) / kN));
        d.Definir("FcRd", Texto(PressaoDeContato(*c, 2.0 * c->d) / kN));
        d.Definir("FpRd", Texto(Parafusos(*c, false) / kN));
        d.Definir("FwRd", Texto(MetalDaSolda(*c) / kN));
        d.Definir("FmbRd", Texto(MetalBase(*c) / kN));
        d.Definir("Rd", Texto(Resistencia(*c, false) / kN));
        const int uf = static_cast<int>(Numero(d.Valor("UF"), 256));
        const auto emKN = [uf](double v) {
            return static_cast<double>(ConverterUnidadesCod(static_cast<std::int16_t>(uf), 255, 257, 255,
                                                            static_cast<long double>(v)));
        };
        const int hipoteses = std::min(lig.NumeroHipoteses, ini.LerInteiro(s, ChaveHipotesesCount, 0));
        float maior = 0.0f;
        for (int h = 0; h < hipoteses; ++h) {
            const std::string hip = std::to_string(h);
            const std::string chave = PrefixoHipotese + hip + "_Count";
            const int n = std::max(0, ini.LerInteiro(s, chave, 0));
            Esforcos f;
            for (int k = 0; k < n; ++k)
                f.Linhas.emplace_back(ini.LerTexto(s, PrefixoSolNome + hip + "_" + std::to_string(k)),
                                      ini.LerTexto(s, PrefixoSolValor + hip + "_" + std::to_string(k)));
            const double nsd = emKN(f.Valor("NSd1")), vsd = emKN(f.Valor("VSd1"));
            const double rsd = std::hypot(nsd, vsd);
            const double rd = Resistencia(*c, nsd > 0) / kN;
            const float razao = rd > 0 ? static_cast<float>(rsd / rd) : -1.0f;
            // A line left by an earlier computation is replaced, not repeated.
            int total = n;
            for (const auto& [nome, valor] :
                 {std::pair<const char*, double>{"RSd", rsd}, {"Rd", rd}, {"Razao", razao}}) {
                int k = 0;
                while (k < n && !plat::IguaisSemCaixa(f.Linhas[static_cast<std::size_t>(k)].first, nome))
                    ++k;
                if (k == n) k = total++;
                ini.GravarTexto(s, PrefixoSolNome + hip + "_" + std::to_string(k), nome);
                ini.GravarTexto(s, PrefixoSolValor + hip + "_" + std::to_string(k), Texto(valor));
            }
            ini.GravarInteiro(s, chave, total);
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
