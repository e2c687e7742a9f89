// Stand-in for the outside profiles library: a catalogue of rolled sections (the file
// "catalogo.txt" beside the library) and a member check under NBR 8800:2008.
//
// BwDimensionar modes (the callers' uses):
//   2, 5  check each record with its own profile ("DB", "GrupoDim", the design page);
//   6     pick for each record the lightest profile of its family whose largest ratio is at
//         most the accepted ratio (variable 1); when none is, the record keeps its profile and
//         is checked with it ("AUTO_DIM");
//   4     fill the section values of each record's profile, nothing checked (pre-design);
//   7     the same for one record that is not part of a chain (host operation of one record).
// Modes 2, 4, 5 and 6 walk the chain of S_ElementoCadeiaDimensionamento and read each
// element's per-combination entries; mode 7 reads the record alone.
//
// Variables: 0 interactive flag (kept; this library never opens a window), 1 accepted ratio
// (real value; 0 or less means 1.0), 10 resets the count of variable 12, 11 (read) 1 when
// the catalogue could be read, 12 (read) records of the last design call that were not
// designed or whose largest ratio is above the accepted one, 13 report level (kept).
//
// Record axes: the forces, lengths and coefficients come in the section's axes (the callers
// exchange y and z when BwOrientacao answers 1): z is the major axis, the web lies along y.
// DestravadoY is the length between points held along y, so it governs buckling about z;
// DestravadoZ governs buckling about y; DestravadoLateral is the unbraced length of the
// compression flange (lateral-torsional and torsional buckling). A length of -1 (not set)
// takes ComprimentoMembro; 0 means braced all along. The section values written back are in
// the bar's axes: a turned profile has Iy and Iz exchanged. A record is turned when its own
// section values put the larger inertia about the bar's y (the model's analysis uses them, so
// a design keeps the section where the model has it). A record whose two values are equal,
// as a new bar's, stands as its section is drawn: without a quarter turn (GiroPerfil even) the
// web lies along the bar's z, so the major axis bends about the bar's y, as a beam under
// gravity and a frame in its own vertical plane bend (turned); an odd number of quarter turns
// lays the web along the bar's y (not turned).
//
// A record that cannot be checked (profile not in the catalogue, no member length, steel out
// of the standard's range, unknown units) is left not designed: MascaraRazoes 0, ratios and
// resistances 0, its section values as they were.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "Arquivos.h"
#include "BibliotecaPerfis.h"
#include "CatalogoPerfis.h"
#include "Sistema.h"
#include "Texto.h"
#include "U_unidades.h"
#include "VerificacaoNBR8800.h"

#define EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

constexpr const char* NomeCatalogo = "catalogo.txt";
// Bits of MascaraRazoes; Razoes holds the values in this order.
constexpr int BitInteracao = RazaoPerfisInteracao; // combined forces (H1)
constexpr int BitEsbeltez = RazaoPerfisEsbeltez;   // slenderness against its limit
constexpr int BitCortante = RazaoPerfisCortante;   // shear of the worst combination (5.4.3)

struct Estado {
    std::mutex Trava;
    CatalogoPerfis Catalogo;
    int Interativo = 0;
    int Relatorio = 0;
    double RazaoAceita = 1.0;
    int Reprovados = 0;
    std::string UltimoAviso;
};
Estado& Biblioteca() {
    static Estado e;
    return e;
}

// On the standard error, once for as long as the same trouble lasts.
void Avisar(const std::string& mensagem) {
    std::string& ultimo = Biblioteca().UltimoAviso;
    if (mensagem == ultimo) return;
    ultimo = mensagem;
    std::fprintf(stderr, "%s\n", plat::AnsiParaUtf8(mensagem).c_str());
}

// The catalogue is read on first use; after a failure every call tries again, so that a
// repaired file is taken without restarting the program.
const CatalogoPerfis* Catalogo() {
    Estado& e = Biblioteca();
    if (!e.Catalogo.Carregado()) {
        const std::string pasta = plat::PastaDoModulo(reinterpret_cast<const void*>(&Catalogo));
        if (!e.Catalogo.Carregar(plat::JuntarCaminho(pasta, NomeCatalogo))) {
            Avisar(e.Catalogo.Erro());
            return nullptr;
        }
        e.UltimoAviso.clear();
    }
    return &e.Catalogo;
}

bool Girado(const S_DadosDimensionamento& d) {
    if (d.Iy != d.Iz && std::isfinite(d.Iy) && std::isfinite(d.Iz)) return d.Iy > d.Iz;
    return d.GiroPerfil % 2 == 0;
}

void Copiar(char* destino, std::size_t tamanho, const std::string& texto) {
    std::memset(destino, 0, tamanho);
    std::memcpy(destino, texto.data(), std::min(texto.size(), tamanho - 1));
}

void LimparResultado(S_DadosDimensionamento& d) {
    d.ResNMax = d.ResNMin = d.ResVy = d.ResVz = d.ResMy = d.ResMz = 0.0f;
    for (float& r : d.Razoes)
        r = 0.0f;
    d.MascaraRazoes = 0;
}

// Section values in cm² and cm⁴ (the callers' units during the call), weight, lengths for the
// viewer and the catalogue's spelling of the name.
void PreencherSecao(S_DadosDimensionamento& d, const Perfil& p) {
    const bool trocar = Girado(d) && p.Tipo != TipoPerfil::L;
    Copiar(d.Perfil, sizeof d.Perfil, p.Nome);
    d.Area = static_cast<float>(p.A);
    d.Iz = static_cast<float>(trocar ? p.Iy : p.Ix);
    d.Iy = static_cast<float>(trocar ? p.Ix : p.Iy);
    d.Ix = static_cast<float>(p.It);
    d.PesoLinear = static_cast<float>(p.Massa);
    d.MedidaExtra1 = static_cast<float>(p.h);
    d.MedidaExtra2 = static_cast<float>(p.x0 * 10.0);
}

struct AcoNomeado {
    const char* Nome;
    double fy, fu; // MPa
};
// Structural steels by their standard designations.
constexpr AcoNomeado Acos[] = {
    {"MR250", 250, 400}, {"AR350", 350, 450}, {"AR415", 415, 520},
    {"A36", 250, 400},   {"A572-50", 345, 450}, {"A588", 345, 485},
};

// The record's fy and fu when both are set, else those of its steel name, else MR250. The
// standard covers fy up to 450 MPa (1.1).
bool ResolverAco(S_DadosDimensionamento& d, nbr8800::Aco& aco) {
    double fy = d.ValorAco1, fu = d.ValorAco2;
    if (!(fy > 0 && fu > 0)) {
        const std::string nome = plat::MaiusculasAnsi(plat::Aparar(std::string(d.Aco, strnlen(d.Aco, sizeof d.Aco))));
        const AcoNomeado* achado = &Acos[0];
        for (const AcoNomeado& a : Acos)
            if (nome == a.Nome) achado = &a;
        if (nome.empty() || achado == &Acos[0]) Copiar(d.Aco, sizeof d.Aco, achado->Nome);
        fy = achado->fy;
        fu = achado->fu;
    }
    if (!(fy > 0 && fy <= 450 && fu >= fy && fu <= 1000)) return false;
    d.ValorAco1 = static_cast<float>(fy);
    d.ValorAco2 = static_cast<float>(fu);
    aco.fy = fy / 10.0; // MPa to kN/cm²
    aco.fu = fu / 10.0;
    return true;
}

struct Unidades {
    double Forca = 1, Comprimento = 1; // model unit to kN, to cm
};

bool ResolverUnidades(int comprimento, int forca, Unidades& u) {
    const bool comprimentoValido = comprimento == UNID_M || comprimento == UNID_CM || comprimento == UNID_MM;
    const bool forcaValida = forca == UNID_KGF || forca == UNID_KN || forca == UNID_TF || forca == UNID_N;
    if (!comprimentoValido || !forcaValida) return false;
    u.Forca = static_cast<double>(
        ConverterUnidadesCod(static_cast<std::int16_t>(forca), UNID_SEM_COMPRIMENTO, UNID_KN, UNID_SEM_COMPRIMENTO, 1.0L));
    u.Comprimento = static_cast<double>(ConverterUnidadesCod(UNID_SEM_FORCA, static_cast<std::int16_t>(comprimento),
                                                             UNID_SEM_FORCA, UNID_CM, 1.0L));
    return u.Forca > 0 && u.Comprimento > 0;
}

struct Resultado {
    bool Dimensionado = false;
    double Maior = 0; // the largest ratio, as the callers compute it
};

// Checks one record against one profile and fills its resistances and ratios.
Resultado Verificar(S_DadosDimensionamento& d, const S_ElementoCadeiaDimensionamento* elemento,
                    const Perfil& p, const nbr8800::Aco& aco, const Unidades& u) {
    Resultado res;
    LimparResultado(d);
    const double Lm = d.ComprimentoMembro * u.Comprimento;
    if (!(Lm > 0) || !std::isfinite(Lm)) return res;
    const auto comprimento = [&](float valor) {
        const double L = valor * u.Comprimento;
        return valor < 0 || !std::isfinite(L) ? Lm : L;
    };
    nbr8800::Comprimentos l;
    l.Forte = comprimento(d.DestravadoY);
    l.Fraca = comprimento(d.DestravadoZ);
    l.Torcao = l.Lb = comprimento(d.DestravadoLateral);
    const nbr8800::Resistencias r = nbr8800::Calcular(p, aco, l, d.Cb);
    if (r.AlmaEsbelta) return res;

    // A force that is not a number would compare as passing: such a record is not designed.
    const auto finitos = [](std::initializer_list<float> valores) {
        for (const float v : valores)
            if (!std::isfinite(v)) return false;
        return true;
    };
    if (!finitos({d.SolNMax, d.SolNMin, d.SolVy, d.SolVz, d.SolMy, d.SolMz})) return res;
    const bool comEntradas = elemento && elemento->Esforcos && elemento->NumeroEsforcos > 0;
    for (int i = 0; comEntradas && i < elemento->NumeroEsforcos; ++i) {
        const S_EsforcosCombinacao& e = elemento->Esforcos[i];
        if (!finitos({e.NMax, e.NMin, e.Vy, e.Vz, e.My, e.Mz})) return res;
    }

    const double fM = u.Forca * u.Comprimento; // model moment unit to kN·cm
    bool comprimida = d.SolNMin < 0, tracionada = d.SolNMax > 0;
    double interacao = 0, cortante = 0;
    // Shear in the section's axes: y along the web, z along the flanges.
    const auto cisalhar = [&](double Vy, double Vz) {
        cortante = std::max(cortante, nbr8800::RazaoCortante(r, Vy * u.Forca, Vz * u.Forca));
    };
    cisalhar(d.SolVy, d.SolVz);
    const auto combinar = [&](double N, double My, double Mz) {
        nbr8800::Solicitacao s;
        s.N = N * u.Forca;
        s.MForte = Mz * fM;
        s.MFraca = My * fM;
        interacao = std::max(interacao, nbr8800::RazaoInteracao(r, s, d.Cmz, d.Cmy));
    };
    if (comEntradas) {
        // Each combination with its own axial force and moments.
        for (int i = 0; i < elemento->NumeroEsforcos; ++i) {
            const S_EsforcosCombinacao& e = elemento->Esforcos[i];
            combinar(e.NMax > 0 ? e.NMax : e.NMin, e.My, e.Mz);
            cisalhar(e.Vy, e.Vz);
            comprimida = comprimida || e.NMin < 0;
            tracionada = tracionada || e.NMax > 0;
        }
    } else {
        // Only the envelope: the largest tension and the largest compression, each with the
        // largest moments.
        combinar(d.SolNMax, d.SolMy, d.SolMz);
        combinar(d.SolNMin, d.SolMy, d.SolMz);
    }
    const double esbeltez = nbr8800::RazaoEsbeltez(r, comprimida, tracionada);

    d.ResNMax = static_cast<float>(r.NtRd / u.Forca);
    d.ResNMin = static_cast<float>(-r.NcRd / u.Forca);
    d.ResVy = static_cast<float>(r.VRdAlma / u.Forca);
    d.ResVz = static_cast<float>(r.VRdMesa / u.Forca);
    d.ResMy = static_cast<float>(r.MRdFraca / fM);
    d.ResMz = static_cast<float>(r.MRdForte / fM);
    d.Razoes[0] = static_cast<float>(interacao);
    d.Razoes[1] = static_cast<float>(esbeltez);
    d.Razoes[2] = static_cast<float>(cortante);
    d.MascaraRazoes = BitInteracao | BitEsbeltez | BitCortante;

    res.Dimensionado = true;
    res.Maior = std::max({interacao, esbeltez, cortante});
    const std::pair<float, float> pares[] = {{d.SolNMax, d.ResNMax}, {d.SolNMin, d.ResNMin}, {d.SolVy, d.ResVy},
                                             {d.SolVz, d.ResVz},     {d.SolMy, d.ResMy},     {d.SolMz, d.ResMz}};
    for (const auto& [solicitacao, resistencia] : pares)
        if (std::fabs(resistencia) >= 0.00001f)
            res.Maior = std::max(res.Maior, std::fabs(static_cast<double>(solicitacao) / resistencia));
    return res;
}

// One record of the chain in one of the modes; true when it ends designed and passing.
bool Tratar(int modo, S_DadosDimensionamento& d, const S_ElementoCadeiaDimensionamento* elemento,
            const CatalogoPerfis& catalogo, const Unidades& u, double razaoAceita) {
    const Perfil* p = catalogo.Procurar(std::string_view(d.Perfil, strnlen(d.Perfil, sizeof d.Perfil)));
    if (!p) {
        LimparResultado(d);
        return false;
    }
    if (modo == 4 || modo == 7) {
        PreencherSecao(d, *p);
        return true;
    }
    nbr8800::Aco aco;
    if (!ResolverAco(d, aco)) {
        LimparResultado(d);
        return false;
    }
    if (modo == 6) {
        for (const Perfil* candidato : catalogo.Familia(p->Familia)) {
            const Resultado r = Verificar(d, elemento, *candidato, aco, u);
            if (r.Dimensionado && r.Maior <= razaoAceita) {
                p = candidato;
                break;
            }
        }
    }
    PreencherSecao(d, *p);
    const Resultado r = Verificar(d, elemento, *p, aco, u);
    return r.Dimensionado && r.Maior <= razaoAceita;
}

int Dimensionar(int modo, S_DadosDimensionamento* dados, int unidadeComprimento, int unidadeForca,
                unsigned char* saida1, unsigned char* saida2) {
    Estado& e = Biblioteca();
    std::lock_guard trava(e.Trava);
    if (!dados || !(modo == 2 || modo == 4 || modo == 5 || modo == 6 || modo == 7)) return 0;

    // The records first, so that a failure below can mark every one of them.
    std::vector<std::pair<S_DadosDimensionamento*, const S_ElementoCadeiaDimensionamento*>> registros;
    if (modo == 7) {
        registros.emplace_back(dados, nullptr);
    } else {
        std::unordered_set<const void*> vistos;
        for (S_ElementoCadeiaDimensionamento* el = ElementoDaCadeia(dados); el && vistos.insert(el).second;
             el = el->Proximo)
            registros.emplace_back(&el->Dados, el);
    }

    const CatalogoPerfis* catalogo = Catalogo();
    Unidades u;
    const bool unidades = ResolverUnidades(unidadeComprimento, unidadeForca, u);
    if (!unidades) Avisar("Unidades de comprimento ou força desconhecidas: " + std::to_string(unidadeComprimento) +
                          ", " + std::to_string(unidadeForca));
    if (!catalogo || !unidades) {
        for (auto& [d, el] : registros)
            LimparResultado(*d);
        e.Reprovados = static_cast<int>(registros.size());
        return -1;
    }

    int dimensionados = 0, reprovados = 0;
    bool trocou = false;
    for (auto& [d, el] : registros) {
        const std::string antes(d->Perfil, strnlen(d->Perfil, sizeof d->Perfil));
        const bool aprovado = Tratar(modo, *d, el, *catalogo, u, e.RazaoAceita);
        if (d->MascaraRazoes > 0) ++dimensionados;
        if (modo != 4 && modo != 7 && !aprovado) ++reprovados;
        trocou = trocou || antes != std::string(d->Perfil, strnlen(d->Perfil, sizeof d->Perfil));
    }
    e.Reprovados = reprovados;
    if (saida1) *saida1 = reprovados == 0 ? 1 : 0;
    if (saida2) *saida2 = trocou ? 1 : 0;
    return dimensionados;
}

std::string Descricao(const Perfil& p) {
    const char* tipo = p.Tipo == TipoPerfil::I ? "perfil I laminado"
                       : p.Tipo == TipoPerfil::U ? "perfil U laminado"
                                                 : "cantoneira de abas iguais";
    char texto[512];
    if (p.Tipo == TipoPerfil::L)
        std::snprintf(texto, sizeof texto, "%s - %s: aba %.4g mm, espessura %.4g mm, A = %.4g cm², %.4g kg/m",
                      p.Nome.c_str(), tipo, p.d, p.tw, p.A, p.Massa);
    else
        std::snprintf(texto, sizeof texto,
                      "%s - %s: d = %.4g mm, bf = %.4g mm, tw = %.4g mm, tf = %.4g mm, A = %.4g cm², %.4g kg/m",
                      p.Nome.c_str(), tipo, p.d, p.bf, p.tw, p.tf, p.A, p.Massa);
    return texto;
}

} // namespace

EXPORTA int BwSetVar(int variavel, int valorInteiro, double valorReal, int) {
    try {
        Estado& e = Biblioteca();
        std::lock_guard trava(e.Trava);
        switch (variavel) {
        case 0: e.Interativo = valorInteiro; return 1;
        case 1: e.RazaoAceita = valorReal > 0 && std::isfinite(valorReal) ? valorReal : 1.0; return 1;
        case 10: e.Reprovados = 0; return 1;
        case 13: e.Relatorio = valorInteiro; return 1;
        default: return 0;
        }
    } catch (...) {
        return 0;
    }
}

EXPORTA int BwGetVar(int variavel, int* valor, int, int) {
    try {
        if (!valor) return 0;
        Estado& e = Biblioteca();
        std::lock_guard trava(e.Trava);
        switch (variavel) {
        case 0: *valor = e.Interativo; return 1;
        case 11: *valor = Catalogo() ? 1 : 0; return 1;
        case 12: *valor = e.Reprovados; return 1;
        case 13: *valor = e.Relatorio; return 1;
        default: return 0;
        }
    } catch (...) {
        return 0;
    }
}

// The two factors are accepted and not used (the callers pass 1.0). Result: records left
// designed, or -1 when the catalogue or the units could not be had. The first output byte is
// 1 when every checked record passed, the second 1 when a profile changed.
EXPORTA int BwDimensionar(int modo, void*, S_DadosDimensionamento* dados, int unidadeComprimento, int unidadeForca,
                          float, float, unsigned char* saida1, unsigned char* saida2, unsigned char* saida3,
                          unsigned char* saida4) {
    try {
        if (saida3) *saida3 = 0;
        if (saida4) *saida4 = 0;
        return Dimensionar(modo, dados, unidadeComprimento, unidadeForca, saida1, saida2);
    } catch (...) {
        return -1;
    }
}

// d, bf, tw, tf and the distance from the web's back (the angle's leg face) to the centroid,
// in mm; all 0 and result 0 for a profile not in the catalogue.
EXPORTA int BwExplodePerfil(const char* perfil, float* dimensoes) {
    try {
        if (!dimensoes) return 0;
        for (int i = 0; i < 5; ++i)
            dimensoes[i] = 0.0f;
        if (!perfil) return 0;
        Estado& e = Biblioteca();
        std::lock_guard trava(e.Trava);
        const CatalogoPerfis* catalogo = Catalogo();
        const Perfil* p = catalogo ? catalogo->Procurar(perfil) : nullptr;
        if (!p) return 0;
        dimensoes[0] = static_cast<float>(p->d);
        dimensoes[1] = static_cast<float>(p->bf);
        dimensoes[2] = static_cast<float>(p->tw);
        dimensoes[3] = static_cast<float>(p->tf);
        dimensoes[4] = static_cast<float>(p->xg * 10.0);
        return 1;
    } catch (...) {
        return 0;
    }
}

// 1 when the record's section is turned (see Girado), so that its major axis bends about the
// bar's y; an equal angle is the same either way and answers 0.
EXPORTA int BwOrientacao(S_DadosDimensionamento* dados) {
    try {
        if (!dados || !Girado(*dados)) return 0;
        const NomePerfil nome = AnalisarNome(std::string_view(dados->Perfil, strnlen(dados->Perfil, sizeof dados->Perfil)));
        return nome.Familia == "L" ? 0 : 1;
    } catch (...) {
        return 0;
    }
}

// A one-line description of the profile named by the input; when the catalogue cannot be
// read, the reason. Result 1 for a description, 0 otherwise.
EXPORTA int BwGetImagemMiniatura(const char* entrada, char* saida) {
    try {
        if (!saida) return 0;
        saida[0] = '\0';
        if (!entrada) return 0;
        Estado& e = Biblioteca();
        std::lock_guard trava(e.Trava);
        const CatalogoPerfis* catalogo = Catalogo();
        // Only the text and its zero are written: the buffer is known to hold 3072 bytes, no more.
        const auto escrever = [saida](const std::string& texto) {
            const std::size_t n = std::min<std::size_t>(texto.size(), 3071);
            std::memcpy(saida, texto.data(), n);
            saida[n] = '\0';
        };
        if (!catalogo) {
            escrever(e.Catalogo.Erro());
            return 0;
        }
        const Perfil* p = catalogo->Procurar(entrada);
        if (!p) return 0;
        escrever(Descricao(*p));
        return 1;
    } catch (...) {
        return 0;
    }
}
