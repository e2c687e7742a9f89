// Stand-in for the composite-beam program's library. It reads the list file the host wrote,
// and for every listed beam checks a steel-only simply supported beam: no slab, no shear
// connectors, no composite action. From a short table of rolled W sections (steel ASTM A572
// grade 50, fy 345 MPa) it takes the lightest whose moment resistance (steel code, laterally
// braced: the plastic moment reduced by local buckling of the flange and of the web, gamma a1
// = 1.10) and web shear resistance carry the beam's design moment and shear,
// and writes the results back into the beam's data file. A beam that no section carries is
// reported and left not analysed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Arquivos.h"
#include "ArquivosVigaMista.h"
#include "Ini.h"
#include "OperacoesHost.h"
#include "S_PlugInModule.h"
#include "Sistema.h"
#include "U_unidades.h"

using namespace ArquivosVigaMista;

namespace {

S_PlugInModule Modulo;

struct Perfil {
    const char* Nome;
    double d, tw;   // mm
    double bf, tf;  // mm
    double h;       // flat web height, mm
    double Zx, Wx;  // cm³
    double Ix, Iy;  // cm⁴
    double Area;    // cm²
    double Massa;   // kg/m
};

// Rolled W sections, lightest first.
const Perfil Perfis[] = {
    {"W 150 x 13.0", 148, 4.3, 100, 4.9, 118.2, 96.4, 85.8, 635, 82, 16.6, 13.0},
    {"W 200 x 15.0", 200, 4.3, 100, 5.2, 169.6, 147.9, 130.5, 1305, 87, 19.4, 15.0},
    {"W 250 x 17.9", 251, 4.8, 101, 5.3, 220.4, 211.0, 182.6, 2291, 91, 23.1, 17.9},
    {"W 310 x 21.0", 303, 5.1, 101, 5.7, 271.6, 291.9, 249.2, 3776, 98, 27.2, 21.0},
    {"W 360 x 32.9", 349, 5.8, 127, 8.5, 308.0, 547.6, 479.0, 8358, 291, 42.1, 32.9},
    {"W 410 x 38.8", 399, 6.4, 140, 8.8, 357.4, 736.8, 640.5, 12777, 404, 50.3, 38.8},
    {"W 460 x 52.0", 450, 7.6, 152, 10.8, 404.4, 1095.9, 949.8, 21370, 634, 66.6, 52.0},
    {"W 530 x 66.0", 525, 8.9, 165, 11.4, 478.2, 1558.0, 1332.0, 34971, 857, 83.6, 66.0},
    {"W 610 x 101.0", 603, 10.5, 228, 14.9, 541.2, 2922.7, 2554.0, 77003, 2951, 130.3, 101.0},
};
constexpr double Fy = 345.0, Fu = 450.0, Gama = 1.10; // MPa
constexpr double E = 200000.0;                        // MPa

// Resistance between the plastic and the elastic limit by the slenderness (steel code, Annex G).
double MomentoPorEsbeltez(double lambda, double lp, double lr, double Mpl, double Mr, double Mcr) {
    if (lambda <= lp) return Mpl;
    if (lambda <= lr) return Mpl - (Mpl - Mr) * (lambda - lp) / (lr - lp);
    return Mcr;
}

// Design moment resistance of a braced W section, kN·m: the plastic moment limited by local
// buckling of the flange (residual stress 0.3 fy) and of the web, at most 1.5 W fy.
double MomentoResistente(const Perfil& p) {
    const double Mpl = p.Zx * Fy / 1000.0; // cm³·MPa to kN·m
    const double W = p.Wx * Fy / 1000.0;
    const double lambdaMesa = p.bf / (2.0 * p.tf);
    const double mesa =
        MomentoPorEsbeltez(lambdaMesa, 0.38 * std::sqrt(E / Fy), 0.83 * std::sqrt(E / (0.7 * Fy)), Mpl,
                           0.7 * W, 0.69 * E * p.Wx / 1000.0 / (lambdaMesa * lambdaMesa));
    const double lambdaAlma = p.h / p.tw;
    const double alma =
        MomentoPorEsbeltez(lambdaAlma, 3.76 * std::sqrt(E / Fy), 5.70 * std::sqrt(E / Fy), Mpl, W, W);
    return std::min({mesa, alma, 1.5 * W}) / Gama;
}

void Mensagem(const std::string& texto) {
    if (Modulo.HostMensagem.Funcao) Modulo.HostMensagem.Funcao(Modulo.HostMensagem.Contexto, texto.c_str());
}

// The host's work folder: its analysis stem without "Analise".
std::string PastaTroca() {
    char stem[TamanhoCaminhoHost] = {};
    if (Modulo.HostOperacao.Funcao &&
        Modulo.HostOperacao.Funcao(Modulo.HostOperacao.Contexto, 0, OP_LEITURA | OP_PASTA_ANALISE, stem) && stem[0])
        return plat::ExtrairPasta(stem);
    const std::string pasta = plat::PastaTrabalho();
    return pasta.empty() ? pasta : pasta + "WorkSpace/";
}

void VerificarViga(const std::string& arquivo) {
    plat::ArquivoIni ini(arquivo);
    const int ufor = ini.LerInteiro(SecaoVar, ChaveUnidadeForca, 1);
    const int ucom = ini.LerInteiro(SecaoVar, ChaveUnidadeComprimento, 2);
    const std::string forca = UnidadeParaTexto(static_cast<std::int16_t>(256 + ufor));
    const std::string comprimento = UnidadeParaTexto(static_cast<std::int16_t>(2 - ucom));
    const double vao = ini.LerReal(SecaoValores, ChaveVao, 0);
    const double msd = ConverterUnidades(forca, "." + comprimento, "kN", ".m", ini.LerReal(SecaoValores, ChaveMsd, 0));
    const double vsd = ConverterUnidades(forca, "", "kN", "", ini.LerReal(SecaoValores, ChaveVsd, 0));
    const int id = ini.LerInteiro(SecaoVM, ChaveId, 0);
    const Perfil* escolhido = nullptr;
    double mrd = 0, vrd = 0;
    for (const Perfil& p : Perfis) {
        mrd = MomentoResistente(p);
        vrd = 0.6 * Fy * p.d * p.tw / Gama / 1000.0; // kN
        if (mrd >= std::fabs(msd) && vrd >= std::fabs(vsd)) {
            escolhido = &p;
            break;
        }
    }
    ini.IniciarLote();
    if (!escolhido || vao <= 0) {
        ini.GravarInteiro(SecaoResultados, ChaveAnalisado, 0);
        ini.TerminarLote();
        Mensagem("Viga mista " + std::to_string(id) +
                 (vao <= 0 ? ": vão nulo." : ": nenhum perfil da tabela resiste aos esforços."));
        return;
    }
    const Perfil& p = *escolhido;
    ini.GravarInteiro(SecaoResultados, ChaveAnalisado, 1);
    ini.GravarTexto(SecaoResultados, ChavePerfil, p.Nome);
    ini.GravarTexto(SecaoResultados, ChaveConector, "Sem conectores (só aço)");
    // Without composite action the effective inertia is the steel's own.
    ini.GravarReal(SecaoResultados, "itra", p.Ix);
    ini.GravarReal(SecaoResultados, "itrd", p.Ix);
    ini.GravarReal(SecaoResultados, "Ix", p.Ix);
    ini.GravarReal(SecaoResultados, "Iy", p.Iy);
    ini.GravarReal(SecaoResultados, "AreaPerfil", p.Area);
    ini.GravarReal(SecaoResultados, "pesoT", p.Massa * vao); // kg of steel
    ini.GravarReal(SecaoResultados, "pesoC", 0.0);
    ini.GravarReal(SecaoResultados, "iconec", 0.0);
    ini.GravarReal(SecaoResultados, "nconec", 0.0);
    ini.GravarReal(SecaoResultados, "mrd", ConverterUnidades("kN", ".m", forca, "." + comprimento, mrd));
    ini.GravarReal(SecaoResultados, "vrd", ConverterUnidades("kN", "", forca, "", vrd));
    ini.GravarReal(SecaoValores, ChaveEdit18, Fy);
    ini.GravarReal(SecaoValores, ChaveEdit22, Fu);
    ini.GravarTexto(SecaoAco, ChaveAco, "ASTM A572 Grau 50");
    if (!ini.TerminarLote()) Mensagem("Viga mista " + std::to_string(id) + ": não foi possível gravar " + arquivo);
}

std::int32_t Executar() {
    plat::ArquivoIni lista(PastaTroca() + ArquivoLista);
    if (lista.LerInteiro(SecaoModo, ChaveModo, 0) != 1) return 0;
    const int n = lista.LerInteiro(SecaoContagem, ChaveContagem, 0);
    for (int i = 1; i <= n; ++i) {
        const std::string arquivo = lista.LerTexto(SecaoLista, std::to_string(i));
        if (!arquivo.empty() && plat::ArquivoExiste(arquivo)) VerificarViga(arquivo);
    }
    return 1;
}

std::int32_t ExecutarSeguro() {
    try {
        return Executar();
    } catch (...) {
        return 0;
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) S_PlugInModule* GetPlugInModule() {
    Modulo.VersaoModulo = 1;
    Modulo.NomeModulo = "QuelmarAC";
    Modulo.Executar = &ExecutarSeguro;
    return &Modulo;
}
