#include "C_ApoiosFlecha.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <numbers>
#include <utility>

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

double SenoVertical(const CLinha& barra) {
    if (!barra.NoInicial || !barra.NoFinal) return -1;
    const double dx = barra.NoFinal->X - barra.NoInicial->X, dy = barra.NoFinal->Y - barra.NoInicial->Y,
                 dz = barra.NoFinal->Z - barra.NoInicial->Z;
    const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
    return l > 0 ? std::sqrt(dx * dx + dy * dy) / l : -1;
}

bool BarraNivelada(const CLinha& barra) {
    static const double sen87 = std::sin(87.0 * std::numbers::pi / 180.0);
    return SenoVertical(barra) >= sen87;
}

CApoiosFlecha::CApoiosFlecha(const CTravamentos& travamentos, std::vector<double> forcas)
    : t_(travamentos), g_(*travamentos.Geometria), forcas_(std::move(forcas)) {
    const int nb = g_.Barras.Count();
    const int nn = static_cast<int>(t_.BarrasPorNo.size());
    nivelada_.assign(static_cast<std::size_t>(nb), 0);
    seguinte_.assign(static_cast<std::size_t>(2 * nb), -1);
    trelica_.assign(static_cast<std::size_t>(nb), -1);
    base_.assign(static_cast<std::size_t>(nn), 0);
    for (int i = 0; i < nb; ++i) {
        const CLinha* b = g_.Barras.Barra(i);
        if (!b || !b->NoInicial || !b->NoFinal) continue;
        nivelada_[static_cast<std::size_t>(i)] = BarraNivelada(*b);
        int antes = -1, depois = -1;
        g_.BuscarBarrasColineares(t_.BarrasPorNo, b, b->NoInicial, antes, depois);
        seguinte_[static_cast<std::size_t>(2 * i)] = antes;
        seguinte_[static_cast<std::size_t>(2 * i + 1)] = depois;
    }
    for (int n = 0; n < nn; ++n)
        if (const CPonto* no = g_.Nos.No(n))
            base_[static_cast<std::size_t>(n)] = no->Restricoes[2] != 0 || MolaVertical(*no) || no->TravadoZ;

    // Trusses: bars joined through triangles that stand up (a bar not level). A column that
    // goes on past a knee brace, or a rafter past a roof brace, makes no truss of the corner: a
    // triangle whose bar that is not level goes on in line past a node waits until that node is
    // a truss's through another triangle. So a hanger in line under a truss's vertical, or the
    // next bar of a sloping chord, leaves the bar in the truss, while the corner's node (the
    // knee on the column) belongs to no truss and its triangle stays out.
    std::vector<int> pai(static_cast<std::size_t>(nb));
    std::iota(pai.begin(), pai.end(), 0);
    std::vector<char> emTriangulo(static_cast<std::size_t>(nb), 0);
    std::vector<char> noDeTrelica(static_cast<std::size_t>(nn), 0);
    std::vector<int> novosNos; // nodes just become a truss's, whose waiting triangles are told
    const auto juntar = [&](const std::array<int, 3>& lados) {
        for (int x : lados) {
            emTriangulo[static_cast<std::size_t>(x)] = 1;
            pai[static_cast<std::size_t>(Representante(pai, x))] = Representante(pai, lados[0]);
            const CLinha* b = g_.Barras.Barra(x);
            for (const CPonto* no : {b->NoInicial, b->NoFinal})
                if (char& marca = noDeTrelica[static_cast<std::size_t>(Indice(no))]; !marca) {
                    marca = 1;
                    novosNos.push_back(Indice(no));
                }
        }
    };
    struct Espera {
        std::array<int, 3> lados;
        int faltam; // nodes past which a bar goes on that are no truss's yet
    };
    std::vector<Espera> esperas;
    std::vector<std::vector<int>> esperasPorNo(static_cast<std::size_t>(nn));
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
                const std::array<int, 3> lados{i, j, k};
                bool deEpe = false;
                // The nodes past which a bar not level goes on: the triangle's corners, each once.
                std::array<int, 3> alem{};
                int quantos = 0;
                for (int x : lados) {
                    if (Nivelada(x)) continue;
                    deEpe = true;
                    const CLinha* bx = g_.Barras.Barra(x);
                    for (int lado = 0; lado < 2; ++lado)
                        if (const int n = Indice(lado == 0 ? bx->NoInicial : bx->NoFinal);
                            Seguinte(x, lado) >= 0 && std::find(alem.begin(), alem.begin() + quantos, n) ==
                                                          alem.begin() + quantos)
                            alem[static_cast<std::size_t>(quantos++)] = n;
                }
                if (!deEpe) continue;
                if (quantos == 0) {
                    juntar(lados);
                    continue;
                }
                for (int q = 0; q < quantos; ++q)
                    esperasPorNo[static_cast<std::size_t>(alem[static_cast<std::size_t>(q)])].push_back(
                        static_cast<int>(esperas.size()));
                esperas.push_back({lados, quantos});
            }
        }
    }
    // The waiting triangles join as the nodes they wait on become a truss's.
    while (!novosNos.empty()) {
        const int n = novosNos.back();
        novosNos.pop_back();
        for (int e : esperasPorNo[static_cast<std::size_t>(n)])
            if (--esperas[static_cast<std::size_t>(e)].faltam == 0) juntar(esperas[static_cast<std::size_t>(e)].lados);
    }
    std::vector<int> numero(static_cast<std::size_t>(nb), -1);
    int trelicas = 0;
    for (int i = 0; i < nb; ++i) {
        if (!emTriangulo[static_cast<std::size_t>(i)]) continue;
        int& n = numero[static_cast<std::size_t>(Representante(pai, i))];
        if (n < 0) n = trelicas++;
        trelica_[static_cast<std::size_t>(i)] = n;
    }
    marcaBarra_.assign(static_cast<std::size_t>(nb), 0);
    marcaNo_.assign(static_cast<std::size_t>(nn), 0);
    for (double f : forcas_)
        if (std::isfinite(f)) maiorForca_ = std::max(maiorForca_, std::fabs(f));
}

int CApoiosFlecha::Trelica(const CLinha& barra) const {
    const int i = barra.Numero;
    return i >= 0 && i < static_cast<int>(trelica_.size()) ? trelica_[static_cast<std::size_t>(i)] : -1;
}

int CApoiosFlecha::Lado(int barra, const CPonto* no) const {
    return g_.Barras.Barra(barra)->NoInicial == no ? 0 : 1;
}

double CApoiosFlecha::Forca(int barra, const CPonto* no) const {
    const std::size_t k = static_cast<std::size_t>(2 * barra + Lado(barra, no));
    const double f = k < forcas_.size() ? forcas_[k] : 0.0;
    return std::isfinite(f) ? f : 0.0;
}

std::vector<const CPonto*> CApoiosFlecha::SustentacoesMarcadas(const std::vector<int>& barras) const {
    const int marca = marcas_;
    const int nn = static_cast<int>(marcaNo_.size());
    const auto marcada = [&](int i) { return i >= 0 && marcaBarra_[static_cast<std::size_t>(i)] == marca; };
    // The member's nodes, each once.
    std::vector<const CPonto*> nos;
    for (int i : barras) {
        const CLinha* b = g_.Barras.Barra(i);
        for (const CPonto* no : {b->NoInicial, b->NoFinal}) {
            const int n = Indice(no);
            if (n < 0 || n >= nn || marcaNo_[static_cast<std::size_t>(n)] == marca) continue;
            marcaNo_[static_cast<std::size_t>(n)] = marca;
            nos.push_back(no);
        }
    }
    // At each node: what the member's bars take from it (its push on the member, reactions
    // and loads applied there included) and what the rest of the structure's bars take from
    // it. Where the node is no support, the rest pushes the member with the opposite of what
    // its bars take, and what is left of the two is the load applied at the node.
    struct Forcas {
        double propria = 0.0, resto = 0.0;
        bool base = false;
    };
    std::vector<Forcas> f(nos.size());
    double cargaPropria = 0.0, escala = 0.0;
    for (std::size_t k = 0; k < nos.size(); ++k) {
        const CPonto* no = nos[k];
        const int n = Indice(no);
        for (const CLinha* b : t_.BarrasPorNo[static_cast<std::size_t>(n)]) {
            const int i = Indice(b);
            if (i < 0 || b->NoInicial == b->NoFinal) continue;
            (marcada(i) ? f[k].propria : f[k].resto) += Forca(i, no);
        }
        f[k].base = base_[static_cast<std::size_t>(n)] != 0;
        // The member's bars balance their own loads with what they take from their nodes.
        cargaPropria -= f[k].propria;
        if (!f[k].base) cargaPropria += f[k].propria + f[k].resto;
        escala += std::fabs(f[k].propria);
    }
    // The direction of the member's own load; a member that carries none (a girder, a
    // transfer beam) is loaded by what rests on it, and moves with that load.
    double sentido = 0.0;
    if (std::fabs(cargaPropria) > 1e-3 * escala) {
        sentido = cargaPropria > 0 ? 1.0 : -1.0;
    } else {
        double maior = 0.0;
        for (const CPonto* no : nos)
            if (std::fabs(no->Deslocamentos[2]) > std::fabs(maior)) maior = no->Deslocamentos[2];
        sentido = maior > 0 ? 1.0 : -1.0;
    }
    // How much each node holds the member against its load: a support all it takes from the
    // member, another node what the rest of the structure pushes with.
    std::vector<double> segura(nos.size());
    double maior = 0.0;
    for (std::size_t k = 0; k < nos.size(); ++k) {
        segura[k] = -sentido * (f[k].base ? f[k].propria : -f[k].resto);
        maior = std::max(maior, segura[k]);
    }
    // A round-off trace holds nothing: two equal beams evenly loaded push each other by no
    // more than that.
    const double traco = std::max(1e-4 * escala, 1e-5 * maiorForca_);
    std::vector<const CPonto*> sustentacoes;
    for (std::size_t k = 0; k < nos.size(); ++k)
        if (f[k].base || (segura[k] > traco && segura[k] >= ParcelaMinima * maior)) sustentacoes.push_back(nos[k]);
    return sustentacoes;
}

std::vector<const CPonto*> CApoiosFlecha::Sustentacoes(const std::vector<CLinha*>& grupo) const {
    const int marca = ++marcas_;
    std::vector<int> barras;
    for (const CLinha* b : grupo) {
        const int i = Indice(b);
        if (!b || i < 0 || i >= static_cast<int>(marcaBarra_.size()) || !b->NoInicial || !b->NoFinal ||
            marcaBarra_[static_cast<std::size_t>(i)] == marca)
            continue;
        marcaBarra_[static_cast<std::size_t>(i)] = marca;
        barras.push_back(i);
    }
    return SustentacoesMarcadas(barras);
}

S_LinhaFlecha CApoiosFlecha::Linha(CLinha* barra, const std::function<bool(const CLinha&)>& fora,
                                   bool entrePontas) const {
    S_LinhaFlecha linha;
    if (!barra || !barra->NoInicial || !barra->NoFinal || barra->Numero < 0 ||
        barra->Numero >= static_cast<int>(nivelada_.size()))
        return linha;
    // The line in order: from the bar towards its end, then towards its start. Its bars carry
    // this question's mark.
    const int marca = ++marcas_;
    const auto marcada = [&](int i) { return marcaBarra_[static_cast<std::size_t>(i)] == marca; };
    std::vector<std::pair<int, bool>> depois, antes; // bar, reversed
    marcaBarra_[static_cast<std::size_t>(barra->Numero)] = marca;
    for (int lado = 1; lado >= 0; --lado) {
        auto& lista = lado == 1 ? depois : antes;
        int i = barra->Numero;
        const CPonto* no = lado == 1 ? barra->NoFinal : barra->NoInicial;
        while (true) {
            const int s = Seguinte(i, Lado(i, no));
            if (s < 0 || marcada(s)) break;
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
    std::vector<int> grupo;
    for (const auto& [i, inv] : antes) {
        CLinha* b = g_.Barras.Barra(i);
        linha.Inicios.push_back(linha.Comprimento);
        linha.Barras.push_back(b);
        linha.Invertidas.push_back(inv);
        linha.Comprimento += b->Comprimento();
        grupo.push_back(i);
    }
    const auto& [i0, inv0] = antes.front();
    const auto& [i1, inv1] = antes.back();
    linha.Pontas[0] = inv0 ? g_.Barras.Barra(i0)->NoFinal : g_.Barras.Barra(i0)->NoInicial;
    linha.Pontas[1] = inv1 ? g_.Barras.Barra(i1)->NoInicial : g_.Barras.Barra(i1)->NoFinal;

    // The trusses the line belongs to are one member with it: what holds the line then is
    // what holds them.
    std::vector<int> trelicas;
    for (const CLinha* b : linha.Barras)
        if (const int k = Trelica(*b); k >= 0 && std::find(trelicas.begin(), trelicas.end(), k) == trelicas.end())
            trelicas.push_back(k);
    if (!trelicas.empty() && !entrePontas)
        for (int i = 0; i < g_.Barras.Count(); ++i)
            if (!marcada(i) && std::find(trelicas.begin(), trelicas.end(), trelica_[static_cast<std::size_t>(i)]) !=
                                   trelicas.end()) {
                marcaBarra_[static_cast<std::size_t>(i)] = marca;
                grupo.push_back(i);
            }
    std::vector<const CPonto*> sustentacoes = SustentacoesMarcadas(grupo);
    if (entrePontas)
        std::erase_if(sustentacoes, [&](const CPonto* no) { return no != linha.Pontas[0] && no != linha.Pontas[1]; });

    // Each holding node at its place along the line: the line's own nodes where they are, a
    // truss's other nodes at their projection.
    const CPonto* origem = linha.Pontas[0];
    double dir[3] = {linha.Pontas[1]->X - origem->X, linha.Pontas[1]->Y - origem->Y, linha.Pontas[1]->Z - origem->Z};
    const double norma = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    for (double& c : dir)
        c = norma > 0 ? c / norma : 0.0;
    const auto naLinha = [&](const CPonto* no, double& s) {
        for (std::size_t j = 0; j < linha.Barras.size(); ++j) {
            const CLinha* b = linha.Barras[j];
            const CPonto* perto = linha.Invertidas[j] ? b->NoFinal : b->NoInicial;
            if (perto == no) {
                s = linha.Inicios[j];
                return true;
            }
        }
        s = linha.Comprimento;
        return no == linha.Pontas[1];
    };
    std::vector<std::pair<S_ApoioFlecha, double>> apoios; // with the distance off the line
    for (const CPonto* no : sustentacoes) {
        double s = 0.0;
        if (naLinha(no, s)) {
            apoios.push_back({{no, s, true}, 0.0});
            continue;
        }
        const double v[3] = {no->X - origem->X, no->Y - origem->Y, no->Z - origem->Z};
        s = v[0] * dir[0] + v[1] * dir[1] + v[2] * dir[2];
        const double fora2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - s * s;
        apoios.push_back({{no, s, false}, std::sqrt(std::max(0.0, fora2))});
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
