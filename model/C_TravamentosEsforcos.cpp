// Readers of design forces for truss bars, cables, composite beams and chains of bars.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>

#include "Arquivos.h"
#include "ArquivosAnalise.h"
#include "C_Math.h"
#include "C_Modelo.h"
#include "C_Travamentos.h"
#include "Sistema.h"
#include "U_unidades.h"

namespace {

// A diagram never has more values per bar than this.
constexpr int MaxValoresPorBarra = 1 << 20;

// A result file of one value count V and V values per bar, for `barras` bars.
struct Diagrama {
    int V = 0;
    std::vector<float> Valores;
    // Null for a bar the file does not hold.
    const float* Barra(const CLinha& b) const {
        const std::size_t i = std::size_t(b.Numero) * std::size_t(V);
        return b.Numero >= 0 && i + std::size_t(V) <= Valores.size() ? Valores.data() + i : nullptr;
    }
};

float Real(const char* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

float ModeloPara(double valor, const char* unidade) {
    return static_cast<float>(
        ConverterUnidades("", UnidadeParaTexto(UnidadeComprimentoAtual), "", unidade, valor));
}

float Interpolar(float xa, float xb, float ya, float yb, float x) {
    return InterpolarLinear(xa, xb, ya, yb, x);
}

// The bar's values in a set; null when the set does not hold that bar.
const std::vector<float>* ValoresBarra(const S_Diagrama* conjunto, const CLinha* barra) {
    if (!conjunto || !barra || barra->Numero < 0 || barra->Numero >= conjunto->Quantidade()) return nullptr;
    const std::vector<float>& v = conjunto->Valores[barra->Numero];
    return v.empty() ? nullptr : &v;
}

int Conjuntos(int n, const ListaDiagramas& conjuntos) {
    return std::clamp(n, 0, static_cast<int>(conjuntos.size()));
}

} // namespace

std::string CTravamentos::BaseResultados() const {
    std::string texto(TamanhoCaminhoHost, '\0');
    if (Operacao.Executar(0, OP_LEITURA | OP_PASTA_ANALISE, texto.data())) {
        texto.resize(std::strlen(texto.c_str()));
        if (!texto.empty()) return texto;
    }
    const std::string pasta = plat::PastaTrabalho();
    if (pasta.empty()) return {};
    return plat::JuntarCaminho(pasta, std::string(ArquivosAnalise::PastaTrabalho) + "/" + ArquivosAnalise::NomeBase);
}

namespace {

// Reads a diagram file for every bar of the list. A missing file is no error; a file whose
// count is not usable or that holds fewer values than it announces is reported and read as
// missing, never partly.
bool LerDiagrama(const std::string& nome, int barras, Diagrama& d, const std::function<void(const std::string&)>& mensagem) {
    std::string bytes;
    if (!plat::LerArquivoInteiro(nome, bytes)) return false;
    const std::string arquivo = plat::ExtrairNomeArquivo(nome);
    const float contagem = bytes.size() >= 4 ? Real(bytes.data()) : 0.0f;
    if (!std::isfinite(contagem) || contagem < 1.0f || contagem > static_cast<float>(MaxValoresPorBarra)) {
        mensagem("O arquivo de resultados " + arquivo + " não pôde ser lido.");
        return false;
    }
    d.V = static_cast<int>(contagem); // a count with a fraction is cut, as the writer means it
    const std::size_t valores = std::size_t(barras) * std::size_t(d.V);
    if ((bytes.size() - 4) / 4 < valores) {
        mensagem("O arquivo de resultados " + arquivo + " tem menos valores do que anuncia e não foi lido.");
        return false;
    }
    d.Valores.resize(valores);
    std::memcpy(d.Valores.data(), bytes.data() + 4, valores * 4);
    return true;
}

} // namespace

void CTravamentos::LerSolicitacoesDimensionamento() {
    if (!Geometria) return;
    const std::string nome = BaseResultados() + ".soldim";
    std::string bytes;
    if (!plat::LerArquivoInteiro(nome, bytes)) return;
    CListaLinhas& barras = Geometria->Barras;
    if (bytes.size() < std::size_t(barras.Count()) * 24) {
        Mensagem("O arquivo de resultados " + plat::ExtrairNomeArquivo(nome) +
                 " tem menos valores do que anuncia e não foi lido.");
        return;
    }
    for (int i = 0; i < barras.Count(); ++i) {
        CLinha* b = barras.Barra(i);
        S_DadosDimensionamento& d = *b->Dimensionamento;
        float* campos[6] = {&d.SolNMax, &d.SolNMin, &d.SolVy, &d.SolVz, &d.SolMy, &d.SolMz};
        if (b->Tipo == 3 || b->Tipo == 9) {
            const char* p = bytes.data() + std::size_t(i) * 24;
            // The largest tension goes with SolNMax and the largest compression with SolNMin,
            // as every other reader and the design ratios pair them.
            for (int k = 0; k < 6; ++k)
                *campos[k] = Real(p + 4 * k);
        } else {
            for (float* c : campos)
                if (std::fabs(*c) < 1e-15f || std::fabs(*c) > 1e15f) *c = 0.0f;
        }
    }
}

// Deflections are measured from the chord between the ends of the run of bars, so that
// settlements and support movements are not counted as sag.
void CTravamentos::MaiorDeslocamento(const ListaBarras& barras, int combinacao, float& resultado) {
    resultado = 0.0f;
    if (!Geometria || barras.empty()) return;
    std::vector<int> combinacoes;
    if (combinacao >= 0) {
        combinacoes.push_back(combinacao);
    } else {
        std::int32_t n = 0;
        if (!Operacao.Executar(0, OP_LEITURA | OP_NUM_COMBINACOES, &n) && Modelo) n = Modelo->Combinacoes.Count();
        for (int c = 0; c < n; ++c)
            combinacoes.push_back(c);
    }
    // The run's two free ends: nodes where exactly one of its bars ends.
    std::vector<const CPonto*> pontas;
    for (const CLinha* b : barras)
        for (const CPonto* no : {b->NoInicial, b->NoFinal}) {
            int n = 0;
            for (const CLinha* o : barras)
                n += (o->NoInicial == no) + (o->NoFinal == no);
            if (no && n == 1 && std::find(pontas.begin(), pontas.end(), no) == pontas.end()) pontas.push_back(no);
        }
    const bool corda = pontas.size() == 2;
    const std::string base = BaseResultados();
    const auto mensagem = [this](const std::string& t) { Mensagem(t); };
    for (int c : combinacoes) {
        Diagrama d;
        if (!LerDiagrama(ArquivosAnalise::ArquivoDiagrama(base, c, S_Diagrama::Deformada), Geometria->Barras.Count(),
                         d, mensagem))
            continue;
        const int pontos = d.V / 3;
        if (pontos < 1) continue;
        // Displacement of each free end, from the bar that ends there.
        float extremo[2][3] = {};
        if (corda)
            for (int k = 0; k < 2; ++k)
                for (const CLinha* b : barras) {
                    if (b->NoInicial != pontas[k] && b->NoFinal != pontas[k]) continue;
                    if (const float* v = d.Barra(*b))
                        std::copy_n(v + (b->NoInicial == pontas[k] ? 0 : 3 * (pontos - 1)), 3, extremo[k]);
                    break;
                }
        for (const CLinha* b : barras) {
            const float* v = d.Barra(*b);
            if (!v || !b->NoInicial || !b->NoFinal) continue;
            for (int p = 0; p < pontos; ++p) {
                float u[3] = {v[3 * p], v[3 * p + 1], v[3 * p + 2]};
                if (corda) {
                    // Position of the point along the chord, 0 at the first end and 1 at the other.
                    const float f = pontos > 1 ? static_cast<float>(p) / static_cast<float>(pontos - 1) : 0.0f;
                    const double px = b->NoInicial->X + f * (b->NoFinal->X - b->NoInicial->X);
                    const double py = b->NoInicial->Y + f * (b->NoFinal->Y - b->NoInicial->Y);
                    const double pz = b->NoInicial->Z + f * (b->NoFinal->Z - b->NoInicial->Z);
                    const double ax = pontas[1]->X - pontas[0]->X, ay = pontas[1]->Y - pontas[0]->Y,
                                 az = pontas[1]->Z - pontas[0]->Z;
                    const double l2 = ax * ax + ay * ay + az * az;
                    const double t =
                        l2 > 0 ? ((px - pontas[0]->X) * ax + (py - pontas[0]->Y) * ay + (pz - pontas[0]->Z) * az) / l2
                               : 0.0;
                    for (int k = 0; k < 3; ++k)
                        u[k] -= static_cast<float>(extremo[0][k] + t * (extremo[1][k] - extremo[0][k]));
                }
                const float m = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
                if (m > resultado) resultado = m;
            }
        }
    }
}

void CTravamentos::MaiorValorDiagrama(const ListaBarras& barras, int combinacao, float& resultado,
                                      std::string_view sufixo) {
    resultado = 0.0f;
    if (!Geometria || combinacao < 0) return;
    Diagrama d;
    const std::string nome = BaseResultados() + std::string(sufixo) + std::to_string(combinacao + 1);
    if (!LerDiagrama(nome, Geometria->Barras.Count(), d, [this](const std::string& t) { Mensagem(t); })) return;
    for (const CLinha* b : barras) {
        const float* v = d.Barra(*b);
        for (int k = 0; v && k < d.V; ++k)
            if (std::fabs(v[k]) > std::fabs(resultado)) resultado = v[k];
    }
}

void CTravamentos::MaiorValorConjunto(const ListaBarras& barras, const S_Diagrama& conjunto, float& resultado) {
    resultado = 0.0f;
    for (const CLinha* b : barras)
        if (const std::vector<float>* v = ValoresBarra(&conjunto, b))
            for (float x : *v)
                if (std::fabs(x) > std::fabs(resultado)) resultado = x;
}

void CTravamentos::CalcularEsforcosVigaMista(int id, int posicao) {
    CVM* viga = Viga(id, posicao);
    if (!viga) return;
    S_DadosVigaMista& d = *viga->Dados;
    ListaBarras barras;
    BarrasVigaMista(d.Id, false, barras);
    CalcularFlechasVigaMista(d.Id, -1);
    const int c1 = PosicaoCombinacaoVigaMista(1), c2 = PosicaoCombinacaoVigaMista(2);
    using ArquivosAnalise::ExtDiagramas;
    const char* momento = ExtDiagramas[S_Diagrama::MomentoY];
    const char* cortante = ExtDiagramas[S_Diagrama::CortanteZ];
    float v = 0;
    MaiorValorDiagrama(barras, c1, v, momento);
    d.MySd1 = std::fabs(v);
    MaiorValorDiagrama(barras, c1, v, cortante);
    d.VzSd1 = std::fabs(v);
    MaiorValorDiagrama(barras, c2, v, momento);
    d.MySd = std::fabs(v);
    MaiorValorDiagrama(barras, c2, v, cortante);
    d.VzSd = std::fabs(v);
    d.RazaoMomentos = d.MySd > 0 ? d.MySd1 / d.MySd : 1.0f;
    float vao = 0.0f;
    for (CLinha* b : barras) {
        CopiarCampoTexto(b->Dimensionamento->Perfil, d.perfil);
        vao += b->Comprimento();
        b->Dimensionamento->MascaraRazoes = 0;
    }
    d.Vao = ModeloPara(vao, "m");
}

void CTravamentos::CalcularFlechasVigaMista(int id, int posicao) {
    CVM* viga = Viga(id, posicao);
    const int c1 = PosicaoCombinacaoVigaMista(1), c3 = PosicaoCombinacaoVigaMista(3);
    if (!viga || c1 < 0 || c3 < 0) return;
    S_DadosVigaMista& d = *viga->Dados;
    ListaBarras barras;
    BarrasVigaMista(d.Id, false, barras);
    d.Flecha1 = 0.0f;
    float f = 0.0f;
    if (!VigaMistaEscorada(*viga)) {
        MaiorDeslocamento(barras, c1, f);
        d.Flecha1 = ModeloPara(f, "mm") * (std::fabs(d.Ix) > 1e-10f ? d.itrd / d.Ix : 1.0f);
    }
    d.Flecha3 = 0.0f;
    MaiorDeslocamento(barras, c3, f);
    d.Flecha3 = ModeloPara(f, "mm");
}

// ---- Values along a chain -----------------------------------------------------------------------

int CTravamentos::ValoresTrecho(const ListaBarras& cadeia, const ListaDiagramas& conjuntos, float valores[4],
                                float* extremos, int n) {
    for (int i = 0; i < 4; ++i)
        valores[i] = 0.0f;
    if (cadeia.empty()) return n;
    const CPonto* p = cadeia.front()->NoInicial;
    if (cadeia.size() > 1) {
        const CLinha* a = cadeia[0];
        const CLinha* b = cadeia[1];
        auto toca = [b](const CPonto* no) { return no && (b->NoInicial == no || b->NoFinal == no); };
        p = !toca(a->NoInicial) && toca(a->NoFinal) ? a->NoInicial
            : toca(a->NoInicial) && !toca(a->NoFinal) ? a->NoFinal
                                                      : nullptr;
    }
    const float total = SomaComprimentos(cadeia);
    const float alvos[3] = {total * 0.25f, total * 0.5f, total * 0.75f};
    bool achado[3] = {};
    float d = 0.0f;
    for (const CLinha* b : cadeia) {
        const float l = b->Comprimento();
        for (int k = 0; k < 3; ++k) {
            const float t = alvos[k];
            if (achado[k] || t < d || t > d + l) continue;
            const float x = p == b->NoInicial ? t - d : d + l - t;
            ValorNaPosicao(n, x, *b, valores[k], conjuntos);
            achado[k] = true;
        }
        if (achado[2]) break;
        d += l;
        p = p == b->NoInicial ? b->NoFinal : b->NoInicial;
    }
    if (extremos) ValoresExtremos(cadeia, n, extremos[0], extremos[1], conjuntos);
    MaiorValorTrecho(cadeia, n, valores[3], conjuntos);
    return n;
}

void CTravamentos::ValorNaPosicao(int n, float posicao, const CLinha& barra, float& valor,
                                  const ListaDiagramas& conjuntos) {
    valor = 0.0f;
    const float l = barra.Comprimento();
    for (int i = 0; i < Conjuntos(n, conjuntos); ++i) {
        const std::vector<float>* v = ValoresBarra(conjuntos[i].get(), &barra);
        if (!v || l <= 0.0f) continue;
        const int m = static_cast<int>(v->size());
        const int k = std::max(0, static_cast<int>(std::floor(posicao * static_cast<float>(m - 1) / l)));
        if (k > m - 1) continue;
        float x;
        if (k == m - 1) {
            x = (*v)[k];
        } else {
            const float passo = l / static_cast<float>(m - 1);
            x = Interpolar(static_cast<float>(k) * passo, static_cast<float>(k + 1) * passo, (*v)[k], (*v)[k + 1],
                           posicao);
        }
        if (std::fabs(x) > std::fabs(valor)) valor = x;
    }
}

// End moments for the moment-gradient factor. Both ends come from the one combination with
// the largest end moment, and M1 keeps its sign against M2 as the steel code reads them:
// equal moments bending the member in single curvature give M1 / M2 = -1 (factor 1.0).
// A diagram value has the same sign along a member bent in single curvature, so M1 is the
// other end's value negated.
void CTravamentos::ValoresExtremos(const ListaBarras& cadeia, int n, float& M2, float& M1,
                                   const ListaDiagramas& conjuntos) {
    if (cadeia.empty()) return;
    const CLinha* primeira = cadeia.front();
    const CLinha* ultima = cadeia.back();
    // The value at a free end of the chain: the bar's first value at its start, else its last.
    auto livre = [&cadeia](const CLinha* b, bool& inicio) {
        int n = 0;
        for (const CLinha* o : cadeia)
            n += (o->NoInicial == b->NoInicial) + (o->NoFinal == b->NoInicial);
        inicio = n == 1;
    };
    bool inicioPrimeira = true, inicioUltima = false;
    if (cadeia.size() > 1) {
        livre(primeira, inicioPrimeira);
        livre(ultima, inicioUltima);
    }
    M2 = 0.0f;
    M1 = 0.0f;
    bool algum = false;
    for (int i = 0; i < Conjuntos(n, conjuntos); ++i) {
        const std::vector<float>* a = ValoresBarra(conjuntos[i].get(), primeira);
        const std::vector<float>* b = ValoresBarra(conjuntos[i].get(), ultima);
        if (!a || !b) continue;
        const float ea = inicioPrimeira ? a->front() : a->back();
        const float eb = inicioUltima ? b->front() : b->back();
        const bool aMaior = std::fabs(ea) >= std::fabs(eb);
        const float maior = aMaior ? ea : eb;
        const float menor = aMaior ? eb : ea;
        if (!algum || std::fabs(maior) > std::fabs(M2)) {
            algum = true;
            M2 = maior;
            M1 = -menor;
        }
    }
}

void CTravamentos::MaiorValorTrecho(const ListaBarras& cadeia, int n, float& resultado,
                                    const ListaDiagramas& conjuntos) {
    resultado = 0.0f;
    for (int i = 0; i < Conjuntos(n, conjuntos); ++i)
        for (const CLinha* b : cadeia)
            if (const std::vector<float>* v = ValoresBarra(conjuntos[i].get(), b))
                for (float x : *v)
                    if (std::fabs(x) > std::fabs(resultado)) resultado = x;
}

float CTravamentos::CoeficienteMomento(float M1, float M2) {
    if (std::fabs(M2) < 1e-12f) return 1.0f;
    return 0.6f - 0.4f * (M1 / M2);
}
