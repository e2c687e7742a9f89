/*
 * Brings binary result files, each a leading float count followed by records of that many floats,
 * into the model. LerResultado checks and loads a file, and the readers then copy its records by
 * position onto bars, nodes or diagrams. The current diagram in the model is shared state:
 * LerDiagrama fills it, and ExtremosBarra and DeslocamentoMaximoBarra work from it.
 * LerEsforcosDimensionamento takes its bending moments from the type 5 and type 6 diagram lists,
 * so those must be loaded before it runs. ResumoEsforcosDimensionamento hashes the raw bytes
 * instead of parsing them.
 */
#include "C_ModeloResultados.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "Arquivos.h"
#include "ArquivosAnalise.h"
#include "BibliotecaPerfis.h"
#include "C_ApoiosFlecha.h"
#include "C_Modelo.h"

using namespace ArquivosAnalise;

namespace {

// A result file: its leading count and the values after it. False when the file cannot be
// read, the count is not a whole number within [1, maximo] (or, with `truncar`, its whole part),
// or the file holds fewer than `minimoRegistros` records of that many values.
struct ArquivoResultado {
    int Contagem = 0;
    std::vector<float> Valores;
    // Whole records only: 14 values with a count of 6 make 2 records, and the last 2 values are
    // ignored. The zero test covers a file that was not read.
    std::size_t Registros() const { return Contagem > 0 ? Valores.size() / std::size_t(Contagem) : 0; }
    // There is no bounds check, so i must be below Registros().
    const float* Registro(std::size_t i) const { return Valores.data() + i * std::size_t(Contagem); }
};

// On failure r is left as it was, because it is written only after every check has passed. With
// truncar a count of 6.5 is taken as 6; without it the file is refused.
bool LerResultado(const std::string& nome, int maximo, ArquivoResultado& r, bool truncar = false,
                  std::size_t minimoRegistros = 0) {
    std::string bytes;
    if (!plat::LerArquivoInteiro(nome, bytes) || bytes.size() < 4) return false;
    float contagem;
    std::memcpy(&contagem, bytes.data(), 4);
    // This has to come before the range test: a NaN compares false with both limits, so with
    // truncar it would reach the integer conversion.
    if (!std::isfinite(contagem)) return false;
    const float inteira = std::trunc(contagem);
    if (!truncar && inteira != contagem) return false;
    // The lower limit also keeps the division below from dividing by zero; a truncated 0.5 becomes
    // 0 and is refused here.
    if (inteira < 1.0f || inteira > static_cast<float>(maximo)) return false;
    // Up to three stray bytes at the end are dropped by the integer division.
    const std::size_t valores = (bytes.size() - 4) / 4;
    // Checked against the bytes the file holds before anything is sized by the count.
    if (valores / static_cast<std::size_t>(inteira) < minimoRegistros) return false;
    r.Contagem = static_cast<int>(inteira);
    r.Valores.resize(valores);
    if (valores > 0) std::memcpy(r.Valores.data(), bytes.data() + 4, valores * 4);
    return true;
}

// A diagram can have many stations, but never more values per bar than the file holds.
constexpr int MaxValoresDiagrama = 1 << 20;

// Distance of station i along a bar with evenly spaced stations, the last one at the far end:
// station 2 of 5 on a length of 4 lies at 2. A single station is put at 0, which avoids dividing
// by zero.
float Posicao(int i, int pontos, float comprimento) {
    return pontos > 1 ? static_cast<float>(i) * comprimento / static_cast<float>(pontos - 1) : 0.0f;
}

// x when the two magnitudes are within 0.001 or x's is larger, else y.
float Escolher(float x, float y) {
    // Near ties go to x, so -5 and 5 give -5, while 2 and -3 give -3 with its sign.
    return (std::fabs(std::fabs(x) - std::fabs(y)) <= 0.001f || std::fabs(x) > std::fabs(y)) ? x : y;
}

// The signed value of largest magnitude of one bar in a per-combination diagram; 0 without one.
float MaiorValorBarra(const std::vector<std::unique_ptr<S_Diagrama>>& lista, int combinacao, CLinha* barra) {
    if (combinacao < 0 || combinacao >= static_cast<int>(lista.size()) || !lista[combinacao]) return 0.0f;
    float maior = 0.0f;
    CTravamentos::MaiorValorConjunto({barra}, *lista[combinacao], maior);
    return maior;
}

// A frame bar's record keeps the governing design forces of the combinations read: the largest
// tension and compression, and the shears and moments of largest size with their signs, so that
// the record and the report show what the check was made for.
void EnvoltoriaPortico(CLinha& b, const std::vector<bool>& lidas) {
    S_DadosDimensionamento& d = *b.Dimensionamento;
    float nMax = 0.0f, nMin = 0.0f, vy = 0.0f, vz = 0.0f, my = 0.0f, mz = 0.0f;
    const auto maior = [](float& atual, float v) {
        // Strictly larger, so the first of two equal sizes stays: -4 followed by 4 keeps -4.
        if (std::fabs(v) > std::fabs(atual)) atual = v;
    };
    const std::size_t n = std::min(lidas.size(), b.EsforcosCombinacoes.size());
    for (std::size_t j = 0; j < n; ++j) {
        // The entry of a combination whose file was not read still holds whatever was there
        // before, so it must not enter the envelope.
        if (!lidas[j]) continue;
        const S_EsforcosCombinacao& e = b.EsforcosCombinacoes[j];
        nMax = std::max(nMax, e.NMax);
        nMin = std::min(nMin, e.NMin);
        maior(vy, e.Vy);
        maior(vz, e.Vz);
        maior(my, e.My);
        maior(mz, e.Mz);
    }
    d.SolNMax = nMax;
    d.SolNMin = nMin;
    d.SolVy = vy;
    d.SolVz = vz;
    d.SolMy = my;
    d.SolMz = mz;
}

} // namespace

// Appends one array per bar to d.Valores, so the caller must empty d first. When the file is
// refused it returns before touching d.
bool CModeloResultados::LerDiagramaEm(S_Diagrama& d, int c, int t, bool deslocarNos) {
    ArquivoResultado r;
    CListaLinhas& barras = modelo_.Geometria.Barras;
    // Every bar gets an array of the announced size: a file too short to fill them all is
    // read as missing, so a damaged count never sizes the arrays.
    if (!LerResultado(ArquivoDiagrama(base_, c, t), MaxValoresDiagrama, r, false,
                      static_cast<std::size_t>(barras.Count())))
        return false;
    const int v = r.Contagem;
    d.ValoresPorBarra = static_cast<float>(v);
    d.MaiorValor = 0.0f;
    for (int i = 0; i < barras.Count(); ++i) {
        std::vector<float> valores(r.Registro(i), r.Registro(i) + v);
        for (float x : valores)
            d.MaiorValor = std::max(d.MaiorValor, std::fabs(x));
        // A deflected shape holds three displacements per station, so the first three values
        // belong to the start node and the last three to the end node. Fewer than three values
        // would make these copies run outside the array. A node shared by several bars ends with
        // the values of the last one.
        if (deslocarNos && t == S_Diagrama::Deformada && v >= 3) {
            CLinha* b = barras.Barra(i);
            if (b->NoInicial) std::copy_n(valores.begin(), 3, b->NoInicial->Deslocamentos);
            if (b->NoFinal) std::copy_n(valores.end() - 3, 3, b->NoFinal->Deslocamentos);
        }
        d.Valores.push_back(std::move(valores));
    }
    return true;
}

void CModeloResultados::LerDiagrama(int c, int t) {
    S_Diagrama& d = modelo_.DiagramaAtual;
    d.Limpar();
    if (c < 0 || t < 0 || t > S_Diagrama::MomentoZ) return;
    d.Combinacao = c;
    d.Tipo = t;
    LerDiagramaEm(d, c, t, true);
    // Reactions go into the same node array as displacements, so after this call Deslocamentos no
    // longer holds a deflected shape if the reaction file was read.
    if (t > 0) LerReacoes(c);
}

void CModeloResultados::LerReacoes(int c) {
    ArquivoResultado r;
    if (!LerResultado(ArquivoReacoes(base_, c), MaxValoresReacao, r)) return;
    CListaPontos& nos = modelo_.Geometria.Nos;
    // Nodes beyond the records in the file, and all nodes when the file is refused, keep their
    // previous values.
    const int n = std::min<int>(nos.Count(), static_cast<int>(r.Registros()));
    for (int i = 0; i < n; ++i)
        std::copy_n(r.Registro(i), r.Contagem, nos.No(i)->Deslocamentos);
}

void CModeloResultados::LerEsforcosBarras(int c) {
    CListaLinhas& barras = modelo_.Geometria.Barras;
    ArquivoResultado r;
    if (!LerResultado(ArquivoEsforcos(base_, c), MaxValoresEsforcos, r, true)) {
        // Only the 12 end force slots are cleared; the maxima and positions that LerExtremosBarras
        // stores from slot 12 on stay.
        for (int i = 0; i < barras.Count(); ++i)
            std::fill_n(barras.Barra(i)->Resultados, 12, 0.0f);
        return;
    }
    const int n = std::min<int>(barras.Count(), static_cast<int>(r.Registros()));
    for (int i = 0; i < n; ++i)
        std::copy_n(r.Registro(i), r.Contagem, barras.Barra(i)->Resultados);
}

std::vector<float> CModeloResultados::EsforcosBarras(int c, bool daDeformada) const {
    ArquivoResultado r;
    const auto n = static_cast<std::size_t>(std::max(modelo_.Geometria.Barras.Count(), 0));
    const std::string nome = daDeformada ? ArquivoEsforcosDeformada(base_, c) : ArquivoEsforcos(base_, c);
    // Asking for n records makes a file that does not cover every bar give an empty result rather
    // than a partial one.
    if (!LerResultado(nome, MaxValoresEsforcos, r, true, n) || r.Contagem != MaxValoresEsforcos) return {};
    // At least n records are present, so this only cuts surplus values and never pads with zeros.
    r.Valores.resize(n * MaxValoresEsforcos);
    // Valores is a member of a local object, so without the explicit move the array would be
    // copied on return.
    return std::move(r.Valores);
}

void CModeloResultados::LerExtremosBarras() {
    CListaLinhas& barras = modelo_.Geometria.Barras;
    // The start and end values are those of the last combination read; the largest value is the
    // bar's largest over every combination, as the design report shows it beside the design
    // forces (the first combination wins among equal magnitudes).
    std::vector<std::array<bool, 6>> temMaior(static_cast<std::size_t>(std::max(barras.Count(), 0)));
    // Resultados is laid out in blocks of six, one slot per kind k: starts from 0, ends from 6,
    // largest values from 12 and their distances from 18. The first 12 slots are also written by
    // LerEsforcosBarras, so the later call wins.
    for (int a = 0; a < modelo_.NumeroCombinacoes(); ++a)
        for (int k = 0; k < 6; ++k) {
            ArquivoResultado r;
            if (!LerResultado(ArquivoDiagrama(base_, a, k + 1), MaxValoresDiagramaExtremos, r, true))
                continue;
            const int v = r.Contagem;
            const int n = std::min<int>(barras.Count(), static_cast<int>(r.Registros()));
            for (int i = 0; i < n; ++i) {
                CLinha* b = barras.Barra(i);
                const float* x = r.Registro(i);
                int maior = 0;
                // The first station wins among equal sizes. Values 0, 3, -7, 2, 0 on a length of 4
                // select station 2, stored as -7 at distance 2.
                for (int j = 1; j < v; ++j)
                    if (std::fabs(x[j]) > std::fabs(x[maior])) maior = j;
                b->Resultados[k] = x[0];
                b->Resultados[6 + k] = x[v - 1];
                bool& tem = temMaior[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
                // The flag makes the first combination read replace whatever an earlier call left
                // in the slot; comparing with that old value could keep a stale maximum.
                if (tem && !(std::fabs(x[maior]) > std::fabs(b->Resultados[12 + k]))) continue;
                tem = true;
                b->Resultados[12 + k] = x[maior];
                b->Resultados[18 + k] = x[maior] == 0.0f ? 0.0f : Posicao(maior, v, b->Comprimento());
            }
        }
}

// Works in two passes: the first turns each combination's end forces into per-combination design
// forces, the second reduces those to the governing values of each bar. The second must wait until
// all the files are read. Each included bar needs its Dimensionamento record, which is
// dereferenced unchecked.
void CModeloResultados::LerEsforcosDimensionamento(bool soSelecionadas) {
    CListaLinhas& barras = modelo_.Geometria.Barras;
    const int combinacoes = modelo_.NumeroCombinacoes();
    auto incluida = [&](const CLinha* b) { return !soSelecionadas || b->Selecionado; };
    // True for a bar of type 9 in a combination generated for second order, once that analysis has
    // been run. Such a bar has its compression set to zero in both passes.
    auto caboSegundaOrdem = [&](const CLinha* b, int i) {
        const S_Combinacao* c = modelo_.Combinacao(i);
        return b->Tipo == 9 && c && c->GeradaSegundaOrdem && modelo_.Analisado2Ordem;
    };
    std::vector<bool> lidas(static_cast<std::size_t>(std::max(combinacoes, 0)), false);
    for (int i = 0; i < combinacoes; ++i) {
        ArquivoResultado r;
        if (!LerResultado(ArquivoEsforcos(base_, i), MaxValoresEsforcos, r, true)) continue;
        lidas[static_cast<std::size_t>(i)] = true;
        const int f = r.Contagem;
        for (int p = 0; p < barras.Count(); ++p) {
            CLinha* b = barras.Barra(p);
            if (!incluida(b)) continue;
            S_DadosDimensionamento& dd = *b->Dimensionamento;
            dd.SolNMax = dd.SolNMin = dd.SolVy = dd.SolVz = dd.SolMy = dd.SolMz = 0.0f;
            if (static_cast<std::size_t>(i) >= b->EsforcosCombinacoes.size()) break;
            S_EsforcosCombinacao& e = b->EsforcosCombinacoes[i];
            e.NMax = e.NMin = e.Vy = e.Vz = e.My = e.Mz = 0.0f;
            float v[12] = {};
            // A bar past the end of the file, or values past a short record, count as zero force.
            if (static_cast<std::size_t>(p) < r.Registros()) std::copy_n(r.Registro(p), f, v);
            // End forces act on the bar: the start value is negative in tension. The design takes
            // tension positive (NMax) and compression negative (NMin), so the start value is
            // negated and the end value taken as it stands.
            const bool axial = b->Tipo == 3 || b->Tipo == 9;
            // With 6 values a bar each end has three, so the end axial force is at index 3;
            // otherwise each end has six and it is at index 6.
            const int fim = f == 6 ? 3 : 6;
            float inicio = -v[0];
            // A start value of 3 becomes -3 after the negation, which is compression, and is cut
            // to 0 here.
            if (caboSegundaOrdem(b, i) && inicio < 0.0f) inicio = 0.0f;
            float n;
            if (f == 6) {
                n = axial ? inicio : Escolher(inicio, v[fim]);
                e.Vy = Escolher(v[1], v[4]);
                e.Vz = Escolher(v[2], v[5]);
            } else {
                const float a = inicio, c = v[fim];
                // Bars of type 3 and 9 use the start force alone. For the others the larger size
                // of the two ends is taken with the sign of the start: 40 and 45 give 45.
                if (axial || std::fabs(std::fabs(a) - std::fabs(c)) <= 0.001f)
                    n = a;
                else
                    n = std::copysign(std::max(std::fabs(a), std::fabs(c)), a);
                e.Vy = Escolher(v[1], v[7]);
                e.Vz = Escolher(v[2], v[8]);
                if (!axial) {
                    // Moments come from the whole diagram because the peak may lie between the
                    // ends. The result is 0 if the combination has no diagram in the list; axial
                    // bars keep the zeros set above.
                    e.My = MaiorValorBarra(modelo_.DiagramasTipo5, i, b);
                    e.Mz = MaiorValorBarra(modelo_.DiagramasTipo6, i, b);
                }
            }
            (n > 0.0f ? e.NMax : e.NMin) = n;
            // Moments and shears go through the same flag, so both pairs stay in one axis
            // convention before the second pass compares combinations.
            const bool girado = PerfilGirado(barras.OrientacaoPerfil, &dd);
            ParaEixosDaSecao(girado, e.My, e.Mz);
            ParaEixosDaSecao(girado, e.Vy, e.Vz);
        }
    }
    for (int p = 0; p < barras.Count(); ++p) {
        CLinha* b = barras.Barra(p);
        if (!incluida(b)) continue;
        if (b->Tipo != 3 && b->Tipo != 9) {
            EnvoltoriaPortico(*b, lidas);
            continue;
        }
        float maximo = 0.0f, minimo = 0.0f;
        const int n = std::min<int>(combinacoes, static_cast<int>(b->EsforcosCombinacoes.size()));
        for (int j = 0; j < n; ++j) {
            S_EsforcosCombinacao& e = b->EsforcosCombinacoes[j];
            if (caboSegundaOrdem(b, j)) e.NMin = 0.0f; // a cable takes no compression
            // The first pass puts the axial force in one of the two fields and leaves the other at
            // zero, so this recovers the signed value.
            const float valor = e.NMax != 0.0f ? e.NMax : e.NMin;
            // Seeding from the first combination rather than from zero lets the maximum be
            // negative. Forces of -5 and -3 give a maximum of -3 and a minimum of -5, stored below
            // as SolNMax 0 and SolNMin -5.
            maximo = j == 0 ? valor : std::max(maximo, valor);
            minimo = j == 0 ? valor : std::min(minimo, valor);
        }
        S_DadosDimensionamento& dd = *b->Dimensionamento;
        dd.SolNMax = maximo >= 0.0f ? maximo : 0.0f;
        dd.SolNMin = minimo < 0.0f ? minimo : 0.0f;
    }
}

void CModeloResultados::ExtremosBarra(int barra, float& maximo, float& posMaximo, float& minimo,
                                      float& posMinimo) {
    // Starting from zero means the maximum is never negative and the minimum never positive; a bar
    // whose values are all positive reports a minimum of 0 at position 0.
    maximo = posMaximo = minimo = posMinimo = 0.0f;
    const S_Diagrama& d = modelo_.DiagramaAtual;
    CLinha* b = modelo_.Geometria.Barras.Barra(barra);
    if (!b || barra >= d.Quantidade()) return;
    const std::vector<float>& x = d.Valores[barra];
    const float l = b->Comprimento();
    const int v = static_cast<int>(x.size());
    if (d.Tipo != S_Diagrama::Deformada) {
        for (int i = 0; i < v; ++i) {
            if (x[i] > maximo) {
                maximo = x[i];
                posMaximo = Posicao(i, v, l);
            } else if (x[i] < minimo) {
                minimo = x[i];
                posMinimo = Posicao(i, v, l);
            }
        }
        return;
    }
    // In a deflected shape each station is a triple, and its vector length is compared: 3, 4, 0
    // counts as 5. A length has no negative side, so the minimum stays 0.
    for (int i = 0; i < v / 3; ++i) {
        const float m =
            std::sqrt(x[3 * i] * x[3 * i] + x[3 * i + 1] * x[3 * i + 1] + x[3 * i + 2] * x[3 * i + 2]);
        if (m > maximo) {
            maximo = m;
            posMaximo = Posicao(i, v / 3, l);
        }
    }
}

void CModeloResultados::DeslocamentoMaximoBarra(int barra, float& x, float& px, float& y, float& py, float& z,
                                                float& pz) {
    // This replaces the current diagram with the deflected shape of the same combination, and also
    // rewrites the node displacements when the file is read. A caller that was showing another
    // type must load it again.
    LerDiagrama(modelo_.DiagramaAtual.Combinacao, S_Diagrama::Deformada);
    const S_Diagrama& d = modelo_.DiagramaAtual;
    CLinha* b = modelo_.Geometria.Barras.Barra(barra);
    if (!b || barra >= d.Quantidade()) return;
    const std::vector<float>& v = d.Valores[barra];
    const int pontos = static_cast<int>(v.size()) / 3;
    const float l = b->Comprimento();
    float* maiores[3] = {&x, &y, &z};
    float* posicoes[3] = {&px, &py, &pz};
    // A value is replaced only when beaten, so passing the same variables for several bars finds
    // the largest among them. With x at 2, a station at -3 stores 3 and its distance, while one at
    // -1 changes nothing.
    for (int i = 0; i < pontos; ++i)
        for (int k = 0; k < 3; ++k)
            if (std::fabs(v[3 * i + k]) > *maiores[k]) {
                *maiores[k] = std::fabs(v[3 * i + k]);
                *posicoes[k] = Posicao(i, pontos, l);
            }
}

// Old diagrams are dropped first, so the list ends with exactly n empty ones, or none when n is
// zero or negative.
void CModeloResultados::CriarDiagramasCombinacoes(int n, std::vector<std::unique_ptr<S_Diagrama>>& lista) {
    CModelo::LimparDiagramasCombinacoes(lista);
    for (int j = 0; j < n; ++j)
        lista.push_back(std::make_unique<S_Diagrama>());
}

std::uint64_t CModeloResultados::ResumoEsforcosDimensionamento() const {
    // Eight bytes a step: the files of a large frame are tens of megabytes after every run.
    std::uint64_t h = 14695981039346656037ull;
    const auto juntar = [&h](const void* dados, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(dados);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            // Copied rather than read through a cast pointer, since the bytes may not be aligned
            // for a 64-bit load.
            std::memcpy(&w, b + i, 8);
            h = (h ^ w) * 1099511628211ull;
            // Multiplication carries changes only towards the higher bits; this shift brings them
            // back into the lower ones.
            h ^= h >> 29;
        }
        for (; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    const auto juntarNumero = [&](std::int64_t v) { juntar(&v, sizeof v); };
    const int n = modelo_.NumeroCombinacoes();
    juntarNumero(n);
    // The same files can give different design forces depending on this flag, because it decides
    // whether cable compression is cut.
    juntarNumero(modelo_.Analisado2Ordem ? 1 : 0);
    const auto juntarArquivo = [&](const std::string& nome) {
        std::string bytes;
        if (!plat::LerArquivoInteiro(nome, bytes)) {
            // No file size can be -1, so a missing file differs from an empty one, which adds 0.
            juntarNumero(-1);
            return;
        }
        // The size goes in ahead of the content so that bytes moving from the end of one file to
        // the start of the next change the summary.
        juntarNumero(static_cast<std::int64_t>(bytes.size()));
        juntar(bytes.data(), bytes.size());
    };
    // What Dimensionar reads: the end forces, and the diagrams its moment coefficients use.
    for (int c = 0; c < n; ++c) {
        juntarArquivo(ArquivoEsforcos(base_, c));
        for (const int t : {int(S_Diagrama::Torcao), int(S_Diagrama::MomentoY), int(S_Diagrama::MomentoZ)})
            juntarArquivo(ArquivoDiagrama(base_, c, t));
    }
    return h;
}

void CModeloResultados::LerDiagramasCombinacoes(std::vector<std::unique_ptr<S_Diagrama>>& lista, int n,
                                                int t) {
    // Entry j always stands for combination j: when its file is refused the diagram stays in the
    // list without values, so later lookups by index still match.
    CriarDiagramasCombinacoes(n, lista);
    for (int j = 0; j < n; ++j) {
        S_Diagrama& d = *lista[j];
        d.Combinacao = j;
        d.Tipo = t;
        d.MaiorValor = 0.0f;
        d.Limpar();
        // Nodes are left alone here, so loading the lists does not disturb the displacements or
        // reactions of the current diagram.
        LerDiagramaEm(d, j, t, false);
    }
}
