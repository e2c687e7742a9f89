#include "C_ApoiosFlecha.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <numbers>

#include "C_Travamentos.h"

namespace {

const CPonto* OutraPonta(const CLinha& barra, const CPonto* no) {
    return barra.NoInicial == no ? barra.NoFinal : barra.NoInicial;
}

int Indice(const CEntidade* e) {
    return e ? e->Numero : -1;
}

// A spring as the analysis input takes it: a free direction with a value other than 1.
bool MolaVertical(const CPonto& no) {
    const float k = no.Molas[2];
    return no.Restricoes[2] == 0 && std::isfinite(k) && k > 0.001f && std::fabs(k - 1.0f) > 0.001f;
}

int Representante(std::vector<int>& pai, int i) {
    while (pai[static_cast<std::size_t>(i)] != i)
        i = pai[static_cast<std::size_t>(i)] = pai[static_cast<std::size_t>(pai[static_cast<std::size_t>(i)])];
    return i;
}

} // namespace

CApoiosFlecha::CApoiosFlecha(const CTravamentos& travamentos)
    : t_(travamentos), g_(*travamentos.Geometria) {
    const int nb = g_.Barras.Count();
    const int nn = static_cast<int>(t_.BarrasPorNo.size());
    const double sen87 = std::sin(87.0 * std::numbers::pi / 180.0);
    nivelada_.assign(static_cast<std::size_t>(nb), 0);
    seguinte_.assign(static_cast<std::size_t>(2 * nb), -1);
    trelica_.assign(static_cast<std::size_t>(nb), -1);
    base_.assign(static_cast<std::size_t>(nn), 0);
    for (int i = 0; i < nb; ++i) {
        const CLinha* b = g_.Barras.Barra(i);
        if (!b || !b->NoInicial || !b->NoFinal) continue;
        const double dx = b->NoFinal->X - b->NoInicial->X, dy = b->NoFinal->Y - b->NoInicial->Y,
                     dz = b->NoFinal->Z - b->NoInicial->Z;
        const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
        nivelada_[static_cast<std::size_t>(i)] = l > 0 && std::sqrt(dx * dx + dy * dy) / l >= sen87;
        int antes = -1, depois = -1;
        g_.BuscarBarrasColineares(t_.BarrasPorNo, b, b->NoInicial, antes, depois);
        seguinte_[static_cast<std::size_t>(2 * i)] = antes;
        seguinte_[static_cast<std::size_t>(2 * i + 1)] = depois;
    }
    for (int n = 0; n < nn; ++n)
        if (const CPonto* no = g_.Nos.No(n))
            base_[static_cast<std::size_t>(n)] = no->Restricoes[2] != 0 || MolaVertical(*no) || no->TravadoZ;

    // Trusses: bars joined through triangles that stand up (a bar not level) and whose bars
    // that are not level stop at the triangle. A column that goes on past a knee brace, or a
    // rafter past a roof brace, makes no truss of the corner.
    std::vector<int> pai(static_cast<std::size_t>(nb));
    std::iota(pai.begin(), pai.end(), 0);
    std::vector<char> emTriangulo(static_cast<std::size_t>(nb), 0);
    const auto segue = [&](int i) { return Seguinte(i, 0) >= 0 || Seguinte(i, 1) >= 0; };
    for (int i = 0; i < nb; ++i) {
        const CLinha* a = g_.Barras.Barra(i);
        if (!a || !a->NoInicial || !a->NoFinal || a->NoInicial == a->NoFinal) continue;
        const CPonto* u = a->NoInicial;
        const CPonto* v = a->NoFinal;
        if (Indice(v) < 0 || Indice(v) >= nn || Indice(u) < 0 || Indice(u) >= nn) continue;
        for (const CLinha* b : t_.BarrasPorNo[static_cast<std::size_t>(Indice(v))]) {
            const int j = Indice(b);
            if (j <= i) continue;
            const CPonto* w = OutraPonta(*b, v);
            if (!w || w == u || w == v || Indice(w) < 0 || Indice(w) >= nn) continue;
            for (const CLinha* c : t_.BarrasPorNo[static_cast<std::size_t>(Indice(w))]) {
                const int k = Indice(c);
                if (k <= i || k == j || OutraPonta(*c, w) != u) continue;
                const int lados[3] = {i, j, k};
                bool deEpe = false, segueAlem = false;
                for (int x : lados)
                    if (!Nivelada(x)) {
                        deEpe = true;
                        segueAlem |= segue(x);
                    }
                if (!deEpe || segueAlem) continue;
                for (int x : lados) {
                    emTriangulo[static_cast<std::size_t>(x)] = 1;
                    pai[static_cast<std::size_t>(Representante(pai, x))] = Representante(pai, i);
                }
            }
        }
    }
    std::vector<int> numero(static_cast<std::size_t>(nb), -1);
    int trelicas = 0;
    for (int i = 0; i < nb; ++i) {
        if (!emTriangulo[static_cast<std::size_t>(i)]) continue;
        int& n = numero[static_cast<std::size_t>(Representante(pai, i))];
        if (n < 0) n = trelicas++;
        trelica_[static_cast<std::size_t>(i)] = n;
    }
    niveis_ = Niveis([](int) { return false; });
    marcaBarra_.assign(static_cast<std::size_t>(nb), 0);
}

int CApoiosFlecha::Trelica(const CLinha& barra) const {
    const int i = barra.Numero;
    return i >= 0 && i < static_cast<int>(trelica_.size()) ? trelica_[static_cast<std::size_t>(i)] : -1;
}

int CApoiosFlecha::Lado(int barra, const CPonto* no) const {
    return g_.Barras.Barra(barra)->NoInicial == no ? 0 : 1;
}

std::vector<int> CApoiosFlecha::Niveis(const std::function<bool(int)>& retirada) const {
    const std::size_t nn = base_.size();
    std::vector<int> nivel(nn, SemNivel);
    // Level by level: what a bar that is not level carries keeps the level it comes from;
    // what lies inside a level run between held nodes takes the next one.
    std::vector<int> atual, proximo;
    const auto marcar = [&](const CPonto* no, int k, std::vector<int>& lista) {
        const int n = Indice(no);
        if (n < 0 || n >= static_cast<int>(nn) || nivel[static_cast<std::size_t>(n)] <= k) return;
        nivel[static_cast<std::size_t>(n)] = k;
        lista.push_back(n);
    };
    const auto excluida = [&](int i) { return i < 0 || retirada(i); };
    for (std::size_t n = 0; n < nn; ++n)
        if (base_[n]) marcar(g_.Nos.No(static_cast<int>(n)), 0, atual);
    const int limite = g_.Barras.Count();
    std::vector<const CPonto*> meio;
    for (int k = 0; !atual.empty(); ++k) {
        // The nodes of this level, the columns and hangers they carry first.
        std::vector<int> deste;
        for (std::size_t p = 0; p < atual.size(); ++p) {
            const int n = atual[p];
            if (nivel[static_cast<std::size_t>(n)] != k) continue;
            deste.push_back(n);
            const CPonto* no = g_.Nos.No(n);
            for (const CLinha* b : t_.BarrasPorNo[static_cast<std::size_t>(n)])
                if (const int i = Indice(b); !excluida(i) && !Nivelada(i)) marcar(OutraPonta(*b, no), k, atual);
        }
        for (const int n : deste) {
            const CPonto* no = g_.Nos.No(n);
            for (const CLinha* b : t_.BarrasPorNo[static_cast<std::size_t>(n)]) {
                int i = Indice(b);
                if (excluida(i) || !Nivelada(i)) continue;
                meio.clear();
                const CPonto* em = no;
                for (int passos = 0; passos <= limite; ++passos) {
                    const CPonto* longe = OutraPonta(*g_.Barras.Barra(i), em);
                    const int m = Indice(longe);
                    if (!longe || longe == no || m < 0 || m >= static_cast<int>(nn)) break;
                    if (nivel[static_cast<std::size_t>(m)] <= k) {
                        for (const CPonto* q : meio)
                            marcar(q, k + 1, proximo);
                        break;
                    }
                    meio.push_back(longe);
                    i = Seguinte(i, Lado(i, longe));
                    if (excluida(i)) break;
                    em = longe;
                }
            }
        }
        atual.swap(proximo);
        proximo.clear();
    }
    return nivel;
}

bool CApoiosFlecha::Engasta(int barra, const CPonto* no) const {
    const CLinha& b = *g_.Barras.Barra(barra);
    const CPonto* outro = OutraPonta(b, no);
    if (!no || !outro) return false;
    // The axis the bar bends about under vertical load: horizontal, across the bar.
    double ax = -(outro->Y - no->Y), ay = outro->X - no->X;
    const double n = std::hypot(ax, ay);
    if (n > 0) {
        ax /= n;
        ay /= n;
        const double preso = (no->Restricoes[3] ? ax * ax : 0.0) + (no->Restricoes[4] ? ay * ay : 0.0);
        if (preso >= 0.5) return true;
    }
    const int base = b.NoInicial == no ? 0 : 6;
    if (b.Liberacoes[base + 4] || b.Liberacoes[base + 5]) return false;
    const int m = Indice(no);
    return m >= 0 && m < static_cast<int>(t_.BarrasPorNo.size()) &&
           t_.BarrasPorNo[static_cast<std::size_t>(m)].size() > 1;
}

double CApoiosFlecha::RigidezBalanco(int barra, double d) const {
    const CLinha& b = *g_.Barras.Barra(barra);
    const double e = b.ModuloElasticidade > 0 ? b.ModuloElasticidade : 1.0;
    const double i = b.Dimensionamento->Iy > 0 ? b.Dimensionamento->Iy : 1.0;
    return d > 0 ? 3.0 * e * i / (d * d * d) : 0.0;
}

const CPonto* CApoiosFlecha::Raiz(int barra, const CPonto* no, const std::function<bool(const CPonto*)>& preso,
                                  const std::function<bool(int)>& retirada, int& ultima, double& distancia) const {
    distancia = 0.0;
    const int limite = g_.Barras.Count();
    for (int passos = 0; passos <= limite && barra >= 0 && !retirada(barra); ++passos) {
        const CLinha& b = *g_.Barras.Barra(barra);
        const CPonto* longe = OutraPonta(b, no);
        if (!longe) return nullptr;
        distancia += b.Comprimento();
        ultima = barra;
        if (preso(longe)) return longe;
        barra = Seguinte(barra, Lado(barra, longe));
        no = longe;
    }
    return nullptr;
}

bool CApoiosFlecha::Consolo(const S_LinhaFlecha& linha, int ponta, const std::function<bool(const CPonto*)>& preso,
                            const std::function<bool(int)>& retirada) const {
    const CPonto* no = linha.Pontas[ponta];
    const int n = Indice(no);
    if (!no || n < 0 || n >= static_cast<int>(t_.BarrasPorNo.size()) || linha.Barras.empty()) return false;
    // The line as a cantilever towards this end: from its nearest held node, if that clamps it.
    double propria = 0.0;
    {
        const std::size_t nb = linha.Barras.size();
        double d = 0.0;
        for (std::size_t k = 0; k < nb; ++k) {
            const std::size_t j = ponta == 0 ? k : nb - 1 - k;
            const CLinha* b = linha.Barras[j];
            d += b->Comprimento();
            // The bar's node away from this end of the line.
            const bool paraFim = (ponta == 0) != linha.Invertidas[j];
            const CPonto* longe = paraFim ? b->NoFinal : b->NoInicial;
            if (preso(longe)) {
                const bool continua = k + 1 < nb;
                if (continua || Engasta(b->Numero, longe)) propria = RigidezBalanco(b->Numero, d);
                break;
            }
        }
    }
    for (const CLinha* b : t_.BarrasPorNo[static_cast<std::size_t>(n)]) {
        const int i = Indice(b);
        if (i < 0 || retirada(i) || !Nivelada(i)) continue;
        int ultima = -1;
        double d = 0.0;
        const CPonto* raiz = Raiz(i, no, preso, retirada, ultima, d);
        if (!raiz || ultima < 0) continue;
        const bool continua = [&] {
            const int s = Seguinte(ultima, Lado(ultima, raiz));
            return s >= 0 && !retirada(s);
        }();
        if (!continua && !Engasta(ultima, raiz)) continue;
        if (RigidezBalanco(ultima, d) > propria) return true;
    }
    return false;
}

S_LinhaFlecha CApoiosFlecha::Linha(CLinha* barra, const std::function<bool(const CLinha&)>& fora) const {
    S_LinhaFlecha linha;
    if (!barra || !barra->NoInicial || !barra->NoFinal || barra->Numero < 0 ||
        barra->Numero >= static_cast<int>(nivelada_.size()))
        return linha;
    // The line in order: from the bar towards its end, then towards its start. Its bars carry
    // this question's mark.
    const int marca = ++marcas_;
    const auto naLinha = [&](int i) { return marcaBarra_[static_cast<std::size_t>(i)] == marca; };
    std::vector<std::pair<int, bool>> depois, antes; // bar, reversed
    marcaBarra_[static_cast<std::size_t>(barra->Numero)] = marca;
    for (int lado = 1; lado >= 0; --lado) {
        auto& lista = lado == 1 ? depois : antes;
        int i = barra->Numero;
        const CPonto* no = lado == 1 ? barra->NoFinal : barra->NoInicial;
        while (true) {
            const int s = Seguinte(i, Lado(i, no));
            if (s < 0 || naLinha(s)) break;
            CLinha* proxima = g_.Barras.Barra(s);
            if (fora && fora(*proxima)) break;
            marcaBarra_[static_cast<std::size_t>(s)] = marca;
            // Towards the line's end a bar runs forward when it leaves the node at its start.
            const bool afasta = proxima->NoInicial == no;
            lista.emplace_back(s, lado == 1 ? !afasta : afasta);
            no = afasta ? proxima->NoFinal : proxima->NoInicial;
            i = s;
        }
    }
    std::reverse(antes.begin(), antes.end());
    antes.emplace_back(barra->Numero, false);
    antes.insert(antes.end(), depois.begin(), depois.end());
    for (const auto& [i, inv] : antes) {
        CLinha* b = g_.Barras.Barra(i);
        linha.Inicios.push_back(linha.Comprimento);
        linha.Barras.push_back(b);
        linha.Invertidas.push_back(inv);
        linha.Comprimento += b->Comprimento();
    }
    const auto& [i0, inv0] = antes.front();
    const auto& [i1, inv1] = antes.back();
    linha.Pontas[0] = inv0 ? g_.Barras.Barra(i0)->NoFinal : g_.Barras.Barra(i0)->NoInicial;
    linha.Pontas[1] = inv1 ? g_.Barras.Barra(i1)->NoInicial : g_.Barras.Barra(i1)->NoFinal;

    // The trusses the line belongs to are taken away whole: what holds the line then is what
    // holds them.
    std::vector<int> trelicas;
    bool soTrelica = true;
    for (const CLinha* b : linha.Barras) {
        const int k = Trelica(*b);
        if (k < 0) soTrelica = false;
        else if (std::find(trelicas.begin(), trelicas.end(), k) == trelicas.end()) trelicas.push_back(k);
    }
    std::sort(trelicas.begin(), trelicas.end());
    const bool emTrelica = !trelicas.empty();
    const auto daTrelica = [&](int i) {
        const int k = trelica_[static_cast<std::size_t>(i)];
        return k >= 0 && std::binary_search(trelicas.begin(), trelicas.end(), k);
    };
    const std::function<bool(int)> retirada = [&](int i) { return naLinha(i) || (emTrelica && daTrelica(i)); };
    std::vector<int> proprios;
    const std::vector<int>* niveis = &niveis_;
    if (emTrelica && soTrelica) {
        auto& n = niveisTrelicas_[trelicas];
        if (n.empty()) n = Niveis(daTrelica);
        niveis = &n;
    } else if (emTrelica) {
        proprios = Niveis(retirada);
        niveis = &proprios;
    }
    // A node holds the line when it is held at a level below the one the line itself gives:
    // the first level at which the line spans between two of its held nodes (a girder spans
    // between columns, a secondary beam between girders). What rests on the line, or on a
    // member of the line's own level, holds nothing.
    const auto nivel = [&](const CPonto* no) {
        const int n = Indice(no);
        return n >= 0 && n < static_cast<int>(niveis->size()) ? (*niveis)[static_cast<std::size_t>(n)] : SemNivel;
    };
    std::vector<int> aoLongo{nivel(linha.Pontas[0])};
    for (std::size_t j = 0; j < linha.Barras.size(); ++j)
        aoLongo.push_back(nivel(linha.Invertidas[j] ? linha.Barras[j]->NoInicial : linha.Barras[j]->NoFinal));
    int propria = SemNivel;
    {
        std::vector<int> ks(aoLongo);
        std::sort(ks.begin(), ks.end());
        ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
        for (int k : ks) {
            if (k == SemNivel) break;
            std::size_t primeiro = aoLongo.size(), ultimo = 0;
            for (std::size_t j = 0; j < aoLongo.size(); ++j)
                if (aoLongo[j] <= k) {
                    primeiro = std::min(primeiro, j);
                    ultimo = j;
                }
            bool vao = false;
            for (std::size_t j = primeiro + 1; j < ultimo && !vao; ++j)
                vao = aoLongo[j] > k;
            if (vao) {
                propria = k + 1;
                break;
            }
        }
    }
    const std::function<bool(const CPonto*)> preso = [&](const CPonto* no) { return nivel(no) < propria; };

    const CPonto* origem = linha.Pontas[0];
    double dir[3] = {linha.Pontas[1]->X - origem->X, linha.Pontas[1]->Y - origem->Y, linha.Pontas[1]->Z - origem->Z};
    const double norma = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    for (double& c : dir)
        c = norma > 0 ? c / norma : 0.0;
    std::vector<std::pair<S_ApoioFlecha, double>> apoios; // with the distance off the line
    for (std::size_t j = 0; j < linha.Barras.size(); ++j) {
        const CLinha* b = linha.Barras[j];
        const CPonto* perto = linha.Invertidas[j] ? b->NoFinal : b->NoInicial;
        if (preso(perto) || (j == 0 && Consolo(linha, 0, preso, retirada)))
            apoios.push_back({{perto, linha.Inicios[j], true}, 0.0});
    }
    if (preso(linha.Pontas[1]) || Consolo(linha, 1, preso, retirada))
        apoios.push_back({{linha.Pontas[1], linha.Comprimento, true}, 0.0});
    // A truss is held where its nodes are: each stands at its place along the line.
    if (emTrelica)
        for (int i = 0; i < g_.Barras.Count(); ++i) {
            if (!daTrelica(i)) continue;
            const CLinha* b = g_.Barras.Barra(i);
            for (const CPonto* no : {b->NoInicial, b->NoFinal}) {
                if (!preso(no)) continue;
                const double v[3] = {no->X - origem->X, no->Y - origem->Y, no->Z - origem->Z};
                const double s = v[0] * dir[0] + v[1] * dir[1] + v[2] * dir[2];
                const double fora2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - s * s;
                apoios.push_back({{no, s, false}, std::sqrt(std::max(0.0, fora2))});
            }
        }
    // One point per place: the line's own node, else the nearest to the line.
    std::stable_sort(apoios.begin(), apoios.end(),
                     [](const auto& a, const auto& b) { return a.first.Posicao < b.first.Posicao; });
    const double tolerancia = 1e-6 * std::max(1.0, linha.Comprimento);
    for (std::size_t k = 0; k < apoios.size();) {
        std::size_t fim = k, melhor = k;
        while (fim < apoios.size() && apoios[fim].first.Posicao - apoios[k].first.Posicao <= tolerancia) {
            const auto& a = apoios[fim];
            const auto& m = apoios[melhor];
            if ((a.first.NaLinha && !m.first.NaLinha) ||
                (a.first.NaLinha == m.first.NaLinha && a.second < m.second))
                melhor = fim;
            ++fim;
        }
        linha.Apoios.push_back(apoios[melhor].first);
        k = fim;
    }
    return linha;
}
